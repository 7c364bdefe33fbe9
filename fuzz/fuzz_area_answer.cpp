// The business areas' reading of the answers to their requests: the OTC,
// storage, gold ETF and customer-service queries and applications, each sent
// through its area's request functions and answered with the fuzzer's text;
// then every table and list of the answer record is read, and the area's own
// readers of its rows run over it (renewal deals, trading periods, the
// instrument list, declared detail rows, return tips, the pickup sheet, the
// fund cache, the branch tree). Nothing may crash, overflow or read past a
// text.
//
// Input: the transaction code on the first line ("I414", "5036", "4510", ...),
// the answer's pair text after it. Every request of that code runs; a code
// none has picks one by its bytes.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QTreeWidget>

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommHandlerBase.h"
#include "client/etf/CEtfInfoMgr.h"
#include "client/etf/EtfInstaller.h"
#include "client/etf/EtfRequestApi.h"
#include "client/otc/OtcInstaller.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/inquiry/RenewalDeal.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/service/ResetPswPanel.h"
#include "client/service/ServiceInstaller.h"
#include "client/service/ServiceRecords.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/FitnessResult.h"
#include "client/session/SuitabilityReq.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/storage/DeclaredRows.h"
#include "client/storage/ImpawnRequestApi.h"
#include "client/storage/LRPayback.h"
#include "client/storage/LendRequestApi.h"
#include "client/storage/StorageInstaller.h"
#include "client/storage/TakeGoodRequestApi.h"
#include "client/storage/TakeGoodSheet.h"
#include "client/ui/RefDataLookupInstaller.h"
#include "fuzz/FuzzClient.h"
#include "tests/client/DemoDriverSupport.h"

