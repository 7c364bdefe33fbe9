/*
 * Queries deals by match number, lists them and publishes the double-clicked one as a renewal
 * deal. A query empties the table and m_deals, fills the table from the answer and then keeps the
 * answer in m_deals. Each table row carries the index of its answer row, and the double click uses
 * that index to get back from the clicked row to the full record. Table and m_deals therefore have
 * to change together.
 */
#include "client/otc/inquiry/COtcReLendDlg.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/inquiry/InquiryBusMsg.h"
#include "client/otc/inquiry/OtcFormWidgets.h"
#include "client/otc/inquiry/RenewalDeal.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/GtTableWidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <string>
#include <vector>

using otcform::Make;

namespace {

const char* const kBorrowed = "b";
// A deal row's rate is a fraction; the list shows it as percent, as the
// renewal form does.
const char* const kRateColumn = "annualrate";
// With two decimals a rate of 0.0325 is listed as 3.25; m_deals keeps the fraction, so the
// published deal is not affected by the rounding.
constexpr int kShownRateDecimals = 2;
// Each table row keeps the index of its answer row here, so that a sorted
// table still finds the deal of the clicked row.
constexpr int kDealIndexRole = Qt::UserRole + 1;
constexpr int kMatchNoMinWidth = 200;
constexpr int kSpacerWidth = 548;
constexpr int kSpacerHeight = 20;

} // namespace

void COtcReLendDlg::Form::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("COtcReLendDlg"));
    form->resize(kWidth, kHeight);
    form->setWindowTitle(QStringLiteral("续借"));
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    groupBox = Make<QGroupBox>(form, "groupBox");
    groupBox->setTitle(QStringLiteral("查询条件"));
    horizontalLayout = new QHBoxLayout(groupBox);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    label = Make<QLabel>(groupBox, "label");
    label->setText(QStringLiteral("成交单编号："));
    m_MatchNo = Make<QLineEdit>(groupBox, "m_MatchNo");
    m_MatchNo->setMinimumWidth(kMatchNoMinWidth);
    m_BtnQuery = Make<QPushButton>(groupBox, "m_BtnQuery");
    m_BtnQuery->setText(QStringLiteral("查询"));
    CtrlUtl::SetOkStyle(m_BtnQuery);
    horizontalLayout->addWidget(label);
    horizontalLayout->addWidget(m_MatchNo);
    horizontalLayout->addWidget(m_BtnQuery);
    // The spacer expands as well, so the match number input does not take all the spare width of
    // the row.
    horizontalLayout->addItem(new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(groupBox);

    groupBox_2 = Make<QGroupBox>(form, "groupBox_2");
    groupBox_2->setTitle(QStringLiteral("查询结果"));
    horizontalLayout_2 = new QHBoxLayout(groupBox_2);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    tableView = Make<GtTableWidget>(groupBox_2, "tableView");
    horizontalLayout_2->addWidget(tableView);
    // The stretch of 1 gives the spare height to the result list rather than to the query box.
    verticalLayout->addWidget(groupBox_2, 1);
}

COtcReLendDlg::COtcReLendDlg(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    // The columns come from the "ReLendList" list file, and their ids decide in the query which
    // fields of the answer are shown.
    m_ui->tableView->InitColumns(CSysConfig::Instance().GetListIniPath("ReLendList").c_str());
    // Has to follow setupUi: Qt looks for children named "m_BtnQuery" and "tableView" at the
    // moment of this call.
    QMetaObject::connectSlotsByName(this);
}

COtcReLendDlg::~COtcReLendDlg() = default;

// The old rows and deals go before the request is sent, so a failed query or an answer without
// rows leaves an empty list and no earlier deal to double-click.
void COtcReLendDlg::on_m_BtnQuery_clicked()
{
    GtTableWidget* table = m_ui->tableView;
    table->ClearRows();
    m_deals.Clear();
    ReqI427 request;
    request.oper_flag = kRenewalQuery;
    request.match_no = m_ui->m_MatchNo->text().toStdString();
    RspI427 answer;
    if (OtcRequestApi::QueryMatchFlow(answer, request, "续借查询", CommHandlerBase::kNotifyFailure) != 0 ||
        answer.match_flow.RowCount() == 0)
        return;
    // The column ids serve as the field names of the answer too.
    std::vector<std::string> ids;
    table->AppendColumnIds(ids);
    // Written unsorted, so that every row index is the answer row's.
    const bool sorting = table->isSortingEnabled();
    // With sorting on, Qt may move a row as soon as its sort column is written, and the remaining
    // cells of that row would land in another one.
    table->setSortingEnabled(false);
    for (std::size_t row = 0; row < answer.match_flow.RowCount(); ++row) {
        const int at = static_cast<int>(row);
        table->insertRow(at);
        for (const std::string& id : ids) {
            const std::string value = answer.match_flow.GetString(row, id);
            table->SetCellText(at, id, id == kRateColumn ? Util::FractionToPercentText(value, kShownRateDecimals)
                                                         : value);
        }
        // If answer row 2 is later sorted to the top, table row 0 still yields 2.
        table->SetRowData(at, QVariant(at), kDealIndexRole);
    }
    // Switching sorting back on sorts the finished rows at once, and the stored indexes move with
    // them.
    table->setSortingEnabled(sorting);
    m_deals = answer.match_flow;
}

void COtcReLendDlg::on_tableView_doubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QVariant dealIndex = m_ui->tableView->RowData(index.row(), kDealIndexRole);
    if (!dealIndex.isValid())
        return;
    const std::size_t row = static_cast<std::size_t>(dealIndex.toInt());
    // The range is checked first, so the record is read only at a valid index; a negative index
    // would have become a huge unsigned number and ends here too.
    if (row >= m_deals.RowCount() || m_deals.GetString(row, "bs") != kBorrowed)
        return;
    const RenewalDeal deal = RenewalDeal::FromRow(m_deals, row);
    // The message carries the address of a local object, which is gone when this method returns. A
    // receiver that wants to keep the deal has to copy it.
    CMessageBus::Instance().Publish(InquiryBusMsg::kRenewLendDeal, reinterpret_cast<WPARAM>(&deal), 0, 1);
}
