/*
 * Holds instrument keys as items and selects one by its id, with CCmbInst writing and reading the
 * keys.
 */
#include "client/ui/CmbInstSimple.h"

#include <QListView>
#include <QSignalBlocker>

#include "client/ui/CCmbInst.h"

CmbInstSimple::CmbInstSimple(QWidget* parent) : QComboBox(parent)
{
    setView(new QListView(this));
}

void CmbInstSimple::Reload(const std::vector<InsInfo>& keys, bool addEmpty)
{
    const QSignalBlocker blocker(this);
    clear();
    if (addEmpty)
        CCmbInst::AddEmptyInstItem(this);
    for (const InsInfo& key : keys)
        CCmbInst::AddInstItem(this, key);
    // Needed because Qt selects the first item added to an empty combo.
    setCurrentIndex(-1);
}

int CmbInstSimple::SelectCode(const std::string& prodCode)
{
    // m_lastSelected changes only on a match, so after -1 or -2 it still holds the earlier key.
    if (prodCode.empty())
        return -1;
    for (int i = 0; i < count(); ++i) {
        const InsInfo key = CCmbInst::ItemInst(this, i);
        if (key.prodCode == prodCode) {
            setCurrentIndex(i);
            m_lastSelected = key;
            return 0;
        }
    }
    return -2;
}
