// The pages that switch values of section "System": system options, trade
// options, entrust flow, quotation, tips and feedback. Each shows the values
// in memory, writes only on Save and applies what the running client must
// follow at once.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PreferencesTestSupport.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/OrderRequest.h"
#include "client/preferences/OptionEntryFlowDlg.h"
#include "client/preferences/OptionQuotation.h"
#include "client/preferences/OptionSystem.h"
#include "client/preferences/OptionTipsAndFeedBackDlg.h"
#include "client/preferences/OptionTrade.h"
#include "client/preferences/PreferencesBusMsg.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/OrderAnswer.h"
#include "client/settings/IniFile.h"
#include "client/ui/ADSBaseWidget.h"
#include "tests/client/comm/FakeCommHandler.h"

namespace {

// Runs each preferences page on a program folder written for the test and compares three results
// of Save: the text of config_user.ini, the members of CSysConfig and the messages on the bus.
// Settings must come before a page is constructed, as the page takes over the values then; edits
// go through the widgets, and Save follows. The configuration and the bus are shared by the whole
// process, so tests clear the recorded messages between steps and the fixture puts global state
// back. Only the ids listed here are recorded, so a check for "nothing published" covers just
// these.
constexpr int kBusIds[] = {PreferencesBusMsg::kShowFundBar, ADSBaseWidget::kThemeChangedMsg, BusMsgId::kUserActivity,
                           PreferencesBusMsg::kPageChanged, BusMsgId::kTradeOption,
                           PreferencesBusMsg::kEntrustFlowChanged};

// Section "System" of config_user.ini as the file holds it.
std::map<std::string, std::string> StoredSystem()
{
    std::vector<std::pair<std::string, std::string>> entries;
    // Read from the file and not from CSysConfig, so that a Save which changed only the memory
    // would be noticed.
    IniGetSection(entries, "System", CSysConfig::Instance().m_configUserIniPath);
    return std::map<std::string, std::string>(entries.begin(), entries.end());
}

class FlagPagesTest : public GuiTest
{
protected:
    // These three settings live outside the fixture and would leak into the next test.
    // SetServerStopPL goes back to true, the state the other trade page tests expect.
    ~FlagPagesTest() override
    {
        CSysConfig::Instance().SetServerStopPL(true);
        // A test's chooser may capture its local variables by reference, so it must not stay
        // installed once the test is over.
        OptionTipsAndFeedBackDlg::SetFileChooser(nullptr);
        qApp->setStyleSheet(QString());
    }

    // A program folder whose config_user.ini holds only these lines of "System".
    void Settings(const std::string& userLines)
    {
        // A whole new folder instead of a rewritten file, so keys saved by an earlier case are
        // gone. Reload then brings the new lines into memory, where the pages look.
        program = std::make_unique<ProgramDir>();
        program->Write("config_user.ini", "[System]\n" + userLines);
        program->Reload();
    }

    // The ids and lparams of the bus messages so far, 115 left out.
    std::vector<std::pair<int, LPARAM>> Published() const
    {
        // Edits of a page are reported on the bus as well; leaving them out lets a test compare
        // exactly what Save published.
        std::vector<std::pair<int, LPARAM>> result;
        for (const BusListener::Message& m : bus.messages)
            if (m.id != PreferencesBusMsg::kPageChanged)
                result.emplace_back(m.id, m.lparam);
        return result;
    }
    int Edits() const
    {
        int count = 0;
        // The comparison adds 1 for each page-changed message and 0 for others.
        for (const BusListener::Message& m : bus.messages)
            count += m.id == PreferencesBusMsg::kPageChanged;
        return count;
    }

