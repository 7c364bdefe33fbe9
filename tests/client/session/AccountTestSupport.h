/*
 * Turns short literals into the inputs the client's own code reads, so that tests need no server.
 * RecordSetText writes the text that Rs parses, and the same text can be given to
 * CustAnswer::Table, which also sets the matching switch in the request. AddInst and BusLog work
 * on process-wide singletons: BusLog ends its subscriptions itself, while AddInst has no
 * counterpart here that takes an instrument out again.
 */
#pragma once
// Shared by the customer-picture, maximum-lots and post-login tests: record-set
// texts, instruments in the instrument table, "1020" answers handed to the
// calculators, and a recorder of bus messages.

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"
#include "client/comm/CommSettings.h"
#include "client/comm/IniMap.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/QtCommon.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"

#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

// "n1｜n2｜∧v1ˇv2ˇ｜...∧"
inline std::string RecordSetText(std::initializer_list<const char*> names,
                                 std::initializer_list<std::vector<std::string>> rows)
{
    // Each name and value is followed by its mark, the last one too: names a, b and the row 1, 2
    // give "a｜b｜∧1ˇ2ˇ｜∧". Without rows the two closing marks stand together. Only position ties a
    // value to its name, so a row has to follow the order of the names.
    std::string text;
    for (const char* name : names)
        text.append(name).append("｜");
    text.append("∧");
    for (const auto& row : rows) {
        for (const std::string& value : row)
            text.append(value).append("ˇ");
        text.append("｜");
    }
    return text.append("∧");
}

inline CAlmRecordSet Rs(const std::string& text)
{
    CAlmRecordSet set;
    set.Parse(text);
    return set;
}

// The bank-server stand-in's answers file: section -> {"body", "rsp_code"},
// converted to UTF-8.
inline IniMap StandInAnswers()
{
    IniMap file;
    file.Load(std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini", std::string());
    // Converts the values only; section names and keys stay as they were loaded.
    for (auto& section : file)
        for (auto& value : section.second)
            value.second = CommSettings::GbkToUtf8(value.second);
    return file;
}

// Code and market come first and have no set default, so a test can name just these two and leave
// the rest.
struct InstSpec
{
    std::string code;
    std::string market;
    double measureUnit = 1000;
    double multiplier = 1000;
    std::string groupId{};
    int varietyType = 1;
    std::string varietyId{};
};

inline void AddInst(const InstSpec& spec)
{
    InstRecord record;
    record.key = InsInfo(spec.code);
    // Set again after construction, so the key holds the code exactly as given.
    record.key.instCode = spec.code;
    record.market_id = spec.market;
    record.measure_unit = spec.measureUnit;
    record.priceMultiplier = spec.multiplier;
    record.prod_group_id = spec.groupId;
    record.varietyType = spec.varietyType;
    record.variety_id = spec.varietyId;
    record.inst_code = spec.code;
    CInstMgr::Instance().AddInst(record);
}

// A "1020" answer and the request that asked for the given parts.
struct CustAnswer
{
    UserInfoReq request;
    UserInfoRsp answer;

    explicit CustAnswer(const std::string& bourse = "01") { request.bourse_id = bourse; }
    // Sets request and answer together, so the two cannot disagree about whether a part was asked
    // for.
    CustAnswer& Table(const char* switchKey, const char* field, const std::string& text)
    {
        Switch(switchKey);
        answer.fields[field] = text;
        return *this;
    }
    CustAnswer& Switch(const char* key)
    {
        // The key has to be one of the five names below; for any other the pointer stays null, and
        // the write through it needs a real member.
        std::string UserInfoReq::*member = nullptr;
        const std::string k(key);
        if (k == "qry_defer")
            member = &UserInfoReq::qry_defer;
        else if (k == "qry_forward")
            member = &UserInfoReq::qry_forward;
        else if (k == "qry_storage")
            member = &UserInfoReq::qry_storage;
        else if (k == "qry_fund")
            member = &UserInfoReq::qry_fund;
        else if (k == "qry_large")
            member = &UserInfoReq::qry_large;
        request.*member = "1";
        return *this;
    }
    // Changes the answer only, for values that no switch in the request governs.
    CustAnswer& Field(const char* key, const std::string& value)
    {
        answer.fields[key] = value;
        return *this;
    }
};

// Records the ids of bus messages in the order they were published.
class BusLog : public CSubscriberBase
{
public:
    explicit BusLog(std::initializer_list<int> ids) : m_ids(ids)
    {
        for (int id : m_ids)
            CMessageBus::Instance().Subscribe(id, this);
    }
    ~BusLog()
    {
        for (int id : m_ids)
            CMessageBus::Instance().Unsubscribe(id, this);
    }
    void OnMessage(int id, WPARAM wparam, LPARAM, int) override
    {
        // Messages may be published on another thread. Both lists grow under one lock, so
        // params[i] belongs to seen[i].
        std::lock_guard<std::mutex> lock(m_mutex);
        seen.push_back(id);
        params.push_back(wparam);
    }
    std::vector<int> Seen()
    {
        // Returns a copy made under the lock, for reading while messages may still arrive; reading
        // `seen` directly has no such cover.
        std::lock_guard<std::mutex> lock(m_mutex);
        return seen;
    }

    std::vector<int> seen;
    std::vector<WPARAM> params;

private:
    std::vector<int> m_ids;
    std::mutex m_mutex;
};
