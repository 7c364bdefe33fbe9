/*
 * Fills the field from a code table held by RefDataLookup. Both load methods start with Restart,
 * which also stores the table name that AddCode later uses to find a caption.
 */
#include "client/ui/CCmbCodeTable.h"

#include <QSignalBlocker>

#include <optional>

#include "client/settings/StringHelpers.h"
#include "client/ui/RefDataLookup.h"

namespace {

constexpr int kInitialWidth = 100;
constexpr int kInitialHeight = 30;

}  // namespace

CCmbCodeTable::CCmbCodeTable(QWidget* parent) : CmbData(parent)
{
    resize(kInitialWidth, kInitialHeight);
}

void CCmbCodeTable::Restart(const std::string& table, bool addEmpty)
{
    m_tableName = table;
    clear();
    if (addEmpty)
        InsertEmptyItem(0);
}

void CCmbCodeTable::LoadCodeTable(const std::string& table, bool addEmpty, bool blockSignals)
{
    // Declared outside the if so that signals stay blocked until the method returns; a blocker
    // local to the if would end at once.
    std::optional<QSignalBlocker> blocker;
    if (blockSignals)
        blocker.emplace(this);
    Restart(table, addEmpty);
    for (const auto& pair : RefDataLookup::Instance().GetCodeList(table))
        AddItem(pair.second, pair.first);
}

void CCmbCodeTable::LoadCodeTableFiltered(const std::string& table, const std::string& filter, bool addEmpty,
                                          bool blockSignals)
{
    std::optional<QSignalBlocker> blocker;
    if (blockSignals)
        blocker.emplace(this);
    Restart(table, addEmpty);
    const auto codes = RefDataLookup::Instance().GetCodeList(table);
    // The filter drives the outer loop, which gives its order: "B,A" on a table A, B, C adds B,
    // then A. A code the table lacks is skipped, and one named twice is added twice.
    for (const std::string& wanted : Util::Split(filter, ",", true)) {
        for (const auto& pair : codes) {
            if (pair.first == wanted) {
                AddItem(pair.second, pair.first);
                break;
            }
        }
    }
}

void CCmbCodeTable::AddCode(const std::string& code)
{
    AddItem(RefDataLookup::Instance().GetCodeDesc(m_tableName, code), code);
}
