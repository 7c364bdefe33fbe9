/*
 * Keeps the latest quotations, book lines and instrument states from broadcast packets, and
 * publishes a copy of the record a packet changed. Std quotations arrive as plain fields or as a
 * compact buffer and are laid over the stored record, so numbers that are absent keep their last
 * value. UnStd quotations change one book level at a time, guarded by sequence numbers; matches
 * update the same store of lines under a numbering of their own. Quotations, lines and states each
 * have their own lock, and publishing happens after the locks are released.
 */
#include "client/rfq/QuoteMgrRfq.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CMessageBus.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/RfqBusMsg.h"

#include "framework/threads/CMutexGuard.h"
#include "framework/util/TextUtil.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Reals of the broadcasts, read without the user's locale: blanks, a sign,
// then the number; anything else, and a number that is not finite, reads 0.
double ReadReal(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && (*first == ' ' || *first == '\t'))
        ++first;
    // from_chars takes a minus sign but not a plus, so the plus is skipped by hand.
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    // from_chars also accepts "inf" and "nan", which the finite test turns into 0. Text after a
    // number is ignored, so "12.5x" reads 12.5.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

// The C library's text-to-integer reading (leading number, 0 when none).
long ReadInt(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

int32_t Truncate(double value)
{
    // Written as a negated range test so that NaN fails it too; casting a value outside the target
    // range would be undefined.
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return 0;
    return static_cast<int32_t>(value);
}

uint32_t TruncateUnsigned(double value)
{
    if (!(value > -4294967296.0 && value < 4294967296.0))
        return 0;
    // The step through int64_t makes a negative value wrap instead of being an undefined cast: -1
    // becomes 4294967295.
    return static_cast<uint32_t>(static_cast<int64_t>(value));
}

std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A missing field leaves out as it was, which lets a packet carry only part of a record.
bool Read(const CBroadcastPacket& p, const char* key, std::string& out)
{
    std::string value;
    if (p.GetString(key, value) != 0)
        return false;
    out = value;
    return true;
}

bool ReadRealField(const CBroadcastPacket& p, const char* key, double& out)
{
    std::string value;
    if (p.GetString(key, value) != 0)
        return false;
    out = ReadReal(value);
    return true;
}

// Items of a compact buffer: header byte (field number in the top six bits,
// value length 3 to 6 in the low two), then a big-endian sign-magnitude value.
template <typename Apply>
bool ForEachZipItem(const std::string& zip, Apply apply)
{
    const std::string bytes = Base64Decode(RemoveCRLF(zip));
    size_t pos = 0;
    while (pos < bytes.size()) {
        // Example: header 0x11 is field 4 with 4 value bytes; if these are 00 00 4E 20, the value
        // is 20000, which SetStdValue stores as a bid[0].price of 20.
        const unsigned char header = static_cast<unsigned char>(bytes[pos]);
        const int field = header >> 2;
        const size_t len = (header & 3u) + 3;
        if (bytes.size() - pos - 1 < len)
            return false;
        const unsigned char* v = reinterpret_cast<const unsigned char*>(bytes.data()) + pos + 1;
        // The top bit of the first byte is the sign, so six bytes leave 47 bits of magnitude,
        // which a double holds exactly.
        const bool negative = (v[0] & 0x80) != 0;
        uint64_t magnitude = v[0] & 0x7f;
        for (size_t i = 1; i < len; ++i)
            magnitude = (magnitude << 8) | v[i];
        const double value = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
        apply(field, value);
        pos += 1 + len;
    }
    return true;
}

// Raw values are thousandths, except in fields 46 and 47. Runs of ten fields map to the ten book
// levels: field 36 is ask[2].lots. Numbers above 50 are skipped.
void SetStdValue(RfqStdQuote& q, int field, double v)
{
    const double a = v / 1000.0;
    if (field <= 3) {
        double* targets[] = {&q.lastPrice, &q.openPrice, &q.highPrice, &q.lowPrice};
        *targets[field] = a;
    } else if (field <= 13) {
        q.bid[field - 4].price = a;
    } else if (field <= 23) {
        q.ask[field - 14].price = a;
    } else if (field <= 33) {
        // The small addend keeps a quotient a hair below a whole number from being cut to the next
        // lower one.
        q.bid[field - 24].lots = Truncate(a + 0.0000001);
    } else if (field <= 43) {
        q.ask[field - 34].lots = Truncate(a + 0.0000001);
    } else if (field == 44) {
        q.Posi = TruncateUnsigned(a + 0.0000001);
    } else if (field == 45) {
        q.tradeVolume = TruncateUnsigned(a + 0.0000001);
    } else if (field == 46) {
        q.singleWeight = v / 1000000.0;
    } else if (field == 47) {
        // A raw 88888888000 is stored as 88888888; other values are divided by 100000 and cut, so
        // 2550000 gives 25.
        q.turnOver = std::fabs(a - 88888888.0) <= 0.001 ? 88888888.0 : TruncateUnsigned(v / 100000.0 + 0.0000001);
    } else if (field == 48) {
        q.closePrice = a;
    } else if (field == 49) {
        q.settlePrice = a;
    } else if (field == 50) {
        q.lastSettle = a;
    }
}

void ReadStdPlain(RfqStdQuote& q, const CBroadcastPacket& p)
{
    Read(p, "instNo", q.instNo);
    Read(p, "instState", q.instState);
    Read(p, "dueDate", q.dueDate);
    Read(p, "farDueDate", q.farDueDate);
    Read(p, "tradeType", q.tradeType);
    Read(p, "ternorName", q.ternorName);
    Read(p, "farTernorName", q.farTernorName);
    ReadRealField(p, "lastPrice", q.lastPrice);
    ReadRealField(p, "openPrice", q.openPrice);
    ReadRealField(p, "highPrice", q.highPrice);
    ReadRealField(p, "lowPrice", q.lowPrice);
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i + 1);
        ReadRealField(p, ("bidPrice" + n).c_str(), q.bid[i].price);
        ReadRealField(p, ("askPrice" + n).c_str(), q.ask[i].price);
        double lots = 0;
        if (ReadRealField(p, ("bidLot" + n).c_str(), lots))
            q.bid[i].lots = Truncate(lots);
        if (ReadRealField(p, ("askLot" + n).c_str(), lots))
            q.ask[i].lots = Truncate(lots);
    }
    ReadRealField(p, "Posi", q.Posi);
    ReadRealField(p, "tradeVolume", q.tradeVolume);
    ReadRealField(p, "singleWeight", q.singleWeight);
    ReadRealField(p, "turnOver", q.turnOver);
    ReadRealField(p, "closePrice", q.closePrice);
    ReadRealField(p, "settlePrice", q.settlePrice);
    ReadRealField(p, "lastSettle", q.lastSettle);
    Read(p, "quoteDate", q.quoteDate);
    Read(p, "quoteTime", q.quoteTime);
    Read(p, "naturalDate", q.naturalDate);
    Read(p, "sequenceNo", q.sequenceNo);
}