    // A folder exists from the start, so tests that never call Settings run on the default values.
    // It comes before the listener, which therefore records nothing of this first set-up.
    std::unique_ptr<ProgramDir> program = std::make_unique<ProgramDir>();
    BusListener bus{std::vector<int>(std::begin(kBusIds), std::end(kBusIds))};
    // Records the periods given to the refresh timer. They do not travel over the bus, so
    // Published never shows them.
    RefreshRecorder refresh;
};

using Messages = std::vector<std::pair<int, LPARAM>>;

// ---- system options --------------------------------------------------------

TEST_F(FlagPagesTest, SystemPageShowsMemoryAndSavesOnlyWhatChanged)
{
    // 120 lies above the 99 the spin box allows, so the page differs from memory before anything
    // is edited; the other two values fit and must be left alone.
    Settings("AutoRefreshPosiStoreFundTime=120\nAutoLockScreenFreeTime=5\nSysTheme=1\n");
    const std::string before = program->Read("config_user.ini");
    OptionSystem page;
    EXPECT_TRUE(page.chkboxShowFund->isChecked());
    EXPECT_EQ(page.spinBox->value(), 5);
    EXPECT_EQ(page.spinBox->suffix(), QStringLiteral(" 分钟"));
    EXPECT_EQ(page.spinBox->maximum(), 9999);
    EXPECT_EQ(page.comboBox_theme->currentText(), QStringLiteral("浅色"));
    EXPECT_EQ(page.spinAutoRefrshPosiStoreFund->value(), 99);  // the most the page shows
    EXPECT_EQ(page.spinAutoRefrshPosiStoreFund->suffix(), QStringLiteral(" 秒"));
    // Cutting 120 down to 99 while the page is filled must not count as an edit by the user.
    EXPECT_EQ(Edits(), 0);

    // Only the period differs from memory: stored as 99, the timer set to 99.
    page.Save();
    EXPECT_EQ(StoredValue("AutoRefreshPosiStoreFundTime"), "99");
    EXPECT_EQ(CSysConfig::Instance().m_AutoRefreshPosiStoreFundTime, 99);
    EXPECT_EQ(refresh.periods, std::vector<int>({99}));
    EXPECT_TRUE(Published().empty());

    // Nothing changed since: nothing written, published or set.
    const std::string after = program->Read("config_user.ini");
    // Proves that the first Save did write; without it the equality after the second Save could
    // hold for a page that never writes.
    EXPECT_NE(after, before);
    page.Save();
    EXPECT_EQ(program->Read("config_user.ini"), after);
    EXPECT_EQ(refresh.periods.size(), 1u);
    EXPECT_TRUE(Published().empty());
}

TEST_F(FlagPagesTest, SystemPageAppliesEachChangedValueAtOnce)
{
    // Each row starts from its own settings, makes one edit and names the single key, its stored
    // text, the messages and the timer periods that must follow. The start values make the edit a
    // real change: "never lock" begins at 7, and "fund bar on" at 0 because a click toggles the
    // box.
    struct Case
    {
        const char* what;
        std::string settings;
        std::function<void(OptionSystem&)> edit;
        const char* key;
        std::string stored;
        Messages published;
        std::vector<int> periods;
    } cases[] = {
        {"fund bar off", "", [](OptionSystem& p) { p.chkboxShowFund->click(); }, "ShowFundInfo", "0",
         {{PreferencesBusMsg::kShowFundBar, 0}}, {}},
        {"fund bar on", "ShowFundInfo=0\n", [](OptionSystem& p) { p.chkboxShowFund->click(); }, "ShowFundInfo", "1",
         {{PreferencesBusMsg::kShowFundBar, 1}}, {}},
        {"lock after 1 minute", "", [](OptionSystem& p) { p.spinBox->setValue(1); }, "AutoLockScreenFreeTime", "1",
         {{BusMsgId::kUserActivity, 1}}, {}},
        {"never lock", "AutoLockScreenFreeTime=7\n", [](OptionSystem& p) { p.spinBox->setValue(0); },
         "AutoLockScreenFreeTime", "0", {{BusMsgId::kUserActivity, 0}}, {}},
        {"dark theme", "", [](OptionSystem& p) { p.comboBox_theme->setCurrentText(QStringLiteral("深色")); },
         "SysTheme", "2", {{ADSBaseWidget::kThemeChangedMsg, 2}}, {}},
        {"no refresh", "", [](OptionSystem& p) { p.spinAutoRefrshPosiStoreFund->setValue(0); },
         "AutoRefreshPosiStoreFundTime", "0", {}, {0}},
    };
    for (const Case& c : cases) {
        Settings(c.settings);
        const std::map<std::string, std::string> before = StoredSystem();
        // The recorders live as long as the fixture, across all rows, so what the previous row
        // left is dropped before the page is built.
        bus.messages.clear();
        refresh.periods.clear();
        OptionSystem page;
        c.edit(page);
        EXPECT_EQ(Edits(), 1) << c.what;
        EXPECT_TRUE(Published().empty()) << c.what;  // nothing before Save
        page.Save();
        EXPECT_EQ(Published(), c.published) << c.what;
        EXPECT_EQ(refresh.periods, c.periods) << c.what;
        // Built from the file as it was before the edit with one key replaced, so a Save that
        // wrote further keys would fail here.
        std::map<std::string, std::string> expected = before;
        expected[c.key] = c.stored;
        EXPECT_EQ(StoredSystem(), expected) << c.what;  // the other keys keep their text
    }
}

// A stored theme the combo does not offer shows no item; saving the page
// untouched keeps it as stored, and a theme chosen afterwards is saved.
TEST_F(FlagPagesTest, SystemPageKeepsAThemeItCannotShowUntilOneIsChosen)
{
    Settings("SysTheme=3\n");
    const std::string before = program->Read("config_user.ini");
    // A colour that serves as a marker: it would disappear if Save replaced the application's
    // style sheet.
    qApp->setStyleSheet(QStringLiteral("QWidget { color: #654321; }"));
    OptionSystem page;
    EXPECT_EQ(page.comboBox_theme->currentIndex(), -1);
    page.Save();
    EXPECT_EQ(program->Read("config_user.ini"), before);
    EXPECT_EQ(CSysConfig::Instance().m_SysTheme, 3);
    EXPECT_TRUE(Published().empty());
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("#654321"))) << "the style sheets are not reloaded";

    // Shows that the unknown value does not block the combo: index 1 is stored as "1" and
    // announced with the same number.
    page.comboBox_theme->setCurrentIndex(1);
    page.Save();
    EXPECT_EQ(StoredValue("SysTheme"), "1");
    EXPECT_EQ(Published(), Messages({{ADSBaseWidget::kThemeChangedMsg, 1}}));
}

