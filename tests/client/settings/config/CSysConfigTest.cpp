/*
 * Checks how CSysConfig loads its two INI files, turns their text into bounded settings, writes
 * user values back, and picks paths and module switches by account type and language. The fixture
 * gives a test its own temporary directory; a test writes INI text there, builds a fresh
 * CSysConfig through Loaded(), then reads getters, public fields or the rewritten file. The cipher
 * key, the KORVANE_INI_KEY variable and the installed SessionServices are shared by the whole
 * process, so whatever a test changes there has to be put back before the next one runs.
 */
#include "client/comm/SessionServices.h"
#include "client/settings/CSysConfig.h"

#include "client/comm/IniCipher.h"
#include "client/comm/StrMap.h"
#include "client/settings/ValueCipher.h"

#include "SettingsLogCapture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

class SettingsSysConfig : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A key left in the environment or in IniCipher would outlive the test, and later tests
        // that encipher with the built-in key would then fail to read their files.
        unsetenv("KORVANE_INI_KEY");
        IniCipher::ResetKey();
    }

    // The trailing slash is needed because paths are joined by plain concatenation, here and in
    // the paths expected from CSysConfig.
    std::string Dir() const { return m_dir.path().toStdString() + "/"; }

    // Replaces the whole file, and the stream closes on return, so a following Load() sees the
    // complete text. Binary mode keeps line ends as given, which the byte-for-byte comparison of
    // config_user.ini relies on. A subdirectory in the name must exist already, since the stream
    // does not create it.
    void Write(const std::string& name, const std::string& content)
    {
        std::ofstream out(Dir() + name, std::ios::binary);
        out << content;
    }

    // Enciphers with the key in force at the moment of the call, so the order of SetKey, Enc and
    // ResetKey matters. It uses EXPECT because ASSERT needs a function that returns void.
    static std::string Enc(const std::string& plain)
    {
        std::string hex, error;
        EXPECT_EQ(0, Util::Encrypt3DesHex(hex, error, plain, "3DES"));
        return hex;
    }

    // Builds a new object on each call, so no value survives from an earlier load and what a test
    // sees came from the files. The previous object is destroyed, which means a reference from an
    // earlier call must not be used after the next one.
    CSysConfig& Loaded()
    {
        m_config = std::make_unique<CSysConfig>();
        m_config->Load(Dir());
        return *m_config;
    }

    // Returns the raw bytes, or an empty string when the file cannot be opened.
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Dir() + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CSysConfig> m_config;
};

// The session's account type for the edition letter; what was installed
// before comes back at the end.
struct AcctTypeSession : SessionServices
{
    explicit AcctTypeSession(const std::string& acctType) : type(acctType) { SessionServices::Install(this); }
    // The session lives on the test's stack, so it must be uninstalled before it is destroyed, or
    // the process would keep a pointer to a dead object.
    ~AcctTypeSession() override { SessionServices::Install(&installed); }
    std::string AcctType() const override { return type; }

    std::string type;
    // Member initialisers run before the constructor body, so Get() still returns the previous
    // session here. Fetching it after Install(this) would make the destructor reinstall this
    // object.
    SessionServices& installed = SessionServices::Get();
};

}  // namespace

// The directory is empty, so these are the values that stand when neither file exists. The two
// paths are still filled in, because they come from the directory passed to Load() and not from
// the files found there.
TEST_F(SettingsSysConfig, DefaultsWithoutAnyFile)
{
    CSysConfig& c = Loaded();
    EXPECT_EQ(5, c.GetTimeout());
    EXPECT_EQ("3DES", c.m_cipherName);
    EXPECT_FALSE(c.m_ShowOffline);
    EXPECT_TRUE(c.m_NeedPublicIPv4);
    EXPECT_TRUE(c.GetConfirmSendOrder());
    EXPECT_EQ(500, c.GetModifyOrderDelay());
    EXPECT_EQ(-1, c.GetMaxAmt());
    EXPECT_EQ(60, c.m_AutoRefreshPosiStoreFundTime);
    EXPECT_FALSE(c.m_PreOrderConfirm);
    EXPECT_FALSE(c.m_TipsAndFeedBackDealSucceed);
    EXPECT_EQ(6, c.m_passwordMinLength);
    EXPECT_EQ(10, c.m_passwordMaxLength);
    EXPECT_EQ(700, CSysConfig::GetRefreshDelayMs());
    EXPECT_EQ(Dir() + "config.ini", c.m_configIniPath);
    EXPECT_EQ(Dir() + "config_user.ini", c.m_configUserIniPath);
}

