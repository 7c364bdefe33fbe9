// The OTC codes through the real library to the bank-server stand-in (a
// program of its own): the link each travels on ("I421", "I427" and "I429"
// the query link, the others the trading link), the stand-in's answers read
// into the records, its refusal switch, the own seat of its "2012", the
// counterparty's own reference answers, the registration list over its
// registrations, a silver warehouse adjustment applied for over its deals,
// its option close-outs as their list and detail show them, and, over its
// second data set (variety ids that are codes, warehouses listing variety
// types), a return-parameter change applied for on an "AU.LEND" deal.

#include <gtest/gtest.h>

#include "tests/client/BoxAnswerer.h"
#include "tests/client/otc/OtcTestSupport.h"
#include "tests/client/StandInFixture.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CCommHandler.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/CAlmList.h"
#include "client/otc/posttrade/CSubsistLendParaModifyDlg.h"
#include "client/otc/posttrade/CSubsistLendParaModifyMListDataDlg.h"
#include "client/otc/posttrade/CSubsistOptionClosePositionApplyMListDataDlg.h"
#include "client/otc/posttrade/CSubsistWareHouseAdjustDlg.h"
#include "client/otc/posttrade/SubsistOptionClosePositionApplyDlg.h"
#include "client/otc/posttrade/WareHouseAdjustDetailDlg.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/registration/QpRegInfoFlowDlgEx.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/ui/RefDataLookupInstaller.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"
#include "framework/util/Md5.h"

#include <QComboBox>
#include <QPushButton>
#include <QPointer>

#include <chrono>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

using otctest::OpTraits;

#if defined(HAVE_REAL_VANTORAPI) && defined(HAVE_BANKSERVER)

class OtcStandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_standIn.WriteConfig(m_dir.Path(""), "certs", 0, true);
        m_dir.Write("Api.cfg", standin::ApiConfig());
        ASSERT_EQ(m_standIn.Start(), "");
        ASSERT_TRUE(m_cwd.Enter(m_dir.Dir()));
        CSysConfig::Instance().Load(KORVANE_BIN_DIR);
        CSysConfig::Instance().SetOffline(false);
        CCommHandler& handler = CCommHandler::Instance();
        handler.ResetForTest();
        CallContext params;
        params.params = {{"use_auth", "0"}, {"proxy_type", "0"}, {"return_com", "1"}, {"psw_enc", "1"}};
        StrRecord2 init;
        ASSERT_EQ(handler.Init(init, params), 0) << init.rsp_msg;
        handler.SetHeadUserId(otctest::kUserId);
        CReqPacket login;
        for (const auto& [key, value] : std::map<std::string, std::string>{
                 {"oper_flag", "1"}, {"user_id", otctest::kUserId}, {"user_id_type", "1"}, {"user_type", "2"},
                 {"term_type", "03"}, {"user_pwd", ::Md5Hex(std::string("abc123"))},
                 {"server_info", m_standIn.ServerInfo()}})
            login.SetString(key, value);
        CRspPacket answer;
        StrRecord2 head;
        CallContext ctx;
        ctx.code = "8001";
        ASSERT_EQ(handler.HandlePacketCommon(answer, head, login, ctx), 0) << head.rsp_msg;
        ASSERT_EQ(answer.GetRspCode(), "00000000") << answer.GetRspMsg();
        answer.GetString("alm_variety_list", m_loginVarieties);
    }

    void TearDown() override
    {
        CCommHandler& handler = CCommHandler::Instance();
        if (handler.IsBound())
            handler.Release();
        CBroadcastReciver::Instance().StopAndJoin();
        handler.ResetForTest();
        m_standIn.Stop();
        CVarietyMgr::Instance().Clear();
    }

    // The stand-in's record of the requests of a code, once there are `count`.
    std::vector<standin::RecordedRequest> Recorded(const std::string& code, size_t count) const
    {
        std::vector<standin::RecordedRequest> found;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            found.clear();
            for (const standin::RecordedRequest& r : m_standIn.Record())
                if (r.code == code)
                    found.push_back(r);
            if (found.size() >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return found;
    }

    standin::WorkingDir m_cwd;
    TempDir m_dir;
    standin::StandInProgram m_standIn;
    otctest::Session m_session;
    // The variety table of the login answer.
    std::string m_loginVarieties;
};

