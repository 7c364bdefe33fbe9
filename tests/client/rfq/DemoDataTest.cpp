// The offline demo data of margin RFQ: the answers of Simulate/Data.ini decode
// into the RFQ tables, and the pushes of Simulate/brc.ini reach the stores.

#include <gtest/gtest.h>

#include "tests/client/BrcTestSupport.h"
#include "tests/client/rfq/RfqTestSupport.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/IniMap.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/OrderMgrRfq.h"
#include "client/rfq/QuoteMgrRfq.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/rfq/RfqMgr.h"
#include "client/rfq/RfqRequests.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Lines of each section of an INI-like file.
std::map<std::string, std::vector<std::string>> Sections(const std::string& path)
{
    // Lines ahead of the first header gather under the empty name, a header met twice adds to the
    // same section, and a file that cannot be opened gives an empty map.
    std::map<std::string, std::vector<std::string>> sections;
    std::ifstream in(path);
    std::string line;
    std::string current;
    while (std::getline(in, line)) {
        // With a carriage return left at the end, the test for a closing bracket below would miss
        // the headers of a file with Windows line ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A header needs at least one character between the brackets: "[R101_1]" has 8 characters
        // and gives the 6 from position 1, "R101_1", while "[]" is kept as an ordinary line.
        if (line.size() > 2 && line.front() == '[' && line.back() == ']')
            current = line.substr(1, line.size() - 2);
        else if (!line.empty() && line[0] != '#')
            sections[current].push_back(line);
    }
    return sections;
}

// Returns what follows the first "rsp_body=" line prefix, which is 9 characters long, or an empty
// text when no line begins that way.
std::string Body(const std::vector<std::string>& lines)
{
    for (const std::string& l : lines)
        if (l.rfind("rsp_body=", 0) == 0)
            return l.substr(9);
    return {};
}

