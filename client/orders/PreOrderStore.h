#pragma once
// Internal to the client: where the local pre-orders and the stop-profit and
// stop-loss settings of one customer are kept. config_user.ini lies beside
// the program and serves every customer who logs in on the installation,
// while what is stored here can send orders on an account: each customer has
// a section of his own, "PreOrder_" followed by his login id, holding the keys
// "ExchDate", "Hand", "Auto", "Cond", "Profit", "Loss", "StopPLSetting",
// "InstSetting" and "HandledMatchNo".
//
// The customer is the session's (CGlobalMgr's login user id), asked at every
// call; with nobody logged in nothing is read and nothing is written. An
// offline session takes any login and answers from the simulation files, so
// what it keeps lies in sections of their own ("PreOrderOffline_" and the
// id), never loaded by the online session of the customer with that id.
//
// Files of earlier versions kept those keys in one section "PreOrder" for
// whoever logged in. AdoptOldSection gives such a section to the customer
// whose login the file named when the program started, or drops it; either
// way it never loads for the customer who logs in next.

#include <string>

class PreOrderStore
{
public:
    static constexpr const char* kSectionPrefix = "PreOrder_";
    static constexpr const char* kOfflineSectionPrefix = "PreOrderOffline_";
    // The one section of earlier versions.
    static constexpr const char* kOldSection = "PreOrder";

    // The section of a customer: the prefix (the offline one for an offline
    // session) and the login id, each byte other
    // than a digit, a lower-case letter, "." , "_" or "-" written as "%XX".
    // The INI reader compares names regardless of case and ends a header at
    // its "]", so two ids never share a section and no id names another one.
    // Empty for an empty id.
    static std::string SectionOf(const std::string& loginId, bool offline = false);
    // The section of the logged-in customer, online or offline as the
    // session is; empty when nobody is logged in.
    static std::string CurrentSection();

    // One key of the logged-in customer's section; empty when nobody is
    // logged in or the key is missing.
    static std::string Read(const std::string& key);
    // 1 written, 0 not (nobody logged in, or the writer failed; both logged).
    static int Write(const std::string& key, const std::string& value);

    // Runs before the managers read their stored state at log-in. When
    // section "PreOrder" holds any value, its keys go to the section of the
    // customer named by [Login] "UserName" as the file held it at start-up
    // (CSysConfig::m_startLoginUserName), when that login was of type 客户号
    // and his own section holds no value yet; otherwise they are dropped with
    // a log line. Then every key of "PreOrder" is emptied. Nothing happens
    // when the section holds no value.
    static void AdoptOldSection();
};
