// The offline demo section "otcflows" played through the broadcast handlers
// into both flow tables: what the demo customer sees of each side.

#include "tests/client/otc/flows/FlowTestSupport.h"
#include "tests/client/otc/OtcTestSupport.h"

#include "client/comm/BrcHandler.h"
#include "client/otc/flows/CQpTradeDlgEx.h"
#include "client/otc/flows/CQpTradeInfoRecvFlowDlg.h"
#include "client/otc/flows/CQpTradeInfoSendFlowDlg.h"

#include <fstream>

using namespace flowtest;

namespace {

// The lines of a section of the demo broadcasts.
std::vector<std::string> BrcLines(const std::string& section)
{
    // A file that cannot be opened yields no lines at all, which the caller catches by asserting
    // that the list is not empty.
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/brc.ini");
    std::vector<std::string> lines;
    std::string line, current;
    while (std::getline(in, line)) {
        // Section names compare exactly and without their brackets, so "[otcflows]" sets the
        // current section to "otcflows". Blank lines and lines starting with "#" are skipped.
        if (line.size() > 2 && line.front() == '[' && line.back() == ']')
            current = line.substr(1, line.size() - 2);
        else if (current == section && !line.empty() && line[0] != '#')
            lines.push_back(line);
    }
    return lines;
}

class FlowDemoData : public FlowFixture
{
};

TEST_F(FlowDemoData, EachKindShowsOnItsSideWithItsRepliesAndStates)
{
    CGlobalMgr::Instance().SetLoginUserId("1001000001"); // the demo customer
    // The code tables of the demo login answer: states read as the customer reads them.
    ASSERT_TRUE(otctest::LoadShippedCodeTables(false));
    // The tables must exist before the first packet is played, because they take their rows from
    // the messages that the handlers publish.
    CQpTradeDlgEx flows;
    const std::vector<std::string> lines = BrcLines("otcflows");
    ASSERT_FALSE(lines.empty());
    for (const std::string& text : lines) {
        // Each demo line starts with eight decimal digits giving the number of bytes after them: a
        // line of 128 bytes must start with "00000120". Editing a line's text means updating this
        // number, and multi-byte characters count with all their bytes.
        ASSERT_EQ(std::stoul(text.substr(0, 8)), text.size() - 8) << text;
        BrcHandler::OnRevPacket(text);
    }
    QCoreApplication::processEvents();

    const CQpTradeInfoSendFlowDlg& sent = *flows.SendFlow();
    const CQpTradeInfoRecvFlowDlg& received = *flows.RecvFlow();
    auto row = [](const CQpTradeInfoBaseFlowDlg& flow, const std::string& orderNo) {
        // The demo's local numbers are the order numbers with an "F" in front. A negative result
        // means that the table has no such row.
        return flow.FindRowByLocalOrderNo("F" + orderNo);
    };
    // One inquiry of the customer per trade kind: it must be in the sent table and absent from the
    // received one.
    for (const char* type : {"25", "28", "29"}) {
        const std::string own = std::string("OTC") + type + "S0001";
        const int r = row(sent, own);
        ASSERT_GE(r, 0) << own;
        EXPECT_LT(row(received, own), 0) << own;
        const GtTableWidget* table = sent.Table();
        EXPECT_EQ(table->GetCellText(r, "state"), "已接受") << own;
        EXPECT_EQ(table->GetCellText(r, "seatID[1]"), "001700") << own;
        EXPECT_EQ(table->GetCellText(r, "bidState[1]"), "待处理") << own;
        EXPECT_EQ(table->GetCellText(r, "bidState[2]"), "已接受") << own;
        EXPECT_EQ(table->GetCellText(r, "seatID[3]"), "") << own << ": another account's reply";
    }
    EXPECT_LT(row(sent, "OTC25X0001"), 0) << "the refused inquiry is gone";

    const int lend = row(received, "OTC28R0001");
    ASSERT_GE(lend, 0);
    // Price, rate and option money share one column in the received table, and a lending rate
    // reads there in percent.
    EXPECT_EQ(received.Table()->GetCellText(lend, "SpotPrice/annualrate/optionMoney"), "4.30");
    EXPECT_EQ(received.Table()->GetCellText(lend, "interest"), "2.00");
    EXPECT_EQ(received.Table()->GetCellText(lend, "state"), "待处理");
    EXPECT_EQ(received.Table()->GetCellText(lend, "bidState"), "待处理");
    EXPECT_GE(row(received, "OTC25R0001"), 0);
    EXPECT_LT(row(received, "OTC29R0001"), 0) << "answered by another account";
}

} // namespace
