#include "client/trading/MatchFlowDlg.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QSizePolicy>

#include <vector>

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommMetaTypes.h"
#include "client/comm/MatchInfo.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/session/COrderHandler.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/NumberText.h"
#include "client/trading/InvokeQueuedWithRecord.h"
#include "client/ui/CusTableView.h"
#include "client/ui/FrameCentral.h"

namespace {

const char* const kKeyColumn = "instCode";
// Between the match key (which holds the book's own separator) and the
// bourse id in the set of shown keys; neither part holds it.
constexpr char kBourseSeparator = '\x1e';

int MetaTypeId()
{
    static const int id = qRegisterMetaType<D_MatchFlowDlg>("D_MatchFlowDlg");
    return id;
}

bool IsApplication(int kind)
{
    return kind == Business::kKindDelivery || kind == Business::kKindMiddle;
}

}  // namespace

MatchFlowDlg::MatchFlowDlg(QWidget* parent) : QWidget(parent)
{
    MetaTypeId();
    RegisterCommMetaTypes();
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MatchFlowDlg"));
    resize(kWidth, kHeight);
    m_frame = FrameCentral::FillWithGrid(this, m_layout, m_frameLayout);
    m_table = new CusTableView(m_frame);
    m_table->setObjectName(QStringLiteral("tableView"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(m_table->sizePolicy().hasHeightForWidth());
    m_table->setSizePolicy(policy);
    m_frameLayout->addWidget(m_table, 0, 0, 1, 1);
    QMetaObject::connectSlotsByName(this);

    // Subscribed before the first load: a match that reaches the book
    // meanwhile is both in the copy and in a queued bus 2, and the key test
    // keeps it to one row.
    for (int id : {BusMsgId::kMatch, BusMsgId::kSysInit, BusMsgId::kColumnsChanged})
        CMessageBus::Instance().Subscribe(id, this);
    LoadMatches();
}

MatchFlowDlg::~MatchFlowDlg()
{
    for (int id : {BusMsgId::kMatch, BusMsgId::kSysInit, BusMsgId::kColumnsChanged})
        CMessageBus::Instance().Unsubscribe(id, this);
}

void MatchFlowDlg::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int)
{
    switch (msgId) {
    case BusMsgId::kMatch:
        if (wparam != 0)
            InvokeQueuedWithRecord(this, &MatchFlowDlg::OnRecvMatchFlow, reinterpret_cast<const MatchInfo*>(wparam),
                                   static_cast<int>(lparam));
        return;
    case BusMsgId::kSysInit:
        QMetaObject::invokeMethod(this, "OnRecvSysInit", Qt::AutoConnection, Q_ARG(WPARAM, wparam),
                                  Q_ARG(MYLPARAM, static_cast<MYLPARAM>(lparam)));
        return;
    case BusMsgId::kColumnsChanged:
        if (wparam != 0 && *reinterpret_cast<const std::string*>(wparam) == m_listName)
            LoadMatches();
        return;
    default:
        return;
    }
}

void MatchFlowDlg::OnRecvMatchFlow(const MatchInfo* match, int)
{
    if (match)
        AddMatch(*match);
}

void MatchFlowDlg::OnRecvSysInit(WPARAM, MYLPARAM)
{
    ClearRows();
}

void MatchFlowDlg::ClearRows()
{
    m_table->ClearRows();
    m_shown.clear();
}

std::string MatchFlowDlg::SetKey(const std::string& matchKey, const std::string& bourseId)
{
    std::string key;
    key.reserve(matchKey.size() + 1 + bourseId.size());
    key.append(matchKey).push_back(kBourseSeparator);
    key.append(bourseId);
    return key;
}

void MatchFlowDlg::LoadMatches()
{
    m_table->ClearAll();
    m_shown.clear();
    const std::string path = CSysConfig::Instance().GetListIniPath(m_listName);
    m_table->InitColumns(path.c_str());
    m_table->SetKeyColumn(kKeyColumn);
    ClearRows();

    // Adding the book's matches one by one at the top leaves the newest first
    // and the first of equal keys. The same table is built here by appending,
    // newest first, the matches that adding would keep: one pass, no row moved.
    const std::vector<MatchInfo> matches = COrderHandler::Instance().GetMatches(std::string());
    const bool keyed = m_table->KeyColumn() >= 0;
    std::vector<const MatchInfo*> kept;
    kept.reserve(matches.size());
    for (const MatchInfo& match : matches)
        if (!keyed || m_shown.insert(SetKey(match.matchKey, match.req.ins.bourseId)).second)
            kept.push_back(&match);
    // Without painting between the rows: one layout of the view at the end.
    const bool updates = m_table->updatesEnabled();
    m_table->setUpdatesEnabled(false);
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        const int row = m_table->RowCount();
        m_table->InsertRow(-1);
        FillRow(row, **it);
    }
    m_table->setUpdatesEnabled(updates);
}

int MatchFlowDlg::AddMatch(const MatchInfo& match)
{
    const bool keyed = m_table->KeyColumn() >= 0;
    if (keyed && !m_shown.insert(SetKey(match.matchKey, match.req.ins.bourseId)).second)
        return -1;
    // On top whatever the user's sort: the model is not re-sorted on insert.
    m_table->InsertRow(0);
    FillRow(0, match);
    return 0;
}

D_MatchFlowDlg MatchFlowDlg::RowKey(int row) const
{
    const QVariant data = m_table->RowData(row, kKeyRole);
    if (data.userType() == MetaTypeId())
        return data.value<D_MatchFlowDlg>();
    if (data.canConvert(MetaTypeId())) {
        QVariant converted = data;
        if (converted.convert(MetaTypeId()))
            return converted.value<D_MatchFlowDlg>();
    }
    return D_MatchFlowDlg();
}

int MatchFlowDlg::FindRow(const std::string& matchKey, const std::string& bourseId) const
{
    const int rows = m_table->RowCount();
    for (int row = 0; row < rows; ++row) {
        const D_MatchFlowDlg key = RowKey(row);
        if (key.matchKey == matchKey && key.bourseId == bourseId)
            return row;
    }
    return -1;
}

void MatchFlowDlg::FillRow(int row, const MatchInfo& match)
{
    const OrderRequest& req = match.req;
    m_table->SetCellStd(row, "matchNo", match.matchNo);
    m_table->SetCellStd(row, "orderNo", match.orderNo);
    m_table->SetRowData(row, QVariant::fromValue(D_MatchFlowDlg{match.matchKey, req.ins.bourseId}), kKeyRole);
    m_table->SetCellStd(row, kKeyColumn, req.ins.prodCode);
    m_table->SetCellStd(row, "exchType", Business::TradeTypeName(req.tradeType, req.ins.bourseId));
    m_table->SetCellStd(row, "price",
                        IsApplication(req.tradeType.kind) ? std::string("--")
                                                          : Business::FormatInstPrice(req.price, req.ins));
    m_table->SetCellStd(row, "amount", Util::IntToString(req.amount));
    m_table->SetCellStd(row, "matchTime", Util::FormatTimeText(match.matchTime));
    m_table->SetCellStd(row, "bourse_id", req.ins.bourseId);
}
