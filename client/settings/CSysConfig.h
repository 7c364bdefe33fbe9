#pragma once
// Internal to the client: the one settings object. Knows where every settings
// file lies, loads config.ini (section "info", deciphered unless "IniEncMode"
// is "n") and config_user.ini (sections "System" and "Login") once at
// start-up, holds the module switches and the language settled at login, and
// hands out the paths of the List and Setting folders.
//
// Threads: Load runs on the GUI thread before any other thread starts; the
// module switches are loaded before the main window exists. Afterwards values
// are read from any thread and written from the GUI thread only, each value
// whole, so no lock is taken.

#include <functional>
#include <string>
#include <utility>
#include <vector>

class StrMap;

class CSysConfig {
public:
    // The object of the program; built on first use, lives until exit.
    static CSysConfig& Instance();

    CSysConfig();

    // ---- start-up and login, in this order --------------------------------
    // Reads config.ini and config_user.ini from `exeDir` (empty: the program's
    // directory). A missing file leaves every value at its default. Returns true.
    bool Load(const std::string& exeDir = std::string());
    // 0 Chinese, 1 English: chooses the language folder of Common.ini.
    void SetLanguage(int language);
    // Section "info" of config.ini into `target`, deciphered like Load's own
    // reading. A stored "user_pwd" is never handed out. -1 when config.ini
    // does not open.
    int LoadInfoSection(StrMap& target) const;
    // The switches of moduleShow<edition>.ini; returns true.
    bool LoadModuleVisibility();
    void SetServerStopPL(bool on) { m_ServerStopPL = on; }

    // By the account type of the login ("acct_type", asked of the session each
    // time): "G" for "3", "F" for "2", else (also before login) "Z".
    std::string EditionLetter() const;

    // ---- paths ------------------------------------------------------------
    std::string GetListIniPath(const std::string& name) const;     // List/<name>.ini
    std::string GetSettingIniPath(const std::string& name) const;  // Setting/<name>.ini
    std::string GetSettingXmlPath(const std::string& name) const;  // Setting/<name>.xml
    std::string GetMenuXmlPath() const;                            // Setting/Menu<edition>.xml
    std::string GetOptionMenuXmlPath() const;                      // Setting/OptionMenu<edition>.xml
    std::string GetServerDataIniPath() const;                      // ServerData.ini
    std::string GetCommonIniPath() const { return m_commonIniPath; }

    // ---- user values ------------------------------------------------------
    // section/key of config_user.ini; an empty value gives `def`.
    std::string ReadUserValue(const std::string& section, const std::string& key,
                              const std::string& def) const;
    // Writes section/key=value into config_user.ini (1 success, 0 failure; the
    // writer logs a failure). The in-memory value is the caller's to update.
    int WriteUserValue(const std::string& key, const std::string& value,
                       const std::string& section = "System") const;
    // "use_sm3_psw" of config.ini section "info", read at each call, plain.
    bool UseSm3Password() const;
    // "AllNames" and "AllTypesID" of Setting/LoginType.ini `section`, split at
    // "∧"; true when both lists have the same number of entries.
    bool LoadLoginTypes(std::vector<std::string>& names, std::vector<std::string>& ids,
                        const std::string& section) const;
    // The entries of "AllColumnNames" (wantNames) or "AllColumnIDs" of the
    // column file's section "Info" named by the index list under `indexKey`,
    // in the index list's order; indexes outside the list are skipped.
    void LoadColumnList(std::vector<std::string>& result, const std::string& path,
                        const std::string& indexKey, bool wantNames) const;

    // ---- getters and setters used through calls -----------------------------
    bool GetConfirmCancelOrder() const { return m_ConfirmCancelOrder; }
    bool GetConfirmCovPosi() const { return m_ConfirmCovPosi; }
    bool GetConfirmModifyOrder() const { return m_ConfirmModifyOrder; }
    bool GetConfirmOverClose() const { return m_ConfirmOverClose; }
    bool GetConfirmSendOrder() const { return m_ConfirmSendOrder; }
    bool GetConfirmSendPreOrder() const { return m_ConfirmSendPreOrder; }
    bool GetCheckAskCreatePreorder() const { return m_CheckAskCreatePreorder; }
    bool GetTipCancelOrderFail() const { return m_TipCancelOrderFail; }
    bool GetTipCancelOrderSus() const { return m_TipCancelOrderSus; }
    bool GetTipSendOrderFail() const { return m_TipSendOrderFail; }
    bool GetTipSendOrderSus() const { return m_TipSendOrderSus; }
    int GetModifyOrderDelay() const { return m_ModifyOrderDelay; }
    int GetMaxAmt() const { return m_MaxAmt; }
    int GetMaxDeviateToLast() const { return m_MaxDeviateToLast; }
    bool GetServerStopPL() const { return m_ServerStopPL; }
    int GetLanguage() const { return m_language; }
    int GetTimeout() const { return m_timeout; }
    bool IsOffline() const { return m_offline; }
    void SetOffline(bool on) { m_offline = on; }
    // 0 when ClickUpdateOrder is on, else 2.
    int GetClickUpdateOrderMode() const { return m_ClickUpdateOrder ? 0 : 2; }
    // 1 when DbClickSendOrder is on, else 2.
    int GetDbClickSendOrderMode() const { return m_DbClickSendOrder ? 1 : 2; }
    std::pair<bool, bool> GetOrderClearInfo() const { return {m_OrderClearFirst, m_OrderClearSecond}; }
    // Delay of the delayed-request thread in milliseconds.
    static int GetRefreshDelayMs() { return kRefreshDelayMs; }
    bool IsSettingWritable() const { return m_settingWritable; }

