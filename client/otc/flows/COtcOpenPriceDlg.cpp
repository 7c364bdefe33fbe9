/*
 * Shows the own public quotes in a table and turns table rows back into cancel requests. Two
 * descriptor arrays drive both directions: kCells maps answer fields to columns, kKeyCells maps
 * columns back to request fields, so a code shown as its description is translated on the way in
 * and again on the way out. Query, single cancel and cancel-all share one request type and one API
 * call, MaintainPublicQuote, and differ in oper_flag and in the fields they fill. A successful
 * cancel runs the query again, so the table is rebuilt from the server's answer and not edited in
 * place.
 */
#include "client/otc/flows/COtcOpenPriceDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/flows/COtcAddOpenPriceDlg.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr int kQuery = 1;
constexpr int kCancel = 5;
// The instruments offered for the filter: those of spot.
const char* const kFilterTradeType = "25";
// Serves both as the field name in kCells and as the mark by which RowValue recognises the one
// cell that has a fallback name.
const char* const kCancelFlagField = "cancel_flag";
// The name under which some answers carry the cancel flag instead.
const char* const kCancelFlagColumn = "Cancel_flag";

// A free function has no tr() of its own, so the translation context is given as text; it has to
// stay equal to the context under which the strings are translated.
QString Tr(const char* text)
{
    return QCoreApplication::translate("COtcOpenPriceDlg", text);
}

// One table column: its key, the list row's field it shows and the code
// type whose description it shows (none: the value as it came).
struct Cell
{
    const char* column;
    const char* field;
    const char* codeType;
};
// Column and field differ for trade_date (from exch_date), option_priceoffer_type (from
// otc_price_type), valid_time (from bid_valid_time), Entr_stat and the cancel flag; elsewhere the
// names are the same. A column that also appears in kKeyCells must have the same code type there,
// otherwise a cancel would look its description up in the wrong code table.
const Cell kCells[] = {
    {"client_serial_no", "client_serial_no", nullptr},
    {"local_order_no", "local_order_no", nullptr},
    {"order_no", "order_no", nullptr},
    {"trade_date", "exch_date", nullptr},
    {"acct_no", "acct_no", nullptr},
    {"cust_id", "cust_id", nullptr},
    {"prod_code", "prod_code", nullptr},
    {"otc_trade_type", "otc_trade_type", "b_otc_trade_type"},
    {"option_type", "option_type", "b_option_type"},
    {"option_delta", "option_delta", nullptr},
    {"option_priceoffer_type", "otc_price_type", "b_offer_type"},
    {"period", "period", nullptr},
    {"bs", "bs", "b_buyorsell"},
    {"price", "price", nullptr},
    {"valid_time", "bid_valid_time", nullptr},
    {"Entr_stat", "entr_stat", "otc_entr_state"},
    {"e_term_type", "e_term_type", "term_type"},
    {"e_branch_id", "e_branch_id", nullptr},
    {"e_teller_id", "e_teller_id", nullptr},
    {"e_exch_time", "e_exch_time", nullptr},
    {kCancelFlagColumn, kCancelFlagField, "cancel_flag"},
    {"c_term_type", "c_term_type", "term_type"},
    {"c_teller_id", "c_teller_id", nullptr},
    {"c_exch_time", "c_exch_time", nullptr},
};

// The key cells a cancel sends back; the code type turns a shown
// description back into its code.
struct KeyCell
{
    // A pointer to member lets one loop fill nine different string fields of the request.
    std::string ReqI401::*field;
    const char* column;
    const char* codeType;
};
// Price and validity time are not sent back: a cancel carries the numbers of the quote, its
// instrument, trade type, option data, side and period. Each column named here must also be
// written through kCells, since the table is where the values are read from.
const KeyCell kKeyCells[] = {
    {&ReqI401::order_no, "order_no", nullptr},
    {&ReqI401::local_order_no, "local_order_no", nullptr},
    {&ReqI401::client_serial_no, "client_serial_no", nullptr},
    {&ReqI401::prod_code, "prod_code", nullptr},
    {&ReqI401::otc_trade_type, "otc_trade_type", "b_otc_trade_type"},
    {&ReqI401::option_type, "option_type", "b_option_type"},
    {&ReqI401::option_delta, "option_delta", nullptr},
    {&ReqI401::bs, "bs", "b_buyorsell"},
    {&ReqI401::period, "period", nullptr},
};

