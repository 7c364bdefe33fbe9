// Internal: the "非标准行情" page: one row per non-standard RFQ line the store
// has announced (instrument and value dates), with the best bid and ask of
// its book and its last match. Rows are appended in order of first
// appearance and never removed; a click and a double click act as on the
// standard board (RfqBoardBase), with the line's tenor names taken from the
// tenor table.
#pragma once

#include "client/rfq/RfqBoardBase.h"

#include <string>

class RfqUnStdQtDlg : public RfqBoardBase
{
    Q_OBJECT
public:
    enum Field {
        kPos, kInstID, kInstState, kBidPrice, kBidLot, kAskPrice, kAskLot, kPrice, kQuantity, kQuoteDate,
        kQuoteTime, kNaturalDate, kSequenceNo, kFieldCount
    };
    static const std::string kFieldNames[kFieldCount];
    static constexpr const char* kListName = "QtUnStdRFQ";

    explicit RfqUnStdQtDlg(QWidget* parent = nullptr);
    ~RfqUnStdQtDlg() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

public slots:
    void HandleRecvQuotation(const RfqUnStdQuote& quote);
    void HandleInstStateChange(const RfqInstStateChange& change);
};
