/*
 * Keeps one record of session data, m_data, behind a mutex and moves values in and out of it as
 * copies. Single fields go through Read and Write, while values that belong together are stored
 * under one guard. A login has to fill the record first, because the "2012" query sends the login
 * user id as its account number. The customer codes follow later, when a getter finds its field
 * empty and sends that query. Requests, address look-ups and password kernel calls run outside the
 * mutex, so other threads can go on reading meanwhile.
 */
#include "client/session/CGlobalMgr.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/session/CTradeHandler.h"
#include "client/session/CustInfoAnswer.h"
#include "client/session/CustInfoRequest.h"
#include "client/session/LoginAnswer.h"
#include "client/session/NetAddress.h"
#include "client/settings/CSysConfig.h"

#include "framework/log/CLogger.h"
#include "framework/threads/CMutexGuard.h"

CGlobalMgr& CGlobalMgr::Instance()
{
    // The language makes concurrent first calls wait until the single construction has finished.
    static CGlobalMgr instance;
    return instance;
}

template <typename T>
T CGlobalMgr::Read(T Data::*field) const
{
    // The returned copy is built before the guard is destroyed, so no writer can change the field
    // halfway through the copy. A reference returned from here would outlive the lock.
    CMutexGuard guard(&m_mutex);
    return m_data.*field;
}

// T is deduced from both arguments, so the value must have exactly the field's type: a string
// literal for a std::string field does not compile.
template <typename T>
void CGlobalMgr::Write(T Data::*field, const T& value)
{
    CMutexGuard guard(&m_mutex);
    m_data.*field = value;
}

// Reads loginUserId, not custId, in spite of the name. QueryCustCodes depends on that: it needs an
// id that is known before "2012" has been answered.
std::string CGlobalMgr::CopyCustId() const { return Read(&Data::loginUserId); }
void CGlobalMgr::SetLoginUserId(const std::string& userId) { Write(&Data::loginUserId, userId); }

void CGlobalMgr::StoreLoginAnswer(const LoginRequest&, const LoginAnswer& answer)
{
    {
        // One guard covers the whole block, so no getter runs between two of these assignments and
        // finds the new user beside the old trade day.
        CMutexGuard guard(&m_mutex);
        m_data.loginUserId = answer.user_id;
        // The user id stands in as account number until LoadCustInfo replaces it with the acct_no
        // of "2012".
        m_data.acctNo = answer.user_id;
        m_data.userName = answer.user_name;
        m_data.acctType = answer.acct_type;
        m_data.exchDate = answer.exch_date;
        m_data.lastExchDate = answer.last_exch_date;
        m_data.sysStat = answer.m_sys_stat;
        m_data.branchName = answer.branch_name;
        m_data.branchId = answer.branch_id;
        m_data.takeManList = answer.alm_take_man_list;
        m_data.noAffirmRptNum = answer.no_affirm_rpt_num;
        m_data.noReadBulletinList = answer.alm_noread_bulletin_list;
        // memberId and memberName come from the login answer. The member id of "2012" goes to
        // custMemberId instead, so the two sources do not overwrite each other.
        m_data.memberId = answer.member_id;
        m_data.memberName = answer.member_name;
    }
}

// Shared by GetCustId and LoadCustInfo, which differ in the label of the failure message and in
// what they keep. It stores nothing itself; a false result means that the answer must not be used.
bool CGlobalMgr::QueryCustCodes(CustInfoAnswer& answer, const char* label)
{
    CustInfoRequest request;
    request.oper_flag = 7;
    request.acct_no = CopyCustId();
    // Sent without the lock: the request blocks for the whole exchange.
    return CTradeHandler::Instance().SendRequest(answer, request, "2012", label, CommHandlerBase::kNotifyFailure,
                                                 CTradeHandler::kTemplateMsg)
           == 0;
}

std::string CGlobalMgr::GetCustId()
{
    // Works on a copy, so the mutex is free again before the request below is sent.
    std::string id = Read(&Data::custId);
    if (!id.empty())
        return id;
    CustInfoAnswer answer;
    if (!QueryCustCodes(answer, "获取客户黄金交易编码"))
        return std::string();
    // Keeps cust_id alone; the other codes of this answer are left to LoadCustInfo. An empty
    // cust_id is stored as well, and the next call then asks again.
    Write(&Data::custId, answer.cust_id);
    return answer.cust_id;
}