// The value of a list row's cell: the cancel flag under its answer name, or
// under the column's name when only that is there.
std::string RowValue(const CAlmRecordSet& rows, size_t row, const Cell& cell)
{
    // Wrapping the field in std::string makes this compare the text and not two pointers. The
    // presence test is made row by row, and a cancel_flag that is present wins even when its value
    // is empty.
    if (std::string(cell.field) == kCancelFlagField && !rows.HasField(row, kCancelFlagField))
        return rows.GetString(row, kCancelFlagColumn);
    return rows.GetString(row, cell.field);
}

} // namespace

// Plain pointers suffice because the widgets and layouts get a Qt parent under the dialog, which
// deletes them; destroying Form frees none of them.
struct COtcOpenPriceDlg::Form
{
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    CmbInstOtc* ComProdCode = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnQuery = nullptr;
    GtTableWidget* tableWidget = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnCancelAll = nullptr;

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("COtcOpenPriceDlg"));
        dialog->resize(kWidth, kHeight);
        // Stands only until the constructor sets the real title after setupUi.
        dialog->setWindowTitle(Tr("Dialog"));
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        groupBox = new QGroupBox(Tr("公开报价询价"), dialog);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        horizontalLayout = new QHBoxLayout(groupBox);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        label = new QLabel(Tr("交易合约"), groupBox);
        label->setObjectName(QStringLiteral("label"));
        horizontalLayout->addWidget(label);
        ComProdCode = new CmbInstOtc(groupBox);
        ComProdCode->setObjectName(QStringLiteral("ComProdCode"));
        horizontalLayout->addWidget(ComProdCode);
        BtnAdd = new QPushButton(Tr("增加"), groupBox);
        BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
        horizontalLayout->addWidget(BtnAdd);
        BtnQuery = new QPushButton(Tr("查询"), groupBox);
        BtnQuery->setObjectName(QStringLiteral("BtnQuery"));
        horizontalLayout->addWidget(BtnQuery);
        // The expanding spacer takes up the spare width, which keeps the filter and its buttons at
        // the left edge.
        horizontalLayout->addItem(new QSpacerItem(565, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addWidget(groupBox);

        tableWidget = new GtTableWidget(dialog);
        tableWidget->setObjectName(QStringLiteral("tableWidget"));
        verticalLayout->addWidget(tableWidget);

        groupBox_2 = new QGroupBox(Tr("公开报价处理"), dialog);
        groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
        horizontalLayout_2 = new QHBoxLayout(groupBox_2);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        // Together with the equal spacer after the second button this keeps the two cancel buttons
        // centred.
        horizontalLayout_2->addItem(new QSpacerItem(320, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        BtnCancel = new QPushButton(Tr("撤销当前合约报价"), groupBox_2);
        BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
        horizontalLayout_2->addWidget(BtnCancel);
        BtnCancelAll = new QPushButton(Tr("撤销全部合约报价"), groupBox_2);
        BtnCancelAll->setObjectName(QStringLiteral("BtnCancelAll"));
        horizontalLayout_2->addWidget(BtnCancelAll);
        horizontalLayout_2->addItem(new QSpacerItem(320, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addWidget(groupBox_2);

        // Connects by object name: the clicked signal of the child named BtnQuery goes to
        // on_BtnQuery_clicked, and likewise for the other buttons. It has to come after the
        // children are created and named, and renaming one without its slot leaves that button
        // dead.
        QMetaObject::connectSlotsByName(dialog);
    }
};

COtcOpenPriceDlg::COtcOpenPriceDlg(QWidget* parent) : BaseDialog(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    resetLayout(this);
    setWindowTitle(Tr("公开报价"));
    // The columns have to exist before a query fills the table, because cells are addressed by
    // column name.
    m_ui->tableWidget->InitColumns(CSysConfig::Instance().GetListIniPath(kListName).c_str());
    m_ui->ComProdCode->Fill(kFilterTradeType, true, true);
}

// Defined here, where Form is a complete type, because std::unique_ptr must see the whole type to
// delete it.
COtcOpenPriceDlg::~COtcOpenPriceDlg() = default;

// Cancel calls this too, so the list after a cancel follows the instrument now chosen in the combo
// box, which need not be that of the cancelled quote.
void COtcOpenPriceDlg::on_BtnQuery_clicked()
{
    ReqI401 request;
    RspI401 answer;
    request.oper_flag = kQuery;
    request.prod_code = ComboCurrentData(m_ui->ComProdCode);
    QueryAndFill(answer, request);
}

void COtcOpenPriceDlg::QueryAndFill(RspI401& answer, ReqI401& request)
{
    if (OtcRequestApi::MaintainPublicQuote(answer, request, std::string(), CommHandlerBase::kNotifyFailure) != 0)
        return;
    // The answer is the whole list of the choice: quotes cancelled since, or
    // another instrument's, must not stay on screen.
    GtTableWidget* table = m_ui->tableWidget;
    table->ClearRows();
    const CAlmRecordSet& rows = answer.htm_open_price_list;
    const CCodeTableMgr& codes = CCodeTableMgr::Instance();
    for (size_t i = 0; i < rows.RowCount(); ++i) {
        // The table was just emptied and i counts up from 0, so inserting at i appends: record 0
        // goes to row 0, record 1 to row 1.
        const int row = static_cast<int>(i);
        table->insertRow(row);
        for (const Cell& cell : kCells) {
            const std::string value = RowValue(rows, i, cell);
            // The bs value, for example, is shown as its description from "b_buyorsell", while
            // order_no has no code type and is shown as it came.
            table->SetCellText(row, cell.column, cell.codeType ? codes.GetCodeDesc(cell.codeType, value) : value);
        }
    }
}

// Builds the request from the displayed cells, as no record is kept behind a row. The bs text goes
// back through GetCodeId with "b_buyorsell", whereas order_no is sent exactly as displayed.
void COtcOpenPriceDlg::on_BtnCancel_clicked()
{
    GtTableWidget* table = m_ui->tableWidget;
    const int row = table->currentRow();
    // Qt gives -1 when there is no current cell, for instance in an empty table.
    if (row < 0) {
        ShowInfoBox(this, QString::fromStdString(CTextMgr::Instance().GetTipText("SelNull", "当前没有选中项！")),
                    QStringLiteral("提示"));
        return;
    }
    ReqI401 request;
    request.oper_flag = kCancel;
    const CCodeTableMgr& codes = CCodeTableMgr::Instance();
    for (const KeyCell& key : kKeyCells) {
        const std::string text = table->GetCellText(row, key.column);
        request.*key.field = key.codeType ? codes.GetCodeId(key.codeType, text) : text;
    }
    Cancel(request, QStringLiteral("撤销成功"));
}

void COtcOpenPriceDlg::on_BtnCancelAll_clicked()
{
    // Every key field empty: the server cancels all own quotes, whatever
    // instrument the filter shows.
    ReqI401 request;
    // The same oper_flag as for a single cancel; only the empty key fields make it apply to all
    // quotes.
    request.oper_flag = kCancel;
    Cancel(request, QStringLiteral("全部撤销成功"));
}

void COtcOpenPriceDlg::Cancel(ReqI401& request, const QString& done)
{
    RspI401 answer;
    if (OtcRequestApi::MaintainPublicQuote(answer, request, std::string(), CommHandlerBase::kNotifyFailure) != 0)
        return;
    // Refreshing first means the table behind the message box already shows the new state. If this
    // query fails, `done` is still shown, since the cancel itself went through.
    on_BtnQuery_clicked();
    ShowInfoBox(this, done, QStringLiteral("提示"));
}

void COtcOpenPriceDlg::on_BtnAdd_clicked()
{
    // The entry sits over the window this list sits over (the main window),
    // window-modal, and deletes itself when closed; the list is not refreshed.
    auto* entry = new COtcAddOpenPriceDlg(parentWidget());
    entry->ExecAndDelete();
}
