/*
 * Drives the forecast order dialog through its real widgets and checks the requests it sends, its
 * table and its form against a scripted server. The fixture fills shared singletons with a
 * configuration directory, instruments, codes and a login, builds the dialog last, and deletes it
 * before it clears the reference data. Request 4073 serves listing, modifying, revoking and time
 * conversion, told apart by oper_flag "1" to "4", while an added order goes out under its own
 * trade type code. BoxHand and ConverterHand answer modal windows, so a test creates them before
 * the click that opens one.
 */
#include "SpecialOrdersTestSupport.h"

#include "tests/client/settings/HelpersGuiApp.h"

#include "client/orders/ConvertTimeDlg.h"
#include "client/orders/ForecastsOrderDlg.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbTradeType.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

// Fourteen items of one forecast order, as the list answer holds them.
std::string Child(const std::string& date, const std::string& seq, const std::string& code, const std::string& inst,
                  const std::string& price, const std::string& amount, const std::string& sendType,
                  const std::string& state, const std::string& from, const std::string& to)
{
    // The last four items depend on the send type: "4" fills positions 11 and 12 with a time
    // window, "3" fills 13 and 14 with a state pair, and the other two stay empty. F002 with type
    // "3", "6" and "5" therefore ends in two empty items, then 6 and 5.
    const std::vector<std::string> items = {date, seq, "1000000001", code, "", inst, price, amount, sendType, state,
                                            sendType == "4" ? from : "", sendType == "4" ? to : "",
                                            sendType == "3" ? from : "", sendType == "3" ? to : ""};
    std::string text;
    // The mark follows every item instead of standing between two, so the trailing empty items of
    // a time-window order keep their positions and the record still has fourteen.
    for (const std::string& item : items)
        text += item + "｜";
    return text + "∧";
}

// The tests depend on how these four records differ. F001 occurs on two dates, so a number alone
// does not identify an order; F003 is in state "02", already sent; and both send types appear,
// which lets one listing serve the row click, modify and revoke tests.
const std::string kListBody =
    "#rsp_msg=查询成功#oper_flag=1#alm_result_list=" +
    Child("20261217", "F001", "4041", "Au(T+D)", "451.25", "2", "4", "01", "09:00:00", "09:30:00") +
    Child("20261217", "F002", "4012", "Au99.99", "450.10", "1", "3", "01", "6", "5") +
    Child("20261217", "F003", "4042", "Au(T+D)", "452.00", "3", "4", "02", "20:00:00", "20:10:00") +
    Child("20261216", "F001", "4044", "Au(T+D)", "449.00", "4", "3", "01", "7", "5") + "#";

// Loads more codes than the dialog may offer. Send type "1" and the instrument states "0" and "C"
// are present here but absent from the lists the tests expect, so a combo box that simply showed a
// whole table would fail.
void LoadCodes()
{
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    const char* const pairs[][3] = {
        {"exch_code", "4011", "现货实盘买入"}, {"exch_code", "4012", "现货实盘卖出"},
        {"exch_code", "4041", "延期开多仓"},   {"exch_code", "4042", "延期开空仓"},
        {"exch_code", "4043", "延期平多仓"},   {"exch_code", "4044", "延期平空仓"},
        {"exch_code", "4045", "收货申报"},     {"exch_code", "4046", "交货申报"},
        {"exch_code", "4047", "中立仓买"},     {"exch_code", "4048", "中立仓卖"},
        {"order_send_type", "1", "普通"},      {"order_send_type", "3", "状态触发"},
        {"order_send_type", "4", "时间触发"},  {"b_send_stat", "01", "未发送"},
        {"b_send_stat", "02", "已发送"},       {"b_inst_stat", "0", "初始化"},
        {"b_inst_stat", "5", "连续交易"},      {"b_inst_stat", "6", "暂停"},
        {"b_inst_stat", "7", "交割申报"},      {"b_inst_stat", "8", "交割申报结束"},
        {"b_inst_stat", "9", "中立仓申报"},    {"b_inst_stat", "C", "收盘"}};
    for (const auto& p : pairs)
        codes.AddCode(p[0], CodeItem{p[1], p[2]});
}

