// The own public quote list: what it shows when it opens, the query and the
// 24 cells of a quote, the table after an answer without rows or a failure,
// the cancel of the current quote and of all quotes, and the entry it opens.

#include <gtest/gtest.h>

#include "tests/client/otc/flows/OpenPriceTestSupport.h"

#include "client/otc/flows/COtcAddOpenPriceDlg.h"
#include "client/otc/flows/COtcOpenPriceDlg.h"
#include "client/otc/refdata/OtcCombos.h"

#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

using Texts = std::vector<std::string>;

// The 28 fields of an own quote as the answer lists them.
const Texts kQuoteFields = {"client_serial_no", "local_order_no", "order_no", "exch_date", "member_id", "acct_no",
                            "cust_id", "prod_code", "otc_trade_type", "option_type", "option_delta", "otc_price_type",
                            "period", "bs", "price", "bid_valid_time", "entr_stat", "e_term_type", "e_branch_id",
                            "e_teller_id", "e_trader_id", "e_exch_time", "cancel_flag", "c_term_type",
                            "c_teller_id", "c_trader_id", "c_exch_time", "remaining_time"};

Texts Quote(const char* serial, const char* prodCode, const char* tradeType, const char* optionType,
            const char* delta, const char* period, const char* bs, const char* price)
{
    return {serial, std::string("L") + serial, std::string("OTC") + serial, "20240105", "001600", "1000000001",
            "1000000001", prodCode, tradeType, optionType, delta, "1", period, bs, price, "300", "1", "03", "B0101",
            "T01", "T0016001", "093000", "1", "03", "T02", "T0016001", "101500", "280"};
}

std::string ListAnswer(const std::vector<Texts>& rows)
{
    return "#rsp_msg=查询成功#oper_flag=1#htm_open_price_list=" + TableText(kQuoteFields, rows) + "#";
}

class OtcOpenPriceList : public otctest::OpenPriceTest
{
protected:
    OtcOpenPriceList()
    {
        main = new QWidget();
        dialog = new COtcOpenPriceDlg(main);
        table = dialog->findChild<GtTableWidget*>(QStringLiteral("tableWidget"));
        products = dialog->findChild<CmbInstOtc*>(QStringLiteral("ComProdCode"));
    }
    ~OtcOpenPriceList() override { delete main.data(); }