TEST(RfqDemoData, AnswersFillTheTables)
{
    auto data = Sections(std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/Data.ini");
    FakeCommHandler comm;
    // The sections carry the request code plus "_1", so R101 reads "R101_1". A section that is
    // absent gives an empty body, and the checks below then fail.
    for (const char* code : {"R101", "R414", "R416"})
        comm.answers[code] = {0, "00000000", Body(data[std::string(code) + "_1"])};
    // The answers must be in place before this call, since it takes its instruments and tenors
    // from them through the fake handler.
    RfqMgr::Instance().LoadRefData();
    EXPECT_EQ(InstMgrRfq::Instance().GetAll().size(), 3u);
    EXPECT_EQ(InstMgrRfq::Instance().GetInstNo("Au99.99_RFQ"), "1001");
    EXPECT_EQ(RfqMgr::Instance().GetTenorNames(),
              (std::vector<std::string>{"TODAY", "TOM", "SPOT", "1M", "3M", "Broken"}));
    EXPECT_EQ(RfqMgr::Instance().GetDueDate("SPOT"), "20261221");
    RspR416 user;
    ASSERT_EQ(RfqApi::QueryLoginUser(user, ReqR416(), "", 3), 0);
    // Only the shape of the login answer is checked here: a seat number of six characters and two
    // rows of traders.
    EXPECT_EQ(user.seatID.size(), 6u);
    EXPECT_EQ(user.htm_trader_id_detail.RowCount(), 2u);
}

TEST(RfqDemoData, PushesReachTheStores)
{
    auto brc = Sections(std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/brc.ini");
    // Set up before the first push, so that the counts below cover the whole replay.
    BusRecorder bus({RfqBusMsg::kStdQuote, RfqBusMsg::kUnStdQuote, RfqBusMsg::kUnStdMatch, RfqBusMsg::kInstState,
                     RfqBusMsg::kOrder, RfqBusMsg::kMatch, RfqBusMsg::kCancel});
    rfqtest::QueueReset queue;
    // The order store is a singleton, so orders left by an earlier test in the same process would
    // still be in it.
    OrderMgrRfq::Instance().Clear();
    QuoteMgrRfq& quotes = QuoteMgrRfq::GetInstance();
    OrderMgrRfq& orders = OrderMgrRfq::Instance();
    // The sections are replayed in this order and their lines in file order. Each line is one
    // packet, and its api name picks the store method; a name without a branch is passed over.
    for (const char* section : {"default", "rfqboards", "rfqorder", "rfqcancel", "rfqrefused"}) {
        for (const std::string& text : brc[section]) {
            CBroadcastPacket p;
            p.Decode(text);
            const std::string api = p.GetApiName();
            if (api == "onRecvRfqQuotationStd")
                quotes.OnRecvStdQuotation(p);
            else if (api == "onRecvRfqQuotationUnStd")
                quotes.OnRecvUnStdQuotation(p);
            else if (api == "onRecvRfqQuotationUnStdMatch")
                quotes.OnRecvUnStdMatch(p);
            else if (api == "onRecVtidsTRfqBaseB972")
                quotes.OnRecvInstState(p);
            else if (api == "onReqVtidsT200" || api == "onRecVtCBonRspT201" || api == "onRecVtCBonRtnT202")
                orders.OnOrderPush(p);
            else if (api == "onRecVtCBonRspT211" || api == "onRecVtCBonRtnT212")
                orders.OnCancelPush(p);
            else if (api == "onRecVtCBonRtnT222")
                orders.OnMatchPush(p);
        }
    }
    // The first four counts are lower bounds, so the demo file may gain quotes and states without
    // breaking the test; matches and cancels must be exact.
    EXPECT_GE(bus.Count(RfqBusMsg::kStdQuote), 33);
    EXPECT_GE(bus.Count(RfqBusMsg::kUnStdQuote), 10);
    EXPECT_GE(bus.Count(RfqBusMsg::kUnStdMatch), 2);
    EXPECT_GE(bus.Count(RfqBusMsg::kInstState), 2);
    EXPECT_EQ(bus.Count(RfqBusMsg::kMatch), 2);  // two parts under two match numbers
    EXPECT_EQ(bus.Count(RfqBusMsg::kCancel), 2);  // the cancel's answer and its return

    RfqStdQuote packed;  // a compact line without an ask
    packed.key.instID = "Au99.99_RFQ";
    packed.key.dueDate = "20270118";
    // The lookup takes the key from the object it is given and fills the rest of that same object.
    // A single-date quote leaves farDueDate unset, whereas the swap below needs both dates.
    ASSERT_TRUE(quotes.GetStdQuote(packed));
    EXPECT_TRUE(IsRfqMissing(packed.ask[0].price));
    EXPECT_EQ(packed.ask[0].lots, kRfqNoVolume);
    EXPECT_DOUBLE_EQ(packed.singleWeight, 1000);

    RfqStdQuote swap;  // a swap quoted below zero
    swap.key.instID = "Au99.99_RFQ";
    swap.key.dueDate = "20261221";
    swap.key.farDueDate = "20270118";
    ASSERT_TRUE(quotes.GetStdQuote(swap));
    // A negative price is a real price for a swap and must not be taken for a missing one. The ask
    // of -1.5 still lies above the bid of -1.55.
    EXPECT_DOUBLE_EQ(swap.ask[0].price, -1.5);
    EXPECT_DOUBLE_EQ(swap.bid[0].price, -1.55);

    RfqOrderInfo order;
    // The accessor gives a reference, so assigning to it sets the key that GetOrder searches by.
    // The same object serves for the second order once its number is changed.
    order.quoteLocalOrderNo() = "RFQ00000901";
    ASSERT_TRUE(orders.GetOrder(order));
    // State "d" is a cancelled order, and the exchange number is still there after the cancel
    // messages. The second order ends in "2", a failed one.
    EXPECT_EQ(order.orderStatus(), "d");
    EXPECT_EQ(order.quoteOrderNo(), "R000000000000901");
    order.quoteLocalOrderNo() = "RFQ00000902";
    ASSERT_TRUE(orders.GetOrder(order));
    EXPECT_EQ(order.orderStatus(), "2");
    // Leaves the shared store empty for the tests that follow.
    orders.Clear();
}

}  // namespace
