// The account windows: close-position trial, instant funds, storage and
// positions, forced-close orders, trading states and contract details.

#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <fstream>

#include "ReportsTestSupport.h"
#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/CAlmList.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/OrderRequest.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/reports/CContractDetailsDlg.h"
#include "client/reports/CTradeStateDlg.h"
#include "client/reports/ClosePosTrialDlg.h"
#include "client/reports/CurCustomDataDlg.h"
#include "client/reports/QueryForceCosOrderDlg.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbData.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/GtTableWidget.h"
#include "tests/client/RefDataFixtures.h"
#include "tests/client/ui/QueryTestSupport.h"

namespace {

// InsInfo(code) alone leaves instCode empty, so the key is completed here with the same text in
// both codes.
InsInfo Key(const std::string& code)
{
    InsInfo key(code);
    key.instCode = code;
    return key;
}

// Reference data of the account windows: instruments of the three markets,
// quotations, code tables, varieties and the closable positions.
class AccountWindowsTest : public GuiTest
{
protected:
    // The managers are shared by the whole program, so the tables for instruments, codes and
    // varieties are emptied before they are filled. The order in which instruments are added is
    // deliberately not the sorted one: the tests expect Ag(T+D) first although it is added third.
    // Pt(T+D) gets no quotation here.
    AccountWindowsTest()
    {
        CSysConfig::Instance().Load(std::string(KORVANE_BIN_DIR) + "/");
        CGlobalMgr::Instance().SetLoginUserId("1001000001");
        CInstMgr::Instance().ClearInsts();
        AddInstRecord(Key("Au99.99"), "00", 0.01, "Au99.99");
        AddInstRecord(Key("Au(T+5)"), "01", 0.01, "Au99.99");
        AddInstRecord(Key("Ag(T+D)"), "02", 1, "Ag99.9");
        AddInstRecord(Key("Au(T+D)"), "02", 0.01, "Au99.99");
        AddInstRecord(Key("Pt(T+D)"), "02", 0.001, "Pt99.95");
        StoreQuote("Au(T+D)", {{"bid1", "399.5"}, {"ask1", "400.5"}});
        StoreQuote("Ag(T+D)", {{"bid1", "5100"}, {"ask1", "5102"}});
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        codes.Clear();
        // Codes 4043 and 4044 supply the texts of the close types: closing a long and closing a
        // short position.
        codes.AddCode("exch_code", {"4043", "现货延期交收平多仓"});
        codes.AddCode("exch_code", {"4044", "现货延期交收平空仓"});
        codes.AddCode("b_market_id", {"00", "现货实盘"});
        codes.AddCode("b_market_id", {"01", "现货即期"});
        codes.AddCode("b_market_id", {"02", "现货延期交收"});
        codes.AddCode("b_inst_stat", {"5", "连续交易"});
        codes.AddCode("b_inst_stat", {"6", "暂停"});
        codes.AddCode("b_variety_type", {"1", "黄金"});
        codes.AddCode("b_exch_unit", {"1000", "千克"});
        CVarietyMgr::Instance().Clear();
        // Just Au99.99 gets a variety name, so storage rows of other varieties must show their raw
        // id.
        CVarietyMgr::Instance().ParseAlm(CAlmList("Au99.99｜黄金99.99｜Au9999｜1｜1000｜1000｜g｜0∧", 0));
        // Each row is product, long lots, closable long, short lots, closable short. Au(T+D) has 5
        // long and none short; Ag(T+D) has 1 long and 3 short, so a mix-up of the sides shows in
        // the figures.
        SetPositions({{"Au(T+D)", "5", "5", "0", "0"}, {"Ag(T+D)", "1", "1", "3", "3"}});
    }

    // Positions enter the way a server answer does: the table goes into htm_td_info, and the
    // request states with qry_defer and the bourse what the answer is about.
    static void SetPositions(const std::vector<std::vector<std::string>>& rows)
    {
        UserInfoReq request;
        request.bourse_id = "01";
        request.qry_defer = "1";
        UserInfoRsp answer;
        answer.fields["htm_td_info"] =
            SetText({"td_prod_code", "td_long_amt", "td_can_use_long", "td_short_amt", "td_can_use_short"}, rows);
        CCustomInfoMgr::Instance().OnCustInfoAnswer(answer, request);
    }