// A value outside the range is replaced by the default, not clamped to the nearest bound: 60 gives
// 5, not 59. Text that is no number and an empty value take the same default.
TEST_F(SettingsSysConfig, TimeoutIsBoundedTo1To59)
{
    struct Case {
        const char* value;
        int expected;
    } cases[] = {{"0", 5}, {"60", 5}, {"abc", 5}, {"59", 59}, {"1", 1}, {"-3", 5}, {"", 5}};
    for (const Case& c : cases) {
        // IniEncMode=n switches deciphering off, so the literal value goes straight to the bounds
        // check.
        Write("config.ini", std::string("[info]\nIniEncMode=n\ntimeout=") + c.value + "\n");
        EXPECT_EQ(c.expected, Loaded().GetTimeout()) << c.value;
    }
}

TEST_F(SettingsSysConfig, InfoSectionIsDecipheredUnlessIniEncModeIsN)
{
    const std::string url = "https://updates.example/defs";
    // "N", "no" and a missing key all select the cipher.
    for (const char* mode : {"IniEncMode=N\n", "IniEncMode=no\n", ""}) {
        Write("config.ini", std::string("[info]\n") + mode + "timeout=" + Enc("30") + "\ndefs_url=" + Enc(url)
                                + "\napp_name=plain_text\nShowOffline=" + Enc("1") + "\n");
        CSysConfig& c = Loaded();
        EXPECT_EQ("3DES", c.m_cipherName);
        EXPECT_EQ(30, c.GetTimeout());
        EXPECT_EQ(url, c.m_defsUrl);
        EXPECT_EQ("plain_text", c.m_appName);  // not cipher text: kept as stored
        EXPECT_TRUE(c.m_ShowOffline);
    }
    // With the exact value "n" the cipher name is empty, and the enciphered URL comes back as its
    // hex text, which shows that nothing tried to decipher it.
    Write("config.ini", "[info]\nIniEncMode=n\ntimeout=30\ndefs_url=" + Enc(url) + "\n");
    CSysConfig& plain = Loaded();
    EXPECT_EQ("", plain.m_cipherName);
    EXPECT_EQ(30, plain.GetTimeout());
    EXPECT_EQ(Enc(url), plain.m_defsUrl);
}

// The key can come from KORVANE_INI_KEY. The value is enciphered under a custom key, then loaded
// once without that key and once with it in the environment.
TEST_F(SettingsSysConfig, CipherKeyIsASetting)
{
    // 24 characters, the length of a full 3DES key of three 8-byte parts.
    const std::string key = "abcdefghijklmnopqrstuvwx";
    ASSERT_TRUE(IniCipher::SetKey(key));
    const std::string hex = Enc("41");
    // Drops the key again, so that the first load has to use the built-in one and the second can
    // get the custom key from the environment alone.
    IniCipher::ResetKey();
    Write("config.ini", "[info]\ntimeout=" + hex + "\n");
    EXPECT_EQ(5, Loaded().GetTimeout());  // the built-in key cannot read it
    // Set after a load has already happened, so this also shows that a later Load() looks at the
    // environment again.
    setenv("KORVANE_INI_KEY", key.c_str(), 1);
    EXPECT_EQ(41, Loaded().GetTimeout());
}

TEST_F(SettingsSysConfig, StoredPasswordIsNeverHandedOut)
{
    Write("config.ini", "[info]\nIniEncMode=n\nuser_id=1001\nuser_pwd=Secret#99\nlogin_mode=2\n");
    CSysConfig& c = Loaded();
    StrMap info;
    SettingsLogCapture* capture = SettingsLogCapture::Get();
    ASSERT_NE(nullptr, capture);
    // Cleared after Loaded(), so the captured text holds what LoadInfoSection logs and nothing
    // from the load itself.
    capture->Clear();
    EXPECT_EQ(0, c.LoadInfoSection(info));
    const std::string log = capture->Text();
    EXPECT_EQ("1001", info.GetValue("user_id"));
    EXPECT_EQ("2", info.GetValue("login_mode"));
    // count() tells an absent key from one stored with an empty value; the password entry must not
    // be in the map at all.
    EXPECT_EQ(0u, info.count("user_pwd"));
    // The log names the key that was held back but must not contain its value.
    EXPECT_NE(std::string::npos, log.find("user_pwd"));
    EXPECT_EQ(std::string::npos, log.find("Secret#99"));

    StrMap none;
    CSysConfig elsewhere;
    elsewhere.Load(Dir() + "missing/");
    // Without a config.ini in the directory the call reports -1 instead of 0.
    EXPECT_EQ(-1, elsewhere.LoadInfoSection(none));
}

