// The public best-quote board: its tabs, the rows built from the instruments
// and periods, and quote updates, also after a header sort and after the
// board was closed.

#include <gtest/gtest.h>

#include "tests/client/otc/refdata/OtcRefTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/CMessageBus.h"
#include "client/otc/refdata/COtcPublicQtDlg.h"
#include "client/otc/refdata/CSfsPublicQt.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcPublicQuote.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"

#include <QHeaderView>
#include <QPointer>
#include <QTabWidget>

namespace {

using otctest::InstAnswer;
using otctest::PeriodAnswer;
using Texts = std::vector<std::string>;

// Fixture that feeds one set of instruments and periods to the managers and opens the board on it.
// The rows expected from it are instruments times periods, plus one BROKEN row per instrument: two
// swaps with 1W, 1M and BROKEN give 6 rows, and one option with 1M and BROKEN, each as PUT and
// CALL at 50D and 25D, gives 8.
class OtcQuoteBoard : public otctest::RefDataTest
{
protected:
    OtcQuoteBoard()
    {
        EnsureGuiApp();
        CSysConfig::Instance().Load();
        comm.Set("I101", InstAnswer({{"AU.W", "黄金掉期", "27", "", ""},
                                     {"AG.W", "白银掉期", "27", "", ""},
                                     {"AU.O", "黄金期权", "29", "", ""}}));
        comm.Set("I301", PeriodAnswer({{"27", "1W", "20240112"}, {"27", "1M", "20240205"},
                                       {"29", "1M", "20240205"}}));
        // The order matters: the answers have to be set before LoadAll asks for them, and the
        // managers loaded before the board is constructed, as the tests read its rows without a
        // further load.
        OtcMgr::Instance().LoadAll();
        dialog = new COtcPublicQtDlg();
    }
    // A test may have closed the board already. The QPointer is then null and the delete does
    // nothing; otherwise the board goes before the base fixture empties the managers.
    ~OtcQuoteBoard() override { delete dialog.data(); }

    // Reads the cells from top to bottom as the table stands now, so a sort changes the order of
    // the result.
    static Texts Column(const GtTableWidget* table, const char* id)
    {
        Texts texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts.push_back(table->CellText(row, id).toStdString());
        return texts;
    }
    GtTableWidget* Tab(int index) const { return dialog->Board(index)->Table(); }