// Acts on the converter each time it is open: "convert" presses its button,
// "close" closes it; an action is taken once the box of the last one is gone.
class ConverterHand
{
public:
    // The timer's handler captures this, so the object has to stay where it was built and outlive
    // the click that opens the converter. That click returns only after the converter has closed,
    // which is why the actions run from a timer inside the converter's own event loop.
    ConverterHand(std::vector<std::string> actions, const QTime& time) : m_actions(actions.begin(), actions.end())
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, time] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dlg = qobject_cast<ConvertTimeDlg*>(w);
                // While a message box lies over the converter, the box is the active modal widget
                // and the converter is still visible, so the last comparison holds the next action
                // back. With the queue empty nothing closes the converter, so the list of actions
                // has to end with one that does.
                if (!dlg || !dlg->isVisible() || m_actions.empty() || QApplication::activeModalWidget() != dlg)
                    continue;
                const std::string action = m_actions.front();
                // The action leaves the queue before it runs and the handler returns right after
                // it, so one tick takes at most one action. Going on with the loop would also walk
                // a list of widgets fetched before the action, which may have destroyed some of
                // them.
                m_actions.pop_front();
                if (action == "close") {
                    dlg->reject();
                    return;
                }
                // Every "convert" of one hand enters the same time, so two of them in a row send
                // the same request twice.
                dlg->timeEdit->setTime(time);
                dlg->btnConvert->click();
                return;
            }
        });
        m_timer.start();
    }

private:
    // Declared before the timer and therefore destroyed after it: no tick can reach a queue that
    // is already gone.
    std::deque<std::string> m_actions;
    QTimer m_timer;
};

// The window over the column file the program ships.
class ForecastWindow : public GuiTest
{
protected:
    ForecastWindow() : m_savedDir(CSysConfig::Instance().m_exeDir)
    {
        // Has to precede the dialog, whose table takes its columns from the List directory below
        // this path. The trailing slash belongs to the value.
        CSysConfig::Instance().m_exeDir = std::string(KORVANE_BIN_DIR) + "/";
        InstallRefDataLookups();
        // The three instruments differ in their market, "00", "02" and empty, and the states
        // offered for a state-triggered order follow from it.
        AddTestInst("Au99.99", "00", 0.01);
        AddTestInst("Au(T+D)", "02", 0.01);
        AddTestInst("Pt99.95", "", 0.01);
        LoadCodes();
        LoginAnswer login;
        login.user_id = "1000000001";
        CGlobalMgr::Instance().StoreLoginAnswer(LoginRequest(), login);
        comm.Always("2012", {0, "00000000", "#rsp_msg=ok#oper_flag=7#cust_id=1000000001#cust_abbr=演示#"});
        // The reply is looked up at each request, so a test can put an entry into answers halfway
        // through and change the next reply. Without an entry, flag "1" lists the four orders and
        // any other flag gets a plain success.
        comm.scripts["4073"] = [this](const StrMap& fields) {
            const std::string flag = fields.GetValue("oper_flag");
            auto it = answers.find(flag);
            if (it != answers.end())
                return it->second;
            return ScriptedComm::Answer{0, "00000000", flag == "1" ? kListBody : "#rsp_msg=ok#"};
        };
        // Created after instruments, codes and login are in place, because the tests expect filled
        // combo boxes as soon as the dialog exists.
        dlg = new ForecastsOrderDlg;
    }
    ~ForecastWindow() override
    {
        // The dialog goes first, so it never works on reference data that has been emptied under
        // it.
        delete dlg.data();
        CQuotationStore::GetInstance().ClearAll();
        CInstMgr::Instance().ClearInsts();
        CCodeTableMgr::Instance().Clear();
        CSysConfig::Instance().m_exeDir = m_savedDir;
    }

