#pragma once
// Internal to the client: the match flow, the customer's matches of the
// trading day, newest first. The rows are built from the order book's match
// book when the panel is built and when its columns change (bus 8
// "MatchFlow"), a row goes to the top for every new match (bus 2), and a new
// trading day (bus 32) empties the table. Read-only: no requests, no actions
// of its own. Columns come from List/MatchFlow.ini.
//
// A row is keyed by the match key of the book (match number and order number
// joined by the book's separator) and the bourse id; a match whose key is
// already shown adds nothing. The keys shown are kept in a set beside the
// rows, so that a day of tens of thousands of matches loads and grows
// without scanning the table for every match.
//
// GUI thread only. Bus 2 and 32 arrive on the broadcast thread and are handed
// over as a heap copy and a queued call.

#include <QMetaType>
#include <QWidget>

#include <string>
#include <unordered_set>

#include "client/comm/BusTypes.h"
#include "client/comm/CSubscriberBase.h"
#include "framework/util/KeyedHash.h"

class CusTableView;
class FrameCentral;
class QGridLayout;
struct MatchInfo;

// The row key stored on the "instCode" cell (role 256): the book's match key
// and the bourse id.
struct D_MatchFlowDlg
{
    std::string matchKey;
    std::string bourseId;
};
Q_DECLARE_METATYPE(D_MatchFlowDlg)

class MatchFlowDlg : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "MatchFlow";
    static constexpr int kKeyRole = 256;
    static constexpr int kWidth = 620;
    static constexpr int kHeight = 370;

    explicit MatchFlowDlg(QWidget* parent = nullptr);
    ~MatchFlowDlg() override;
    MatchFlowDlg(const MatchFlowDlg&) = delete;
    MatchFlowDlg& operator=(const MatchFlowDlg&) = delete;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // Columns from the file again and every row from the match book.
    void LoadMatches();
    // 0 added at the top; -1 when a row of its key and bourse is shown already.
    int AddMatch(const MatchInfo& match);
    // The model row of that key and bourse, by a scan of the rows; -1 when none.
    int FindRow(const std::string& matchKey, const std::string& bourseId) const;
    // The key a row carries; two empty strings when it carries none.
    D_MatchFlowDlg RowKey(int row) const;

    CusTableView* Table() const { return m_table; }

    Q_INVOKABLE void OnRecvSysInit(WPARAM wParam, MYLPARAM lParam);
    // Does not own the match; lParam is not used.
    void OnRecvMatchFlow(const MatchInfo* match, int lParam);

private:
    static std::string SetKey(const std::string& matchKey, const std::string& bourseId);
    void ClearRows();
    void FillRow(int row, const MatchInfo& match);

    QGridLayout* m_layout = nullptr;
    FrameCentral* m_frame = nullptr;
    QGridLayout* m_frameLayout = nullptr;
    CusTableView* m_table = nullptr;
    std::string m_listName = kListName;
    // The keys of the rows shown, with their bourse; only rows that carry a
    // key (the column file has "instCode") are in it.
    std::unordered_set<std::string, KeyedHash::Hasher> m_shown;
};
