/*
 * Checks the lists of selected instruments, read from an ini file with one section per bourse. The
 * fixture puts four instruments into the shared CInstMgr and then loads the file; the lists come
 * back with the display codes of that table and are filtered by its market ids. Loading again
 * replaces the groups the new file holds and leaves the others as they were.
 */
#include "tests/client/comm/TempDir.h"

#include "client/refdata/CInstMgr.h"
#include "client/refdata/COptionalInstMgr.h"

#include <gtest/gtest.h>

namespace {

// The display code is part of the text because it comes from the instrument table and not from the
// ini file.
std::vector<std::string> Codes(const std::vector<InsInfo>& keys)
{
    std::vector<std::string> codes;
    for (const InsInfo& k : keys)
        codes.push_back(k.prodCode + "/" + k.bourseId + "/" + k.instCode);
    return codes;
}

class SelectedInsts : public ::testing::Test
{
protected:
    SelectedInsts()
    {
        CInstMgr::Instance().ClearInsts();
        for (auto [code, market] : {std::pair<const char*, const char*>{"Au(T+D)", "02"}, {"Au99.99", "00"},
                                    {"Au(T+5)", "01"}, {"iAu99.99", "10"}}) {
            InstRecord record;
            record.key = InsInfo(code);
            // Au(T+D) alone gets a display code unlike its product code, so the output shows
            // whether the table was consulted.
            record.key.instCode = std::string(code) == "Au(T+D)" ? "AU-TD" : code;
            record.inst_code = record.key.instCode;
            record.market_id = market;
            CInstMgr::Instance().AddInst(record);
        }
        // The file holds the odd cases: XX is not in the table, au2406 names no bourse, section 05
        // repeats an instrument of 01, and the last section has no list at all.
        path = dir.Write("DIRUruvuvav.ini",
                         "[01]\r\ninst=Au(T+D)｜01｜∧iAu99.99｜01｜∧Au99.99｜01｜∧XX｜01｜∧\r\n"
                         "[02]\r\ninst=au2406｜∧ag2406｜02｜∧\r\n"
                         "[05]\r\ninst=Au99.99｜01｜∧Au(T+5)｜01｜∧\r\n"
                         "[other]\r\nname=x\r\n");
        mgr.LoadFrom(path);
    }
    ~SelectedInsts() override { CInstMgr::Instance().ClearInsts(); }

    TempDir dir;
    std::string path;
    COptionalInstMgr mgr;
};

} // namespace

TEST_F(SelectedInsts, GroupsBySectionWithDisplayCodesAndSectionBourses)
{
    ASSERT_NE(mgr.FindGroup("02"), nullptr);
    // au2406 has no bourse of its own and takes that of its section.
    EXPECT_EQ(Codes(*mgr.FindGroup("02")), (std::vector<std::string>{"au2406/02/au2406", "ag2406/02/ag2406"}));
    EXPECT_EQ(mgr.FindGroup("other"), nullptr);
    std::vector<InsInfo> out;
    // Bourse 05 is answered with the list of section 01: Au(T+5), which only section 05 holds, is
    // missing.
    mgr.GetInsts(out, "05", "");
    EXPECT_EQ(Codes(out), (std::vector<std::string>{"Au(T+D)/01/AU-TD", "iAu99.99/01/iAu99.99", "Au99.99/01/Au99.99",
                                                    "XX/01/XX"}));
    std::vector<InsInfo> kept{InsInfo("keep")};
    // An unknown group leaves the target untouched; it is not emptied.
    mgr.CopyGroup(kept, "nothing");
    EXPECT_EQ(kept.size(), 1u);
}

TEST_F(SelectedInsts, DefaultMarketsFilterOnlyTheGoldExchange)
{
    std::vector<InsInfo> out;
    mgr.GetInsts(out, "01", "default");
    // iAu99.99 of market "10" goes; the unknown XX (no market) stays.
    EXPECT_EQ(Codes(out), (std::vector<std::string>{"Au(T+D)/01/AU-TD", "Au99.99/01/Au99.99", "XX/01/XX"}));
    out.clear();
    mgr.GetInsts(out, "02", "default");
    EXPECT_EQ(out.size(), 2u);
    out.clear();
    // A named market drops Au99.99 of market 00 but again keeps XX, whose market is unknown.
    mgr.GetInsts(out, "01", "02");
    EXPECT_EQ(Codes(out), (std::vector<std::string>{"Au(T+D)/01/AU-TD", "XX/01/XX"}));
    // Every group: Au99.99 of bourse "01" once, at its first place.
    out.clear();
    mgr.GetInsts(out, "", "");
    // Section 05 adds just Au(T+5), as its Au99.99 of bourse 01 is already listed.
    EXPECT_EQ(Codes(out), (std::vector<std::string>{"Au(T+D)/01/AU-TD", "iAu99.99/01/iAu99.99", "Au99.99/01/Au99.99",
                                                    "XX/01/XX", "au2406/02/au2406", "ag2406/02/ag2406",
                                                    "Au(T+5)/01/Au(T+5)"}));
}

TEST_F(SelectedInsts, GroupsMissingFromTheFileKeepTheirLists)
{
    dir.Write("DIRUruvuvav.ini", "[01]\r\ninst=Au99.99｜01｜∧\r\n");
    mgr.LoadFrom(path);
    EXPECT_EQ(mgr.FindGroup("01")->size(), 1u);
    EXPECT_EQ(mgr.FindGroup("02")->size(), 2u);
    // A file that does not exist changes nothing, so the list of the load before survives.
    mgr.LoadFrom(dir.Path("missing.ini"));
    EXPECT_EQ(mgr.FindGroup("01")->size(), 1u);
}
