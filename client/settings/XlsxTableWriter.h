// Internal: writes the texts of a table into a new .xlsx workbook, one sheet,
// in the layout of the client's list exports.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The texts of a table as shown on screen, taken before writing.
struct XlsxTableSnapshot
{
    QStringList headers;            // one per column; empty text without a header item
    std::vector<QStringList> rows;  // each with one text per column
    std::vector<int> alignments;    // Qt alignment flags of each column
    // Width of each sheet column in the format's character units; a column
    // without one gets kColumnWidth.
    std::vector<double> widths;
};

class XlsxTableWriter
{
public:
    // Longest sheet name the format allows, in characters.
    static constexpr int kMaxSheetNameChars = 31;
    // Longest text a cell holds, in characters.
    static constexpr int kMaxCellChars = 32767;
    static constexpr double kColumnWidth = 20;
    static constexpr double kFontSize = 12;

    // Writes the workbook to `path`; false with `error` set when the file could
    // not be written. Every cell is written as text, never as a formula, and
    // reads back exactly: a "_" that would start the format's character escape
    // ("_x" + four hexadecimal digits + "_") is itself escaped as "_x005F_".
    static bool Write(const QString& path, const QString& sheetName,
                      const XlsxTableSnapshot& table, QString* error);

    // The sheet name itself when the format accepts it, else the name with the
    // refused characters replaced and cut to 31 characters, else "Sheet1".
    static QString SafeSheetName(const QString& name);

    // The text as the workbook stores it: every "_" that starts "_xHHHH_"
    // becomes "_x005F_", so that a spreadsheet program shows the text itself.
    static QString EscapeCellText(const QString& text);
};
