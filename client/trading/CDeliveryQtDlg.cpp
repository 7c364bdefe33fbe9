/*
 * Shows a table of deferred instruments with their delivery quantities and fee rates. A rebuild
 * clears the rows and fills them from the instrument table and the quotation store; between
 * rebuilds, bus messages update single rows. OnMessage passes quotation and fee-rate records to
 * the handlers through queued calls, so the table is changed on the widget's thread. The display
 * name in "inst_code" ties a record to its row, so writing and searching must use the same name.
 * Columns have to be loaded before rows.
 */
#include "client/trading/CDeliveryQtDlg.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QTableWidgetItem>

#include <vector>

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/COptionalInstMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/DeferFeeRateNotice.h"
#include "client/refdata/DeliveryQuote.h"
#include "client/settings/CSysConfig.h"
#include "client/trading/InvokeQueuedWithRecord.h"
#include "client/trading/PosiKey.h"
#include "client/trading/StrRecord4.h"
#include "client/trading/TradingBusMsg.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/GtTableWidget.h"

#include "framework/log/CLogger.h"

namespace {

const char* const kBourse = "01";
const char* const kMarketDeferred = "02";
const char* const kPayDirectionCodes = "b_pay_direction";
const char* const kNoText = "--";

// Quotations are looked up by instrument id alone, so the bourse is filled in here to make the key
// complete.
InsInfo KeyOf(const std::string& instId)
{
    InsInfo key(instId);
    key.bourseId = kBourse;
    return key;
}

}  // namespace

// Init works on the table that BuildForm creates, so the order is fixed.
CDeliveryQtDlg::CDeliveryQtDlg(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    Init();
}

CDeliveryQtDlg::~CDeliveryQtDlg()
{
    // Ends the subscriptions while the table and the base classes still exist.
    m_subscriptions.Clear();
}

void CDeliveryQtDlg::BuildForm()
{
    setObjectName(QStringLiteral("CDeliveryQtDlg"));
    resize(819, 399);
    m_frame = FrameCentral::FillWithGrid(this, m_layout, m_frameLayout);
    m_table = new GtTableWidget(m_frame);
    // connectSlotsByName matches this name with on_tableWidget_itemDoubleClicked, so the name must
    // be set before that call and renamed together with the slot.
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_frameLayout->addWidget(m_table, 0, 0);
    QMetaObject::connectSlotsByName(this);
}

void CDeliveryQtDlg::Init()
{
    // Columns and rows come first because ApplyFontSetting sets the height of existing rows;
    // subscribing last means messages find a finished table.
    ReloadColumns(kListName);
    ApplyFontSetting();
    for (int id : {BusMsgId::kDeliveryQuote, BusMsgId::kColumnsChanged, BusMsgId::kDeferFeeRate,
                   BusMsgId::kOptionalInsts, BusMsgId::kSysInit})
        m_subscriptions.Add(id, this);
}

void CDeliveryQtDlg::ApplyFontSetting()
{
    const QString text =
        QString::fromStdString(CSysConfig::Instance().ReadUserValue("System", "DeliveryQtFontSize", std::string()))
            .trimmed();
    bool isInt = false;
    const int points = text.toInt(&isInt, 10);
    // "12" or " 12 " sets 12 points; an empty text, "12px", "0" or "-3" keeps the table's own
    // font.
    if (text.isEmpty() || !isInt || points <= 0)
        return;
    QFont font = m_table->font();
    font.setPointSize(points);
    m_table->setFont(font);
    // A line spacing of 16 pixels gives rows of 18.
    const int height = QFontMetrics(font).lineSpacing() + kRowPadding;
    for (int row = 0; row < m_table->rowCount(); ++row)
        m_table->setRowHeight(row, height);
}

void CDeliveryQtDlg::ReloadColumns(const std::string& listName)
{
    m_table->ClearAll();
    const std::string path = CSysConfig::Instance().GetListIniPath(listName);
    // A failed load is only logged and the rebuild goes on; HandleRecvDDQtQuotation checks for the
    // missing column itself.
    if (m_table->InitColumns(path.c_str()) != 0)
        FWLOG(E_ERROR, "column file %s cannot be loaded: the delivery quotation list has no columns", path.c_str());
    m_table->SetMenuEnabled(true);
    IniListData();
}

// The meaning of wparam depends on the message: a pointer to a quotation, a notice or a list name,
// with null ignored. A record must be copied before this returns, since its handler runs later.
void CDeliveryQtDlg::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int)
{
    switch (msgId) {
    case BusMsgId::kDeliveryQuote:
        if (wparam != 0)
            InvokeQueuedWithRecord(this, &CDeliveryQtDlg::HandleRecvDDQtQuotation,
                                   reinterpret_cast<const DeliveryQuote*>(wparam), static_cast<int>(lparam));
        return;
    case BusMsgId::kDeferFeeRate:
        if (wparam != 0) {
            const auto* notice = reinterpret_cast<const DeferFeeRateNotice*>(wparam);
            DeferFeeRateNotice copy;
            StrRecord4::Assign(copy, {notice->instID, notice->payDirection, notice->feeRate, notice->effectDate});
            InvokeQueuedWithRecord(this, &CDeliveryQtDlg::HandleDeferFeeRateNotify, &copy, static_cast<int>(lparam));
        }
        return;
    case BusMsgId::kColumnsChanged:
        // Other lists announce their column changes with the same message, so the name is compared
        // first.
        if (wparam != 0 && *reinterpret_cast<const std::string*>(wparam) == kListName)
            ReloadColumns(kListName);
        return;
    case BusMsgId::kOptionalInsts:
        IniListData();
        return;
    case BusMsgId::kSysInit:
        // Runs at once on the widget's own thread and is queued from another. The slot is found by
        // its name at run time, so renaming it would not fail to compile.
        QMetaObject::invokeMethod(this, "IniListData", Qt::AutoConnection);
        return;
    default:
        return;
    }
}