TEST_F(FlagPagesTest, DarkThemeRestylesTheApplication)
{
    // The marker colour exists only in the dark theme's file, so finding it in the application's
    // style sheet shows that this file was loaded. It has to be written before Save, which applies
    // the theme.
    program->Write("qss/Main/dark/Main.css", "QWidget { color: #123456; }\n");
    OptionSystem page;
    page.comboBox_theme->setCurrentIndex(2);
    page.Save();
    EXPECT_EQ(CSysConfig::Instance().m_SysTheme, 2);
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("#123456")));
    EXPECT_EQ(Published(), Messages({{ADSBaseWidget::kThemeChangedMsg, 2}}));
}

// ---- trade options -----------------------------------------------------------

TEST_F(FlagPagesTest, TradePageChecksEveryBoxButManualPreOrderConfirmWithoutStoredValues)
{
    OptionTrade page;
    // The loop and the row constants index this table, so a different size ends the test.
    ASSERT_EQ(OptionTrade::Rows().size(), 14u);
    for (int row = 0; row < 14; ++row) {
        // Looks the box up by object name and demands the very widget Box(row) returns, which ties
        // the order of the table to the order of the page.
        QCheckBox* box = page.findChild<QCheckBox*>(QString::fromLatin1(OptionTrade::Rows()[row].objectName));
        ASSERT_EQ(box, page.Box(row));
        EXPECT_EQ(box->isChecked(), row != OptionTrade::kPreOrderConfirmRow) << row;
    }
    EXPECT_EQ(page.Box(0)->text(), QStringLiteral("下单前确认"));
    EXPECT_EQ(Edits(), 0);
}

TEST_F(FlagPagesTest, TradePageWritesOnlyTheChangedFlags)
{
    // "2" and "yes" are neither "0" nor "1" and show the two ways of reading a flag: the first
    // counts as on, the second as off.
    Settings("ConfirmSendOrder=2\nPreOrderConfirm=yes\nConfirmCancelOrder=1\n");
    OptionTrade page;
    EXPECT_TRUE(page.Box(0)->isChecked());                                // anything but "0"
    EXPECT_FALSE(page.Box(OptionTrade::kPreOrderConfirmRow)->isChecked());  // only "1"
    page.Box(1)->click();
    page.Box(OptionTrade::kPreOrderConfirmRow)->click();
    EXPECT_EQ(Edits(), 2);
    // Taken after the clicks, so an edit written too early would already be in it.
    // ConfirmSendOrder is not clicked and has to keep its odd "2" instead of being rewritten as
    // "1".
    const std::map<std::string, std::string> before = StoredSystem();
    page.Save();
    std::map<std::string, std::string> expected = before;
    expected["ConfirmCancelOrder"] = "0";
    expected["PreOrderConfirm"] = "1";
    EXPECT_EQ(StoredSystem(), expected);
    EXPECT_FALSE(CSysConfig::Instance().m_ConfirmCancelOrder);
    EXPECT_TRUE(CSysConfig::Instance().m_PreOrderConfirm);
    EXPECT_TRUE(Published().empty());
}

