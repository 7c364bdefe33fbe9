#include "client/settings/CSysConfig.h"

#include "client/comm/IniCipher.h"
#include "client/comm/SessionServices.h"
#include "client/comm/StrMap.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/IniFile.h"
#include "client/settings/StringHelpers.h"
#include "client/settings/ValueCipher.h"
#include "framework/log/CLogger.h"

#include <QGuiApplication>
#include <QScreen>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <sys/stat.h>

namespace {

constexpr int kIniBufferSize = 4096;
constexpr const char* kListSeparator = "∧";
// An installation may protect config.ini with its own key; without it the
// cipher keeps the key the program builds.
constexpr const char* kCipherKeyVariable = "KORVANE_INI_KEY";
constexpr const char* kUserSection = "System";
// The old name of the pre-order store's tip. INI names compare without case,
// so it and the trade page's "CheckAskCreatePreorder" were one key to the
// writer and whichever line came first to the reader.
constexpr const char* kLegacyPreOrderTipKey = "checkAskCreatePreorder";
constexpr const char* kTradePagePreOrderKey = "CheckAskCreatePreorder";

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Section "System" of config_user.ini read as the INI writer writes it: a
// value the writer quoted (a sound file path with "#", ";", a quote or blanks
// at its ends) comes back unquoted, names compare without ASCII case (a
// hand-edited "[system]" is the same section), and the first line of a key
// counts. A line spelled exactly as the old pre-order tip name is kept apart.
class UserSection
{
public:
    explicit UserSection(const std::string& path)
    {
        std::vector<std::pair<std::string, std::string>> entries;
        IniGetSection(entries, kUserSection, path);
        for (auto& entry : entries) {
            if (entry.first != kLegacyPreOrderTipKey) {
                m_entries.push_back(std::move(entry));
            } else if (!m_hasLegacyTip) {
                m_hasLegacyTip = true;
                m_legacyTip = entry.second;
            }
        }
    }

    bool Has(const std::string& key) const { return Find(key) != nullptr; }
    // The value, or "" when the key is missing.
    std::string GetValue(const std::string& key) const
    {
        const std::string* value = Find(key);
        return value ? *value : std::string();
    }
    bool HasLegacyTip() const { return m_hasLegacyTip; }
    const std::string& LegacyTip() const { return m_legacyTip; }

private:
    const std::string* Find(const std::string& key) const
    {
        for (const auto& entry : m_entries)
            if (SameName(entry.first, key))
                return &entry.second;
        return nullptr;
    }

    std::vector<std::pair<std::string, std::string>> m_entries;
    bool m_hasLegacyTip = false;
    std::string m_legacyTip;
};

// On by default: false only for exactly "0".
template <class Values>
bool OnByDefault(const Values& values, const char* key)
{
    return values.GetValue(key) != "0";
}

// Off by default: true only for exactly "1".
template <class Values>
bool OffByDefault(const Values& values, const char* key)
{
    return values.GetValue(key) == "1";
}

// The value's leading decimal number; a missing or empty value gives `def`,
// text that is no number counts as 0. A number beyond 32 bits also gives
// `def` (logged): read whole it would have wrapped ("4294967297" as 1).
template <class Values>
int Number(const Values& values, const char* key, int def)
{
    const std::string text = values.GetValue(key);
    if (text.empty())
        return def;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        FWLOG(E_WARNING, "setting %s=%s is beyond the 32-bit range; its default %d is used", key, text.c_str(),
              def);
        return def;
    }
    return static_cast<int>(value);
}

}  // namespace

CSysConfig& CSysConfig::Instance()
{
    static CSysConfig config;
    return config;
}

CSysConfig::CSysConfig() = default;