// Rebuilds all rows from nothing, either for every deferred instrument of the bourse or for the
// chosen ones only.
void CDeliveryQtDlg::IniListData()
{
    m_table->ClearRows();
    std::vector<InsInfo> keys;
    if (CSysConfig::Instance().m_QtLoadAllInst)
        CInstMgr::Instance().GetInstList(keys, kBourse, kMarketDeferred);
    else
        COptionalInstMgr::Instance().GetInsts(keys, kBourse, kMarketDeferred);
    const CInstMgr& insts = CInstMgr::Instance();
    const CQuotationStore& store = CQuotationStore::GetInstance();
    for (const InsInfo& key : keys) {
        // Only deferred instruments the instrument table knows get a row.
        if (!insts.GetInst(key) || insts.GetMarketId(key) != kMarketDeferred)
            continue;
        DeliveryQuote quote;
        // Zero means found here, whereas GetDeferFeeRate below returns true for found. The reset
        // discards anything a failed lookup may have written.
        if (store.GetDeliveryQuote(quote, key.prodCode) != 0)
            quote = DeliveryQuote();
        const int row = AddRow(key, quote);
        // The store keeps the day's fee rates: a rebuilt list (new columns,
        // other chosen instruments) shows them again at once.
        DeferFeeRateNotice notice;
        // Must follow AddRow, which blanks both fee cells.
        if (store.GetDeferFeeRate(notice, key.prodCode))
            SetFeeRateCells(row, notice);
    }
    m_table->resizeColumnsToContents();
}

// Leaves "direction" and "rate" untouched, so a new quotation does not wipe a fee rate already
// shown.
void CDeliveryQtDlg::FillRow(int row, const InsInfo& inst, const DeliveryQuote& quote)
{
    const CInstMgr& insts = CInstMgr::Instance();
    m_table->SetCellText(row, "prod_name", insts.GetProdName(inst));
    m_table->SetCellText(row, "inst_code", insts.GetDisplayName(inst));
    m_table->SetCellInt(row, "bid_numb", quote.bidLot);
    m_table->SetCellInt(row, "ask_numb", quote.askLot);
    m_table->SetCellInt(row, "mid_bid_numb", quote.midBidLot);
    m_table->SetCellInt(row, "mid_ask_numb", quote.midAskLot);
}

int CDeliveryQtDlg::AddRow(const InsInfo& inst, const DeliveryQuote& quote)
{
    // The old row count is the index of the appended row: with 3 rows present, the new one is 3.
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    FillRow(row, inst, quote);
    // Empty cells until a fee-rate notice comes, so that a double click
    // there is a double click on the row too.
    m_table->SetCellText(row, "direction", std::string());
    m_table->SetCellText(row, "rate", std::string());
    return row;
}

// A code without a description, or an empty rate, shows "--", which tells a notice with no usable
// value from the blank cell of a row that has had no notice.
void CDeliveryQtDlg::SetFeeRateCells(int row, const DeferFeeRateNotice& notice)
{
    const std::string direction = CCodeTableMgr::Instance().GetCodeDesc(kPayDirectionCodes, notice.payDirection);
    m_table->SetCellText(row, "direction", direction.empty() ? kNoText : direction);
    m_table->SetCellText(row, "rate", notice.feeRate.empty() ? kNoText : notice.feeRate);
}

// `code` must be the display name as FillRow writes it, not the instrument id.
int CDeliveryQtDlg::FindRowByCode(const std::string& code) const
{
    return m_table->FindRow(0, "inst_code", code);
}

void CDeliveryQtDlg::HandleRecvDDQtQuotation(const DeliveryQuote* quote, int)
{
    if (!quote)
        return;
    const InsInfo key = KeyOf(quote->instID);
    const CInstMgr& insts = CInstMgr::Instance();
    const bool known = insts.GetInst(key) != nullptr;
    // An existing row is refilled if the instrument is known and left as it is otherwise; a known
    // instrument without a row gets one.
    const int row = FindRowByCode(insts.GetDisplayName(key));
    if (row >= 0) {
        if (known)
            FillRow(row, key, *quote);
    } else {
        // Without an "inst_code" column no row can ever be found again:
        // appending would add a row for every quotation.
        if (!known || m_table->ColumnIndex("inst_code") < 0)
            return;
        AddRow(key, *quote);
    }
    m_table->resizeColumnsToContents();
}

void CDeliveryQtDlg::HandleDeferFeeRateNotify(const DeferFeeRateNotice* notice, int)
{
    if (!notice)
        return;
    // The key gets the same bourse as in KeyOf, so the display name matches the one in the row. A
    // notice for an instrument without a row adds none.
    const PosiKey key(*notice, kBourse);
    const int row = FindRowByCode(CInstMgr::Instance().GetDisplayName(key));
    if (row >= 0)
        SetFeeRateCells(row, *notice);
    m_table->resizeColumnsToContents();
}

void CDeliveryQtDlg::on_tableWidget_itemDoubleClicked(QTableWidgetItem* item)
{
    if (!item)
        return;
    // The code comes from the clicked row whichever column was hit: a click under "bid_numb" in a
    // row reading "X" sends "X#bid_numb".
    std::string text = m_table->GetCellText(item->row(), "inst_code");
    text.append("#").append(m_table->ColumnIdAt(item->column()));
    // The message carries the address of a local string, so a subscriber that needs the text after
    // Publish returns must copy it.
    CMessageBus::Instance().Publish(TradingBusMsg::kDeliveryFill, reinterpret_cast<WPARAM>(&text), 0, 1);
}
