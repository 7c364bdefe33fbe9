#pragma once
// Internal to the client: "全屏报价合约行情", the large quotation window of one
// fixing-price instrument: trade date, the morning and afternoon benchmark
// prices (fixing prices of games 1 and 2), the current round in a one-row
// table and every round so far, newest first. Follows bus 79 for the rounds,
// and 78 and 67 of its instrument for the benchmark prices (copied on the
// broadcast thread, applied on the GUI thread).
//
// Opened by the fixing-price information dock under the key "FpQuotation",
// which calls SetProduct once right after construction.

#include "client/comm/CSubscriberBase.h"
#include "client/fixing/FpRecords.h"
#include "client/ui/BaseDialog.h"

#include <set>
#include <string>

class GtTableWidget;
class QLabel;

class FpQuotationDlg : public BaseDialog, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kQuotationList = "FpQuotation";
    static constexpr const char* kRoundList = "FpRoundQuotation";

    explicit FpQuotationDlg(QWidget* parent = nullptr);
    ~FpQuotationDlg() override;

    // Instrument code, round id and game id of the dock.
    void SetProduct(const std::string& prodCode, const std::string& roundId, const std::string& gameId);
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;
    // A round quotation of the window's instrument (GUI thread).
    void UpdateRound(const FpRoundQuotation& round);

    const std::string& RoundId() const { return m_roundId; }
    const std::string& GameId() const { return m_gameId; }

    QLabel* lbTimeProd = nullptr;
    QLabel* lbTimeProd2 = nullptr;
    QLabel* lbMFixingPrice = nullptr;
    QLabel* lbNFixingPrice = nullptr;
    QLabel* lbProdName = nullptr;
    GtTableWidget* twQuotation = nullptr;
    GtTableWidget* twRoundQuotation = nullptr;

    // The figures of a round, as the tables show them.
    struct Figures
    {
        std::string price;      // "0.00" when empty
        std::string bidLot1;    // "0" when empty
        std::string askLot1;
        long long marketAmount = 0;     // bidLot1 + askLot1
        long long marketDiff = 0;       // bidLot1 - askLot1
        long long supplementAmount = 0; // bidLot2 + askLot2
        long long difference = 0;       // both sides of both phases; 0 unless bidLot1 and askLot1 are given
    };
    static Figures ComputeFigures(const FpRoundQuotation& round);

private:
    void BuildForm();
    void LoadRounds();
    void ShowBenchmarkPrices();
    void FillRoundRow(int row, const FpRoundQuotation& round);
    void FillQuotationRow(const FpRoundQuotation& round);
    // Fills the row of the round's (game, round), or a new row on top.
    void PutRound(const FpRoundQuotation& round);
    std::string InitPriceText();
    std::string PriceChangeText(const FpRoundQuotation& round) const;

    std::string m_prodCode;
    // Games whose fixing price was asked of the server (F302) already: a game
    // still running has none, and asking again at every round push would stall
    // the window for a round trip each time. A quotation fills the store's
    // cache later.
    std::set<std::string> m_askedGames;
    std::string m_roundId;
    std::string m_gameId;
};
