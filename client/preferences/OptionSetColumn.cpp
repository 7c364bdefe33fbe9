/*
 * Shows the columns of one table as a list of check boxes, lets the user check and reorder them,
 * and stores the result in the table's ini file. SetPageKey has to run before SetPageData, because
 * it sets the path that LoadColumns reads. After loading, the boxes hold the state: their order,
 * checks and catalogue indexes are what ComposeIndexes and CheckInput read. The user's edits are
 * reported through NotifyChanged, and nothing reaches the file until Save finds the composed text
 * different from m_storedIndexes.
 */
#include "client/preferences/OptionSetColumn.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cctype>
#include <climits>
#include <cstdlib>

#include "client/comm/AlmSeparators.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/IniMap.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/IniFile.h"
#include "client/settings/StringHelpers.h"
#include "client/ui/StandardBoxes.h"

namespace {

constexpr int kWidth = 501;
constexpr int kHeight = 377;
const char* const kInfo = "Info";
const char* const kUserIndexes = "UserColumnIndexs";
const char* const kDefaultIndexes = "DefaultColumnIndexs";
const char* const kRequired = "1";
constexpr int kEnglish = 1;

// The elements of a list value: cut at "∧", trimmed, empty ones dropped.
std::vector<std::string> ReadList(const IniMap& info, const std::string& key)
{
    std::vector<std::string> elements;
    // ComposeIndexes ends its text with a separator, so "0∧2∧1∧" would otherwise count a fourth,
    // empty element, which LeadingNumber would read as column 0.
    for (std::string& element : Util::Split(info.GetValue(key, kInfo), AlmSep::kLevel0, true))
        if (!element.empty())
            elements.push_back(std::move(element));
    return elements;
}

// The decimal number the element starts with ("-1" is -1); 0 without digits.
// A number beyond int names no column either way: it becomes -1.
int LeadingNumber(const std::string& element)
{
    char* end = nullptr;
    const long value = std::strtol(element.c_str(), &end, 10);
    if (end == element.c_str())
        return 0;
    // Where long is no wider than int, strtol itself stops at the limits and a huge number arrives
    // as INT_MAX or INT_MIN. LoadColumns drops these as out of range, just as it drops -1.
    return value < INT_MIN || value > INT_MAX ? -1 : static_cast<int>(value);
}

void Info(QWidget* parent, const char* text)
{
    ShowInfoBox(parent, QString::fromUtf8(text), QStringLiteral("提示"));
}

}  // namespace

OptionSetColumn::OptionSetColumn(QWidget* parent) : OptionPageBase(parent)
{
    // The form comes first: connectSlotsByName ties slots to children by object name, so the
    // buttons must already exist and be named.
    BuildForm();
    QMetaObject::connectSlotsByName(this);
}

