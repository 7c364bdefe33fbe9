// The printed pickup sheet: weights in kilograms, names broken before their
// Latin form, server values escaped before the sheet's own line breaks, the
// template's markers, and "打印" of the pickup panel: its refusals, the
// "5103" request and the print preview of the filled sheet.

#include <gtest/gtest.h>

#include "tests/client/storage/PickupTestSupport.h"

#include "client/comm/CAlmList.h"
#include "client/storage/CTakeGoodDlg.h"
#include "client/storage/TakeGoodSheet.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTextDocument>
#include <QTimer>

#include <string>
#include <vector>

namespace {

using storagetest::ExpectFields;

// The result has no decimals for whole kilograms and otherwise at least two, with more kept when
// the grams need them: 1500 gives "1.50", 1234 gives "1.234" and 12.5 gives "0.0125". Zero counts
// as the exception to the whole-kilogram rule and reads "0.00", as do empty and non-numeric text.
TEST(TakeGoodSheetText, WeightInKilograms)
{
    const struct
    {
        const char* grams;
        const char* shown;
    } cases[] = {
        {"1000", "1"},     {"12000", "12"},   {"500", "0.50"},      {"1500", "1.50"},  {"1234", "1.234"},
        {"3000.00", "3"},  {"12.5", "0.0125"}, {"1000.5", "1.0005"}, {"", "0.00"},     {"abc", "0.00"},
        {"0", "0.00"},     {"999", "0.999"},  {"50", "0.05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TakeGoodSheet::KilogramText(c.grams).toStdString(), c.shown) << c.grams;
}

// The break goes in once, before the first Latin letter, and not at all when the name begins with
// one or has none. A space ahead of that letter stays on the first line.
TEST(TakeGoodSheetText, NameBreaksBeforeItsLatinForm)
{
    const struct
    {
        const char* name;
        const char* html;
    } cases[] = {
        {"测试会员银行TMB", "测试会员银行<br>TMB"},
        {"测试会员银行 Test Member Bank", "测试会员银行 <br>Test Member Bank"},
        {"Bank of Shanghai 上海", "Bank of Shanghai 上海"},  // starts with a Latin letter
        {"上海金穗贵金属", "上海金穗贵金属"},
        {"金穗&Co<b>", "金穗&amp;<br>Co&lt;b&gt;"},  // halves escaped, never the entity split
        {"", ""},
    };
    // The "&" case fixes the order of work: split first, then escape each half. Escaping first
    // would turn "&" into "&amp;", whose "a" would then be the first Latin letter, and the break
    // would land inside the entity.
    for (const auto& c : cases)
        EXPECT_EQ(TakeGoodSheet::BreakBeforeLatin(QString::fromUtf8(c.name)).toStdString(), c.html) << c.name;
}

// A sheet record of 38 positions: position n holds "vN" but for the names
// and the weight.
CAlmList SheetRecord(const std::string& memberName, const std::string& custName, const std::string& weight)
{
    CAlmList record;
    // Position 4 is the customer name, 9 the weight in grams and 35 the member name. The other
    // positions carry their own index, so a value in the wrong cell shows which position it was
    // taken from.
    for (int i = 0; i < 38; ++i)
        record.AddValue(i == 35 ? memberName : i == 4 ? custName : i == 9 ? weight : "v" + std::to_string(i));
    return record;
}

// Reads the template anew on each call, so no test sees cells filled in by another. A failed read
// is reported but does not stop the caller, which then goes on with whatever html holds.
QString FilledSheet(const CAlmList& record, const QString& variety = QStringLiteral("黄金99.99"))
{
    QString html;
    EXPECT_TRUE(TakeGoodSheet::ReadTemplate(html));
    return TakeGoodSheet::Fill(html, record, variety);
}

TEST(TakeGoodSheetText, EveryFieldLandsBeforeItsMarker)
{
    // The customer name carries a tag to prove that server text is escaped while the sheet's own
    // <br> stays markup. The 12000 grams must appear as 12 in both the variety row and the total
    // row.
    const QString html = FilledSheet(SheetRecord("测试会员银行TMB", "金穗<script>x</script>", "12000"));
    const struct
    {
        const char* marker;
        const char* cells;
    } cases[] = {
        {"sheet_no", "提货单编号:<br>Application of Take delivery No.</span></td><td width='30%'><span "
                     "class='context'>v1</span></td>"},
        {"app_date", "<span class='context'>v22</span></td>"},
        {"member_id", "<span class='context'>v34</span></td>"},
        {"member_name", "<span class='context'>测试会员银行<br>TMB</span></td>"},
        {"seat_id", "<span class='context'>v5</span></td>"},
        {"seat_name", "<span class='context'>v6</span></td>"},
        {"cust_id", "<span class='context'>v3</span></td>"},
        {"stor_id", "<span class='context'>v14</span></td>"},
        {"addr", "<span class='context'>v16</span></td>"},
        {"link_man", "<span class='context'>v17</span></td>"},
        {"tel", "<span class='context'>v18</span></td>"},
        {"take_man", "<span class='context'>v19</span></td>"},
        {"cert_type", "<span class='context'>v20</span></td>"},
        {"cert_num", "<span class='context'>v21</span></td>"},
        {"app_start_date", "<span class='context'>v23</span></td>"},
        {"app_end_date", "<span class='context'>v24</span></td>"},
        {"cust_name", "<span class='context'>金穗&lt;script&gt;x&lt;/script&gt;<br>v36</span></td>"},
        {"stor_name", "<span class='context'>v15<br>v37</span></td>"},
        {"take_status", "<span class='context'>v25</span></td>"},
        {"variety", "<tr><td>黄金99.99</td><td>12</td></tr>"},
        {"total", "<tr><td>合计 Total</td><td>12</td></tr>"},
        {"Operator", "<span style='font-family: 宋体; font-size: 14px;'>v2</span></td>"},
    };
    for (const auto& c : cases) {
        const QString marker = QStringLiteral("<!--【") + QString::fromUtf8(c.marker) + QStringLiteral("】-->");
        const int at = html.indexOf(marker);
        // A missing marker gives -1 and ends the test here, since left() with a negative length
        // would return the whole sheet and compare the wrong text.
        ASSERT_GE(at, 0) << c.marker << ": the markers stay";
        // Comparing the end of the text before the marker proves that the cells stand directly
        // against it, with nothing in between.
        EXPECT_TRUE(html.left(at).endsWith(QString::fromUtf8(c.cells))) << c.marker;
    }
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    // The captions of the 19 fields, each once.
    EXPECT_EQ(html.count(QStringLiteral("<span class='title'>")), 19 + 3) << "and the three empty title cells";

    // Missing positions print empty (the two names keep their second line).
    const QString empty = FilledSheet(CAlmList());
    EXPECT_TRUE(empty.contains(QStringLiteral("<span class='context'><br></span>")));
    // The missing weight is treated like empty text and prints 0.00. The variety name is still
    // there because it is passed to Fill separately and not taken from the record.
    EXPECT_TRUE(empty.contains(QStringLiteral("<tr><td>黄金99.99</td><td>0.00</td></tr>")));

    // A template without some markers loses only those fields.
    const QString partial =
        TakeGoodSheet::Fill(QStringLiteral("<table><tr><!--【cust_id】--></tr></table>"), SheetRecord("", "", ""), QString());
    EXPECT_EQ(partial.toStdString(), "<table><tr><td width='20%'><span class='title'>客户代码:<br>Customer "
                                     "Code</span></td><td width='30%'><span class='context'>v3</span></td><!--【"
                                     "cust_id】--></tr></table>");
}

// "打印" over the listed applications (row 0 accepted "TS1", row 1 pending,
// row 3 accepted "TS4"); the preview is looked at and closed.
class TakeGoodPrint : public storagetest::TakeGoodPanel
{
protected:
    // The list has to be loaded before any test prints, because Print picks its application by row
    // number in the panel's table.
    TakeGoodPrint()
    {
        Build();
        List();
        panel->show();
    }
    void AnswerSheet(const std::string& sheetNo, const std::string& weight)
    {
        CAlmList record = SheetRecord("测试会员银行TMB", "上海金穗贵金属有限公司", weight);
        CAlmList detail;
        detail.AddChild(record);
        // Position 1 names the sheet.
        std::string text = detail.ToString();
        // The search takes the first "v1" in the text. Position 0 is "v0" and "v10" to "v19" come
        // later, so with the positions written in order the hit is position 1. The 2 is the length
        // of "v1"; if it were not found, replace would throw.
        text.replace(text.find("v1"), 2, sheetNo);
        comm.answers["5103"] = {0, "00000000", "#rsp_msg=ok#alm_take_sheet_detail=" + text + "#"};
    }
    // The boxes of "打印" on the row; the preview, when one opens, is noted
    // and closed.
    std::vector<std::string> Print(int row)
    {
        if (row >= 0)
            panel->Table()->setCurrentCell(row, 0);
        else
            panel->Table()->setCurrentCell(-1, -1);
        // Emptied on each call, so the tests can count the previews of the latest print alone.
        previews.clear();
        // The timer must be running before the click: a modal preview spins its own event loop and
        // holds up Click until something closes it. Being local, the timer stops when Print
        // returns, so its callback cannot fire in a later step.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
                // Message boxes fail the cast and are left to Boxes. The visibility test keeps a
                // preview that was already rejected, but still exists, from being noted again at
                // the next tick.
                if (!preview || !preview->isVisible())
                    continue;
                auto* pages = preview->findChild<QPrintPreviewWidget*>();
                // Everything is copied out before the dialog is closed. A preview without a page
                // widget counts as 0 pages, which fails the test's check for at least one.
                previews.push_back({preview->windowTitle().toStdString(), preview->size(),
                                    preview->windowModality(), pages ? pages->pageCount() : 0,
                                    preview->parentWidget() == panel.get()});
                preview->reject();
            }
        });
        poll.start(20);
        return Boxes([&] { Click("btnPrint"); });
    }