// Switches compare with one exact text, and which text depends on the default: a switch that
// starts on needs "0" to go off, one that starts off needs "1" to go on. Other text leaves the
// default. Numbers outside their bounds also go back to the default, as ModifyOrderDelay=0 does to
// 500.
TEST_F(SettingsSysConfig, SystemSectionRulesAndBounds)
{
    Write("config_user.ini",
          "[System]\n"
          "ConfirmSendOrder=0\nConfirmCancelOrder=no\nShowFundInfo=\n"
          "QtLoadAllInst=1\nActiveOrder=yes\n"
          "ModifyOrderDelay=0\nMaxAmt=-5\nMaxDeviateToLast=0\nSysTheme=-2\n"
          "AutoRefreshPosiStoreFundTime=-7\nAutoLockScreenFreeTime=15\n"
          "OrderClearInfo=01\n"
          "TipSendOrderSus=1\nTipSendOrderFail=x\n"
          "checkAskCreatePreorder=1\nCheckAskCreatePreorder=0\n"
          "TipsAndFeedBackDealSucceed=1\nTipsAndFeedBackDealSucceedSoundFile=deal.wav\n");
    CSysConfig& c = Loaded();
    EXPECT_FALSE(c.GetConfirmSendOrder());
    EXPECT_TRUE(c.GetConfirmCancelOrder());  // only exactly "0" turns it off
    EXPECT_TRUE(c.m_ShowFundInfo);
    EXPECT_TRUE(c.m_QtLoadAllInst);
    EXPECT_FALSE(c.m_ActiveOrder);           // only exactly "1" turns it on
    EXPECT_EQ(500, c.GetModifyOrderDelay());
    EXPECT_EQ(-1, c.GetMaxAmt());
    EXPECT_EQ(-1, c.GetMaxDeviateToLast());
    EXPECT_EQ(0, c.m_SysTheme);
    EXPECT_EQ(60, c.m_AutoRefreshPosiStoreFundTime);
    EXPECT_EQ(15, c.m_AutoLockScreenFreeTime);
    // Each character is a flag of its own: "01" gives false, true. The shorter "1" further down
    // gives true, false, so a missing second character counts as off.
    EXPECT_EQ(std::make_pair(false, true), c.GetOrderClearInfo());
    EXPECT_TRUE(c.GetTipSendOrderSus());
    EXPECT_TRUE(c.m_PreOrderTipSendOrderSus);
    // One key feeds two fields with opposite defaults. The value "x" is neither "0" nor "1", so
    // the first stays on and the pre-order one stays off.
    EXPECT_TRUE(c.GetTipSendOrderFail());
    EXPECT_FALSE(c.m_PreOrderTipSendOrderFail);
    // These two keys differ in the case of the first letter only, yet hold separate values.
    EXPECT_TRUE(c.m_checkAskCreatePreorder);
    EXPECT_FALSE(c.GetCheckAskCreatePreorder());
    EXPECT_TRUE(c.m_TipsAndFeedBackDealSucceed);
    EXPECT_EQ("deal.wav", c.m_TipsAndFeedBackDealSucceedSoundFile);

    Write("config_user.ini", "[System]\nOrderClearInfo=1\nMaxAmt=20\nMaxDeviateToLast=3\nClickUpdateOrder=0\n");
    CSysConfig& d = Loaded();
    EXPECT_EQ(std::make_pair(true, false), d.GetOrderClearInfo());
    EXPECT_EQ(20, d.GetMaxAmt());
    EXPECT_EQ(3, d.GetMaxDeviateToLast());
    // ClickUpdateOrder=0 selects mode 2, while the double-click mode has no line in this file and
    // is 1.
    EXPECT_EQ(2, d.GetClickUpdateOrderMode());
    EXPECT_EQ(1, d.GetDbClickSendOrderMode());
}