void OptionSetColumn::BuildForm()
{
    setObjectName(QStringLiteral("OptionSetColumn"));
    resize(kWidth, kHeight);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    listWidget = new QListWidget(this);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    listWidget->setFocusPolicy(Qt::ClickFocus);
    listWidget->setStyleSheet(QStringLiteral("QListWidget::selection{background:#d6c560;}"));
    grid->addWidget(listWidget, 0, 0);
    auto* buttons = new QVBoxLayout();
    buttons->setObjectName(QStringLiteral("verticalLayout"));
    // The name given here must match its on_<name>_clicked slot, or clicks on the button reach
    // nothing.
    const auto button = [this, buttons](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    btnUp = button("btnUp", QStringLiteral("上移"));
    btnDown = button("btnDown", QStringLiteral("下移"));
    btnSelectAll = button("btnSelectAll", QStringLiteral("全部选择"));
    btnSelectNull = button("btnSelectNull", QStringLiteral("全部不选"));
    btnRestore = button("btnRestore", QStringLiteral("恢复默认"));
    buttons->addStretch();
    grid->addLayout(buttons, 0, 1);
}

void OptionSetColumn::SetPageKey(const QString& key)
{
    m_tableName = key.toUtf8().toStdString();
    m_path = CSysConfig::Instance().GetListIniPath(m_tableName);
}

int OptionSetColumn::SetPageData(const std::string&)
{
    // The result is not passed on: a file whose lists disagree leaves no boxes, and CheckInput
    // then refuses the page.
    LoadColumns(kUserIndexes);
    return 0;
}

int OptionSetColumn::LoadColumns(const char* indexKey)
{
    listWidget->clear();
    m_showFlags.clear();
    m_shown.clear();
    IniMap info;
    info.Load(m_path, kInfo);  // a missing file is an empty section
    const bool english = CSysConfig::Instance().GetLanguage() == kEnglish;
    const std::vector<std::string> indexes = ReadList(info, indexKey);
    const std::vector<std::string> ids = ReadList(info, "AllColumnIDs");
    const std::vector<std::string> names = ReadList(info, english ? "AllColumnNamesEn" : "AllColumnNames");
    const std::vector<std::string> widths = ReadList(info, english ? "AllColumnWidthsEn" : "AllColumnWidths");
    const std::vector<std::string> aligns = ReadList(info, "AllColumnAligns");
    m_showFlags = ReadList(info, "ShowFlag");
    const size_t count = ids.size();
    // Marks the columns that already have a row in this load, so that each column gets exactly
    // one.
    m_shown.assign(count, false);
    // Filling from the default keeps the stored text: Save compares with the file.
    if (std::string(indexKey) != kDefaultIndexes)
        m_storedIndexes = info.GetValue(indexKey, kInfo);
    // The loops below index names and widths by column number, so a shorter list would be read
    // past its end. "ShowFlag" may have another length, because IsRequired tests its bound itself.
    if (names.size() != count || widths.size() != count || aligns.size() != count)
        return -1;

    // With four columns and "2∧0∧2∧7∧", columns 2 and 0 are added checked, the second 2 and the 7
    // are skipped, and the loop after this one adds 1 and 3 unchecked.
    for (const std::string& element : indexes) {
        const int c = LeadingNumber(element);
        if (c < 0 || static_cast<size_t>(c) >= count || m_shown[c])
            continue;
        AddRow(c, names[c], std::atoi(widths[c].c_str()), true);
        m_shown[c] = true;
    }
    for (size_t c = 0; c < count; ++c)
        if (!m_shown[c])
            AddRow(static_cast<int>(c), names[c], std::atoi(widths[c].c_str()), false);
    return 0;
}

void OptionSetColumn::AddRow(int index, const std::string& name, int width, bool checked)
{
    auto* item = new QListWidgetItem(listWidget);
    item->setSizeHint(QSize(width, kRowHeight));
    auto* box = new myCheckBox(listWidget);
    box->setText(QString::fromStdString(name));
    // Ties the box to its catalogue column; the row number cannot do this, since it changes when
    // the user moves the column.
    box->index = index;
    box->setChecked(checked);
    box->setStyleSheet(QStringLiteral("QCheckBox{background-color:transparent;}"));
    listWidget->setItemWidget(item, box);
    // setChecked does not emit clicked (it emits toggled), so the slot may set a box back and the
    // bulk buttons may change every box without running it.
    connect(box, &QCheckBox::clicked, this, &OptionSetColumn::CheckBoxClickedSlot);
}

// Walks the rows rather than the child widgets, so that the result follows the displayed order,
// which becomes the stored order.
std::vector<OptionSetColumn::myCheckBox*> OptionSetColumn::Boxes() const
{
    std::vector<myCheckBox*> boxes;
    for (int row = 0; row < listWidget->count(); ++row)
        if (auto* box = dynamic_cast<myCheckBox*>(listWidget->itemWidget(listWidget->item(row))))
            boxes.push_back(box);
    return boxes;
}

bool OptionSetColumn::IsRequired(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_showFlags.size() && m_showFlags[index] == kRequired;
}

std::string OptionSetColumn::ComposeIndexes() const
{
    std::string text;
    // Boxes 0 (checked), 2 (checked) and 1 (unchecked) give "0∧2∧"; with nothing checked the text
    // is empty.
    for (const myCheckBox* box : Boxes())
        if (box->isChecked())
            text += std::to_string(box->index) + AlmSep::kLevel0;
    return text;
}

void OptionSetColumn::CheckBoxClickedSlot(bool checked)
{
    // sender() is set only while a signal runs the slot; a direct call finds no box and does
    // nothing.
    auto* box = dynamic_cast<myCheckBox*>(sender());
    if (!box)
        return;
    if (!checked && IsRequired(box->index)) {
        Info(this, "该项是必选项，不能去掉");
        // The click has already unchecked the box, so it is checked again. The list is then as
        // before, and no change is reported.
        box->setChecked(true);
        return;
    }
    NotifyChanged();
}

void OptionSetColumn::MoveRow(int from, int to)
{
    // Contents are exchanged instead of list items, because an item taken out of a QListWidget
    // loses the widget set on it.
    auto* a = dynamic_cast<myCheckBox*>(listWidget->itemWidget(listWidget->item(from)));
    auto* b = dynamic_cast<myCheckBox*>(listWidget->itemWidget(listWidget->item(to)));
    if (!a || !b)
        return;
    const QString text = a->text();
    const bool checked = a->isChecked();
    const int index = a->index;
    a->setText(b->text());
    a->setChecked(b->isChecked());
    a->index = b->index;
    b->setText(text);
    b->setChecked(checked);
    b->index = index;
    // The current row follows the moved column, so that repeated clicks carry the same column
    // further.
    listWidget->setCurrentRow(to);
    NotifyChanged();
}

void OptionSetColumn::on_btnUp_clicked()
{
    const int row = listWidget->currentRow();
    if (row > 0)
        MoveRow(row, row - 1);
}

void OptionSetColumn::on_btnDown_clicked()
{
    // Without a current row this is -1, which the test rejects, as it does the last row.
    const int row = listWidget->currentRow();
    if (row >= 0 && row < listWidget->count() - 1)
        MoveRow(row, row + 1);
}

void OptionSetColumn::on_btnSelectAll_clicked()
{
    for (myCheckBox* box : Boxes())
        box->setChecked(true);
    NotifyChanged();
}

void OptionSetColumn::on_btnSelectNull_clicked()
{
    bool required = false;
    for (myCheckBox* box : Boxes()) {
        // A required column is also checked here if it was not before, for example when the stored
        // list lacks it.
        const bool keep = IsRequired(box->index);
        box->setChecked(keep);
        required = required || keep;
    }
    if (required)
        Info(this, "当中有必须显示的列！");
    NotifyChanged();
}

void OptionSetColumn::on_btnRestore_clicked()
{
    LoadColumns(kDefaultIndexes);
    NotifyChanged();
}

bool OptionSetColumn::CheckInput()
{
    for (const myCheckBox* box : Boxes())
        if (box->isChecked())
            return true;
    Info(this, "请至少选中一项！");
    return false;
}

void OptionSetColumn::Save()
{
    const std::string composed = ComposeIndexes();
    // The texts are compared, not the columns: a stored "0∧2∧1" without its last separator differs
    // from "0∧2∧1∧" and is written again.
    if (composed == m_storedIndexes)
        return;
    m_storedIndexes = composed;
    IniPutString(kInfo, kUserIndexes, composed, m_path);
    // The message carries the address of this local string, which is valid only until Save
    // returns; a receiver that needs the name later has to copy it.
    const std::string table = m_tableName;
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&table), 0, 0);
}
