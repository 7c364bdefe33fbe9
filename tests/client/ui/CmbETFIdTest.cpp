/*
 * Checks which funds the ETF combo box lists for a given business code and how its completer
 * searches them. A test puts funds into the fake lookup, calls Reload and reads the rows back
 * through Ids. The subscription case also depends on the exchange date held by the CGlobalMgr
 * singleton, which is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <QCompleter>
#include <QStringListModel>

#include "client/session/CGlobalMgr.h"
#include "client/ui/CmbETFId.h"
#include "tests/client/settings/HelpersGuiApp.h"
#include "tests/client/ui/FakeInstLookup.h"

namespace {

// State comes before flag, and both are plain strings, so swapped arguments still compile. Dates
// are written as yyyymmdd.
EtfFundInfo Fund(const std::string& id, const std::string& name, const std::string& state,
                 const std::string& flag, const std::string& start = "", const std::string& end = "")
{
    EtfFundInfo fund;
    fund.etf_id = id;
    fund.etf_name = name;
    fund.etf_sub_state = state;
    fund.subs_rede_flag = flag;
    fund.start_subscription_date = start;
    fund.end_subscription_date = end;
    return fund;
}

class CmbETFIdTest : public GuiTest
{
protected:
    // Blanks the shared date, because the subscription test starts by expecting that no date is
    // known.
    ~CmbETFIdTest() override { CGlobalMgr::Instance().SetExchDate(""); }

    std::vector<std::string> Ids(const CmbETFId& combo)
    {
        std::vector<std::string> ids;
        for (int i = 0; i < combo.count(); ++i)
            ids.push_back(combo.ItemDataText(i));
        return ids;
    }

    FakeInstLookup insts;
};

TEST_F(CmbETFIdTest, PurchaseKeepsFlagsOneAndTwo)
{
    // The four funds differ only in their flag: code 022 keeps flags 1 and 2, code 024 keeps 1 and
    // 3.
    insts.funds = {Fund("159001", "金A", "1", "1"), Fund("159002", "金B", "1", "2"), Fund("159003", "金C", "1", "3"),
                   Fund("159004", "金D", "1", "0")};
    CmbETFId combo;
    combo.Reload(false, "022");
    EXPECT_EQ(Ids(combo), (std::vector<std::string>{"159001", "159002"}));
    EXPECT_EQ(combo.itemText(0), QStringLiteral("金A[159001]"));
    EXPECT_EQ(combo.currentIndex(), -1);
    combo.Reload(true, "024");
    EXPECT_EQ(Ids(combo), (std::vector<std::string>{"", "159001", "159003"}));
    EXPECT_EQ(combo.currentIndex(), 0);
    // A code with no rule lists no fund and leaves just the blank row.
    combo.Reload(true, "099");
    EXPECT_EQ(Ids(combo), std::vector<std::string>{""});
}

TEST_F(CmbETFIdTest, SubscriptionNeedsTheExchangeDateInsideTheWindow)
{
    // On 20240315 both ends of the window count as inside, so funds 1 and 4 stay. Fund 2 is
    // dropped for its missing start, although its end date fits.
    insts.funds = {Fund("1", "ends today", "0", "0", "20240101", "20240315"),
                   Fund("2", "no start", "0", "0", "", "20240315"),
                   Fund("3", "starts tomorrow", "0", "0", "20240316", "20240401"),
                   Fund("4", "starts today", "0", "0", "20240315", "20240401"),
                   Fund("5", "wrong state", "1", "0", "20240101", "20240401")};
    CmbETFId combo;
    combo.Reload(false, "020");  // date not known yet: nothing
    EXPECT_EQ(combo.count(), 0);
    CGlobalMgr::Instance().SetExchDate("20240315");
    combo.Reload(false, "020");
    EXPECT_EQ(Ids(combo), (std::vector<std::string>{"1", "4"}));
}

TEST_F(CmbETFIdTest, CompleterMatchesAnywhereCaseSensitive)
{
    insts.funds = {Fund("518800", "黄金ETF", "1", "1"), Fund("518880", "Gold etf", "1", "1")};
    CmbETFId combo(true, nullptr);
    EXPECT_EQ(insts.etfLoads, 1);
    EXPECT_TRUE(combo.isEditable());
    QCompleter* completer = combo.completer();
    ASSERT_NE(completer, nullptr);
    EXPECT_EQ(completer->filterMode(), Qt::MatchContains);
    EXPECT_EQ(completer->caseSensitivity(), Qt::CaseSensitive);
    EXPECT_EQ(combo.CompleterTexts(), (QStringList{QStringLiteral("黄金ETF[518800]"), QStringLiteral("Gold etf[518880]")}));

    // "8800" sits inside 518800 but not inside 518880.
    completer->setCompletionPrefix(QStringLiteral("8800"));
    EXPECT_EQ(completer->completionCount(), 1);
    completer->setCompletionPrefix(QStringLiteral("ETF"));
    EXPECT_EQ(completer->completionCount(), 1);  // "etf" does not match
    completer->setCompletionPrefix(QStringLiteral("5188"));
    EXPECT_EQ(completer->completionCount(), 2);

    // Refilling the box must not lose the completer.
    combo.Reload(true, "");
    EXPECT_NE(combo.completer(), nullptr);
    EXPECT_EQ(combo.currentIndex(), 0);
}

}  // namespace
