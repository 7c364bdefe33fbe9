/*
 * Builds the two silver warehouse adjustment tabs from one Tab class, with a TabSpec supplying the
 * trade type, contract, captions and object names that differ. A button click reaches its slot by
 * object name and is passed to the tab, which fills a request from its filters; PostTradeQuery
 * sends the query and fills the table through CellValue. Synchronise sends its own request and
 * then runs the same query. A double click opens the detail of the row. The constructor has to
 * create the tabs before it sets them up and connects the slots by name.
 */
#include "client/otc/posttrade/CSubsistWareHouseAdjustDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/posttrade/PostTradeForm.h"
#include "client/otc/posttrade/PostTradeQuery.h"
#include "client/otc/posttrade/WareHouseAdjustDetailDlg.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"
#include "client/ui/XlsxExport.h"
#include "framework/log/CLogger.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QModelIndex>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 1057;
constexpr int kHeight = 607;
constexpr int kQueryKind = 8;
constexpr int kSynchroniseOperFlag = 1;
// The requests carry dates without separators while the date edits show them with dashes:
// 2024-03-05 on screen is sent as 20240305.
const QString kWireDate = QStringLiteral("yyyyMMdd");

// What tells the two tabs apart.
struct TabSpec
{
    const char* prefix;      // of the widgets' object names
    const char* pageName;    // the page's object name, also the export's name
    const char* caption;
    const char* tradeType;
    const char* contract;
    const char* layoutKey;
    const char* queryTitle;
    const char* stateCaption;
    // True for the option tab; it selects the label names and the cell rules in Tab.
    bool options;
};

// Both specs have static storage because Tab keeps a reference to its spec, not a copy.
const TabSpec kSfs = {"tab1_", "tab", "即远掉白银仓库调整", "25", "PAg99.99", "SubsistSFSWareHouseAdjust",
                      "即远掉白银仓库调整查询", "仓库申请修改状态：", false};
const TabSpec kOptions = {"tab2_", "tab_2", "期权白银仓库调整", "29", "OAg99.99", "SubsistOptionWareHouseAdjust",
                          "期权白银仓库调整查询", "仓库修改申请状态：", true};

// Joins prefix and name, so "tab1_" and "m_btnFind" give "tab1_m_btnFind". The window's slot
// on_tab1_m_btnFind_clicked is found by exactly this name, so a change on one side alone leaves
// the button without effect.
QString Named(const TabSpec& spec, const char* name)
{
    return QString::fromLatin1(spec.prefix) + QString::fromLatin1(name);
}

} // namespace

