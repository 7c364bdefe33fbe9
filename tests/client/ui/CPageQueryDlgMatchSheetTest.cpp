/*
 * Checks how one row of a trade query becomes an HTML match sheet and ends up in a print preview.
 * Template choice and fragment insertion are called as static functions. The sheet tests open a
 * dialog, fill row 0, load a template and let the dialog insert value cells in front of the
 * placeholder comments, which the tests then read back. A dialog has to be opened before a
 * template is read, because the templates are resources registered by then.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QTextDocument>
#include <QTimer>

#include "QueryTestSupport.h"
#include "client/ui/CPageQueryDlg.h"
#include "client/ui/GtTableWidget.h"

namespace {

// Ends the title in the description that Open() writes.
const std::string kBar = "\xEF\xBD\x9C";

// ref_price is listed here but SpotRow() gives it no value, while cfets_match_no is not listed at
// all. The sheet tests use these as two different reasons for a blank cell.
const std::vector<std::string> kColumns = {
    "match_no",  "otc_trade_type", "bs",          "prod_code",         "member_id",     "counter_member_id",
    "member_no", "counter_member_no", "cust_id",   "counter_cust_id",   "trader_id",     "counter_trader_id",
    "source_id", "counter_source",  "trade_role",  "counter_trade_role", "price",        "price_unit",
    "remark",    "ref_price"};

// The folder and the reference data live as long as the fixture. Tests that open a window delete
// it themselves, so it is gone before these members are destroyed.
class MatchSheetTest : public GuiTest
{
protected:
    QPointer<CPageQueryDlg> Open(const std::string& queryId)
    {
        // The description must be on disk before InitQuery() is called with its id. The caller
        // owns the returned window: a QPointer turns null when the dialog is deleted but does not
        // delete it.
        folder.WriteDescription(queryId, "成交" + kBar, "", kColumns);
        auto* window = new CPageQueryDlg;
        window->InitQuery(queryId);
        return window;
    }

    // One row with the given values; other cells empty.
    void FillRow(CPageQueryDlg* window, const std::map<std::string, std::string>& values)
    {
        // The new row goes in at index 0, the same row that Sheet() and the double-click test use.
        window->Table()->insertRow(0);
        for (const auto& value : values)
            window->Table()->SetCellText(0, value.first, value.second);
    }

    QString Sheet(CPageQueryDlg* window, const QString& resource, const QString& tradeType)
    {
        // BuildMatchSheet() edits the template text in place. If the resource cannot be opened,
        // the expectation fails but the test runs on with an empty template.
        QFile file(resource);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << resource.toStdString();
        QString html = QString::fromUtf8(file.readAll());
        window->BuildMatchSheet(0, tradeType, html);
        return html;
    }

    std::map<std::string, std::string> SpotRow(const std::string& side, const std::string& prodCode)
    {
        // Own values start with OWN- and the counterparty's with CP-, so one substring shows which
        // side landed in a cell. The remark mixes digits with markup characters, to show that it
        // is neither treated as a number nor inserted unescaped.
        return {{"match_no", "M1"},          {"otc_trade_type", "即期"}, {"bs", side},
                {"prod_code", prodCode},     {"member_id", "OWN-SEAT"}, {"counter_member_id", "CP-SEAT"},
                {"member_no", "OWN-MEM"},    {"counter_member_no", "CP-MEM"}, {"cust_id", "OWN-CUST"},
                {"counter_cust_id", "CP-CUST"}, {"trader_id", "OWN-TR"}, {"counter_trader_id", "CP-TR"},
                {"source_id", "OWN-SRC"},    {"counter_source", "CP-SRC"}, {"trade_role", "OWN-ROLE"},
                {"counter_trade_role", "CP-ROLE"}, {"price", "450.25"}, {"price_unit", "元/克"},
                {"remark", "第25条 <b>"}};
    }

    ProgramFolder folder;
    FakeRefData refData;
};

// The value cell in front of the placeholder of `id`.
QString ValueBefore(const QString& html, const QString& id)
{
    const int at = html.indexOf(QStringLiteral("<!-- %1 -->").arg(id));
    if (at < 0)
        return QStringLiteral("<no placeholder>");
    // The placeholder stays in the sheet behind its value, so the cell is the text from the last
    // "<td" up to it. For "<td>M1</td><!-- match_no -->" this gives "<td>M1</td>". If no cell was
    // inserted, an earlier cell of the sheet would be returned instead.
    const int start = html.lastIndexOf(QStringLiteral("<td"), at);
    return html.mid(start, at - start);
}

TEST_F(MatchSheetTest, TemplateDependsOnTheQueryAndTheTradeType)
{
    struct Case
    {
        const char* query;
        const char* tradeType;
        const char* resource;
    };
    // An empty resource means that this pair has no sheet. The trade type alone does not decide:
    // 即期 has a template under AcctSFSMatchFlow but none under AcctDeferMatchFlow. The lend and
    // option queries are looked up with an empty type.
    const Case cases[] = {
        {"AcctSFSMatchFlow", "即期", ":/res/spotforwardmatchflow.html"},
        {"AcctSFSMatchFlow", "远期", ":/res/spotforwardmatchflow.html"},
        {"AcctSFSMatchFlow", "掉期", ":/res/swapmatchflow.html"},
        {"AcctSFSMatchFlow", "拆借", ""},
        {"AcctSfsUnmatchFlow", "即期", ":/res/spotforwardunmatchflow.html"},
        {"AcctSfsUnmatchFlow", "掉期", ":/res/swapunmatchflow.html"},
        {"AcctLendMatchFlow", "", ":/res/lendmatchflow.html"},
        {"AcctLendUnmatchFlow", "", ":/res/lendunmatchflow.html"},
        {"AcctOptionMatchFlow", "", ":/res/optionmatchflow.html"},
        {"AcctOptionUnmatchFlow", "", ":/res/optionunmatchflow.html"},
        {"AcctDeferMatchFlow", "即期", ""},
    };
    QPointer<CPageQueryDlg> window = Open("AcctSFSMatchFlow");  // registers the resources
    for (const Case& c : cases) {
        const QString resource = CPageQueryDlg::MatchSheetTemplate(c.query, QString::fromUtf8(c.tradeType));
        EXPECT_EQ(resource, QString::fromUtf8(c.resource)) << c.query << " " << c.tradeType;
        if (!resource.isEmpty()) {
            EXPECT_TRUE(QFile::exists(resource)) << c.resource;
        }
    }
    delete window;
}

TEST_F(MatchSheetTest, SellRowPutsTheCounterpartyOnTheBuyersSide)
{
    QPointer<CPageQueryDlg> window = Open("AcctSFSMatchFlow");
    // In a sell row the own side is the seller, so the plain fields of the sheet must take the
    // counter_ columns: member_id shows CP-SEAT and counter_member_id shows OWN-SEAT.
    FillRow(window, SpotRow("卖", "Ag99.99"));
    const QString html = Sheet(window, ":/res/spotforwardmatchflow.html", QStringLiteral("即期"));
    const std::pair<const char*, const char*> pairs[] = {
        {"member_id", "SEAT"}, {"member_no", "MEM"}, {"cust_id", "CUST"},
        {"trader_id", "TR"},   {"source_id", "SRC"}, {"trade_role", "ROLE"}};
    for (const auto& pair : pairs)
        EXPECT_TRUE(ValueBefore(html, pair.first).contains(QStringLiteral("CP-%1").arg(pair.second)))
            << pair.first << " " << ValueBefore(html, pair.first).toStdString();
    EXPECT_TRUE(ValueBefore(html, "counter_member_id").contains("OWN-SEAT"));
    // The counterpart of source_id is called counter_source, without the _id ending the other id
    // columns keep, so it is checked by name.
    EXPECT_TRUE(ValueBefore(html, "counter_source").contains("OWN-SRC"));
    // Silver keeps kilograms.
    EXPECT_TRUE(html.contains(QStringLiteral("重量(千克)")));
    delete window;

    // The buy row is the opposite case: the sides stay as they are in the table. Its product is
    // gold, which changes the weight label from kilograms to grams.
    window = Open("AcctSFSMatchFlow");
    FillRow(window, SpotRow("买", "Au99.99"));
    const QString buy = Sheet(window, ":/res/spotforwardmatchflow.html", QStringLiteral("即期"));
    EXPECT_TRUE(ValueBefore(buy, "member_id").contains("OWN-SEAT"));
    EXPECT_TRUE(buy.contains(QStringLiteral("重量(克)")));
    EXPECT_FALSE(buy.contains(QStringLiteral("重量(千克)")));
    delete window;
}

TEST_F(MatchSheetTest, ValuesWidthsPricesAndHeading)
{
    QPointer<CPageQueryDlg> window = Open("AcctSFSMatchFlow");
    FillRow(window, SpotRow("买", "Ag99.99"));
    const QString html = Sheet(window, ":/res/spotforwardmatchflow.html", QStringLiteral("即期"));
    // The remark keeps its digits, is escaped, and gets the wide cell.
    EXPECT_EQ(ValueBefore(html, "remark"), "<td width='75%' class='context'>第25条 &lt;b&gt;</td>");
    EXPECT_EQ(ValueBefore(html, "match_no"), "<td width='25%' class='context'>M1</td>");
    // The price and the price_unit column are joined with a space, so 450.25 and 元/克 share one
    // cell.
    EXPECT_EQ(ValueBefore(html, "price"), "<td width='25%' class='context'>450.25 元/克</td>");
    EXPECT_EQ(ValueBefore(html, "ref_price"), "<td width='25%' class='context'>&nbsp;</td>");  // no unit on nothing
    // Placeholders without a column hold a blank cell, so the next label stays in its place.
    EXPECT_EQ(ValueBefore(html, "cfets_match_no"), "<td width='25%' class='context'>&nbsp;</td>");
    EXPECT_EQ(ValueBefore(html, "other_ref_price_info"), "<td width='75%' class='context'>&nbsp;</td>");
    EXPECT_TRUE(html.contains(QStringLiteral("daradoz询价即期成交单")));
    // The value map holds the joined text as well, not the bare 450.25 of the table cell.
    EXPECT_EQ(window->SheetValues().at("price"), "450.25 元/克");
    delete window;

    // The trade type is 即期 again, so the different heading comes from the query and its template:
    // the unmatched sheet adds 待确认.
    window = Open("AcctSfsUnmatchFlow");
    FillRow(window, SpotRow("买", "Ag99.99"));
    const QString unmatched = Sheet(window, ":/res/spotforwardunmatchflow.html", QStringLiteral("即期"));
    EXPECT_TRUE(unmatched.contains(QStringLiteral("daradoz询价即期待确认成交单")));
    delete window;
}

TEST_F(MatchSheetTest, InsertFragmentLeavesThePlaceholderAndWidensOnlyMarkedCells)
{
    // A cell is widened only if the marker follows its placeholder directly. The one after a does,
    // so 25% becomes 75%; a space precedes the one after b, so B keeps 25%. There is no
    // placeholder c, so the third call must leave the text unchanged.
    QString html = QStringLiteral("<tr><!-- a --><!--75--><!-- b --> <!--75--></tr>");
    CPageQueryDlg::InsertFragment(html, QStringLiteral("<!-- a -->"), QStringLiteral("<td width='25%'>A</td>"));
    CPageQueryDlg::InsertFragment(html, QStringLiteral("<!-- b -->"), QStringLiteral("<td width='25%'>B</td>"));
    CPageQueryDlg::InsertFragment(html, QStringLiteral("<!-- c -->"), QStringLiteral("<td>C</td>"));
    EXPECT_EQ(html, "<tr><td width='75%'>A</td><!-- a --><!--75--><td width='25%'>B</td><!-- b --> <!--75--></tr>");
}

TEST_F(MatchSheetTest, DoubleClickOpensThePrintPreviewWithoutAPrinter)
{
    QPointer<CPageQueryDlg> window = Open("AcctSFSMatchFlow");
    FillRow(window, SpotRow("买", "Au99.99"));
    QString title;
    bool painted = false;
    // The timer must be running before the double click, since its callback closes the preview
    // while tableDoubleClick() has not yet returned. It fires every 10 ms and does nothing until a
    // visible preview turns up.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(w); preview && preview->isVisible()) {
                title = preview->windowTitle();
                painted = true;
                preview->close();
            }
    });
    closer.start();
    window->tableDoubleClick(window->Table()->item(0, 0));
    closer.stop();
    EXPECT_TRUE(painted);
    EXPECT_EQ(title, "打印预览");
    // The document outlives the closed preview, so its text can still be searched for a value from
    // the row.
    ASSERT_NE(window->PrintDocumentObject(), nullptr);
    EXPECT_TRUE(window->PrintDocumentObject()->toPlainText().contains(QStringLiteral("OWN-SEAT")));
    delete window;

    // Any other paged query prints nothing.
    window = Open("AcctDeferMatchFlow");
    FillRow(window, SpotRow("买", "Au99.99"));
    window->tableDoubleClick(window->Table()->item(0, 0));
    // A null document shows that no sheet was prepared. No preview is expected here, so the
    // closing timer is not needed.
    EXPECT_EQ(window->PrintDocumentObject(), nullptr);
    delete window;
}

}  // namespace
