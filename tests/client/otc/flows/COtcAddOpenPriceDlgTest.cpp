// The public quote entry: the dialog as it opens, the rows of each trade
// type with their price kind, the current-quote cells, the checks of a send
// (all made before anything goes out), the requests of a send with their
// summary or failure text, and the table after a send.

#include <gtest/gtest.h>

#include "tests/client/otc/flows/OpenPriceTestSupport.h"

#include "client/otc/flows/COtcAddOpenPriceDlg.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/ui/CCmbCodeTable.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace {

using Texts = std::vector<std::string>;

class OtcAddOpenPrice : public otctest::OpenPriceTest
{
protected:
    OtcAddOpenPrice() { Open(); }
    ~OtcAddOpenPrice() override { delete dialog.data(); }

    // A new dialog in place of the one open.
    void Open()
    {
        delete dialog.data();
        dialog = new COtcAddOpenPriceDlg();
        table = dialog->findChild<GtTableWidget*>(QStringLiteral("tableWidget"));
        tradeType = dialog->findChild<CCmbCodeTable*>(QStringLiteral("ComTradetype"));
        products = dialog->findChild<CmbInstOtc*>(QStringLiteral("CombProdcode"));
        optionType = dialog->findChild<CCmbCodeTable*>(QStringLiteral("CombOptiontype"));
        delta = dialog->findChild<QComboBox*>(QStringLiteral("CombDelta"));
    }

    void Choose(const char* type, const char* product = nullptr)
    {
        tradeType->SetCurrentByData(type);
        if (product)
            products->SetCurrentByData(product);
    }
    int RowOf(const char* period) const { return table->FindRow(0, "period", period); }
    // Fills a row's prices and validity times ("" leaves one empty) and
    // checks it.
    void Fill(const char* period, const char* buy, const char* buyValid, const char* sell, const char* sellValid)
    {
        const int row = RowOf(period);
        ASSERT_GE(row, 0) << period;
        const std::pair<const char*, const char*> cells[] = {
            {"buyprice", buy}, {"buyvalitime", buyValid}, {"sellprice", sell}, {"sellvalitime", sellValid}};
        for (const auto& [column, text] : cells)
            table->ItemByKey(row, column)->setText(QString::fromUtf8(text));
        table->ItemByKey(row, "select")->setCheckState(Qt::Checked);
    }
    bool Checked(const char* period) const
    {
        return table->ItemByKey(RowOf(period), "select")->checkState() == Qt::Checked;
    }
    std::vector<std::pair<std::string, std::string>> Send()
    {
        return Boxes([this] { dialog->findChild<QPushButton*>(QStringLiteral("BtnSend"))->click(); });
    }
    bool Editable() const { return table->editTriggers() != QAbstractItemView::NoEditTriggers; }
    bool OptionChoicesShown() const
    {
        for (const char* name : {"label_3", "CombOptiontype", "label_4", "CombDelta"})
            if (dialog->findChild<QWidget*>(QString::fromLatin1(name))->isHidden())
                return false;
        return true;
    }

    QPointer<COtcAddOpenPriceDlg> dialog;
    GtTableWidget* table = nullptr;
    CCmbCodeTable* tradeType = nullptr;
    CmbInstOtc* products = nullptr;
    CCmbCodeTable* optionType = nullptr;
    QComboBox* delta = nullptr;
};

TEST_F(OtcAddOpenPrice, OpensWithoutRowsAndWithTheOptionChoicesHidden)
{
    EXPECT_EQ(dialog->windowTitle(), "增加");
    EXPECT_EQ(dialog->size(), QSize(864, 518));
    ASSERT_EQ(tradeType->count(), 6);
    EXPECT_EQ(tradeType->currentIndex(), 0);
    EXPECT_EQ(tradeType->itemText(0), "");
    EXPECT_EQ(tradeType->itemText(1), "即期");
    EXPECT_EQ(tradeType->itemData(5).toString(), "29");
    EXPECT_EQ(optionType->count(), 3);
    EXPECT_EQ(products->count(), 0);
    ASSERT_EQ(delta->count(), 2);
    EXPECT_EQ(delta->currentText(), "25D");
    EXPECT_EQ(delta->itemText(1), "50D");
    for (const char* name : {"label_3", "CombOptiontype", "label_4", "CombDelta"})
        EXPECT_TRUE(dialog->findChild<QWidget*>(QString::fromLatin1(name))->isHidden()) << name;
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("label_3"))->text(), "期权类");
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(table->columnCount(), 11);
    EXPECT_EQ(table->horizontalHeaderItem(table->ColumnIndex("buyprice"))->text(), "买价");
    EXPECT_EQ(table->horizontalHeaderItem(table->ColumnIndex("sellprice"))->text(), "卖价");
    EXPECT_TRUE(comm.sent.empty());
}

