/*
 * Builds the HTML of one pickup sheet from a template and the positional items of the sheet
 * record. ReadTemplate loads the text; Fill then walks a table of fields, puts cells in front of
 * each marker and adds the variety, total and operator cells. The markers survive filling, so a
 * text filled twice would show its cells twice: each sheet needs a freshly read template. The
 * weight passes through KilogramText and bilingual names through BreakBeforeLatin.
 */
#include "client/storage/TakeGoodSheet.h"

#include "client/comm/CAlmList.h"

#include "framework/log/CLogger.h"

#include <QFile>

#include <cmath>
#include <cstdlib>
#include <iterator>

// The template is built into the library; a static library needs its
// resources registered by hand (outside any namespace).
static void InitSheetResources()
{
    // The static's initialiser registers the resource on the first call; later calls find it done.
    static const bool done = [] {
        Q_INIT_RESOURCE(TakeGoodSheet);
        return true;
    }();
    (void)done;
}

namespace TakeGoodSheet {

namespace {

const char* const kTemplatePath = ":/res/takegoodsheet.html";

// Positions of the sheet record besides those of the field table.
constexpr size_t kOperatorPos = 2;
// Grams as text; Fill converts them to kilograms.
constexpr size_t kWeightPos = 9;

enum class Rule {
    kAsIs,
    kBreakBeforeLatin,  // Chinese name, then its Latin form on a second line
    kSecondLine,        // the item at `second` on a second line
};

// One captioned value of the sheet. `second` is read under kSecondLine alone, so the 0 of the
// other entries is a filler, not a position.
struct Field
{
    const char* marker;
    // Inserted as HTML without escaping, because it carries its own <br>; keep it a literal.
    const char* caption;
    size_t position;
    Rule rule;
    size_t second;
};

// The marker decides where a value lands, so the order of entries has no effect on the sheet.
// cust_name, for example, shows item 4 with item 36 below it.
const Field kFields[] = {
    {"sheet_no", "提货单编号:<br>Application of Take delivery No.", 1, Rule::kAsIs, 0},
    {"app_date", "提货申请日期:<br>Application Date", 22, Rule::kAsIs, 0},
    {"member_id", "会员代码:<br>Member Code", 34, Rule::kAsIs, 0},
    {"member_name", "会员名称:<br>Member Name", 35, Rule::kBreakBeforeLatin, 0},
    {"seat_id", "席位代码:<br>Seat code", 5, Rule::kAsIs, 0},
    {"seat_name", "席位名称:<br>Seat name", 6, Rule::kBreakBeforeLatin, 0},
    {"cust_id", "客户代码:<br>Customer Code", 3, Rule::kAsIs, 0},
    {"cust_name", "客户名称:<br>Customer Name", 4, Rule::kSecondLine, 36},
    {"stor_id", "仓库代码:<br>Vault code", 14, Rule::kAsIs, 0},
    {"stor_name", "仓库名称:<br>Vault Name", 15, Rule::kSecondLine, 37},
    {"addr", "仓库地址:<br>Vault Address", 16, Rule::kAsIs, 0},
    {"link_man", "联系人:<br>Vault Contact", 17, Rule::kAsIs, 0},
    {"tel", "联系电话:<br>Vault Contact Telephone", 18, Rule::kAsIs, 0},
    {"take_man", "提货人:<br>Withdrawing Person", 19, Rule::kAsIs, 0},
    {"cert_type", "证件类型:<br>ID Type", 20, Rule::kAsIs, 0},
    {"cert_num", "证件编号:<br>ID Number", 21, Rule::kAsIs, 0},
    {"app_start_date", "提货开始日期:<br>Start Date of Take delivery", 23, Rule::kAsIs, 0},
    {"app_end_date", "提货截止日期:<br>End Date of Take delivery", 24, Rule::kAsIs, 0},
    {"take_status", "提货状态:<br>Application Status", 25, Rule::kAsIs, 0},
};

// 20% and 30% make half a row, so two pairs side by side fill one.
const char* const kCellPair =
    "<td width='20%'><span class='title'>%1</span></td><td width='30%'><span class='context'>%2</span></td>";
const char* const kRow = "<tr><td>%1</td><td>%2</td></tr>";
const char* const kOperatorCells =
    "<td style='border: none;text-align: right;' width='30%'> <span style ='font-family: 宋体; font-size: "
    "14px;'>制单(Operator): </span></td><td style='border: none; text-align: left;' width='70%'><span "
    "style='font-family: 宋体; font-size: 14px;'>%1</span></td>";

// Milligrams in a kilogram: the weight is formatted from whole milligrams so
// that no binary fraction shows.
constexpr long long kMgPerKg = 1000000;
// Six decimals of a kilogram are one milligram, the finest step the weight is held in.
constexpr int kMaxDecimals = 6;
constexpr int kMinDecimals = 2;
// 1e15 g are 1e18 mg, which still fits a long long (about 9.2e18), so the rounding in KilogramText
// cannot overflow.
constexpr double kLargestGrams = 1e15;

// The brackets are part of the match, so "tel" cannot hit a longer name that begins with it.
QString Marker(const char* name)
{
    return QStringLiteral("<!--【") + QString::fromUtf8(name) + QStringLiteral("】-->");
}

// Returns the raw server text; whoever puts it into the sheet escapes it.
QString Item(const CAlmList& record, size_t position)
{
    return QString::fromStdString(record.GetString(position));
}

// Inserts `cells` in front of the marker's first occurrence.
void InsertBefore(QString& html, const char* name, const QString& cells)
{
    const QString marker = Marker(name);
    const int at = html.indexOf(marker);
    if (at < 0) {
        FWLOG(E_DEBUG, "%s 没有找到目标位置", marker.toUtf8().constData());
        return;
    }
    // The marker ends up behind the cells, so a second insertion under the same name would follow
    // the first, not replace it.
    html.insert(at, cells);
}

QString FieldValue(const Field& field, const CAlmList& record)
{
    const QString value = Item(record, field.position);
    switch (field.rule) {
    case Rule::kBreakBeforeLatin:
        return BreakBeforeLatin(value);
    case Rule::kSecondLine:
        // The halves are escaped one by one, since escaping the joined text would turn the <br>
        // into visible characters.
        return value.toHtmlEscaped() + QStringLiteral("<br>") + Item(record, field.second).toHtmlEscaped();
    case Rule::kAsIs:
        break;
    }
    return value.toHtmlEscaped();
}

}  // namespace

bool ReadTemplate(QString& text)
{
    // Has to come before the open: in a static library the path does not exist until the resource
    // is registered.
    InitSheetResources();
    QFile file(QString::fromLatin1(kTemplatePath));
    if (!file.open(QIODevice::ReadOnly)) {
        FWLOG(E_ERROR, "pickup sheet template %s cannot be read", kTemplatePath);
        return false;
    }
    text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return true;
}

QString Fill(QString html, const CAlmList& record, const QString& varietyText)
{
    // The two-argument arg() replaces %1 and %2 in one pass, so a "%1" inside a customer's name
    // stays plain text. Chained calls would substitute into the value.
    for (const Field& field : kFields)
        InsertBefore(html, field.marker,
                     QString::fromUtf8(kCellPair).arg(QString::fromUtf8(field.caption), FieldValue(field, record)));
    // One record holds one variety, so the same weight serves the variety row and the total. It
    // consists of digits, a point and a minus sign and needs no escaping.
    const QString weight = KilogramText(record.GetString(kWeightPos));
    InsertBefore(html, "variety", QString::fromUtf8(kRow).arg(varietyText.toHtmlEscaped(), weight));
    InsertBefore(html, "total", QString::fromUtf8(kRow).arg(QStringLiteral("合计 Total"), weight));
    InsertBefore(html, "Operator", QString::fromUtf8(kOperatorCells).arg(Item(record, kOperatorPos).toHtmlEscaped()));
    return html;
}

// Works on whole milligrams. "1234.5" gives 1234500 mg: whole 1, fraction 234500. The divisor
// falls from 10000 through 1000 to 100, where nothing remains, so four decimals are shown:
// "1.2345".
QString KilogramText(const std::string& grams)
{
    bool ok = false;
    // Thousands separators are not accepted: "1,000" fails to parse and counts as 0. A NaN parses
    // but fails the range comparison below, with the same result.
    const double value = QString::fromStdString(grams).trimmed().toDouble(&ok);
    // Half a milligram away from zero; beyond a billion tonnes is no weight.
    const long long mg = ok && std::fabs(value) < kLargestGrams ? std::llround(value * 1000) : 0;
    const long long whole = std::llabs(mg) / kMgPerKg;
    const long long fraction = std::llabs(mg) % kMgPerKg;
    // Taken from the rounded value, so "-0.0004" shows as "0.00" without a minus.
    const QString sign = mg < 0 ? QStringLiteral("-") : QString();
    // 3000 g end here as "3"; zero goes on to get its two decimals.
    if (fraction == 0 && whole > 0)
        return sign + QString::number(whole);
    int decimals = kMinDecimals;
    long long divisor = kMgPerKg / 100;  // 10^(6 - decimals)
    while (decimals < kMaxDecimals && fraction % divisor != 0) {
        ++decimals;
        divisor /= 10;
    }
    // Padding keeps leading zeros: 1050 g leave the fraction 50000, divided by 10000 that is 5,
    // written as "05" for "1.05".
    return sign + QString::number(whole) + QLatin1Char('.') +
           QStringLiteral("%1").arg(fraction / divisor, decimals, 10, QLatin1Char('0'));
}

// Digits, spaces and Chinese characters before the first ASCII letter stay on the first line:
// "华东Gold" becomes "华东<br>Gold".
QString BreakBeforeLatin(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= 0x80 || !c.isLetter())
            continue;
        // A text that starts with a letter is not split further on either: "ABC银行" stays on one
        // line.
        if (i == 0)
            break;
        return text.left(i).toHtmlEscaped() + QStringLiteral("<br>") + text.mid(i).toHtmlEscaped();
    }
    return text.toHtmlEscaped();
}

}  // namespace TakeGoodSheet
