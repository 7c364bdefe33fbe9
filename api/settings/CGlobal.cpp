/*
 * Loads the process-wide settings from the configuration and turns passwords into the digests that
 * requests carry. Init fills the members from text properties; until it has run, or when it gets
 * no configuration, the member defaults stay in force. Encryption mode, authentication, offline
 * and return switches are not read there but come through the setters. Digest picks the algorithm
 * by mode, and GetEncryptPSW feeds it the stored mode. A failing kernel call is logged and comes
 * back as an empty string.
 */
#include "api/settings/CGlobal.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "framework/config/CConfig.h"
#include "framework/log/CLogger.h"
#include "framework/util/CPlatform.h"
#include "framework/util/Md5.h"
#include "framework/util/TextUtil.h"
#include "tools/kwkernel/kwkernel.h"

namespace {

// The library's offline answers, below the program directory. The client
// keeps a Simulate/Data.ini of a different form next to the same program, so
// the shipped "Api.cfg" moves the library's file with "offline_file".
const char kDefaultOfflineFile[] = "Simulate/Data.ini";
// Would-block error of a non-blocking socket (EWOULDBLOCK and EAGAIN are one
// value here).
const int kWouldBlockError = EWOULDBLOCK;
// Above this a compressed answer could take more memory than a desktop has.
const int kMaxInflateMbSetting = 1024;

// Only the exact text "1" switches a setting on; "true" or "01" count as off, and so does a key
// that leaves value empty.
bool IsOne(CConfig* cfg, const char* key)
{
    std::string value;
    cfg->GetProperty(key, value);
    return value == "1";
}

std::string Read(CConfig* cfg, const char* key)
{
    std::string value;
    cfg->GetProperty(key, value);
    return value;
}

// The set merges repeated names, and later lookups in it are exact and case-sensitive.
std::set<std::string> ReadNames(CConfig* cfg, const char* key)
{
    std::vector<std::string> items = Split(",", Read(cfg, key));
    return std::set<std::string>(items.begin(), items.end());
}

}  // namespace

CGlobal::CGlobal() = default;

CGlobal& CGlobal::Instance()
{
    static CGlobal global;
    return global;
}

void CGlobal::Init(CConfig* cfg)
{
    m_programDir = CPlatform::ProgramDir();
    // OfflineFile joins paths by plain concatenation, so the directory must end in a slash. The
    // empty test comes first because back() on an empty string is undefined.
    if (m_programDir.empty() || m_programDir.back() != '/') {
        m_programDir += '/';
    }
    if (cfg == nullptr) {
        return;
    }
    m_writePkt = IsOne(cfg, "write_pkt");
    m_printBrcDebug = IsOne(cfg, "print_brc_debug");
    m_quoteBrc = ReadNames(cfg, "qt_brc");
    m_publicBrc = ReadNames(cfg, "public_brc");
    // This switch is on by default, so the test is the reverse of IsOne: anything but "0", also a
    // missing key, leaves it on.
    m_isBrcUseThread = Read(cfg, "is_brc_use_thread") != "0";
    m_isDebugQtTimeDif = IsOne(cfg, "is_debug_qt_time_dif");
    m_isPrintSocketErr = IsOne(cfg, "is_print_socket_err");
    m_offlineFile = Read(cfg, "offline_file");
    m_certPassword = Read(cfg, "cert_password");
    m_des3Key = Read(cfg, "des3_key");
    m_des3Iv = Read(cfg, "des3_iv");
    m_riskFrameId = Read(cfg, "risk_frame_id");
    // Accepts 1 to 1024 and falls back to 64 outside that range. A setting of 128 gives 128 << 20
    // = 134217728 bytes; 0 or 2000 gives 64 << 20 = 67108864.
    const int inflateMb = StrToInt(Read(cfg, "max_inflate_mb"), 10);
    m_maxInflateBytes = (inflateMb > 0 && inflateMb <= kMaxInflateMbSetting ? static_cast<std::size_t>(inflateMb)
                                                                               : kDefaultMaxInflateMb)
                        << 20;
}

// Returns key names and never the values, so the result can go into a message.
std::vector<std::string> CGlobal::MissingSecrets() const
{
    std::vector<std::string> missing;
    const std::pair<const char*, const std::string*> secrets[] = {{"cert_password", &m_certPassword},
                                                                  {"des3_key", &m_des3Key},
                                                                  {"des3_iv", &m_des3Iv},
                                                                  {"risk_frame_id", &m_riskFrameId}};
    for (const auto& s : secrets)
        if (s.second->empty())
            missing.push_back(s.first);
    return missing;
}

// A leading slash marks an absolute path, which is returned unchanged. With the program directory
// "/opt/app/" the default becomes "/opt/app/Simulate/Data.ini".
std::string CGlobal::OfflineFile() const
{
    std::string file = m_offlineFile.empty() ? kDefaultOfflineFile : m_offlineFile;
    if (!file.empty() && file.front() == '/') {
        return file;
    }
    return m_programDir + file;
}

bool CGlobal::ShouldPrintSocketError(int err) const
{
    return err == kWouldBlockError ? m_isPrintSocketErr : true;
}

// The mode is compared exactly: "c" or an empty mode takes the MD5 branch.
std::string CGlobal::Digest(const std::string& password, const std::string& mode,
                            const std::string& random) const
{
    if (mode == "C") {
        return GetSM3EncryptPSW(password, random);
    }
    return Md5Hex(password);
}

std::string CGlobal::GetEncryptPSW(const std::string& password, const std::string& random) const
{
    return Digest(password, m_encryptMode, random);
}

std::string CGlobal::GetSM3EncryptPSW(const std::string& password, const std::string& random) const
{
    // An empty password stays empty instead of becoming the digest of an empty text.
    if (password.empty()) {
        return std::string();
    }
    char out[kKwDigestBufSize];
    std::memset(out, 0, sizeof out);
    if (KWKERNEL_SoftEncrypt(password.c_str(), random.c_str(), out) != 0) {
        CLogger::Instance()->Log("CGlobal::GetSM3EncryptPSW", __LINE__, E_ERROR, 0,
                                 "GetSM3EncryptPSW error");
        return std::string();
    }
    // The last byte is forced to NUL so that building the string stops inside the buffer, however
    // much the call has written there.
    out[kKwDigestBufSize - 1] = '\0';
    return out;
}

std::string CGlobal::GenRandom() const
{
    char out[kKwRandomBufSize];
    std::memset(out, 0, sizeof out);
    if (KWKERNEL_GenRandom(out) != 0) {
        CLogger::Instance()->Log("CGlobal::GenRandom", __LINE__, E_ERROR, 0, "GenRandom error");
        return std::string();
    }
    out[kKwRandomBufSize - 1] = '\0';
    return out;
}