int CGlobalMgr::LoadCustInfo()
{
    CustInfoAnswer answer;
    // A failed request returns before the first assignment, so the codes of an earlier success
    // stay in place.
    if (!QueryCustCodes(answer, "客户信息查询"))
        return -1;
    CMutexGuard guard(&m_mutex);
    m_data.memberNo = answer.member_no;
    m_data.custMemberId = answer.member_id;
    // The seat starts out as the member id. A later SetSeatId replaces it, and another
    // LoadCustInfo sets it back to the member id.
    m_data.seatId = answer.member_id;
    m_data.custAbbr = answer.cust_abbr;
    m_data.acctNo = answer.acct_no;
    m_data.custId = answer.cust_id;
    return 0;
}

namespace {

// The getter is passed in as a callable because the field is read twice, before and after the
// request. A filled field costs one read and no traffic. If the request fails, or succeeds with
// this field empty, the result is empty and the next call sends the request again.
template <typename Get>
std::string LoadWhileEmpty(CGlobalMgr& mgr, Get get)
{
    std::string value = get();
    if (value.empty() && mgr.LoadCustInfo() == 0)
        value = get();
    return value;
}

} // namespace

std::string CGlobalMgr::GetCustAbbr()
{
    return LoadWhileEmpty(*this, [this] { return Read(&Data::custAbbr); });
}

std::string CGlobalMgr::GetCustMemberId()
{
    return LoadWhileEmpty(*this, [this] { return Read(&Data::custMemberId); });
}

std::string CGlobalMgr::GetMemberNo()
{
    return LoadWhileEmpty(*this, [this] { return Read(&Data::memberNo); });
}

std::string CGlobalMgr::GetUserName() const { return Read(&Data::userName); }
std::string CGlobalMgr::GetAcctType() const { return Read(&Data::acctType); }
std::string CGlobalMgr::GetAcctNo() const { return Read(&Data::acctNo); }
std::string CGlobalMgr::GetBranchId() const { return Read(&Data::branchId); }
std::string CGlobalMgr::GetBranchName() const { return Read(&Data::branchName); }
std::string CGlobalMgr::GetMemberId() const { return Read(&Data::memberId); }
std::string CGlobalMgr::GetMemberName() const { return Read(&Data::memberName); }
std::string CGlobalMgr::GetSeatId() const { return Read(&Data::seatId); }
void CGlobalMgr::SetSeatId(const std::string& seatId) { Write(&Data::seatId, seatId); }
std::string CGlobalMgr::GetTraderId() const { return Read(&Data::traderId); }
void CGlobalMgr::SetTraderId(const std::string& traderId) { Write(&Data::traderId, traderId); }
CAlmRecordSet CGlobalMgr::GetTraderDetail() const { return Read(&Data::traderDetail); }
void CGlobalMgr::SetTraderDetail(const CAlmRecordSet& detail) { Write(&Data::traderDetail, detail); }
CAlmList CGlobalMgr::GetTakeManList() const { return Read(&Data::takeManList); }
CAlmList CGlobalMgr::GetNoReadBulletinList() const { return Read(&Data::noReadBulletinList); }
int32_t CGlobalMgr::GetNoAffirmRptNum() const { return Read(&Data::noAffirmRptNum); }
std::string CGlobalMgr::GetCertNum() const { return Read(&Data::certNum); }
std::string CGlobalMgr::GetCertType() const { return Read(&Data::certType); }

// The first value that is not empty wins, for each field on its own. With number "A" and no type
// stored, a call with "B" and "1" leaves "A" and "1". Test and assignment share one guard, so two
// callers cannot both find a field empty.
void CGlobalMgr::SetCertIfEmpty(const std::string& certNum, const std::string& certType)
{
    CMutexGuard guard(&m_mutex);
    if (m_data.certNum.empty())
        m_data.certNum = certNum;
    if (m_data.certType.empty())
        m_data.certType = certType;
}

std::string CGlobalMgr::GetQjbPasswordFlag() const { return Read(&Data::qjbPasswordFlag); }
void CGlobalMgr::SetQjbPasswordFlag(const std::string& flag) { Write(&Data::qjbPasswordFlag, flag); }

// Tests the field in place, which spares the string copy that Read would make.
bool CGlobalMgr::HasExchDate() const
{
    CMutexGuard guard(&m_mutex);
    return !m_data.exchDate.empty();
}

std::string CGlobalMgr::GetExchDate() const { return Read(&Data::exchDate); }
std::string CGlobalMgr::GetLastExchDate() const { return Read(&Data::lastExchDate); }
std::string CGlobalMgr::GetSysStat() const { return Read(&Data::sysStat); }
void CGlobalMgr::SetExchDate(const std::string& date) { Write(&Data::exchDate, date); }
void CGlobalMgr::SetLastExchDate(const std::string& date) { Write(&Data::lastExchDate, date); }
void CGlobalMgr::SetSysStat(const std::string& state) { Write(&Data::sysStat, state); }

