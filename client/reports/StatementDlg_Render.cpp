// The statement page: the template of the kind with its placeholders filled
// from the first rows of the risk, fund and fund-detail sets, and the other
// sets appended as tables described by the kind's column list.

#include "client/reports/StatementDlg.h"

#include <QDebug>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/reports/StatementRequests.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/DataFormat.h"
#include "client/settings/NumberText.h"
#include "client/settings/StringHelpers.h"

namespace {

// An entry of a column list gives field, caption, show flag and format, in that order. ReadColumns
// stops at the first entry with fewer items.
constexpr int kColumnItems = 4;
constexpr int kMonthDateLength = 6;
constexpr int kDayDateLength = 8;
// The spans count table columns: a subtotal row is a label over 5 plus cells for amount, value and
// fare, the total row a label over 7 plus one fare cell. Both come to 8, so they line up with a
// "match" list that shows eight columns.
constexpr int kSubtotalSpan = 5;
constexpr int kTotalSpan = 7;
// FillFundDetail keeps this field out of the sum of movements and fills it in after all the
// others.
constexpr const char* kNetField = "ga_cha";
// The closing character is needed as much as the opening one: without it token 1 would also match
// the start of token 12.
const QChar kTokenOpen(0xE000);
const QChar kTokenClose(0xE001);

// Returns a reference into function statics, so the same call serves to set and to read the path.
// The paths are shared by every StatementDlg of the process and start out empty, which means the
// built-in template.
QString& TemplateOverride(bool day)
{
    static QString dayPath;
    static QString monthPath;
    return day ? dayPath : monthPath;
}

QString Token(int number)
{
    return kTokenOpen + QString::number(number) + kTokenClose;
}

// A text from the server or a column list as it goes into the page: HTML
// escaped, and without the private characters that mark placeholders.
QString PageText(const QString& text)
{
    QString clean = text;
    // The markers go out before the text enters the page. Otherwise a value that happened to hold
    // U+E000, "7", U+E001 would be overwritten by FillPlaceholders as if it were placeholder 7.
    clean.remove(kTokenOpen);
    clean.remove(kTokenClose);
    return clean.toHtmlEscaped();
}

QString PageText(const std::string& text)
{
    return PageText(QString::fromStdString(text));
}

// The inserted text is not searched again, so a value that itself contains "%1" stays as it is.
// The text is inserted raw; callers pass it through PageText first unless it is a literal or a
// number they formatted themselves.
QString FillCell(const QString& cell, const QString& text)
{
    QString out = cell;
    out.replace(QLatin1String("%1"), text);
    return out;
}

// The longest decimal number at the start of the text (leading blanks
// skipped), read in the C locale. False when there is none or it is out of range.
bool ReadLeadingNumber(const std::string& text, double& value)
{
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r'))
        ++pos;
    size_t end = pos;
    if (end < text.size() && (text[end] == '+' || text[end] == '-'))
        ++end;
    // Counts the digits on both sides of the point, so ".5" passes while a lone "-" or "." is no
    // number.
    size_t digits = 0;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
        ++end;
        ++digits;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++end;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    // The exponent is taken only when a digit follows it. "1.5em" therefore reads as 1.5 and
    // "-3.5e2kg" as -350, instead of the whole number failing on a dangling "e".
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t exp = end + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-'))
            ++exp;
        if (exp < text.size() && std::isdigit(static_cast<unsigned char>(text[exp]))) {
            while (exp < text.size() && std::isdigit(static_cast<unsigned char>(text[exp])))
                ++exp;
            end = exp;
        }
    }
    bool ok = false;
    value = QByteArray::fromStdString(text.substr(pos, end - pos)).toDouble(&ok);
    return ok && std::isfinite(value);
}

// A balance of the fund section: the whole text a number, its thousands
// grouped or not ("4,058,427.92"); a text with anything else is no balance.
bool ReadBalance(std::string text, double& value)
{
    Util::Trim(text);
    std::string plain;
    if (text.empty() || !Util::DropGroupingCommas(text, plain))
        return false;
    bool ok = false;
    value = QByteArray::fromStdString(plain).toDouble(&ok);
    return ok && std::isfinite(value);
}

