/*
 * Edits the rules for default order amounts on two stacked pages, a table of all rules and an
 * editor for one of them. The add and modify buttons open the editor, and m_editKey tells the
 * submit button what to do: empty means add, otherwise the rule with that key is updated. Choosing
 * a market refills the instruments and trade types, while rules M and D decide which direction
 * fields are enabled. Submit and delete work on m_working and the table; the shared
 * CTradeDefaultAmt instance takes the changes over only in Save.
 */
#include "client/preferences/OptionSetTradeDefaultAmg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <vector>

#include "client/refdata/Business.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/StringHelpers.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbExchange.h"
#include "client/ui/CmbInstSimple.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

namespace {

constexpr int kWidth = 562;
constexpr int kHeight = 466;
constexpr int kFormSpacing = 12;
const char* const kBourse = "01";
const char* const kBourse03 = "03";
const char* const kListName = "DefaultTradeAmt";

// A rule's fields: the table column and the code table of its captions
// (none for the instrument, shown as it is).
struct Field
{
    const char* column;
    const char* codeTable;
    std::string TradeDefaultAmtRow::*value;
};
// AppendTableRow fills one cell per entry through the member pointer, so a further text field
// needs only a line here. The amount is not listed because it is an int and is written separately.
const Field kFields[] = {
    {"bourse_id", "bourse_name", &TradeDefaultAmtRow::bourse_id},
    {"market_id", "b_market_id", &TradeDefaultAmtRow::market_id},
    {"inst_code", nullptr, &TradeDefaultAmtRow::inst_code},
    {"exch_code", "exch_code", &TradeDefaultAmtRow::exch_code},
    {"bs", "b_buyorsell", &TradeDefaultAmtRow::bs},
    {"kp", "b_offset_flag", &TradeDefaultAmtRow::kp},
    {"long_short", "b_longorshort", &TradeDefaultAmtRow::long_short},
};

// The object name is what connectSlotsByName searches for: on_pushButton_add_clicked is connected
// only to a child named "pushButton_add".
template <class T>
T* Named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* Button(QWidget* parent, QHBoxLayout* row, const char* name, const QString& text)
{
    auto* button = Named<QPushButton>(parent, name);
    button->setText(text);
    row->addWidget(button);
    return button;
}

// Marks an item the editor adds to show a stored value that its list does
// not hold (see KeepStored).
constexpr int kKeptRole = Qt::UserRole + 1;

// The flag sits in a role of its own beside the item's code, so DropKept can tell such an item
// from the regular ones without looking at its value.
void MarkKept(QComboBox* combo, int index, const QString& caption)
{
    combo->setItemText(index, caption);
    combo->setItemData(index, true, kKeptRole);
    combo->setCurrentIndex(index);
}

// Removes the items that showed the values of a rule modified before.
void DropKept(QComboBox* combo)
{
    // Removing the current item changes the current index, which would run the page's slots
    // halfway through. The loop runs from the end so that a removal does not shift the items still
    // to be visited.
    const QSignalBlocker blocker(combo);
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemData(i, kKeptRole).toBool())
            combo->removeItem(i);
}

// Selects the item of a stored code. A value the list does not hold (several
// codes, a code the list lacks) gets an item of its own, named as the table
// names it, so that the rule keeps it until the customer chooses otherwise.
void KeepStored(CmbData* combo, const std::string& value, const char* codeTable)
{
    // For a stored "0,1" and a list of single codes nothing matches, so a last item with the data
    // "0,1" is added and selected. ComposeRow later reads the same "0,1" back.
    if (combo->SetCurrentByData(value) == 0)
        return;
    combo->AddItem(std::string(), value);
    MarkKept(combo, combo->count() - 1, OptionSetTradeDefaultAmg::CellText(value, codeTable));
}

bool Chosen(const QComboBox* combo)
{
    return !ComboCurrentData(combo).empty();
}

std::string CurrentInstCode(const QComboBox* combo)
{
    // Instrument items are read through ItemInst, so the rule gets the prodCode and not the
    // caption on display.
    return CCmbInst::ItemInst(combo, combo->currentIndex()).prodCode;
}

}  // namespace