namespace {

// Runs the request functions of several business areas against a reply taken from the fuzz input.
// The Client constructor starts the application, installs the services and fills the table behind
// Queries() with pairs of a code and a closure. For each input the entry point stores the reply in
// the handler, then runs the closures whose code matches. A closure makes its own request, sends
// it and reads back what the handler put into the answer. The handler's text is the only link
// between input and closures, so it must be set before a closure runs, and the client must exist
// before the table is used.
constexpr int kNotifyNever = CommHandlerBase::kNotifyNever;
// Caps the rows or elements read from one table or list, so a reply with very many rows costs a
// bounded number of row reads.
constexpr size_t kMaxRows = 64;

// Answers every request with the fuzzer's text.
class AnswerHandler : public CommHandlerBase
{
public:
    // The handler is a member of Client, so this runs before the body of Client's constructor, and
    // the handler is already current when the application and the services start.
    AnswerHandler() { SetCurrent(this); }
    int Init(StrRecord2&, CallContext&) override { return 0; }
    // The request packet is ignored: whatever was asked, the reply is the same text under the code
    // "00000000", and 0 is returned. A closure that sends several requests gets this text for each
    // of them.
    int SendAndReceive(CRspPacket& rsp, CReqPacket&, CallContext& ctx) override
    {
        rsp.SetAnswer(text, "00000000", ctx);
        return 0;
    }
    // Replaced at the start of each input, so nothing of the previous reply remains.
    std::string text;
};

// Reads each cell as text, integer and floating number whatever it holds, so the number readers
// also meet cells that are no numbers. The values are dropped; only the reading matters.
void Walk(const CAlmRecordSet& set)
{
    for (size_t row = 0; row < set.RowCount() && row < kMaxRows; ++row)
        for (const std::string& name : set.FieldNames()) {
            set.GetString(row, name);
            set.GetInt(row, name);
            set.GetDouble(row, name);
        }
}

// Depth counts from 0 and children are opened while it is below 3, so four levels are read: 0, 1,
// 2 and 3. The cap of 64 holds for each list, not for the whole tree, so the depth limit is what
// keeps the recursion finite.
void Walk(const CAlmList& list, int depth = 0)
{
    for (size_t i = 0; i < list.Count() && i < kMaxRows; ++i) {
        list.GetString(i);
        list.GetDouble(i, 0);
        if (depth < 3)
            Walk(list.GetChild(i), depth + 1);
    }
}

// Every table and list that an OTC answer's description names.
template <class Rsp>
void WalkOtc(const Rsp& answer)
{
    // A description entry carries member pointers into the answer; one with neither a table nor a
    // list is passed over. An answer member missing from the description is not walked here and
    // needs its own reader.
    for (const auto& field : Rsp::Desc()) {
        if (field.table)
            Walk(answer.*field.table);
        else if (field.list)
            Walk(answer.*field.list);
    }
}

template <class Rsp>
void WalkEtf(const Rsp& answer)
{
    for (const auto& field : Rsp::Table())
        if (field.table)
            Walk(answer.*field.table);
}

// Codes need not be unique: the entry point runs each entry whose code matches, so one code can
// have both a plain request and a store that loads through it.
struct Query
{
    std::string code;
    std::function<void()> run;
};

std::vector<Query>& Queries()
{
    // Built on first use and filled by the Client constructor. The order of adding matters for
    // unknown codes, which choose an entry by index. A closure must not add entries, since the
    // entry point is iterating over this vector when it runs one.
    static std::vector<Query> queries;
    return queries;
}

// An OTC request function: its code from the request's description.
template <class Rsp, class Req>
void AddOtc(int (*send)(Rsp&, Req&, const std::string&, int), std::function<void(const Rsp&)> read = {})
{
    // Rsp and Req are deduced from the function pointer alone. A call that also passes a lambda as
    // reader must name both types, because a lambda gives no type to deduce for std::function.
    Queries().push_back({Req::Desc().code, [send, read] {
                             Rsp answer;
                             Req request;
                             // The result is not checked, so the answer is walked even when the
                             // request function reports a failure.
                             send(answer, request, "", kNotifyNever);
                             WalkOtc(answer);
                             // Calling an empty std::function throws, so the default reader has to
                             // be tested for.
                             if (read)
                                 read(answer);
                         }});
}

template <class Rsp, class Req>
void AddEtf(int (*send)(Rsp&, Req&, int), std::function<void(const Rsp&)> read = {})
{
    Queries().push_back({Req::Table().code, [send, read] {
                             Rsp answer;
                             Req request;
                             send(answer, request, kNotifyNever);
                             WalkEtf(answer);
                             if (read)
                                 read(answer);
                         }});
}

void Add(const std::string& code, std::function<void()> run)
{
    Queries().push_back({code, std::move(run)});
}

// The declared detail rows of an application, read with every weight column
// the detail queries use.
void ReadDeclared(const CAlmRecordSet& rows)
{
    // Each row is read five times, once per column name, whether or not the reply has that column.
    for (size_t row = 0; row < rows.RowCount() && row < kMaxRows; ++row)
        for (const char* weight : {"app_amount", "weight", "impawn_amount", "lend_amount", "return_amount"})
            DeclaredRows::Read(rows, row, weight);
}

void AddOtcQueries()
{
    using A = OtcRequestApi;
    AddOtc(&A::MaintainPublicQuote);
    AddOtc(&A::SendSfsInquiry);
    AddOtc(&A::ReplySfsInquiry);
    AddOtc(&A::SendSwapInquiry);
    AddOtc(&A::ReplySwapInquiry);
    AddOtc(&A::SendLendInquiry);
    AddOtc(&A::ReplyLendInquiry);
    AddOtc(&A::SendOptionInquiry);
    AddOtc(&A::ReplyOptionInquiry);
    AddOtc(&A::EndInquiry);
    AddOtc(&A::AcceptOrRefuseReply);
    AddOtc(&A::CancelReply);
    AddOtc(&A::QueryReferenceInfo);
    AddOtc(&A::CancelReg);
    AddOtc(&A::CustConfirmReg);
    AddOtc(&A::QueryOrConfirmReg);
    AddOtc(&A::SubmitSfsReg);
    AddOtc(&A::SubmitOptionReg);
    AddOtc(&A::SubmitLendReg);
    AddOtc(&A::ApplyDealCancel);
    AddOtc(&A::ApplyBrokerSupplement);
    AddOtc(&A::ApplyOptionExercise);
    AddOtc(&A::ApplyOptionClosePosition);
    AddOtc(&A::ApplyLendParaModify);
    AddOtc(&A::ApplyLendActiveReturn);
    AddOtc(&A::ApplyDefaultDeclaration);
    AddOtc<RspI427, ReqI427>(&A::QueryMatchFlow, [](const RspI427& answer) {
        for (size_t row = 0; row < answer.match_flow.RowCount() && row < kMaxRows; ++row)
            RenewalDeal::FromRow(answer.match_flow, row);
    });
    AddOtc(&A::ApplyRefPriceChange);
    AddOtc(&A::ApplyWarehouseAdjust);
    AddOtc(&A::QueryPriceCurve);
    // The stores that read their rows themselves.
    Add("I101", [] {
        OtcInstList& list = OtcInstList::Instance();
        list.Load();
        std::vector<OtcInstInfo> insts;
        for (const char* type : {"1", "2", "3", "4"})
            list.GetByTradeType(insts, type);
        for (const OtcInstInfo& inst : insts) {
            list.GetRefPriceType(inst.prod_code);
            list.GetVarietyType(inst.prod_code);
        }
    });
    Add("I301", [] {
        OtcMgr& periods = OtcMgr::Instance();
        periods.QueryPeriods(true);
        std::vector<std::string> out;
        for (const char* type : {"1", "2", "3", "4"}) {
            periods.CopyPeriods(type, out);
            periods.IsPeriodValid(type, "20240105");
        }
    });
}

// A storage request whose answer carries a record set: the rows walked,
// then `read`.
template <class Rsp, class Req>
void AddRecords(const char* code, std::function<void(Rsp&, Req&)> send,
                std::function<void(const Rsp&)> read = {})
{
    // The closure takes send and read by copy, as it outlives this call. The walk of the records
    // and the reader come after send returns, so a send that makes several requests gets only the
    // last state of the answer checked here and must read the earlier ones itself.
    Add(code, [send, read] {
        Rsp answer;
        Req request;
        send(answer, request);
        Walk(answer.records);
        if (read)
            read(answer);
    });
}

// An application's answer: its detail rows, read as the declaration table reads them.
void ReadApplication(const RecordSetAnswer& answer)
{
    ReadDeclared(answer.records);
}

// A cancel's or return's answer: the detail rows and the list of lines.
void ReadLines(const RecordSetListAnswer& answer)
{
    // AddRecords walks the records but not the list, so the list is walked here.
    Walk(answer.list);
    ReadDeclared(answer.records);
}

const ImpawnRequestApi& Impawn()
{
    return ImpawnRequestApi::Instance();
}

const LendRequestApi& Lend()
{
    return LendRequestApi::Instance();
}

void AddStorageQueries()
{
    AddRecords<RecordSetAnswer, Req5034>(
        "5034", [](auto& answer, auto& request) { Impawn().QueryImpawnFlow(answer, request, "", kNotifyNever); });
    AddRecords<RecordSetAnswer, Req5035>(
        "5035", [](auto& answer, auto& request) { Impawn().ApplyImpawn(answer, request, "", kNotifyNever); },
        ReadApplication);
    AddRecords<RecordSetAnswer, Req5105>("5105", [](auto& answer, auto& request) {
        Impawn().QueryImpawnCancelFlow(answer, request, "", kNotifyNever);
    });
    AddRecords<RecordSetListAnswer, Req5106>(
        "5106", [](auto& answer, auto& request) { Impawn().ApplyImpawnCancel(answer, request, "", kNotifyNever); },
        ReadLines);
    AddRecords<RecordSetAnswer, Req5036>(
        "5036", [](auto& answer, auto& request) { Lend().QueryLendFlow(answer, request, kNotifyNever); });
    AddRecords<RecordSetAnswer, Req5037>("5037", [](auto& answer, auto& request) {
        Lend().ApplyLend(answer, request, "", kNotifyNever);
        // The same answer object goes into DeleteLend next, so the rows from ApplyLend are read
        // before that call can change them.
        ReadApplication(answer);
        Lend().DeleteLend(answer, request, "", kNotifyNever);
    });
    AddRecords<Rsp5107, Req5107>(
        "5107", [](auto& answer, auto& request) { Lend().QueryPickupLendFlow(answer, request, "", kNotifyNever); });
    AddRecords<RecordSetAnswer, Req5108>(
        "5108", [](auto& answer, auto& request) { Lend().QueryLendReturnFlow(answer, request, "", kNotifyNever); });
    AddRecords<RecordSetListAnswer, Req5109>(
        "5109", [](auto& answer, auto& request) { Lend().ApplyLendReturn(answer, request, "", kNotifyNever); },
        [](const RecordSetListAnswer& answer) {
            ReadLines(answer);
            for (const char* lendFlag : {"0", "1", "2"})
                LRPayback::ReturnTipsText(answer.list, lendFlag);
        });
    AddRecords<RspTakeGood, ReqTakeGood>("5101", [](auto& answer, auto& request) {
        for (int operFlag : {1, 2, 3}) {
            // One request and one answer serve all three flags. The list is walked after each
            // call, while AddRecords walks the records once, after the third.
            request.oper_flag = operFlag;
            TakeGoodRequestApi::Instance().TakeGood(answer, request, "", kNotifyNever);
            Walk(answer.list);
        }
    });
    Add("5103", [] {
        RspTakeSheet answer;
        ReqTakeSheet request;
        TakeGoodRequestApi::Instance().QueryTakeSheet(answer, request, "", kNotifyNever);
        Walk(answer.alm_take_sheet_detail);
        QString sheet;
        // The count is tested first: it guards GetChild(0), and with no detail line the template
        // is not read at all. Only the first line fills the sheet.
        if (answer.alm_take_sheet_detail.Count() > 0 && TakeGoodSheet::ReadTemplate(sheet))
            TakeGoodSheet::Fill(sheet, answer.alm_take_sheet_detail.GetChild(0), QStringLiteral("Au99.99"));
    });
}

void AddEtfQueries()
{
    AddEtf<RspEtfFundInfo, ReqEtfFundInfo>(&EtfRequestApi::QueryFundInfo, [](const RspEtfFundInfo& answer) {
        for (size_t row = 0; row < answer.htm_result.RowCount() && row < kMaxRows; ++row) {
            EtfFundInfo fund;
            ReadFundRow(answer.htm_result, row, fund);
        }
    });
    Add("4530", [] {
        RspEtfBind answer;
        ReqEtfBind request;
        // Bind takes the operation as an extra argument, so it does not fit the signature AddEtf
        // accepts and is registered by hand.
        for (const char* operation : {"1", "2", "3"}) {
            EtfRequestApi::Bind(answer, request, operation, kNotifyNever);
            WalkEtf(answer);
        }
    });
    AddEtf(&EtfRequestApi::Subscribe);
    AddEtf(&EtfRequestApi::Purchase);
    AddEtf(&EtfRequestApi::Redeem);
    AddEtf(&EtfRequestApi::QueryTradeFlow);
    // The fund cache, which the UI kit's combos and cells read.
    Add("4510", [] {
        CEtfInfoMgr& funds = CEtfInfoMgr::Instance();
        funds.Refresh();
        for (const auto& [id, fund] : funds)
            funds.GetEtfName(id);
    });
}

void AddServiceQueries()
{
    for (const ServiceRecords::Code& code : ServiceRecords::All()) {
        // A string of its own, copied into the closure, so the closure does not depend on the
        // loop's reference.
        const std::string key = code.code;
        Add(key, [key] {
            ServiceAnswer answer;
            SendServiceRequest(answer, ServiceRequest(key), kNotifyNever);
            for (const auto& [name, table] : answer.tables)
                Walk(table);
            // The second send reuses the answer. The tables were walked after the first send,
            // whereas the branch tree below is built from what the answer holds after both.
            SendServiceRequestUnjudged(answer, ServiceRequest(key));
            if (key == "9010") {
                // A widget needs the application object, which the Client constructor makes before
                // any closure can run. The tree lives on the stack and is gone when the closure
                // ends.
                QTreeWidget tree;
                ResetPswPanel::BuildBranchTree(&tree, answer.Table("htm_branch_info"));
            }
        });
    }
    // The customer's information and the suitability answers, which the
    // service windows ask of the session.
    Add("1020", [] {
        UserInfoRsp answer;
        UserInfoReq request;
        CTradeHandler::Instance().QueryCustInfo(answer, request, kNotifyNever);
    });
    Add("2119", [] {
        FitnessResult answer;
        SuitabilityReq request;
        for (int operFlag : {1, 2, 3}) {
            request.oper_flag = operFlag;
            CTradeHandler::Instance().QuerySuitability(answer, request, "", kNotifyNever);
        }
    });
}

struct Client
{
    Client()
    {
        // The application comes first, then the services, then the session values, and the queries
        // last. FuzzClient builds one Client per process; a second would add each query to the
        // table again.
        app = StartFuzzApplication("fuzz_area_answer");
        StartDemoClient(false, [] {
            InstallOtcServices();
            InstallStorageServices();
            InstallEtfServices();
            InstallServiceServices();
            InstallRefDataLookups();
        });
        CGlobalMgr& session = CGlobalMgr::Instance();
        session.SetLoginUserId("1001000001");
        session.SetSession("S0123456789", "key");
        // The same date string that the I301 closure hands to IsPeriodValid.
        session.SetExchDate("20240105");
        AddOtcQueries();
        AddStorageQueries();
        AddEtfQueries();
        AddServiceQueries();
    }

