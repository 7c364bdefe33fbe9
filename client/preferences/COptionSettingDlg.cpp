/*
 * Shows a settings menu read from an XML file as a tree and opens a page for the entry that is
 * clicked. Init parses the menu into linked records, builds tree items for the visible ones and
 * opens the first. Pages are made on first use and then kept by key, so later clicks and calls by
 * key return to the same page with its unsaved input. Checking and saving cover the pages opened
 * so far, not just the one on screen.
 */
#include "client/preferences/COptionSettingDlg.h"

#include <QStackedWidget>
#include <QTreeWidget>

#include <cstring>
#include <functional>

#include <pugixml.hpp>
#include <strings.h>

#include "client/comm/CMessageBus.h"
#include "client/preferences/OptionEntryFlowDlg.h"
#include "client/preferences/OptionQuotation.h"
#include "client/preferences/OptionSelInst.h"
#include "client/preferences/OptionSetColumn.h"
#include "client/preferences/OptionSetTradeDefaultAmg.h"
#include "client/preferences/OptionSystem.h"
#include "client/preferences/OptionTakefitAndStopLossDlg.h"
#include "client/preferences/OptionTipsAndFeedBackDlg.h"
#include "client/preferences/OptionTrade.h"
#include "client/preferences/PreferencesBusMsg.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "framework/log/CLogger.h"

namespace {

const char* const kStopPLKey = "OptionProlos";
// Compared with the caption shown in the tree, not with a key: if that text changes, the folder is
// no longer expanded at the start.
const char* const kColumnFolderCaption = "表格设置";

using PageMaker = std::function<OptionPageBase*(QWidget* parent)>;

// The pages of ColType "Normal", by key.
const std::map<std::string, PageMaker>& NormalPages()
{
    // The keys have to equal the Key attributes in the menu file; a normal entry whose key is not
    // here opens nothing. The lambdas put off building a page until it is first opened.
    static const std::map<std::string, PageMaker> pages = {
        {"OpSystem", [](QWidget* parent) { return new OptionSystem(parent); }},
        {"OptionTrade", [](QWidget* parent) { return new OptionTrade(parent); }},
        {"OptionQuotation", [](QWidget* parent) { return new OptionQuotation(parent); }},
        {"OptionEntryFlowSetting", [](QWidget* parent) { return new OptionEntryFlowDlg(parent); }},
        {"OptionTips", [](QWidget* parent) { return new OptionTipsAndFeedBackDlg(parent); }},
        {"OptionSelInst", [](QWidget* parent) { return new OptionSelInst(parent); }},
        {"OptionTradeDefaultAmg", [](QWidget* parent) { return new OptionSetTradeDefaultAmg(parent); }},
        {"OptionProlos", [](QWidget* parent) { return new OptionTakefitAndStopLossDlg(parent); }},
    };
    return pages;
}

bool NameIs(const pugi::xml_node& node, const char* name)
{
    return node.type() == pugi::node_element && ::strcasecmp(node.name(), name) == 0;
}

// Case matters here, unlike in NameIs. A missing or unknown ColType reads as a normal page, since
// pugixml gives an empty string for a missing attribute.
int ParseColType(const char* value)
{
    if (std::strcmp(value, "Folder") == 0)
        return OptionMenuItem::kFolder;
    if (std::strcmp(value, "SetColumn") == 0)
        return OptionMenuItem::kSetColumn;
    return OptionMenuItem::kNormal;
}

}  // namespace

COptionSettingDlg::COptionSettingDlg(QWidget* parent) : OptionSettingBaseDlg(parent) {}

COptionSettingDlg::~COptionSettingDlg()
{
    CMessageBus::Instance().Unsubscribe(PreferencesBusMsg::kPageChanged, this);
}

int COptionSettingDlg::Init(const std::string& name)
{
    OptionSettingBaseDlg::Init(name);
    LoadMenu(CSysConfig::Instance().GetOptionMenuXmlPath());
    // Without a root the menu could not be read; the tree then gets no entries and Init still
    // returns 0.
    if (m_root)
        for (OptionMenuItem* record : m_root->children)
            if (record->show)
                BuildTree(record, nullptr);
    for (int i = 0; i < treeWidget->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = treeWidget->topLevelItem(i);
        if (item->text(0) == QString::fromUtf8(kColumnFolderCaption))
            item->setExpanded(true);
    }
    if (QTreeWidgetItem* first = treeWidget->topLevelItem(0)) {
        // Called directly because setCurrentItem does not send itemClicked. If the first entry is
        // a folder, it is selected but no page opens.
        on_treeWidget_itemClicked(first, 0);
        treeWidget->setCurrentItem(first);
        first->setSelected(true);
    }
    return 0;
}

void COptionSettingDlg::LoadMenu(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(path.c_str());
    if (!result) {
        FWLOG(E_ERROR, "option menu %s not read: %s", path.c_str(), result.description());
        return;
    }
    const pugi::xml_node top = doc.document_element();
    if (!NameIs(top, "main_menu")) {
        FWLOG(E_ERROR, "option menu %s: the root is not main_menu", path.c_str());
        return;
    }
    // m_records owns the records; root, parent and children are plain pointers. They stay valid
    // while the vector grows because each record is allocated on its own.
    m_records.push_back(std::make_unique<OptionMenuItem>());
    m_root = m_records.back().get();
    ParseMenuItems(top, m_root);
}