    ReportsHandler handler;
    // Collects the texts of the message boxes the windows raise, which is how a test reads an
    // input error.
    BoxCloser boxes;
};

TEST(ColorToHexString, WritesTwoLowerCaseDigitsPerChannel)
{
    // Channel values below 16 need a leading zero: 0 becomes "00", while 16 is "10".
    EXPECT_EQ(ColorToHexString(QColor(255, 0, 16)), QStringLiteral("#ff0010"));
    EXPECT_EQ(ColorToHexString(QColor(0, 0, 0)), QStringLiteral("#000000"));
}

// ---- close-position trial --------------------------------------------------------

TEST_F(AccountWindowsTest, TrialFromTheMenuPresetsTheFirstDeferredInstrumentToCloseShorts)
{
    auto* trial = new ClosePosTrialDlg;
    trial->InitTrial("TryClosePosi", nullptr);
    EXPECT_EQ(trial->windowTitle(), QStringLiteral("平仓试算"));
    // The list holds the deferred instruments, market "02", in order of their code, so Ag(T+D)
    // comes before Au(T+D) and Pt(T+D).
    EXPECT_EQ(trial->InstCombo()->CurrentInst().prodCode, "Ag(T+D)");
    EXPECT_EQ(trial->CloseTypeCombo()->count(), 2);
    EXPECT_EQ(trial->CloseTypeCombo()->ItemDataText(0), "b");
    EXPECT_EQ(trial->CloseTypeCombo()->currentText(), QStringLiteral("现货延期交收平空仓"));
    // Closing a short position is a purchase, kind 1, and therefore takes the ask price and the
    // short lots.
    EXPECT_EQ(trial->CheckCurrentKind(), 1);
    EXPECT_DOUBLE_EQ(trial->PriceBox()->value(), 5102);  // best ask
    EXPECT_EQ(trial->LotsBox()->value(), 3);             // closable short lots
    EXPECT_EQ(trial->PosiLabel()->text(), QStringLiteral("多仓:1  空仓:3"));
    EXPECT_TRUE(trial->CloseFareLabel()->text().isEmpty());
    EXPECT_EQ(trial->MenuKey(), "TryClosePosi");

    // Switching the close type swaps the presets.
    trial->CloseTypeCombo()->setCurrentIndex(1);
    // Index 1 sells to close the long position: price and lots change together to the best bid,
    // 5100, and the 1 closable long lot.
    EXPECT_DOUBLE_EQ(trial->PriceBox()->value(), 5100);
    EXPECT_EQ(trial->LotsBox()->value(), 1);
    trial->CloseTypeCombo()->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(trial->PriceBox()->value(), 5102);
    EXPECT_EQ(trial->LotsBox()->value(), 3);

    // Another instrument under each close type: the lots of the side it closes.
    struct Case { int closeType; const char* inst; int lots; };
    // The cases alternate between the two instruments, so each SelectInst really changes the
    // selection and has to refresh the lots. Au(T+D) has no short position, so its lots go to 0
    // instead of keeping the previous figure.
    for (const Case& c : {Case{1, "Au(T+D)", 5}, Case{1, "Ag(T+D)", 1}, Case{0, "Au(T+D)", 0}, Case{0, "Ag(T+D)", 3}}) {
        trial->CloseTypeCombo()->setCurrentIndex(c.closeType);
        ASSERT_EQ(trial->InstCombo()->SelectInst(Key(c.inst)), 0) << c.inst;
        EXPECT_EQ(trial->LotsBox()->value(), c.lots) << c.closeType << " " << c.inst;
    }
    delete trial;
}

TEST_F(AccountWindowsTest, TrialFromAPositionTakesItsInstrumentAndDirectionButNotItsFigures)
{
    auto* trial = new ClosePosTrialDlg;
    trial->InitTrial("TryClosePosi", nullptr);
    OrderRequest record;
    record.ins = Key("Au(T+D)");
    record.tradeType.direction = 2;  // sell: closes the long position
    // Price and amount are set to values that match neither quotation nor position, so it would
    // show if the dialog copied them.
    record.price = 1;
    record.amount = 99;
    trial->InitTrial("TryClosePosi", &record);
    EXPECT_EQ(trial->InstCombo()->CurrentInst().prodCode, "Au(T+D)");
    EXPECT_EQ(trial->CloseTypeCombo()->ItemDataText(trial->CloseTypeCombo()->currentIndex()), "s");
    EXPECT_DOUBLE_EQ(trial->PriceBox()->value(), 399.5);  // best bid
    EXPECT_EQ(trial->LotsBox()->value(), 5);              // closable long lots
    EXPECT_EQ(trial->PosiLabel()->text(), QStringLiteral("多仓:5  空仓:0"));

    // An instrument the list lacks keeps the selection; only the type follows.
    record.ins = Key("Au99.99");
    record.tradeType.direction = 1;
    trial->InitTrial("TryClosePosi", &record);
    EXPECT_EQ(trial->InstCombo()->CurrentInst().prodCode, "Au(T+D)");
    EXPECT_EQ(trial->CloseTypeCombo()->ItemDataText(trial->CloseTypeCombo()->currentIndex()), "b");
    EXPECT_DOUBLE_EQ(trial->PriceBox()->value(), 400.5);
    EXPECT_EQ(trial->LotsBox()->value(), 0);
    delete trial;
}

TEST_F(AccountWindowsTest, TrialChecksItsInputSendsThePriceWithPercentFAndShowsTheAnswer)
{
    handler.answers["4071"] = Ok("oper_flag=1#remain_long=3#remain_short=0.5#cov_exch_fare=1234.5#"
                                 "cov_surplus=-20.125#can_use_bal=1000000#");
    auto* trial = new ClosePosTrialDlg;
    OrderRequest record;
    record.ins = Key("Pt(T+D)");  // tick 0.001: the box holds three decimals
    record.tradeType.direction = 1;
    trial->InitTrial("TryClosePosi", &record);
    ASSERT_EQ(trial->InstCombo()->CurrentInst().prodCode, "Pt(T+D)");
    trial->LotsBox()->setValue(2);

    // 0.009 fits the three decimals of the box and is above zero, yet it is refused, while 0.01
    // below passes. The smallest accepted price thus lies between the two, whatever the
    // instrument's tick.
    trial->PriceBox()->setValue(0.009);
    trial->TrialButton()->click();
    EXPECT_TRUE(handler.Requests().empty());
    ASSERT_FALSE(boxes.Texts().isEmpty());
    EXPECT_EQ(boxes.Texts().last(), QStringLiteral("价格必须大于0！"));

    trial->PriceBox()->setValue(0.01);
    // The price is valid now, so the complaint about the lots shows that price and lots are
    // checked separately, and both before a request goes out.
    trial->LotsBox()->setValue(0);
    trial->TrialButton()->click();
    EXPECT_TRUE(handler.Requests().empty());
    EXPECT_EQ(boxes.Texts().last(), QStringLiteral("平仓数量必须大于0！"));

    trial->LotsBox()->setValue(2);
    trial->TrialButton()->click();
    const StrMap sent = handler.Fields("4071");
    // The price goes out with six decimals, as "%f" writes it, and not with the three the box
    // shows.
    EXPECT_EQ(sent.at("cov_price"), "0.010000");
    EXPECT_EQ(sent.at("cov_amount"), "2");
    EXPECT_EQ(sent.at("cov_bs"), "b");
    EXPECT_EQ(sent.at("prod_code"), "Pt(T+D)");
    EXPECT_EQ(sent.at("acct_no"), "1001000001");
    EXPECT_EQ(sent.at("oper_flag"), "1");
    EXPECT_EQ(trial->CloseFareLabel()->text(), QStringLiteral("1,234.50"));
    // -20.125 is exact in binary and so a true tie. The label rounds it away from zero to -20.13,
    // where printf with two decimals normally gives -20.12.
    EXPECT_EQ(trial->CloseSurplusLabel()->text(), QStringLiteral("-20.13"));
    EXPECT_EQ(trial->UsefulBalLabel()->text(), QStringLiteral("1,000,000.00"));
    EXPECT_EQ(trial->LongLeftLabel()->text(), QStringLiteral("3"));
    // The remaining lots appear as the server wrote them, with no fixed number of decimals, unlike
    // the amounts above.
    EXPECT_EQ(trial->ShortLeftLabel()->text(), QStringLiteral("0.5"));

    // A failed trial keeps the labels.
    handler.answers["4071"] = Refused();
    trial->TrialButton()->click();
    EXPECT_EQ(trial->CloseFareLabel()->text(), QStringLiteral("1,234.50"));
    delete trial;
}

// ---- instant funds, storage and positions ----------------------------------------

class CustomDataTest : public AccountWindowsTest
{
protected:
    CustomDataTest()
    {
        // The one answer feeds all three tabs: htm_td_info the positions, hlm_stor_info the
        // storage and the single fields the funds. It contains an instrument and a variety unknown
        // to the tables, a repeated variety and an empty amount, so each fallback is met once.
        handler.answers["1020"] = Ok(
            "htm_td_info=" +
            SetText({"td_prod_code", "td_long_amt", "td_long_open_avg_price", "td_day_deli_long_forz"},
                    {{"Au(T+D)", "5", "1234.5", "1"}, {"Unknown", "1", "2", "0"}}) +
            "#hlm_stor_info=" +
            SetText({"s_variety_id", "s_curr_amt", "s_unit_cost"},
                    {{"Au99.99", "3000", "400.5"}, {"Xx99", "1", ""}, {"Au99.99", "2", "1"}}) +
            "#r_surplus=1000000#f_pt_reserve=#f_avaliable_offset_quota=12.5#");
    }
};

TEST_F(CustomDataTest, OneQueryFillsTheThreeTabs)
{
    auto* window = new CurCustomDataDlg;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("即时资金库存及持仓"));
    EXPECT_EQ(window->Tabs()->currentIndex(), 0);
    // Creating the window already sends the query, and a single 1020 with all the qry flags set
    // serves every tab.
    ASSERT_EQ(handler.Codes(), std::vector<std::string>{"1020"});
    const StrMap sent = handler.Fields("1020");
    for (const char* key : {"qry_fund", "qry_storage", "qry_defer", "qry_surplus", "qry_large"})
        EXPECT_EQ(sent.at(key), "1") << key;
    EXPECT_EQ(sent.at("bourse_id"), "01");

