/*
 * Shows the best public quotes of one board in a table and keeps the cells current. The
 * constructor builds the rows from the instrument list and the periods, fills each with the quote
 * already held, and then subscribes to the board's bus message. Later messages take the same path
 * as the first fill, through UpdateQuote, which finds the row by its text. The board kind decides
 * the trade type, the bus number and whether rows carry an option label.
 */
#include "client/otc/refdata/CSfsPublicQt.h"

#include "client/comm/CMessageBus.h"
#include "client/otc/refdata/COtcDataMgr.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/refdata/OtcPublicQuote.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"

#include <QHBoxLayout>

#include <vector>

namespace {

const char* const kEmptyCell = "-";
const char* const kRowColumn = "instID";
const char* const kOptionLabels[] = {"PUT 50D", "PUT 25D", "CALL 50D", "CALL 25D"};

struct Board
{
    int kind;
    const char* tradeType;
    int bus;
};
const Board kBoards[] = {{CSfsPublicQt::kSfsBoard, "27", OtcBusMsg::kSfsPublicQuote},
                         {CSfsPublicQt::kLendBoard, "28", OtcBusMsg::kLendPublicQuote},
                         {CSfsPublicQt::kOptionBoard, "29", OtcBusMsg::kOptionPublicQuote}};

const Board& BoardOf(int kind)
{
    for (const Board& board : kBoards)
        if (board.kind == kind)
            return board;
    // A kind that is not in the table gets the first board, trade type "27" on bus 103.
    return kBoards[0];
}

} // namespace

CSfsPublicQt::CSfsPublicQt(QWidget* parent, const std::string& layoutName, int boardKind)
    : QDialog(parent), m_layoutName(layoutName), m_boardKind(boardKind)
{
    setObjectName(QStringLiteral("CSfsPublicQt"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(899, 591);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new GtTableWidget(this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    layout->addWidget(m_table);
    BuildRows();
    CMessageBus::Instance().Subscribe(BusMessage(), this);
}

CSfsPublicQt::~CSfsPublicQt()
{
    // The kind is set only at construction, so this is the bus number that was subscribed.
    CMessageBus::Instance().Unsubscribe(BusMessage(), this);
}

int CSfsPublicQt::BusMessage() const
{
    return BoardOf(m_boardKind).bus;
}

void CSfsPublicQt::BuildRows()
{
    m_table->InitColumns(CSysConfig::Instance().GetListIniPath(m_layoutName).c_str());
    m_table->ClearRows();
    const std::string tradeType = BoardOf(m_boardKind).tradeType;
    std::vector<OtcInstInfo> insts;
    OtcInstList::Instance().GetByTradeType(insts, tradeType);
    std::vector<std::string> periods;
    COtcDataMgr::Instance().GetPeriods(tradeType, periods);
    const bool option = m_boardKind == kOptionBoard;
    std::vector<std::string> labels;
    // The other boards get one empty label, so the innermost loop runs once per period.
    if (option)
        labels.assign(std::begin(kOptionLabels), std::end(kOptionLabels));
    else
        labels.push_back(std::string());
    int row = 0;
    for (const OtcInstInfo& inst : insts) {
        for (const std::string& period : periods) {
            for (const std::string& label : labels) {
                // With prod_code "X" and period "1M" this gives "X 1M", or "X 1M PUT 50D" on the
                // option board.
                const std::string text = inst.prod_code + " " + period + (option ? " " + label : std::string());
                // A period listed for spot and for forward, or two instruments
                // of one code, would build a second row of the text: a quote
                // finds only one row by its text, so there is only one.
                if (m_rows.count(text))
                    continue;
                m_table->insertRow(row);
                if (option)
                    m_table->SetCellQText(row, "pos", QString::number(row + 1));
                else
                    m_table->SetCellInt(row, "pos", row + 1);
                // The cell text and the map entry must both exist before UpdateQuote below, which
                // writes nothing when either is missing.
                m_table->SetCellQText(row, kRowColumn, QString::fromStdString(text));
                m_rows[text] = row;
                OtcPublicQuote quote;
                quote.rowText = text;
                COtcDataMgr::Instance().GetPublicQuote(quote);
                UpdateQuote(quote);
                // Counted only for inserted rows, so a skipped duplicate leaves no gap in the
                // index or in "pos".
                ++row;
            }
        }
    }
}

void CSfsPublicQt::OnMessage(int, WPARAM wparam, LPARAM, int)
{
    if (wparam)
        UpdateQuote(*reinterpret_cast<const OtcPublicQuote*>(wparam));
}

void CSfsPublicQt::UpdateQuote(const OtcPublicQuote& quote)
{
    // The map only tells whether the text has a row; the number stored in it no longer holds after
    // a sort.
    if (!m_rows.count(quote.rowText))
        return;
    // Rows move when the user sorts: the row is the one that shows the text.
    const int row = m_table->FindRow(0, kRowColumn, quote.rowText);
    if (row < 0)
        return;
    const bool option = m_boardKind == kOptionBoard;
    for (const auto& column : OtcPublicQuote::Columns()) {
        if (option && std::string(column.first) == "period")
            continue;
        // The second part of a column entry is a pointer to a string member of the quote, so one
        // loop serves every listed field.
        const std::string& value = quote.*column.second;
        m_table->SetCellText(row, column.first, value.empty() ? kEmptyCell : value);
    }
}
