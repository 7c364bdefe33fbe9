#pragma once
// Shared by the trade registration tests: a communication handler that
// answers by transaction code and oper_flag and records the requests, a box
// answerer that records what the standard boxes said, and a session with
// the customer's codes, traders, RFQ instruments and tenors.

#include "tests/client/rfq/RfqTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/RfqMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/ui/TableRefDataLookup.h"
#include "client/ui/TemplateDialog.h"
#include "client/ui/TitleBar.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace rfqreg {

constexpr const char* kCustomer = "1001000001";  // login id and account number
constexpr const char* kTradingCode = "1081000001";
constexpr const char* kMember = "0016";

// The customer's codes ("2012"): his account number and his gold trading code.
inline const char* CustCodesAnswer()
{
    return "#rsp_msg=查询成功#oper_flag=7#acct_no=1001000001#cust_id=1081000001#member_no=0016#member_id=001600#";
}

// Answers "<code>_<oper_flag>" first, then "<code>", else success with
// "rsp_msg=ok"; the answer of a code other than "00000000"/"000000" is a
// refusal that still carries its fields.
class RegComm : public CommHandlerBase
{
public:
    struct Answer
    {
        std::string code;
        std::string text;
    };
    struct Sent
    {
        std::string code;
        StrMap fields;
        std::string Field(const char* key) const
        {
            auto it = fields.find(key);
            return it == fields.end() ? std::string() : it->second;
        }
    };

    RegComm() { SetCurrent(this); }
    ~RegComm() { SetCurrent(nullptr); }

    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        sent.push_back({ctx.code, req.Fields()});
        Answer answer{"00000000", "#rsp_msg=ok#"};
        auto it = answers.find(ctx.code + "_" + req.Value("oper_flag"));
        if (it == answers.end())
            it = answers.find(ctx.code);
        if (it != answers.end())
            answer = it->second;
        rsp.SetAnswer(answer.text, answer.code, ctx);
        return 0;
    }

    // Requests of one code (and oper_flag when given).
    std::vector<Sent> Of(const std::string& code, const std::string& operFlag = std::string()) const
    {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.code == code && (operFlag.empty() || s.Field("oper_flag") == operFlag))
                out.push_back(s);
        return out;
    }

    std::map<std::string, Answer> answers;
    std::vector<Sent> sent;
};

// Answers every standard box as soon as it shows: "确定" unless a "no" was
// queued for it (then the box is closed), and records title and text.
class BoxAnswerer
{
public:
    struct Box
    {
        std::string title;
        std::string text;
    };

    BoxAnswerer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    void AnswerNextNo() { m_answers.push_back(false); }
    std::string LastText() const { return boxes.empty() ? std::string() : boxes.back().text; }
    std::string LastTitle() const { return boxes.empty() ? std::string() : boxes.back().title; }

    std::vector<Box> boxes;

private:
    void Poll()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<TemplateDialog*>(w);
            if (!box || !box->isVisible() || !box->TextEdit() || box->property("answered").toBool())
                continue;
            box->setProperty("answered", true);
            boxes.push_back({box->GetTitleBar()->TitleLabel()->text().toStdString(),
                             box->TextEdit()->toPlainText().toStdString()});
            const bool yes = m_answers.empty() || m_answers.front();
            if (!m_answers.empty())
                m_answers.pop_front();
            if (yes)
                box->accept();
            else
                box->close();
        }
    }

    QTimer m_timer;
    std::deque<bool> m_answers;
};

inline CAlmRecordSet Set(const std::string& text)
{
    CAlmRecordSet set;
    set.Parse(text);
    return set;
}

// The registration columns of an R411 answer, in the order of Row().
inline const std::vector<std::string>& RegColumns()
{
    static const std::vector<std::string> columns = {
        "localunchmatchno", "instid",    "rfqtradetype", "tradevolume", "price",      "ternorname",
        "duedate",          "farprice",  "farternorname", "farduedate", "seatid",     "clientid",
        "acctno",           "traderid",  "opseatid",     "opclientid",  "opacctno",   "optraderid",
        "offlinematchdate", "applydate", "regsubmit",    "addclause"};
    return columns;
}

// One registration row; fields not given are empty.
inline std::vector<std::string> Row(const std::map<std::string, std::string>& values)
{
    std::vector<std::string> row;
    for (const std::string& name : RegColumns()) {
        auto it = values.find(name);
        row.push_back(it == values.end() ? std::string() : it->second);
    }
    return row;
}

