// Internal: the library's settings that many parts read (broadcast switches,
// debugging output, authentication and offline switches, digest mode, the
// host program's directory), and the password digests built from them.
// Written only while "0001" runs, before any session exists; read without
// locks afterwards.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

class CConfig;

class CGlobal
{
public:
    CGlobal();

    // The process-wide settings the library's own objects read.
    static CGlobal& Instance();

    // Sets the program directory, then, when cfg is given, reads the
    // "Api.cfg" keys of this object.
    void Init(CConfig* cfg);

    const std::string& ProgramDir() const { return m_programDir; }
    bool WritePkt() const { return m_writePkt; }
    bool ReturnCom() const { return m_returnCom; }
    bool UseAuth() const { return m_useAuth; }
    bool PrintBrcDebug() const { return m_printBrcDebug; }
    bool IsOffline() const { return m_isOffline; }
    bool IsBrcUseThread() const { return m_isBrcUseThread; }
    bool IsDebugQtTimeDif() const { return m_isDebugQtTimeDif; }
    bool IsPrintSocketErr() const { return m_isPrintSocketErr; }
    const std::string& EncryptMode() const { return m_encryptMode; }
    // Most bytes a compressed answer may inflate to ("max_inflate_mb",
    // megabytes, 64 when missing or not a positive number).
    std::size_t MaxInflateBytes() const { return m_maxInflateBytes; }
    static constexpr std::size_t kDefaultMaxInflateMb = 64;
    // Full path of the library's offline answer file.
    std::string OfflineFile() const;
    // Secrets of the link envelopes, from "Api.cfg" only (empty when the
    // file lacks them: the link then refuses to start). Never log them.
    const std::string& CertPassword() const { return m_certPassword; }
    const std::string& Des3Key() const { return m_des3Key; }
    const std::string& Des3Iv() const { return m_des3Iv; }
    const std::string& RiskFrameId() const { return m_riskFrameId; }
    // The "Api.cfg" keys of the secrets above that are missing or empty, in
    // the order cert_password, des3_key, des3_iv, risk_frame_id.
    std::vector<std::string> MissingSecrets() const;

    void SetUseAuth(bool on) { m_useAuth = on; }
    void SetReturnCom(bool on) { m_returnCom = on; }
    void SetOffline(bool on) { m_isOffline = on; }
    void SetEncryptMode(const std::string& mode) { m_encryptMode = mode; }

    bool IsPublicBrc(const std::string& name) const { return m_publicBrc.count(name) != 0; }
    bool IsQuoteBrc(const std::string& name) const { return m_quoteBrc.count(name) != 0; }

    // The platform's would-block error is printed only when asked for.
    bool ShouldPrintSocketError(int err) const;

    // Mode "C": SM3 digest of password and random text; any other mode: MD5
    // hex of the password (random unused).
    std::string Digest(const std::string& password, const std::string& mode,
                       const std::string& random) const;
    std::string GetEncryptPSW(const std::string& password, const std::string& random) const;
    std::string GetSM3EncryptPSW(const std::string& password, const std::string& random) const;
    // A fresh random text for "random_num"; empty when the source failed.
    std::string GenRandom() const;

private:
    std::string m_programDir;
    bool m_writePkt = false;
    bool m_returnCom = false;
    bool m_useAuth = true;
    std::set<std::string> m_publicBrc;
    std::set<std::string> m_quoteBrc;
    bool m_printBrcDebug = false;
    bool m_isOffline = false;
    bool m_isBrcUseThread = true;
    bool m_isDebugQtTimeDif = false;
    bool m_isPrintSocketErr = false;
    std::string m_encryptMode = "N";
    std::string m_offlineFile;
    std::string m_certPassword;
    std::string m_des3Key;
    std::string m_des3Iv;
    std::string m_riskFrameId;
    std::size_t m_maxInflateBytes = kDefaultMaxInflateMb << 20;
};
