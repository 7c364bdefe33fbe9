/*
 * Shows orders in a table with a tick per row and returns the numbers of those left ticked. The
 * constructor builds the form, installs the check box header and loads the columns; after that
 * SetOrders fills the rows. The dialog keeps no copy of the orders: the cells hold the data, and
 * CheckedOrderNos reads them back.
 */
#include "client/ui/ConfirmCancelOrderDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "client/comm/OrderInfo.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/CheckBoxHeader.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/InstLookup.h"

namespace {

// Only the size BuildForm starts with; the constructor then sets kWidth by kHeight.
constexpr int kFormWidth = 606;
constexpr int kFormHeight = 355;

}  // namespace

ConfirmCancelOrderDlg::ConfirmCancelOrderDlg(QWidget* parent) : BaseDialog(parent)
{
    // Comes first because it creates the table and buttons used below.
    BuildForm();
    resetLayout(this);
    // Replaces the placeholder title from BuildForm.
    setWindowTitle(QStringLiteral("撤单确认"));
    resize(kWidth, kHeight);
    // The caller reads the result after the modal loop and owns the dialog.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The table is the parent because the header's press handler reaches the rows through
    // parentWidget().
    m_header = new CheckBoxHeader(Qt::Horizontal, m_table);
    // Installed before InitColumns, since section sizes belong to the header and would be lost
    // with the old one.
    m_table->setHorizontalHeader(m_header);
    m_table->InitColumns(CSysConfig::Instance().GetListIniPath("EntrFlowInfo").c_str());

    // accept() has to come before close(): it stores the result and hides the dialog, whereas
    // closing a QDialog that is still visible rejects it.
    connect(m_btnOK, &QPushButton::clicked, this, [this] {
        accept();
        close();
    });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] {
        reject();
        close();
    });
}

ConfirmCancelOrderDlg::~ConfirmCancelOrderDlg() = default;

void ConfirmCancelOrderDlg::BuildForm()
{
    // A name given before this point is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ConfirmCancelOrderDlg"));
    resize(kFormWidth, kFormHeight);
    setWindowTitle(QStringLiteral("Dialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_label = new QLabel(QStringLiteral("请选择要撤销的订单："), this);
    m_label->setObjectName(QStringLiteral("label"));
    layout->addWidget(m_label);
    m_table = new GtTableWidget(this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    layout->addWidget(m_table);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    // The expanding spacer pushes both buttons to the right edge.
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnOK = new QPushButton(QStringLiteral("确定"), this);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    buttons->addWidget(m_btnOK);
    m_btnCancel = new QPushButton(QStringLiteral("取消"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_btnCancel);
    layout->addLayout(buttons);
}

void ConfirmCancelOrderDlg::SetOrders(const std::vector<OrderInfo>& orders)
{
    // Earlier rows go first, so a second call replaces the list instead of extending it.
    m_table->ClearRows();
    for (const OrderInfo& order : orders)
        AddOrderRow(order);
    // Done once after the last row, so the widths take all the cells into account.
    m_table->resizeColumnsToContents();
}

void ConfirmCancelOrderDlg::AddOrderRow(const OrderInfo& order)
{
    // The row count before the insert is the index of the new last row.
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    if (m_table->columnCount() > 0)  // no columns when the column file is broken
        m_table->setItem(row, 0, new QTableWidgetItem);

    const InstLookup& texts = InstLookup::Instance();
    const OrderRequest& req = order.req;
    // Columns the user's file does not show are skipped by the setters.
    m_table->SetCellText(row, "inst_code", texts.GetDisplayName(req.ins));
    m_table->SetCellText(row, "exchType", texts.TradeTypeName(req.tradeType, req.ins.bourseId));
    m_table->SetCellText(row, "price", texts.FormatOrderPrice(req));
    m_table->SetCellInt(row, "amount", req.amount);
    m_table->SetCellInt(row, "remainAmount", order.remainAmount);
    m_table->SetCellText(row, "state", order.status);
    m_table->SetCellText(row, "orderType", texts.OrderSourceCaption(order));
    m_table->SetCellText(row, "applyTime", order.applyTime);
    m_table->SetCellText(row, "rspMsg", order.RspMsg);
    m_table->SetCellText(row, "localOrderNo", order.localOrderNo);
    m_table->SetCellText(row, "orderNo", order.orderNo);
    m_table->SetCellText(row, "order_type", req.orderType);
    m_table->SetCellText(row, "bourse_id", req.ins.bourseId);

    // Column 0 carries the check mark. A user who hid or moved the empty
    // "check" column has a field there, whose cell replaced the item above:
    // the mark goes onto that cell, or no row could be ticked at all.
    if (QTableWidgetItem* check = m_table->item(row, 0)) {
        // The flag is added to the existing ones, so the cell keeps its other properties. Rows
        // start ticked, as the header box does.
        check->setFlags(check->flags() | Qt::ItemIsUserCheckable);
        check->setCheckState(Qt::Checked);
    }
}

// A row counts only if it has a column 0 item and that item is ticked. With three rows and the
// middle one cleared, the result holds the first and third numbers.
std::vector<std::string> ConfirmCancelOrderDlg::CheckedOrderNos() const
{
    std::vector<std::string> orderNos;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* check = m_table->item(row, 0);
        if (check && check->checkState() == Qt::Checked)
            orderNos.push_back(m_table->GetCellText(row, "orderNo"));
    }
    return orderNos;
}
