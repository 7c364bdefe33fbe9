// Internal: the "标准行情" page: one row per standard RFQ quotation line
// (instrument and tenor combination), showing the line's latest standard
// quotation and kept current from the RFQ quotation store's pushes. Clicks
// act as on every RFQ board (RfqBoardBase).
#pragma once

#include "client/rfq/RfqBoardBase.h"

#include <map>
#include <string>

class RfqQtDlg : public RfqBoardBase
{
    Q_OBJECT
public:
    enum Field {
        kPos, kInstNo, kTradeState, kLast, kUpDown, kUpDownRate, kOpen, kHigh, kLow, kBid1, kBidLot1, kAsk1,
        kAskLot1, kPosi, kTradeVolume, kSingleWeight, kTurnOver, kClose, kSettle, kLastSettle, kQuoteDate,
        kQuoteTime, kNaturalDate, kSequenceNo, kFieldCount
    };
    static const std::string kFieldNames[kFieldCount];
    static constexpr const char* kListName = "QtStdRFQ";

    explicit RfqQtDlg(QWidget* parent = nullptr);
    ~RfqQtDlg() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

public slots:
    // Refills every row from the instrument and tenor tables and the store.
    // A refill asked for during one (the events it lets run may bring the
    // next new day) follows it.
    void IniListData();
    void HandleRecvQuotation(const RfqStdQuote& quote);
    void HandleInstStateChange(const RfqInstStateChange& change);

private:
    void Refill();
    void WriteFresh(int row, const RfqStdQuote& q);

    std::map<RfqQuoteKey, RfqStdQuote> m_lastShown;
    bool m_filling = false;
    bool m_refillAgain = false;
};