    void SetConfirmCancelOrder(bool on) { m_ConfirmCancelOrder = on; }
    void SetConfirmCovPosi(bool on) { m_ConfirmCovPosi = on; }
    void SetConfirmModifyOrder(bool on) { m_ConfirmModifyOrder = on; }
    void SetConfirmOverClose(bool on) { m_ConfirmOverClose = on; }
    void SetConfirmSendOrder(bool on) { m_ConfirmSendOrder = on; }
    void SetConfirmSendPreOrder(bool on) { m_ConfirmSendPreOrder = on; }

    static constexpr int kDefaultTimeout = 5;
    static constexpr int kRefreshDelayMs = 700;
    static constexpr int kPasswordMinLength = 6;
    static constexpr int kPasswordMaxLength = 10;

    // ---- values read directly ---------------------------------------------
    // Paths ("/"-separated; the directory ends with "/").
    std::string m_exeDir;
    std::string m_configIniPath;
    std::string m_configUserIniPath;
    std::string m_commonIniPath;  // empty until SetLanguage
    int m_language = 0;

    // config.ini section "info".
    std::string m_cipherName;  // "3DES" or empty
    int m_timeout = kDefaultTimeout;  // seconds, 1..59
    std::string m_defsUrl;
    std::string m_appName;
    bool m_ShowOffline = false;
    bool m_NeedPublicIPv4 = true;
    bool m_NeedPublicIPv6 = true;

    // Fixed at load.
    double m_zoomFactor = 1.0;
    int m_passwordMinLength = kPasswordMinLength;
    int m_passwordMaxLength = kPasswordMaxLength;
    bool m_settingWritable = true;

    // config_user.ini section "Login" as Load found it: the login of the
    // session that ran before this program started ("UserName" and
    // "user_id_type"); the login window overwrites the section at each login.
    std::string m_startLoginUserName;
    std::string m_startLoginIdType;

    // Run-time switches.
    bool m_offline = false;
    bool m_ServerStopPL = true;

    // Module switches (moduleShow<edition>.ini).
    bool m_RoutineTransaction = true;
    bool m_EnquiryPrice = false;
    bool m_EarnestMoney = false;
    bool m_FocusPricing = false;
    bool m_ExchangeTradedFund = false;
    bool m_Storage = false;
    bool m_StorageLend = false;
    bool m_StorageImpawn = false;
    bool m_StorageTakeGood = false;
    bool m_TakeGoodGoldForward = true;
    bool m_TakeGoodRemark = true;
    bool m_ShowSettleBank = false;
    bool m_ShowAutoKp = false;

    // config_user.ini section "System".
    bool m_ConfirmCancelOrder = true;
    bool m_ConfirmModifyOrder = true;
    bool m_ConfirmOverClose = true;
    bool m_ConfirmSendOrder = true;
    bool m_ConfirmOppCov = true;
    bool m_ConfirmPosiOF = true;
    bool m_ConfirmCovPosi = true;
    bool m_ConfirmSendPreOrder = true;
    bool m_ShowDeferMode = true;
    bool m_ShowOrderType = true;
    bool m_ClickUpdateOrder = true;
    bool m_DbClickSendOrder = true;
    bool m_ClickMultiQtUpdateOrder = true;
    bool m_DbClickMultiQtSendOrder = true;
    bool m_PreOrderConfirm = false;
    bool m_CheckAskCreatePreorder = true;
    bool m_ShowFundInfo = true;
    int m_SysTheme = 0;
    int m_AutoLockScreenFreeTime = 0;  // minutes
    bool m_TipCancelOrderSus = true;
    bool m_TipCancelOrderFail = true;
    bool m_TipSendOrderSus = true;
    bool m_TipSendOrderFail = true;
    int m_ModifyOrderDelay = 500;  // ms
    int m_MaxAmt = -1;             // lots, -1 no limit
    int m_MaxDeviateToLast = -1;   // ticks, -1 no check
    bool m_OrderClearFirst = true;
    bool m_OrderClearSecond = false;
    bool m_QtLoadAllInst = false;
    // The pre-order store's "添加预埋单成功" message, stored under
    // kPreOrderTipKey (earlier as "checkAskCreatePreorder", which is read once
    // and moved when the new key is missing).
    bool m_checkAskCreatePreorder = false;
    static constexpr const char* kPreOrderTipKey = "TipAddPreOrderSus";
    // Second readings of TipSendOrderSus/Fail (off by default): orders sent
    // from pre-orders.
    bool m_PreOrderTipSendOrderSus = false;
    bool m_PreOrderTipSendOrderFail = false;
    bool m_TipsAndFeedBackDealSucceed = false;
    std::string m_TipsAndFeedBackOrderSucceedSoundFile;
    std::string m_TipsAndFeedBackOrderFailSoundFile;
    std::string m_TipsAndFeedBackDealSucceedSoundFile;
    std::string m_TipsAndFeedBackCancelSucceedSoundFile;
    std::string m_TipsAndFeedBackCancelFailSoundFile;
    int m_AutoRefreshPosiStoreFundTime = 60;  // seconds
    bool m_ClickUpdateTrade = true;
    bool m_DbClickUpdateTrade = true;
    bool m_ActiveOrder = false;
    int m_ActiveOrderCheckInterval = 1;  // seconds
    int m_PartMatchTime = 2;
    int m_AllMatchTime = 2;

private:
    void InitPaths(const std::string& exeDir);
    void LoadUserSettings();
    void ComputeZoomFactor();
    std::string FolderPath(const char* folder, const std::string& name, const char* extension) const;
};