// The two calls take their arguments in different order: ReadUserValue wants section, key,
// default, while WriteUserValue wants key, value and then a section that falls back to System. A
// successful write returns 1, and the same object reads the new value without another Load().
TEST_F(SettingsSysConfig, UserValuesAreReadAndWritten)
{
    CSysConfig& c = Loaded();
    EXPECT_EQ("12", c.ReadUserValue("System", "QtFontSize", "12"));
    EXPECT_EQ(1, c.WriteUserValue("QtFontSize", "14"));
    EXPECT_EQ(1, c.WriteUserValue("UserName", "李四", "Login"));
    EXPECT_EQ("14", c.ReadUserValue("System", "QtFontSize", "12"));
    EXPECT_EQ("李四", c.ReadUserValue("Login", "UserName", ""));
    EXPECT_EQ(1, c.WriteUserValue("ConfirmSendOrder", "0"));
    // A fresh object sees the change, so the write reached config_user.ini and not just memory.
    EXPECT_FALSE(Loaded().GetConfirmSendOrder());
}

// Account type "3" maps to letter G, "2" to F and "1" to Z; without a session installed by the
// test it is Z. The letter is worked out on each call, so one config object follows a change of
// session.
TEST_F(SettingsSysConfig, EditionChoosesMenuAndModuleFiles)
{
    CSysConfig& c = Loaded();
    EXPECT_EQ(Dir() + "Setting/MenuZ.xml", c.GetMenuXmlPath());
    // The session's account type; what was installed before comes back at the end.
    struct Session : SessionServices
    {
        std::string type = "3";
        SessionServices& installed = SessionServices::Get();
        Session() { SessionServices::Install(this); }
        ~Session() override { SessionServices::Install(&installed); }
        std::string AcctType() const override { return type; }
    } session;
    // A reference into the live session, so assigning to it changes what AcctType() returns on the
    // next call.
    std::string& type = session.type;
    EXPECT_EQ(Dir() + "Setting/MenuG.xml", c.GetMenuXmlPath());
    EXPECT_EQ(Dir() + "Setting/OptionMenuG.xml", c.GetOptionMenuXmlPath());
    type = "2";
    EXPECT_EQ("F", c.EditionLetter());
    type = "1";
    EXPECT_EQ("Z", c.EditionLetter());
    EXPECT_EQ(Dir() + "List/EntrFlowInfo.ini", c.GetListIniPath("EntrFlowInfo"));
    EXPECT_EQ(Dir() + "Setting/DIRUruvuvav.ini", c.GetSettingIniPath("DIRUruvuvav"));
    EXPECT_EQ(Dir() + "ServerData.ini", c.GetServerDataIniPath());
    // There is no common file path until a language has been chosen: 0 leads to Chinese, 1 to
    // English.
    EXPECT_EQ("", c.GetCommonIniPath());
    c.SetLanguage(0);
    EXPECT_EQ(Dir() + "Chinese/Common.ini", c.GetCommonIniPath());
    c.SetLanguage(1);
    EXPECT_EQ(Dir() + "English/Common.ini", c.GetCommonIniPath());

    type = "3";
    Write("moduleShowG.ini",
          "[module]\nRoutineTransaction=0\nEnquiryPrice=1 \nEarnestMoney=11\nStorage=1\n"
          "[Storage]\nTakeGood=1\nLend=true\nImpawn=01\n[TakeGood]\nremark=0\n");
    // FocusPricing is on in the Z file alone. The account type is "3" at this point, so the switch
    // must stay off, which shows that this file was not read.
    Write("moduleShowZ.ini", "[module]\nFocusPricing=1\n");
    EXPECT_TRUE(c.LoadModuleVisibility());
    EXPECT_FALSE(c.m_RoutineTransaction);
    EXPECT_TRUE(c.m_EnquiryPrice);   // "1 " is read trimmed
    EXPECT_FALSE(c.m_EarnestMoney);  // "11" changes nothing
    EXPECT_FALSE(c.m_FocusPricing);
    EXPECT_TRUE(c.m_Storage);
    EXPECT_TRUE(c.m_StorageTakeGood);
    EXPECT_FALSE(c.m_StorageLend);    // only "1" switches on: "true" does not
    EXPECT_FALSE(c.m_StorageImpawn);  // nor "01"
    EXPECT_FALSE(c.m_TakeGoodRemark);
    // No line names this switch, so it keeps its default, which is on.
    EXPECT_TRUE(c.m_TakeGoodGoldForward);
}