TEST_F(FlagPagesTest, TradePageAnnouncesBothOrderEntryRowsDeferFirst)
{
    OptionTrade page;
    // Clicked in the reverse of the expected order, so the order of the messages must come from
    // the page and not from the clicks.
    page.Box(OptionTrade::kShowOrderTypeRow)->click();
    page.Box(OptionTrade::kShowDeferModeRow)->click();
    page.Save();
    std::vector<std::string> rows;
    for (const BusListener::Message& m : bus.messages)
        if (m.id == BusMsgId::kTradeOption)
            rows.push_back(m.text);
    EXPECT_EQ(rows, std::vector<std::string>({"ShowDefer", "ShowOrder"}));
    EXPECT_EQ(StoredValue("ShowDeferMode"), "0");
    EXPECT_EQ(StoredValue("ShowOrderType"), "0");
    EXPECT_FALSE(CSysConfig::Instance().m_ShowDeferMode);

    bus.messages.clear();
    // All messages are checked here, page-changed ones included: a second Save without an edit is
    // silent.
    page.Save();
    EXPECT_TRUE(bus.messages.empty());
}

TEST_F(FlagPagesTest, TradePageHidesThePreOrderRowsWithoutServerStopPLAndKeepsThem)
{
    Settings("PreOrderConfirm=1\nCheckAskCreatePreorder=0\n");
    // Set before the page is built, so that the page finds the flag already off.
    CSysConfig::Instance().SetServerStopPL(false);
    OptionTrade page;
    // A widget in a window that was never shown is not visible in any case, so without show() the
    // two checks below would pass for every box.
    page.show();
    EXPECT_FALSE(page.Box(OptionTrade::kPreOrderConfirmRow)->isVisible());
    EXPECT_FALSE(page.Box(OptionTrade::kCheckAskCreatePreorderRow)->isVisible());
    EXPECT_TRUE(page.Box(OptionTrade::kPreOrderConfirmRow)->isChecked());
    const std::string before = program->Read("config_user.ini");
    // The hidden boxes still hold the stored values, so saving finds no difference and leaves the
    // file as it is.
    page.Save();
    EXPECT_EQ(program->Read("config_user.ini"), before);
}

// ---- entrust flow and quotation ----------------------------------------------

TEST_F(FlagPagesTest, EntrustFlowTimesShowClampedAndStoreAsShown)
{
    // An untouched Save writes only what was clamped. -1 and 0 are within range and stay as they
    // are; 150 becomes 100 and -5 becomes 0, so both are stored; with nothing in the file both
    // boxes show 2 and no key is added.
    struct Case
    {
        std::string stored;
        int part;
        int all;
        std::map<std::string, std::string> saved;  // after an untouched Save
    } cases[] = {
        {"PartMatchTime=-1\nAllMatchTime=0\n", -1, 0, {}},
        {"PartMatchTime=150\nAllMatchTime=-5\n", 100, 0, {{"PartMatchTime", "100"}, {"AllMatchTime", "0"}}},
        {"", 2, 2, {}},
    };
    for (const Case& c : cases) {
        Settings(c.stored);
        bus.messages.clear();
        std::map<std::string, std::string> expected = StoredSystem();
        OptionEntryFlowDlg page;
        EXPECT_EQ(page.PartMatchBox()->value(), c.part) << c.stored;
        EXPECT_EQ(page.AllMatchBox()->value(), c.all) << c.stored;
        EXPECT_EQ(page.PartMatchBox()->minimum(), -1);
        EXPECT_EQ(page.AllMatchBox()->minimum(), 0);
        EXPECT_EQ(page.PartMatchBox()->maximum(), 100);
        // Clamping while the page is filled is no edit, even though the values shown differ from
        // the stored ones.
        EXPECT_EQ(Edits(), 0) << c.stored;
        page.Save();
        for (const auto& [key, value] : c.saved)
            expected[key] = value;
        EXPECT_EQ(StoredSystem(), expected) << c.stored;
        // One message for the whole Save, though the clamped row stores two keys.
        EXPECT_EQ(Published(), c.saved.empty() ? Messages() : Messages({{PreferencesBusMsg::kEntrustFlowChanged, 0}}))
            << c.stored;
    }
}

