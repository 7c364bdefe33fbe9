/*
 * Lets a customer declare or withdraw a default on over-the-counter deals, on one tab for the
 * trade type "25" and one for "29". Both tabs are objects of one class, and a constant description
 * supplies their differences in names, captions, trade type and declaration type. Each tab builds
 * its widgets, fills the query that its base class runs, and sends the declaration and
 * synchronisation requests. The dialog owns the tabs and holds the slots, which Qt connects by
 * object name and which only forward to the right tab. Widgets must therefore be built and named
 * before the connection is made.
 */
#include "client/otc/posttrade/CSubsistOtcBrokerDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/posttrade/PostTradeForm.h"
#include "client/otc/posttrade/PostTradeIdentity.h"
#include "client/otc/posttrade/PostTradeQuery.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/ComboCurrentData.h"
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
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// What tells the two tabs apart.
struct TabSpec
{
    const char* page;          // object name of the tab page, also the export's name
    const char* prefix;        // of the widgets' object names
    const char* caption;
    const char* tradeType;     // "otc_trade_type" and the instrument combo's
    const char* layoutKey;     // the column file List/<layoutKey>.ini
    const char* queryTitle;    // the query's caption and the "查询无数据" box's title
    const char* synCaption;    // the synchronisation's caption
    const char* noRow;         // the box when no deal is current
    // Decides whether the type combo is built at all, so exactly one of the two, this text or the
    // combo, supplies the type.
    const char* fixedEntrType; // "entr_type" without a type combo; null with one
    bool synFailureBox;        // a refused synchronisation shows its text
    // Object names of the captions and the layouts, as the form names them.
    const char* prodLabel;
    const char* stateLabel;
    const char* matchLabel;
    const char* pageLayout;
    const char* group;
    int spacerWidth;
    int spacerHeight;
};

// Has no fixed declaration type, so the user picks one in a combo; a refused synchronisation shows
// its text.
const TabSpec kTab1 = {"tab",     "tab1",      "即远掉违约申报", "25",      "SubsistSFSBroker", "即远掉违约申报查询",
                       "即远掉同步", "没有选中行", nullptr,       true,      "label",            "label_3",
                       "label_4", "verticalLayout_2", "groupBox", 68, 20};
// Its declaration type is always "3", so the tab has no type combo, and Synchronise shows no box
// of its own on a refusal.
const TabSpec kTab2 = {"tab_2",   "tab2",       "期权违约申报", "29",      "SubsistOptionBroker", "期权违约申报查询",
                       "",        "没有选中的行", "3",           false,     "label_5",             "label_7",
                       "label_6", "verticalLayout_4", "groupBox_2", 319, 50};

// The flag of the list query I427. It equals kSynchronise by chance of numbering only: that one
// belongs to I425, and the two must not be merged.
constexpr int kQueryKind = 3;
constexpr int kDeclare = 1;
constexpr int kWithdraw = 2;
constexpr int kSynchronise = 3;
constexpr int kMatchNoMinWidth = 200;
const char* const kStateTable = "b_break_apply_state";
const char* const kApplyTypeTable = "b_int_acct_apply";
// Compared with the text shown in the "apply_stat" column, not with a code. If the displayed
// wording changes, neither button would be enabled any more.
const QString kNotDeclared = QStringLiteral("未申请");
const QString kDeclared = QStringLiteral("已申请");
const QString kTip = QStringLiteral("提示");

// Joins the tab's prefix and the widget's name: "tab1" and "m_btnFind" give "tab1_m_btnFind",
// which Qt matches with the slot on_tab1_m_btnFind_clicked. Changing the prefix or the separator
// disconnects the slots of the dialog.
QString Name(const TabSpec& spec, const char* widget)
{
    return QString::fromLatin1(spec.prefix) + QLatin1Char('_') + QString::fromLatin1(widget);
}

} // namespace