    void Click(const char* button) const { dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
    // Lists two spot quotes, the second current.
    void ListTwo()
    {
        comm.Set("I401_1", ListAnswer({Quote("S1", "AU.S", "25", "", "", "SPOT", "b", "452.30"),
                                       Quote("S2", "AU.S", "25", "C", "25D", "T+1", "s", "0.12")}));
        Click("BtnQuery");
        ASSERT_EQ(table->rowCount(), 2);
        table->setCurrentCell(1, 0);
    }

    QPointer<QWidget> main;
    QPointer<COtcOpenPriceDlg> dialog;
    GtTableWidget* table = nullptr;
    CmbInstOtc* products = nullptr;
};

TEST_F(OtcOpenPriceList, OpensEmptyOnTheEmptyInstrumentAndSendsNothing)
{
    EXPECT_EQ(dialog->windowTitle(), "公开报价");
    EXPECT_EQ(dialog->size(), QSize(914, 556));
    EXPECT_EQ(dialog->findChild<QGroupBox*>(QStringLiteral("groupBox"))->title(), "公开报价询价");
    EXPECT_EQ(dialog->findChild<QGroupBox*>(QStringLiteral("groupBox_2"))->title(), "公开报价处理");
    for (const auto& [name, text] : std::vector<std::pair<const char*, const char*>>{
             {"BtnAdd", "增加"}, {"BtnQuery", "查询"}, {"BtnCancel", "撤销当前合约报价"}, {"BtnCancelAll", "撤销全部合约报价"}})
        EXPECT_EQ(dialog->findChild<QPushButton*>(QString::fromLatin1(name))->text().toStdString(), text) << name;
    ASSERT_NE(products, nullptr);
    ASSERT_EQ(products->count(), 3) << "the empty item and the spot instruments";
    EXPECT_EQ(products->currentIndex(), 0);
    EXPECT_EQ(products->itemText(0), "");
    EXPECT_EQ(products->itemData(1).toString(), "AU.S");
    EXPECT_EQ(products->itemData(2).toString(), "AG.S");
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(table->columnCount(), 24);
    EXPECT_TRUE(comm.sent.empty());
}

// The query names the chosen instrument (none for the empty item) and shows
// each field of a quote in its column, codes as their descriptions.
TEST_F(OtcOpenPriceList, QueryShowsEveryFieldOfAQuoteInItsColumn)
{
    Texts unknown = Quote("S2", "AU.O", "29", "X", "50D", "1M", "b", "18.5");
    unknown[std::find(kQuoteFields.begin(), kQuoteFields.end(), "cancel_flag") - kQuoteFields.begin()] = "9";
    comm.Set("I401_1", ListAnswer({Quote("S1", "AU.S", "25", "C", "25D", "SPOT", "s", "452.30"), unknown}));
    Click("BtnQuery");
    products->setCurrentIndex(1);
    Click("BtnQuery");
    const auto queries = Sent("1");
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0].at("prod_code"), "");
    EXPECT_EQ(queries[1].at("prod_code"), "AU.S");
    for (const char* key : {"order_no", "local_order_no", "bs", "price", "valid_time", "option_price_type"})
        EXPECT_EQ(queries[1].at(key), "") << key;

    ASSERT_EQ(table->rowCount(), 2);
    const std::vector<std::pair<const char*, Texts>> expected = {
        {"client_serial_no", {"S1", "S2"}},
        {"local_order_no", {"LS1", "LS2"}},
        {"order_no", {"OTCS1", "OTCS2"}},
        {"trade_date", {"20240105", "20240105"}},
        {"acct_no", {"1000000001", "1000000001"}},
        {"cust_id", {"1000000001", "1000000001"}},
        {"prod_code", {"AU.S", "AU.O"}},
        {"otc_trade_type", {"即期", "期权"}},
        {"option_type", {"看涨期权", "X"}},
        {"option_delta", {"25D", "50D"}},
        {"option_priceoffer_type", {"公开报价", "公开报价"}},
        {"period", {"SPOT", "1M"}},
        {"bs", {"卖", "买"}},
        {"price", {"452.30", "18.5"}},
        {"valid_time", {"300", "300"}},
        {"Entr_stat", {"有效", "有效"}},
        {"e_term_type", {"客户端", "客户端"}},
        {"e_branch_id", {"B0101", "B0101"}},
        {"e_teller_id", {"T01", "T01"}},
        {"e_exch_time", {"093000", "093000"}},
        {"Cancel_flag", {"已撤销", "9"}},
        {"c_term_type", {"客户端", "客户端"}},
        {"c_teller_id", {"T02", "T02"}},
        {"c_exch_time", {"101500", "101500"}},
    };
    for (const auto& [column, texts] : expected)
        EXPECT_EQ(Column(table, column), texts) << column;
}

// A row without a field shows it empty; a row that names its cancel flag
// only as "Cancel_flag" shows that one.
TEST_F(OtcOpenPriceList, MissingFieldsAreEmptyAndTheCancelFlagIsReadUnderEitherName)
{
    comm.Set("I401_1", "#rsp_msg=ok#oper_flag=1#htm_open_price_list=" +
                           TableText({"prod_code", "Cancel_flag"}, {{"AU.S", "0"}}) + "#");
    Click("BtnQuery");
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->GetCellText(0, "prod_code"), "AU.S");
    EXPECT_EQ(table->GetCellText(0, "Cancel_flag"), "未撤销");
    EXPECT_EQ(table->GetCellText(0, "order_no"), "");
    EXPECT_EQ(table->GetCellText(0, "bs"), "");
}

// A successful answer is the whole list of the choice: one without rows
// empties the table. A failed query keeps what was shown.
TEST_F(OtcOpenPriceList, AnAnswerReplacesTheRowsAndAFailureKeepsThem)
{
    ListTwo();
    comm.refuse = [](const StrMap&) { return std::string("#rsp_msg=系统忙#"); };
    Click("BtnQuery");
    EXPECT_EQ(Column(table, "client_serial_no"), (Texts{"S1", "S2"})) << "the failure changed nothing";
    comm.refuse = nullptr;
    comm.Set("I401_1", ListAnswer({}));
    products->setCurrentIndex(2);
    Click("BtnQuery");
    EXPECT_EQ(table->rowCount(), 0) << "an instrument without quotes shows none, not another's";
}

