/*
 * Lists instruments under a stored filter and keeps the full key in each item's user data.
 * SetFilter and AddFilter only change the stored settings; Reload turns them into items, and
 * SelectInst and CurrentInst work on the items of the last reload.
 */
#include "client/ui/CCmbInst.h"

#include <QListView>
#include <QSignalBlocker>

#include "client/comm/CommMetaTypes.h"
#include "client/refdata/Business.h"
#include "client/ui/InstLookup.h"

namespace {

const char* const kEmptyFilter = "e";

}  // namespace

CCmbInst::CCmbInst(QWidget* parent) : QComboBox(parent)
{
    setView(new QListView(this));
}

void CCmbInst::AddInstItem(QComboBox* combo, const InsInfo& key)
{
    // addItem stores the key under Qt::UserRole, the role ItemInst reads.
    combo->addItem(QString::fromStdString(InstLookup::Instance().GetDisplayName(key)), QVariant::fromValue(key));
}

void CCmbInst::AddEmptyInstItem(QComboBox* combo)
{
    combo->addItem(QString(), QVariant::fromValue(InsInfo()));
}

InsInfo CCmbInst::ItemInst(const QComboBox* combo, int index)
{
    if (index < 0 || index >= combo->count())
        return InsInfo();
    return combo->itemData(index, Qt::UserRole).value<InsInfo>();
}

void CCmbInst::SetFilter(const std::string& entry, int source, const std::string& condition, bool addEmpty,
                         bool selectFirst)
{
    m_filter.clear();
    if (entry != kEmptyFilter)
        m_filter.push_back(entry);
    m_source = source;
    m_condition = condition;
    m_addEmpty = addEmpty;
    m_selectFirst = selectFirst;
}

void CCmbInst::AddFilter(const std::string& entry)
{
    if (entry == kEmptyFilter) {
        m_filter.clear();
        return;
    }
    // A lone empty entry already matches everything, so a narrower one would add nothing.
    if (m_filter.size() == 1 && m_filter.front().empty())
        return;
    for (const std::string& existing : m_filter)
        if (existing == entry)
            return;
    m_filter.push_back(entry);
}

int CCmbInst::Reload()
{
    // Unblocked again on every path when the blocker goes out of scope.
    const QSignalBlocker blocker(this);
    clear();
    if (m_addEmpty)
        AddEmptyInstItem(this);

    const InstLookup& lookup = InstLookup::Instance();
    std::vector<InsInfo> keys;
    // With an empty filter the loop adds no keys, and the list holds at most the empty item.
    for (const std::string& entry : m_filter) {
        if (m_source != kGroupsOnly && m_source != kGroupsThenTable)
            continue;
        lookup.GetOptionalInsts(keys, entry, m_condition);
        if (m_source == kGroupsThenTable)
            lookup.GetInstList(keys, entry, m_condition);
    }
    // Overlapping entries, or the groups and the table together, can yield the same instrument
    // more than once.
    Business::UniqueInstKeys(keys);
    for (const InsInfo& key : keys)
        AddInstItem(this, key);

    // With m_addEmpty set, the first item is the empty one, so that is what gets selected.
    if (m_selectFirst && count() > 0)
        setCurrentIndex(0);
    return 0;
}

int CCmbInst::SelectInst(const InsInfo& key)
{
    if (key.prodCode.empty() || key.bourseId.empty())
        return -1;
    InsInfo wanted = key;
    // The name is filled in for m_lastSelected only; the comparison below does not use it.
    if (wanted.instCode.empty())
        wanted.instCode = InstLookup::Instance().GetDisplayName(key);
    for (int i = 0; i < count(); ++i) {
        const InsInfo item = ItemInst(this, i);
        // The item's bourse decides the rule, not the key's: an item of bourse "01" also matches a
        // key with the same prodCode and bourse "05".
        const bool matches = Business::IsSgeBourse(item.bourseId)
                                 ? item.prodCode == wanted.prodCode
                                 : (item.prodCode == wanted.prodCode && item.bourseId == wanted.bourseId);
        if (matches) {
            // Listeners to the index change run before m_lastSelected is updated and still see the
            // previous key there. When nothing matches, both stay as they were.
            setCurrentIndex(i);
            m_lastSelected = wanted;
            return 0;
        }
    }
    return -2;
}

InsInfo CCmbInst::CurrentInst() const
{
    // With nothing selected the index is -1, and ItemInst returns a default key.
    return ItemInst(this, currentIndex());
}

std::string CCmbInst::CurrentCode() const
{
    return CurrentInst().prodCode;
}
