/*
 * Merges incoming market data into one record per instrument and passes the result on to
 * positions, pre-orders and bus subscribers. A quotation arrives as named fields or as packed
 * bytes; each form has its own table that leads from a field name or id to a member of the same
 * record, after which the rise and fall is worked out again. Trading states are guarded by a
 * sequence number, so late ones are refused. Writers change a map under its own mutex and call
 * other services only once it is released, while readers get copies.
 */
#include "client/refdata/CQuotationStore.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CMessageBus.h"
#include "client/refdata/PreOrderServices.h"
#include "client/refdata/RefDataSessionServices.h"

#include "framework/threads/CMutexGuard.h"
#include "framework/util/TextUtil.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <unordered_map>

namespace {

// Quotation numbers are read without the user's locale: blanks, an optional
// sign, then the number; anything else reads as 0, and so does a number that
// is not finite ("nan", "inf": the reader takes them, a price never is one).
template <typename T>
T ReadQuoteNumber(const std::string& text)
{
    // The reader below takes a minus sign itself but neither leading blanks nor a plus sign, so
    // both are stepped over here.
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && (*first == ' ' || *first == '\t' || *first == '\n' || *first == '\r'))
        ++first;
    if (first != last && *first == '+')
        ++first;
    T value = 0;
    // Stops at the first character that does not fit: "12.5" read as an integer gives 12. No
    // digits at all, or a number too large for T, sets an error and ends as 0.
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc())
        return T(0);
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            return T(0);
    }
    return value;
}

using FieldSetter = void (*)(QtCommon&, const std::string&);

// The member pointer is a template argument, so each field gets a plain function of its own whose
// address fits the FieldSetter table.
template <double QtCommon::*Field>
void SetDouble(QtCommon& q, const std::string& text)
{
    q.*Field = ReadQuoteNumber<double>(text);
}

template <int32_t QtCommon::*Field>
void SetInt(QtCommon& q, const std::string& text)
{
    q.*Field = ReadQuoteNumber<int32_t>(text);
}

template <int Level>
void SetBid(QtCommon& q, const std::string& t) { q.bid[Level].price = ReadQuoteNumber<double>(t); }
template <int Level>
void SetBidLot(QtCommon& q, const std::string& t) { q.bid[Level].lot = ReadQuoteNumber<int32_t>(t); }
template <int Level>
void SetAsk(QtCommon& q, const std::string& t) { q.ask[Level].price = ReadQuoteNumber<double>(t); }
template <int Level>
void SetAskLot(QtCommon& q, const std::string& t) { q.ask[Level].lot = ReadQuoteNumber<int32_t>(t); }

void SetQuoteTime(QtCommon& q, const std::string& text)
{
    CQuotationStore::ParseQuoteTime(q.quoteTime, text);
}

template <int Level>
void AddLevel(std::unordered_map<std::string, FieldSetter>& map)
{
    // Levels count from 0 in the record and from 1 in the field names: Level 0 fills "bid1",
    // "bidLot1", "ask1" and "askLot1".
    const std::string n = std::to_string(Level + 1);
    map["bid" + n] = &SetBid<Level>;
    map["bidLot" + n] = &SetBidLot<Level>;
    map["ask" + n] = &SetAsk<Level>;
    map["askLot" + n] = &SetAskLot<Level>;
}

template <int... Levels>
void AddLevels(std::unordered_map<std::string, FieldSetter>& map, std::integer_sequence<int, Levels...>)
{
    (AddLevel<Levels>(map), ...);
}

// The named quotation fields. Each field is written only when the broadcast
// carries it, so the order of the walk does not matter.
const std::unordered_map<std::string, FieldSetter>& NamedFields()
{
    // Built once, on the first call, and only read afterwards, so callers on several threads can
    // share it without a lock.
    static const std::unordered_map<std::string, FieldSetter> map = [] {
        std::unordered_map<std::string, FieldSetter> m;
        m["sequenceNo"] = &SetInt<&QtCommon::sequenceNo>;
        m["quoteDate"] = &SetInt<&QtCommon::quoteDate>;
        m["quoteTime"] = &SetQuoteTime;
        m["open"] = &SetDouble<&QtCommon::open>;
        m["high"] = &SetDouble<&QtCommon::high>;
        m["low"] = &SetDouble<&QtCommon::low>;
        m["lastClose"] = &SetDouble<&QtCommon::lastClose>;
        m["last"] = &SetDouble<&QtCommon::last>;
        m["volume"] = &SetDouble<&QtCommon::volume>;
        m["close"] = &SetDouble<&QtCommon::close>;
        m["turnOver"] = &SetDouble<&QtCommon::turnOver>;
        m["highLimit"] = &SetDouble<&QtCommon::highLimit>;
        m["lowLimit"] = &SetDouble<&QtCommon::lowLimit>;
        m["average"] = &SetDouble<&QtCommon::average>;
        m["weight"] = &SetDouble<&QtCommon::weight>;
        m["posi"] = &SetDouble<&QtCommon::posi>;
        m["settle"] = &SetDouble<&QtCommon::settle>;
        m["lastSettle"] = &SetDouble<&QtCommon::lastSettle>;
        AddLevels(m, std::make_integer_sequence<int, QtCommon::kLevels>());
        return m;
    }();
    return map;
}