OptionSetTradeDefaultAmg::OptionSetTradeDefaultAmg(QWidget* parent)
    : OptionPageBase(parent), m_working(CTradeDefaultAmt::Instance())
{
    BuildForm();
    stackedWidget->setCurrentWidget(page);
    // The label is hidden along with the box, since it is a widget of its own and would stay
    // behind in the form row.
    cmb_bourse_id->hide();
    m_bourseLabel->hide();
    // The slots are not connected yet, so the first fill of the market, instrument and trade type
    // lists is started by hand.
    on_cmb_bourse_id_currentIndexChanged(cmb_bourse_id->currentIndex());
    cmb_bs->LoadCodeTable("b_buyorsell", true, true);
    cmb_kp->LoadCodeTable("b_offset_flag", true, true);
    cmb_long_short->LoadCodeTable("b_longorshort", true, true);
    tableWidget->InitColumns(CSysConfig::Instance().GetListIniPath(kListName).c_str());
    tableWidget->SetKeyColumn("bourse_id");
    // The table shows the rules in the order the order panel weighs them.
    tableWidget->setSortingEnabled(false);
    FillTable();
    // Connected last, so that filling the lists and the table above does not run the slots.
    QMetaObject::connectSlotsByName(this);
}

void OptionSetTradeDefaultAmg::BuildForm()
{
    setObjectName(QStringLiteral("OptionSetTradeDefaultAmg"));
    resize(kWidth, kHeight);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    stackedWidget = Named<QStackedWidget>(this, "stackedWidget");
    column->addWidget(stackedWidget);

    page = Named<QWidget>(stackedWidget, "page");
    auto* listColumn = new QVBoxLayout(page);
    auto* buttons = new QHBoxLayout();
    pushButton_add = Button(page, buttons, "pushButton_add", QStringLiteral("添加"));
    pushButton_modify = Button(page, buttons, "pushButton_modify", QStringLiteral("修改"));
    pushButton_del = Button(page, buttons, "pushButton_del", QStringLiteral("删除"));
    buttons->addStretch();
    listColumn->addLayout(buttons);
    tableWidget = Named<GtTableWidget>(page, "tableWidget");
    listColumn->addWidget(tableWidget);
    stackedWidget->addWidget(page);

    BuildEditor();
}

void OptionSetTradeDefaultAmg::BuildEditor()
{
    page_2 = Named<QWidget>(stackedWidget, "page_2");
    auto* editorColumn = new QVBoxLayout(page_2);
    auto* back = new QHBoxLayout();
    pushButton_back = Button(page_2, back, "pushButton_back", QStringLiteral("返回"));
    back->addStretch();
    editorColumn->addLayout(back);
    auto* fields = new QWidget(page_2);
    auto* form = new QFormLayout(fields);
    form->setVerticalSpacing(kFormSpacing);
    form->setContentsMargins(0, 0, 0, 0);
    cmb_bourse_id = new CmbExchange(fields, true);
    cmb_bourse_id->setObjectName(QStringLiteral("cmb_bourse_id"));
    m_bourseLabel = new QLabel(QStringLiteral("交易所："), fields);
    form->addRow(m_bourseLabel, cmb_bourse_id);
    cmb_market_id = Named<CCmbCodeTable>(fields, "cmb_market_id");
    form->addRow(QStringLiteral("市场类型："), cmb_market_id);
    cmb_inst_code = Named<CmbInstSimple>(fields, "cmb_inst_code");
    form->addRow(QStringLiteral("合约："), cmb_inst_code);
    // The four direction fields.
    const struct
    {
        // Points to the page's member, so that the loop below can create the widget and store it
        // there in one step.
        CCmbCodeTable** field;
        const char* name;
        const char* label;
    } directions[] = {{&cmb_exch_code, "cmb_exch_code", "交易类型："},
                      {&cmb_bs, "cmb_bs", "买卖方向："},
                      {&cmb_kp, "cmb_kp", "开平方向："},
                      {&cmb_long_short, "cmb_long_short", "多空方向："}};
    for (const auto& direction : directions) {
        *direction.field = Named<CCmbCodeTable>(fields, direction.name);
        form->addRow(QString::fromUtf8(direction.label), *direction.field);
    }
    spinBox_amt = Named<CusSpinBox>(fields, "spinBox_amt");
    // Qt's stock maximum for a spin box is 99, and setValue cuts to the range: a stored amount of
    // 500 would show, and be submitted, as 99.
    spinBox_amt->setRange(0, std::numeric_limits<int>::max());
    form->addRow(QStringLiteral("手数："), spinBox_amt);
    pushButton_5 = Named<QPushButton>(fields, "pushButton_5");
    pushButton_5->setText(QStringLiteral("提交"));
    // The cast picks the addRow overload for two widgets; a bare nullptr would be ambiguous.
    form->addRow(pushButton_5, static_cast<QWidget*>(nullptr));
    editorColumn->addWidget(fields, 1);
    stackedWidget->addWidget(page_2);
}

