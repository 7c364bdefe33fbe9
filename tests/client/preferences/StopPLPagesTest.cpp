// The stop-profit/stop-loss page and its instrument editor: what the page
// shows of the manager's settings, the editor's refusals and summary, the
// rows it adds, changes and removes, and what Save hands to the manager.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include <string>
#include <vector>

#include "PreferencesTestSupport.h"
#include "client/comm/MatchInfo.h"
#include "client/comm/OrderInfo.h"
#include "client/comm/PreOrderInfo.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/orders/CStopPLMgr.h"
#include "client/preferences/ModifyInstStopPLDlg.h"
#include "client/preferences/OptionTakefitAndStopLossDlg.h"
#include "client/preferences/PreferencesBusMsg.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/GtTableWidget.h"

namespace {

// The bourse is set because ListPagesData files these instruments under "01" and the editor's
// result is compared with it.
InsInfo Inst(const std::string& code)
{
    InsInfo inst(code);
    inst.bourseId = "01";
    return inst;
}

// Takes profit before loss, whereas Rows prints and the stored text holds loss before profit:
// Ticks(3, 4, 7) appears as "4 3 7".
StopPLInstSetting Ticks(int profit, int loss, int trailing)
{
    StopPLInstSetting setting;
    setting.StopProfitAjust = profit;
    setting.StopLossAjust = loss;
    setting.DysAjust = trailing;
    return setting;
}

// The table's rows as "instID loss profit trailing".
std::vector<std::string> Rows(const OptionTakefitAndStopLossDlg& page)
{
    std::vector<std::string> rows;
    // Cells are read by column id, so the texts do not depend on the column positions. The ids are
    // those in the StopPL.ini that the fixture writes.
    const GtTableWidget* table = page.tableWidget;
    for (int row = 0; row < table->rowCount(); ++row)
        rows.push_back((table->CellText(row, "instID") + " " + table->CellText(row, "Loss") + " " +
                        table->CellText(row, "surplus") + " " + table->CellText(row, "FollowLoss"))
                           .toStdString());
    return rows;
}

class StopPLPagesTest : public GuiTest
{
protected:
    StopPLPagesTest()
    {
        // Written before a test builds a page, as the table's column ids come from here. The ids
        // must stay in step with the ones that Rows asks for.
        program.Write("List/StopPL.ini", "[Info]\nUserColumnIndexs=0∧1∧2∧3\nAllColumnIDs=instID∧Loss∧surplus∧FollowLoss\n"
                                         "AllColumnNames=合约∧止损∧止盈∧追踪\nAllColumnWidths=9∧9∧9∧9\n"
                                         "AllColumnAligns=1∧3∧3∧3\n[setting]\n");
        // The stop settings are kept for the customer who is logged in.
        CGlobalMgr::Instance().SetLoginUserId("1000000001");
        // Comes after the login id, because the settings are stored under the customer. It clears
        // what an earlier test may have left.
        Store("0^0^0^0^", {});
    }
    ~StopPLPagesTest() override
    {
        // The pre-orders, the settings and the login id live in singletons. The settings are
        // emptied while the customer is still logged in, otherwise they would not be cleared for
        // that customer.
        CPreOrderMgr::Instance().ClearAll();
        Store("0^0^0^0^", {});
        CGlobalMgr::Instance().SetLoginUserId(std::string());
    }
    // Settings as the manager holds them after login.
    static void Store(const std::string& general, const CStopPLMgr::InstSettings& insts)
    {
        // Both stored keys are written first and ReadSetting then loads them into the manager. The
        // pages show the manager's state, so a test calls this before it builds a page.
        CPreOrderMgr::WritePreOrderKey("StopPLSetting", general);
        CStopPLMgr::Instance().WriteInstSetting(insts);
        CStopPLMgr::Instance().ReadSetting();
    }
    // Counts the kPageChanged messages, the only kind `bus` listens for, so each one stands for
    // one edit reported by a page.
    int Edits() const { return static_cast<int>(bus.messages.size()); }

    ProgramDir program;
    ListPagesData data;
    BusListener bus{{PreferencesBusMsg::kPageChanged}};
};

// ---- the editor -------------------------------------------------------------

TEST_F(StopPLPagesTest, EditorAddsAnInstrumentOfTheDeferredMarketOnce)
{
    // Must be alive before the editor's button is pressed: refusals and the summary are boxes, and
    // the driver records and accepts them.
    ModalDriver driver;
    ModifyInstStopPLDlg editor;
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("添加品种止盈止损"));
    EXPECT_EQ(editor.pushButton->text(), QStringLiteral("添加"));
    EXPECT_FALSE(editor.m_editDys->isVisibleTo(&editor));
    EXPECT_EQ(editor.m_editLoss->maximum(), 100000);
    std::vector<std::string> codes;
    // Only bourse "01" with market "02" is offered: Au99.99, Au(T+5) and SHAU drop out by market,
    // IAU100g by bourse. The items carry the product code, so it is "Au(T+D)" here and not the
    // displayed "AuTD".
    for (int i = 0; i < editor.comboBox->count(); ++i)
        codes.push_back(CCmbInst::ItemInst(editor.comboBox, i).prodCode);
    EXPECT_EQ(codes, std::vector<std::string>({"Ag(T+D)", "Au(T+D)", "mAu(T+D)"}));
    EXPECT_EQ(editor.comboBox->currentIndex(), 0);