    QPointer<COtcPublicQtDlg> dialog;
};

TEST_F(OtcQuoteBoard, TabsAndRowsPerInstrumentAndPeriod)
{
    EXPECT_EQ(dialog->windowTitle(), "公开报价最优行情");
    EXPECT_EQ(dialog->size(), QSize(959, 650));
    ASSERT_EQ(dialog->Tabs()->count(), 3);
    EXPECT_EQ(dialog->Tabs()->tabText(0), "即远掉");
    EXPECT_EQ(dialog->Tabs()->tabText(1), "拆借");
    EXPECT_EQ(dialog->Tabs()->tabText(2), "期权");

    EXPECT_EQ(Column(Tab(0), "pos"), (Texts{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Column(Tab(0), "instID"),
              (Texts{"AU.W 1W", "AU.W 1M", "AU.W BROKEN", "AG.W 1W", "AG.W 1M", "AG.W BROKEN"}));
    EXPECT_EQ(Tab(1)->rowCount(), 0) << "no lending instrument";
    const Texts option = Column(Tab(2), "instID");
    // The order is period, then PUT before CALL, then 50D before 25D, which puts 1M CALL 25D at
    // row 3.
    EXPECT_EQ(option, (Texts{"AU.O 1M PUT 50D", "AU.O 1M PUT 25D", "AU.O 1M CALL 50D", "AU.O 1M CALL 25D",
                             "AU.O BROKEN PUT 50D", "AU.O BROKEN PUT 25D", "AU.O BROKEN CALL 50D",
                             "AU.O BROKEN CALL 25D"}));
    // Without a quote every quote cell shows "-", and "period" on the first tabs.
    for (const char* id : {"period", "bidPrice", "askOrderNo", "localNo"})
        EXPECT_EQ(Column(Tab(0), id), Texts(6, "-")) << id;
    EXPECT_EQ(Column(Tab(2), "bidPrice"), Texts(8, "-"));
    EXPECT_EQ(Tab(2)->CellText(0, "period"), QString()) << "no period column on the option tab";
}

// A period of spot and of forward is a swap period twice, and two
// instruments may share a code: each row text is built once, so no row stays
// without the quote of its text.
TEST_F(OtcQuoteBoard, EachRowTextHasOneRowAndTakesItsQuote)
{
    // The board of the constructor goes first, so that no board is open while the managers are
    // emptied and loaded again.
    delete dialog.data();
    comm.Set("I101", InstAnswer({{"AU.W", "黄金掉期", "27", "", ""},
                                 {"AU.W", "黄金掉期二", "27", "", ""},
                                 {"AU.O", "黄金期权", "29", "", ""},
                                 {"AU.O", "黄金期权二", "29", "", ""}}));
    // Without merging, each AU.W would get 1M twice, 3M and BROKEN, 8 rows for the two; 3 are
    // expected. The options would come to 2 x 3 x 4 = 24 rows instead of 8.
    comm.Set("I301", PeriodAnswer({{"25", "1M", "20240205"}, {"26", "1M", "20240205"}, {"26", "3M", "20240405"},
                                   {"29", "1M", "20240205"}, {"29", "1M", "20240205"}}));
    OtcMgr::Instance().Clear();
    OtcMgr::Instance().LoadAll();
    dialog = new COtcPublicQtDlg();
    EXPECT_EQ(Column(Tab(0), "instID"), (Texts{"AU.W 1M", "AU.W 3M", "AU.W BROKEN"}));
    EXPECT_EQ(Column(Tab(0), "pos"), (Texts{"1", "2", "3"}));
    EXPECT_EQ(Tab(2)->rowCount(), 8);

    OtcPublicQuote quote;
    quote.rowText = "AU.W 1M";
    quote.bidPrice = "452.30";
    // The record travels as a bare pointer to a local. The cell is read on the next line with no
    // event loop in between, so the board has to take the quote over during Publish.
    CMessageBus::Instance().Publish(OtcBusMsg::kSfsPublicQuote, reinterpret_cast<WPARAM>(&quote), 0, 0);
    EXPECT_EQ(Column(Tab(0), "bidPrice"), (Texts{"452.30", "-", "-"}));
}

TEST_F(OtcQuoteBoard, QuotesLandInTheRowThatShowsTheirText)
{
    OtcPublicQuote quote;
    quote.rowText = "AG.W 1M";
    quote.period = "1M";
    quote.bidPrice = "5700";
    quote.bidSeatID = "001700";
    quote.bidMemberAbbrID = "甲银行";
    CMessageBus::Instance().Publish(OtcBusMsg::kSfsPublicQuote, reinterpret_cast<WPARAM>(&quote), 0, 0);
    GtTableWidget* swaps = Tab(0);
    // Rows count from 0: AU.W holds rows 0 to 2 and AG.W 1W is row 3, so AG.W 1M is row 4 and
    // shows pos 5.
    EXPECT_EQ(swaps->CellText(4, "bidPrice"), "5700");
    EXPECT_EQ(swaps->CellText(4, "bidMemberAbbrID"), "甲银行");
    EXPECT_EQ(swaps->CellText(4, "period"), "1M");
    EXPECT_EQ(swaps->CellText(4, "askPrice"), "-") << "an empty ask";
    EXPECT_EQ(swaps->CellText(4, "askSeatID"), "-");

    // After a sort by the row text the row has moved; the quote follows it.
    swaps->sortByColumn(swaps->horizontalHeader()->logicalIndex(1), Qt::AscendingOrder);
    quote.bidPrice = "5701";
    CMessageBus::Instance().Publish(OtcBusMsg::kSfsPublicQuote, reinterpret_cast<WPARAM>(&quote), 0, 0);
    // In ascending text order "AG.W 1M" stands ahead of "AG.W 1W" and of the AU.W rows, so the row
    // is searched by its text instead of taken by number.
    const int row = swaps->FindRow(0, "instID", "AG.W 1M");
    ASSERT_GE(row, 0);
    EXPECT_NE(row, 4);
    EXPECT_EQ(swaps->CellText(row, "bidPrice"), "5701");
    EXPECT_EQ(swaps->CellText(row, "pos"), "5") << "pos stays as built";

    // The option board never writes "period"; unknown rows and null records change nothing.
    OtcPublicQuote option;
    option.rowText = "AU.O 1M CALL 25D";
    option.period = "1M";
    option.askPrice = "3.2";
    CMessageBus::Instance().Publish(OtcBusMsg::kOptionPublicQuote, reinterpret_cast<WPARAM>(&option), 0, 0);
    EXPECT_EQ(Tab(2)->CellText(3, "askPrice"), "3.2");
    OtcPublicQuote unknown;
    unknown.rowText = "XX 1M";
    unknown.bidPrice = "1";
    CMessageBus::Instance().Publish(OtcBusMsg::kSfsPublicQuote, reinterpret_cast<WPARAM>(&unknown), 0, 0);
    CMessageBus::Instance().Publish(OtcBusMsg::kSfsPublicQuote, 0, 0, 0);
    EXPECT_EQ(swaps->rowCount(), 6);
    // Compares whole cell texts, so 5701 in the AG.W 1M row does not count as the price of the
    // unknown row.
    for (const std::string& text : Column(swaps, "bidPrice"))
        EXPECT_NE(text, "1");

    // A closed board leaves the bus.
    dialog->close();
    // A deletion posted by the close waits for an event loop, which the test does not run. Sending
    // the DeferredDelete events by hand destroys the board here, and the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(CMessageBus::Instance().SubscriberCount(OtcBusMsg::kSfsPublicQuote), 0u);
    // With no subscriber left, a further quote must pass without reaching the destroyed board.
    CMessageBus::Instance().Publish(OtcBusMsg::kSfsPublicQuote, reinterpret_cast<WPARAM>(&quote), 0, 0);
}

} // namespace
