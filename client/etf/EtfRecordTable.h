#pragma once
// Internal to the client: the gold ETF records described as data. Every
// request and answer record has one table (its static Table()) that lists,
// for each field, its wire key, whether it travels as a text, an integer or
// a table, and who fills it before a request goes out. The encoders, the
// decoders and the fields the facade fills itself all walk these tables, and
// so do the packet tests: a key is written once, in EtfRecords.cpp.

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"

#include <cstdint>
#include <string>
#include <vector>

// Who gives a request field its value.
enum class EtfFill
{
    kCaller,       // the caller's record, as it stands
    kZero,         // the facade: 0
    kBourse,       // the facade: the gold exchange, "01"
    kMac,          // the session: the terminal's hardware address
    kIp,           // the session: the terminal's local IPv4 address
    kUserId,       // the session: the login user id
    kBranchId,     // the session: the branch id of the login answer
    kTradingCode,  // the session: the gold trading code as kept since login (never loaded here)
};

// One field of record R: exactly one of the three members is set.
template <typename R>
struct EtfField
{
    const char* key;
    std::string R::*text;
    int32_t R::*number;
    CAlmRecordSet R::*table;
    EtfFill fill;
};

template <typename R>
constexpr EtfField<R> EtfText(const char* key, std::string R::*member, EtfFill fill = EtfFill::kCaller)
{
    return {key, member, nullptr, nullptr, fill};
}

template <typename R>
constexpr EtfField<R> EtfInt(const char* key, int32_t R::*member, EtfFill fill = EtfFill::kCaller)
{
    return {key, nullptr, member, nullptr, fill};
}

template <typename R>
constexpr EtfField<R> EtfTable(const char* key, CAlmRecordSet R::*member)
{
    return {key, nullptr, nullptr, member, EtfFill::kCaller};
}

// A request: its transaction code, the text-table key ("Info") of its
// system-message caption (null: the caller names the operation) and its fields.
template <typename R>
struct EtfRequestTable
{
    const char* code;
    const char* caption;
    std::vector<EtfField<R>> fields;
};

// The fields of a fund row of the fund query's table, as the cache reads them.
struct EtfFundInfo;
const std::vector<EtfField<EtfFundInfo>>& EtfFundRowFields();

// Every field of the request's table goes out, empty ones included.
template <typename R>
void EncodeEtfRecord(const R& record, CReqPacket& packet)
{
    for (const EtfField<R>& field : R::Table().fields) {
        if (field.number)
            packet.SetInt(field.key, record.*field.number);
        else if (field.text)
            packet.SetString(field.key, record.*field.text);
    }
}

// "rsp_msg", then the answer's table; a key the answer lacks leaves the field
// as constructed.
template <typename R>
void DecodeEtfRecord(R& record, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(record, rsp);
    for (const EtfField<R>& field : R::Table()) {
        if (field.number) {
            rsp.GetInt(field.key, record.*field.number);
        } else if (field.text) {
            rsp.GetString(field.key, record.*field.text);
        } else if (field.table) {
            (record.*field.table).Clear();
            rsp.GetRecordSet(field.key, record.*field.table);
        }
    }
}