    editor.SetMode(false);
    // The list names the instruments that already have a row. Ag(T+D) is the one preselected at
    // index 0, so the first press is refused although its ticks are valid.
    editor.SetData(true, std::vector<InsInfo>{Inst("Ag(T+D)")});
    editor.m_editLoss->setValue(5);
    editor.on_pushButton_clicked();
    EXPECT_EQ(driver.Texts(), std::vector<QString>({"当前合约已存在设置，请更换合约"}));
    EXPECT_NE(editor.result(), QDialog::Accepted);

    // Index 2 is mAu(T+D), which is not taken, so now only the zero ticks can cause the refusal.
    editor.comboBox->setCurrentIndex(2);
    editor.m_editLoss->setValue(0);
    editor.on_pushButton_clicked();
    EXPECT_EQ(driver.Texts().back(), QStringLiteral("调整价位不能全部为0"));
    EXPECT_NE(editor.result(), QDialog::Accepted);

    // One value above zero is enough. The summary names only the stop that is set, so take-profit
    // does not appear in it.
    editor.m_editLoss->setValue(5);
    editor.on_pushButton_clicked();
    EXPECT_EQ(driver.Texts().back(), QStringLiteral("品种mAu(T+D)\n设置了止损调整价位为5\n"));
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.GetInst().prodCode, "mAu(T+D)");
    EXPECT_EQ(editor.GetInst().bourseId, "01");
    EXPECT_EQ(editor.GetResult().StopLossAjust, 5);
    EXPECT_EQ(editor.GetResult().StopProfitAjust, 0);
    EXPECT_EQ(editor.GetResult().DysAjust, 0);

    // No SetMode call here: a new editor already adds. With no instrument taken, the preselected
    // Ag(T+D) is accepted.
    ModifyInstStopPLDlg profitOnly;
    profitOnly.SetData(true, std::vector<InsInfo>());
    profitOnly.m_editProfit->setValue(8);
    profitOnly.on_pushButton_clicked();
    EXPECT_EQ(driver.Texts().back(), QStringLiteral("品种Ag(T+D)\n设置了止盈调整价位为8\n"));
}

TEST_F(StopPLPagesTest, EditorModifiesTheTicksAndKeepsInstrumentAndTrailingStop)
{
    ModalDriver driver;
    ModifyInstStopPLDlg editor;
    // Modify mode locks the combo, since the row being edited must keep its instrument.
    editor.SetMode(true);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("修改品种止盈止损"));
    EXPECT_EQ(editor.pushButton->text(), QStringLiteral("修改"));
    EXPECT_FALSE(editor.comboBox->isEnabled());
    editor.SetData(false, Inst("Au(T+D)"), Ticks(3, 4, 7));
    EXPECT_EQ(CCmbInst::ItemInst(editor.comboBox, editor.comboBox->currentIndex()).prodCode, "Au(T+D)");
    EXPECT_EQ(editor.m_editLoss->value(), 4);
    EXPECT_EQ(editor.m_editProfit->value(), 3);
    // Zero is allowed for one side as long as the other is set. Take-profit stays at 3, so the
    // editor accepts and the summary mentions that alone.
    editor.m_editLoss->setValue(0);
    editor.on_pushButton_clicked();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(driver.Texts().back(), QStringLiteral("品种Au(T+D)\n设置了止盈调整价位为3\n"));
    EXPECT_EQ(editor.GetResult().DysAjust, 7);  // the stored trailing stop stays

    // An instrument the list does not offer keeps its own id.
    ModifyInstStopPLDlg other;
    other.SetMode(true);
    other.SetData(false, Inst("Pt(T+D)"), Ticks(0, 2, 0));
    // The combo stays on its first entry, Ag(T+D), because Pt(T+D) is not in it. In modify mode
    // the result must therefore come from the instrument handed in, not from the combo, or the row
    // would silently change its instrument.
    EXPECT_EQ(other.comboBox->currentIndex(), 0);
    other.on_pushButton_clicked();
    EXPECT_EQ(other.GetInst().prodCode, "Pt(T+D)");

    ModifyInstStopPLDlg cancelled;
    cancelled.show();
    cancelled.pushButton_2->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

