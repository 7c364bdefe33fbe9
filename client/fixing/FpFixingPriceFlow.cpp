#include "client/fixing/FpFixingPriceFlow.h"

#include "client/fixing/CFPAgInfoMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"

#include <cstdlib>

namespace {

// A lot count as atoi reads it: the leading digits, 0 for an empty text.
int Lots(const std::string& text)
{
    return std::atoi(text.c_str());
}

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
        const double price = Util::ReadDecimal(Util::RemoveCommas(GetCellText(row, "price")));
        const double above = Util::ReadDecimal(Util::RemoveCommas(GetCellText(row - 1, "price")));
        change = price - above;
    }
    SetCellText(row, "adjust", Util::FormatDouble(change, 2, true));
}

int FpFixingPriceFlow::AddRound(const FpRoundQuotation& q)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const int n = std::atoi(q.RoundID.c_str());
    int row = rowCount();
    for (int i = 0; i < rowCount(); ++i) {
        if (std::atoi(GetCellText(i, "RoundID").c_str()) > n) {
            row = i;
            break;
        }
    }
    insertRow(row);
    SetCellText(row, "ProdCode", q.ProdCode);
    SetCellText(row, "GameID", CFPAgInfoMgr::GetInstance().GetGameName(q.ProdCode, q.GameID));
    SetCellText(row, "RoundID", q.RoundID);
    SetCellText(row, "price", Util::FormatMoney(q.price, 2));
    WriteAdjust(row);
    // A round placed above a later one: that round's change is now measured
    // against this one.
    if (row + 1 < rowCount())
        WriteAdjust(row + 1);
    SetCellText(row, "bidLot1", LotsText(q.bidLot1));
    SetCellText(row, "askLot1", LotsText(q.askLot1));
    const int bid1 = Lots(q.bidLot1), ask1 = Lots(q.askLot1), bid2 = Lots(q.bidLot2), ask2 = Lots(q.askLot2);
    const int difference = !q.bidLot1.empty() && !q.askLot1.empty() ? (bid1 + bid2) - (ask1 + ask2) : 0;
    SetCellText(row, "difference", Util::IntToString(difference));
    SetCellText(row, "MrDiffAmount", Util::IntToString(bid1 - ask1));
    SetCellText(row, "FrAmount", Util::IntToString(ask2 + bid2));
    return row;
}