TEST_F(OtcOpenPriceList, CancelWithoutCurrentRowAsksForOneAndSendsNothing)
{
    const auto boxes = Boxes([this] { Click("BtnCancel"); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::make_pair(std::string("提示"), std::string("当前没有选中项！")));
    EXPECT_TRUE(comm.sent.empty());
}

// The cancel sends the key cells of the current row, the shown descriptions
// turned back into their codes (the first of two codes sharing one; a text
// without code as it stands), then lists again and says so.
TEST_F(OtcOpenPriceList, CancelSendsTheKeyCellsOfTheCurrentRowAsCodesThenListsAgain)
{
    CCodeTableMgr::Instance().AddCode("b_otc_trade_type", CodeItem{"2X", "即期"});
    ListTwo();
    table->sortByColumn(table->ColumnIndex("client_serial_no"), Qt::DescendingOrder);
    table->setCurrentCell(0, 0); // "S2", moved up by the sort
    comm.Set("I401_1", ListAnswer({Quote("S1", "AU.S", "25", "", "", "SPOT", "b", "452.30")}));
    const auto boxes = Boxes([this] { Click("BtnCancel"); });
    const auto cancels = Sent("5");
    ASSERT_EQ(cancels.size(), 1u);
    const std::map<std::string, std::string> expected = {
        {"oper_flag", "5"},         {"order_no", "OTCS2"},   {"local_order_no", "LS2"},
        {"client_serial_no", "S2"}, {"prod_code", "AU.S"},   {"otc_trade_type", "25"},
        {"option_type", "C"},       {"option_delta", "25D"}, {"bs", "s"},
        {"period", "T+1"},          {"price", ""},           {"valid_time", ""},
        {"option_price_type", ""},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(cancels[0].at(key), value) << key;
    ASSERT_EQ(Sent("1").size(), 2u) << "listed again";
    EXPECT_EQ(Column(table, "client_serial_no"), Texts{"S1"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::make_pair(std::string("提示"), std::string("撤销成功")));
}

// A cancel whose description has no code sends the text as shown.
TEST_F(OtcOpenPriceList, CancelSendsAnUnknownDescriptionAsItStands)
{
    comm.Set("I401_1", ListAnswer({Quote("S1", "AU.S", "2Z", "Q", "", "SPOT", "x", "452.30")}));
    Click("BtnQuery");
    table->setCurrentCell(0, 0);
    Boxes([this] { Click("BtnCancel"); });
    const auto cancels = Sent("5");
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].at("otc_trade_type"), "2Z");
    EXPECT_EQ(cancels[0].at("option_type"), "Q");
    EXPECT_EQ(cancels[0].at("bs"), "x");
}

// Cancel all sends no key whatever instrument is chosen; the list that
// follows is empty, and so is the table.
TEST_F(OtcOpenPriceList, CancelAllSendsEveryFieldEmptyAndEmptiesTheTable)
{
    ListTwo();
    products->setCurrentIndex(1);
    comm.Set("I401_1", ListAnswer({}));
    const auto boxes = Boxes([this] { Click("BtnCancelAll"); });
    const auto cancels = Sent("5");
    ASSERT_EQ(cancels.size(), 1u);
    for (const auto& [key, value] : cancels[0])
        EXPECT_EQ(value, key == "oper_flag" ? "5" : "") << key;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].second, "全部撤销成功");
    EXPECT_EQ(table->rowCount(), 0);
    ASSERT_EQ(Sent("1").size(), 2u) << "listed again";
    EXPECT_EQ(Sent("1").back().at("prod_code"), "AU.S");
}

// A refused cancel leaves the list and shows no box of its own.
TEST_F(OtcOpenPriceList, ARefusedCancelChangesNothing)
{
    ListTwo();
    comm.refuse = [](const StrMap& fields) {
        return fields.at("oper_flag") == "5" ? std::string("#rsp_msg=报价不存在#") : std::string();
    };
    for (const char* button : {"BtnCancel", "BtnCancelAll"}) {
        EXPECT_TRUE(Boxes([this, button] { Click(button); }).empty()) << button;
        EXPECT_EQ(Column(table, "client_serial_no"), (Texts{"S1", "S2"})) << button;
    }
    EXPECT_EQ(Sent("1").size(), 1u) << "not listed again";
}

// "增加" opens the entry window-modal over the list's own parent (the main
// window); closing it leaves the list as it was.
TEST_F(OtcOpenPriceList, AddOpensTheEntryOverTheMainWindowAndLeavesTheList)
{
    ListTwo();
    const size_t sent = comm.sent.size();
    QPointer<COtcAddOpenPriceDlg> entry;
    bool modal = false;
    QTimer::singleShot(50, [&] {
        entry = main->findChild<COtcAddOpenPriceDlg*>();
        if (!entry)
            return;
        modal = entry->isVisible() && entry->windowModality() == Qt::WindowModal;
        entry->close();
    });
    Click("BtnAdd");
    ASSERT_TRUE(modal);
    EXPECT_TRUE(WaitUntil([&] { return entry.isNull(); }, 1000)) << "deleted when closed";
    EXPECT_EQ(comm.sent.size(), sent);
    EXPECT_EQ(table->rowCount(), 2);
}

} // namespace