    // "1" on, "0" off for the editing widgets and buttons, in the order of
    // the enabled-state table.
    std::string State() const
    {
        // Yields nine digits; "000010000", for instance, means that only btnAdd can be used.
        // isEnabled() is also false for a widget inside a disabled parent, so a digit tells what
        // the user can really operate.
        std::string s;
        for (QWidget* w : std::initializer_list<QWidget*>{dlg->group_OrderInfo, dlg->cmbSendType, dlg->group_SendTime,
                                                         dlg->group_SendStat, dlg->btnAdd, dlg->btnModify,
                                                         dlg->btnRevoke, dlg->btnSave, dlg->btnCancel})
            s += w->isEnabled() ? '1' : '0';
        return s;
    }
    // Matches number and exchange date together and returns -1 when no row fits. Dashes are taken
    // out of the date cell before comparing, so a date shown as 2026-12-17 equals 20261217. With
    // the default date, "F001" means the order with code 4041.
    int RowOf(const std::string& seq, const std::string& date = "20261217") const
    {
        for (int r = 0; r < dlg->tableWidget->rowCount(); ++r)
            if (dlg->tableWidget->CellText(r, "seq_no").toStdString() == seq &&
                dlg->tableWidget->CellText(r, "exch_date").remove('-').toStdString() == date)
                return r;
        return -1;
    }
    // setCurrentCell alone does not emit the click signal, so the slot is called directly
    // afterwards. A failed ASSERT leaves only this helper and the calling test goes on.
    void ClickRow(const std::string& seq, const std::string& date = "20261217")
    {
        const int row = RowOf(seq, date);
        ASSERT_GE(row, 0) << seq;
        dlg->tableWidget->setCurrentCell(row, 0);
        dlg->on_tableWidget_itemClicked(dlg->tableWidget->item(row, 0));
    }
    // Returns copies of the 4073 requests with this oper_flag, so its size counts one kind of
    // action even when listings and modifications are mixed.
    std::vector<ScriptedComm::Sent> Sent4073(const std::string& flag) const
    {
        std::vector<ScriptedComm::Sent> out;
        for (const ScriptedComm::Sent& s : comm.SentWith("4073"))
            if (s.fields.GetValue("oper_flag") == flag)
                out.push_back(s);
        return out;
    }
    QStringList Items(const QComboBox* combo) const
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemData(i, Qt::UserRole).toString();
        return out;
    }
    // Starts an add of the instrument and trade type.
    void StartAdd(const std::string& inst, const std::string& code)
    {
        // Both setters report 0 when the entry was found. The add has to be started first, because
        // the order fields are disabled until then.
        dlg->btnAdd->click();
        ASSERT_EQ(dlg->cmbInst->SelectInst(InsInfo(inst)), 0);
        ASSERT_EQ(dlg->cmbTradeType->SetCurrentByData(code), 0);
    }

    ScriptedComm comm;
    std::map<std::string, ScriptedComm::Answer> answers; // by oper_flag
    // Becomes null by itself if the dialog is destroyed elsewhere, which keeps the delete in the
    // destructor harmless.
    QPointer<ForecastsOrderDlg> dlg;
    // The configuration is shared by every test of the process, so the directory found at the
    // start is put back at the end.
    std::string m_savedDir;
};

}  // namespace

TEST_F(ForecastWindow, OpensEmptyUntilQueried)
{
    EXPECT_EQ(dlg->windowTitle(), "交易预报单");
    EXPECT_EQ(dlg->size(), QSize(1060, 643));
    EXPECT_EQ(dlg->tableWidget->rowCount(), 0);
    EXPECT_GT(dlg->tableWidget->columnCount(), 0) << "columns from List/ForecastsOrder.ini";
    EXPECT_TRUE(comm.SentWith("4073").empty());
    EXPECT_EQ(State(), "000010000");
    EXPECT_EQ(dlg->lbUpLimit->text(), "--");
    // The two query combo boxes begin with an empty entry that means no filter; the one for
    // editing has none, since an order needs a definite send type.
    EXPECT_EQ(Items(dlg->cmbQrySendType), QStringList({"", "3", "4"}));
    EXPECT_EQ(Items(dlg->cmbSendType), QStringList({"3", "4"}));
    EXPECT_EQ(Items(dlg->cmbQrySendStat), QStringList({"", "01", "02"}));
    EXPECT_EQ(dlg->cmbQryInst->itemText(0), "") << "the leading item stands for every instrument";
}