    GtTableWidget* posi = window->PosiTable();
    ASSERT_EQ(posi->rowCount(), 2);
    // The table's column keys differ from the answer's field names: td_prod_code arrives under
    // inst_code, and the other td_ fields appear without their prefix.
    EXPECT_EQ(posi->CellText(0, "inst_code"), QStringLiteral("Au(T+D)"));
    EXPECT_EQ(posi->CellText(0, "long_open_avg_price"), QStringLiteral("1,234.50"));
    EXPECT_EQ(posi->CellText(0, "day_deli_long_forz"), QStringLiteral("1"));
    EXPECT_EQ(posi->CellText(1, "inst_code"), QStringLiteral("Unknown"));

    GtTableWidget* stor = window->StorTable();
    // Storage rows are not merged by variety: Au99.99 occurs twice in the answer and keeps both
    // rows.
    ASSERT_EQ(stor->rowCount(), 3);
    EXPECT_EQ(stor->CellText(0, "prod_code"), QStringLiteral("黄金99.99"));
    EXPECT_EQ(stor->CellText(1, "prod_code"), QStringLiteral("Xx99"));
    EXPECT_EQ(stor->CellText(0, "unit_cost"), QStringLiteral("400.50"));

    GtTableWidget* fund = window->FundTable();
    ASSERT_EQ(fund->rowCount(), 1);
    EXPECT_EQ(fund->CellText(0, "r_surplus"), QStringLiteral("1,000,000.00"));
    // An empty amount stays an empty cell and is not shown as 0.00, so "not reported" can be told
    // from zero.
    EXPECT_EQ(fund->CellText(0, "f_pt_reserve"), QString());
    EXPECT_EQ(fund->CellText(0, "f_avaliable_offset_quota"), QStringLiteral("12.50"));
    delete window;
}

