// The default trade amounts page: the rules with their captions, the
// editor's dependent fields (rule M, rule D), adding, modifying and deleting
// on the page's copy, and Save, after which the order panel's look-up finds
// the new lots.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <string>
#include <vector>

#include "PreferencesTestSupport.h"
#include "client/preferences/OptionSetTradeDefaultAmg.h"
#include "client/preferences/PreferencesBusMsg.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CmbExchange.h"
#include "client/ui/CmbInstSimple.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/GtTableWidget.h"

namespace {

TradeDefaultAmtRow Rule(const std::string& market, const std::string& inst, const std::string& exch,
                        const std::string& bs, int amt)
{
    TradeDefaultAmtRow row;
    row.bourse_id = "01";
    row.market_id = market;
    row.inst_code = inst;
    row.exch_code = exch;
    row.bs = bs;
    row.amt = amt;
    return row;
}

std::vector<QString> Items(const QComboBox* combo)
{
    std::vector<QString> items;
    for (int i = 0; i < combo->count(); ++i)
        items.push_back(combo->itemText(i));
    return items;
}

// Selects the item with that data; the combo's own signals run.
void Choose(QComboBox* combo, const std::string& data)
{
    combo->setCurrentIndex(combo->findData(QString::fromStdString(data)));
}

class OptionSetTradeDefaultAmgTest : public GuiTest
{
protected:
    OptionSetTradeDefaultAmgTest()
    {
        program.Write("List/DefaultTradeAmt.ini",
                      "[Info]\nUserColumnIndexs=0∧1∧2∧3∧4∧5∧6∧7\nAllColumnIDs=bourse_id∧market_id∧inst_code∧"
                      "exch_code∧bs∧kp∧long_short∧amt\nAllColumnNames=交易所∧市场∧合约∧交易类型∧买卖∧开平∧多空∧手数\n"
                      "AllColumnWidths=1∧1∧1∧1∧1∧1∧1∧1\nAllColumnAligns=1∧1∧1∧1∧1∧1∧1∧1\n[setting]\n");
        CTradeDefaultAmt& rules = CTradeDefaultAmt::Instance();
        rules.Clear();
        rules.Add(Rule("02", "Au(T+D)", "", "", 2));
        rules.Add(Rule("00", "", "", "b,s", 7));
    }
    ~OptionSetTradeDefaultAmgTest() override { CTradeDefaultAmt::Instance().Clear(); }

    std::vector<QString> TableRow(const OptionSetTradeDefaultAmg& page, int row) const
    {
        std::vector<QString> cells;
        for (const char* id : {"bourse_id", "market_id", "inst_code", "exch_code", "bs", "kp", "long_short", "amt"})
            cells.push_back(page.tableWidget->CellText(row, id));
        return cells;
    }
    // Enabled state of trade type, buy/sell, open/close and long/short.
    static std::vector<bool> Enabled(const OptionSetTradeDefaultAmg& page)
    {
        return {page.cmb_exch_code->isEnabled(), page.cmb_bs->isEnabled(), page.cmb_kp->isEnabled(),
                page.cmb_long_short->isEnabled()};
    }

