/*
 * Builds a date-range form above a table and fills that table from a price-curve query. A subclass
 * constructs the form, then calls InitTable, because the rows are written by column id and the
 * columns have to exist first. Query reads the two date editors, sends the request and hands a
 * good answer to FillRows, which is static and works on whatever table and RowKeys it is given.
 */
#include "client/otc/refdata/OtcCurveView.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/StringHelpers.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/CusTableView.h"
#include "client/ui/FrameCentral.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kCurveDateFormat = "yyyyMMdd";
constexpr int kCurveQueryKind = 3;
constexpr int kFormSpacing = 12;

} // namespace

OtcCurveView::OtcCurveView(QWidget* parent, const char* rowName, const char* dateLabel, const char* toLabel)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(kFormSpacing);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new FrameCentral(this);
    frame->setObjectName(QStringLiteral("frame_central"));
    outer->addWidget(frame);
    auto* inner = new QVBoxLayout(frame);
    inner->setObjectName(QStringLiteral("verticalLayout_2"));
    // Created without a parent; addLayout below hands it to `inner`. It is kept as a member so
    // that a subclass can put more widgets into the same row.
    m_row = new QHBoxLayout();
    m_row->setObjectName(QString::fromLatin1(rowName));
    inner->addLayout(m_row);

    auto* from = new QLabel(QStringLiteral("交易日期"), frame);
    from->setObjectName(QString::fromLatin1(dateLabel));
    m_start = new CusDateEdit(frame);
    m_start->setObjectName(QStringLiteral("DTStart"));
    m_start->setCalendarPopup(true);
    auto* to = new QLabel(QStringLiteral("至"), frame);
    to->setObjectName(QString::fromLatin1(toLabel));
    m_end = new CusDateEdit(frame);
    m_end->setObjectName(QStringLiteral("DTEnd"));
    m_end->setCalendarPopup(true);
    m_find = new QPushButton(QStringLiteral("查询"), frame);
    m_find->setObjectName(QStringLiteral("pushButton_Find"));
    CtrlUtl::SetOkStyle(m_find);
    m_row->addWidget(from);
    m_row->addWidget(m_start);
    m_row->addWidget(to);
    m_row->addWidget(m_end);
    m_row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_row->addWidget(m_find);
    // This expanding spacer takes up the spare width and keeps the controls at the left, while the
    // one before the button is a fixed gap. Widgets appended to m_row later land to the right of
    // this stretch.
    m_row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_table = new CusTableView(frame);
    m_table->setObjectName(QStringLiteral("tableView"));
    inner->addWidget(m_table);
}

void OtcCurveView::InitTable(const std::string& listName)
{
    m_table->InitColumns(CSysConfig::Instance().GetListIniPath(listName).c_str());
}

void OtcCurveView::FillRows(CusTableView* table, const CAlmRecordSet& rows, const RowKeys& keys)
{
    for (std::size_t r = 0; r < rows.RowCount(); ++r) {
        const int row = static_cast<int>(r);
        // The record index doubles as the table row, which holds only when the table starts
        // without rows; Query clears it for that reason.
        table->InsertRow(row);
        for (const std::string& key : keys.copied)
            table->SetCellStd(row, key, rows.GetString(r, key));
        // Ids "A^B" with values "1^2" put 1 in column A and 2 in column B. With values "1" the
        // sizes are 2 and 1, so the row stays in the table with its copied cells alone.
        const auto ids = Util::Split(rows.GetString(r, keys.pointIds), "^", true);
        const auto values = Util::Split(rows.GetString(r, keys.pointValues), "^", true);
        if (ids.size() != values.size())
            continue; // a row whose lists disagree shows no point
        for (std::size_t j = 0; j < ids.size(); ++j)
            table->SetCellStd(row, ids[j], values[j]);
    }
}

void OtcCurveView::Query(const std::string& instId, const char* curveType, const char* caption, const RowKeys& keys)
{
    // Cleared before the request goes out, so a failed query leaves an empty table and not the
    // curve of an earlier range.
    m_table->ClearRows();
    ReqI501 request;
    request.oper_flag = kCurveQueryKind;
    request.instID = instId;
    request.curve_type = curveType;
    request.beginDate = m_start->DateText(QString::fromLatin1(kCurveDateFormat));
    request.endDate = m_end->DateText(QString::fromLatin1(kCurveDateFormat));
    RspI501 answer;
    if (OtcRequestApi::QueryPriceCurve(answer, request, caption, CommHandlerBase::kNotifyFailure) != 0)
        return;
    FillRows(m_table, answer.htm_priceCurveDateAuQry, keys);
}
