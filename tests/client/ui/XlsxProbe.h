// What a test sees of a written .xlsx workbook: its first sheet's cells with
// their texts and styles, column widths and the sheet's name.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

struct XlsxCellStyle
{
    bool bold = false;
    double fontSize = 0;
    QString fontColour;     // ARGB as written, e.g. "FF000000"; empty for the default
    QString horizontal;     // "left", "center", "right" or empty
    QStringList borders;    // styles of left, right, top, bottom
};

struct XlsxCell
{
    QString text;
    bool formula = false;
    bool hasValue = false;
    XlsxCellStyle style;
};

struct XlsxProbe
{
    bool ok = false;
    QString sheetName;
    QMap<QString, XlsxCell> cells;  // by reference, "A1"
    std::vector<double> widths;     // per column from the first, as written

    static XlsxProbe Read(const QString& path);
};
