// The request table of the customer-service area: every field of a code on
// the wire (unset ones empty, numbers "0"), the fixed and session values, the
// answers read by the table, and no password form in a packet log.

#include <gtest/gtest.h>

#include <set>

#include "ServiceTestSupport.h"
#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommLog.h"
#include "client/service/ServiceRecords.h"
#include "client/settings/CSysConfig.h"

namespace {

// Checks how requests are packed from the service-code table and how answers are read back through
// it. The packing tests call PackRequest directly and never send; the answer tests put scripted
// texts into `handler.replies` and then send. The account number expected in acct_no is the one
// the fixture logs in with. The last test changes the offline flag and the log sink, which are
// shared by the whole process, and restores both before its first assertion can end it.
StrMap Packed(const ServiceRequest& request)
{
    CReqPacket packet;
    PackRequest(request, packet);
    return packet.Fields();
}

class ServiceRecordsTest : public ServiceTest
{
};

TEST_F(ServiceRecordsTest, EveryFieldOfTheTableTravelsWithItsFixedOrSessionValue)
{
    // A field missing from `values` is still expected on the wire, but empty. 3101 and 9010 name
    // no acct_no here, so the session's customer must not be filled in for them.
    const struct
    {
        const char* code;
        std::map<std::string, std::string> values;  // the fields that are not empty
    } cases[] = {
        {"2022", {{"isNew", "1"}, {"oper_flag", "0"}, {"acct_no", kCustomer}}},
        {"G501", {{"oper_flag", "1"}, {"acct_no", kCustomer}}},
        {"K003", {{"oper_flag", "2"}, {"acct_no", kCustomer}}},
        {"3101", {{"oper_flag", "0"}}},
        {"9010", {{"oper_flag", "1"}}},
        {"2116", {{"oper_flag", "1"}, {"forgetFlag", "1"}}},
    };
    // Ties this list to the table: a code added there fails here until it gets its own case.
    ASSERT_EQ(ServiceRecords::All().size(), std::size(cases));
    for (const auto& c : cases) {
        const ServiceRecords::Code* def = ServiceRecords::Find(c.code);
        ASSERT_NE(def, nullptr) << c.code;
        const StrMap fields = Packed(ServiceRequest(c.code));
        // The equal count together with the lookup of each key below shows that no field outside
        // the table travels.
        EXPECT_EQ(fields.size(), def->request.size()) << c.code;
        for (const ServiceRecords::Field& field : def->request) {
            ASSERT_TRUE(fields.count(field.key)) << c.code << " " << field.key;
            const auto expected = c.values.find(field.key);
            EXPECT_EQ(fields.at(field.key), expected == c.values.end() ? std::string() : expected->second)
                << c.code << " " << field.key;
        }
    }
    // The caller's value wins only where the table lets the caller set it.
    const StrMap set = Packed(ServiceRequest("K003").SetInt("oper_flag", 9).Set("acct_no", "other").Set("dy_password", "1"));
    // K003 fixes oper_flag at 2 and takes acct_no from the session, so the 9 and "other" set above
    // are dropped, while dy_password is the caller's and goes through.
    EXPECT_EQ(set.at("oper_flag"), "2");
    EXPECT_EQ(set.at("acct_no"), kCustomer);
    EXPECT_EQ(set.at("dy_password"), "1");
    // A code the table does not know packs no fields at all.
    EXPECT_TRUE(Packed(ServiceRequest("0000")).empty());
}

TEST_F(ServiceRecordsTest, FieldsGoOnTheWireInTheOrderOfTheirNames)
{
    CReqPacket packet;
    PackRequest(ServiceRequest("K003"), packet);
    // An empty field keeps its name and equals sign, so it differs on the wire from a field that
    // was left out.
    EXPECT_EQ(packet.Encode(), "#acct_no=1000000001#dy_password=#exch_pwd=#fund_pwd=#oper_flag=2#");
    CReqPacket transfer;
    PackRequest(ServiceRequest("3101").SetInt("oper_flag", 5), transfer);
    // The order is by bytes: o_term_type comes before oper_flag because '_' (0x5F) is smaller than
    // 'p' (0x70). The 5 travels because 3101 leaves oper_flag to the caller; unset it would be
    // "0".
    EXPECT_EQ(transfer.Encode(),
              "#access_way=#acct_no=#branch_id=#ch_fund_pwd=#exch_bal=#fund_pwd=#grade_id=#o_term_type=#oper_flag=5#"
              "random_num=#remark=#send_stat=#serial_no=#settle_bank_no=#");
}

TEST_F(ServiceRecordsTest, AnswersAreReadByTheTable)
{
    handler.replies["2116"] = Ok("acct_no=1000000001#exch_pwd=e99a#ch_exch_pwd=c1#forgetFlag=1#other=x#");
    ServiceAnswer reset;
    ASSERT_EQ(SendServiceRequest(reset, ServiceRequest("2116"), 3), 0);
    EXPECT_EQ(reset.Field("acct_no"), kCustomer);
    EXPECT_EQ(reset.Field("exch_pwd"), "e99a");
    EXPECT_EQ(reset.Field("ch_exch_pwd"), "c1");
    EXPECT_EQ(reset.Field("other"), "");  // not in the table

    handler.replies["3101"] = Ok("htm_result=" + SetText({"o_date", "exch_bal"}, {{"20240105 10:00:00.1", "5.00"}}) + "#");
    ServiceAnswer flow;
    ASSERT_EQ(SendServiceRequest(flow, ServiceRequest("3101").SetInt("oper_flag", 5), 3), 0);
    ASSERT_EQ(flow.Table("htm_result").RowCount(), 1u);
    EXPECT_EQ(flow.Table("htm_result").GetString(0, "exch_bal"), "5.00");
    // A table the answer did not bring reads as one with no rows, not as an error.
    EXPECT_EQ(flow.Table("htm_branch_info").RowCount(), 0u);

    // Refused gives result 0 and marks the refusal only in the answer code, so the unjudged send
    // returns 0 and leaves code and text to the caller.
    handler.replies["9010"] = Refused("no branches");
    ServiceAnswer branches;
    EXPECT_EQ(SendServiceRequestUnjudged(branches, ServiceRequest("9010")), 0);  // an answer came
    EXPECT_EQ(branches.rsp_code, "HJ000001");
    EXPECT_EQ(branches.rsp_msg, "no branches");
}

TEST_F(ServiceRecordsTest, NoPasswordFormReachesAPacketLog)
{
    std::vector<std::string> lines;
    // The sink holds a reference to `lines`, so it has to be taken off before this test's locals
    // go away.
    CommLog::SetSink([&lines](int, const std::string& line) { lines.push_back(line); });
    // Offline every request is logged before the demo data answers it.
    CSysConfig::Instance().SetOffline(true);
    ServiceAnswer answer;
    // Every secret value holds the same marker, SECRET, so one search per line finds a leak from
    // any field.
    SendServiceRequest(answer,
                       ServiceRequest("2022")
                           .SetInt("oper_flag", 1)
                           .Set("old_exch_pwd", "SECRET-old-md5")
                           .Set("exch_pwd", "SECRET-new-md5")
                           .Set("old_ch_exch_pwd", "SECRET-old-sm3")
                           .Set("ch_exch_pwd", "SECRET-new-sm3")
                           .Set("old_fund_pwd", "SECRET-old-fund")
                           .Set("fund_pwd", "SECRET-new-fund")
                           .Set("random_num", "SECRET-random"),
                       3);
    SendServiceRequest(answer, ServiceRequest("G501").Set("old_pwd", "SECRET-take-old").Set("new_take_pwd", "SECRET-take"),
                       3);
    CSysConfig::Instance().SetOffline(false);
    // The answer of a reset carries the password forms the server keeps.
    CommLog::LogPacket(__func__, __LINE__, CommLog::kProInfo, "rsp", "2116",
                       "#rsp_msg=ok#acct_no=1000000001#exch_pwd=SECRET-reset#ch_exch_pwd=SECRET-reset-sm3#");
    CommLog::SetSink(nullptr);
    ASSERT_GE(lines.size(), 3u);
    int masked = 0;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        // The search moves on by one character, so a longer run counts more than once: eight stars
        // give three hits. The total is therefore only compared as a lower bound.
        for (size_t at = line.find("******"); at != std::string::npos; at = line.find("******", at + 1))
            ++masked;
    }
    // Seven forms from 2022, two from G501 and two from the 2116 answer.
    EXPECT_GE(masked, 7 + 2 + 2);
}

}  // namespace