void ApplyCommonLineFields(RfqUnStdQuote& line, const CBroadcastPacket& p)
{
    ReadRealField(p, "matchPrice", line.matchPrice);
    Read(p, "tradeType", line.tradeType);
    // Assigned without a presence test, unlike the other fields: the side picks the book to
    // change, so an earlier packet's side must not linger.
    line.buyOrSell = p.Value("buyOrSell");
    Read(p, "quoteDate", line.quoteDate);
    Read(p, "quoteTime", line.quoteTime);
    Read(p, "naturalDate", line.naturalDate);
}

void Publish(int id, const void* record)
{
    CMessageBus::Instance().Publish(id, reinterpret_cast<WPARAM>(record), 0, 0);
}

}  // namespace

QuoteMgrRfq& QuoteMgrRfq::GetInstance()
{
    static QuoteMgrRfq store;
    return store;
}

bool QuoteMgrRfq::DecodeStdZip(RfqStdQuote& q, const std::string& zip)
{
    return ForEachZipItem(zip, [&q](int field, double v) { SetStdValue(q, field, v); });
}

// Field 0 is the price and field 1 the quantity, both in thousandths; other fields are skipped.
// The flags tell an absent value from a sent 0, which matters because quantity 0 deletes a level.
bool QuoteMgrRfq::DecodeUnStdZip(double& price, bool& hasPrice, int32_t& quantity, bool& hasQuantity,
                                 const std::string& zip)
{
    return ForEachZipItem(zip, [&](int field, double v) {
        if (field == 0) {
            price = v / 1000.0;
            hasPrice = true;
        } else if (field == 1) {
            quantity = Truncate(v / 1000.0);
            hasQuantity = true;
        }
    });
}

// The book is kept best first without gaps: bids fall, asks rise. With bids 10, 9, 8, price 9 and
// quantity 0 leave 10, 8; price 9.5 and quantity 3 give 10, 9.5, 9, 8.
void QuoteMgrRfq::ApplyBookChange(RfqBookLevel (&book)[10], bool bidSide, double price, int32_t quantity)
{
    for (int i = 0; i < 10; ++i) {
        if (book[i].Empty() || book[i].price != price)
            continue;
        if (quantity != 0) {
            book[i].volume = quantity;
        } else {
            for (int j = i; j < 9; ++j)
                book[j] = book[j + 1];
            book[9] = RfqBookLevel();
        }
        return;
    }
    if (quantity == 0)
        return;
    for (int i = 0; i < 10; ++i) {
        const bool worse = book[i].Empty() || (bidSide ? book[i].price < price : book[i].price > price);
        if (!worse)
            continue;
        // Shifting from the end keeps the levels intact and drops the tenth. A price worse than
        // ten filled levels finds no place and is left out.
        for (int j = 9; j > i; --j)
            book[j] = book[j - 1];
        book[i].price = price;
        book[i].volume = quantity;
        return;
    }
}