// Fields of the compact form by id; ids the table lacks are skipped.
enum class ZipKind { kNone, kPrice, kLot, kSeq, kRaw };

// Says how one packed id is stored: the kind picks the scaling, and just the accessor that suits
// the kind is set. StoreZipValue calls the accessor without a null test, so kind and pointer must
// agree.
struct ZipField
{
    ZipKind kind = ZipKind::kNone;
    double* (*price)(QtCommon&) = nullptr;
    int32_t* (*integer)(QtCommon&) = nullptr;
};

template <double QtCommon::*Field>
double* PriceOf(QtCommon& q) { return &(q.*Field); }
template <int Level>
double* BidOf(QtCommon& q) { return &q.bid[Level].price; }
template <int Level>
double* AskOf(QtCommon& q) { return &q.ask[Level].price; }
template <int Level>
int32_t* BidLotOf(QtCommon& q) { return &q.bid[Level].lot; }
template <int Level>
int32_t* AskLotOf(QtCommon& q) { return &q.ask[Level].lot; }
template <int32_t QtCommon::*Field>
int32_t* IntOf(QtCommon& q) { return &(q.*Field); }

// An id is the upper six bits of a byte, 0 to 63, so a table of this size needs no range check
// when indexed.
constexpr int kZipIds = 64;

ZipField Price(double* (*f)(QtCommon&)) { return ZipField{ZipKind::kPrice, f, nullptr}; }
ZipField Lot(int32_t* (*f)(QtCommon&)) { return ZipField{ZipKind::kLot, nullptr, f}; }