TEST_F(CustomDataTest, ColumnChangeReloadsOnlyItsTableAndRefreshesAllAndTheMenuRefreshes)
{
    auto* window = new CurCustomDataDlg;
    ASSERT_EQ(handler.Requests().size(), 1u);
    const int posiColumns = window->PosiTable()->columnCount();
    const std::string other = "QryMatchFlow";
    // Message 8 carries the name of the list whose columns changed. A name belonging to none of
    // the window's tables must not cause a query.
    CMessageBus::Instance().Publish(8, reinterpret_cast<WPARAM>(&other), 0, 1);
    EXPECT_EQ(handler.Requests().size(), 1u);

    const std::string store = "ServerStore";
    window->PosiTable()->setColumnHidden(0, true);  // marks the positions table: left alone
    CMessageBus::Instance().Publish(8, reinterpret_cast<WPARAM>(&store), 0, 1);
    // The storage table can't be refilled without asking again, so its column change costs one
    // more 1020 query. The column hidden in the positions table would come back if that table were
    // rebuilt as well.
    EXPECT_EQ(handler.Requests().size(), 2u);
    EXPECT_TRUE(window->PosiTable()->isColumnHidden(0));
    EXPECT_EQ(window->PosiTable()->columnCount(), posiColumns);
    EXPECT_EQ(window->StorTable()->rowCount(), 3);

    for (GtTableWidget* table : {window->PosiTable(), window->StorTable(), window->FundTable()}) {
        const auto actions = table->ContextMenu()->actions();
        auto refresh = std::find_if(actions.begin(), actions.end(),
                                    [](QAction* a) { return a->text() == QStringLiteral("刷新"); });
        ASSERT_NE(refresh, actions.end());
        (*refresh)->trigger();
    }
    // The menu of each table refreshes the whole window with one query, so 2 requests plus 3 make
    // 5.
    EXPECT_EQ(handler.Requests().size(), 5u);

    // A failed query empties positions and storage and leaves one empty funds row.
    handler.answers["1020"] = Refused();
    window->Refresh();
    EXPECT_EQ(window->PosiTable()->rowCount(), 0);
    EXPECT_EQ(window->StorTable()->rowCount(), 0);
    ASSERT_EQ(window->FundTable()->rowCount(), 1);
    EXPECT_EQ(window->FundTable()->CellText(0, "r_surplus"), QString());
    delete window;
}