// One tab: its widgets, its query and its requests.
class CSubsistOtcBrokerDlg::Tab : public PostTradeQuery
{
public:
    // Builds the page and appends it to the tab widget. The widgets belong to their Qt parents,
    // and the members of this class are plain pointers to them, so nothing is deleted here.
    Tab(const TabSpec& spec, QTabWidget* tabs, QWidget* window) : m_spec(spec), m_window(window)
    {
        using posttradeform::Caption;
        // Has no parent yet; addTab at the end of the constructor gives the page to the tab
        // widget.
        page = new QWidget();
        page->setObjectName(QString::fromLatin1(spec.page));
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setObjectName(QString::fromLatin1(spec.pageLayout));
        auto* group = new QGroupBox(page);
        group->setObjectName(QString::fromLatin1(spec.group));
        auto* grid = new QGridLayout(group);

        auto* filters = new QHBoxLayout();
        filters->addWidget(Caption(group, spec.prodLabel, "合约代码："));
        prodCode = new CmbInstOtc(group);
        prodCode->setObjectName(Name(spec, "m_cmbProdCode"));
        filters->addWidget(prodCode);
        // On a tab with a fixed type entrType stays null, which Setup and EntrType have to
        // respect.
        if (!spec.fixedEntrType) {
            filters->addWidget(Caption(group, "label_2", "申报类型："));
            entrType = new QComboBox(group);
            entrType->setObjectName(Name(spec, "m_cmbEntrType"));
            filters->addWidget(entrType);
        }
        filters->addWidget(Caption(group, spec.stateLabel, "申报状态："));
        entrState = new CCmbCodeTable(group);
        entrState->setObjectName(Name(spec, "m_cmbEntrState"));
        filters->addWidget(entrState);
        filters->addWidget(Caption(group, spec.matchLabel, "成交单编号:"));
        matchNo = new QLineEdit(group);
        matchNo->setObjectName(Name(spec, "m_editMatchNo"));
        matchNo->setMinimumWidth(kMatchNoMinWidth);
        matchNo->setClearButtonEnabled(true);
        filters->addWidget(matchNo);
        grid->addLayout(filters, 0, 0);

        auto* buttons = new QHBoxLayout();
        const auto button = [&](const char* name, const char* text) {
            // Kept in a local variable because constData points into it and must stay valid until
            // Button returns.
            const QByteArray objectName = Name(spec, name).toLatin1();
            QPushButton* b = posttradeform::Button(group, objectName.constData(), text);
            buttons->addWidget(b);
            return b;
        };
        find = button("m_btnFind", "查询");
        syn = button("m_btnSyn", "同步");
        broker = button("m_btnBroker", "违约申报");
        cancelBroker = button("m_btnCancelBroker", "取消申报");
        excel = button("m_btnExcel", "导出EXCEL");
        buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        grid->addLayout(buttons, 1, 0);
        // Sits in the second column across both rows, so that filters and buttons are kept to the
        // left as the window widens.
        grid->addItem(new QSpacerItem(spec.spacerWidth, spec.spacerHeight, QSizePolicy::Expanding,
                                      QSizePolicy::Minimum),
                      0, 1, 2, 1);
        pageLayout->addWidget(group);

        table = new GtTableWidget(page);
        table->setObjectName(Name(spec, "tableWidget"));
        pageLayout->addWidget(table);
        tabs->addTab(page, QString::fromUtf8(spec.caption));
    }

    // The columns, the instrument combo, the type items and the states.
    void Setup()
    {
        const std::string path = CSysConfig::Instance().GetListIniPath(m_spec.layoutKey);
        // A column file that cannot be read is only logged; the combos are still filled and the
        // dialog opens.
        if (table->InitColumns(path.c_str()) != 0)
            FWLOG(E_ERROR, "default declarations: the column file %s cannot be read", path.c_str());
        prodCode->Fill(m_spec.tradeType, true, true);
        if (entrType) {
            // Adding the first item to an empty combo changes its current index; the blocker keeps
            // that from being signalled while the list is built.
            const QSignalBlocker blocker(entrType);
            entrType->addItem(QString(), QString());
            // The second argument is the item's data, the value sent as the declaration type; the
            // first is only what the user sees.
            entrType->addItem(QStringLiteral("即远掉实物交割"), QStringLiteral("1"));
            entrType->addItem(QStringLiteral("即远掉现金交割"), QStringLiteral("2"));
            entrType->setCurrentIndex(0);
        }
        entrState->LoadCodeTable(kStateTable, true, true);
    }

    std::string EntrType() const
    {
        // Testing the fixed text first keeps the null combo of the second tab from being read. The
        // first tab thus sends the data of its selected item, the second always "3".
        return m_spec.fixedEntrType ? std::string(m_spec.fixedEntrType) : ComboCurrentData(entrType);
    }