// ---- the page -------------------------------------------------------------------

TEST_F(StopPLPagesTest, PageShowsTheManagersSettingsInMapOrder)
{
    OptionTakefitAndStopLossDlg empty;
    EXPECT_EQ(empty.m_cmbPriceType->currentText(), QStringLiteral("每笔开仓成交价"));
    EXPECT_EQ(empty.m_cmbAskPriceType->currentText(), QStringLiteral("最新价"));
    EXPECT_EQ(empty.spinBox->value(), 0);
    EXPECT_EQ(empty.spinBox->maximum(), 999);
    EXPECT_EQ(empty.tableWidget->rowCount(), 0);

    // The general text holds four fields, each closed by "^": price base 0, order price type 1
    // ("买卖价"), 5 ticks, and 1 for the check box. The instruments are given in reverse to show that
    // the rows follow the map's order.
    Store("0^1^5^1^", {{Inst("mAu(T+D)"), Ticks(10, 6, 0)}, {Inst("Au(T+D)"), Ticks(3, 4, 7)}});
    OptionTakefitAndStopLossDlg page;
    EXPECT_EQ(page.m_cmbAskPriceType->currentText(), QStringLiteral("买卖价"));
    EXPECT_EQ(page.spinBox->value(), 5);
    EXPECT_TRUE(page.checkBox->isChecked());
    EXPECT_FALSE(page.checkBox->isVisibleTo(&page));
    EXPECT_EQ(Rows(page), std::vector<std::string>({"Au(T+D) 4 3 7", "mAu(T+D) 6 10 0"}));
    // Filling the page from the manager must not count as an edit, or opening it would already
    // look like a change. Each of the two changes below then sends exactly one message.
    EXPECT_EQ(Edits(), 0);
    page.spinBox->setValue(6);
    page.m_cmbAskPriceType->setCurrentIndex(0);
    EXPECT_EQ(Edits(), 2);
}

TEST_F(StopPLPagesTest, PageAddsChangesAndRemovesRowsThroughTheEditor)
{
    Store("0^0^0^0^", {{Inst("Au(T+D)"), Ticks(3, 4, 7)}});
    OptionTakefitAndStopLossDlg page;
    ModalDriver driver;
    // Runs once for each editor window, while the page waits for that editor to finish. The mode
    // is read from the combo, which is enabled only when adding.
    driver.onWindow = [](QWidget* window) {
        auto* editor = qobject_cast<ModifyInstStopPLDlg*>(window);
        if (!editor)
            return;
        if (editor->comboBox->isEnabled()) {  // add: mAu(T+D), 5 ticks of stop-loss
            editor->comboBox->setCurrentIndex(2);
            editor->m_editLoss->setValue(5);
        } else {  // modify: stop-loss 9
            editor->m_editLoss->setValue(9);
        }
        // Accepts the editor. Its summary box is answered by the same driver, after which control
        // returns to the page.
        editor->pushButton->click();
    };
    // With no row selected, neither button opens the editor or the question; each shows the same
    // notice.
    page.modefy_btn->click();
    page.cancel_btn->click();
    EXPECT_EQ(driver.Texts(), std::vector<QString>({"当前没有选中项！", "当前没有选中项！"}));
    EXPECT_EQ(driver.boxes[0].title, QStringLiteral("提示"));

    page.pushButton->click();
    EXPECT_EQ(Rows(page), std::vector<std::string>({"Au(T+D) 4 3 7", "mAu(T+D) 5 0 0"}));
    page.tableWidget->selectRow(0);
    page.modefy_btn->click();
    // Only stop-loss has changed; profit 3 and trailing 7 come through the editor untouched.
    EXPECT_EQ(Rows(page), std::vector<std::string>({"Au(T+D) 9 3 7", "mAu(T+D) 5 0 0"}));
    // One for the added row and one for the changed row. The two presses without a selection sent
    // nothing.
    EXPECT_EQ(Edits(), 2);

    // "否" keeps the row, "是" removes it.
    driver.messageAnswer = QStringLiteral("否");
    page.cancel_btn->click();
    EXPECT_EQ(page.tableWidget->rowCount(), 2);
    driver.messageAnswer = QStringLiteral("是");
    page.cancel_btn->click();
    EXPECT_EQ(Rows(page), std::vector<std::string>({"mAu(T+D) 5 0 0"}));
    EXPECT_EQ(driver.boxes.back().text, QStringLiteral("确定删除？"));
    EXPECT_EQ(driver.boxes.back().title, QStringLiteral("提示"));
    // The third message is the removal; answering "否" reported no edit.
    EXPECT_EQ(Edits(), 3);
    // Nothing is stored before Save.
    EXPECT_EQ(CStopPLMgr::Instance().GetInstSettings().size(), 1u);
}

