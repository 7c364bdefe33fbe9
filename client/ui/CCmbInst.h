// Internal: the instrument selection field. Its list comes from the user's
// selected-instrument groups and, on request, the instrument table, under a
// filter the caller sets; each item carries the instrument key (InsInfo)
// itself, so callers read back a complete key rather than a text.
#pragma once

#include <QComboBox>

#include <string>
#include <vector>

#include "client/comm/InsInfo.h"

class CCmbInst : public QComboBox
{
    Q_OBJECT
public:
    enum Source { kGroupsOnly = 0, kGroupsThenTable = 1 };

    explicit CCmbInst(QWidget* parent = nullptr);

    // Entry "e" leaves the filter empty; otherwise the entry (a bourse id and
    // a group name; "" every exchange and group) becomes the only one. The
    // condition is the market-id list ("default" "00,01,02" on the spot
    // exchange). Does not reload.
    void SetFilter(const std::string& entry, int source, const std::string& condition, bool addEmpty,
                   bool selectFirst);
    // "e" empties the filter; a single empty entry already covers everything.
    void AddFilter(const std::string& entry);
    // Rebuilds the items with signals blocked, so listeners see no index change.
    int Reload();
    // 0 selected, -1 key without id or bourse, -2 no such item (selection kept).
    // An item of the spot exchange ("01"/"05") matches on the id alone.
    int SelectInst(const InsInfo& key);
    InsInfo CurrentInst() const;
    std::string CurrentCode() const;

    const InsInfo& LastSelected() const { return m_lastSelected; }
    const std::vector<std::string>& Filter() const { return m_filter; }

    // Shared with the other instrument combos: an item of the key, and the
    // key of an item (a default key for none).
    static void AddInstItem(QComboBox* combo, const InsInfo& key);
    static void AddEmptyInstItem(QComboBox* combo);
    static InsInfo ItemInst(const QComboBox* combo, int index);

private:
    InsInfo m_lastSelected;
    int m_source = kGroupsOnly;
    std::string m_condition;
    bool m_addEmpty = false;
    bool m_selectFirst = false;
    std::vector<std::string> m_filter;
};
