// The chosen instruments shipped with the program are those the stand-in
// streams quotations for and those the offline demo data quotes after its
// login, in the stand-in's order, so the quotation board of a first login
// lists every instrument that moves and none that stays still.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/bankserver/CBrcServer.h"

namespace {

const std::string kResources = std::string(KORVANE_SOURCE_DIR) + "/resources/";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The records of key "inst" of section "01": code "｜" bourse "｜" "∧" each.
std::vector<std::string> ChosenOfBourse01(const std::string& text)
{
    std::vector<std::string> codes;
    const std::size_t section = text.find("\n[01]");
    const std::size_t key = text.find("\ninst=", section);
    if (section == std::string::npos || key == std::string::npos)
        return codes;
    const std::size_t end = text.find('\n', key + 1);
    const std::string value = text.substr(key + 6, end - key - 6);
    const std::string field = "｜";
    const std::string record = "∧";
    for (std::size_t at = 0; at < value.size();) {
        const std::size_t next = value.find(record, at);
        const std::string one = value.substr(at, next - at);
        const std::size_t bar = one.find(field);
        EXPECT_EQ(one.substr(bar + field.size()), "01" + field) << one;
        codes.push_back(one.substr(0, bar));
        if (next == std::string::npos)
            break;
        at = next + record.size();
    }
    return codes;
}

// The instruments of the quotations in the section the offline login plays.
std::set<std::string> OfflineQuoted(const std::string& text)
{
    std::set<std::string> codes;
    const std::size_t start = text.find("\n[default]");
    const std::size_t end = text.find("\n[", start + 1);
    const std::string section = text.substr(start, end - start);
    static const std::regex quotation("ApiName=onRecv(Spot|Defer|Forward)Quotation#instID=([^#]+)#");
    for (std::sregex_iterator it(section.begin(), section.end(), quotation), none; it != none; ++it)
        codes.insert((*it)[2]);
    return codes;
}

}  // namespace

TEST(DemoChosenInstrumentsTest, TheShippedChosenListIsWhatTheStandInAndTheOfflineDemoQuote)
{
    const std::vector<std::string> chosen = ChosenOfBourse01("\n" + ReadFile(kResources + "Setting/DIRUruvuvav.ini"));
    EXPECT_EQ(chosen, CBrcServer::Instruments());
    // The offline data is GBK text; instrument codes are ASCII in either form.
    EXPECT_EQ(std::set<std::string>(chosen.begin(), chosen.end()),
              OfflineQuoted(ReadFile(kResources + "Simulate/brc.ini")));
}