TEST_F(ForecastWindow, ListingSendsEveryFilterAndKeepsRowsOfOneNumber)
{
    dlg->btnQry->click();
    const std::vector<ScriptedComm::Sent> sent = Sent4073("1");
    ASSERT_EQ(sent.size(), 1u);
    // Presence is asserted apart from the value: a filter that is not set still travels as an
    // empty field and is not left out.
    for (const char* key : {"prod_code", "send_stat", "send_type", "seq_no", "try_b_exch_time"}) {
        ASSERT_TRUE(sent[0].fields.count(key)) << key;
        EXPECT_EQ(sent[0].fields.GetValue(key), "") << key;
    }
    EXPECT_EQ(sent[0].fields.GetValue("acct_no"), "1000000001");
    EXPECT_EQ(sent[0].fields.size(), 15u);
    EXPECT_EQ(dlg->tableWidget->rowCount(), 4) << "two orders numbered F001 both stay";
    EXPECT_EQ(dlg->Rows().size(), 4u) << "told apart by exchange date and number";
    EXPECT_EQ(dlg->tableWidget->CellText(RowOf("F002"), "inst_code"), "Au99.99");
    EXPECT_EQ(dlg->tableWidget->CellText(RowOf("F002"), "send_type"), "状态触发");

    // The filters go out as chosen.
    dlg->cmbQryInst->SelectInst(InsInfo("Au(T+D)"));
    dlg->cmbQrySendType->SetCurrentByData("4");
    dlg->cmbQrySendStat->SetCurrentByData("01");
    dlg->btnQry->click();
    // Two listings have been sent by now, and back() picks the one made with the filters.
    const StrMap filtered = Sent4073("1").back().fields;
    EXPECT_EQ(filtered.GetValue("prod_code"), "Au(T+D)");
    EXPECT_EQ(filtered.GetValue("send_type"), "4");
    EXPECT_EQ(filtered.GetValue("send_stat"), "01");

    // A failed listing empties the table and posts one message.
    answers["1"] = {0, "ERR04073", "#rsp_msg=查询失败#"};
    // The message list is shared and may hold entries of earlier tests, so the check counts from
    // its present size.
    const int before = CSysMsgList::Instance().Size();
    dlg->btnQry->click();
    EXPECT_EQ(dlg->tableWidget->rowCount(), 0);
    EXPECT_TRUE(dlg->Rows().empty());
    ASSERT_EQ(CSysMsgList::Instance().Size(), before + 1);
    const SysMsgInfo msg = CSysMsgList::Instance().GetAll().back();
    EXPECT_NE((msg.title + msg.content).find("查询预报单列表失败"), std::string::npos) << msg.title << msg.content;
}

TEST_F(ForecastWindow, EnabledStatesFollowEveryAction)
{
    dlg->btnQry->click();
    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* state; // orderInfo sendType time stat add modify revoke save cancel
        int mode;
    };
    // The steps build on one another: each starts from the form the previous one left, so
    // reordering them changes the expected strings. Cancelling restores the buttons of the shown
    // row, "000011100", or just btnAdd when no row was shown. In this sequence the mode changes
    // only when btnModify is pressed; cancelling or clicking a row leaves it alone.
    const Step steps[] = {
        {"增加", [&] { dlg->btnAdd->click(); }, "110000011", ForecastsOrderDlg::kModeAdd},
        {"send type 3", [&] { dlg->cmbSendType->SetCurrentByData("3"); }, "110100011", ForecastsOrderDlg::kModeAdd},
        {"send type 4", [&] { dlg->cmbSendType->SetCurrentByData("4"); }, "111000011", ForecastsOrderDlg::kModeAdd},
        {"取消 adding", [&] { dlg->btnCancel->click(); }, "000010000", ForecastsOrderDlg::kModeAdd},
        {"row in state 01", [&] { ClickRow("F001"); }, "000011100", ForecastsOrderDlg::kModeAdd},
        {"修改 (time window)", [&] { dlg->btnModify->click(); }, "001000011", ForecastsOrderDlg::kModeModify},
        {"取消 modifying", [&] { dlg->btnCancel->click(); }, "000011100", ForecastsOrderDlg::kModeModify},
        {"row in state 01, states", [&] { ClickRow("F002"); }, "000011100", ForecastsOrderDlg::kModeModify},
        {"修改 (state pair)", [&] { dlg->btnModify->click(); }, "000100011", ForecastsOrderDlg::kModeModify},
        {"row sent already", [&] { ClickRow("F003"); }, "000010000", ForecastsOrderDlg::kModeModify},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(State(), step.state) << step.what;
        EXPECT_EQ(dlg->Mode(), step.mode) << step.what;
    }
    // "取消" leaves the form as it was.
    ClickRow("F001");
    dlg->btnModify->click();
    dlg->btnCancel->click();
    // Both values are those of the F001 row of 20261217, so cancelling neither clears the form nor
    // loads another order.
    EXPECT_EQ(dlg->cmbInst->CurrentCode(), "Au(T+D)");
    EXPECT_EQ(dlg->timeEnd->time(), QTime(9, 30, 0));
}

