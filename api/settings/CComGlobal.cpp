#include "api/settings/CComGlobal.h"

#include <algorithm>
#include <cstring>

#include "framework/config/CConfig.h"
#include "framework/log/CLogger.h"
#include "framework/util/TextUtil.h"

namespace {

// Short packets are copied into a buffer of this size before logging.
constexpr int kShortLogBuffer = 1000;
// Room the cut line keeps for its own words around the packet text.
constexpr int kCutLineOverhead = 41;

}  // namespace

CComGlobal& CComGlobal::Instance()
{
    static CComGlobal global;
    return global;
}

int CComGlobal::Init(CConfig* cfg)
{
    std::string value;
    if (cfg != nullptr) {
        cfg->GetProperty("max_log_text", value);
    }
    m_maxLogText = std::max(StrToInt(value, 10), kMinMaxLogText);
    return 0;
}

std::string CComGlobal::FormatPktLog(const char* data, int length, const char* prefix) const
{
    const std::string pre = prefix ? prefix : "";
    if (data == nullptr || length < 0) {
        length = 0;
    }
    const int prefixLen = static_cast<int>(pre.size());
    const int total = prefixLen + length + 1;
    if (total < kShortLogBuffer) {
        // The text ends at its first NUL, as a C string would.
        std::string text(data ? data : "", static_cast<size_t>(length));
        return pre + " " + text.c_str();
    }
    const int room = std::min(m_maxLogText, total) - prefixLen;
    if (room < length) {
        const int logged = std::max(room - kCutLineOverhead, 0);
        std::string text(data, static_cast<size_t>(logged));
        return pre + " OrgLen[" + std::to_string(length) + "] LogLen[" + std::to_string(logged) +
               "] " + text.c_str();
    }
    std::string text(data, static_cast<size_t>(std::max(room - 1, 0)));
    return pre + " " + text.c_str();
}

void CComGlobal::WritePktLog(const char* data, int length, int level, const char* prefix) const
{
    const std::string line = FormatPktLog(data, length, prefix);
    CLogger::Instance()->Log("CComGlobal::WritePktLog", __LINE__, level, 0, "%s", line.c_str());
}