// ---- forced-close orders --------------------------------------------------------

std::string Row28(const std::string& inst, const std::string& price, const std::string& orderNo)
{
    // Items are "v0" to "v27", so a cell tells from which position its value came. Instrument,
    // price and order number replace items 4, 6 and 8. Every item, the last one too, is followed
    // by the separator, and the row ends with its own mark.
    std::vector<std::string> items(28);
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = "v" + std::to_string(i);
    items[4] = inst;
    items[6] = price;
    items[8] = orderNo;
    std::string text;
    for (const std::string& item : items)
        text += item + "\xEF\xBD\x9C";
    return text + "\xE2\x88\xA7";
}

TEST_F(AccountWindowsTest, ForcedCloseQuerySendsItsConditionsAndLaysEachRowUnderItsKeys)
{
    // The third row stops after ten items to show a short row. The literals are split after each
    // separator because a hex escape takes in all hex digits that follow: "\x9C" directly before
    // "1" would be read as \x9C1.
    handler.answers["3069"] =
        Ok("alm_result=" + Row28("Au(T+D)", "400.5", "A1") + Row28("Pt(T+D)", "300.1", "A2") +
           "Ag(T+D)\xEF\xBD\x9C" "1\xEF\xBD\x9C" "2\xEF\xBD\x9C" "3\xEF\xBD\x9C" "Ag(T+D)\xEF\xBD\x9C" "5\xEF\xBD\x9C"
           "5100\xEF\xBD\x9C" "7\xEF\xBD\x9C" "A3\xEF\xBD\x9C" "9\xEF\xBD\x9C\xE2\x88\xA7#");
    auto* query = new QueryForceCosOrderDlg;
    ASSERT_EQ(query->Setup("ForcedLiqInquiry"), 0);
    EXPECT_EQ(query->GetTitleBar()->TitleLabel()->text(), QStringLiteral("强平单查询"));
    // Finds the input control of a condition by its type name. Both returns must have the same
    // type for the lambda's result to be deduced, hence the cast of nullptr.
    auto condition = [&](const char* type) {
        for (const QueryCondition& c : query->Conditions())
            if (c.type == type)
                return c.control;
        return static_cast<QWidget*>(nullptr);
    };
    qobject_cast<CCmbInst*>(condition("CmbProdCodeTD"))->SelectInst(Key("Au(T+D)"));
    qobject_cast<CusDateEdit*>(condition("DtStart"))->SetDateText("20230301");
    qobject_cast<CusDateEdit*>(condition("DtEnd"))->SetDateText("20230331");
    query->onCheck();

    const StrMap sent = handler.Fields("3069");
    EXPECT_EQ(sent.at("instid"), "Au(T+D)");
    EXPECT_EQ(sent.at("begin_date"), "20230301");
    EXPECT_EQ(sent.at("end_date"), "20230331");
    // Two status codes are sent as a list in which each one, the last included, is followed by the
    // mark.
    EXPECT_EQ(sent.at("order_status_set"), "2\xE2\x88\xA7" "3\xE2\x88\xA7");
    EXPECT_EQ(sent.at("gene_type"), "");
    EXPECT_EQ(sent.at("inst_code"), "");
    EXPECT_EQ(sent.at("acct_no"), "1001000001");

    GtTableWidget* table = query->Table();
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->CellText(0, "inst"), QStringLiteral("Au(T+D)"));
    EXPECT_EQ(table->CellText(0, "order_price"), QStringLiteral("400.50"));
    EXPECT_EQ(table->CellText(1, "order_price"), QStringLiteral("300.100"));  // Pt's tick of 0.001
    EXPECT_EQ(table->CellText(0, "order_no"), QStringLiteral("A1"));
    // The last of the 28 items lands in the last described value, so no item has been skipped or
    // shifted on the way.
    EXPECT_EQ(table->CellText(0, "then_inst_price"), QStringLiteral("v27"));
    // A row of ten items fills the columns up to "state" only.
    EXPECT_EQ(table->CellText(2, "order_no"), QStringLiteral("A3"));
    // The decimals follow each row's instrument: Ag(T+D) has a tick of 1, so 5100 shows none,
    // while Au(T+D) above has two.
    EXPECT_EQ(table->CellText(2, "order_price"), QStringLiteral("5,100"));
    EXPECT_EQ(table->CellText(2, "match_avg_price"), QString());

    // The table's "导出" writes the rows to a spreadsheet.
    QTemporaryDir exports;
    QStringList opened;
    // Replaces the program that would open the exported file, so the test just records the path.
    // The function refers to the local list `opened` and is shared by all queries, so it has to be
    // removed before the test ends.
    QueryBase::SetFileOpener([&](const QString& path) { opened << path; });
    query->SetExportDirectory(exports.path());
    const auto actions = table->ContextMenu()->actions();
    const auto exportAction = std::find_if(actions.begin(), actions.end(),
                                           [](QAction* a) { return a->text() == QStringLiteral("导出"); });
    ASSERT_NE(exportAction, actions.end());
    (*exportAction)->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral(".xlsx")));
    // The size is checked while the temporary folder still exists; it is deleted with its contents
    // when `exports` goes out of scope.
    EXPECT_GT(QFileInfo(opened[0]).size(), 0);
    QueryBase::SetFileOpener(nullptr);

    // Rows read from "order_status_set" when the answer has that field.
    handler.answers["3069"] = Ok("order_status_set=" + Row28("Au(T+D)", "1", "B1") + "#alm_result=" +
                                 Row28("Au(T+D)", "2", "C1") + "#");
    query->onCheck();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->CellText(0, "order_no"), QStringLiteral("B1"));
    delete query;
}