TEST_F(ForecastWindow, RowClickShowsTheOrder)
{
    dlg->btnQry->click();
    // Starts with the less obvious of the two F001 orders, a state-triggered one, and then clicks
    // the other, which uses a time window. A dialog that looked rows up by number alone would show
    // the same order twice.
    ClickRow("F001", "20261216");
    EXPECT_EQ(dlg->cmbInst->CurrentCode(), "Au(T+D)");
    EXPECT_EQ(ComboCurrentData(dlg->cmbTradeType), "4044");
    EXPECT_DOUBLE_EQ(dlg->dbspinPrice->value(), 449.00);
    EXPECT_EQ(dlg->spinAmt->value(), 4);
    EXPECT_EQ(ComboCurrentData(dlg->cmbSendType), "3");
    EXPECT_EQ(ComboCurrentData(dlg->cmbSrcStat), "7");
    EXPECT_EQ(ComboCurrentData(dlg->cmbTargetStat), "5");

    ClickRow("F001");
    EXPECT_EQ(ComboCurrentData(dlg->cmbTradeType), "4041") << "the row's own order, not the other F001";
    EXPECT_EQ(dlg->timeStart->time(), QTime(9, 0, 0));
    EXPECT_EQ(dlg->timeEnd->time(), QTime(9, 30, 0));
}

TEST_F(ForecastWindow, InstrumentsOfferStatesAndLimitsByMarket)
{
    // The limits are given with one decimal and expected with two, "487.3" as "487.30", since the
    // labels follow the instrument's tick of 0.01.
    StoreQuote("Au(T+D)", {{"last", "451.20"}, {"highLimit", "487.3"}, {"lowLimit", "414.7"}});
    dlg->btnAdd->click();
    EXPECT_EQ(dlg->lbUpLimit->text(), "-");
    dlg->cmbInst->SelectInst(InsInfo("Au(T+D)"));
    // Market "02" offers the states 5 to 9, market "00" just 5 and 6, and an empty market none at
    // all. In the last case no source state can be chosen, so saving a state-triggered order stops
    // at that check.
    EXPECT_EQ(Items(dlg->cmbSrcStat), QStringList({"5", "6", "7", "8", "9"}));
    EXPECT_EQ(Items(dlg->cmbTargetStat), QStringList({"5", "6", "7", "8", "9"}));
    EXPECT_EQ(dlg->lbUpLimit->text(), "487.30");
    EXPECT_EQ(dlg->lbDownLimit->text(), "414.70");
    EXPECT_TRUE(Items(dlg->cmbTradeType).contains("4048"));

    dlg->cmbInst->SelectInst(InsInfo("Au99.99"));
    EXPECT_EQ(Items(dlg->cmbSrcStat), QStringList({"5", "6"}));
    EXPECT_EQ(dlg->lbUpLimit->text(), "0.00") << "no quote: zero in the instrument's format";

    dlg->cmbInst->SelectInst(InsInfo("Pt99.95"));
    EXPECT_TRUE(Items(dlg->cmbSrcStat).isEmpty());
    dlg->cmbTradeType->SetCurrentByData("4011");
    dlg->dbspinPrice->setValue(300);
    dlg->spinAmt->setValue(1);
    dlg->cmbSendType->SetCurrentByData("3");
    BoxHand boxes;
    dlg->btnSave->click();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "请选择源状态！");
}