inline std::string RegTable(const std::vector<std::vector<std::string>>& rows)
{
    return TableText(RegColumns(), rows);
}

// A spot registration the customer buys from seat 002100.
inline std::map<std::string, std::string> BuyRow()
{
    return {{"localunchmatchno", "L001"}, {"instid", "Au99.99_RFQ"}, {"rfqtradetype", "s"},
            {"tradevolume", "3"},         {"price", "452.350"},      {"ternorname", "SPOT"},
            {"duedate", "20261221"},      {"seatid", "001600"},      {"clientid", kCustomer},
            {"acctno", kCustomer},        {"traderid", "T002"},      {"opseatid", "002100"},
            {"opclientid", "2100000007"}, {"opacctno", "2100000007"}, {"optraderid", "T212"},
            {"offlinematchdate", "20261216"}, {"applydate", "20261217"}, {"regsubmit", "1"},
            {"addclause", "线下询价成交"}};
}

// A swap registration the customer sells to seat 001700.
inline std::map<std::string, std::string> SellRow()
{
    return {{"localunchmatchno", "L002"}, {"instid", "Ag99.99_RFQ"}, {"rfqtradetype", "w"},
            {"tradevolume", "150"},       {"price", "5712.500"},     {"ternorname", "TOM"},
            {"duedate", "20261218"},      {"farprice", "1234.5"},    {"farternorname", "1M"},
            {"farduedate", "20270118"},   {"seatid", "001700"},      {"clientid", "1700000003"},
            {"acctno", "1700000003"},     {"traderid", "T172"},      {"opseatid", "001600"},
            {"opclientid", kCustomer},    {"opacctno", kCustomer},   {"optraderid", "T001"},
            {"offlinematchdate", "20261215"}, {"applydate", "20261216"}, {"regsubmit", "2"}};
}

// The ids by which a registration names its buyer and its seller.
struct Parties
{
    const char* acctno;
    const char* clientid;
    const char* opacctno;
    const char* opclientid;
};

// BuyRow() naming the parties by the ids given.
inline std::map<std::string, std::string> RowOf(const Parties& parties)
{
    auto row = BuyRow();
    row["acctno"] = parties.acctno;
    row["clientid"] = parties.clientid;
    row["opacctno"] = parties.opacctno;
    row["opclientid"] = parties.opclientid;
    return row;
}

// Three RFQ instruments; silver weighs 15 a lot.
inline void FillInsts()
{
    InstMgrRfq::Instance().Fill(Set(rfqtest::InstTable({{"Au99.99_RFQ", "1001", "黄金询价", "1000"},
                                                        {"Ag99.99_RFQ", "1003", "白银询价", "15"},
                                                        {"Au99.95_RFQ", "1002", "黄金99.95询价", "1000"}})));
}

// The logged-in customer (member "0016", traders T001 and T002, read through
// the table look-up while the session lives), three RFQ
// instruments, the tenors TODAY to 3M and the side captions.
class RegSession
{
public:
    RegSession() : m_previousLookup(&RefDataLookup::Instance())
    {
        RefDataLookup::Install(&m_lookup);
        CGlobalMgr& session = CGlobalMgr::Instance();
        session.Clear();
        LoginAnswer login;
        login.user_id = kCustomer;
        login.member_id = kMember;
        login.exch_date = "20261217";
        session.StoreLoginAnswer(LoginRequest(), login);
        session.SetTraderDetail(Set(TableText({"trader_id"}, {{"T001"}, {"T002"}})));
        FillInsts();
        RfqMgr::Instance().SetTenors(Set(rfqtest::TenorTable({{"s", "2026-12-17", "TODAY"},
                                                              {"s", "2026-12-18", "TOM"},
                                                              {"s", "2026-12-21", "SPOT"},
                                                              {"s", "2027-01-18", "1M"},
                                                              {"s", "2027-03-17", "3M"}})));
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        codes.AddCode("b_buyorsell", CodeItem{"b", "买"});
        codes.AddCode("b_buyorsell", CodeItem{"s", "卖"});
    }
    ~RegSession()
    {
        RefDataLookup::Install(m_previousLookup);
        CGlobalMgr::Instance().Clear();
    }

private:
    // The session's traders reach the trader combos through the table look-up.
    TableRefDataLookup m_lookup;
    const RefDataLookup* m_previousLookup;
};

inline std::string Traders(const std::vector<std::string>& ids)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& id : ids)
        rows.push_back({id});
    return "#rsp_msg=查询成功#htm_trader_id_detail=" + TableText({"trader_id"}, rows) + "#";
}

} // namespace rfqreg