const ZipField* ZipFields()
{
    static const std::vector<ZipField> table = [] {
        // Ids not assigned below (33, 38 and 60 to 63) keep kNone and null accessors; their bytes
        // are read and then ignored.
        std::vector<ZipField> t(kZipIds);
        t[0] = Price(&PriceOf<&QtCommon::lastSettle>);
        t[1] = Price(&PriceOf<&QtCommon::lastClose>);
        t[2] = Price(&PriceOf<&QtCommon::open>);
        t[3] = Price(&PriceOf<&QtCommon::high>);
        t[4] = Price(&PriceOf<&QtCommon::low>);
        t[5] = Price(&PriceOf<&QtCommon::last>);
        t[6] = Price(&PriceOf<&QtCommon::close>);
        t[7] = Price(&PriceOf<&QtCommon::settle>);
        t[8] = Price(&BidOf<0>);  t[9] = Lot(&BidLotOf<0>);
        t[10] = Price(&BidOf<1>); t[11] = Lot(&BidLotOf<1>);
        t[12] = Price(&BidOf<2>); t[13] = Lot(&BidLotOf<2>);
        t[14] = Price(&BidOf<3>); t[15] = Lot(&BidLotOf<3>);
        t[16] = Price(&BidOf<4>); t[17] = Lot(&BidLotOf<4>);
        t[18] = Price(&AskOf<0>); t[19] = Lot(&AskLotOf<0>);
        t[20] = Price(&AskOf<1>); t[21] = Lot(&AskLotOf<1>);
        t[22] = Price(&AskOf<2>); t[23] = Lot(&AskLotOf<2>);
        t[24] = Price(&AskOf<3>); t[25] = Lot(&AskLotOf<3>);
        t[26] = Price(&AskOf<4>); t[27] = Lot(&AskLotOf<4>);
        // Volume, weight, position and turnover are doubles in the record, so they go through the
        // price kind and keep their fraction after the division by 1000.
        t[28] = Price(&PriceOf<&QtCommon::volume>);
        t[29] = Price(&PriceOf<&QtCommon::weight>);
        t[30] = Price(&PriceOf<&QtCommon::highLimit>);
        t[31] = Price(&PriceOf<&QtCommon::lowLimit>);
        t[32] = Price(&PriceOf<&QtCommon::posi>);
        t[34] = Price(&PriceOf<&QtCommon::turnOver>);
        t[35] = Price(&PriceOf<&QtCommon::average>);
        t[36] = ZipField{ZipKind::kSeq, nullptr, &IntOf<&QtCommon::sequenceNo>};
        // The sequence number is scaled like a lot, whereas time and date are stored as sent:
        // 93015 stays 93015 and does not pass through ParseQuoteTime.
        t[37] = ZipField{ZipKind::kRaw, nullptr, &IntOf<&QtCommon::quoteTime>};
        // Depth levels six to ten do not follow on from the first five; their ids start at 39 for
        // bids and 49 for asks.
        t[39] = Price(&BidOf<5>); t[40] = Lot(&BidLotOf<5>);
        t[41] = Price(&BidOf<6>); t[42] = Lot(&BidLotOf<6>);
        t[43] = Price(&BidOf<7>); t[44] = Lot(&BidLotOf<7>);
        t[45] = Price(&BidOf<8>); t[46] = Lot(&BidLotOf<8>);
        t[47] = Price(&BidOf<9>); t[48] = Lot(&BidLotOf<9>);
        t[49] = Price(&AskOf<5>); t[50] = Lot(&AskLotOf<5>);
        t[51] = Price(&AskOf<6>); t[52] = Lot(&AskLotOf<6>);
        t[53] = Price(&AskOf<7>); t[54] = Lot(&AskLotOf<7>);
        t[55] = Price(&AskOf<8>); t[56] = Lot(&AskLotOf<8>);
        t[57] = Price(&AskOf<9>); t[58] = Lot(&AskLotOf<9>);
        t[59] = ZipField{ZipKind::kRaw, nullptr, &IntOf<&QtCommon::quoteDate>};
        return t;
    }();
    return table.data();
}

constexpr double kZipScale = 1000.0;
// Added before truncation so that a value that rounding left just under a whole number is not cut
// to the next lower one. It is too small to round up real fractions: 3999 / 1000 still gives 3.
constexpr double kTruncEpsilon = 1e-7;

// Truncated toward zero. Six value bytes can carry more than an int holds: a
// damaged item saturates instead of overflowing the conversion.
int32_t TruncToInt32(double v)
{
    // Only the upper end is tested, because the values come from an unsigned number and cannot be
    // negative.
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

void StoreZipValue(QtCommon& record, const ZipField& field, uint64_t value)
{
    // At most six bytes, 48 bits, reach this point, and a double holds such integers exactly.
    const double v = static_cast<double>(value);
    switch (field.kind) {
    case ZipKind::kPrice: *field.price(record) = v / kZipScale; break;
    case ZipKind::kLot:
    case ZipKind::kSeq: *field.integer(record) = TruncToInt32(v / kZipScale + kTruncEpsilon); break;
    case ZipKind::kRaw: *field.integer(record) = TruncToInt32(v + kTruncEpsilon); break;
    case ZipKind::kNone: break;
    }
}

} // namespace

CQuotationStore& CQuotationStore::GetInstance()
{
    static CQuotationStore instance;
    return instance;
}

void CQuotationStore::OnQuotation(const CBroadcastPacket& packet)
{
    std::string instId;
    // The instrument id is the map key, so it is checked before the lookup below can create an
    // entry.
    packet.GetString("instID", instId);
    if (instId.empty())
        return;
    QtCommon copy;
    {
        CMutexGuard guard(&m_quoteMutex);
        QtCommon& entry = m_quotes[instId];
        // A new entry is given its identity here, with "01" as its bourse. Later packets skip this
        // and add to the values already stored.
        if (entry.ins.prodCode.empty() || entry.ins.bourseId.empty()) {
            entry.ins = InsInfo(instId);
            entry.ins.bourseId = "01";
        }
        if (packet.Has("sZipBuff"))
            DecodeZipQuotation(entry, packet);
        else
            DecodeQuotation(entry, packet);
        // Taken while the lock is held, so the copy cannot mix two packets. A packed text that
        // broke off is passed on too, with the fields decoded before the break.
        copy = entry;
    }
    // Runs without the quote lock, so the services may read the store. Both services are called
    // with the new quote before bus subscribers hear of it.
    RefDataSessionServices::Get().RepricePositions(copy, QuoteTick());
    PreOrderServices::Get().HandleRevQuotation(copy, QuoteSnapshot());
    // The message carries the address of a local variable, so the pointer is valid only until this
    // method returns; a receiver that needs the quote longer must copy it.
    CMessageBus::Instance().Publish(BusMsgId::kQuotation, reinterpret_cast<WPARAM>(&copy), 0, 0);
}