// ---- the two rules ----------------------------------------------------------

void OptionSetTradeDefaultAmg::ChosenTrading(std::string& bourse, std::string& market) const
{
    // A chosen instrument outranks the market list: its own bourse and market count. Without one,
    // the bourse is "01" and the market is the selected code, which may be empty.
    const InsInfo inst = CCmbInst::ItemInst(cmb_inst_code, cmb_inst_code->currentIndex());
    if (!inst.prodCode.empty()) {
        bourse = inst.bourseId;
        market = CInstMgr::Instance().GetMarketId(inst);
        return;
    }
    bourse = kBourse;
    market = ComboCurrentData(cmb_market_id);
}

bool OptionSetTradeDefaultAmg::OffsetAllowed() const
{
    std::string bourse;
    std::string market;
    ChosenTrading(bourse, market);
    // Bourse "01" with market "02" or with no market allows offset; "01" with "00" does not, nor
    // does bourse "03" with whatever market.
    return bourse != kBourse03 && market != "00" && market != "01";
}

void OptionSetTradeDefaultAmg::ApplyRuleM()
{
    // Rule M: open/close and long/short can be used only where the chosen trading allows offset.
    // It changes the enabled state alone; a value already selected stays.
    const bool allowed = OffsetAllowed();
    cmb_kp->setEnabled(allowed);
    cmb_long_short->setEnabled(allowed);
}

void OptionSetTradeDefaultAmg::ApplyRuleD()
{
    // Rule D: a rule is meant to name one direction, so the first field with a choice, in this
    // order, stays enabled and locks the other three. Choosing cmb_bs disables the trade type,
    // cmb_kp and cmb_long_short; setting it back to empty releases them.
    CCmbCodeTable* const directions[] = {cmb_exch_code, cmb_bs, cmb_kp, cmb_long_short};
    for (CCmbCodeTable* chosen : directions) {
        if (!Chosen(chosen))
            continue;
        for (CCmbCodeTable* field : directions)
            field->setEnabled(field == chosen);
        return;
    }
    // With no direction chosen, trade type and buy/sell are free, while the other two still depend
    // on rule M.
    cmb_exch_code->setEnabled(true);
    cmb_bs->setEnabled(true);
    ApplyRuleM();
}

// ---- the editor's lists -------------------------------------------------------

void OptionSetTradeDefaultAmg::FillInstruments(const std::string& market)
{
    std::vector<InsInfo> keys;
    CInstMgr::Instance().GetInstsByMarket(keys, kBourse, market, std::string());
    cmb_inst_code->Reload(keys, true);
}

// The types depend on what ChosenTrading returns, so the market and the instrument list have to be
// set before this call. The list is rebuilt from nothing, which also discards its selection and an
// item added by KeepStored.
void OptionSetTradeDefaultAmg::FillTradeTypes()
{
    std::string bourse;
    std::string market;
    ChosenTrading(bourse, market);
    cmb_exch_code->clear();
    cmb_exch_code->InsertEmptyItem(0);
    for (const auto& [code, caption] : Business::ListTradeTypes(bourse, market, true))
        cmb_exch_code->AddItem(caption, code);
}

// Index -1 selects no item at all. A field already at -1 emits no signal, so callers run
// ApplyRuleD themselves afterwards.
void OptionSetTradeDefaultAmg::ClearDirections()
{
    for (CCmbCodeTable* field : {cmb_exch_code, cmb_bs, cmb_kp, cmb_long_short})
        field->setCurrentIndex(-1);
}

void OptionSetTradeDefaultAmg::on_cmb_bourse_id_currentIndexChanged(int)
{
    {
        // The market list is emptied and refilled item by item; unblocked, its slot would refill
        // the other lists and clear the directions on the way.
        const QSignalBlocker blocker(cmb_market_id);
        cmb_market_id->LoadCodeTableFiltered("b_market_id", std::string(), true, true);
        if (Business::IsSgeBourse(kBourse))
            for (const char* market : {"02", "00", "01"})
                cmb_market_id->AddCode(market);
    }
    cmb_inst_code->clear();
    FillInstruments(std::string());
    FillTradeTypes();
    ApplyRuleM();
}

void OptionSetTradeDefaultAmg::on_cmb_market_id_currentIndexChanged(int)
{
    // The instruments are reloaded first because FillTradeTypes looks at the selected one.
    // Directions chosen for the former market are dropped, and rule D then sets the fields for the
    // new one.
    FillInstruments(ComboCurrentData(cmb_market_id));
    FillTradeTypes();
    ClearDirections();
    ApplyRuleD();
}

