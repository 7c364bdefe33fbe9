#pragma once
// Internal to the client: "定价信息", one row per round of the current game in
// ascending round number: the round's price, its change against the round
// above, the market declaration lots and the differences of the two phases.
// Filled by the information form on the GUI thread.

#include "client/fixing/FpRecords.h"
#include "client/ui/GtTableWidget.h"

#include <mutex>
#include <string>

class FpFixingPriceFlow : public GtTableWidget
{
    Q_OBJECT
public:
    static constexpr const char* kListId = "FPAGFixingPriceFlow";

    explicit FpFixingPriceFlow(QWidget* parent = nullptr);
    ~FpFixingPriceFlow() override;

    void Clear();
    // Removes every row of that round id (exact text).
    void RemoveRound(const std::string& roundId);
    // Adds the round's row at its place and returns its index.
    int AddRound(const FpRoundQuotation& round);
    // One row per round: the old one goes, the new one is added.
    void UpdateRound(const FpRoundQuotation& round);

private:
    // The row's price change against the row above ("0.00" for the first row).
    void WriteAdjust(int row);

    std::recursive_mutex m_lock;
};
