#include "tools/bankserver/CShortLinkServer.h"

#include "tools/bankserver/CDemoCalendar.h"
#include "tools/bankserver/CPagedQueryAnswers.h"
#include "tools/bankserver/CStandInCrypto.h"

#include "framework/packet/CKVBase.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

constexpr size_t kLengthDigits = 8;
constexpr size_t kMaxFrame = 16 * 1024 * 1024;
constexpr size_t kHeaderEnd = 52; // length, then seq_no .. branch_id
constexpr size_t kBodyOffset = 73; // length, 64-character header, "#"
constexpr size_t kUserIdOffset = 26; // length, seq_no, msg_type, trans_code, msg_flag, term_type, user_type
constexpr size_t kUserIdLength = 10;

std::string Digits8(size_t n)
{
    char buf[16];
    snprintf(buf, sizeof buf, "%08zu", n);
    return buf;
}

// The first standalone run of exactly `digits` digits in the text, or "".
std::string FirstNumber(const std::string& text, size_t digits)
{
    for (size_t at = 0; at < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end - at == digits)
            return text.substr(at, digits);
        at = end;
    }
    return std::string();
}

// A statement ("6007") of the day or month asked: the answers file holds one
// demo statement of each kind; a day statement's dates move from the day of
// its "Title" to the day asked, a month statement's "TitleMonth" names the
// month asked ("yyyyMM"). Anything else asked leaves the statement as it is.
void DateStatement(const std::string& asked, CAnswerBook::Answer& answer)
{
    if (asked.size() == 6 && CDemoCalendar::IsDate(asked + "01")) {
        const std::string title = CAnswerBook::BodyField(answer.body, "TitleMonth");
        const std::string own = FirstNumber(title, 6);
        if (!own.empty()) {
            std::string dated = title;
            dated.replace(dated.find(own), own.size(), asked);
            answer.body = CAnswerBook::SetBodyField(answer.body, "TitleMonth", dated);
        }
    } else if (CDemoCalendar::IsDate(asked)) {
        const std::string own = FirstNumber(CAnswerBook::BodyField(answer.body, "Title"), 8);
        if (CDemoCalendar::IsDate(own))
            answer.body = CDemoCalendar(asked, own).ShiftText(answer.body);
    }
}

// The client reads an order's source from the second-to-last character of its
// local order number ('8' forced close, '2' failed order); the orders the
// stand-in accepts are ordinary ones, so that place always holds this mark.
constexpr char kNormalOrderMark = '0';

// A local order number: a prefix drawn once per process (a restarted
// stand-in does not repeat the numbers of the last run), a sequence shared by
// every link (no two answers of the run give the same number), then the
// source mark and a closing digit.
std::string MakeLocalOrderNo()
{
    static const std::string prefix = [] {
        std::mt19937 gen(std::random_device{}());
        std::uniform_int_distribution<int> pick(0, 9);
        std::string digits;
        for (int i = 0; i < 6; ++i)
            digits += static_cast<char>('0' + pick(gen));
        return digits;
    }();
    static std::atomic<std::uint64_t> seq{1};
    char buf[32];
    snprintf(buf, sizeof buf, "%s%08llu%c0", prefix.c_str(), static_cast<unsigned long long>(seq.fetch_add(1)),
             kNormalOrderMark);
    return buf;
}

void ReplaceTag(std::string& body, const std::string& tag, const std::function<std::string()>& make)
{
    for (size_t pos; (pos = body.find(tag)) != std::string::npos;)
        body.replace(pos, tag.size(), make());
}

} // namespace

CShortLinkServer::CShortLinkServer(const Settings& settings, CAnswerBook& book) : m_settings(settings), m_book(book)
{
}

CShortLinkServer::~CShortLinkServer()
{
    Stop();
}

