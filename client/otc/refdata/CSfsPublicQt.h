#pragma once
// Internal to the client: one tab of the public best-quote board: a row per
// OTC instrument and period of the board's trade type (on the option board
// four per period: "PUT 50D", "PUT 25D", "CALL 50D", "CALL 25D"), built once
// from the instrument list and COtcDataMgr's periods, each row filled with
// the quote COtcDataMgr keeps for it and then updated from the board's bus
// message (103, 104, 105), which must come on the GUI thread.
//
// A row is found by the text it shows in "instID" ("prod_code period", or
// "prod_code period label"), so an update lands in the right row also after
// the user sorted the table by a header. Each text has one row: a period or
// an instrument code listed twice builds no second one.

#include "client/comm/CSubscriberBase.h"

#include <QDialog>

#include <map>
#include <string>

class GtTableWidget;
struct OtcPublicQuote;

class CSfsPublicQt : public QDialog, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kSfsBoard = 121;    // "27", bus 103
    static constexpr int kLendBoard = 122;   // "28", bus 104
    static constexpr int kOptionBoard = 123; // "29", bus 105

    CSfsPublicQt(QWidget* parent, const std::string& layoutName, int boardKind);
    ~CSfsPublicQt() override;

    // wparam: an OtcPublicQuote valid during the call; null is ignored.
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;
    // Writes the quote's cells into the row showing its row text; an empty
    // field shows "-"; "period" not on the option board. Nothing for a row
    // text without row.
    void UpdateQuote(const OtcPublicQuote& quote);

    GtTableWidget* Table() const { return m_table; }
    int BusMessage() const;

private:
    void BuildRows();

    GtTableWidget* m_table = nullptr;
    std::string m_layoutName;
    int m_boardKind;
    std::map<std::string, int> m_rows; // row text -> row as built (before any sort)
};
