/*
 * Builds a table page whose rows are addressed by quotation line. InsertLineRow stores the line
 * number on the row's first cell and a persistent index under the key; RowOf goes from key to row,
 * LineOfRow from row through the line number into m_lines. Clicks use the second path to publish
 * the key or open a ticket. InsertLineRow does not touch m_lines, so the derived board has to keep
 * the key there at the same line number.
 */
#include "client/rfq/RfqBoardBase.h"

#include "client/comm/CMessageBus.h"
#include "client/rfq/RfqBoard.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/CusTableView.h"

#include <QFrame>
#include <QGridLayout>
#include <QStandardItem>

namespace {

// The line number of a row, kept on its first cell.
constexpr int kLineRole = Qt::UserRole + 40;

}  // namespace

RfqBoardBase::RfqBoardBase(QWidget* parent, const char* objectName, const char* listName,
                           const std::string fieldNames[], int fieldCount)
    : QWidget(parent)
{
    // The form comes first because it creates m_table, which the column setup and the queue below
    // use. The queue is a child of this page and is deleted with it.
    BuildForm(objectName);
    m_table->SetChangeColouring(true);
    m_table->InitColumns(CSysConfig::Instance().GetListIniPath(listName).c_str());
    BindColumns(m_table, fieldNames, static_cast<unsigned>(fieldCount), fieldCount - 1);
    m_pending = new RfqPendingQueue(this, m_table);
}

void RfqBoardBase::BuildForm(const char* objectName)
{
    setObjectName(objectName);
    resize(400, 300);
    setWindowTitle("Form");
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    grid->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName("frame_central");
    grid->addWidget(frame, 0, 0);
    auto* inner = new QGridLayout(frame);
    inner->setObjectName("gridLayout_2");
    m_table = new CusTableView(frame);
    m_table->setObjectName("tableView");
    inner->addWidget(m_table, 0, 0);
    // Qt links on_tableView_clicked and on_tableView_doubleClicked by the child's object name, so
    // "tableView" must be set before this call and renamed together with the slots.
    QMetaObject::connectSlotsByName(this);
}

void RfqBoardBase::ApplyPending()
{
    m_pending->Flush();
}

void RfqBoardBase::SetText(int row, int field, const QString& text)
{
    const int column = ColumnOf(field);
    // Drops writes for a line without a row or a field without a column, so the -1 of RowOf can be
    // passed in unchecked.
    if (row < 0 || column < 0)
        return;
    m_table->SetCellQTextAt(row, column, text);
}

void RfqBoardBase::InsertLineRow(int row, int line, const RfqQuoteKey& key)
{
    m_table->InsertRow(row);
    if (QStandardItem* first = m_table->Item(row, 0))
        first->setData(line, kLineRole);
    // A persistent index follows its cell when the model sorts or inserts rows; a plain row number
    // would go stale.
    m_rows[key] = QPersistentModelIndex(m_table->model()->index(row, 0));
}

int RfqBoardBase::RowOf(const RfqQuoteKey& key) const
{
    auto it = m_rows.find(key);
    // The index turns invalid once its row is removed, so a leftover map entry also reads as "no
    // row".
    return it == m_rows.end() || !it->second.isValid() ? -1 : it->second.row();
}

bool RfqBoardBase::LineOfRow(int row, RfqQuoteKey& key) const
{
    QStandardItem* item = m_table->Item(row, 0);
    if (!item)
        return false;
    bool ok = false;
    const int line = item->data(kLineRole).toInt(&ok);
    // A cell without the role fails the conversion; a number outside m_lines is refused too. In
    // both cases key keeps its former value.
    if (!ok || line < 0 || line >= static_cast<int>(m_lines.size()))
        return false;
    key = m_lines[line];
    return true;
}

void RfqBoardBase::ShowInstState(const std::string& instId, int field, const std::string& state)
{
    // The map is keyed by the full line, and one instrument can have several lines, hence the scan
    // over all entries.
    for (const auto& entry : m_rows)
        if (entry.first.instID == instId)
            SetText(RowOf(entry.first), field, QString::fromStdString(state));
}

void RfqBoardBase::on_tableView_clicked(const QModelIndex& index)
{
    RfqQuoteKey key;
    RfqQuoteKey empty;
    const bool found = LineOfRow(index.row(), key);
    // The message carries the address of a local, so a subscriber that keeps the key must copy it.
    // A row of no line sends an empty key.
    CMessageBus::Instance().Publish(RfqBusMsg::kLineSelected, reinterpret_cast<WPARAM>(found ? &key : &empty), 0, 1);
}

void RfqBoardBase::on_tableView_doubleClicked(const QModelIndex& index)
{
    // The column's name tells the side: a bid price sells into the bid, an
    // ask price buys; lot columns and the rest open nothing.
    std::string id;
    for (int n = 0; n < m_table->ColumnCountInSet(); ++n) {
        const ColumnInfo* column = m_table->ColumnAt(n);
        if (column && column->index == index.column())
            id = column->id;
    }
    const bool bid = id.find("bid") != std::string::npos;
    const bool ask = id.find("ask") != std::string::npos;
    if ((!bid && !ask) || id.find("Lot") != std::string::npos)
        return;
    QString text = index.data(Qt::DisplayRole).toString();
    if (text == "-")
        return;
    text.remove(',');
    RfqOrderFields order;
    LineOfRow(index.row(), order.key);
    order.price = text.toDouble();
    order.quantity = 0;
    order.buyOrSell = bid ? "s" : "b";
    order.rfqTradeType = order.key.TradeType();
    OpenClickToTrade(order);
}

void RfqBoardBase::OpenClickToTrade(const RfqOrderFields& order)
{
    RfqBoard::OpenClickToTrade(this, order);
}