TEST_F(AccountWindowsTest, ForcedCloseColumnsChangedStillPutEachValueUnderItsKey)
{
    // Provides a program folder whose window descriptions the test can write itself, in place of
    // the shipped ones.
    ProgramFolder folder;
    const std::vector<std::string> ids = {"order_no", "inst", "amount"};
    folder.WriteDescription("QueryForceCosOrder", "强平单查询\xEF\xBD\x9C",
                            "kv:c\xCB\x87" "CmbProdCodeTD\xCB\x87instid\xEF\xBD\x9Ckv:s\xCB\x87" "DtStart\xCB\x87"
                            "begin_date\xEF\xBD\x9Ckv:e\xCB\x87" "DtEnd\xCB\x87" "end_date\xEF\xBD\x9C",
                            ids);
    handler.answers["3069"] = Ok("alm_result=" + Row28("Au(T+D)", "400.5", "A1") + "#");
    auto* query = new QueryForceCosOrderDlg;
    ASSERT_EQ(query->Setup("ForcedLiqInquiry"), 0);
    // The column list is rewritten after Setup, in a different order and without "inst". Message 8
    // makes the open window take it over, so the next query must fill the new columns.
    folder.WriteDescription("QueryForceCosOrder", "强平单查询\xEF\xBD\x9C", "", {"amount", "order_no"});
    const std::string name = "QueryForceCosOrder";
    CMessageBus::Instance().Publish(8, reinterpret_cast<WPARAM>(&name), 0, 1);
    query->onCheck();
    GtTableWidget* table = query->Table();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->columnCount(), 2);
    // The value's place in the server's row is fixed and does not depend on where the column
    // stands: amount is item 7 even as the first column, and order_no is item 8.
    EXPECT_EQ(table->CellText(0, "amount"), QStringLiteral("v7"));
    EXPECT_EQ(table->CellText(0, "order_no"), QStringLiteral("A1"));
    delete query;
}