TEST_F(FlagPagesTest, EntrustFlowAnnouncesAChangeOnceWithFlagOne)
{
    OptionEntryFlowDlg page;
    // -1 is the lowest value this box takes; the other box starts at 0.
    page.PartMatchBox()->setValue(-1);
    page.AllMatchBox()->setValue(5);
    page.ActiveOrderBox()->click();
    EXPECT_EQ(Edits(), 3);
    page.Save();
    EXPECT_EQ(StoredValue("PartMatchTime"), "-1");
    EXPECT_EQ(StoredValue("AllMatchTime"), "5");
    EXPECT_EQ(StoredValue("ActiveOrder"), "1");
    // Three changed values share a single message. ASSERT is needed because back() on the next
    // line must not be called on an empty list.
    ASSERT_EQ(Published(), Messages({{PreferencesBusMsg::kEntrustFlowChanged, 0}}));
    EXPECT_EQ(bus.messages.back().flag, 1);
    bus.messages.clear();
    page.Save();
    EXPECT_TRUE(bus.messages.empty());
}

TEST_F(FlagPagesTest, QuotationPageStoresTheClickSwitches)
{
    OptionQuotation page;
    EXPECT_TRUE(page.chkClicked->isChecked());
    EXPECT_TRUE(page.chkDbClicked->isChecked());
    EXPECT_EQ(Edits(), 0);
    page.chkClicked->click();
    EXPECT_EQ(Edits(), 1);
    page.Save();
    EXPECT_FALSE(CSysConfig::Instance().m_ClickUpdateTrade);
    EXPECT_TRUE(CSysConfig::Instance().m_DbClickUpdateTrade);
    // Only the clicked switch may reach the file; the other is on in memory through its default
    // alone.
    const std::map<std::string, std::string> stored = StoredSystem();
    EXPECT_EQ(stored.at("ClickUpdateTrade"), "0");
    EXPECT_EQ(stored.count("DbClickUpdateTrade"), 0u);  // unchanged, not written
    EXPECT_TRUE(Published().empty());
}

// ---- tips and feedback ---------------------------------------------------------

std::vector<QString> Items(const QComboBox* list)
{
    std::vector<QString> items;
    for (int i = 0; i < list->count(); ++i)
        items.push_back(list->itemText(i));
    return items;
}

TEST_F(FlagPagesTest, TipsPageShowsTheStoredSounds)
{
    // A sound is stored as "s" for the beep, as a path for a file, and as an empty text for none.
    // The lists are indexed by tip: 0 is a sent order, 1 a failed one, 2 a deal, 3 a cancel and 4
    // a failed cancel.
    Settings("TipsAndFeedBackOrderSucceedSoundFile=s\nTipsAndFeedBackCancelFailSoundFile=/sounds/cancel.wav\n"
             "TipsAndFeedBackDealSucceed=1\nTipSendOrderFail=0\n");
    OptionTipsAndFeedBackDlg page;
    EXPECT_GE(Edits(), 1);  // the page announces itself: Apply is on at once
    const std::vector<QString> plain = {QStringLiteral("不发声"), QStringLiteral("电脑喇叭声"),
                                        QStringLiteral("选择音频文件")};
    EXPECT_EQ(Items(page.SoundList(0)), plain);
    EXPECT_EQ(page.SoundList(0)->currentIndex(), OptionTipsAndFeedBackDlg::kBeep);
    EXPECT_EQ(page.SoundList(1)->currentIndex(), OptionTipsAndFeedBackDlg::kNoSound);
    std::vector<QString> withFile = plain;
    // The path becomes a fourth item after the three fixed ones and is there only when a file is
    // set, as list 0 shows.
    withFile.push_back(QStringLiteral("/sounds/cancel.wav"));
    EXPECT_EQ(Items(page.SoundList(4)), withFile);
    EXPECT_EQ(page.SoundList(4)->currentIndex(), OptionTipsAndFeedBackDlg::kFile);
    EXPECT_EQ(page.SoundList(4)->currentData().toString(), QStringLiteral("/sounds/cancel.wav"));
    // Row 1 is off through TipSendOrderFail=0 and row 2 on through TipsAndFeedBackDealSucceed=1;
    // the rest have no stored value and show their default, on.
    const bool checked[] = {true, false, true, true, true};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(page.Box(row)->isChecked(), checked[row]) << row;
}

