#pragma once
// Internal to the client: the session data of the logged-in customer and the
// running trade day: identifiers and names of the login answer, the customer
// codes of "2012", the password forms and random number of the login, the
// authentication session, the terminal's addresses and the exchange state of
// the broadcasts.
//
// Written from the GUI thread (login), the work thread (public addresses) and
// the broadcast receiver thread (exchange date and state, RFQ seat and trader),
// read from every thread: one mutex guards all fields and every getter hands
// out a copy. Requests and look-ups run without the lock.

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"

#include "framework/threads/CMutex.h"

#include <cstdint>
#include <string>

struct CustInfoAnswer;
struct LoginAnswer;
struct LoginRequest;

class CGlobalMgr
{
public:
    static CGlobalMgr& Instance();

    // ---- login and customer codes -----------------------------------------
    // Copy of the login user id ("user_id" of the login answer); empty before login.
    std::string CopyCustId() const;
    void SetLoginUserId(const std::string& userId);
    // Keeps what the login answer says about the customer and the trade day.
    void StoreLoginAnswer(const LoginRequest& request, const LoginAnswer& answer);
    // Customer id of "2012" ("获取客户黄金交易编码"); asks while it is empty.
    std::string GetCustId();
    // The three ask "2012" through LoadCustInfo while their field is empty.
    std::string GetCustAbbr();
    std::string GetCustMemberId();
    std::string GetMemberNo();
    // "2012" with oper_flag 7; keeps the codes on success. 0 or -1.
    int LoadCustInfo();

    std::string GetUserName() const;
    std::string GetAcctType() const;
    std::string GetAcctNo() const;
    std::string GetBranchId() const;
    std::string GetBranchName() const;
    std::string GetMemberId() const;
    std::string GetMemberName() const;
    std::string GetSeatId() const;
    void SetSeatId(const std::string& seatId);
    std::string GetTraderId() const;
    void SetTraderId(const std::string& traderId);
    CAlmRecordSet GetTraderDetail() const;
    void SetTraderDetail(const CAlmRecordSet& detail);
    CAlmList GetTakeManList() const;
    CAlmList GetNoReadBulletinList() const;
    int32_t GetNoAffirmRptNum() const;
    std::string GetCertNum() const;
    std::string GetCertType() const;
    // Fills each certificate field only while it is empty.
    void SetCertIfEmpty(const std::string& certNum, const std::string& certType);
    std::string GetQjbPasswordFlag() const;
    void SetQjbPasswordFlag(const std::string& flag);
    // While on, the risk displays show "risk_degree1" (constant true).
    bool UseFirstRiskDegree() const { return true; }
    // The login window's multi-login notice (constant false).
    bool ShowMultiLoginNotice() const { return false; }

    // ---- trade day ------------------------------------------------------------
    bool HasExchDate() const;
    std::string GetExchDate() const;
    std::string GetLastExchDate() const;
    std::string GetSysStat() const;
    void SetExchDate(const std::string& date);
    void SetLastExchDate(const std::string& date);
    void SetSysStat(const std::string& state);

    // "01" for "01" and "05", otherwise the id unchanged.
    static std::string NormalizeBourseId(const std::string& id);

    // ---- passwords and session --------------------------------------------------
    std::string GetUserPwd() const;
    void SetUserPwd(const std::string& pwd);
    // "ch_user_pwd" and "random_num" of the login request.
    void SetLoginPasswords(const std::string& chUserPwd, const std::string& randomNum);
    std::string GetChUserPwd() const;
    std::string GetRandomNum() const;
    // A fresh random number replaces the login's: the lock screen then fails.
    void RenewRandomNum();
    // SM3 form of the password with the kept random number.
    std::string GetEncryptedPassword(const std::string& password) const;
    void SetSession(const std::string& sessionId, const std::string& sessionKey);
    std::string GetSessionId() const;
    std::string GetSessionKey() const;

    // ---- addresses --------------------------------------------------------------
    // Local IPv4 and hardware address of the terminal's interfaces.
    void StoreLocalAddresses();
    std::string GetLocalIp() const;
    std::string GetMacAddress() const;
    std::string GetTerminalField2() const;
    // When "NeedPublicIPv4" (resp. "NeedPublicIPv6") is on: asks the echo
    // service and keeps the answer, empty when the look-up fails.
    void UpdatePublicIpv4();
    void UpdatePublicIpv6();
    std::string GetPublicIpv4() const;
    std::string GetPublicIpv6() const;

    // ---- others -----------------------------------------------------------------
    // Publishes bus 165 with the file name when it is not empty.
    void PlayTipSound(const std::string& fileName) const;
    // The start-up line "version info: " with the build tag.
    static void PrintMacro();
    static constexpr const char* kBuildTag = "BRANCH_PELORIN";

    // Forgets everything (tests; a logout restarts the program).
    void Clear();

    CGlobalMgr() = default;
    CGlobalMgr(const CGlobalMgr&) = delete;
    CGlobalMgr& operator=(const CGlobalMgr&) = delete;

private:
    struct Data
    {
        std::string branchName;
        std::string branchId;
        std::string certType;
        std::string certNum;
        std::string userPwd;
        std::string acctNo;
        std::string custId;
        std::string custMemberId;
        std::string custAbbr;
        std::string memberNo;
        std::string seatId;
        std::string loginUserId;
        std::string userName;
        std::string acctType;
        std::string exchDate;
        std::string lastExchDate;
        std::string sysStat;
        CAlmList takeManList;
        CAlmList noReadBulletinList;
        int32_t noAffirmRptNum = 0;
        std::string memberId;
        std::string memberName;
        std::string chUserPwd;
        std::string randomNum;
        std::string macAddress;
        std::string terminalField2;
        std::string traderId;
        CAlmRecordSet traderDetail;
        std::string sessionId;
        std::string sessionKey;
        std::string publicIpv4;
        std::string publicIpv6;
        std::string localIp;
        std::string qjbPasswordFlag;
    };

    // Copy of one field under the lock.
    template <typename T>
    T Read(T Data::*field) const;
    template <typename T>
    void Write(T Data::*field, const T& value);
    // The customer codes of "2012"; false when the request failed.
    bool QueryCustCodes(CustInfoAnswer& answer, const char* label);

    mutable CMutex m_mutex;
    Data m_data;
};