// The stand-in with its second data set read over its answers.
class OtcStandInCodedVarieties : public OtcStandIn
{
protected:
    OtcStandInCodedVarieties()
    {
        m_standIn.extraConfig =
            std::string("answers_over=") + KORVANE_SOURCE_DIR + "/tools/bankserver/data/coded_varieties.ini\n";
    }

    static std::vector<std::string> Items(const QComboBox* combo)
    {
        std::vector<std::string> items;
        for (int n = 0; n < combo->count(); ++n)
            items.push_back(combo->itemText(n).toStdString() + "=" + combo->itemData(n).toString().toStdString());
        return items;
    }
};

TEST_F(OtcStandIn, CodesTravelTheirLinksAnswersDecodeAndTheSwitchRefuses)
{
    otctest::ForEachOperation([&](auto op) {
        using Req = typename OpTraits<decltype(op)>::Request;
        using Rsp = typename OpTraits<decltype(op)>::Answer;
        const std::string code = Req::Desc().code;
        Req request;
        Rsp answer;
        EXPECT_EQ(op(answer, request, "", CommHandlerBase::kNotifyNever), 0) << code << " " << answer.rsp_msg;
        EXPECT_EQ(answer.rsp_code, "00000000") << code;
        EXPECT_FALSE(answer.rsp_msg.empty()) << code;
        const auto recorded = Recorded(code, 1);
        ASSERT_EQ(recorded.size(), 1u) << code;
        EXPECT_EQ(recorded[0].link, otctest::OnQueryLink(code) ? 3 : 2) << code;
        EXPECT_EQ(recorded[0].fields.size(), Req::Desc().fields.size()) << code;
    });
    ReqI402 request;
    RspI402 answer;
    ASSERT_EQ(OtcRequestApi::SendSfsInquiry(answer, request, "", CommHandlerBase::kNotifyNever), 0);
    EXPECT_EQ(answer.rsp_msg, "询价发送成功");
    EXPECT_FALSE(answer.local_order_no.empty());
    EXPECT_EQ(Recorded("I402", 2).back().fields.at("acct_no"), otctest::kUserId);

    // The switch file refuses the next request with its code's refusal, once.
    // (One test: the library is bound once a process.)
    const std::string refuse = m_dir.Path("otc_refuse_next");
    std::ofstream(refuse) << "";
    MessageWatch messages;
    ReqI402 refused;
    EXPECT_EQ(OtcRequestApi::SendSfsInquiry(answer, refused, "即远期询价", CommHandlerBase::kNotifyAlways), -1);
    EXPECT_EQ(answer.rsp_code, "ERR4020");
    EXPECT_EQ(answer.rsp_msg, "询价对手方席位不存在");
    EXPECT_EQ(access(refuse.c_str(), F_OK), -1);
    ASSERT_EQ(messages.Added().size(), 1u);
    EXPECT_EQ(messages.Added()[0].content, "即远期询价失败");
    EXPECT_EQ(messages.Added()[0].title, "提示信息：询价对手方席位不存在");

    // A refused public quote keeps its list through the library: row 0 names
    // the quote and its reason beside the answer's generic message.
    std::ofstream(refuse) << "";
    ReqI401 quote;
    quote.oper_flag = 4;
    quote.prod_code = "AU9999.F";
    quote.period = "3M";
    quote.bs = "s";
    quote.price = "2.60";
    RspI401 refusedQuote;
    EXPECT_EQ(OtcRequestApi::MaintainPublicQuote(refusedQuote, quote, "", CommHandlerBase::kNotifyNever), -1);
    EXPECT_EQ(refusedQuote.rsp_code, "ERR4010");
    EXPECT_EQ(refusedQuote.rsp_msg, "公开报价要素错误");
    ASSERT_EQ(refusedQuote.htm_open_price_list.RowCount(), 1u);
    EXPECT_EQ(refusedQuote.htm_open_price_list.GetString(0, "fail_info"), "报价超出允许的价格区间");
    EXPECT_EQ(refusedQuote.htm_open_price_list.GetString(0, "prod_code"), "AU9999.F");

    ReqI402 again;
    EXPECT_EQ(OtcRequestApi::SendSfsInquiry(answer, again, "", CommHandlerBase::kNotifyNever), 0);
    // The customer's own seat, as the stand-in's "2012" names it.
    EXPECT_EQ(CGlobalMgr::Instance().GetCustMemberId(), "001600");

    // A reference query naming a counterparty customer or seat has answers
    // of its own; the own side's go by oper_flag.
    const struct
    {
        int kind;
        const char* clientID;
        const char* seatID;
        const char* firstId;
    } references[] = {
        {5, "", "", "B0016001"},
        {5, "2000000017", "001700", "B0017001"},
        {3, "", "001700", "T0017001"},
        {3, "", "001600", "T0016001"},
    };
    for (const auto& r : references) {
        ReqI111 query;
        query.oper_flag = r.kind;
        query.clientID = r.clientID;
        query.seatID = r.seatID;
        RspI111 found;
        ASSERT_EQ(OtcRequestApi::QueryReferenceInfo(found, query, "", CommHandlerBase::kNotifyNever), 0);
        ASSERT_GE(found.htm.RowCount(), 1u) << r.kind << r.clientID << r.seatID;
        EXPECT_EQ(found.htm.GetString(0, r.kind == 5 ? "broker_id" : "trader_id"), r.firstId);
    }

    // The registration list of every trade type over the stand-in's
    // registrations: three groups, the customer's sides (the counterparty
    // of a seller buys, of a borrower lends out), kilogram weights.
    EnsureGuiApp();
    QpRegInfoFlowDlgEx list;
    list.on_m_BtnQuery_clicked();
    GtTableWidget* table = list.Table();
    EXPECT_EQ(table->rowCount(), 7);
    const int forward = table->FindRow(0, "match_no", "M26000201");
    ASSERT_GE(forward, 0);
    EXPECT_EQ(table->GetCellText(forward, "buyorsell"), "买方");
    EXPECT_EQ(table->GetCellText(forward, "cust_id"), CGlobalMgr::Instance().GetCustId())
        << "the trading code the stand-in's row names him by";
    EXPECT_EQ(table->GetCellText(forward, "match_weight"), "2500");
    EXPECT_EQ(table->GetCellText(table->FindRow(0, "match_no", "M28000201"), "buyorsell"), "拆出");

    // The silver warehouse adjustments over the stand-in's deals: the first
    // tab lists the spot, forward and swap deals with the warehouses of its
    // "1006" named; a swap's application of its first warehouse for both
    // legs reaches the deal, which the tab lists again as applied for.
    CCodeTableMgr::Instance().ParseAlm(
        CAlmList("b_otc_trade_type｜25｜即期∧b_otc_trade_type｜27｜掉期∧", 0));
    InstallRefDataLookups();
    OtcInstList::Instance().Load();
    CVarietyMgr::Instance().Clear();
    CVarietyMgr::Instance().ParseAlm(CAlmList(otctest::ShippedLoginList(true, "alm_variety_list"), 0));
    BoxAnswerer boxes;
    CSubsistWareHouseAdjustDlg warehouses;
    warehouses.RunQueryTab1(true);
    GtTableWidget* deals = warehouses.Table1();
    EXPECT_EQ(deals->rowCount(), 7);
    const int swap = deals->FindRow(0, "match_no", "M27240105802");
    ASSERT_GE(swap, 0);
    EXPECT_EQ(deals->CellText(swap, "remote_stor_id"), "[A001]上海白银库");
    EXPECT_EQ(deals->CellText(swap, "otc_entr_stat"), "未申请");
    deals->selectRow(swap);
    QPointer<CSubsistSFSWareHouseAdjustMListDataDlg> detail =
        new CSubsistSFSWareHouseAdjustMListDataDlg(&warehouses, deals, swap);
    ASSERT_EQ(detail->FarStore()->currentText(), "[A001]上海白银库");
    detail->FarStore()->setCurrentIndex(1);
    detail->on_m_btnApply_clicked();
    delete detail.data();
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"请求成功！", "白银仓库调整状态同步成功，稍后请手动刷新流水... ..."}));
    const auto applied = Recorded("I430", 3); // after the empty one above
    ASSERT_EQ(applied.size(), 3u);
    EXPECT_EQ(applied[1].fields.at("new_re_store_id"), "S03");
    EXPECT_EQ(applied[1].fields.at("otc_trade_type"), "27");
    EXPECT_EQ(applied[2].fields.at("oper_flag"), "1");
    const int listed = deals->FindRow(0, "match_no", "M27240105802");
    ASSERT_GE(listed, 0);
    EXPECT_EQ(deals->CellText(listed, "otc_entr_stat"), "本方已申请");
    EXPECT_EQ(deals->CellText(listed, "new_store_id"), "[A001]上海白银库");
    EXPECT_EQ(deals->CellText(listed, "new_re_store_id"), "[S03]上海租借金库");

    // The option close-outs over the stand-in's deals, with its login's code
    // tables: the states it sends as codes read as their texts, the option
    // dealt under the afternoon benchmark names it, and the detail of the
    // deal its counterparty applied for offers "同意" and "拒绝" alone.
    CCodeTableMgr::Instance().Clear();
    CCodeTableMgr::Instance().ParseAlm(CAlmList(otctest::ShippedLoginList(true, "alm_code_table_list"), 0));
    SubsistOptionClosePositionApplyDlg closeOuts;
    closeOuts.findChild<QPushButton*>(QStringLiteral("m_btnFind"))->click();
    GtTableWidget* options = closeOuts.Table();
    const int theirs = options->FindRow(0, "match_no", "M29241216005");
    ASSERT_GE(theirs, 0);
    EXPECT_EQ(options->CellText(theirs, "otc_port_operation_state"), "对方已申请");
    EXPECT_EQ(options->CellText(theirs, "ref_price_type"), "上海金午盘价");
    EXPECT_EQ(options->CellText(theirs, "settle_accouts_type"), "现金交割");
    EXPECT_EQ(options->CellText(options->FindRow(0, "match_no", "M29241215002"), "otc_port_operation_state"),
              "本方已申请");
    CSubsistOptionClosePositionApplyMListDataDlg closeOut(&closeOuts);
    closeOut.FillFromRow(options, theirs);
    EXPECT_EQ(closeOut.ValueText("close_position_apply_state"), "对方已申请");
    std::vector<bool> enabled;
    for (const char* name : {"m_btnApply", "m_btnCancel", "m_btnAgree", "m_btnRefuse"})
        enabled.push_back(closeOut.findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled());
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, true}));
}