bool CSysConfig::Load(const std::string& exeDir)
{
    InitPaths(exeDir.empty() ? Util::GetExeDir() : exeDir);

    if (const char* key = std::getenv(kCipherKeyVariable)) {
        if (!IniCipher::SetKey(key))
            FWLOG(E_ERROR, "%s is set but is not 24 characters long; the built-in key is used",
                  kCipherKeyVariable);
    }

    std::string mode;
    IniGetString(mode, "info", "IniEncMode", m_configIniPath, kIniBufferSize);
    m_cipherName = mode == "n" ? std::string() : std::string(Util::kCipher3Des);

    StrMap info;
    info.LoadIniSection(m_configIniPath, "info", m_cipherName);
    int timeout = Number(info, "timeout", kDefaultTimeout);
    m_timeout = (timeout < 1 || timeout > 59) ? kDefaultTimeout : timeout;

    LoadUserSettings();
    IniGetString(m_startLoginUserName, "Login", "UserName", m_configUserIniPath, kIniBufferSize);
    IniGetString(m_startLoginIdType, "Login", "user_id_type", m_configUserIniPath, kIniBufferSize);

    m_defsUrl = info.GetValue("defs_url");
    m_appName = info.GetValue("app_name");
    m_ShowOffline = OffByDefault(info, "ShowOffline");
    m_NeedPublicIPv4 = OnByDefault(info, "NeedPublicIPv4");
    m_NeedPublicIPv6 = OnByDefault(info, "NeedPublicIPv6");

    ComputeZoomFactor();
    m_settingWritable = true;
    m_passwordMinLength = kPasswordMinLength;
    m_passwordMaxLength = kPasswordMaxLength;
    return true;
}

void CSysConfig::InitPaths(const std::string& exeDir)
{
    m_exeDir = exeDir;
    if (m_exeDir.empty() || m_exeDir.back() != '/')
        m_exeDir.push_back('/');
    m_configIniPath = m_exeDir + "config.ini";
    m_configUserIniPath = m_exeDir + "config_user.ini";
    if (!m_commonIniPath.empty())
        SetLanguage(m_language);
}

void CSysConfig::SetLanguage(int language)
{
    m_language = language;
    m_commonIniPath = m_exeDir + (language == 0 ? "Chinese/Common.ini" : "English/Common.ini");
}

void CSysConfig::ComputeZoomFactor()
{
    m_zoomFactor = 1.0;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    switch (static_cast<int>(screen->logicalDotsPerInch())) {
    case 120: m_zoomFactor = 1.25; break;
    case 144: m_zoomFactor = 1.5; break;
    case 168: m_zoomFactor = 1.75; break;
    case 192: m_zoomFactor = 2.0; break;
    default: break;
    }
}