    // Holds plain values and no widget pointer, as the dialog may be gone when the test reads
    // them.
    struct Preview
    {
        std::string title;
        QSize size;
        Qt::WindowModality modality;
        int pages;
        bool overThePanel;
    };
    std::vector<Preview> previews;
};

TEST_F(TakeGoodPrint, RefusesWithoutAnAcceptedRow)
{
    EXPECT_EQ(Print(-1), std::vector<std::string>{"请选择一条提货信息"});
    EXPECT_EQ(Print(1), std::vector<std::string>{"非申请成功状态提货单不能打印"});
    // One title after two refusals: titles covers just the latest Boxes call.
    EXPECT_EQ(titles, std::vector<std::string>{"提示"});
    EXPECT_TRUE(SentOf("5103").empty());
    EXPECT_TRUE(previews.empty());

    // A refused sheet query: its box, no preview.
    comm.answers["5103"] = {0, "HJ510399", "#rsp_msg=提货单不存在#"};
    // Row 0 is accepted, so the request does go out this time. The box shows the panel's own text,
    // not the rsp_msg of the server.
    EXPECT_EQ(Print(0), std::vector<std::string>{"查询提货单信息失败！"});
    EXPECT_TRUE(previews.empty());
    ASSERT_EQ(SentOf("5103").size(), 1u);
}