void QuoteMgrRfq::OnRecvStdQuotation(const CBroadcastPacket& p)
{
    RfqQuoteKey key;
    key.instID = p.Value("instID");
    key.dueDate = p.Value("dueDate");
    key.farDueDate = p.Value("farDueDate");
    key.instNo = p.Value("instNo");
    key.ternorName = p.Value("ternorName");
    key.farTernorName = p.Value("farTernorName");
    // A single blank and an empty text must give the same key, or one instrument would get two
    // records.
    if (key.farDueDate == " ")
        key.farDueDate.clear();
    if (key.farTernorName == " ")
        key.farTernorName.clear();
    if (key.instID.empty() && key.dueDate.empty() && key.farDueDate.empty())
        return;

    RfqStdQuote copy;
    {
        CMutexGuard guard(&m_stdMutex);
        RfqStdQuote& q = m_std[key];
        // The order of keys takes no account of tenor names, so the entry found can hold older
        // ones; the whole key is refreshed.
        q.key = key;
        std::string zip;
        if (p.GetString("sZipBuff", zip) == 0) {
            q.instNo = p.Value("instNo");
            for (auto field : {std::make_pair("instState", &q.instState), std::make_pair("dueDate", &q.dueDate),
                               std::make_pair("farDueDate", &q.farDueDate), std::make_pair("tradeType", &q.tradeType),
                               std::make_pair("ternorName", &q.ternorName),
                               std::make_pair("farTernorName", &q.farTernorName),
                               std::make_pair("quoteDate", &q.quoteDate), std::make_pair("quoteTime", &q.quoteTime),
                               std::make_pair("naturalDate", &q.naturalDate),
                               std::make_pair("sequenceNo", &q.sequenceNo)})
                Read(p, field.first, *field.second);
            // A buffer that breaks off keeps what came before it; the line is
            // stored and published as usual.
            DecodeStdZip(q, zip);
        } else {
            ReadStdPlain(q, p);
        }
        if (IsRfqMissing(q.lastPrice) || IsRfqMissing(q.lastSettle)) {
            q.upDown = kRfqNoPrice;
            q.upDownRate = kRfqNoPrice;
        } else {
            q.upDown = q.lastPrice - q.lastSettle;
            // A settlement below 1, zero included, gives rate 0 instead of a division by zero or a
            // huge quotient. Last 505 against settlement 500 gives 5 and 0.01.
            q.upDownRate = q.lastSettle < 1 ? 0 : q.upDown / q.lastSettle;
        }
        // The state pushed to OnRecvInstState replaces the one read from the packet; it is empty
        // while none is known for this instNo. The call takes m_stateMutex while m_stdMutex is
        // held, so no code may take the two in the opposite order.
        q.instState = GetInstState(q.instNo);
        copy = q;
    }
    Publish(RfqBusMsg::kStdQuote, &copy);
}

// The caller holds m_unStdMutex and must keep it for as long as it uses the returned reference.
RfqUnStdQuote& QuoteMgrRfq::UnStdLine(const RfqQuoteKey& key)
{
    auto it = m_unStd.find(key);
    if (it == m_unStd.end()) {
        RfqUnStdQuote fresh;
        fresh.key = key;
        it = m_unStd.emplace(key, fresh).first;
    }
    return it->second;
}