void OptionSetTradeDefaultAmg::on_cmb_inst_code_currentIndexChanged(int)
{
    ApplyRuleM();
}

void OptionSetTradeDefaultAmg::on_cmb_exch_code_currentIndexChanged(int)
{
    ApplyRuleD();
}

void OptionSetTradeDefaultAmg::on_cmb_bs_currentIndexChanged(int)
{
    ApplyRuleD();
}

void OptionSetTradeDefaultAmg::on_cmb_kp_currentIndexChanged(int)
{
    ApplyRuleD();
}

void OptionSetTradeDefaultAmg::on_cmb_long_short_currentIndexChanged(int)
{
    ApplyRuleD();
}

// ---- the table -------------------------------------------------------------------

QString OptionSetTradeDefaultAmg::CellText(const std::string& value, const char* codeTable)
{
    // One code gives its caption alone, several give each caption followed by a comma: without a
    // code table "a,b" becomes "a,b,", while "a," holds one code and becomes "a". An empty value
    // gives an empty cell.
    std::vector<std::string> codes;
    for (std::string& code : Util::Split(value, ",", true))
        if (!code.empty())
            codes.push_back(std::move(code));
    std::string text;
    for (const std::string& code : codes) {
        text += codeTable ? CCodeTableMgr::Instance().GetCodeDesc(codeTable, code) : code;
        if (codes.size() > 1)
            text += ",";
    }
    return QString::fromStdString(text);
}

void OptionSetTradeDefaultAmg::AppendTableRow(const TradeDefaultAmtRow& row)
{
    // The number stays valid while the cells are filled because sorting is off; a sorted table
    // could move the row after the first cell.
    const int n = tableWidget->rowCount();
    tableWidget->insertRow(n);
    for (const Field& field : kFields)
        tableWidget->SetCellQText(n, field.column, CellText(row.*(field.value), field.codeTable));
    tableWidget->SetCellInt(n, "amt", row.amt);
    // The row carries its rule's key, by which modify and delete find the rule in m_working, so
    // the row number need not match a position there.
    tableWidget->SetRowObject(n, row.Key(), Qt::UserRole);
}

void OptionSetTradeDefaultAmg::FillTable()
{
    tableWidget->ClearRows();
    for (const TradeDefaultAmtRow& row : m_working.Rows())
        AppendTableRow(row);
}

// ---- the buttons --------------------------------------------------------------------

void OptionSetTradeDefaultAmg::Message(const char* text)
{
    ShowMessageBox(this, QString::fromUtf8(text), QStringLiteral("提示"), false);
}

void OptionSetTradeDefaultAmg::on_pushButton_back_clicked()
{
    // Only the page changes: what was entered is not taken into m_working.
    stackedWidget->setCurrentWidget(page);
}

void OptionSetTradeDefaultAmg::on_pushButton_add_clicked()
{
    // The empty key makes submit add a rule, also when a modification was left through the back
    // button before.
    m_editKey.clear();
    stackedWidget->setCurrentWidget(page_2);
}