int CShortLinkServer::Start(const std::string& host, int port)
{
    auto listener = std::make_unique<CLoopbackListener>();
    CLoopbackListener* l = listener.get();
    if (l->Start(host, port, [this, l](int fd) { Serve(*l, fd); }) != 0)
        return -1;
    m_listeners.push_back(std::move(listener));
    return 0;
}

void CShortLinkServer::Stop()
{
    for (auto& l : m_listeners)
        l->Stop();
}

void CShortLinkServer::SetAnswerRule(AnswerRule rule)
{
    SetNamedAnswerRule(std::string(), std::move(rule));
}

void CShortLinkServer::SetNamedAnswerRule(const std::string& name, AnswerRule rule)
{
    std::lock_guard<std::mutex> g(m_ruleLock);
    if (rule)
        m_rules[name] = std::move(rule);
    else
        m_rules.erase(name);
}

void CShortLinkServer::SetAnswerFilter(AnswerFilter filter)
{
    std::lock_guard<std::mutex> g(m_ruleLock);
    m_filter = std::move(filter);
}

void CShortLinkServer::SetCustomerRule(CustomerRule rule)
{
    std::lock_guard<std::mutex> g(m_ruleLock);
    m_customerRule = std::move(rule);
}

std::vector<CShortLinkServer::Received> CShortLinkServer::ReceivedFrames() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_received;
}

std::vector<CShortLinkServer::Received> CShortLinkServer::ReceivedFramesAfter(std::size_t& seen) const
{
    std::lock_guard<std::mutex> g(m_lock);
    if (m_received.size() < seen)
        seen = 0;
    std::vector<Received> frames(m_received.begin() + static_cast<std::ptrdiff_t>(seen), m_received.end());
    seen = m_received.size();
    return frames;
}

void CShortLinkServer::ClearReceived()
{
    std::lock_guard<std::mutex> g(m_lock);
    m_received.clear();
}

bool CShortLinkServer::WaitForCount(size_t n, int timeoutMs) const
{
    std::unique_lock<std::mutex> g(m_lock);
    return m_cond.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return m_received.size() >= n; });
}

