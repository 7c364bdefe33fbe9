// Internal: the margin-RFQ match flow, a docked page of the RFQ page. Lists
// the session's RFQ matches of the RFQ order store, newest on top, and adds
// each new match the store announces (bus 131) on the GUI thread. A system
// initialisation of bourse "01" (bus 32) and bus 136 empty the table until the
// next match or a change of its columns (bus 8 "MatchFlowRfq").
#pragma once

#include "client/comm/CSubscriberBase.h"

#include <QMetaType>
#include <QWidget>

#include <string>
#include <unordered_set>

#include "framework/util/KeyedHash.h"

class GtTableWidget;
struct RfqMatchInfo;

// The row data of a match row: its match key.
struct D_MatchFlowRfq
{
    std::string matchKey;
};
Q_DECLARE_METATYPE(D_MatchFlowRfq)

class MatchFlowRfq : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kListId = "MatchFlowRfq";

    explicit MatchFlowRfq(QWidget* parent = nullptr);
    ~MatchFlowRfq() override;

    // Any thread: the match is copied and applied on the GUI thread.
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // GUI thread. The rows again from the store, the last stored match on top.
    void Reload();
    // A row at the top unless a row already shows the match.
    void AddMatch(const RfqMatchInfo& match);
    void ClearRows();

    // The match key a row shows; empty for a row without one.
    std::string RowKey(int row) const;
    GtTableWidget* Table() const { return m_table; }

private:
    void BuildForm();
    void LoadColumns();

    GtTableWidget* m_table = nullptr;
    // The keys of the rows shown: a repeated match adds no row.
    std::unordered_set<std::string, KeyedHash::Hasher> m_shown;
};