// One row per period of the trade type ("BROKEN" last but for spot; swaps
// take the spot and forward periods), its
// price kind by the trade type, the option choices for options only.
TEST_F(OtcAddOpenPrice, EachTradeTypeBuildsOneRowPerPeriodWithItsPriceKind)
{
    struct Case
    {
        const char* type;
        Texts periods;
        Texts kinds;
        bool options;
        size_t products;
    };
    const Case cases[] = {
        {"25", {"T+1", "SPOT"}, {"远期点", "价格"}, false, 3},
        {"26", {"1M", "3M", "BROKEN"}, {"远期点", "远期点", "远期点"}, false, 2},
        {"27", {"T+1", "SPOT", "1M", "3M", "BROKEN"}, {"", "", "", "", ""}, false, 1},
        {"28", {"1M", "BROKEN"}, {"年利率(%)", "年利率(%)"}, false, 2},
        {"29", {"1M", "BROKEN"}, {"隐含波动率", "隐含波动率"}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Choose(c.type);
        EXPECT_EQ(Column(table, "period"), c.periods);
        EXPECT_EQ(Column(table, "price_type"), c.kinds);
        EXPECT_EQ(Column(table, "buyprice"), Texts(c.periods.size()));
        EXPECT_EQ(OptionChoicesShown(), c.options);
        EXPECT_EQ(static_cast<size_t>(products->count()), c.products) << "the empty item and the type's instruments";
        EXPECT_EQ(products->currentIndex(), 0);
        for (int row = 0; row < table->rowCount(); ++row)
            EXPECT_EQ(table->ItemByKey(row, "select")->checkState(), Qt::Unchecked);
        EXPECT_TRUE(Editable());
    }
    // The empty item keeps what the last type built.
    tradeType->setCurrentIndex(0);
    EXPECT_EQ(Column(table, "period"), (Texts{"1M", "BROKEN"}));
    EXPECT_TRUE(OptionChoicesShown());
    EXPECT_EQ(products->count(), 2);
    EXPECT_TRUE(comm.sent.empty());
}

// An instrument fills the four current-quote cells of every row ("-" while
// no quote is known) and keeps what was typed; for options it writes nothing.
TEST_F(OtcAddOpenPrice, AnInstrumentFillsTheCurrentQuoteCellsAndKeepsTypedPrices)
{
    const char* const current[] = {"cur_buyprice_valitime", "cur_buyprice", "cur_sellprice_valitime", "cur_sellprice"};
    Choose("26");
    Fill("3M", "2.40", "300", "", "");
    products->SetCurrentByData("AU.F");
    for (const char* column : current)
        EXPECT_EQ(Column(table, column), (Texts{"-", "-", "-"})) << column;
    EXPECT_EQ(Column(table, "buyprice"), (Texts{"", "2.40", ""}));
    EXPECT_TRUE(Checked("3M"));

    Choose("29", "AU.O");
    optionType->SetCurrentByData("P");
    for (const char* column : current)
        EXPECT_EQ(Column(table, column), (Texts{"", ""})) << column;
}

// Each failed check shows its box, sends nothing and leaves the table open;
// checked rows are looked at whole before the first request.
TEST_F(OtcAddOpenPrice, AStoppedSendSendsNothingAndLeavesTheTableEditable)
{
    const char* const kFill = "请双击列表[买价]或[卖价]对应单元格填写报价信息，并选择需要发送的报价信息！";
    struct Case
    {
        const char* name;
        std::function<void()> setUp;
        const char* box;
    };
    const Case cases[] = {
        {"no trade type", [] {}, "请选择交易类型！"},
        {"no instrument", [this] { Choose("26"); }, "请选择合约代码！"},
        {"no option type", [this] { Choose("29", "AU.O"); }, "请选择期权类型！"},
        {"no delta",
         [this] {
             Choose("29", "AU.O");
             optionType->SetCurrentByData("C");
             delta->setCurrentIndex(-1);
         },
         "请选择Delta！"},
        {"a later row without validity",
         [this] {
             Choose("26", "AU.F");
             Fill("1M", "2.35", "300", "2.50", "300");
             Fill("3M", "", "", "2.60", "");
         },
         "请填写有效期！"},
        {"nothing checked",
         [this] {
             Choose("26", "AU.F");
             Fill("1M", "2.35", "300", "", "");
             table->ItemByKey(RowOf("1M"), "select")->setCheckState(Qt::Unchecked);
         },
         kFill},
        {"checked without prices",
         [this] {
             Choose("28", "AU.L");
             Fill("1M", "", "300", "", "300");
         },
         kFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        c.setUp();
        const auto boxes = Send();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], std::make_pair(std::string("提示"), std::string(c.box)));
        EXPECT_TRUE(Sent("4").empty());
        EXPECT_TRUE(table->rowCount() == 0 || Editable());
    }
}