void COptionSettingDlg::ParseMenuItems(const pugi::xml_node& element, OptionMenuItem* parent)
{
    const bool serverStopPL = CSysConfig::Instance().GetServerStopPL();
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        // The first node that is not an item ends this level, so items after it are not read.
        if (!NameIs(child, "item"))
            break;
        m_records.push_back(std::make_unique<OptionMenuItem>());
        OptionMenuItem* record = m_records.back().get();
        record->key = child.attribute("Key").value();
        record->text = child.attribute("Text").value();
        record->colType = ParseColType(child.attribute("ColType").value());
        record->data = child.attribute("Data").value();
        // Only the exact value "1" shows an entry; with the attribute missing it is hidden.
        record->show = std::strcmp(child.attribute("show").value(), "1") == 0;
        if (record->key == kStopPLKey && !serverStopPL)
            record->show = false;
        record->parent = parent;
        parent->children.push_back(record);
        ParseMenuItems(child, record);
    }
}

void COptionSettingDlg::BuildTree(OptionMenuItem* record, QTreeWidgetItem* parentItem)
{
    const QString caption = CTextMgr::Instance().GetQTextStd(record->text, "Info");
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(treeWidget);
    item->setText(0, caption);
    // A hidden record cuts off its whole branch: children marked visible get no tree item and no
    // index entry either.
    for (OptionMenuItem* child : record->children)
        if (child->show)
            BuildTree(child, item);
    // Registered after the children. Where visible records share a key, the last one registered
    // wins, so a parent replaces its own child in the key index.
    m_itemMap[item] = record;
    m_keyIndex[record->key] = {record, item};
}

int COptionSettingDlg::CreatePage(OptionMenuItem* record)
{
    if (!record)
        return -1;
    const auto open = m_pages.find(record->key);
    if (open != m_pages.end() && open->second) {
        // Records that share a key share the page.
        m_currentPage = open->second;
        record->page = open->second;
        return 0;
    }
    OptionPageBase* page = MakePage(*record);
    // Folders and unknown keys end here before any map is changed, and the callers leave the
    // current page on screen.
    if (!page)
        return -1;
    m_currentPage = page;
    m_pages[record->key] = page;
    record->page = page;
    stackedWidget->addWidget(page);
    return 0;
}

OptionPageBase* COptionSettingDlg::MakePage(const OptionMenuItem& record)
{
    if (record.colType == OptionMenuItem::kSetColumn) {
        auto* page = new OptionSetColumn(this);
        page->SetPageKey(QString::fromStdString(record.key));
        page->SetPageData(record.data);
        return page;
    }
    if (record.colType != OptionMenuItem::kNormal)
        return nullptr;
    const auto maker = NormalPages().find(record.key);
    return maker == NormalPages().end() ? nullptr : maker->second(this);
}

void COptionSettingDlg::on_treeWidget_itemClicked(QTreeWidgetItem* item, int)
{
    const auto found = m_itemMap.find(item);
    if (found == m_itemMap.end())
        return;
    OptionMenuItem* record = found->second;
    if (CreatePage(record) == 0)
        ShowPage(m_pages[record->key]);
}

// Works only for entries that have a tree item. While GetServerStopPL is false, for example,
// "OptionProlos" is hidden and asking for it changes nothing.
void COptionSettingDlg::SetCurrentPage(const std::string& key)
{
    const auto found = m_keyIndex.find(key);
    if (found == m_keyIndex.end())
        return;
    if (CreatePage(found->second.first) != 0)
        return;
    ShowPage(m_pages[key]);
    // Moves the highlight only: setCurrentItem does not send itemClicked, so the page had to be
    // shown separately.
    treeWidget->setCurrentItem(found->second.second);
}

void COptionSettingDlg::ShowPage(OptionPageBase* page)
{
    if (page)
        stackedWidget->setCurrentWidget(page);
}

bool COptionSettingDlg::CanSave()
{
    // Every open page is saved, so every open page is asked: a refusing page
    // that is not on screen would otherwise be saved all the same. Each page
    // is put on screen while it is asked, so that its message stands over it;
    // one that agrees shows no message, so nothing is painted before the
    // shown page comes back.
    QWidget* shown = stackedWidget->currentWidget();
    std::vector<OptionPageBase*> pages;
    // The shown page is asked first. An empty stack, or one showing some other widget, gives null
    // here and adds nothing.
    if (auto* page = qobject_cast<OptionPageBase*>(shown))
        pages.push_back(page);
    for (const auto& entry : m_pages)
        if (entry.second && entry.second != shown)
            pages.push_back(entry.second);
    for (OptionPageBase* page : pages) {
        ShowPage(page);
        if (page->CheckInput())
            continue;
        // With A shown and B refusing, B stays on screen and the tree moves to its entry, so the
        // user sees which input to correct.
        if (QTreeWidgetItem* item = TreeItemOf(KeyOf(page)))
            treeWidget->setCurrentItem(item);
        return false;
    }
    if (shown)
        stackedWidget->setCurrentWidget(shown);
    return true;
}

void COptionSettingDlg::SaveAll()
{
    // Does not check input itself; CanSave has to agree beforehand. Pages that were not opened
    // have no entry here, so their Save does not run.
    for (const auto& entry : m_pages)
        if (entry.second)
            entry.second->Save();
}

OptionPageBase* COptionSettingDlg::PageOf(const std::string& key) const
{
    const auto found = m_pages.find(key);
    return found == m_pages.end() ? nullptr : found->second.data();
}

QTreeWidgetItem* COptionSettingDlg::TreeItemOf(const std::string& key) const
{
    const auto found = m_keyIndex.find(key);
    return found == m_keyIndex.end() ? nullptr : found->second.second;
}

std::vector<std::string> COptionSettingDlg::OpenPageKeys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : m_pages)
        if (entry.second)
            keys.push_back(entry.first);
    return keys;
}

std::string COptionSettingDlg::KeyOf(const OptionPageBase* page) const
{
    // A page is stored under one key even when several records share it, so the first match is the
    // answer.
    for (const auto& entry : m_pages)
        if (entry.second == page)
            return entry.first;
    return std::string();
}