std::string CShortLinkServer::MakeSessionId() const
{
    static const char kSymbols[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    thread_local std::mt19937 gen(std::random_device{}());
    std::uniform_int_distribution<int> pick(0, 35);
    std::string id;
    for (size_t i = 0; i < m_settings.sessionIdLength; ++i)
        id += kSymbols[pick(gen)];
    return id;
}

int CShortLinkServer::DecodeRequest(const std::string& frame, Received& rec) const
{
    const std::string body = frame.substr(kLengthDigits);
    rec.frame = frame;
    if (m_settings.link == 1) {
        std::string plain;
        if (CStandInCrypto::RsaDecrypt(m_settings.certDir + "/server.key", body, plain) != 0)
            return -1;
        rec.enciphered = true;
        rec.text = Digits8(plain.size()) + plain;
        return 0;
    }
    if ((m_settings.link == 2 || m_settings.link == 4) && !body.empty() && body[0] == '\x02') {
        size_t idLen = m_settings.link == 4 ? m_settings.riskFrameId.size() : m_settings.sessionIdLength;
        if (body.size() < 1 + idLen)
            return -1;
        rec.frameId = body.substr(1, idLen);
        rec.enciphered = true;
        return CStandInCrypto::Des3(false, m_settings.des3Key, m_settings.des3Iv, body.substr(1 + idLen), rec.text);
    }
    rec.text = frame;
    return 0;
}

std::string CShortLinkServer::BuildAnswerText(const std::string& request, const CAnswerBook::Answer& answer) const
{
    std::string head = request.size() >= kHeaderEnd ? request.substr(kLengthDigits, kHeaderEnd - kLengthDigits)
                                                    : std::string(kHeaderEnd - kLengthDigits, ' ');
    std::string code = answer.rspCode;
    code.resize(8, ' ');
    std::string body = answer.body;
    ReplaceTag(body, "{session_id}", [this] { return MakeSessionId(); });
    ReplaceTag(body, "{local_order_no}", MakeLocalOrderNo);
    std::string rest = head + code + "#" + body;
    return Digits8(rest.size()) + rest;
}

int CShortLinkServer::EncodeAnswer(const std::string& text, const std::string& mode, const Received& rec,
                                   std::string& frame) const
{
    if (m_settings.link == 1) {
        std::string cipher;
        if (CStandInCrypto::RsaEncrypt(m_settings.certDir + "/client.crt", text.substr(kLengthDigits), cipher) != 0)
            return -1;
        frame = Digits8(cipher.size()) + cipher;
        return 0;
    }
    if (mode == "gzip") {
        std::string gz;
        if (CStandInCrypto::Gzip(text, gz) != 0)
            return -1;
        frame = Digits8(1 + gz.size()) + '\x01' + gz;
        return 0;
    }
    if (mode == "des2" || mode == "des3") {
        std::string cipher;
        if (CStandInCrypto::Des3(true, m_settings.des3Key, m_settings.des3Iv, text, cipher) != 0)
            return -1;
        // The answer carries the frame id its request came with. A plain
        // request on the trading link comes from a client logged in without
        // the authentication server: it has no session id, so its answer
        // carries none either. Query requests are always plain: their answers
        // carry an id of the session id's length.
        std::string id = rec.frameId;
        if (id.empty() && m_settings.link == 4)
            id = m_settings.riskFrameId;
        else if (id.empty() && m_settings.link != 2)
            id = std::string(m_settings.sessionIdLength, '0');
        frame = Digits8(1 + id.size() + cipher.size()) + (mode == "des2" ? '\x02' : '\x03') + id + cipher;
        return 0;
    }
    frame = text;
    return 0;
}

bool CShortLinkServer::RefusesLogin(const Received& rec, CAnswerBook::Answer& answer) const
{
    if (!m_settings.users || (rec.code != "8006" && rec.code != "8001"))
        return false;
    const auto all = RequestFields(rec);
    auto value = [&all](const char* key) {
        const auto it = all.find(key);
        return it == all.end() ? std::string() : it->second;
    };
    // The preliminary login carries no password.
    if (rec.code == "8001" && value("oper_flag") != "1")
        return false;
    if (m_settings.users->Accepts(value("user_id"), value("user_pwd")))
        return false;
    if (!m_book.Lookup(rec.code + " refused", answer)) {
        answer = CAnswerBook::Answer();
        answer.rspCode = "ERR0" + rec.code;
        answer.body = "rsp_msg=user id or password wrong#";
    }
    return true;
}

std::string CShortLinkServer::HeaderUserId(const Received& rec)
{
    if (rec.text.size() < kUserIdOffset + kUserIdLength)
        return std::string();
    std::string id = rec.text.substr(kUserIdOffset, kUserIdLength);
    const size_t first = id.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return id.substr(first, id.find_last_not_of(" \t") - first + 1);
}

std::map<std::string, std::string> CShortLinkServer::RequestFields(const Received& rec)
{
    CKVBase fields;
    if (rec.text.size() > kBodyOffset)
        fields.Parse(rec.text.substr(kBodyOffset));
    return fields.GetFieldMap();
}

bool CShortLinkServer::FindByFields(const Received& rec, CAnswerBook::Answer& answer) const
{
    const auto all = RequestFields(rec);
    // A named parameter answers from its own section "9030 <para_id>".
    const auto paraId = all.find("para_id");
    if (rec.code == "9030" && paraId != all.end() && !paraId->second.empty() &&
        m_book.Lookup(rec.code + " " + paraId->second, answer, rec.customer))
        return true;
    const auto operFlag = all.find("oper_flag");
    // A month's report ("6007" with a six-digit exch_date) has answers of its own.
    const auto exchDate = all.find("exch_date");
    if (operFlag != all.end() && !operFlag->second.empty() && exchDate != all.end() &&
        exchDate->second.size() == 6 && m_book.Lookup(rec.code + "_" + operFlag->second + "_month", answer, rec.customer)) {
        if (rec.code == "6007")
            DateStatement(exchDate->second, answer);
        return true;
    }
    // An operation on one gold ETF fund ("4530_2 518880") before the operation's own.
    const auto etfId = all.find("etf_id");
    if (operFlag != all.end() && !operFlag->second.empty() && etfId != all.end() && !etfId->second.empty() &&
        m_book.Lookup(rec.code + "_" + operFlag->second + " " + etfId->second, answer, rec.customer))
        return true;
    if (operFlag != all.end() && !operFlag->second.empty() &&
        m_book.Lookup(rec.code + "_" + operFlag->second, answer, rec.customer)) {
        if (rec.code == "6007" && exchDate != all.end())
            DateStatement(exchDate->second, answer);
        return true;
    }
    // Forecast orders travel under the order codes with a send type of their own.
    const auto sendType = all.find("order_send_type");
    return sendType != all.end() && !sendType->second.empty() &&
           m_book.Lookup(rec.code + "_send" + sendType->second, answer, rec.customer);
}

void CShortLinkServer::Serve(const CLoopbackListener& listener, int fd)
{
    Received rec;
    rec.link = m_settings.link;
    std::string lenText, body;
    bool ok = listener.ReadExactly(fd, lenText, kLengthDigits, m_settings.readTimeoutMs);
    size_t len = 0;
    if (ok) {
        for (char c : lenText)
            ok = ok && c >= '0' && c <= '9';
        len = ok ? std::stoul(lenText) : 0;
        ok = ok && len <= kMaxFrame && listener.ReadExactly(fd, body, len, m_settings.readTimeoutMs);
    }
    std::string frame;
    CAnswerBook::Answer answer;
    bool decoded = ok && DecodeRequest(lenText + body, rec) == 0;
    if (!decoded)
        rec.frame = lenText + body;
    if (decoded) {
        if (rec.text.size() >= 21)
            rec.code = rec.text.substr(17, 4);
        {
            std::lock_guard<std::mutex> g(m_ruleLock);
            if (m_customerRule)
                rec.customer = m_customerRule(rec);
        }
        bool ruled = RefusesLogin(rec, answer);
        if (!ruled) {
            std::lock_guard<std::mutex> g(m_ruleLock);
            for (const auto& entry : m_rules) {
                ruled = entry.second(rec, answer);
                if (ruled)
                    break;
            }
        }
        if (!ruled && rec.code == CPagedQueryAnswers::kCode)
            ruled = CPagedQueryAnswers::Build(m_book, rec.text, answer, rec.customer);
        if (!ruled)
            ruled = FindByFields(rec, answer);
        if (!ruled)
            answer = m_book.Find(rec.code, m_settings.link, rec.customer);
        {
            std::lock_guard<std::mutex> g(m_ruleLock);
            if (m_filter)
                m_filter(rec, answer);
        }
        rec.answer = BuildAnswerText(rec.text, answer);
        decoded = EncodeAnswer(rec.answer, answer.mode, rec, frame) == 0;
    }
    // Recorded before the answer goes out: a client that has its answer
    // finds its request in the record.
    size_t index = 0;
    if (!lenText.empty()) {
        std::lock_guard<std::mutex> g(m_lock);
        index = m_received.size();
        m_received.push_back(rec);
        m_cond.notify_all();
    }
    if (decoded) {
        if (answer.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        if (answer.garble)
            frame.replace(0, kLengthDigits, "xxxxxxxx");
        if (answer.cutBytes >= 0 && static_cast<size_t>(answer.cutBytes) < frame.size())
            frame.resize(static_cast<size_t>(answer.cutBytes));
        bool sent = CLoopbackListener::WriteAll(fd, frame);
        std::lock_guard<std::mutex> g(m_lock);
        if (index < m_received.size())
            m_received[index].answered = sent;
    }
    ::close(fd);
}
