// The request and result lines that the business manager logs for every
// request.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ApiTestUtil.h"
#include "api/settings/CComGlobal.h"
#include "api/settings/CGlobal.h"

namespace {

// (kind, log number) of every numbered request or result line, in log order.
std::vector<std::pair<std::string, std::string>> NumberedLines(const std::vector<std::string>& lines)
{
    // A line counts when its first ":[" is followed by four characters and "]". In ":[0002] 接收请求
    // ..." the number starts at open + 2, "]" is at open + 6 and the text starts at open + 8.
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& line : lines) {
        const size_t open = line.find(":[");
        // The size check comes first, so that reading open + 6 and cutting at open + 8 stay inside
        // the line.
        if (open == std::string::npos || line.size() < open + 8 || line[open + 6] != ']') continue;
        const std::string number = line.substr(open + 2, 4);
        const std::string rest = line.substr(open + 8);
        if (rest.rfind("接收请求 ", 0) == 0) out.emplace_back("request", number);
        if (rest.rfind("处理结果 ", 0) == 0) out.emplace_back("result", number);
    }
    return out;
}

TEST(RequestLog, RequestAndResultOfOneRequestShareItsNumber)
{
    if (CLogger::Instance()->IsStarted()) {
        GTEST_SKIP() << "the process logger was started by an earlier test";
    }
    ScopedTempDir dir;
    dir.Write("Api.cfg",
              "session_timeout=-1\n"
              "print_req_seq=1\n"
              "logger.type=net\n"
              "logger.net.device=netlog\n"
              "logger.net.level=E_PROINFO\n");
    CGlobal global;
    CComGlobal com;
    CBusiMgr mgr(global, com);
    // The collector joins after this call, so the expected list starts at 0002.
    ASSERT_EQ(0, Call(mgr, "", "0001", "#ip_info=h:1#").result);  // takes number 0001

    LineCollector collector;
    CNetLogDev* net = ProcessNetLogDevice();
    ASSERT_NE(nullptr, net);
    net->Subscribe(&collector);
    Call(mgr, "", "0005", "#org_str=a#");
    // Without org_str the request is refused, yet it must still use up a number and log both
    // lines.
    Call(mgr, "", "0005", "#other=1#");
    Call(mgr, "", "0003", "");
    net->Unsubscribe(&collector);

    // Comparing the full list in order also catches a skipped number, a doubled line or a result
    // logged before its request.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"request", "0002"}, {"result", "0002"}, {"request", "0003"},
        {"result", "0003"},  {"request", "0004"}, {"result", "0004"},
    };
    EXPECT_EQ(expected, NumberedLines(collector.Lines()));
}

}  // namespace