// A server whose variety ids are codes and whose warehouses list variety
// types: the detail of an "AU.LEND" deal offers its gold varieties by their
// ids and the warehouses of that id or type; "申请" reaches the stand-in once
// with them, and the refreshed list shows the deal applied for, whose
// detail then offers only "撤销". The other states read their variety by
// its name as well.
TEST_F(OtcStandInCodedVarieties, AReturnParameterChangeOfAnAuLendDealIsAppliedForOnceWithTheServersIds)
{
    EnsureGuiApp();
    InstallRefDataLookups();
    CVarietyMgr::Instance().Clear();
    CVarietyMgr::Instance().ParseAlm(CAlmList(m_loginVarieties, 0));
    CStorInfoMgr::GetInstance().Reload();
    BoxAnswerer boxes;
    CSubsistLendParaModifyDlg list;
    list.findChild<QPushButton*>(QStringLiteral("m_btnFind"))->click();
    GtTableWidget* table = list.Table();
    const std::string matchNo = "M2806240105011";
    const int gold = table->FindRow(0, "match_no", matchNo);
    ASSERT_GE(gold, 0);
    EXPECT_EQ(table->GetCellText(gold, "prod_code"), "AU.LEND");

    QPointer<CSubsistLendParaModifyMListDataDlg> detail = new CSubsistLendParaModifyMListDataDlg(&list);
    detail->FillFromRow(table, gold);
    EXPECT_EQ(Items(detail->VarietyCombo()), (std::vector<std::string>{"Au99.99=Au9999", "Au99.95=Au9995"}));
    EXPECT_EQ(Items(detail->StoreCombo()),
              (std::vector<std::string>{"[BJ01]北京黄金库=BJ01", "[SH01]上海黄金一号库=SH01", "[SH02]上海贵金属库=SH02",
                                        "[SZ01]深圳金库=SZ01"}));
    detail->findChild<QPushButton*>(QStringLiteral("m_btnApply"))->click();
    EXPECT_TRUE(WaitUntil([&] { return detail.isNull() || !detail->isVisible(); }, 2000)) << "the detail closes";
    delete detail.data();
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"请求成功！", "成交单同步成功，稍后请手动刷新流水... ..."}));
    const auto sent = Recorded("I422", 2);
    ASSERT_EQ(sent.size(), 2u);
    const std::pair<const char*, const char*> applied[] = {
        {"oper_flag", "1"},        {"otc_port_operation_flag", "1"}, {"match_no", "M2806240105011"},
        {"cust_id", "1080000001"}, {"member_id", "001600"},          {"variety_id", "Au9999"},
        {"stor_id", "BJ01"}};
    for (const auto& field : applied)
        EXPECT_EQ(sent[0].fields.at(field.first), field.second) << field.first;
    EXPECT_EQ(sent[1].fields.at("oper_flag"), "2");
    EXPECT_EQ(sent[1].fields.at("match_no"), matchNo);

    // The refreshed list shows the deal applied for; its detail offers only
    // "撤销", and nothing more reaches the stand-in.
    const int listed = table->FindRow(0, "match_no", matchNo);
    ASSERT_GE(listed, 0);
    EXPECT_EQ(table->CellText(listed, "entr_stat"), "本方已申请");
    EXPECT_EQ(table->CellText(listed, "new_varietyid"), "Au99.99");
    EXPECT_EQ(table->CellText(listed, "new_storeid"), "[BJ01]北京黄金库");
    const struct
    {
        const char* matchNo;
        std::vector<std::string> varieties;
        std::vector<bool> enabled; // apply, cancel, agree, refuse
    } after[] = {
        {"M2806240105011", {"Au99.99=Au9999"}, {false, true, false, false}},
        {"M2806240105013", {"Au99.95=Au9995"}, {false, false, true, true}},
    };
    for (const auto& a : after) {
        SCOPED_TRACE(a.matchNo);
        CSubsistLendParaModifyMListDataDlg* again = new CSubsistLendParaModifyMListDataDlg(&list);
        again->FillFromRow(table, table->FindRow(0, "match_no", a.matchNo));
        EXPECT_EQ(Items(again->VarietyCombo()), a.varieties);
        std::vector<bool> enabled;
        for (const char* name : {"m_btnApply", "m_btnCancel", "m_btnAgree", "m_btnRefuse"})
            enabled.push_back(again->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled());
        EXPECT_EQ(enabled, a.enabled);
        delete again;
    }
    // The silver deal offers its variety by the server's id and the
    // warehouse of its type.
    CSubsistLendParaModifyMListDataDlg* silver = new CSubsistLendParaModifyMListDataDlg(&list);
    silver->FillFromRow(table, table->FindRow(0, "match_no", "M2806240105012"));
    EXPECT_EQ(Items(silver->VarietyCombo()), (std::vector<std::string>{"Ag99.99=Ag9999"}));
    EXPECT_EQ(Items(silver->StoreCombo()), (std::vector<std::string>{"[SH03]上海白银库=SH03"}));
    delete silver;
    size_t applications = 0;
    for (const standin::RecordedRequest& r : Recorded("I422", 2))
        applications += r.fields.at("oper_flag") == "1" ? 1 : 0;
    EXPECT_EQ(applications, 1u);
}

#else

TEST(OtcStandIn, CodesTravelTheirLinksAnswersDecodeAndTheSwitchRefuses)
{
    GTEST_SKIP() << "needs the real VantorApi with its network sessions and the bank-server stand-in in this build";
}

TEST(OtcStandInCodedVarieties, AReturnParameterChangeOfAnAuLendDealIsAppliedForOnceWithTheServersIds)
{
    GTEST_SKIP() << "needs the real VantorApi with its network sessions and the bank-server stand-in in this build";
}

#endif

} // namespace