int CQuotationStore::DecodeQuotation(QtCommon& record, const CBroadcastPacket& packet)
{
    const auto& named = NamedFields();
    // Walks the packet instead of the table, so members the packet does not mention keep their
    // earlier value and unknown names are passed over.
    for (const auto& [key, value] : packet.Fields()) {
        auto it = named.find(key);
        if (it != named.end())
            it->second(record, value);
    }
    ComputeUpDown(record);
    return 0;
}

// Reads a run of items, each a head byte followed by three to six value bytes, highest byte first.
// Example: the bytes 14 01 E2 40 (hex) have head 20, which gives id 5 (last) and 3 value bytes;
// these make 123456, stored as 123.456.
int CQuotationStore::DecodeZipQuotation(QtCommon& record, const CBroadcastPacket& packet)
{
    std::string instId;
    packet.GetString("instID", instId);
    record.ins.prodCode = instId;
    std::string zip;
    packet.GetString("sZipBuff", zip);
    // Line breaks inside the text are taken out before it is decoded.
    const std::string bytes = ::Base64Decode(::RemoveCRLF(zip));
    const ZipField* fields = ZipFields();
    const size_t length = bytes.size();
    size_t p = 0;
    while (p < length) {
        const auto head = static_cast<unsigned char>(bytes[p]);
        const size_t id = head >> 2;
        const size_t n = (head & 3u) + 3;
        // The item's last byte sits at p + n and must lie inside the buffer; this test keeps the
        // loop below from reading past the end.
        if (p + n >= length)
            return -1;
        uint64_t value = 0;
        for (size_t i = 1; i <= n; ++i)
            value = (value << 8) | static_cast<unsigned char>(bytes[p + i]);
        StoreZipValue(record, fields[id], value);
        // Steps over the head byte and its values even when the id is unknown, which keeps the
        // following items aligned.
        p += 1 + n;
    }
    ComputeUpDown(record);
    return 0;
}

void CQuotationStore::ComputeUpDown(QtCommon& record)
{
    // Prices below 1 count as missing. Without a last price both results are set to 0, so no
    // figures from an earlier quote remain.
    if (record.last < 1) {
        record.upDown = 0;
        record.upDownRate = 0;
        return;
    }
    // The last settlement price is preferred and the last close stands in for it. With last 505
    // and lastSettle 500 the rise is 5 and the rate 1 percent.
    const double base = record.lastSettle >= 1 ? record.lastSettle : record.lastClose;
    record.upDown = record.last - base;
    // The test also prevents a division by zero.
    record.upDownRate = base >= 1 ? record.upDown / base * 100 : 0;
}

void CQuotationStore::ParseQuoteTime(int& out, const std::string& text)
{
    if (text.size() == 6) {
        // Read as a decimal number, so the leading zero of "093015" simply drops out.
        out = std::atoi(text.c_str());
        return;
    }
    const std::vector<std::string> parts = ::Split(":", text);
    if (parts.size() != 3)
        return;
    // Hours, minutes and seconds are packed as decimal digits: 9 * 10000 + 30 * 100 + 15 = 93015.
    out = ReadQuoteNumber<int>(parts[0]) * 10000 + ReadQuoteNumber<int>(parts[1]) * 100 +
          ReadQuoteNumber<int>(parts[2]);
}

// Only asks and stores nothing. An instrument without a stored state accepts any update that has
// an id and a state text.
bool CQuotationStore::IsNewerState(const std::string& instId, const InstStateUpdate& update) const
{
    if (instId.empty() || update.tradeState.empty())
        return false;
    CMutexGuard guard(&m_stateMutex);
    auto it = m_states.find(instId);
    if (it == m_states.end())
        return true;
    // A numbered update must be strictly higher: with 12 stored, 12 is refused and 13 taken. One
    // without a number is accepted only while the stored state has none either.
    if (!update.SequenceNo.empty())
        return std::atoi(it->second.SequenceNo.c_str()) < std::atoi(update.SequenceNo.c_str());
    return it->second.SequenceNo.empty();
}