    // Declares (1) or withdraws (2) the default of the current deal.
    void Apply(int operFlag)
    {
        // The current row is -1 when no cell is current, for instance in an empty table.
        const int row = table->currentRow();
        if (row < 0) {
            ShowInfoBox(m_window, QString::fromUtf8(m_spec.noRow), kTip);
            return;
        }
        PostTradeIdentity own;
        // Checks the customer of the row and fills own, which the request uses below. A deal of
        // somebody else ends here, before the user is asked anything.
        if (!OwnsDeal(table->GetCellText(row, "cust_id"), nullptr, own)) {
            ShowForeignDealBox(m_window);
            return;
        }
        if (!AskYesNo(m_window,
                      operFlag == kDeclare ? QStringLiteral("确定要违约申报吗？") : QStringLiteral("确定要撤销申报吗？"),
                      QStringLiteral("确认")))
            return;
        ReqI425 request;
        request.oper_flag = operFlag;
        request.cust_id = own.custId;
        request.match_no = table->GetCellText(row, "match_no");
        // The table shows the type as text while the request wants the code, so the text is looked
        // up backwards in the code table.
        request.apply_type = CCodeTableMgr::Instance().GetCodeId(kApplyTypeTable, table->GetCellText(row, "apply_type"));
        RspI425 answer;
        // The call is told to notify a failure itself, so this method just returns, without a box
        // and without a new query.
        if (OtcRequestApi::ApplyDefaultDeclaration(answer, request, "", CommHandlerBase::kNotifyFailure) != 0)
            return;
        ShowInfoBox(m_window, QStringLiteral("发送成功，稍后请手动刷新流水... ..."), kTip);
        // Reloads the list quietly: with false, an empty result raises no box after the one just
        // shown.
        RunQuery(false);
    }

    // Synchronises the declaration states that the filters select.
    void Synchronise()
    {
        ReqI425 request;
        request.oper_flag = kSynchronise;
        // Member and customer come from the session and the rest from the filters, so no row has
        // to be selected and no ownership check is needed.
        request.member_id = OtcMgr::Instance().GetMemberId();
        request.prod_code = ComboCurrentData(prodCode);
        request.cust_id = CGlobalMgr::Instance().CopyCustId();
        request.match_no = matchNo->text().toStdString();
        request.apply_state = ComboCurrentData(entrState);
        // The type filter goes into its own field; apply_type, which Apply fills from the row, is
        // left unset here.
        request.apply_type_query = EntrType();
        RspI425 answer;
        const int result =
            OtcRequestApi::ApplyDefaultDeclaration(answer, request, m_spec.synCaption, CommHandlerBase::kNotifyFailure);
        // Success shows the answer's text on both tabs, a refusal only where the description asks
        // for it. The list is reloaded after success alone, so a refusal leaves the rows as they
        // are.
        if (result == 0 || m_spec.synFailureBox)
            ShowInfoBox(m_window, QString::fromStdString(answer.rsp_msg), kTip);
        if (result == 0)
            RunQuery(false);
    }

    // "未申请" opens the declaration, "已申请" its withdrawal; another state
    // (one the code table does not describe) opens neither, so that no
    // button is left on from an earlier row.
    void RowClicked(const QModelIndex& index)
    {
        // An invalid index has row -1, which would not name a cell to read.
        if (index.row() < 0)
            return;
        const QString state = table->CellText(index.row(), "apply_stat");
        broker->setEnabled(state == kNotDeclared);
        cancelBroker->setEnabled(state == kDeclared);
    }

    void Export(QTabWidget* tabs)
    {
        // The name for the export is the object name of the visible page, "tab" or "tab_2". The
        // button lies on the page it exports, so the visible page is the one this table belongs
        // to.
        Util::ExportTableToXlsx(tabs->currentWidget()->objectName().toStdString(), table);
    }

    QWidget* page = nullptr;
    CmbInstOtc* prodCode = nullptr;
    QComboBox* entrType = nullptr;
    CCmbCodeTable* entrState = nullptr;
    QLineEdit* matchNo = nullptr;
    QPushButton* find = nullptr;
    QPushButton* syn = nullptr;
    QPushButton* broker = nullptr;
    QPushButton* cancelBroker = nullptr;
    QPushButton* excel = nullptr;
    GtTableWidget* table = nullptr;

protected:
    // These overrides are what the inherited RunQuery works with: the table to fill, the window
    // for its boxes, the title and the request.
    GtTableWidget* ListTable() const override { return table; }
    QWidget* ListWidget() override { return m_window; }
    std::string QueryTitle() const override { return m_spec.queryTitle; }
    void FillQuery(ReqI427& request) const override
    {
        request.oper_flag = kQueryKind;
        request.otc_trade_type = m_spec.tradeType;
        request.match_no = matchNo->text().toStdString();
        request.prod_code = ComboCurrentData(prodCode);
        // Uses the same choice between fixed text and combo as the synchronisation, so both select
        // by the same type.
        request.entr_type = EntrType();
        request.entr_state = ComboCurrentData(entrState);
    }

private:
    // A reference, not a copy: the description must outlive the tab, which the two constants at
    // file scope do.
    const TabSpec& m_spec;
    QWidget* m_window;
};

