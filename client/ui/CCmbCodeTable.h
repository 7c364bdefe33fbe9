// Internal: a selection field filled from a code table of the reference data
// (captions = code_desc, codes = code_id).
#pragma once

#include <string>

#include "client/ui/CmbData.h"

class CCmbCodeTable : public CmbData
{
    Q_OBJECT
public:
    explicit CCmbCodeTable(QWidget* parent = nullptr);

    // Every code of the table in load order.
    void LoadCodeTable(const std::string& table, bool addEmpty, bool blockSignals);
    // Only the codes of `filter` (separated by ","), in the filter's order.
    void LoadCodeTableFiltered(const std::string& table, const std::string& filter, bool addEmpty,
                               bool blockSignals);
    // One item for a code of the stored table; its caption, or the code itself.
    void AddCode(const std::string& code);
    std::string TableName() const { return m_tableName; }

protected:
    // Clears, stores the table name and adds the leading empty item when asked.
    void Restart(const std::string& table, bool addEmpty);

    std::string m_tableName;
};