TEST_F(ForecastWindow, InputChecksInOrder)
{
    dlg->btnAdd->click();
    struct Step
    {
        std::function<void()> before;
        const char* message;
    };
    // Each entry repairs the field the previous message complained about and leaves the next one
    // invalid, so the table also fixes the order of the checks. Its third entry, for example,
    // picks a trade type but sets the price to 0 and must get the price message.
    const Step steps[] = {
        {[] {}, "请选择合约代码！"},
        {[&] { dlg->cmbInst->SelectInst(InsInfo("Au(T+D)")); dlg->cmbTradeType->setCurrentIndex(-1); },
         "请选择交易方向！"},
        {[&] { dlg->cmbTradeType->SetCurrentByData("4041"); dlg->dbspinPrice->setValue(0); }, "请输入委托价格！"},
        {[&] { dlg->dbspinPrice->setValue(451.2); }, "请输入委托数量！"},
        {[&] { dlg->spinAmt->setValue(2); }, "请选择发送类型！"},
        {[&] { dlg->cmbSendType->SetCurrentByData("3"); dlg->cmbSrcStat->setCurrentIndex(-1); }, "请选择源状态！"},
        {[&] { dlg->cmbSrcStat->SetCurrentByData("6"); dlg->cmbTargetStat->setCurrentIndex(-1); },
         "请选择目标状态！"},
    };
    for (const Step& step : steps) {
        step.before();
        // A new hand for each step starts with no recorded texts, so a size of 1 proves that the
        // check stopped at its first complaint.
        BoxHand boxes;
        EXPECT_FALSE(dlg->CheckInput()) << step.message;
        ASSERT_EQ(boxes.texts.size(), 1u) << step.message;
        EXPECT_EQ(boxes.texts[0], step.message);
    }
    // A time window passes whatever its two times are.
    dlg->cmbSendType->SetCurrentByData("4");
    // The start lies after the end, and the target state was cleared by the last step; neither
    // matters once the send type is "4".
    dlg->timeStart->setTime(QTime(15, 0, 0));
    dlg->timeEnd->setTime(QTime(9, 0, 0));
    EXPECT_TRUE(dlg->CheckInput());

    // An application needs no price but still lots above 0.
    dlg->spinAmt->setValue(5);
    // The amount was set to 5 beforehand so that the reset to 0 caused by this choice is visible.
    // The amount stays editable, the price does not.
    dlg->cmbTradeType->SetCurrentByData("4045");
    EXPECT_FALSE(dlg->dbspinPrice->isEnabled());
    EXPECT_EQ(dlg->spinAmt->value(), 0);
    EXPECT_TRUE(dlg->spinAmt->isEnabled());
    BoxHand boxes;
    EXPECT_FALSE(dlg->CheckInput());
    EXPECT_EQ(boxes.texts.at(0), "请输入委托数量！");
}

