// The public quotes of the stand-in's answers file and of the offline demo
// data: the login answer's code tables name every code the own-quote list
// shows, spot has its "SPOT" period, and the add and cancel are answered.

#include <gtest/gtest.h>

#include "tests/client/otc/flows/OpenPriceTestSupport.h"

#include "client/comm/CAlmList.h"
#include "client/comm/TextCodec.h"
#include "client/otc/flows/COtcOpenPriceDlg.h"

#include <QPushButton>

#include <algorithm>
#include <map>

namespace {

// One answers file and how its text is reached: the section with the login answer, the key that
// holds the text in each section, and whether that text is GBK without the leading "#" the client
// expects.
struct Source
{
    const char* file;
    const char* login;
    const char* bodyKey;
    bool gbk;
};
const Source kSources[] = {
    {"/resources/bankserver_data/answers.ini", "8001", "body", true},
    {"/resources/Simulate/Data.ini", "8001_1", "rsp_body", false},
};

class OpenPriceData : public otctest::OpenPriceTest
{
protected:
    // A section's answer text as the client reads it (UTF-8, "#" first);
    // empty when the file lacks it.
    static std::string Body(const Source& source, const char* name)
    {
        const auto sections = otctest::IniSections(std::string(KORVANE_SOURCE_DIR) + source.file);
        const auto section = sections.find(name);
        // A missing section or key gives an empty text instead of an exception from at(), so the
        // caller's own expectation fails and names the file.
        if (section == sections.end() || !section->second.count(source.bodyKey))
            return std::string();
        std::string body = section->second.at(source.bodyKey);
        if (source.gbk) {
            // The "#" lets the first field be found like the others: a search for "#rsp_msg=" also
            // matches when rsp_msg opens the body.
            body = "#" + body;
            Util::GbkToUtf8(body);
        }
        return body;
    }
};

TEST_F(OpenPriceData, TheListShowsEveryCodeOfTheQuotesByItsDescription)
{
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.file);
        CAlmList codes;
        otctest::Packet(Body(source, source.login)).GetListByName("alm_code_table_list", codes);
        CCodeTableMgr::Instance().Init(&codes);
        comm.Set("I401_1", Body(source, "I401_1"));
        // The window lives for one pass of the loop and owns the dialog, so the first file's
        // dialog is gone before the second file is read.
        QWidget main;
        auto* dialog = new COtcOpenPriceDlg(&main);
        dialog->findChild<QPushButton*>(QStringLiteral("BtnQuery"))->click();
        const auto* table = dialog->findChild<GtTableWidget*>(QStringLiteral("tableWidget"));
        // An assertion, because the row 0 read below needs at least one row.
        ASSERT_GE(table->rowCount(), 2);
        // Each coded column, with the raw codes it must not show.
        const std::map<const char*, std::vector<std::string>> coded = {
            {"otc_trade_type", {"25", "26", "27", "28", "29"}}, {"bs", {"b", "s"}},
            {"option_priceoffer_type", {"1", "2"}},             {"Entr_stat", {"1", "2", "3", "4"}},
            {"e_term_type", {"03"}},                            {"Cancel_flag", {"0", "1"}},
        };
        // The comparison is on the whole cell: in column "bs" a cell "b" fails, while a
        // description passes.
        for (const auto& [column, raw] : coded)
            for (const std::string& text : Column(table, column))
                EXPECT_EQ(std::find(raw.begin(), raw.end(), text), raw.end()) << column << " " << text;
        const std::vector<std::string> options = Column(table, "option_type");
        EXPECT_NE(std::find(options.begin(), options.end(), "看涨期权"), options.end());
        EXPECT_FALSE(Column(table, "order_no")[0].empty());
    }
}

TEST_F(OpenPriceData, SpotHasItsSpotPeriodAndAddsAndCancelsAreAnswered)
{
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.file);
        // The fixture has already loaded a "SPOT" period for type "25". Without clearing, that one
        // could satisfy the check even if the file had none.
        OtcMgr::Instance().Clear();
        COtcDataMgr::Instance().Clear();
        comm.Set("I101", Body(source, "I101_1"));
        comm.Set("I301", Body(source, "I301_1"));
        OtcMgr::Instance().LoadAll();
        std::vector<std::string> periods;
        COtcDataMgr::Instance().GetPeriods("25", periods);
        EXPECT_NE(std::find(periods.begin(), periods.end(), "SPOT"), periods.end());
        for (const char* name : {"I401_4", "I401_5"}) {
            // A missing section comes back as an empty body, so both searches below fail for it.
            const std::string body = Body(source, name);
            EXPECT_NE(body.find("#rsp_msg="), std::string::npos) << name;
            EXPECT_NE(body.find("#htm_open_price_list="), std::string::npos) << name;
        }
    }
}

} // namespace
