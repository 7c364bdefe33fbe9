#pragma once
// Internal to the storage request operations (included by their sources
// only): one request of a storage code, driven by the code's table.
//
// The send template of the communication core packs and unpacks through
// PackRequest and UnpackAnswer found by argument-dependent lookup. The
// records and the answers of several codes share types (RecordSetAnswer
// answers six codes), so the request goes out wrapped in `Outgoing` and the
// answer comes back in `Coded`, both of which name the request record and
// hence the code whose table reads them.

#include "client/comm/CommHandlerBase.h"
#include "client/comm/CommSettings.h"
#include "client/storage/StorageWire.h"

#include <string>
#include <utility>

namespace StorageWire {

template <typename Req>
struct Outgoing
{
    const Req& record;
};

template <typename Req, typename Ans>
struct Coded : Ans
{
};

template <typename Req>
void PackRequest(const Outgoing<Req>& outgoing, CReqPacket& packet)
{
    Pack(outgoing.record, packet);
}

template <typename Req, typename Ans>
void UnpackAnswer(Coded<Req, Ans>& answer, const CRspPacket& rsp)
{
    Unpack(TransactionOf<Req>().answer, answer, rsp);
}

// A request whose amount is no decimal number is not sent: -1, the answer
// says why, and a system message follows as `mode` asks.
void RefuseMalformed(StrRecord2& answer, const std::string& key, const std::string& value, const std::string& name,
                     int mode);

// Sends the record as it stands (the operation has filled what it fills)
// through the installed communication handler; the answer replaces the
// caller's, decoded as far as an answer arrived. 0 or -1.
template <typename Ans, typename Req>
int Send(Ans& answer, const Req& request, const std::string& name, int mode)
{
    Coded<Req, Ans> coded;
    int result = -1;
    if (const Field<Req>* malformed = MalformedDecimal(request)) {
        RefuseMalformed(coded, malformed->key, request.*malformed->text, name, mode);
    } else {
        constexpr int kDefaultTimeout = 0;
        result = CommHandlerBase::Current().SendTypedRequest(coded, Outgoing<Req>{request},
                                                             TransactionOf<Req>().code, name, mode, kDefaultTimeout);
    }
    answer = std::move(static_cast<Ans&>(coded));
    return result;
}

// One operation: the record gets its fixed and session values, then goes out.
template <typename Ans, typename Req>
int Request(Ans& answer, Req& request, const std::string& name, int mode)
{
    FillFromOperation(request);
    return Send(answer, request, name, mode);
}

}  // namespace StorageWire