// One tab: its widgets, its query and its synchronisation.
class CSubsistWareHouseAdjustDlg::Tab : public PostTradeQuery
{
public:
    // Creates the widgets only; the columns and combo items come later in Setup, after the window
    // has called resetLayout.
    Tab(CSubsistWareHouseAdjustDlg* window, QTabWidget* tabs, const TabSpec& spec) : m_window(window), m_spec(spec)
    {
        using posttradeform::Caption;
        page = new QWidget(tabs);
        page->setObjectName(QString::fromLatin1(spec.pageName));
        auto* rows = new QVBoxLayout(page);
        auto* group = new QGroupBox(page);
        auto* grid = new QGridLayout(group);
        auto* filters = new QHBoxLayout();
        matchNo = new QLineEdit(group);
        matchNo->setObjectName(Named(spec, "m_editMatchNo"));
        contract = new QComboBox(group);
        contract->setObjectName(Named(spec, "m_cmbSilverContract"));
        state = new CmbRefPriceChangeState(group);
        state->setObjectName(Named(spec, "m_cmbStorChangeDeclareState"));
        // The temporary byte array lives until the call ends, which is enough because DateEdit
        // turns the name into a QString of its own.
        start = posttradeform::DateEdit(group, Named(spec, "m_timeTradeDateStart").toLatin1().constData());
        end = posttradeform::DateEdit(group, Named(spec, "m_timeTradeDateEnd").toLatin1().constData());
        // The labels carry no tab prefix; the option tab goes on counting from label_6 to
        // label_10, so the names stay distinct across both tabs.
        filters->addWidget(Caption(group, spec.options ? "label_6" : "label", "成交单编号:"));
        filters->addWidget(matchNo);
        filters->addWidget(Caption(group, spec.options ? "label_7" : "label_2", "白银合约:"));
        filters->addWidget(contract);
        filters->addWidget(Caption(group, spec.options ? "label_8" : "label_3", spec.stateCaption));
        filters->addWidget(state);
        filters->addWidget(Caption(group, spec.options ? "label_9" : "label_4", spec.options ? "开始日期:" : "开始日期："));
        filters->addWidget(start);
        filters->addWidget(Caption(group, spec.options ? "label_10" : "label_5", spec.options ? "结束日期:" : "结束日期："));
        filters->addWidget(end);
        grid->addLayout(filters, 0, 0, 1, 5);
        find = posttradeform::Button(group, Named(spec, "m_btnFind").toLatin1().constData(), "查询");
        sync = posttradeform::Button(group, Named(spec, "m_btnSyn").toLatin1().constData(), "同步");
        excel = posttradeform::Button(group, Named(spec, "m_btnExcel").toLatin1().constData(), "导出excel");
        grid->addWidget(find, 1, 0);
        grid->addWidget(sync, 1, 1);
        grid->addWidget(excel, 1, 2);
        // The expanding spacer in the last of the five columns takes the spare width and keeps the
        // buttons at the left.
        grid->addItem(new QSpacerItem(21, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 4);
        rows->addWidget(group);
        table = new GtTableWidget(page);
        table->setObjectName(Named(spec, "tableWidget"));
        rows->addWidget(table);
        tabs->addTab(page, QString::fromUtf8(spec.caption));
    }

    // The columns, the state items (empty first) and the contract's two.
    void Setup()
    {
        // The columns must be there before the first query, since FillTable fills just the column
        // ids the table reports. An unreadable file is logged and the window still opens.
        const std::string path = CSysConfig::Instance().GetListIniPath(m_spec.layoutKey);
        if (table->InitColumns(path.c_str()) != 0)
            FWLOG(E_ERROR, "warehouse adjustments: the column file %s cannot be read", path.c_str());
        state->Fill(true);
        state->setCurrentIndex(0);
        // Text and item data are the same here. The empty first item puts no contract into the
        // request.
        contract->insertItem(0, QString(), QString());
        contract->insertItem(1, QString::fromLatin1(m_spec.contract), QString::fromLatin1(m_spec.contract));
        contract->setCurrentIndex(0);
    }

    // Sends the tab's filters for synchronisation and, once accepted, lists the deals again. A
    // failed request returns early and leaves the filters as the user set them.
    void Synchronise()
    {
        ReqI430 request;
        request.oper_flag = kSynchroniseOperFlag;
        request.otc_trade_type = m_spec.tradeType;
        const std::string typed = matchNo->text().toStdString();
        // A typed deal number takes precedence: state, contract and dates are then left unset in
        // the request, even if they are filled in on screen.
        if (!typed.empty()) {
            request.match_no = typed;
        } else {
            request.entr_stat = ComboCurrentData(state);
            request.prod_code = ComboCurrentData(contract);
            request.begin_date = start->DateText(kWireDate);
            request.end_date = end->DateText(kWireDate);
        }
        RspI429 answer;
        if (OtcRequestApi::ApplyWarehouseAdjust(answer, request, std::string(), CommHandlerBase::kNotifyFailure) != 0)
            return;
        ShowInfoBox(m_window, QString::fromStdString(answer.rsp_msg), QStringLiteral("提示"));
        // The reset must come before RunQuery, because FillQuery reads these widgets. The new list
        // is thus narrowed by the dates alone.
        contract->setCurrentIndex(0);
        state->setCurrentIndex(0);
        matchNo->clear();
        RunQuery(false);
    }

    void Export() { Util::ExportTableToXlsx(m_spec.pageName, table); }

    // The widgets belong to their Qt parents. The window's unique_ptr members go before QWidget
    // deletes its children, so Tab must not delete any of these itself.
    QWidget* page = nullptr;
    QLineEdit* matchNo = nullptr;
    QComboBox* contract = nullptr;
    CmbRefPriceChangeState* state = nullptr;
    CusDateEdit* start = nullptr;
    CusDateEdit* end = nullptr;
    QPushButton* find = nullptr;
    QPushButton* sync = nullptr;
    QPushButton* excel = nullptr;
    GtTableWidget* table = nullptr;

protected:
    GtTableWidget* ListTable() const override { return table; }
    // Message boxes of the query get the whole window as parent, not the tab's page.
    QWidget* ListWidget() override { return m_window; }
    std::string QueryTitle() const override { return m_spec.queryTitle; }
    // Unlike Synchronise, the query sends the deal number together with the other filters, so a
    // typed number does not switch them off.
    void FillQuery(ReqI427& request) const override
    {
        request.oper_flag = kQueryKind;
        request.otc_trade_type = m_spec.tradeType;
        request.match_no = matchNo->text().toStdString();
        request.entr_state = ComboCurrentData(state);
        request.prod_code = ComboCurrentData(contract);
        request.start_date = start->DateText(kWireDate);
        request.end_date = end->DateText(kWireDate);
    }
    std::string CellValue(const std::string& id, const std::string& value) const override
    {
        const bool stateColumn = id == "otc_entr_stat" || id == "entr_stat" || id == "op_entr_stat";
        // An empty state on the spot/forward/swap tab reads "未申请" in "otc_entr_stat" but "取消申请" in
        // "entr_stat" and "op_entr_stat". On the option tab all three read "未申请".
        if (stateColumn && value.empty())
            return !m_spec.options && id != "otc_entr_stat" ? "取消申请" : "未申请";
        // Only a state with a value gets here, so "1" becomes "本方已申请" and an unknown code is shown
        // as it came.
        if (stateColumn)
            return ApplyStateCell(value);
        // The "re" and "remote" warehouse columns are translated on the first tab only.
        if (id == "new_store_id" || id == "stor_id" ||
            (!m_spec.options && (id == "new_re_store_id" || id == "remote_stor_id")))
            return StoreCell(value);
        // A value of "2" shows as "T+2"; an empty one leaves a bare "T+".
        if (m_spec.options && id == "day")
            return "T+" + value;
        return value;
    }

private:
    CSubsistWareHouseAdjustDlg* m_window;
    const TabSpec& m_spec;
};

CSubsistWareHouseAdjustDlg::CSubsistWareHouseAdjustDlg(QWidget* parent) : BaseDialog(parent)
{
    setObjectName(QStringLiteral("CSubsistWareHouseAdjustDlg"));
    resize(kWidth, kHeight);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(9, 9, 9, 9);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabWidget"));
    grid->addWidget(tabs, 0, 0);
    m_tab1 = std::make_unique<Tab>(this, tabs, kSfs);
    m_tab2 = std::make_unique<Tab>(this, tabs, kOptions);
    resetLayout(this);
    setWindowTitle(QStringLiteral("询价白银仓库调整"));
    // Setup sends nothing; it reads the column file and fills the combos, so the tables stay empty
    // until the user acts.
    m_tab1->Setup();
    m_tab2->Setup();
    tabs->setCurrentIndex(0);
    // Looks the children up by object name, so it has to follow the creation of both tabs.
    QMetaObject::connectSlotsByName(this);
}

// Defined here because destroying the unique_ptr members needs the complete Tab, which the header
// only declares.
CSubsistWareHouseAdjustDlg::~CSubsistWareHouseAdjustDlg() = default;

void CSubsistWareHouseAdjustDlg::RunQueryTab1(bool notifyEmpty)
{
    m_tab1->RunQuery(notifyEmpty);
}

void CSubsistWareHouseAdjustDlg::RunQueryTab2(bool notifyEmpty)
{
    m_tab2->RunQuery(notifyEmpty);
}

void CSubsistWareHouseAdjustDlg::RefreshList()
{
    RunQueryTab2(false);
}

GtTableWidget* CSubsistWareHouseAdjustDlg::Table1() const
{
    return m_tab1->table;
}

GtTableWidget* CSubsistWareHouseAdjustDlg::Table2() const
{
    return m_tab2->table;
}

void CSubsistWareHouseAdjustDlg::on_tab1_m_btnFind_clicked()
{
    // The user asked for this list, so an empty answer is announced; the query after a
    // synchronisation passes false instead.
    RunQueryTab1(true);
}

void CSubsistWareHouseAdjustDlg::on_tab1_m_btnSyn_clicked()
{
    m_tab1->Synchronise();
}

void CSubsistWareHouseAdjustDlg::on_tab1_m_btnExcel_clicked()
{
    m_tab1->Export();
}

void CSubsistWareHouseAdjustDlg::on_tab2_m_btnFind_clicked()
{
    RunQueryTab2(true);
}

void CSubsistWareHouseAdjustDlg::on_tab2_m_btnSyn_clicked()
{
    m_tab2->Synchronise();
}

void CSubsistWareHouseAdjustDlg::on_tab2_m_btnExcel_clicked()
{
    m_tab2->Export();
}

void CSubsistWareHouseAdjustDlg::on_tab1_tableWidget_doubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Selecting comes before the detail opens, so the list already marks the deal while the detail
    // is up.
    posttradeform::SelectClickedRow(m_tab1->table, index);
    // The detail gets the table and a row number rather than a copy of the deal, so the number is
    // meaningful only while the rows stay as they are.
    auto* detail = new CSubsistSFSWareHouseAdjustMListDataDlg(this, m_tab1->table, index.row());
    detail->ExecAndDelete();
}

void CSubsistWareHouseAdjustDlg::on_tab2_tableWidget_doubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    posttradeform::SelectClickedRow(m_tab2->table, index);
    // Same steps as on the first tab, with the option deals' own detail class.
    auto* detail = new SubsistOptionWareHouseAdjustMListDataDlg(this, m_tab2->table, index.row());
    detail->ExecAndDelete();
}