TEST_F(FlagPagesTest, TipsPageUntouchedOkWritesAllTenValues)
{
    OptionTipsAndFeedBackDlg page;
    // Without stored values the deal tip in row 2 is the only one off.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(page.Box(row)->isChecked(), row != 2) << row;
    page.Save();
    const std::map<std::string, std::string> stored = StoredSystem();
    // Five tip flags and five sounds are written although nothing was edited, unlike on the other
    // pages. ShowFundInfo belongs to the system page and is merely expected to remain in the file.
    const std::map<std::string, std::string> expected = {
        {"ShowFundInfo", "1"},
        {"TipSendOrderSus", "1"},
        {"TipSendOrderFail", "1"},
        {"TipsAndFeedBackDealSucceed", "0"},
        {"TipCancelOrderSus", "1"},
        {"TipCancelOrderFail", "1"},
        {"TipsAndFeedBackOrderSucceedSoundFile", ""},
        {"TipsAndFeedBackOrderFailSoundFile", ""},
        {"TipsAndFeedBackDealSucceedSoundFile", ""},
        {"TipsAndFeedBackCancelSucceedSoundFile", ""},
        {"TipsAndFeedBackCancelFailSoundFile", ""},
    };
    EXPECT_EQ(stored, expected);
}

TEST_F(FlagPagesTest, TipsPageChoosesWavFilesThroughTheFileDialog)
{
    // Handed out one by one, one for each time the dialog would open; the empty string stands for
    // a cancelled dialog.
    std::vector<QString> answers = {QStringLiteral("/a/first.wav"), QStringLiteral("/a/second.WAV"), QString()};
    std::vector<QStringList> asked;
    OptionTipsAndFeedBackDlg::SetFileChooser(
        [&](QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
            // Keeps what the page asked for, with the parent's object name in last place, so the
            // dialog's title, start folder, filter and owner can be compared in one go.
            asked.push_back({title, folder, filter, parent ? parent->objectName() : QString()});
            const QString answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    OptionTipsAndFeedBackDlg page;
    QComboBox* list = page.SoundList(2);
    // The page already announces itself when built; clearing that makes the later count speak for
    // the chosen file alone.
    bus.messages.clear();
    // The chooser runs inside this call, so both the question and the new item can be checked
    // right after it.
    list->setCurrentIndex(OptionTipsAndFeedBackDlg::kChooseFile);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QStringList({QStringLiteral("标准文件对话框"), QStringLiteral("."),
                                     QStringLiteral("wav files(*.wav);;WAV files(*.WAV)"),
                                     QStringLiteral("OptionTipsAndFeedBackDlg")}));
    EXPECT_EQ(list->currentText(), QStringLiteral("/a/first.wav"));
    EXPECT_GE(Edits(), 1);

    // A second file replaces the first; a cancelled dialog means no sound.
    list->setCurrentIndex(OptionTipsAndFeedBackDlg::kChooseFile);
    // Still four items, three fixed and one file: the new path takes the place of the old one
    // instead of being appended.
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentText(), QStringLiteral("/a/second.WAV"));
    // A list without a file yet: after cancelling it falls back to no sound and gains no fourth
    // item.
    page.SoundList(3)->setCurrentIndex(OptionTipsAndFeedBackDlg::kChooseFile);
    EXPECT_EQ(page.SoundList(3)->currentIndex(), OptionTipsAndFeedBackDlg::kNoSound);
    EXPECT_EQ(page.SoundList(3)->count(), 3);

    page.Save();
    EXPECT_EQ(StoredValue("TipsAndFeedBackDealSucceedSoundFile"), "/a/second.WAV");
    EXPECT_EQ(CSysConfig::Instance().m_TipsAndFeedBackDealSucceedSoundFile, "/a/second.WAV");
}