void OptionSetTradeDefaultAmg::on_pushButton_modify_clicked()
{
    const std::vector<int> rows = tableWidget->SelectedRows();
    if (rows.empty()) {
        Message("当前没有选中项！");
        return;
    }
    if (rows.size() > 1) {
        Message("目前选中多项，仅支持修改一项！");
        return;
    }
    const std::string key = tableWidget->RowData(rows.front(), Qt::UserRole).value<std::string>();
    const TradeDefaultAmtRow* found = m_working.Find(key);
    if (!found)
        return;
    const TradeDefaultAmtRow row = *found;
    // Every field shows the rule's value, also one its list does not hold,
    // so that modifying one field leaves the others as they were.
    for (QComboBox* field : {static_cast<QComboBox*>(cmb_market_id), static_cast<QComboBox*>(cmb_bs),
                             static_cast<QComboBox*>(cmb_kp), static_cast<QComboBox*>(cmb_long_short)})
        DropKept(field);
    {
        // The market slot is kept from running and its steps follow below by hand. They are thus
        // done once, and also when the stored market is already the selected one and no signal
        // would come.
        const QSignalBlocker blocker(cmb_market_id);
        KeepStored(cmb_market_id, row.market_id, "b_market_id");
    }
    FillInstruments(row.market_id);
    FillTradeTypes();
    ClearDirections();
    ApplyRuleD();
    // -2 reports that the list lacks the code. The instrument then gets an entry of its own with
    // the rule's bourse, so that submitting leaves the rule's instrument as it was.
    if (cmb_inst_code->SelectCode(row.inst_code) == -2) {
        InsInfo kept(row.inst_code);
        kept.bourseId = row.bourse_id;
        CCmbInst::AddInstItem(cmb_inst_code, kept);
        MarkKept(cmb_inst_code, cmb_inst_code->count() - 1, CellText(row.inst_code, nullptr));
    }
    // The directions are set after the lists are filled and cleared, since FillTradeTypes and
    // ClearDirections would wipe them.
    KeepStored(cmb_exch_code, row.exch_code, "exch_code");
    KeepStored(cmb_bs, row.bs, "b_buyorsell");
    KeepStored(cmb_kp, row.kp, "b_offset_flag");
    KeepStored(cmb_long_short, row.long_short, "b_longorshort");
    spinBox_amt->setValue(row.amt);
    // A selection that does not change the index runs no slot, so rule D is applied once more to
    // the final values. A rule with both bs and kp leaves only cmb_bs enabled of the two;
    // ComposeRow reads disabled fields as well, so kp is kept.
    ApplyRuleD();
    stackedWidget->setCurrentWidget(page_2);
    // The old key is remembered because the edited fields may give the rule a new one; the bourse
    // is remembered because the editor does not show it.
    m_editKey = key;
    m_editBourse = row.bourse_id;
}

void OptionSetTradeDefaultAmg::on_pushButton_del_clicked()
{
    std::vector<int> rows = tableWidget->SelectedRows();
    if (rows.empty()) {
        Message("当前没有选中项！");
        return;
    }
    // Sorted for the backward loop, and without repeats, since a row number met twice would remove
    // the row that moved up into its place.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (!AskYesNo(this, QStringLiteral("确认删除当前选中的所有行？"), QStringLiteral("确认")))
        return;
    // Bottom to top, so that a removal does not shift the rows still to come: of rows 1 and 3, row
    // 3 goes first and row 1 keeps its number.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const std::string key = tableWidget->RowData(*it, Qt::UserRole).value<std::string>();
        // The table row goes only when its rule was removed, which keeps the table and m_working
        // in step.
        if (m_working.Remove(key))
            tableWidget->removeRow(*it);
    }
    NotifyChanged();
}

TradeDefaultAmtRow OptionSetTradeDefaultAmg::ComposeRow() const
{
    TradeDefaultAmtRow row;
    // The exchange is never shown: a new rule is one of bourse "01", a
    // modified one keeps its own.
    row.bourse_id = m_editKey.empty() ? std::string(kBourse) : m_editBourse;
    row.market_id = ComboCurrentData(cmb_market_id);
    row.inst_code = CurrentInstCode(cmb_inst_code);
    row.exch_code = ComboCurrentData(cmb_exch_code);
    row.bs = ComboCurrentData(cmb_bs);
    row.kp = ComboCurrentData(cmb_kp);
    row.long_short = ComboCurrentData(cmb_long_short);
    row.amt = spinBox_amt->value();
    return row;
}

void OptionSetTradeDefaultAmg::on_pushButton_5_clicked()
{
    const TradeDefaultAmtRow row = ComposeRow();
    if (!m_editKey.empty()) {
        // The message is shown and the editor stays open when the rule to be changed is no longer
        // in m_working.
        if (!m_working.Find(m_editKey)) {
            Message("更新失败！");
            return;
        }
        // The rule may not take the key of another.
        if (row.Key() != m_editKey && m_working.Find(row.Key())) {
            Message("当前设置已存在！");
            return;
        }
        if (!m_working.Update(row, m_editKey)) {
            Message("更新失败！");
            return;
        }
    } else if (!m_working.Add(row)) {
        Message("当前设置已存在！");
        return;
    }
    stackedWidget->setCurrentWidget(page);
    // The table is rebuilt as a whole, because an update may change the rule's key, and the rows
    // must carry the current keys for the next modify or delete.
    FillTable();
    NotifyChanged();
}

void OptionSetTradeDefaultAmg::Save()
{
    CTradeDefaultAmt& rules = CTradeDefaultAmt::Instance();
    // Replaces the whole shared rule set rather than merging, so rules changed there since this
    // page was created are overwritten. The assignment has to come before Save, which works on the
    // shared instance.
    rules = m_working;
    rules.Save();
}