TEST_F(AccountWindowsTest, ForcedCloseDescriptionWithoutEndDateReportsFailureAndSendsNothing)
{
    ProgramFolder folder;
    folder.WriteDescription("QueryForceCosOrder", "强平单查询\xEF\xBD\x9C",
                            "kv:c\xCB\x87" "CmbProdCodeTD\xCB\x87instid\xEF\xBD\x9Ckv:s\xCB\x87" "DtStart\xCB\x87"
                            "begin_date\xEF\xBD\x9C",
                            {"inst"});
    auto* query = new QueryForceCosOrderDlg;
    // The conditions lack DtEnd, which the query needs, so Setup reports -1. Starting the query
    // all the same must do nothing: no request may go out with half its conditions.
    EXPECT_EQ(query->Setup("ForcedLiqInquiry"), -1);
    query->onCheck();
    EXPECT_TRUE(handler.Requests().empty());
    delete query;
}

// ---- trading states -------------------------------------------------------------

TEST_F(AccountWindowsTest, TradeStatesShowOneRowPerInstrumentAndFollowTheBroadcasts)
{
    InstStateUpdate initial;
    initial.instID = "Au(T+D)";
    initial.tradeState = "5";
    initial.SequenceNo = "100";
    // Stored before the window is created, so the first filling must read the known state and not
    // wait for a broadcast.
    CQuotationStore::GetInstance().SetInstState("Au(T+D)", initial);
    auto* window = new CTradeStateDlg;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("交易状态"));
    GtTableWidget* defer = window->DeferTable();
    // With sorting on, QTableWidget may move a row as soon as its sort cell is set, and later
    // cells would then land in other rows. Rebuilding under a descending sort and finding Market
    // in every row shows that the filling copes with this.
    defer->setSortingEnabled(true);
    defer->sortItems(defer->ColumnIndex("Inst"), Qt::DescendingOrder);
    window->RebuildTables();
    ASSERT_EQ(defer->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(defer->CellText(row, "Market"), QStringLiteral("现货延期交收"));
    const int au = defer->FindRow(0, "Inst", "Au(T+D)");
    ASSERT_GE(au, 0);
    EXPECT_EQ(defer->CellText(au, "InstState"), QStringLiteral("连续交易"));
    const int ag = defer->FindRow(0, "Inst", "Ag(T+D)");
    // No state has been stored for Ag(T+D), which leaves the cell empty but keeps the instrument's
    // row.
    EXPECT_EQ(defer->CellText(ag, "InstState"), QString());
    // The spot table has Au99.99 of market "00", the forward table Au(T+5) of market "01".
    EXPECT_EQ(window->SpotTable()->rowCount(), 1);
    EXPECT_EQ(window->ForwardTable()->rowCount(), 1);

    // The update is a local variable and gone when the lambda returns, so a receiver may use the
    // pointer during the call and must copy what it needs later.
    auto publish = [](const std::string& inst, const std::string& state) {
        InstStateUpdate update;
        update.instID = inst;
        update.tradeState = state;
        CMessageBus::Instance().Publish(27, reinterpret_cast<WPARAM>(&update), 0, 1);
    };
    publish("Ag(T+D)", "6");
    publish("Au(T+D)", "X");       // unknown code shown raw
    publish("Nothing(T+D)", "6");  // unknown instrument: nothing
    // Lets the event loop run, since the window may apply broadcasts after the publishing call has
    // returned.
    WaitMs(20);
    // The row is looked up anew each time, because a sorted table can reorder its rows when cells
    // change.
    EXPECT_EQ(defer->CellText(defer->FindRow(0, "Inst", "Ag(T+D)"), "InstState"), QStringLiteral("暂停"));
    EXPECT_EQ(defer->CellText(defer->FindRow(0, "Inst", "Au(T+D)"), "InstState"), QStringLiteral("X"));
    // A broadcast changes the state cell and leaves the rest of the row as it was.
    EXPECT_EQ(defer->CellText(defer->FindRow(0, "Inst", "Au(T+D)"), "Market"), QStringLiteral("现货延期交收"));
    EXPECT_EQ(window->SpotTable()->CellText(0, "InstState"), QString());

    // A new trading day rebuilds; an instrument added meanwhile appears.
    AddInstRecord(Key("mAu(T+D)"), "02", 0.01, "Au99.99");
    // The instrument added above is not announced by itself; message 32 makes the window read the
    // instrument table again, which raises the three rows to four.
    CMessageBus::Instance().Publish(32, 0, 0, 1);
    WaitMs(20);
    EXPECT_EQ(defer->rowCount(), 4);

    // A change still pending when the window goes is dropped with it.
    publish("Ag(T+D)", "5");
    delete window;
    // The event loop runs once more after the window is gone: an update still queued for it would
    // now reach a deleted object.
    WaitMs(20);
}

