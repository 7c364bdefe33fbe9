#pragma once
// Internal to the client: the interface texts of the chosen language, looked
// up by section and key in the language's Common.ini; a missing entry gives
// the key itself (usually the Chinese text). Beside the table it holds forty
// fixed captions for the status bar, the lists and the table menus.
//
// Threads: the table is loaded by the login dialog and the captions after
// login, both on the GUI thread before the main window opens; afterwards it
// is only read, from any thread, without a lock.

#include "client/comm/IniMap.h"

#include <string>

class CSysConfig;
class QString;

class CTextMgr {
public:
    enum CaptionSlot {
        kNormalOrder = 0,
        kForceCovOrder = 1,
        kFailedOrder = 2,
        kLongPosi = 3,
        kShortPosi = 4,
        kDDBuy = 5,
        kDDSell = 6,
        kMABuy = 7,
        kMASell = 8,
        kRisk = 9,
        kConnectServerFail = 10,
        kStatusBarExchDate = 14,
        kStatusBarSysState = 15,
        kStatusBarAgent = 16,
        kStatusBarServer = 17,
        kStatusBarQtState = 18,
        kStatusBarQtStateCon = 19,
        kStatusBarQtStateDisCon = 20,
        kSystemInfo = 21,
        kPriceWarning = 22,
        kAll = 23,
        kUnRead = 24,
        kConfirm = 26,
        kCancel = 27,
        kBid1Price = 28,
        kAsk1Price = 29,
        kLastPrice = 30,
        kRefresh = 31,
        kSetColumn = 32,
        kRefreshFund = 33,
        kRefreshStore = 34,
        kCompareGreaterEqual = 35,  // ">=", then "<=", "=", "<", ">"
        kCaptionCount = 40
    };

    // The table of the program, reading the paths of CSysConfig::Instance().
    static CTextMgr& Instance();

    explicit CTextMgr(const CSysConfig& config);

    // Loads the whole Common.ini of the current language; a missing file
    // leaves the table empty. Returns 0.
    int LoadCommonIni();
    // section/key, or the key itself when either is missing.
    std::string GetText(const std::string& key, const std::string& section = "Info") const;
    QString GetQText(const QString& key, const QString& section) const;
    QString GetQTextStd(const std::string& key, const std::string& section) const;
    // ":" in English, the full-width "：" in Chinese; follows field labels.
    std::string Colon() const;
    // Section "Tips" of the current Common.ini, read anew at every call; the
    // default when the file, section or key is missing.
    std::string GetTipText(const std::string& key, const std::string& def) const;
    // Fills the captions (after login).
    void Load();

    const std::string& Caption(int slot) const;

    std::string m_captions[kCaptionCount];

private:
    void LoadCaptions();
    void LoadStatusBarTexts();

    const CSysConfig& m_config;
    IniMap m_table;
};