std::string CGlobalMgr::NormalizeBourseId(const std::string& id)
{
    // "05" gives "01", while "02" and an empty id come back as they are.
    return (id == "01" || id == "05") ? "01" : id;
}

std::string CGlobalMgr::GetUserPwd() const { return Read(&Data::userPwd); }
void CGlobalMgr::SetUserPwd(const std::string& pwd) { Write(&Data::userPwd, pwd); }

void CGlobalMgr::SetLoginPasswords(const std::string& chUserPwd, const std::string& randomNum)
{
    // The password form and its random number are replaced as a pair. GetChUserPwd and
    // GetRandomNum lock separately, so a caller that needs both may still see a change between its
    // two calls.
    CMutexGuard guard(&m_mutex);
    m_data.chUserPwd = chUserPwd;
    m_data.randomNum = randomNum;
}

std::string CGlobalMgr::GetChUserPwd() const { return Read(&Data::chUserPwd); }
std::string CGlobalMgr::GetRandomNum() const { return Read(&Data::randomNum); }

void CGlobalMgr::RenewRandomNum()
{
    // The number is generated before Write takes the mutex. chUserPwd is not touched and keeps the
    // form that the login sent.
    Write(&Data::randomNum, CTradeHandler::Instance().GenRandom());
}

std::string CGlobalMgr::GetEncryptedPassword(const std::string& password) const
{
    // GetRandomNum hands over a copy, so the kernel runs without the lock. The result depends on
    // the number kept at this moment: the same password has to be encrypted again after
    // RenewRandomNum.
    return CTradeHandler::Instance().GetSM3EncryptPSW(password, GetRandomNum());
}

void CGlobalMgr::SetSession(const std::string& sessionId, const std::string& sessionKey)
{
    CMutexGuard guard(&m_mutex);
    m_data.sessionId = sessionId;
    m_data.sessionKey = sessionKey;
}

std::string CGlobalMgr::GetSessionId() const { return Read(&Data::sessionId); }
std::string CGlobalMgr::GetSessionKey() const { return Read(&Data::sessionKey); }

void CGlobalMgr::StoreLocalAddresses()
{
    // Both look-ups finish before the guard is taken, so readers wait for two assignments and not
    // for the system calls.
    const std::string ip = Util::GetLocalIp();
    const std::string mac = Util::GetMacAddress();
    CMutexGuard guard(&m_mutex);
    m_data.localIp = ip;
    m_data.macAddress = mac;
}

std::string CGlobalMgr::GetLocalIp() const { return Read(&Data::localIp); }
std::string CGlobalMgr::GetMacAddress() const { return Read(&Data::macAddress); }
std::string CGlobalMgr::GetTerminalField2() const { return Read(&Data::terminalField2); }

void CGlobalMgr::UpdatePublicIpv4()
{
    // With the setting off, the stored address stays as it is and is not emptied.
    if (!CSysConfig::Instance().m_NeedPublicIPv4)
        return;
    // The look-up blocks (bounded by its time-out): it runs without the lock.
    Write(&Data::publicIpv4, Util::FetchPublicIpv4());
}

void CGlobalMgr::UpdatePublicIpv6()
{
    if (!CSysConfig::Instance().m_NeedPublicIPv6)
        return;
    Write(&Data::publicIpv6, Util::FetchPublicIpv6());
}

std::string CGlobalMgr::GetPublicIpv4() const { return Read(&Data::publicIpv4); }
std::string CGlobalMgr::GetPublicIpv6() const { return Read(&Data::publicIpv6); }

void CGlobalMgr::PlayTipSound(const std::string& fileName) const
{
    if (fileName.empty())
        return;
    // The name lives until the publication returns.
    CMessageBus::Instance().Publish(BusMsgId::kPlaySound, reinterpret_cast<WPARAM>(fileName.c_str()), 0, 1);
}

void CGlobalMgr::PrintMacro()
{
    CLogger::Instance()->Log("CGlobalMgr::PrintMacro", __LINE__, E_APPINFO, 0, "version info: %s", kBuildTag);
}

void CGlobalMgr::Clear()
{
    CMutexGuard guard(&m_mutex);
    // Assigning a fresh Data resets every field, including ones added later, and puts
    // noAffirmRptNum back to 0.
    m_data = Data();
}