void QuoteMgrRfq::OnRecvUnStdQuotation(const CBroadcastPacket& p)
{
    RfqQuoteKey key;
    key.instID = TrimBlanks(p.Value("instID"));
    key.dueDate = TrimBlanks(p.Value("dueDate"));
    key.farDueDate = TrimBlanks(p.Value("farDueDate"));
    key.instNo = p.Value("instNo");
    if (key.instID.empty() && key.dueDate.empty() && key.farDueDate.empty())
        return;

    RfqUnStdQuote copy;
    {
        CMutexGuard guard(&m_unStdMutex);
        RfqUnStdQuote& line = UnStdLine(key);
        const std::string seq = p.Value("sequenceNo");
        // Compared as numbers, since as text "10" would sort before "9". An equal number is
        // refused too, so a repeated packet is not applied or published again. A line without a
        // number yet takes what comes.
        if (!line.sequenceNo.empty() && ReadInt(line.sequenceNo) >= ReadInt(seq))
            return;
        line.sequenceNo = seq;
        ApplyCommonLineFields(line, p);

        double price = 0;
        int32_t quantity = 0;
        bool hasPrice = false;
        bool hasQuantity = false;
        std::string text;
        if (p.GetString("sZipBuff", text) == 0) {
            DecodeUnStdZip(price, hasPrice, quantity, hasQuantity, text);
        } else {
            if (p.GetString("price", text) == 0) {
                price = ReadReal(text);
                hasPrice = true;
            }
            if (p.GetString("quantity", text) == 0) {
                quantity = std::atoi(text.c_str());
                hasQuantity = true;
            }
        }
        // A change without both a price and a quantity says nothing about a
        // level: the books stay as they are.
        if (hasPrice && hasQuantity) {
            // Another side leaves both books alone, but the line is still published.
            if (line.buyOrSell == "b")
                ApplyBookChange(line.bid, true, price, quantity);
            else if (line.buyOrSell == "s")
                ApplyBookChange(line.ask, false, price, quantity);
        }
        copy = line;
    }
    Publish(RfqBusMsg::kUnStdQuote, &copy);
}

void QuoteMgrRfq::OnRecvUnStdMatch(const CBroadcastPacket& p)
{
    RfqQuoteKey key;
    key.instID = p.Value("instID");
    key.dueDate = p.Value("dueDate");
    key.farDueDate = p.Value("farDueDate");
    key.instNo = p.Value("instNo");
    if (key.instID.empty() && key.dueDate.empty() && key.farDueDate.empty())
        return;

    RfqUnStdQuote copy;
    {
        CMutexGuard guard(&m_unStdMutex);
        RfqUnStdQuote& line = UnStdLine(key);
        const std::string seq = p.Value("sequenceNo");
        // Matches are checked against earlier matches, not against quotations: with the line at 12
        // and the last match at 8, match 10 is accepted and the line stays at 12.
        std::string& last = m_matchSeq[key];
        if (!last.empty() && ReadInt(last) >= ReadInt(seq))
            return;
        last = seq;
        // A later quotation numbered below this match is refused.
        if (ReadInt(line.sequenceNo) < ReadInt(last))
            line.sequenceNo = last;
        ApplyCommonLineFields(line, p);
        std::string text;
        // Set to 0 when missing, so that an earlier match's price and volume do not pass for this
        // one's.
        line.matchPrice = p.GetString("matchPrice", text) == 0 ? ReadReal(text) : 0.0;
        line.tradeVolume = p.GetString("tradeVolume", text) == 0 ? std::atoi(text.c_str()) : 0;
        copy = line;
    }
    Publish(RfqBusMsg::kUnStdMatch, &copy);
}

void QuoteMgrRfq::OnRecvInstState(const CBroadcastPacket& p)
{
    RfqInstStateChange change;
    change.instNo = p.Value("instID");
    change.instState = p.Value("instState");
    if (change.instNo.empty() || change.instState.empty())
        return;
    change.instId = InstMgrRfq::Instance().GetInstName(change.instNo);
    {
        CMutexGuard guard(&m_stateMutex);
        // Stored quotations keep their old state until their next packet; GetInstState returns the
        // new one at once.
        m_states[change.instNo] = change.instState;
    }
    Publish(RfqBusMsg::kInstState, &change);
}

bool QuoteMgrRfq::GetStdQuote(RfqStdQuote& q) const
{
    CMutexGuard guard(&m_stdMutex);
    auto it = m_std.find(q.key);
    if (it == m_std.end())
        return false;
    q = it->second;
    return true;
}

bool QuoteMgrRfq::GetUnStdQuote(RfqUnStdQuote& q) const
{
    CMutexGuard guard(&m_unStdMutex);
    auto it = m_unStd.find(q.key);
    if (it == m_unStd.end())
        return false;
    q = it->second;
    return true;
}

std::map<RfqQuoteKey, RfqUnStdQuote> QuoteMgrRfq::GetUnStdQuotes() const
{
    CMutexGuard guard(&m_unStdMutex);
    return m_unStd;
}

std::string QuoteMgrRfq::GetInstState(const std::string& instNo) const
{
    CMutexGuard guard(&m_stateMutex);
    auto it = m_states.find(instNo);
    return it == m_states.end() ? std::string() : it->second;
}

// This also forgets the values that partial packets build on: the next packet for a key starts
// from a default record.
void QuoteMgrRfq::ClearStdQuotes()
{
    CMutexGuard guard(&m_stdMutex);
    m_std.clear();
}

// Quotations that arrive before the next state push get an empty state.
void QuoteMgrRfq::ClearInstStates()
{
    CMutexGuard guard(&m_stateMutex);
    m_states.clear();
}