std::string FieldOfFirstRow(const CAlmRecordSet& set, const std::string& field)
{
    // A set without rows and an empty value both read as an empty text here; a caller that must
    // tell a missing field from an empty one asks FirstRowHas.
    return set.RowCount() > 0 ? set.GetString(0, field) : std::string();
}

// True when the first row carries the field at all (an empty value counts).
bool FirstRowHas(const CAlmRecordSet& set, const std::string& field)
{
    return set.HasField(0, field);
}

// The fund section's values fill the template's labels in their order: the
// first is "上期余额", the opening balance, the second "本期余额", the closing one.
constexpr size_t kOpeningBalanceColumn = 0;
// Both constants index the "fund" column list, so the first two entries of that list have to
// remain the opening and the closing balance. BalanceChange relies on nothing else to find them.
constexpr size_t kClosingBalanceColumn = 1;

}  // namespace

// LoadTemplate looks the paths up on every render, so a change takes effect with the next
// statement. An empty path brings the built-in template back.
void StatementDlg::SetTemplatePaths(const QString& day, const QString& month)
{
    TemplateOverride(true) = day;
    TemplateOverride(false) = month;
}

// Returns a finished table with title and unit, followed by the data table left open inside its
// first row. The caller goes straight on with header cells and must end with
// "</tr></tbody></table>". Title and unit are not escaped here, which suits the fixed texts passed
// in.
QString StatementDlg::SectionHead(const QString& title, const QString& unit)
{
    return QStringLiteral(
               "<table style=\"border: none;\" width=\"100%\"><tbody><tr><td style=\"border: none;text-align: "
               "left;padding: 4px;\" width=\"50%\" >                           <span style=\"font-family: 宋体; "
               "font-size: 16px;\">")
           + title
           + QStringLiteral(
               "</span> </td><td style=\"border: none;text-align: right;padding: 4px;\" width=\"50%\" >           "
               "                <span style=\"font-family: 宋体; font-size: 16px;\">")
           + unit
           + QStringLiteral(
               "</span> </td></tr></tbody></table>                           <table style=\"border-collapse: "
               "collapse;\" width=\"100%\"><tbody><tr>");
}

// Builds the markup of one cell with "%1" where FillCell puts the text, so one cell string can be
// reused for a whole table. With plainBackground a header cell stays bold but loses the grey fill
// and white letters, as the subtotal and total labels need.
QString StatementDlg::MakeCell(bool header, int span, const QString& align, bool plainBackground)
{
    const QString background = header && !plainBackground ? QStringLiteral("#808080") : QStringLiteral("transparent");
    const QString color = header && !plainBackground ? QStringLiteral("color: #ffffff;") : QString();
    const QString weight = header ? QStringLiteral("font-weight:bold") : QString();
    return QStringLiteral("<td style=\"border: 1px solid #C8C8C8; padding: 4px; background-color: ") + background
           + QStringLiteral("; ") + color + QStringLiteral(" vertical-align: middle; ") + weight
           + QStringLiteral("\" align=\"") + align + QStringLiteral("\" colspan=\"") + QString::number(span)
           + QStringLiteral("\"> <span style=\"font-family: 宋体; font-size: 14px;\">%1</span></td>");
}