void CSysConfig::LoadUserSettings()
{
    // The reader that matches the writer of these preferences (WriteUserValue).
    const UserSection s(m_configUserIniPath);

    m_ConfirmCancelOrder = OnByDefault(s, "ConfirmCancelOrder");
    m_ConfirmModifyOrder = OnByDefault(s, "ConfirmModifyOrder");
    m_ConfirmOverClose = OnByDefault(s, "ConfirmOverClose");
    m_ConfirmSendOrder = OnByDefault(s, "ConfirmSendOrder");
    m_ConfirmOppCov = OnByDefault(s, "ConfirmOppCov");
    m_ConfirmPosiOF = OnByDefault(s, "ConfirmPosiOF");
    m_ConfirmCovPosi = OnByDefault(s, "ConfirmCovPosi");
    m_ConfirmSendPreOrder = OnByDefault(s, "ConfirmSendPreOrder");
    m_ShowDeferMode = OnByDefault(s, "ShowDeferMode");
    m_ShowOrderType = OnByDefault(s, "ShowOrderType");
    m_ClickUpdateOrder = OnByDefault(s, "ClickUpdateOrder");
    m_DbClickSendOrder = OnByDefault(s, "DbClickSendOrder");
    m_ClickMultiQtUpdateOrder = OnByDefault(s, "ClickMultiQtUpdateOrder");
    m_DbClickMultiQtSendOrder = OnByDefault(s, "DbClickMultiQtSendOrder");
    m_CheckAskCreatePreorder = OnByDefault(s, kTradePagePreOrderKey);
    m_ShowFundInfo = OnByDefault(s, "ShowFundInfo");
    m_SysTheme = Number(s, "SysTheme", 0);
    if (m_SysTheme < 0)
        m_SysTheme = 0;
    m_AutoLockScreenFreeTime = Number(s, "AutoLockScreenFreeTime", 0);
    m_TipCancelOrderSus = OnByDefault(s, "TipCancelOrderSus");
    m_TipCancelOrderFail = OnByDefault(s, "TipCancelOrderFail");
    m_TipSendOrderSus = OnByDefault(s, "TipSendOrderSus");
    m_TipSendOrderFail = OnByDefault(s, "TipSendOrderFail");
    m_ModifyOrderDelay = Number(s, "ModifyOrderDelay", 500);
    if (m_ModifyOrderDelay < 1)
        m_ModifyOrderDelay = 500;
    m_MaxAmt = Number(s, "MaxAmt", -1);
    if (m_MaxAmt < -1)
        m_MaxAmt = -1;
    m_MaxDeviateToLast = Number(s, "MaxDeviateToLast", -1);
    if (m_MaxDeviateToLast < 1)
        m_MaxDeviateToLast = -1;
    m_OrderClearFirst = true;
    m_OrderClearSecond = false;
    const std::string clear = s.GetValue("OrderClearInfo");
    if (clear.size() == 2) {
        m_OrderClearFirst = clear[0] != '0';
        m_OrderClearSecond = clear[1] == '1';
    }
    m_QtLoadAllInst = OffByDefault(s, "QtLoadAllInst");
    // The key is read twice, first on by default, then off by default; the
    // second reading is the one kept.
    m_PreOrderConfirm = OffByDefault(s, "PreOrderConfirm");
    m_checkAskCreatePreorder = OffByDefault(s, kPreOrderTipKey);
    if (!s.Has(kPreOrderTipKey) && s.HasLegacyTip()) {
        // Stored under the old name only: read it this once and store it
        // under the new one, so nothing the user chose is lost. The writer
        // finds the trade page's switch without case and may take the old
        // line for it; that line gets the switch's own value now, so the
        // page's later writes compare with and replace the right value.
        m_checkAskCreatePreorder = s.LegacyTip() == "1";
        WriteUserValue(kPreOrderTipKey, s.LegacyTip(), kUserSection);
        WriteUserValue(kTradePagePreOrderKey,
                       s.Has(kTradePagePreOrderKey) ? s.GetValue(kTradePagePreOrderKey) : std::string("1"),
                       kUserSection);
    }
    m_PreOrderTipSendOrderSus = OffByDefault(s, "TipSendOrderSus");
    m_PreOrderTipSendOrderFail = OffByDefault(s, "TipSendOrderFail");
    m_TipsAndFeedBackDealSucceed = OffByDefault(s, "TipsAndFeedBackDealSucceed");
    m_TipsAndFeedBackOrderSucceedSoundFile = s.GetValue("TipsAndFeedBackOrderSucceedSoundFile");
    m_TipsAndFeedBackOrderFailSoundFile = s.GetValue("TipsAndFeedBackOrderFailSoundFile");
    m_TipsAndFeedBackDealSucceedSoundFile = s.GetValue("TipsAndFeedBackDealSucceedSoundFile");
    m_TipsAndFeedBackCancelSucceedSoundFile = s.GetValue("TipsAndFeedBackCancelSucceedSoundFile");
    m_TipsAndFeedBackCancelFailSoundFile = s.GetValue("TipsAndFeedBackCancelFailSoundFile");
    m_AutoRefreshPosiStoreFundTime = Number(s, "AutoRefreshPosiStoreFundTime", 60);
    if (m_AutoRefreshPosiStoreFundTime < -1)
        m_AutoRefreshPosiStoreFundTime = 60;
    m_ClickUpdateTrade = OnByDefault(s, "ClickUpdateTrade");
    m_DbClickUpdateTrade = OnByDefault(s, "DbClickUpdateTrade");
    m_ActiveOrder = OffByDefault(s, "ActiveOrder");
    m_ActiveOrderCheckInterval = Number(s, "ActiveOrderCheckInterval", 1);
    m_PartMatchTime = Number(s, "PartMatchTime", 2);
    m_AllMatchTime = Number(s, "AllMatchTime", 2);
}

int CSysConfig::LoadInfoSection(StrMap& target) const
{
    int result = target.LoadIniSection(m_configIniPath, "info", m_cipherName);
    // A password is never kept in config.ini for the login dialog to fill in.
    if (target.erase("user_pwd") > 0)
        FWLOG(E_WARNING, "config.ini holds a stored password (user_pwd); it is ignored");
    return result;
}