// ---- contract details -----------------------------------------------------------

TEST_F(AccountWindowsTest, ContractDetailsListTheExchangesInstrumentsInIdOrder)
{
    // An instrument whose market "09" and unit "77" are in no code table, with a tick of 0.001 and
    // limits that need rounding or padding to it.
    InstRecord odd;
    odd.key = Key("Zz(T+D)");
    odd.inst_code = "Zz(T+D)";
    odd.market_id = "09";
    odd.exch_unit = "77";
    odd.varietyType = 1;
    odd.tick = 0.001;
    odd.upper_limit_value = 1234.5678;
    odd.lower_limit_value = 1.2;
    odd.measure_unit = 1000;
    CInstMgr::Instance().AddInst(odd);
    auto* window = new CContractDetailsDlg;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("合约代码详情"));
    GtTableWidget* table = window->Table();
    // The five instruments of the fixture and the odd one make six rows. They are ordered by
    // character code, so "Au(T+5)" comes before "Au(T+D)", and "Zz(T+D)" is last.
    ASSERT_EQ(table->rowCount(), 6);
    EXPECT_EQ(table->CellText(0, "prod_code"), QStringLiteral("Ag(T+D)"));
    EXPECT_EQ(table->CellText(5, "prod_code"), QStringLiteral("Zz(T+D)"));
    EXPECT_EQ(table->CellText(5, "tick"), QStringLiteral("0.001"));
    // The limits are written with the decimals of the tick: 1234.5678 is rounded to 1,234.568 and
    // 1.2 is filled up to 1.200, while measure_unit below has none.
    EXPECT_EQ(table->CellText(5, "upper_limit_value"), QStringLiteral("1,234.568"));
    EXPECT_EQ(table->CellText(5, "lower_limit_value"), QStringLiteral("1.200"));
    EXPECT_EQ(table->CellText(5, "measure_unit"), QStringLiteral("1,000"));
    EXPECT_EQ(table->CellText(5, "market_id"), QStringLiteral("09"));  // unknown codes raw
    EXPECT_EQ(table->CellText(5, "exch_unit"), QStringLiteral("77"));
    // The column named variety_id shows the text of the variety type: varietyType 1 is looked up
    // in b_variety_type. The record's own variety_id was not set.
    EXPECT_EQ(table->CellText(5, "variety_id"), QStringLiteral("黄金"));
    EXPECT_EQ(table->CellText(1, "prod_code"), QStringLiteral("Au(T+5)"));
    EXPECT_EQ(table->CellText(1, "tick"), QStringLiteral("0.01"));
    EXPECT_EQ(table->CellText(1, "exch_unit"), QStringLiteral("千克"));
    EXPECT_EQ(table->CellText(1, "market_id"), QStringLiteral("现货即期"));

    // Bus 8 for another list leaves the table; for "ContractDetails" it rebuilds.
    table->removeRow(0);
    const std::string other = "TradeState";
    CMessageBus::Instance().Publish(8, reinterpret_cast<WPARAM>(&other), 0, 1);
    EXPECT_EQ(table->rowCount(), 5);
    const std::string own = "ContractDetails";
    CMessageBus::Instance().Publish(8, reinterpret_cast<WPARAM>(&own), 0, 1);
    EXPECT_EQ(table->rowCount(), 6);
    delete window;
}

}  // namespace