TEST_F(FlagPagesTest, TipsPageWidensTheDropDownUpTo500Pixels)
{
    // 405 characters, far wider than the limit, so the first list must stop at kMaxPopupWidth; the
    // shorter path below stays under it and shows the exact width.
    const std::string longPath = "/" + std::string(400, 'x') + ".wav";
    const std::string path = "/sounds/orders/failed-order.wav";
    Settings("TipsAndFeedBackOrderSucceedSoundFile=" + longPath + "\nTipsAndFeedBackOrderFailSoundFile=" + path + "\n");
    OptionTipsAndFeedBackDlg page;
    EXPECT_EQ(page.SoundList(0)->view()->width(), OptionTipsAndFeedBackDlg::kMaxPopupWidth);
    const int text = QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromStdString(path));
    // The drop-down only has to grow if the text is wider than the closed list, so this makes sure
    // the case really tests widening.
    ASSERT_GT(text, page.SoundList(1)->width());
    // The text's width in the application font plus 5 pixels.
    EXPECT_EQ(page.SoundList(1)->view()->width(), text + 5);
}

// What bus 165 carried: the sound of each tip.
class SoundListener : public CSubscriberBase
{
public:
    // Subscribed for exactly the object's lifetime: the destructor unsubscribes, so the bus is not
    // left with a pointer to a listener that is gone.
    SoundListener() { CMessageBus::Instance().Subscribe(BusMsgId::kPlaySound, this); }
    ~SoundListener() { CMessageBus::Instance().UnsubscribeAll(this); }
    void OnMessage(int, WPARAM wparam, LPARAM, int) override
    {
        // The message carries the address of a C string. It is copied into a std::string at once,
        // so the record does not depend on how long the sender keeps it; a zero address is noted
        // as empty text.
        sounds.push_back(wparam ? reinterpret_cast<const char*>(wparam) : "");
    }
    std::vector<std::string> sounds;
};

TEST_F(FlagPagesTest, AnAcceptedOrderThenPlaysTheChosenSound)
{
    OptionTipsAndFeedBackDlg::SetFileChooser([](QWidget*, const QString&, const QString&, const QString&) {
        return QStringLiteral("/sounds/filled.wav");
    });
    OptionTipsAndFeedBackDlg page;
    // List 0 holds the sound for an accepted order and list 1 that for a failed one; giving them
    // different sounds lets the test tell which one was played.
    page.SoundList(0)->setCurrentIndex(OptionTipsAndFeedBackDlg::kChooseFile);
    page.SoundList(1)->setCurrentIndex(OptionTipsAndFeedBackDlg::kBeep);
    // The choice must be saved before the orders are sent, since the pages change nothing in
    // memory until then.
    page.Save();

    FakeCommHandler fake;
    fake.answers["2012"] = {0, "00000000", "#rsp_msg=ok#cust_id=C77#"};
    CGlobalMgr::Instance().SetLoginUserId("U100");
    // Created after the page's work, so it hears only the sounds the two orders cause.
    SoundListener listener;
    OrderRequest order;
    order.ins = InsInfo("Au(T+D)");
    order.tradeType.direction = 1;
    order.tradeType.kind = 3;
    order.price = 400;
    order.amount = 1;
    order.orderType = "1";
    OrderAnswer answer;
    EXPECT_EQ(CTradeHandler::Instance().SendOrder(answer, order, 3), 0);
    // Set only after the first order has gone through, so the same order sent again is now refused
    // and returns a non-zero result.
    fake.answers["4041"] = {0, "HJ4001", "#rsp_msg=refused#"};
    EXPECT_NE(CTradeHandler::Instance().SendOrder(answer, order, 3), 0);
    // The accepted order plays the chosen file, then the refused one the beep, in the order sent.
    EXPECT_EQ(listener.sounds, std::vector<std::string>({"/sounds/filled.wav", "s"}));
    // The login user set above lives in a singleton and would otherwise remain for later tests.
    CGlobalMgr::Instance().Clear();
}

}  // namespace