int CQuotationStore::SetInstState(const std::string& instId, const InstStateUpdate& update)
{
    CMutexGuard guard(&m_stateMutex);
    auto it = m_states.find(instId);
    // Compares and writes under one lock. The answer of IsNewerState may be outdated by now, since
    // another thread can store a state between the two calls. An update without a number is
    // written unchecked here.
    if (it != m_states.end() && !update.SequenceNo.empty() &&
        std::atoi(it->second.SequenceNo.c_str()) >= std::atoi(update.SequenceNo.c_str()))
        return -1;
    m_states[instId] = StateEntry{update.tradeState, update.SequenceNo};
    return 0;
}

int CQuotationStore::OnInstStateUpdate(const InstStateUpdate& update)
{
    if (!IsNewerState(update.instID, update))
        return -1;
    if (SetInstState(update.instID, update) != 0)
        return -1;
    // Only a state the store took as newer may fire automatic pre-orders: a
    // stale one would make the next current state look like a change.
    PreOrderServices::Get().HandleRevInstStateUpdate(update);
    // Passes the caller's own object, so the pointer is good only as long as that object lives.
    CMessageBus::Instance().Publish(BusMsgId::kInstState, reinterpret_cast<WPARAM>(&update), 0, 0);
    return 0;
}

void CQuotationStore::OnDeliveryQuote(const DeliveryQuote& quote)
{
    {
        CMutexGuard guard(&m_deliveryMutex);
        // Replaces the whole record; unlike quotations, nothing is merged.
        m_delivery[quote.instID] = quote;
    }
    CMessageBus::Instance().Publish(BusMsgId::kDeliveryQuote, reinterpret_cast<WPARAM>(&quote), 0, 0);
}

void CQuotationStore::OnDeferFeeRate(const DeferFeeRateNotice& notice)
{
    CMutexGuard guard(&m_feeMutex);
    auto it = m_fees.find(notice.instID);
    if (it == m_fees.end()) {
        m_fees[notice.instID] = notice;
        return;
    }
    // Only direction and rate are taken over; every other member stays as the first notice set it.
    it->second.payDirection = notice.payDirection;
    it->second.feeRate = notice.feeRate;
}

void CQuotationStore::ClearQuotes()
{
    {
        // The inner block releases the quote lock before the state lock is taken, so the two are
        // never held together here.
        CMutexGuard guard(&m_quoteMutex);
        m_quotes.clear();
    }
    CMutexGuard guard(&m_stateMutex);
    // With the states gone, the next update of an instrument is accepted whatever its sequence
    // number, even one lower than before.
    m_states.clear();
}

// Empties the maps one after another, each under its own lock, so a reader on another thread may
// find some cleared and others still filled.
void CQuotationStore::ClearAll()
{
    ClearQuotes();
    {
        CMutexGuard guard(&m_deliveryMutex);
        m_delivery.clear();
    }
    {
        CMutexGuard guard(&m_feeMutex);
        m_fees.clear();
    }
    CMutexGuard guard(&m_extMutex);
    m_ticks.clear();
    m_snapshots.clear();
}

// The record is both question and answer: its product code is the key, the bourse id plays no
// part. On a miss it stays as the caller prepared it.
bool CQuotationStore::FindQuote(QtCommon& record) const
{
    CMutexGuard guard(&m_quoteMutex);
    auto it = m_quotes.find(record.ins.prodCode);
    if (it == m_quotes.end())
        return false;
    record = it->second;
    return true;
}

std::string CQuotationStore::GetInstStateText(const std::string& instId) const
{
    CMutexGuard guard(&m_stateMutex);
    auto it = m_states.find(instId);
    // An unknown instrument gives an empty text.
    return it == m_states.end() ? std::string() : it->second.tradeState;
}

int CQuotationStore::GetDeliveryQuote(DeliveryQuote& out, const std::string& instId) const
{
    CMutexGuard guard(&m_deliveryMutex);
    auto it = m_delivery.find(instId);
    if (it == m_delivery.end())
        return -1;
    out = it->second;
    return 0;
}

bool CQuotationStore::GetDeferFeeRate(DeferFeeRateNotice& out, const std::string& instId) const
{
    CMutexGuard guard(&m_feeMutex);
    auto it = m_fees.find(instId);
    if (it == m_fees.end())
        return false;
    out = it->second;
    return true;
}