bool CSysConfig::LoadModuleVisibility()
{
    // The module files lie next to the program, like every other settings file.
    const std::string path = m_exeDir + "moduleShow" + EditionLetter() + ".ini";
    struct Switch {
        const char* section;
        const char* key;
        bool* value;
        bool onByDefault;  // true: shown at start, hidden only by "0"; false: hidden at start, shown only by "1"
    } switches[] = {
        {"module", "RoutineTransaction", &m_RoutineTransaction, true},
        {"module", "EnquiryPrice", &m_EnquiryPrice, false},
        {"module", "EarnestMoney", &m_EarnestMoney, false},
        {"module", "FocusPricing", &m_FocusPricing, false},
        {"module", "ExchangeTradedFund", &m_ExchangeTradedFund, false},
        {"module", "Storage", &m_Storage, false},
        {"Storage", "Lend", &m_StorageLend, false},
        {"Storage", "Impawn", &m_StorageImpawn, false},
        {"Storage", "TakeGood", &m_StorageTakeGood, false},
        {"TakeGood", "gold_forward", &m_TakeGoodGoldForward, true},
        {"TakeGood", "remark", &m_TakeGoodRemark, true},
        {"module", "show_settle_bank", &m_ShowSettleBank, false},
        {"module", "show_autokp", &m_ShowAutoKp, false},
    };
    for (const Switch& sw : switches) {
        // The start value first: a key this file lacks must not keep what an
        // earlier file (another edition's) set.
        *sw.value = sw.onByDefault;
        std::string value;
        IniGetString(value, sw.section, sw.key, path, kIniBufferSize);
        if (value.size() != 1)
            continue;
        *sw.value = sw.onByDefault ? value != "0" : value == "1";
    }
    return true;
}

std::string CSysConfig::EditionLetter() const
{
    const std::string type = SessionServices::Get().AcctType();
    if (type == "3")
        return "G";
    if (type == "2")
        return "F";
    return "Z";
}

std::string CSysConfig::FolderPath(const char* folder, const std::string& name, const char* extension) const
{
    return m_exeDir + folder + name + extension;
}

std::string CSysConfig::GetListIniPath(const std::string& name) const
{
    return FolderPath("List/", name, ".ini");
}

std::string CSysConfig::GetSettingIniPath(const std::string& name) const
{
    return FolderPath("Setting/", name, ".ini");
}

std::string CSysConfig::GetSettingXmlPath(const std::string& name) const
{
    return FolderPath("Setting/", name, ".xml");
}

std::string CSysConfig::GetMenuXmlPath() const
{
    return GetSettingXmlPath("Menu" + EditionLetter());
}

std::string CSysConfig::GetOptionMenuXmlPath() const
{
    return GetSettingXmlPath("OptionMenu" + EditionLetter());
}

std::string CSysConfig::GetServerDataIniPath() const
{
    return m_exeDir + "ServerData.ini";
}

std::string CSysConfig::ReadUserValue(const std::string& section, const std::string& key,
                                      const std::string& def) const
{
    // The default trade amounts are one line of any length: a fixed buffer
    // would cut it and lose the rules past its end. A value is never longer
    // than the file that holds it.
    int bufferSize = kIniBufferSize;
    struct stat info;
    if (::stat(m_configUserIniPath.c_str(), &info) == 0 && info.st_size >= bufferSize)
        bufferSize = static_cast<int>(info.st_size) + 1;
    std::string value;
    IniGetString(value, section, key, m_configUserIniPath, bufferSize);
    return value.empty() ? def : value;
}

int CSysConfig::WriteUserValue(const std::string& key, const std::string& value, const std::string& section) const
{
    return IniPutString(section, key, value, m_configUserIniPath);
}

bool CSysConfig::UseSm3Password() const
{
    std::string value;
    IniGetString(value, "info", "use_sm3_psw", m_configIniPath, kIniBufferSize);
    return value == "1";
}

bool CSysConfig::LoadLoginTypes(std::vector<std::string>& names, std::vector<std::string>& ids,
                                const std::string& section) const
{
    StrMap values;
    values.LoadIniSection(GetSettingIniPath("LoginType"), section, std::string());
    names = Util::Split(values.GetValue("AllNames"), kListSeparator, true);
    ids = Util::Split(values.GetValue("AllTypesID"), kListSeparator, true);
    return names.size() == ids.size();
}

void CSysConfig::LoadColumnList(std::vector<std::string>& result, const std::string& path,
                                const std::string& indexKey, bool wantNames) const
{
    StrMap values;
    values.LoadIniSection(path, "Info", std::string());
    const std::vector<std::string> all =
        Util::Split(values.GetValue(wantNames ? "AllColumnNames" : "AllColumnIDs"), kListSeparator, true);
    std::vector<int> indexes;
    Util::SplitInts(indexes, values.GetValue(indexKey), kListSeparator, true);
    for (int index : indexes) {
        if (index >= 0 && static_cast<size_t>(index) < all.size())
            result.push_back(all[index]);
    }
}