// Every filled side of every checked row, the buy side first; option fields
// only for options, whatever the hidden choices hold. After the send the
// rows that went out are unchecked and the table takes no edit until a
// trade type rebuilds it.
TEST_F(OtcAddOpenPrice, SendsEachFilledSideOfTheCheckedRowsOnceAndCountsThem)
{
    Choose("29");
    optionType->SetCurrentByData("C");
    Choose("26", "AU.F");
    Fill("1M", "2.35", "300", "2.50", "600");
    Fill("BROKEN", "", "", "2.80", "900");
    Fill("3M", "2.60", "300", "", "");
    table->ItemByKey(RowOf("3M"), "select")->setCheckState(Qt::Unchecked);

    const auto boxes = Send();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::make_pair(std::string("提示"), std::string("发送成功：3条")));
    const auto adds = Sent("4");
    ASSERT_EQ(adds.size(), 3u);
    const Texts expected[] = {{"1M", "b", "2.35", "300"}, {"1M", "s", "2.50", "600"}, {"BROKEN", "s", "2.80", "900"}};
    for (size_t i = 0; i < adds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((Texts{adds[i].at("period"), adds[i].at("bs"), adds[i].at("price"), adds[i].at("valid_time")}),
                  expected[i]);
        EXPECT_EQ(adds[i].at("prod_code"), "AU.F");
        EXPECT_EQ(adds[i].at("otc_trade_type"), "26");
        for (const char* empty : {"option_type", "option_delta", "order_no", "local_order_no", "client_serial_no",
                                  "option_price_type"})
            EXPECT_EQ(adds[i].at(empty), "") << empty;
    }
    EXPECT_FALSE(Editable());
    EXPECT_FALSE(Checked("1M"));
    EXPECT_FALSE(Checked("BROKEN"));

    // A second press does not send the same quotes again.
    const auto again = Send();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].second, "请双击列表[买价]或[卖价]对应单元格填写报价信息，并选择需要发送的报价信息！");
    EXPECT_EQ(Sent("4").size(), 3u);

    Choose("28");
    EXPECT_TRUE(Editable());
    EXPECT_EQ(Column(table, "sellprice"), (Texts{"", ""}));
}

// An option quote carries its option type and delta.
TEST_F(OtcAddOpenPrice, AnOptionQuoteCarriesItsOptionTypeAndDelta)
{
    Choose("29", "AU.O");
    optionType->SetCurrentByData("P");
    delta->setCurrentIndex(1);
    Fill("1M", "18.5", "300", "", "");
    const auto boxes = Send();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].second, "发送成功：1条");
    const auto adds = Sent("4");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].at("option_type"), "P");
    EXPECT_EQ(adds[0].at("option_delta"), "50D");
    EXPECT_EQ(adds[0].at("otc_trade_type"), "29");
}

// A refused quote does not stop the others; the box lists only the refused
// ones, from the answer's first row, an option's with its delta and type.
TEST_F(OtcAddOpenPrice, RefusedQuotesAreListedAndTheOthersStillGoOut)
{
    comm.refuse = [](const StrMap& f) {
        if (f.at("bs") != "s")
            return std::string();
        return otctest::RefusedAdd(f, f.at("period") == "3M" ? "" : "超出范围");
    };
    Choose("26", "AU.F");
    Fill("1M", "2.35", "300", "2.50", "600");
    Fill("3M", "2.60", "300", "2.70", "300");
    auto boxes = Send();
    EXPECT_EQ(Sent("4").size(), 4u);
    ASSERT_EQ(boxes.size(), 1u);
    // The row's reason, else the answer's message.
    EXPECT_EQ(boxes[0].second, "以下报价信息发送失败：\n"
                               "交易合约：AU.F； 期限：1M； 买卖方向：卖； 价格：2.50； 失败原因：超出范围；\n"
                               "交易合约：AU.F； 期限：3M； 买卖方向：卖； 价格：2.70； 失败原因：公开报价失败；\n");
    EXPECT_FALSE(Checked("1M")) << "its buy side went out";

    Choose("29", "AU.O");
    optionType->SetCurrentByData("C");
    Fill("1M", "18.5", "300", "19.0", "300");
    boxes = Send();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].second, "以下报价信息发送失败：\n"
                               "交易合约：AU.O； 期限：1M； 买卖方向：卖； Delta：25D； 期权类型：看涨期权； "
                               "价格：19.0； 失败原因：超出范围；\n");
}

// A refusal whose answer lists no quote is described by the quote that was
// sent, with the answer's message as the reason.
TEST_F(OtcAddOpenPrice, ARefusalWithoutRowsIsDescribedByTheQuoteSent)
{
    comm.refuse = [](const StrMap&) { return std::string("#rsp_msg=报价超出允许的价格区间#"); };
    Choose("29", "AU.O");
    optionType->SetCurrentByData("P");
    Fill("1M", "18.5", "300", "", "");
    const auto boxes = Send();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].second, "以下报价信息发送失败：\n"
                               "交易合约：AU.O； 期限：1M； 买卖方向：买； Delta：25D； 期权类型：看跌期权； "
                               "价格：18.5； 失败原因：报价超出允许的价格区间；\n");
}

} // namespace
