#pragma once
// Internal to the client: the session data of the logged-in customer and the
// running trade day. Getters return copies; one lock guards the fields, which
// the GUI, work and broadcast receiver threads read and write.

#include "framework/threads/CMutex.h"

#include <functional>
#include <string>

class CGlobalMgr
{
public:
    static CGlobalMgr& Instance();

    // Copy of the login user id ("user_id" of the login answer); empty before login.
    std::string CopyCustId() const;
    void SetLoginUserId(const std::string& userId);

    bool HasExchDate() const;
    std::string GetExchDate() const;
    std::string GetLastExchDate() const;
    std::string GetSysStat() const;
    void SetExchDate(const std::string& date);
    void SetLastExchDate(const std::string& date);
    void SetSysStat(const std::string& state);

    // "01" for "01" and "05", otherwise the id unchanged.
    static std::string NormalizeBourseId(const std::string& id);

    // Publishes bus 165 with the file name when it is not empty.
    void PlayTipSound(const std::string& fileName) const;

    // Public addresses: fetched synchronously through the installed look-up when
    // the session wants them; empty on error or without a look-up.
    using AddressLookup = std::function<std::string()>;
    void SetPublicAddressLookups(AddressLookup ipv4, AddressLookup ipv6);
    void UpdatePublicIpv4();
    void UpdatePublicIpv6();
    std::string GetPublicIpv4() const;
    std::string GetPublicIpv6() const;

    // Forgets everything (tests; a logout restarts the program).
    void Clear();

    CGlobalMgr() = default;
    CGlobalMgr(const CGlobalMgr&) = delete;
    CGlobalMgr& operator=(const CGlobalMgr&) = delete;

private:
    void UpdatePublicAddress(const AddressLookup& lookupField, std::string& addressField);

    mutable CMutex m_mutex;
    std::string m_loginUserId;
    std::string m_exchDate;
    std::string m_lastExchDate;
    std::string m_sysStat;
    std::string m_publicIpv4;
    std::string m_publicIpv6;
    AddressLookup m_lookupIpv4;
    AddressLookup m_lookupIpv6;
};