// Builds the page in two parts: the template in html, whose placeholders are filled, and the data
// tables in m_tables, which are joined on only at the end. The fills search html alone and so
// never touch the tables. When the template cannot be read, the error text goes to both out and
// html and the result is -1.
int StatementDlg::RenderStatement(QString& out, const RptDataRsp& data)
{
    if (LoadTemplate() != 0) {
        out = QStringLiteral("获取模板文件内容错");
        html = out;
        return -1;
    }
    m_tables.clear();
    m_missingFields.clear();
    columnFile.clear();
    // The list file is loaded afresh for each render and before any section, because ReadColumns
    // takes every column list from it.
    columnFile.Load(CSysConfig::Instance().GetListIniPath(reportKey), std::string());

    // The order of these blocks is the order of the tables on the page. A set without rows leaves
    // out its heading as well.
    if (data.Storage.RowCount() > 0)
        AppendSection(data.Storage, "storage", SectionHead(QStringLiteral("库存信息"), QStringLiteral("单位:克")));
    if (data.Defer.RowCount() > 0)
        AppendSection(data.Defer, "defer",
                      SectionHead(QStringLiteral("延期持仓信息"), QStringLiteral("数量:手  金额:元")));
    if (data.Rfq.RowCount() > 0)
        AppendSection(data.Rfq, "rfq", SectionHead(QStringLiteral("保证金询价持仓信息"), QStringLiteral("数量:手 金额:元")));
    if (data.Surplus.RowCount() > 0)
        AppendSurplusSection(data.Surplus);
    if (data.MatchFlow.RowCount() > 0)
        AppendMatchFlowSection(data.MatchFlow, "match",
                               SectionHead(QStringLiteral("成交流水"), QStringLiteral("数量:手  金额:元")));
    if (data.FundInOutFlow.RowCount() > 0)
        AppendSection(data.FundInOutFlow, "fund_in_out_flow", SectionHead(QStringLiteral("出入金流水"), QString()));
    // The tables come after the template's text, so the tags that end the page are added behind
    // the last table.
    m_tables += QStringLiteral("</body></html>");

    // Risk, fund and fund detail must be handled in the order of their placeholders in the
    // template, since each fill takes the lowest numbers left. For an empty set the section is cut
    // out together with its placeholders, so the next fill starts at its own.
    if (data.Risk.RowCount() > 0)
        FillFromRow("risk", data.Risk);
    else
        RemoveSection(QStringLiteral("AcctSettleRisk_title"));
    if (data.Fund.RowCount() > 0)
        FillFromRow("fund", data.Fund);
    else
        RemoveSection(QStringLiteral("AcctSettleFund_title"));
    if (data.FundDetail.RowCount() > 0)
        FillFundDetail(data.FundDetail, data.Fund);
    else
        RemoveSection(QStringLiteral("AcctSettleFundDetail_title"));

    if (!m_missingFields.empty()) {
        // Once per page: a deployment whose server names a value apart sees
        // which of its list file's fields went unfilled.
        QStringList names;
        for (const std::string& field : m_missingFields)
            names << QString::fromStdString(field);
        qWarning().noquote() << "警告：结单应答缺少列表文件所列字段，已显示为空：" + names.join(QStringLiteral(", "));
    }
    // Html() must run before m_placeholders is cleared: it uses that list to turn leftover tokens
    // back into readable marks.
    html = Html() + m_tables;
    m_placeholders.clear();
    m_tables.clear();
    out = html;
    return 0;
}

