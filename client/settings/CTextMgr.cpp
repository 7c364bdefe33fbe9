/*
 * Serves interface texts from two separate stores. LoadCommonIni fills m_table, which the GetText
 * family searches by section and key, while Load fills the m_captions array, which Caption reads
 * by slot number. Load reads the "System" section from the file itself, so it does not depend on
 * LoadCommonIni having run. GetTipText uses neither store and goes back to the file.
 */
#include "client/settings/CTextMgr.h"

#include "client/comm/StrMap.h"
#include "client/settings/CSysConfig.h"

#include <QString>

CTextMgr& CTextMgr::Instance()
{
    static CTextMgr texts(CSysConfig::Instance());
    return texts;
}

// Only a reference is kept, so the configuration object must outlive this one. Path and language
// are asked for at each use, not remembered here.
CTextMgr::CTextMgr(const CSysConfig& config) : m_config(config) {}

int CTextMgr::LoadCommonIni()
{
    // Clearing after a failed load makes each later lookup miss, so GetText returns the keys
    // instead of entries from an earlier load.
    if (m_table.Load(m_config.GetCommonIniPath(), std::string()) != 0)
        m_table.clear();
    return 0;
}

std::string CTextMgr::GetText(const std::string& key, const std::string& section) const
{
    std::string text;
    // Find reports success with 0; any other result discards `text` and returns the key.
    return m_table.Find(text, key, section) == 0 ? text : key;
}

QString CTextMgr::GetQText(const QString& key, const QString& section) const
{
    return QString::fromStdString(GetText(key.toStdString(), section.toStdString()));
}

QString CTextMgr::GetQTextStd(const std::string& key, const std::string& section) const
{
    return QString::fromStdString(GetText(key, section));
}

std::string CTextMgr::Colon() const
{
    return m_config.GetLanguage() != 0 ? ":" : "：";
}

std::string CTextMgr::GetTipText(const std::string& key, const std::string& def) const
{
    StrMap tips;
    tips.LoadIniSection(m_config.GetCommonIniPath(), "Tips", std::string());
    return tips.GetOr(key, def);
}

void CTextMgr::Load()
{
    LoadCaptions();
    LoadStatusBarTexts();
    // This slot is in neither loader's table, so it is set here.
    m_captions[kConnectServerFail] = "交易超时";
}

const std::string& CTextMgr::Caption(int slot) const
{
    // Gives out-of-range slots, such as -1 or 40, an empty string that outlives the call, since
    // the result is a reference. Valid slots refer into m_captions, so a later Load changes the
    // text behind a reference already held.
    static const std::string kNone;
    return (slot >= 0 && slot < kCaptionCount) ? m_captions[slot] : kNone;
}

void CTextMgr::LoadCaptions()
{
    // These captions are the same for every language; the file is not consulted.
    static const struct {
        int slot;
        const char* text;
    } kFixed[] = {
        {kNormalOrder, "正常报单"},  {kForceCovOrder, "强平报单"}, {kFailedOrder, "失败报单"},
        {kLongPosi, "多仓"},         {kShortPosi, "空仓"},         {kDDBuy, "延期收金"},
        {kDDSell, "延期交金"},       {kMABuy, "中立仓收金"},       {kMASell, "中立仓交金"},
        {kConfirm, "确定"},          {kCancel, "取消"},            {kRefresh, "刷新"},
        {kSetColumn, "设置显示列"},  {kRefreshFund, "刷新资金信息"}, {kRefreshStore, "刷新库存信息"},
    };
    for (const auto& caption : kFixed)
        m_captions[caption.slot] = caption.text;
}

void CTextMgr::LoadStatusBarTexts()
{
    // Each row gives the slot, the key in the "System" section and the text used when the lookup
    // finds no entry.
    static const struct {
        int slot;
        const char* key;
        const char* text;
    } kFromFile[] = {
        {kStatusBarExchDate, "StatusBarExchDate", "交易日期"},
        {kStatusBarSysState, "StatusBarSysState", "系统状态"},
        {kStatusBarAgent, "StatusBarAgent", "所属代理机构"},
        {kStatusBarServer, "StatusBarServer", "服务器"},
        {kStatusBarQtState, "StatusBarQtState", "连接状态"},
        {kStatusBarQtStateCon, "StatusBarQtState_Con", "连接"},
        {kStatusBarQtStateDisCon, "StatusBarQtState_DisCon", "断开"},
        {kSystemInfo, "SystemInfo", "系统信息"},
        {kPriceWarning, "PriceWarning", "价格预警"},
        {kAll, "All", "共"},
        {kUnRead, "UnRead", "未读"},
        {kRisk, "Risk", "风险度"},
        {kBid1Price, "Bid1Price", "买一价"},
        {kAsk1Price, "Ask1Price", "卖一价"},
        {kLastPrice, "LastPrice", "最新价"},
    };
    StrMap system;
    system.LoadIniSection(m_config.GetCommonIniPath(), "System", std::string());
    for (const auto& caption : kFromFile)
        m_captions[caption.slot] = system.GetOr(caption.key, caption.text);

    static const char* const kCompareTexts[] = {">=", "<=", "=", "<", ">"};
    // Relies on five consecutive slots: i = 0 writes slot 35 and i = 4 writes slot 39, the last
    // below kCaptionCount. A sixth text would need a larger array.
    for (int i = 0; i < 5; ++i)
        m_captions[kCompareGreaterEqual + i] = kCompareTexts[i];
}