TEST_F(StopPLPagesTest, SaveHandsTheSettingsToTheManager)
{
    Store("0^0^0^0^", {{Inst("Au(T+D)"), Ticks(3, 4, 7)}});
    {
        // The page is gone before the checks, so what they find was stored by Save and does not
        // hang on a living page.
        OptionTakefitAndStopLossDlg page;
        page.m_cmbAskPriceType->setCurrentIndex(1);
        page.spinBox->setValue(2);
        const int row = page.tableWidget->rowCount();
        page.tableWidget->insertRow(row);
        page.FillRow(row, Inst("mAu(T+D)"), Ticks(10, 6, 0));
        page.Save();
    }
    // Price type 1 and 2 ticks from the page sit in the second and third field; the untouched base
    // and check box stay 0.
    EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("StopPLSetting"), "0^1^2^0^");
    EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("InstSetting"),
              "InsID｜StopLossAjust｜StopProfitAjust｜DysAjust｜∧Au(T+D)ˇ4ˇ3ˇ7ˇ｜mAu(T+D)ˇ6ˇ10ˇ0ˇ｜∧");
    const CStopPLMgr& stops = CStopPLMgr::Instance();
    // Save also brings the running manager up to date, so the new settings apply without another
    // login.
    EXPECT_EQ(stops.GetOrderPriceType(), 1);
    EXPECT_EQ(stops.GetAdjustTicks(), 2);
    ASSERT_EQ(stops.GetInstSettings().size(), 2u);
    EXPECT_EQ(stops.GetInstSettings().at(Inst("mAu(T+D)")).StopProfitAjust, 10);

    // An empty table stores the header alone.
    OptionTakefitAndStopLossDlg page;
    page.tableWidget->setRowCount(0);
    page.Save();
    EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("InstSetting"), "InsID｜StopLossAjust｜StopProfitAjust｜DysAjust｜∧");
    EXPECT_TRUE(stops.GetInstSettings().empty());
}

// Base 1 has no entry in the combo, which shows as index -1. Save must write back the stored 1:
// taking the index would put -1 into the text and change which price the stops are measured from.
TEST_F(StopPLPagesTest, AStoredBaseTheComboDoesNotOfferIsStoredBack)
{
    Store("1^0^3^0^", {});
    OptionTakefitAndStopLossDlg page;
    EXPECT_EQ(page.m_cmbPriceType->currentIndex(), -1);
    page.Save();
    EXPECT_EQ(CPreOrderMgr::ReadPreOrderKey("StopPLSetting"), "1^0^3^0^");
    EXPECT_EQ(CStopPLMgr::Instance().GetBasePriceType(), CStopPLMgr::kPositionAverage);
}

TEST_F(StopPLPagesTest, AfterSaveAnOpeningMatchCreatesTheStops)
{
    {
        OptionTakefitAndStopLossDlg page;
        page.tableWidget->insertRow(0);
        page.FillRow(0, Inst("mAu(T+D)"), Ticks(10, 6, 0));
        page.Save();
    }
    // Written before Load, so that the manager starts this test with no match numbers held over.
    CPreOrderMgr::WritePreOrderKey("HandledMatchNo", "");
    CStopPLMgr::Instance().Load();
    OrderInfo order;
    order.localOrderNo = "P21";
    order.status = "o";
    // The order comes before its match, and the two are tied together by the local order number
    // "P21".
    CStopPLMgr::Instance().OnDeferOrder(order);
    MatchInfo match;
    match.localOrderNo = "P21";
    match.matchNo = "MP21";
    match.req.ins = Inst("mAu(T+D)");
    match.req.tradeType.direction = 1;
    match.req.tradeType.kind = 3;
    match.req.price = 451.75;
    match.req.amount = 2;
    CStopPLMgr::Instance().OnDeferMatch(match);
    std::vector<PreOrderInfo> orders;
    CPreOrderMgr::Instance().GetPreOrdersByState(orders, CPreOrderMgr::kAllStates);
    ASSERT_EQ(orders.size(), 2u);
    for (const PreOrderInfo& stop : orders) {
        EXPECT_EQ(stop.order.ins.prodCode, "mAu(T+D)");
        // One tick is 0.01 in ListPagesData, so take-profit lies at 451.75 + 10 * 0.01 = 451.85
        // and stop-loss at 451.75 - 6 * 0.01 = 451.69. The tolerance absorbs floating-point
        // rounding.
        EXPECT_NEAR(stop.triggerPrice, stop.kind == PreOrderInfo::kStopProfit ? 451.85 : 451.69, 1e-9);
    }
}

}  // namespace