// Reads the template, numbers its placeholders and fills in the date. On failure it returns -1
// before touching html or m_placeholders.
int StatementDlg::LoadTemplate()
{
    const QString overridePath = TemplateOverride(isDay);
    const QString path = !overridePath.isEmpty()
                             ? overridePath
                             : (isDay ? QStringLiteral(":/res/daybalsheet.html") : QStringLiteral(":/res/monbalsheet.html"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QString text = QString::fromUtf8(file.readAll());
    // A byte order mark would otherwise stay as a character ahead of the markup.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Number the placeholders in document order; every fill then takes the
    // lowest number still present.
    m_placeholders.clear();
    const QString marker = QStringLiteral("%1");
    int from = 0;
    int number = 0;
    // Every placeholder in the template is the same "%1"; its position gives it a number. "%1 x
    // %1" becomes token 1, " x ", token 2. The search goes on behind the inserted token.
    while ((from = text.indexOf(marker, from)) >= 0) {
        const QString token = Token(++number);
        text.replace(from, marker.size(), token);
        m_placeholders.push_back(number);
        from += token.size();
    }
    // "20240315" becomes "2024年03月15日" and "202403" becomes "2024年03月"; a text of any other length
    // is shown unchanged.
    QString date = QString::fromStdString(reportDate);
    if (date.size() == kDayDateLength)
        date = date.mid(0, 4) + QStringLiteral("年") + date.mid(4, 2) + QStringLiteral("月") + date.mid(6, 2)
               + QStringLiteral("日");
    else if (date.size() == kMonthDateLength)
        date = date.mid(0, 4) + QStringLiteral("年") + date.mid(4, 2) + QStringLiteral("月");
    html = text;
    // The date takes the first placeholder of the document, so the risk values start at the
    // second.
    FillPlaceholders(QStringList{date});
    return 0;
}

// Appends the columns listed under the key in list order. At an entry that is too short it returns
// -1 and keeps the columns read before it; the render methods do not look at the result and go on
// with those. Each format is owned by the caller, who must pass the vector to FreeColumns.
int StatementDlg::ReadColumns(std::vector<StatementColumn>& columns, const std::string& key)
{
    const std::string text = columnFile.GetValue(key, "Info");
    const CAlmList list(text, 0);
    for (size_t pos = 0; pos < list.Count(); ++pos) {
        const CAlmList row = list.GetChild(pos);
        if (row.Count() < kColumnItems)
            return -1;
        StatementColumn column;
        column.field = row.GetString(0);
        column.caption = QString::fromStdString(row.GetString(1));
        // Only the appended tables obey this flag. FillFromRow and FillFundDetail give a text for
        // a column whatever its value, because their columns stand for placeholders.
        column.show = Util::TextToInt(row.GetString(2), 10);
        column.format = FMT::CreateFormat(row.GetString(3));
        columns.push_back(column);
    }
    return 0;
}

// Call it once the last format of the list has been used. The pointers are set to null, so a
// second call on the same vector deletes nothing.
void StatementDlg::FreeColumns(std::vector<StatementColumn>& columns)
{
    for (StatementColumn& column : columns) {
        delete column.format;
        column.format = nullptr;
    }
}

// Renders one set as a header row and one row per record, with only the columns whose show flag is
// positive. The row that the head left open takes the captions.
void StatementDlg::AppendSection(const CAlmRecordSet& set, const std::string& key, const QString& head)
{
    std::vector<StatementColumn> columns;
    ReadColumns(columns, key);
    QString table = head;
    const QString headerCell = MakeCell(true, 1, QStringLiteral("center"), false);
    const QString dataCell = MakeCell(false, 1, QStringLiteral("center"), false);
    for (const StatementColumn& column : columns)
        if (column.show > 0)
            table += FillCell(headerCell, PageText(column.caption));
    table += QStringLiteral("</tr><tr>");
    for (size_t r = 0; r < set.RowCount(); ++r) {
        for (const StatementColumn& column : columns) {
            if (column.show <= 0)
                continue;
            std::string value = set.GetString(r, column.field);
            // Trimmed before formatting, so the format sees the value without padding. A column
            // without a format shows the trimmed text itself.
            Util::Trim(value);
            if (column.format)
                column.format->FormatInPlace(value);
            table += FillCell(dataCell, PageText(value));
        }
        // The closing text below ends the last row, so a separator is written only between rows:
        // three records get two of them.
        if (r + 1 < set.RowCount())
            table += QStringLiteral("</tr><tr>");
    }
    table += QStringLiteral("</tr></tbody></table>");
    FreeColumns(columns);
    m_tables += table;
}

// Settlement prices need a number of decimals that depends on the instrument of the row, which a
// format per column cannot express. They are therefore rewritten in a copy of the set, and
// AppendSection renders the copy.
void StatementDlg::AppendSurplusSection(const CAlmRecordSet& set)
{
    CAlmRecordSet copy = set;
    for (size_t r = 0; r < copy.RowCount(); ++r) {
        if (!copy.HasField(r, "settle_price"))
            continue;
        const std::string code = copy.GetString(r, "inst_code");
        // An upper-case 'C' or 'Z' anywhere in the code means three decimals, otherwise two:
        // "Au(T+D)" has neither and gets two.
        const bool threeDecimals = code.find('C') != std::string::npos || code.find('Z') != std::string::npos;
        copy.SetValue(r, "settle_price",
                      Util::FormatNumberText(copy.GetString(r, "settle_price"), threeDecimals ? 3 : 2));
    }
    AppendSection(copy, "surplus", SectionHead(QStringLiteral("本期盈亏信息"), QStringLiteral("单位:元")));
}

// Like AppendSection, but the rows are gathered by instrument, each group ends in a subtotal row
// and the table in a total of the fares.
void StatementDlg::AppendMatchFlowSection(const CAlmRecordSet& set, const std::string& key, const QString& head)
{
    std::vector<StatementColumn> columns;
    ReadColumns(columns, key);
    QString table = head;
    const QString headerCell = MakeCell(true, 1, QStringLiteral("center"), false);
    const QString dataCell = MakeCell(false, 1, QStringLiteral("center"), false);
    for (const StatementColumn& column : columns)
        if (column.show > 0)
            table += FillCell(headerCell, PageText(column.caption));
    table += QStringLiteral("</tr><tr>");

    // Groups by instrument code in byte order; rows keep their order inside a group.
    std::map<std::string, std::vector<size_t>> groups;
    for (size_t r = 0; r < set.RowCount(); ++r)
        groups[set.GetString(r, "inst_code")].push_back(r);

    double totalFare = 0;
    for (const auto& group : groups) {
        long long amount = 0;
        double value = 0;
        double fare = 0;
        for (size_t r : group.second) {
            for (const StatementColumn& column : columns) {
                if (column.show <= 0)
                    continue;
                std::string text = set.GetString(r, column.field);
                Util::Trim(text);
                if (column.format)
                    column.format->FormatInPlace(text);
                table += FillCell(dataCell, PageText(text));
            }
            // Written after every row, the last of a group included, because the subtotal row
            // always follows.
            table += QStringLiteral("</tr><tr>");
            // The sums read the raw fields of the set and not the cell texts, so neither a
            // column's format nor a hidden column changes them.
            amount += Util::TextToInt(set.GetString(r, "match_amt"), 10);
            value += Util::ReadDecimal(set.GetString(r, "match_bal"));
            fare += Util::ReadDecimal(set.GetString(r, "exch_fare"));
        }
        table += FillCell(MakeCell(true, kSubtotalSpan, QStringLiteral("left"), true), QStringLiteral("小计"));
        table += FillCell(dataCell, QString::number(amount));
        table += FillCell(dataCell, QString::fromStdString(Util::FormatDouble(value, 2, true)));
        table += FillCell(dataCell, QString::fromStdString(Util::FormatDouble(fare, 2, true)));
        table += QStringLiteral("</tr><tr>");
        // Adds the unrounded fare. The total can thus differ from the sum of the printed
        // subtotals: two groups of 1.004 print 1.00 each, and the total prints 2.01.
        totalFare += fare;
    }
    table += FillCell(MakeCell(true, kTotalSpan, QStringLiteral("left"), true), QStringLiteral("合计"));
    table += FillCell(dataCell, QString::fromStdString(Util::FormatDouble(totalFare, 2, true)));
    table += QStringLiteral("</tr></tbody></table>");
    FreeColumns(columns);
    m_tables += table;
}

// Fills one placeholder per column of the key's list from the first row, so the list must name the
// fields in the order of the template's placeholders.
void StatementDlg::FillFromRow(const std::string& key, const CAlmRecordSet& set)
{
    std::vector<StatementColumn> columns;
    ReadColumns(columns, key);
    QStringList texts;
    for (const StatementColumn& column : columns) {
        if (!FirstRowHas(set, column.field)) {
            m_missingFields.push_back(key + ":" + column.field);
            // The empty text holds the place of the missing value; without it every later value
            // would move up by one placeholder.
            texts << QString();
            continue;
        }
        const std::string value = FieldOfFirstRow(set, column.field);
        texts << PageText(column.format ? column.format->Format(value) : value);
    }
    FreeColumns(columns);
    FillPlaceholders(texts);
}

// Gives closing minus opening balance: "1,000.00" and "1,250.50" make 250.50. It returns false and
// leaves change alone when the list has fewer than two columns, a field is missing or either text
// is not entirely a number.
bool StatementDlg::BalanceChange(const CAlmRecordSet& fund, double& change)
{
    std::vector<StatementColumn> columns;
    ReadColumns(columns, "fund");
    bool found = false;
    if (fund.RowCount() > 0 && columns.size() > kClosingBalanceColumn) {
        const std::string& opening = columns[kOpeningBalanceColumn].field;
        const std::string& closing = columns[kClosingBalanceColumn].field;
        double from = 0;
        double to = 0;
        found = FirstRowHas(fund, opening) && FirstRowHas(fund, closing)
                && ReadBalance(FieldOfFirstRow(fund, opening), from)
                && ReadBalance(FieldOfFirstRow(fund, closing), to);
        if (found)
            change = to - from;
    }
    FreeColumns(columns);
    return found;
}

// Fills the movements in list order and the net last, wherever the net column stands in the list.
// Along the way it sums the movements, in case the net has to be built.
void StatementDlg::FillFundDetail(const CAlmRecordSet& set, const CAlmRecordSet& fund)
{
    std::vector<StatementColumn> columns;
    ReadColumns(columns, "fund_detail");
    double sum = 0;
    const FMT::DataFormat* netFormat = nullptr;
    std::string servedNet;
    QStringList texts;
    for (const StatementColumn& column : columns) {
        std::string value = FieldOfFirstRow(set, column.field);
        if (column.field == kNetField) {
            // Borrowed from columns, so it may be used only until FreeColumns runs. It also tells
            // the code below that there is a net to write.
            netFormat = column.format;
            servedNet = value;
            Util::Trim(servedNet);
            continue;
        }
        if (!FirstRowHas(set, column.field)) {
            // A value the answer does not carry is unknown, not zero: it shows
            // empty and adds nothing to the sum.
            m_missingFields.push_back(std::string("fund_detail:") + column.field);
            texts << QString();
            continue;
        }
        double number = 0;
        if (ReadLeadingNumber(value, number))
            sum += number;
        else
            qWarning().noquote().nospace() << "警告：列 '" << QString::fromStdString(column.field) << "' 的值 '"
                                           << QString::fromStdString(value) << "' 无法转换为数字，已跳过。\n";
        // A field that is present but empty shows as zero, unlike a missing one, which stays
        // blank.
        if (value.empty())
            value = "0.00";
        if (column.format)
            column.format->FormatInPlace(value);
        texts << PageText(value);
    }
    if (netFormat) {
        // The server's own net wherever it sends one, "0.00" included. Without
        // it, how far the balances moved: whether a server signs its outflows
        // and fees or sends them as plain amounts cannot be told from the
        // columns, and the difference of the two balances holds either way.
        // Without the balances, the movements summed as they came. A built
        // net is rounded half away from zero on its decimal reading, as the
        // subtotals and totals are: 0.1 + 0.025 nets 0.13.
        std::string net = servedNet;
        if (net.empty()) {
            double change = 0;
            net = Util::FormatDoubleFixed(BalanceChange(fund, change) ? change : sum, 2);
        }
        texts << PageText(netFormat->Format(net));
    }
    FreeColumns(columns);
    FillPlaceholders(texts);
}

// Each text goes to the lowest number whose token is still in html. Numbers whose token is gone
// are used up on the way: with tokens 2 to 9 cut out by RemoveSection, the next text lands in 10.
// An empty text also uses up its placeholder and leaves it blank.
void StatementDlg::FillPlaceholders(const QStringList& texts)
{
    for (const QString& text : texts) {
        // A text beyond the last placeholder is dropped.
        while (!m_placeholders.empty()) {
            const int number = m_placeholders.front();
            m_placeholders.erase(m_placeholders.begin());
            const QString token = Token(number);
            if (html.contains(token)) {
                html.replace(token, text);
                break;
            }
        }
    }
}

// Cuts a section made of two tables, the one holding the marker and the one after it: from the
// last "<table" before the marker to the second "</table>" behind it. If one of these is not
// found, html stays as it was and the result is -1.
int StatementDlg::RemoveSection(const QString& marker)
{
    const int at = html.indexOf(marker);
    if (at < 0)
        return -1;
    const int start = html.lastIndexOf(QStringLiteral("<table"), at);
    const QString close = QStringLiteral("</table>");
    const int firstEnd = html.indexOf(close, at);
    const int secondEnd = firstEnd < 0 ? -1 : html.indexOf(close, firstEnd + close.size());
    if (start < 0 || secondEnd < 0)
        return -1;
    html.remove(start, secondEnd + close.size() - start);
    return 0;
}

// Works on a copy and shows each unfilled placeholder under its number, so a leftover token 12
// appears as "%12" and not as private characters.
QString StatementDlg::Html() const
{
    QString page = html;
    for (int number : m_placeholders)
        page.replace(Token(number), QLatin1Char('%') + QString::number(number));
    return page;
}
