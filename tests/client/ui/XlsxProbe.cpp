/*
 * Turns an .xlsx file into plain values that a test can compare. The workbook is a zip of XML
 * members: the shared strings and styles are parsed first, because the cells of the sheet refer to
 * both by index. The sheet is then streamed once, and each cell's text and style are resolved on
 * the way. What is absent from the file shows up as default values, not as an error.
 */
#include "XlsxProbe.h"

#include <QXmlStreamReader>

#include "ZipEntries.h"

namespace {

struct Font
{
    bool bold = false;
    double size = 0;
    QString colour;
};

// A string's position in the result is the index that cells use, so an empty one is kept too.
// Texts inside one si element are joined, since formatted text is split into several t runs.
QStringList SharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader r(xml);
    QString current;
    bool inSi = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si")) {
            inSi = true;
            current.clear();
        } else if (r.isStartElement() && r.name() == QLatin1String("t") && inSi) {
            current += r.readElementText();
        } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
            strings << current;
            inSi = false;
        }
    }
    return strings;
}

// Resolves each cell format into its font, borders and alignment. Fonts and borders stand before
// cellXfs in the styles part, so the lists are complete when the formats index them.
std::vector<XlsxCellStyle> Styles(const QByteArray& xml)
{
    std::vector<Font> fonts;
    std::vector<QStringList> borders;
    std::vector<XlsxCellStyle> xfs;
    QXmlStreamReader r(xml);
    // Names the list being read. The same element names occur elsewhere, such as xf in
    // cellStyleXfs, and counting those would shift the indexes.
    QString section;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && (r.name() == QLatin1String("fonts") || r.name() == QLatin1String("borders")
                                 || r.name() == QLatin1String("cellXfs")))
            section.clear();
        if (!r.isStartElement())
            continue;
        const QStringRef name = r.name();
        const auto attrs = r.attributes();
        if (name == QLatin1String("fonts") || name == QLatin1String("borders") || name == QLatin1String("cellXfs")) {
            section = name.toString();
        } else if (section == QLatin1String("fonts")) {
            if (name == QLatin1String("font"))
                fonts.emplace_back();
            else if (name == QLatin1String("b"))
                fonts.back().bold = true;
            else if (name == QLatin1String("sz"))
                fonts.back().size = attrs.value("val").toDouble();
            else if (name == QLatin1String("color"))
                fonts.back().colour = attrs.value("rgb").toString();
        } else if (section == QLatin1String("borders")) {
            if (name == QLatin1String("border"))
                borders.emplace_back();
            else if (name == QLatin1String("left") || name == QLatin1String("right") || name == QLatin1String("top")
                     || name == QLatin1String("bottom"))
                borders.back() << attrs.value("style").toString();
        } else if (section == QLatin1String("cellXfs")) {
            if (name == QLatin1String("xf")) {
                XlsxCellStyle style;
                // A missing attribute converts to 0 and so selects the first font or border.
                const size_t font = attrs.value("fontId").toUInt();
                const size_t border = attrs.value("borderId").toUInt();
                if (font < fonts.size()) {
                    style.bold = fonts[font].bold;
                    style.fontSize = fonts[font].size;
                    style.fontColour = fonts[font].colour;
                }
                if (border < borders.size())
                    style.borders = borders[border];
                // Stored before its alignment is known: alignment is a child element that arrives
                // later and is written into the last format.
                xfs.push_back(style);
            } else if (name == QLatin1String("alignment") && !xfs.empty()) {
                xfs.back().horizontal = attrs.value("horizontal").toString();
            }
        }
    }
    return xfs;
}

}  // namespace

XlsxProbe XlsxProbe::Read(const QString& path)
{
    XlsxProbe probe;
    const auto entries = ReadZipEntries(path);
    // Without this member the probe is returned with ok still false.
    const QByteArray sheet = entries.value("xl/worksheets/sheet1.xml");
    if (sheet.isEmpty())
        return probe;
    const QStringList strings = SharedStrings(entries.value("xl/sharedStrings.xml"));
    const std::vector<XlsxCellStyle> styles = Styles(entries.value("xl/styles.xml"));

    QXmlStreamReader book(entries.value("xl/workbook.xml"));
    while (!book.atEnd()) {
        book.readNext();
        if (book.isStartElement() && book.name() == QLatin1String("sheet")) {
            probe.sheetName = book.attributes().value("name").toString();
            break;
        }
    }

    QXmlStreamReader r(sheet);
    // The reference and type of the current cell outlive its start element, because its formula
    // and value arrive as later elements.
    QString ref;
    QString type;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto attrs = r.attributes();
        if (r.name() == QLatin1String("col")) {
            const int min = attrs.value("min").toInt();
            const int max = attrs.value("max").toInt();
            // Column numbers start at 1 and cover a range: min 1 and max 3 fill indexes 0 to 2.
            // Columns that no range names keep width 0.
            if (static_cast<int>(probe.widths.size()) < max)
                probe.widths.resize(max, 0);
            for (int c = min; c <= max; ++c)
                probe.widths[c - 1] = attrs.value("width").toDouble();
        } else if (r.name() == QLatin1String("c")) {
            ref = attrs.value("r").toString();
            type = attrs.value("t").toString();
            // Creates the entry even if the cell has no children, so a cell with only a frame is
            // present with hasValue false.
            XlsxCell& cell = probe.cells[ref];
            const size_t s = attrs.value("s").toUInt();
            if (s < styles.size())
                cell.style = styles[s];
        } else if (r.name() == QLatin1String("f")) {
            probe.cells[ref].formula = true;
        } else if (r.name() == QLatin1String("v") || r.name() == QLatin1String("t")) {
            const QString value = r.readElementText();
            XlsxCell& cell = probe.cells[ref];
            cell.hasValue = true;
            // For type "s" the value is an index, so "2" means the third shared string; an index
            // out of range gives an empty text.
            cell.text = type == QLatin1String("s") ? strings.value(value.toInt()) : value;
        }
    }
    probe.ok = true;
    return probe;
}