    ProgramDir program;
    ListPagesData data;
    BusListener bus{{PreferencesBusMsg::kPageChanged}};
};

TEST_F(OptionSetTradeDefaultAmgTest, ShowsTheRulesByTheirCaptions)
{
    OptionSetTradeDefaultAmg page;
    EXPECT_EQ(page.stackedWidget->currentWidget(), page.page);
    ASSERT_EQ(page.tableWidget->rowCount(), 2);
    EXPECT_EQ(TableRow(page, 0), std::vector<QString>({"上海黄金交易所", "现货延期交收", "Au(T+D)", "", "", "", "", "2"}));
    EXPECT_EQ(TableRow(page, 1), std::vector<QString>({"上海黄金交易所", "现货实盘", "", "", "买,卖,", "", "", "7"}));
    EXPECT_EQ(OptionSetTradeDefaultAmg::CellText("s", "b_buyorsell"), QStringLiteral("卖"));
    EXPECT_EQ(OptionSetTradeDefaultAmg::CellText(" b , x ,", "b_buyorsell"), QStringLiteral("买,x,"));
    EXPECT_TRUE(bus.messages.empty());
    // The editor: markets "02", "00", "01" after an empty item, every instrument of bourse "01".
    EXPECT_EQ(Items(page.cmb_market_id), std::vector<QString>({"", "现货延期交收", "现货实盘", "现货即期"}));
    EXPECT_EQ(page.cmb_inst_code->count(), 7);  // the empty item and six instruments
    EXPECT_EQ(page.cmb_inst_code->currentIndex(), -1);
    EXPECT_TRUE(page.cmb_bourse_id->isHidden());
    EXPECT_EQ(Enabled(page), std::vector<bool>({true, true, true, true}));
}

TEST_F(OptionSetTradeDefaultAmgTest, MarketNarrowsTheListsAndOneDirectionIsChosenAtATime)
{
    OptionSetTradeDefaultAmg page;
    page.pushButton_add->click();
    Choose(page.cmb_bs, "s");
    EXPECT_EQ(Enabled(page), std::vector<bool>({false, true, false, false}));

    Choose(page.cmb_market_id, "00");
    EXPECT_EQ(Items(page.cmb_inst_code), std::vector<QString>({"", "Au99.99"}));
    EXPECT_EQ(Items(page.cmb_exch_code), std::vector<QString>({"", "现货实盘买入", "现货实盘卖出"}));
    EXPECT_EQ(page.cmb_bs->currentIndex(), -1);  // the directions are cleared
    // Rule M: no open/close or long/short on the spot market.
    EXPECT_EQ(Enabled(page), std::vector<bool>({true, true, false, false}));
    Choose(page.cmb_exch_code, "4011");
    EXPECT_EQ(Enabled(page), std::vector<bool>({true, false, false, false}));
    Choose(page.cmb_exch_code, "");
    EXPECT_EQ(Enabled(page), std::vector<bool>({true, true, false, false}));

    Choose(page.cmb_market_id, "02");
    EXPECT_EQ(Items(page.cmb_inst_code), std::vector<QString>({"", "Ag(T+D)", "AuTD", "mAu(T+D)"}));
    EXPECT_EQ(page.cmb_exch_code->count(), 6);  // empty, 4041 to 4045
    EXPECT_EQ(Enabled(page), std::vector<bool>({true, true, true, true}));
    Choose(page.cmb_kp, "1");
    EXPECT_EQ(Enabled(page), std::vector<bool>({false, false, true, false}));
    Choose(page.cmb_kp, "");
    // An instrument of the spot market, chosen under no market, applies rule M alone.
    Choose(page.cmb_market_id, "");
    page.cmb_inst_code->SelectCode("Au99.99");
    EXPECT_EQ(Enabled(page), std::vector<bool>({true, true, false, false}));
}

TEST_F(OptionSetTradeDefaultAmgTest, AddsModifiesAndRefusesAKeyAnotherRuleHolds)
{
    ModalDriver driver;
    OptionSetTradeDefaultAmg page;
    page.pushButton_modify->click();
    page.tableWidget->selectAll();
    page.pushButton_modify->click();
    EXPECT_EQ(driver.Texts(), std::vector<QString>({"当前没有选中项！", "目前选中多项，仅支持修改一项！"}));
    EXPECT_EQ(page.stackedWidget->currentWidget(), page.page);

    // A new rule: market "02", Au(T+D), 5 lots, the same key as the first rule.
    page.pushButton_add->click();
    EXPECT_EQ(page.stackedWidget->currentWidget(), page.page_2);
    Choose(page.cmb_market_id, "02");
    page.cmb_inst_code->SelectCode("Au(T+D)");
    page.spinBox_amt->setValue(5);
    page.pushButton_5->click();
    EXPECT_EQ(driver.Texts().back(), QStringLiteral("当前设置已存在！"));
    EXPECT_EQ(page.stackedWidget->currentWidget(), page.page_2);
    Choose(page.cmb_bs, "b");
    page.pushButton_5->click();
    EXPECT_EQ(page.stackedWidget->currentWidget(), page.page);
    ASSERT_EQ(page.tableWidget->rowCount(), 3);
    EXPECT_EQ(TableRow(page, 2), std::vector<QString>({"上海黄金交易所", "现货延期交收", "Au(T+D)", "", "买", "", "", "5"}));
    EXPECT_EQ(CTradeDefaultAmt::Instance().Rows().size(), 2u);  // nothing saved yet

    // The new rule opened again: its fields come back; onto the first rule's key it is refused.
    page.tableWidget->clearSelection();
    page.tableWidget->selectRow(2);
    page.pushButton_modify->click();
    EXPECT_EQ(ComboCurrentData(page.cmb_market_id), "02");
    EXPECT_EQ(page.cmb_inst_code->currentText(), QStringLiteral("AuTD"));
    EXPECT_EQ(ComboCurrentData(page.cmb_bs), "b");
    EXPECT_EQ(page.spinBox_amt->value(), 5);
    EXPECT_EQ(Enabled(page), std::vector<bool>({false, true, false, false}));
    Choose(page.cmb_bs, "");
    page.pushButton_5->click();
    EXPECT_EQ(driver.Texts().back(), QStringLiteral("当前设置已存在！"));
    Choose(page.cmb_bs, "s");
    page.spinBox_amt->setValue(0);
    page.pushButton_5->click();
    EXPECT_EQ(TableRow(page, 2), std::vector<QString>({"上海黄金交易所", "现货延期交收", "Au(T+D)", "", "卖", "", "", "0"}));

    // Back, then Add: a new rule that starts from the fields shown.
    page.tableWidget->clearSelection();
    page.tableWidget->selectRow(0);
    page.pushButton_modify->click();
    page.pushButton_back->click();
    page.pushButton_add->click();
    EXPECT_EQ(ComboCurrentData(page.cmb_market_id), "02");
    Choose(page.cmb_market_id, "");
    page.pushButton_5->click();  // every field empty: the most general rule
    EXPECT_EQ(page.tableWidget->rowCount(), 4);
    EXPECT_EQ(page.Working().Rows().back().Key(), "01｜｜｜｜｜｜");
}

// A stored rule may hold what the editor's lists cannot show: several trade
// types, an instrument or a market the reference data no longer lists, a
// code the code table lacks, another exchange. Modified in its amount alone
// it keeps all of it (the field shows the stored codes as an item of its
// own), never becoming a rule for every trade type or instrument; a field
// the customer sets is taken as set.
TEST_F(OptionSetTradeDefaultAmgTest, ModifyingTheAmountKeepsWhatTheEditorCannotShow)
{
    TradeDefaultAmtRow other = Rule("03", "Pt99.95", "", "x", 4);
    other.bourse_id = "";
    other.kp = "0,1";
    const struct
    {
        TradeDefaultAmtRow rule;
        QComboBox* (*field)(OptionSetTradeDefaultAmg&);
        const char* shown;
    } cases[] = {
        {Rule("02", "Au(T+D)", "4041,4043", "", 2), [](OptionSetTradeDefaultAmg& p) -> QComboBox* { return p.cmb_exch_code; },
         "现货延期交收开多仓,现货延期交收平多仓,"},
        {Rule("02", "Pt(T+D)", "", "", 3), [](OptionSetTradeDefaultAmg& p) -> QComboBox* { return p.cmb_inst_code; },
         "Pt(T+D)"},
        {other, [](OptionSetTradeDefaultAmg& p) -> QComboBox* { return p.cmb_market_id; }, "03"},
        {other, [](OptionSetTradeDefaultAmg& p) -> QComboBox* { return p.cmb_bs; }, "x"},
        {other, [](OptionSetTradeDefaultAmg& p) -> QComboBox* { return p.cmb_kp; }, "开仓,平仓,"},
    };
    ModalDriver driver;
    for (const auto& c : cases) {
        CTradeDefaultAmt::Instance().Clear();
        CTradeDefaultAmt::Instance().Add(Rule("02", "", "", "", 1));  // another rule, modified first
        CTradeDefaultAmt::Instance().Add(c.rule);
        OptionSetTradeDefaultAmg page;
        page.tableWidget->selectRow(0);
        page.pushButton_modify->click();
        Choose(page.cmb_market_id, "00");  // what the editor showed before leaves nothing behind
        page.pushButton_back->click();
        page.tableWidget->clearSelection();
        page.tableWidget->selectRow(1);
        page.pushButton_modify->click();
        EXPECT_EQ(c.field(page)->currentText(), QString::fromUtf8(c.shown)) << c.shown;
        page.spinBox_amt->setValue(9);
        page.pushButton_5->click();
        EXPECT_TRUE(driver.boxes.empty()) << c.shown;
        ASSERT_EQ(page.Working().Rows().size(), 2u);
        TradeDefaultAmtRow expected = c.rule;
        expected.amt = 9;
        const TradeDefaultAmtRow& saved = page.Working().Rows().back();
        EXPECT_EQ(saved.Key(), expected.Key()) << c.shown;
        EXPECT_EQ(saved.amt, 9) << c.shown;
    }

    // Choosing in such a field replaces what it kept.
    CTradeDefaultAmt::Instance().Clear();
    CTradeDefaultAmt::Instance().Add(Rule("02", "Au(T+D)", "4041,4043", "", 2));
    OptionSetTradeDefaultAmg page;
    page.tableWidget->selectRow(0);
    page.pushButton_modify->click();
    EXPECT_EQ(Enabled(page), std::vector<bool>({true, false, false, false})) << "the kept trade types are chosen";
    Choose(page.cmb_exch_code, "4042");
    page.pushButton_5->click();
    EXPECT_EQ(page.Working().Rows().back().exch_code, "4042");
    page.tableWidget->selectRow(0);
    page.pushButton_modify->click();
    Choose(page.cmb_exch_code, "");
    page.pushButton_5->click();
    EXPECT_EQ(page.Working().Rows().back().exch_code, "") << "an empty trade type chosen is every trade type";
}

TEST_F(OptionSetTradeDefaultAmgTest, DeletesTheSelectedRowsAfterOneQuestion)
{
    ModalDriver driver;
    OptionSetTradeDefaultAmg page;
    page.pushButton_del->click();
    EXPECT_EQ(driver.Texts(), std::vector<QString>({"当前没有选中项！"}));
    page.tableWidget->selectAll();
    driver.accept = false;
    page.pushButton_del->click();
    EXPECT_EQ(page.tableWidget->rowCount(), 2);
    driver.accept = true;
    page.pushButton_del->click();
    EXPECT_EQ(driver.Texts(), std::vector<QString>({"当前没有选中项！", "确认删除当前选中的所有行？",
                                                    "确认删除当前选中的所有行？"}));
    EXPECT_EQ(driver.boxes[1].title, QStringLiteral("确认"));
    EXPECT_EQ(page.tableWidget->rowCount(), 0);
    EXPECT_TRUE(page.Working().Rows().empty());
    EXPECT_EQ(bus.messages.size(), 1u);
}

TEST_F(OptionSetTradeDefaultAmgTest, AModifiedRuleThatIsGoneIsNotUpdated)
{
    ModalDriver driver;
    OptionSetTradeDefaultAmg page;
    page.tableWidget->selectRow(1);
    page.pushButton_modify->click();
    page.pushButton_back->click();
    page.tableWidget->selectRow(1);
    page.pushButton_del->click();
    page.stackedWidget->setCurrentWidget(page.page_2);  // the editor still holds the deleted rule
    page.pushButton_5->click();
    EXPECT_EQ(driver.Texts().back(), QStringLiteral("更新失败！"));
    EXPECT_EQ(page.tableWidget->rowCount(), 1);
}

TEST_F(OptionSetTradeDefaultAmgTest, SaveReplacesTheRulesAndTheOrderPanelFindsTheNewLots)
{
    OptionSetTradeDefaultAmg page;
    page.pushButton_add->click();
    Choose(page.cmb_market_id, "02");
    page.cmb_inst_code->SelectCode("mAu(T+D)");
    Choose(page.cmb_exch_code, "4041");
    page.spinBox_amt->setValue(9);
    page.pushButton_5->click();
    page.Save();
    EXPECT_EQ(CSysConfig::Instance().ReadUserValue("trade", "default_amt", ""),
              "bourse_id｜market_id｜inst_code｜exch_code｜bs｜kp｜long_short｜amt｜∧"
              "01ˇ02ˇAu(T+D)ˇˇˇˇˇ2ˇ｜01ˇ00ˇˇˇb,sˇˇˇ7ˇ｜01ˇ02ˇmAu(T+D)ˇ4041ˇˇˇˇ9ˇ｜∧");
    InsInfo mini("mAu(T+D)");
    int lots = 0;
    ASSERT_TRUE(CTradeDefaultAmt::Instance().FindAmount(lots, &mini, "4041"));
    EXPECT_EQ(lots, 9);
    CTradeDefaultAmt::Instance().Clear();
    CTradeDefaultAmt::Instance().Load();
    EXPECT_EQ(CTradeDefaultAmt::Instance().Rows().size(), 3u);
}

}  // namespace