// Lists are separated by "∧", and a trailing separator adds no empty entry. The user's indexes
// count from 0 and set the order: 4∧7∧0∧2 over five columns gives e, a, c, because 7 is past the
// end and is skipped. The last argument picks the names instead of the IDs.
TEST_F(SettingsSysConfig, ColumnListsAndLoginTypes)
{
    CSysConfig& c = Loaded();
    Write("cols.ini",
          "[Info]\nAllColumnIDs=a∧b∧c∧d∧e∧\nAllColumnNames=甲∧乙∧丙∧丁∧戊∧\nUserColumnIndexs=4∧7∧0∧2∧\n");
    std::vector<std::string> ids, names;
    c.LoadColumnList(ids, Dir() + "cols.ini", "UserColumnIndexs", false);
    c.LoadColumnList(names, Dir() + "cols.ini", "UserColumnIndexs", true);
    EXPECT_EQ((std::vector<std::string>{"e", "a", "c"}), ids);
    EXPECT_EQ((std::vector<std::string>{"戊", "甲", "丙"}), names);

    // Write() cannot create directories, so Setting has to exist first.
    QDir(m_dir.path()).mkdir("Setting");
    Write("Setting/LoginType.ini",
          "[Info]\nAllNames=客户号∧证件号∧\nAllTypesID=1∧2∧\n[CertType]\nAllNames=身份证∧护照\nAllTypesID=0\n");
    std::vector<std::string> typeNames, typeIds;
    EXPECT_TRUE(c.LoadLoginTypes(typeNames, typeIds, "Info"));
    EXPECT_EQ((std::vector<std::string>{"客户号", "证件号"}), typeNames);
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), typeIds);
    // Two names against one ID do not pair up, so the section is refused.
    EXPECT_FALSE(c.LoadLoginTypes(typeNames, typeIds, "CertType"));
}

TEST_F(SettingsSysConfig, UseSm3PasswordReadsThePlainValueEachTime)
{
    CSysConfig& c = Loaded();
    EXPECT_FALSE(c.UseSm3Password());
    // Written after the config was loaded, so the changed answer must come from reading the file
    // again. The "1" is taken as it stands, although no IniEncMode=n is present.
    Write("config.ini", "[info]\nuse_sm3_psw=1\n");
    EXPECT_TRUE(c.UseSm3Password());
}

TEST_F(SettingsSysConfig, ModuleSwitchesOfAnotherEditionDoNotCarryOver)
{
    Write("moduleShowG.ini",
          "[module]\nRoutineTransaction=0\nEnquiryPrice=1\nStorage=1\n[Storage]\nLend=1\n[TakeGood]\nremark=0\n");
    Write("moduleShowZ.ini", "[module]\nFocusPricing=1\n");
    CSysConfig& c = Loaded();
    AcctTypeSession session("3");
    c.LoadModuleVisibility();
    // Fatal checks: the second half proves something only if the G file has really moved these
    // switches away from their defaults.
    ASSERT_TRUE(c.m_EnquiryPrice);
    ASSERT_FALSE(c.m_RoutineTransaction);

    session.type = "1";  // the Z file names one switch; every other starts over
    // Loading returns the switches to their defaults before applying the file, so
    // RoutineTransaction is on again and EnquiryPrice off, though the Z file mentions neither.
    c.LoadModuleVisibility();
    EXPECT_TRUE(c.m_RoutineTransaction);
    EXPECT_FALSE(c.m_EnquiryPrice);
    EXPECT_FALSE(c.m_Storage);
    EXPECT_FALSE(c.m_StorageLend);
    EXPECT_TRUE(c.m_TakeGoodRemark);
    EXPECT_TRUE(c.m_FocusPricing);
}