TEST_F(ForecastWindow, AddSendsTheOrderWithItsSendSettings)
{
    comm.Always("4041", {0, "000000", "#rsp_msg=预报单已受理#local_order_no=#"});
    StartAdd("Au(T+D)", "4041");
    dlg->dbspinPrice->setValue(451.25);
    dlg->spinAmt->setValue(2);
    dlg->cmbSendType->SetCurrentByData("3");
    dlg->cmbSrcStat->SetCurrentByData("6");
    dlg->cmbTargetStat->SetCurrentByData("5");
    {
        // Two answers are needed: one for the question before sending and one for the box that
        // reports the result.
        BoxHand boxes({"确定", "确定"});
        dlg->btnSave->click();
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts[0], "确定要保存预报单吗?");
        EXPECT_EQ(boxes.texts[1], "添加预报单成功！") << "\"000000\" is a success too";
    }
    const std::vector<ScriptedComm::Sent> orders = comm.SentWith("4041");
    ASSERT_EQ(orders.size(), 1u);
    const StrMap& f = orders[0].fields;
    EXPECT_EQ(f.GetValue("order_send_type"), "3");
    EXPECT_EQ(f.GetValue("auto_send_stat_s"), "6");
    EXPECT_EQ(f.GetValue("auto_send_stat_t"), "5");
    // Only the pair that belongs to the send type is filled, so a state-triggered order carries
    // empty times, and the time-window order further down carries empty states.
    EXPECT_EQ(f.GetValue("auto_send_time_s"), "");
    EXPECT_EQ(f.GetValue("entr_price"), "451.25");
    EXPECT_EQ(f.GetValue("entr_amount"), "2");
    EXPECT_EQ(f.GetValue("acct_no"), "1000000001");
    EXPECT_EQ(f.GetValue("bs"), "b");
    EXPECT_EQ(f.GetValue("offset_flag"), "0");
    EXPECT_EQ(f.GetValue("match_type"), "1");
    EXPECT_EQ(f.GetValue("order_type"), "0");
    // This test never presses btnQry, so the single listing can only come from the successful add.
    // The count is still 1 after the refused order below.
    EXPECT_EQ(Sent4073("1").size(), 1u) << "listed again after the add";
    EXPECT_EQ(dlg->cmbInst->currentIndex(), -1) << "the form is cleared";
    EXPECT_EQ(dlg->Mode(), ForecastsOrderDlg::kModeAdd);

    // Send type "4" carries the window; a refusal shows the server's text and lists nothing.
    comm.Always("4012", {0, "ERR04012", "#rsp_msg=<b>不在交易时间</b>#"});
    StartAdd("Au99.99", "4012");
    dlg->dbspinPrice->setValue(450);
    dlg->spinAmt->setValue(1);
    dlg->cmbSendType->SetCurrentByData("4");
    // Midnight is a valid start and has to go out as "00:00:00", not as an empty field.
    dlg->timeStart->setTime(QTime(0, 0, 0));
    dlg->timeEnd->setTime(QTime(9, 15, 30));
    {
        BoxHand boxes({"确定", "确定"});
        dlg->btnSave->click();
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts[1], "<b>不在交易时间</b>") << "shown as plain text";
    }
    const StrMap w = comm.SentWith("4012").at(0).fields;
    EXPECT_EQ(w.GetValue("order_send_type"), "4");
    EXPECT_EQ(w.GetValue("auto_send_time_s"), "00:00:00");
    EXPECT_EQ(w.GetValue("auto_send_time_e"), "09:15:30");
    EXPECT_EQ(w.GetValue("auto_send_stat_s"), "");
    EXPECT_EQ(Sent4073("1").size(), 1u);
    EXPECT_EQ(dlg->cmbInst->CurrentCode(), "Au99.99") << "the form stays for another try";

    // Declined: nothing is sent.
    BoxHand boxes({"取消"});
    dlg->btnSave->click();
    EXPECT_EQ(comm.SentWith("4012").size(), 1u);
}

TEST_F(ForecastWindow, ModifyAndRevokeActOnTheShownOrder)
{
    dlg->btnQry->click();
    ClickRow("F001");
    dlg->btnModify->click();
    dlg->timeEnd->setTime(QTime(10, 0, 0));
    // Six zeros count as success here just as eight do elsewhere.
    answers["2"] = {0, "000000", "#rsp_msg=ok#"};
    {
        BoxHand boxes({"确定", "确定"});
        dlg->btnSave->click();
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts[0], "确定要修改预报单吗?");
        EXPECT_EQ(boxes.texts[1], "修改成功！");
    }
    // Only the end time was edited. The date, number and start time come from the clicked row,
    // which shows that a modification sends the whole window and not just the changed half.
    const StrMap m = Sent4073("2").at(0).fields;
    EXPECT_EQ(m.GetValue("exch_date"), "20261217");
    EXPECT_EQ(m.GetValue("seq_no"), "F001");
    EXPECT_EQ(m.GetValue("acct_no"), "1000000001");
    EXPECT_EQ(m.GetValue("prod_code"), "Au(T+D)");
    EXPECT_EQ(m.GetValue("send_type"), "4");
    EXPECT_EQ(m.GetValue("auto_send_time_s"), "09:00:00");
    EXPECT_EQ(m.GetValue("auto_send_time_e"), "10:00:00");
    EXPECT_EQ(m.GetValue("auto_send_stat_s"), "");
    // One listing from btnQry and one after the modification. The rebuilt table no longer has a
    // shown order, so a row must be clicked again before the revoke.
    EXPECT_EQ(Sent4073("1").size(), 2u) << "listed again";

    // The keyboard may move the current row: the revoke still acts on the order shown.
    ClickRow("F002");
    // Moves the current cell without running the click slot, so the table and the form now point
    // to different orders.
    dlg->tableWidget->setCurrentCell(RowOf("F001", "20261216"), 0);
    answers["3"] = {0, "ERR04073", "#rsp_msg=预报单已发送，不能撤消#"};
    {
        BoxHand boxes({"确定", "确定"});
        dlg->btnRevoke->click();
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts[0], "确定要撤消吗?");
        EXPECT_EQ(boxes.texts[1], "预报单已发送，不能撤消");
    }
    const StrMap r = Sent4073("3").at(0).fields;
    EXPECT_EQ(r.GetValue("seq_no"), "F002");
    EXPECT_EQ(r.GetValue("exch_date"), "20261217");
    EXPECT_EQ(r.GetValue("send_type"), "");
    EXPECT_EQ(Sent4073("1").size(), 2u) << "a refusal does not list again";

    // The refusal left F002 shown, so the second revoke needs no new click.
    answers["3"] = {0, "00000000", "#rsp_msg=ok#"};
    {
        BoxHand boxes({"确定", "确定"});
        dlg->btnRevoke->click();
        EXPECT_EQ(boxes.texts.at(1), "撤消成功!");
    }
    EXPECT_EQ(Sent4073("1").size(), 3u);
    // The list was rebuilt: no order is shown any more.
    BoxHand boxes({"确定", "确定"});
    // The question still comes first; the missing order is noticed only after the yes, and no
    // third revoke request goes out.
    dlg->btnRevoke->click();
    EXPECT_EQ(boxes.texts.at(1), "获取预报单信息失败！");
    EXPECT_EQ(Sent4073("3").size(), 2u);
}

