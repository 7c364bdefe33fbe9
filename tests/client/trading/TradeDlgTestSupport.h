// The reference data, customer picture and settings the order-entry panel
// tests run with: instruments of every market, the order-type and trade-code
// tables, and an instrument look-up whose chosen instruments the test sets;
// a panel whose boxes the test answers, and the fixture of the sending tests.
#pragma once

#include "tests/client/RefDataFixtures.h"
#include "tests/client/comm/FakeCommHandler.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/OrderRequest.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/CusInfoSge.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTradeDefaultAmt.h"
#include "client/trading/TradeDlg.h"
#include "client/ui/ConfirmDlg.h"
#include "client/ui/TableInstLookup.h"

#include <QString>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

inline InsInfo Key(const std::string& id, const std::string& bourse = "01")
{
    InsInfo key(id);
    key.bourseId = bourse;
    key.instCode = id;
    return key;
}

// The instrument table's look-up with a fixed list of chosen instruments.
class ChosenInstLookup : public TableInstLookup
{
public:
    ChosenInstLookup() { InstLookup::Install(this); }
    ~ChosenInstLookup() override { InstLookup::Install(nullptr); }
    void GetOptionalInsts(std::vector<InsInfo>& keys, const std::string&, const std::string&) const override
    {
        keys.insert(keys.end(), chosen.begin(), chosen.end());
    }
    std::vector<InsInfo> chosen;
};


inline void SetAcctType(const std::string& type)
{
    LoginAnswer answer;
    answer.acct_type = type;
    CGlobalMgr::Instance().StoreLoginAnswer(LoginRequest(), answer);
}


class TradePanelTest : public GuiTest
{
protected:
    TradePanelTest()
    {
        AddInst(Key("Au99.99"), "00", 0.01);
        AddInst(Key("Au(T+D)"), "02", 0.01);
        AddInst(Key("Ag(T+D)"), "02", 1);
        AddInst(Key("Au(T+5)"), "01", 0.01);
        AddInst(Key("IAU100g", "02"), "02", 0.01);
        AddInst(Key("SHAU", "03"), "02", 0.01);
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        codes.Clear();
        const char* const orderTypes[][2] = {{"0", "普通限价指令"}, {"1", "限价FAK"}, {"2", "限价FOK"},
                                             {"3", "市价FAK"},     {"4", "市价FOK"}, {"5", "市价剩余转限价"}};
        for (const auto& t : orderTypes)
            codes.AddCode("b_order_type", CodeItem{t[0], t[1]});
        const char* const exchCodes[][2] = {
            {"4011", "现货实盘买入"},     {"4012", "现货实盘卖出"},       {"4021", "现货即期买入"},
            {"4022", "现货即期卖出"},     {"4041", "现货延期交收开多仓"}, {"4042", "现货延期交收开空仓"},
            {"4043", "现货延期交收平多仓"}, {"4044", "现货延期交收平空仓"}, {"4045", "现货延期交收收货申报"},
            {"4046", "现货延期交收交货申报"}, {"4047", "现货延期交收中立仓买"}, {"4048", "现货延期交收中立仓卖"}};
        for (const auto& c : exchCodes)
            codes.AddCode("exch_code", CodeItem{c[0], c[1]});
        config.m_ShowDeferMode = true;
        config.m_ShowOrderType = true;
        config.m_ShowAutoKp = false;
        config.m_QtLoadAllInst = false;
        SetAcctType("1");
    }
    ~TradePanelTest() override
    {
        config = saved;
        CInstMgr::Instance().ClearInsts();
        CCodeTableMgr::Instance().Clear();
        CQuotationStore::GetInstance().ClearQuotes();
        CTradeDefaultAmt::Instance().Clear();
        CusInfoSgeBase& calc = CusInfoSge::Instance().Select("01");
        calc.ReadStorage(Table({"s_variety_id", "s_curr_amt", "s_can_use_amt"}, {}));
        calc.ReadDeferPositions(Table({"td_prod_code", "td_long_amt"}, {}));
        SetAcctType("");
    }

    static void AddInst(const InsInfo& key, const std::string& market, double tick)
    {
        AddInstRecord(key, market, tick, VarietyOfCode(key.prodCode));
    }

    CSysConfig& config = CSysConfig::Instance();
    const CSysConfig saved = CSysConfig::Instance();
    ChosenInstLookup lookup;
};

// The panel with its boxes answered by the test: every box is recorded as
// "kind:text"; a question is answered askAnswer, a confirmation confirmAnswer.
class RecordingPanel : public TradeDlg
{
public:
    std::vector<QString> boxes;
    bool askAnswer = true;
    int confirmAnswer = 1;

    int Count(const QString& prefix) const
    {
        return static_cast<int>(std::count_if(boxes.begin(), boxes.end(),
                                               [&](const QString& b) { return b.startsWith(prefix); }));
    }

protected:
    // What a confirmation is recorded by: its title.
    virtual QString ConfirmText(ConfirmDlg* dialog) const { return dialog->windowTitle(); }

    void ShowInfo(const QString& text) override { boxes.push_back("info:" + text); }
    void ShowMessage(const QString& text) override { boxes.push_back("message:" + text); }
    bool Ask(const QString& text) override
    {
        boxes.push_back("ask:" + text);
        return askAnswer;
    }
    int RunConfirm(ConfirmDlg* dialog) override
    {
        boxes.push_back("confirm:" + ConfirmText(dialog));
        delete dialog;
        return confirmAnswer;
    }
};

// The panel tests that send: no confirmation and no amount or price limit
// unless a test asks for one, serial numbers from a known start, and the
// requests that reach the communication handler.
class PanelSendTest : public TradePanelTest
{
protected:
    PanelSendTest()
    {
        config.m_ConfirmSendOrder = false;
        config.m_ConfirmOverClose = false;
        config.m_MaxAmt = -1;
        config.m_MaxDeviateToLast = -1;
        CTradeHandler::Instance().InitSerialNoFrom("U10017093015");
    }

    // The order codes and lots that reached the handler, in order.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> sent;
        for (const FakeCommHandler::Sent& s : fake.Requests())
            if (s.code.rfind("40", 0) == 0)
                sent.push_back(s.code + " x" + s.fields.GetValue("entr_amount"));
        return sent;
    }

    FakeCommHandler fake;
};