TEST_F(TakeGoodPrint, PreviewsTheSheetOfTheRow)
{
    AnswerSheet("TS1", "3000");
    EXPECT_TRUE(Print(0).empty());
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, "打印预览");
    EXPECT_EQ(previews[0].size, QSize(900, 900));
    EXPECT_EQ(previews[0].modality, Qt::WindowModal);
    EXPECT_GE(previews[0].pages, 1) << "rendered without a printer";
    EXPECT_TRUE(previews[0].overThePanel);
    const std::vector<StrMap> sent = SentOf("5103");
    ASSERT_EQ(sent.size(), 1u);
    // The sheet number alone selects the sheet; the other criteria are sent as empty fields.
    ExpectFields(sent[0], {{"oper_flag", "1"},
                           {"sheet_no", "TS1"},
                           {"local_sheet_no", ""},
                           {"acct_no", ""},
                           {"cust_id", ""},
                           {"start_date", ""},
                           {"end_date", ""}});
    const QString first = panel->SheetDocument()->toPlainText();
    EXPECT_TRUE(first.contains(QStringLiteral("TS1")));
    EXPECT_TRUE(first.contains(QStringLiteral("TMB")));
    EXPECT_TRUE(first.contains(QStringLiteral("黄金99.99")));

    // The raw code "1" in the state cell prints too; the second sheet starts
    // from a fresh template.
    panel->Table()->SetCellText(3, "stat", "1");
    AnswerSheet("TS4", "500");
    EXPECT_TRUE(Print(3).empty());
    ASSERT_EQ(previews.size(), 1u);
    const QString second = panel->SheetDocument()->toPlainText();
    EXPECT_TRUE(second.contains(QStringLiteral("TS4")));
    // Filling leaves the markers in place, so filling the first sheet again would keep its TS1
    // cells beside the new ones. The absence of TS1 shows that this did not happen.
    EXPECT_FALSE(second.contains(QStringLiteral("TS1")));
    EXPECT_EQ(second.count(QStringLiteral("0.50")), 2) << "the variety row and the total";
}

}  // namespace