CSubsistOtcBrokerDlg::CSubsistOtcBrokerDlg(QWidget* parent) : BaseDialog(parent)
{
    setObjectName(QStringLiteral("CSubsistOtcBrokerDlg"));
    resize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabWidget"));
    layout->addWidget(tabs);
    // The tabs are created before connectSlotsByName, which searches the existing children of the
    // dialog. A widget added later would get no automatic connection.
    m_tab1 = std::make_unique<Tab>(kTab1, tabs, this);
    m_tab2 = std::make_unique<Tab>(kTab2, tabs, this);
    tabs->setCurrentIndex(0);
    QMetaObject::connectSlotsByName(this);
    resetLayout(this);
    setWindowTitle(QStringLiteral("询价违约申报"));
    // Columns and combos are loaded once the form is complete; each tab uses its own column file
    // and trade type.
    m_tab1->Setup();
    m_tab2->Setup();
    tabs->setCurrentIndex(0);
}

CSubsistOtcBrokerDlg::~CSubsistOtcBrokerDlg() = default;

// notifyEmpty decides whether a query without rows is reported: the find button passes true, the
// reload after a request false.
void CSubsistOtcBrokerDlg::RunQueryTab1(bool notifyEmpty)
{
    m_tab1->RunQuery(notifyEmpty);
}

void CSubsistOtcBrokerDlg::RunQueryTab2(bool notifyEmpty)
{
    m_tab2->RunQuery(notifyEmpty);
}

// Connected through its name alone, like the other slots here. Renaming the slot or the widget
// still compiles, but the button then does nothing.
void CSubsistOtcBrokerDlg::on_tab1_m_btnFind_clicked()
{
    RunQueryTab1(true);
}

void CSubsistOtcBrokerDlg::on_tab1_m_btnSyn_clicked()
{
    m_tab1->Synchronise();
}

void CSubsistOtcBrokerDlg::on_tab1_m_btnBroker_clicked()
{
    m_tab1->Apply(kDeclare);
}

void CSubsistOtcBrokerDlg::on_tab1_m_btnCancelBroker_clicked()
{
    m_tab1->Apply(kWithdraw);
}

void CSubsistOtcBrokerDlg::on_tab1_m_btnExcel_clicked()
{
    // Found by the object name set in the constructor; with another name the search would give
    // null, which Export dereferences.
    m_tab1->Export(findChild<QTabWidget*>(QStringLiteral("tabWidget")));
}

// A click on a row sets the declare and withdraw buttons to match that deal's state.
void CSubsistOtcBrokerDlg::on_tab1_tableWidget_clicked(const QModelIndex& index)
{
    m_tab1->RowClicked(index);
}

void CSubsistOtcBrokerDlg::on_tab2_m_btnFind_clicked()
{
    RunQueryTab2(true);
}

// Sends the second tab's filters with the fixed type "3"; after a success the list is reloaded.
void CSubsistOtcBrokerDlg::on_tab2_m_btnSyn_clicked()
{
    m_tab2->Synchronise();
}

void CSubsistOtcBrokerDlg::on_tab2_m_btnBroker_clicked()
{
    m_tab2->Apply(kDeclare);
}

void CSubsistOtcBrokerDlg::on_tab2_m_btnCancelBroker_clicked()
{
    // Takes the same path as a declaration, with the current row, ownership check and question;
    // only the flag and the wording of the question differ.
    m_tab2->Apply(kWithdraw);
}

void CSubsistOtcBrokerDlg::on_tab2_m_btnExcel_clicked()
{
    // Looks up the same tab widget as the first tab's export; here the visible page is "tab_2".
    m_tab2->Export(findChild<QTabWidget*>(QStringLiteral("tabWidget")));
}

void CSubsistOtcBrokerDlg::on_tab2_tableWidget_clicked(const QModelIndex& index)
{
    m_tab2->RowClicked(index);
}
