/*
 * Keeps the round table sorted and its derived cells right. A round comes in through UpdateRound,
 * which drops the old row of that id and lets AddRound find the place and write the cells. Changes
 * are computed from the price cells already in the table, so a row's price must be written before
 * its change.
 */
#include "client/fixing/FpFixingPriceFlow.h"

#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FpNumbers.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"

namespace {

std::string LotsText(const std::string& text)
{
    return text.empty() ? std::string("0") : text;
}

} // namespace

FpFixingPriceFlow::FpFixingPriceFlow(QWidget* parent) : GtTableWidget(parent)
{
    setObjectName(QStringLiteral("twFixingPrice"));
    InitColumns(CSysConfig::Instance().GetListIniPath(kListId).c_str());
}

FpFixingPriceFlow::~FpFixingPriceFlow() = default;

void FpFixingPriceFlow::Clear()
{
    ClearRows();
}

void FpFixingPriceFlow::RemoveRound(const std::string& roundId)
{
    const QString round = QString::fromStdString(roundId);
    // Runs from the bottom up, since removing a row shifts those below it and a downward walk
    // would skip one.
    for (int row = rowCount() - 1; row >= 0; --row)
        if (CellText(row, "RoundID") == round)
            removeRow(row);
}

void FpFixingPriceFlow::UpdateRound(const FpRoundQuotation& round)
{
    RemoveRound(round.RoundID);
    AddRound(round);
}

void FpFixingPriceFlow::WriteAdjust(int row)
{
    double change = 0;
    if (row > 0) {
        // The cells hold grouped text, so the commas go before the number is read: "5,702.50"
        // under "5,700.00" gives a change of 2.5.
        const double price = Util::ReadDecimal(Util::RemoveCommas(GetCellText(row, "price")));
        const double above = Util::ReadDecimal(Util::RemoveCommas(GetCellText(row - 1, "price")));
        change = price - above;
    }
    SetCellText(row, "adjust", Util::FormatDouble(change, 2, true));
}

int FpFixingPriceFlow::AddRound(const FpRoundQuotation& q)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const int n = FpNumbers::ToInt(q.RoundID);
    // The new row goes before the first one with a higher number, else at the end: with rounds 1,
    // 2 and 4 shown, round 3 gets index 2 and round 4 moves to 3.
    int row = rowCount();
    for (int i = 0; i < rowCount(); ++i) {
        if (FpNumbers::ToInt(GetCellText(i, "RoundID")) > n) {
            row = i;
            break;
        }
    }
    insertRow(row);
    SetCellText(row, "ProdCode", q.ProdCode);
    SetCellText(row, "GameID", CFPAgInfoMgr::GetInstance().GetGameName(q.ProdCode, q.GameID));
    SetCellText(row, "RoundID", q.RoundID);
    SetCellText(row, "price", FpNumbers::PriceText(q.price));
    WriteAdjust(row);
    // A round placed above a later one: that round's change is now measured
    // against this one.
    if (row + 1 < rowCount())
        WriteAdjust(row + 1);
    SetCellText(row, "bidLot1", LotsText(q.bidLot1));
    SetCellText(row, "askLot1", LotsText(q.askLot1));
    const FpNumbers::LotFigures lots = FpNumbers::Lots(q);
    SetCellText(row, "difference", std::to_string(lots.difference));
    SetCellText(row, "MrDiffAmount", std::to_string(lots.marketDiff));
    SetCellText(row, "FrAmount", std::to_string(lots.supplement));
    return row;
}
