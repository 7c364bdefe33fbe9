#include "client/settings/XlsxTableWriter.h"

#include <QByteArray>
#include <QVector>

#include <xlsxwriter.h>

#include <array>

#include <locale.h>

namespace {

// The library prints the numbers of the workbook's XML (column widths, font
// sizes) with printf, which follows the C library's number locale; Qt sets
// that from the user's regional settings, and a decimal comma there breaks
// the file. The writing thread uses "." for as long as this object lives;
// other threads keep their locale.
class ClassicNumbersOnThisThread
{
public:
    ClassicNumbersOnThisThread()
    {
        locale_t base = duplocale(uselocale(static_cast<locale_t>(nullptr)));
        if (!base)
            return;
        m_classic = newlocale(LC_NUMERIC_MASK, "C", base);
        if (!m_classic) {
            freelocale(base);
            return;
        }
        m_previous = uselocale(m_classic);
    }
    ~ClassicNumbersOnThisThread()
    {
        if (!m_classic)
            return;
        uselocale(m_previous);
        freelocale(m_classic);
    }
    ClassicNumbersOnThisThread(const ClassicNumbersOnThisThread&) = delete;
    ClassicNumbersOnThisThread& operator=(const ClassicNumbersOnThisThread&) = delete;

private:
    locale_t m_classic = static_cast<locale_t>(nullptr);
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

enum HAlign { kLeft = 0, kCentre = 1, kRight = 2 };

// The horizontal alignment a column gives its cells. An alignment with no
// horizontal flag keeps the one of the cell written before (`current`).
int NextAlign(int qtAlignment, int current)
{
    if (qtAlignment & Qt::AlignLeft)
        return kLeft;
    if (qtAlignment & Qt::AlignRight)
        return kRight;
    if (qtAlignment & Qt::AlignHCenter)
        return kCentre;
    return current;
}

// Formats are shared objects of the workbook: the three alignments of the
// header and of the data cells are built once.
std::array<lxw_format*, 3> MakeFormats(lxw_workbook* book, bool header)
{
    static const uint8_t kAligns[3] = {LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT};
    std::array<lxw_format*, 3> formats{};
    for (int i = 0; i < 3; ++i) {
        lxw_format* f = workbook_add_format(book);
        format_set_font_size(f, XlsxTableWriter::kFontSize);
        format_set_border(f, LXW_BORDER_MEDIUM);
        format_set_align(f, kAligns[i]);
        if (header) {
            format_set_bold(f);
            format_set_font_color(f, LXW_COLOR_BLACK);
        }
        formats[i] = f;
    }
    return formats;
}

QByteArray CellBytes(const QString& text)
{
    // A longer text is refused by the format; keep what fits.
    return XlsxTableWriter::EscapeCellText(
               text.size() > XlsxTableWriter::kMaxCellChars ? text.left(XlsxTableWriter::kMaxCellChars) : text)
        .toUtf8();
}

bool IsHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// "_x" + four hexadecimal digits + "_" starts at `i`.
bool StartsCharEscape(const QString& text, int i)
{
    constexpr int kEscapeLength = 7;
    if (i + kEscapeLength > text.size() || text[i] != QLatin1Char('_') || text[i + 1] != QLatin1Char('x')
        || text[i + 6] != QLatin1Char('_'))
        return false;
    for (int k = 2; k < 6; ++k) {
        if (!IsHexDigit(text[i + k]))
            return false;
    }
    return true;
}

bool IsAcceptedSheetName(const QString& name)
{
    // A workbook that is never closed writes no file; it only checks the name.
    lxw_workbook* probe = workbook_new("probe.xlsx");
    if (!probe)
        return false;
    const bool ok = workbook_validate_sheet_name(probe, name.toUtf8().constData()) == LXW_NO_ERROR;
    lxw_workbook_free(probe);
    return ok;
}

}  // namespace

QString XlsxTableWriter::EscapeCellText(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString escaped;
    escaped.reserve(text.size() + 16);
    // Judged on the original text: in "_x005F_x0041_" both the first and the
    // middle "_" start an escape, and both are escaped.
    for (int i = 0; i < text.size(); ++i) {
        if (StartsCharEscape(text, i))
            escaped += QLatin1String("_x005F");
        escaped += text[i];
    }
    return escaped;
}

QString XlsxTableWriter::SafeSheetName(const QString& name)
{
    if (!name.isEmpty() && IsAcceptedSheetName(name))
        return name;
    QVector<uint> chars = name.toUcs4();
    for (uint& ch : chars) {
        if (QStringLiteral("[]:*?/\\").contains(QChar(ch)))
            ch = '_';
    }
    QString safe = QString::fromUcs4(chars.constData(), qMin(chars.size(), kMaxSheetNameChars));
    while (safe.startsWith(QLatin1Char('\'')))
        safe.remove(0, 1);
    while (safe.endsWith(QLatin1Char('\'')))
        safe.chop(1);
    if (!safe.isEmpty() && IsAcceptedSheetName(safe))
        return safe;
    return QStringLiteral("Sheet1");
}

bool XlsxTableWriter::Write(const QString& path, const QString& sheetName,
                            const XlsxTableSnapshot& table, QString* error)
{
    const ClassicNumbersOnThisThread classicNumbers;
    const QByteArray pathBytes = path.toUtf8();
    lxw_workbook* book = workbook_new(pathBytes.constData());
    if (!book) {
        if (error)
            *error = QStringLiteral("cannot create workbook");
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, SafeSheetName(sheetName).toUtf8().constData());
    if (!sheet) {
        workbook_close(book);
        if (error)
            *error = QStringLiteral("cannot add worksheet");
        return false;
    }
    const auto headerFormats = MakeFormats(book, true);
    const auto dataFormats = MakeFormats(book, false);

    const int columns = table.headers.size();
    auto alignmentOf = [&table](int c) {
        return c < static_cast<int>(table.alignments.size()) ? table.alignments[c] : 0;
    };

    // Header and data alignments each carry over from the cell written before.
    int headerAlign = kCentre;
    for (int c = 0; c < columns; ++c) {
        const double width = c < static_cast<int>(table.widths.size()) ? table.widths[c] : kColumnWidth;
        worksheet_set_column(sheet, c, c, width, nullptr);
        headerAlign = NextAlign(alignmentOf(c), headerAlign);
        worksheet_write_string(sheet, 0, c, CellBytes(table.headers[c]).constData(),
                               headerFormats[headerAlign]);
    }
    int dataAlign = kCentre;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const QStringList& row = table.rows[r];
        for (int c = 0; c < columns; ++c) {
            dataAlign = NextAlign(alignmentOf(c), dataAlign);
            const QString text = c < row.size() ? row[c] : QString();
            worksheet_write_string(sheet, static_cast<lxw_row_t>(r + 1), c, CellBytes(text).constData(),
                                   dataFormats[dataAlign]);
        }
    }
    worksheet_activate(sheet);

    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    return true;
}