    QApplication* app = nullptr;
    AnswerHandler handler;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Building the client here keeps its start out of the first input's time. The call in
    // LLVMFuzzerTestOneInput then returns the same object.
    FuzzClient<Client>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Client* client = &FuzzClient<Client>();
    const std::string input(reinterpret_cast<const char*>(data), size);
    // For "I414", a newline and "a=1", eol is 4, the code is "I414" and the text "a=1". Without a
    // newline find gives npos, so substr takes the whole input as the code and the text is empty.
    // A carriage return before the newline stays in the code and prevents a match.
    const size_t eol = input.find('\n');
    const std::string code = input.substr(0, eol);
    client->handler.text = eol == std::string::npos ? std::string() : input.substr(eol + 1);
    bool known = false;
    for (const Query& query : Queries())
        if (query.code == code) {
            // The loop goes on after a match, so further entries with the same code run too, in
            // the order they were added.
            query.run();
            known = true;
        }
    // The test for an empty table also prevents a modulo by zero below.
    if (!known && !Queries().empty()) {
        size_t pick = 0;
        // Reading the bytes as unsigned keeps values above 127 from turning negative, and overflow
        // of size_t wraps by definition. The code "A1" gives 65 * 31 + 49 = 2064, reduced by the
        // table size to an index. An empty code gives 0, the first entry added, so the same input
        // picks the same request on each run.
        for (unsigned char c : code)
            pick = pick * 31 + c;
        Queries()[pick % Queries().size()].run();
    }
    return 0;
}
