// Helpers of the library's tests: a temporary working directory and one
// request through a business manager.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "api/busi/CBusiMgr.h"
#include "api/exports/VantorApi.h"
#include "framework/log/CLogSubscriber.h"
#include "framework/log/CLogger.h"
#include "framework/log/CNetLogDev.h"

// Makes a fresh directory the current one for the life of the object.
class ScopedTempDir
{
public:
    ScopedTempDir()
    {
        m_old = std::filesystem::current_path();
        std::string templ = (std::filesystem::temp_directory_path() / "vantorapi_test_XXXXXX").string();
        char* made = mkdtemp(&templ[0]);
        m_path = made ? made : templ;
        std::filesystem::current_path(m_path);
    }
    ~ScopedTempDir()
    {
        std::error_code ec;
        std::filesystem::current_path(m_old, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream out(m_path + "/" + name, std::ios::binary);
        out << text;
    }

private:
    std::filesystem::path m_old;
    std::string m_path;
};

struct CallResult {
    int result;
    PACKET_INFO_RSP rsp;
};

inline CallResult Call(CBusiMgr& mgr, const std::string& node, const std::string& code, const std::string& body,
                       int link = 2)
{
    PACKET_INFO_REQ req;
    req.node = node;
    req.trans_code = code;
    req.link_id = link;
    req.timeout_s = 5;
    req.body = body;
    CallResult r;
    r.result = mgr.HandleReq(&r.rsp, &req);
    return r;
}

// A quiet logger: console, critical lines only.
constexpr const char kQuietLogger[] =
    "logger.type=console\n"
    "logger.console.device=console\n"
    "logger.console.level=E_CRITICAL\n";

// An answer text as a server sends it: length, header, answer code, "#", body.
inline std::string ServerAnswer(const std::string& code, const std::string& body)
{
    std::string head = "00000001" "1" "4061" "1" "03" "2 " "user01    " "    " "            ";
    std::string text = head + code + "#" + body;
    char len[16];
    std::snprintf(len, sizeof len, "%08zu", text.size());
    return len + text;
}

// Keeps every line a network log device hands it.
class LineCollector : public CLogSubscriber
{
public:
    void OnLogLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back(line);
    }
    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// The process logger's network device, null when it has none.
inline CNetLogDev* ProcessNetLogDevice()
{
    CNetLogDev* net = nullptr;
    for (CLogDevice* dev : CLogger::Instance()->Devices()) {
        if (auto* candidate = dynamic_cast<CNetLogDev*>(dev)) net = candidate;
    }
    return net;
}