TEST_F(ForecastWindow, ConverterFillsTheTimeOnlyWhenItConverted)
{
    answers["4"] = {0, "00000000", "#rsp_msg=ok#try_m_exch_time=09:00:05#"};
    dlg->btnAdd->click();
    dlg->cmbSendType->SetCurrentByData("4");
    dlg->timeStart->setTime(QTime(8, 0, 0));
    {
        // The hand lives in its own block so that its timer stops before the next one is created;
        // two hands would compete for the same converter.
        ConverterHand hand({"close"}, QTime(9, 0, 0));
        dlg->btnTranStart->click();
    }
    EXPECT_EQ(dlg->timeStart->time(), QTime(8, 0, 0)) << "closed without converting";
    EXPECT_TRUE(Sent4073("4").empty());
    {
        // Midnight is entered on purpose: it must be sent as a real time, and the edit takes the
        // server's 09:00:05 and not the time typed in.
        ConverterHand hand({"convert"}, QTime(0, 0, 0));
        dlg->btnTranStart->click();
    }
    EXPECT_EQ(dlg->timeStart->time(), QTime(9, 0, 5));
    const StrMap c = Sent4073("4").at(0).fields;
    EXPECT_EQ(c.GetValue("try_b_exch_time"), "00:00:00") << "midnight";
    // The same fifteen keys as in a listing, here with just the flag and the time filled.
    EXPECT_EQ(c.size(), 15u);
    for (const auto& [key, value] : c) {
        if (key != "oper_flag" && key != "try_b_exch_time") {
            EXPECT_EQ(value, "") << key << " carries no value, acct_no included";
        }
    }

    // Refused: the server's text, the converter stays; the second try converts.
    int calls = 0;
    // Replaces the fixture's script, so entries in answers have no effect on 4073 from here on.
    comm.scripts["4073"] = [&calls](const StrMap&) {
        return ++calls == 1 ? ScriptedComm::Answer{0, "ERR04073", "#rsp_msg=非交易时间#"}
                            : ScriptedComm::Answer{0, "00000000", "#rsp_msg=ok#try_m_exch_time=15:29:58#"};
    };
    {
        BoxHand boxes;
        // The first press is refused and BoxHand closes the message; only then is the converter
        // the active window again and the second press follows. Both calls send 15:30:00, and the
        // edit takes 15:29:58 from the second reply.
        ConverterHand hand({"convert", "convert"}, QTime(15, 30, 0));
        dlg->btnTransEnd->click();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "非交易时间");
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dlg->timeEnd->time(), QTime(15, 29, 58));

    // A text that is no time closes the converter and leaves the edit alone.
    comm.scripts["4073"] = [](const StrMap&) {
        return ScriptedComm::Answer{0, "00000000", "#rsp_msg=ok#try_m_exch_time=later#"};
    };
    {
        // One action is enough, since the converter closes on a successful reply even when its
        // text cannot be read as a time.
        ConverterHand hand({"convert"}, QTime(10, 0, 0));
        dlg->btnTransEnd->click();
    }
    EXPECT_EQ(dlg->timeEnd->time(), QTime(15, 29, 58));
}