TEST_F(SettingsSysConfig, NumbersBeyond32BitsTakeTheirDefaults)
{
    SettingsLogCapture* capture = SettingsLogCapture::Get();
    ASSERT_NE(nullptr, capture);
    capture->Clear();
    // Each of these wraps to a value inside its bounds when read as a 32-bit int.
    Write("config.ini", "[info]\nIniEncMode=n\ntimeout=4294967297\n");
    // 4294967297 is 2^32 + 1 and would become 1 in 32 bits, a plausible MaxAmt. The SysTheme
    // number does not fit in 64 bits either, so a wider integer alone would not catch it.
    Write("config_user.ini",
          "[System]\nMaxAmt=4294967297\nModifyOrderDelay=4294967796\nSysTheme=99999999999999999999\n"
          "AutoRefreshPosiStoreFundTime=-4294967236\nMaxDeviateToLast=2147483647\nPartMatchTime=12abc\n");
    CSysConfig& c = Loaded();
    EXPECT_EQ(5, c.GetTimeout());
    EXPECT_EQ(-1, c.GetMaxAmt());
    EXPECT_EQ(500, c.GetModifyOrderDelay());
    EXPECT_EQ(0, c.m_SysTheme);
    EXPECT_EQ(60, c.m_AutoRefreshPosiStoreFundTime);
    EXPECT_EQ(2147483647, c.GetMaxDeviateToLast());  // the largest 32-bit number is one
    EXPECT_EQ(12, c.m_PartMatchTime);                // the leading digits, as before
    const std::string log = capture->Text();
    // A refused number is logged as key=value, so the log shows which line was ignored.
    EXPECT_NE(std::string::npos, log.find("MaxAmt=4294967297")) << log;
    EXPECT_NE(std::string::npos, log.find("timeout=4294967297")) << log;
}

TEST_F(SettingsSysConfig, PreferencesReadBackAsTheyWereWritten)
{
    // These hold characters that INI syntax treats specially: "#" and ";" can start a comment,
    // quotes can delimit a value, and blanks at either end are commonly trimmed. Each must survive
    // the round trip unchanged.
    const std::string sounds[] = {"C:\\Sounds\\#1 deal.wav", "a;b.wav", "say \"hi\".wav", " lead.wav", "trail.wav "};
    for (const std::string& sound : sounds) {
        EXPECT_EQ(1, Loaded().WriteUserValue("TipsAndFeedBackDealSucceedSoundFile", sound));
        // Read by a new object, so the value has passed through the file. On failure the stored
        // text is printed, which shows whether writing or reading went wrong.
        EXPECT_EQ(sound, Loaded().m_TipsAndFeedBackDealSucceedSoundFile) << Read("config_user.ini");
    }
    // A hand-edited section name in other letter case is the same section.
    Write("config_user.ini", "[system]\nconfirmsendorder=0\nMaxAmt=7\n");
    CSysConfig& c = Loaded();
    // The key is in lower case too, so key names are matched without regard to case when no exact
    // spelling is present.
    EXPECT_FALSE(c.GetConfirmSendOrder());
    EXPECT_EQ(7, c.GetMaxAmt());
}

TEST_F(SettingsSysConfig, PreOrderTipAndTradePageSwitchAreTwoSettings)
{
    // Stored by an earlier version: the tip under the name that differs from
    // the trade page's switch in case only. It is read once and moved.
    Write("config_user.ini", "[System]\ncheckAskCreatePreorder=1\nCheckAskCreatePreorder=0\n");
    CSysConfig& c = Loaded();
    EXPECT_TRUE(c.m_checkAskCreatePreorder);
    EXPECT_FALSE(c.GetCheckAskCreatePreorder());
    // Load() itself rewrites the file here: the tip's value 1 now stands under its own key.
    EXPECT_NE(std::string::npos, Read("config_user.ini").find("TipAddPreOrderSus=1"));

    // The trade page turns its switch on; the writer may take the old line for
    // it, but the tip no longer lives there.
    EXPECT_EQ(1, c.WriteUserValue("CheckAskCreatePreorder", "1"));
    CSysConfig& d = Loaded();
    EXPECT_TRUE(d.GetCheckAskCreatePreorder());
    EXPECT_TRUE(d.m_checkAskCreatePreorder);

    // Turning the tip off must leave the page's switch on, which shows the two no longer share a
    // line.
    EXPECT_EQ(1, d.WriteUserValue(CSysConfig::kPreOrderTipKey, "0"));
    CSysConfig& e = Loaded();
    EXPECT_FALSE(e.m_checkAskCreatePreorder);
    EXPECT_TRUE(e.GetCheckAskCreatePreorder());

    // Only the page's switch stored: the tip keeps its default and nothing is written.
    Write("config_user.ini", "[System]\nCheckAskCreatePreorder=0\n");
    CSysConfig& f = Loaded();
    EXPECT_FALSE(f.m_checkAskCreatePreorder);
    EXPECT_FALSE(f.GetCheckAskCreatePreorder());
    // The file must be identical byte for byte: loading writes only when there is an old tip value
    // to move.
    EXPECT_EQ("[System]\nCheckAskCreatePreorder=0\n", Read("config_user.ini"));
}
