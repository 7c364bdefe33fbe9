/*
 * Keeps a table of row editors and turns them into the detail list of a request. AddRow creates an
 * editor, places it in a new table row and records it in m_rows; that vector and the table must
 * stay in the same order, since deleting and RowEditor use one index for both. Editors announce
 * their variety to UpdateTips, which refreshes the three labels above the table. GetDetails runs
 * the row checks, the duplicate check and the total check in turn, and writes to the caller's list
 * only after all have passed.
 */
#include "client/storage/LendEntrInfo.h"

#include "client/comm/CAlmList.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/storage/EntrDetailKind.h"
#include "client/storage/LendEntrDetailDlg.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/StandardBoxes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdint>
#include <set>

namespace {

constexpr int kFormWidth = 674;
constexpr int kFormHeight = 292;
constexpr int kTopMargin = 5;
constexpr int kTipSpacing = 9;
constexpr int kTipGapWidth = 40;
constexpr int kTipGapHeight = 20;
// Enough digits that no weight of grams is written with an exponent.
constexpr int kTipPrecision = 15;
// Stands in all three tips when the variety is not found.
const char* const kNoTip = "-";

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

struct LendEntrInfo::Form
{
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* label = nullptr;
    QWidget* widgetTips = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* lbMinWeight = nullptr;
    QLabel* lbStep = nullptr;
    QLabel* lbUnit = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDel = nullptr;
    QTableWidget* tableWidget = nullptr;

    void setupUi(QWidget* form)
    {
        form->resize(kFormWidth, kFormHeight);
        form->setWindowTitle(QStringLiteral("Form"));
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setContentsMargins(0, kTopMargin, 0, 0);
        label = new QLabel(Text("申报明细"), form);
        label->setObjectName(QStringLiteral("label"));
        verticalLayout->addWidget(label);

        widgetTips = new QWidget(form);
        widgetTips->setObjectName(QStringLiteral("widgetTips"));
        horizontalLayout = new QHBoxLayout(widgetTips);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(kTipSpacing);
        // Creates one tip label and returns it, so that UpdateTips can replace its text later.
        auto tip = [this](const char* name, const char* text) {
            auto* l = new QLabel(Text(text), widgetTips);
            l->setObjectName(QLatin1String(name));
            // Tips show figures and code descriptions from the server.
            l->setTextFormat(Qt::PlainText);
            horizontalLayout_2->addWidget(l);
            return l;
        };
        auto gap = [this] {
            horizontalLayout_2->addItem(
                new QSpacerItem(kTipGapWidth, kTipGapHeight, QSizePolicy::Fixed, QSizePolicy::Minimum));
        };
        // The figures in these captions are placeholders; the first AddRow replaces them through
        // UpdateTips.
        lbMinWeight = tip("lbMinWeight", "最小还金重量：1000");
        gap();
        lbStep = tip("lbStep", "还金步长：1000");
        gap();
        lbUnit = tip("lbUnit", "还金单位：克");
        // The expanding spacer pushes the two buttons to the right edge.
        horizontalLayout_2->addItem(
            new QSpacerItem(kTipGapWidth, kTipGapHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnAdd = new QPushButton(Text("新增"), widgetTips);
        btnAdd->setObjectName(QStringLiteral("btnAdd"));
        horizontalLayout_2->addWidget(btnAdd);
        btnDel = new QPushButton(Text("删除"), widgetTips);
        btnDel->setObjectName(QStringLiteral("btnDel"));
        horizontalLayout_2->addWidget(btnDel);
        horizontalLayout->addLayout(horizontalLayout_2);
        verticalLayout->addWidget(widgetTips);

        tableWidget = new QTableWidget(form);
        tableWidget->setObjectName(QStringLiteral("tableWidget"));
        verticalLayout->addWidget(tableWidget);
    }
};

// Starts as a lend table without rows, which is why the delete button begins disabled.
LendEntrInfo::LendEntrInfo(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Form>()), m_kind(EntrDetailKind::kLend)
{
    ui->setupUi(this);
    CtrlUtl::SetOkStyle(ui->btnAdd);
    CtrlUtl::SetCancelStyle(ui->btnDel);
    // One stretched column without headers gives each editor the full width of the table.
    ui->tableWidget->setColumnCount(1);
    ui->tableWidget->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->tableWidget->horizontalHeader()->hide();
    ui->tableWidget->verticalHeader()->hide();
    ui->btnDel->setEnabled(false);
    connect(ui->btnAdd, &QPushButton::clicked, this, &LendEntrInfo::on_btnAdd_clicked);
    connect(ui->btnDel, &QPushButton::clicked, this, &LendEntrInfo::on_btnDel_clicked);
    connect(ui->tableWidget, &QTableWidget::cellClicked, this, &LendEntrInfo::on_tableWidget_cellClicked);
}

// Form has to be complete where unique_ptr deletes it, so the destructor is defined here.
LendEntrInfo::~LendEntrInfo() = default;

// Editors already present keep the kind they were built with, and the tips change only at the next
// UpdateTips. Set the kind before adding rows.
void LendEntrInfo::SetKind(int kind)
{
    m_kind = kind;
}

void LendEntrInfo::SetAcctNo(const std::string& acctNo)
{
    // The kept copy serves rows added later with copyAccount, so the account may be set before or
    // after them.
    m_acctNo = acctNo;
    for (LendEntrDetailDlg* row : m_rows)
        row->SetAcctNo(acctNo);
}

void LendEntrInfo::SetToolsVisible(bool visible)
{
    // Both buttons are children of widgetTips, so they go with it.
    ui->widgetTips->setVisible(visible);
}

LendEntrDetailDlg* LendEntrInfo::AddRow(const EntrDetailRow& row, bool readOnly, bool copyAccount)
{
    const int at = ui->tableWidget->rowCount();
    ui->tableWidget->insertRow(at);
    ui->tableWidget->setItem(at, 0, new QTableWidgetItem);
    // Created without a parent: setCellWidget below hands the editor to the table, which deletes
    // it with its row.
    auto* editor = new LendEntrDetailDlg(m_kind);
    editor->SetDetail(row, readOnly);
    ui->tableWidget->setCellWidget(at, 0, editor);
    // The row was inserted at the end, so pushing at the back gives the editor the same index as
    // its table row.
    m_rows.push_back(editor);
    if (copyAccount)
        editor->SetAcctNo(m_acctNo);
    // SetDetail ran before the connect below, so nothing it announced reached the table; this call
    // brings the tips up to date for the new row.
    UpdateTips(editor->GetVarietyId());
    connect(editor, &LendEntrDetailDlg::VarietyChanged, this, &LendEntrInfo::UpdateTips);
    return editor;
}

// The order matters: rows are checked one by one, then against each other, then summed, and the
// list is filled last so that a refusal leaves it untouched.
int LendEntrInfo::GetDetails(CAlmList& list, int32_t& totalWeight)
{
    if (m_rows.empty())
        return 0;
    // Stops at the first invalid row, so the user gets one message at a time.
    for (LendEntrDetailDlg* row : m_rows)
        if (!row->CheckInput())
            return -1;
    if (!CheckDuplicate())
        return -1;
    std::vector<EntrDetailRow> rows(m_rows.size());
    // Summed in 64 bits so the comparison with INT32_MAX can work. Two full rows give
    // 1,999,999,998 and fit; three give 2,999,999,997 and are refused.
    int64_t total = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->GetDetail(rows[i]);
        total += rows[i].weight;
    }
    // Rows of up to 999,999,999 grams each can sum beyond what the total's
    // field holds: such an application is refused whole, never sent with
    // a smaller total.
    if (total > INT32_MAX) {
        ShowInfoBox(this, Text(kTotalTooLargeMessage), Text("提示"));
        return -1;
    }
    for (const EntrDetailRow& row : rows) {
        CAlmList child;
        // The order of the values is part of the contract stated for GetDetails; the weight goes
        // as decimal text.
        child.AddValue(std::string());
        child.AddValue(row.acct_no);
        child.AddValue(row.stor_id);
        child.AddValue(row.variety_id);
        child.AddValue(std::to_string(row.weight));
        list.AddChild(child);
    }
    // The cast loses nothing: larger totals have returned above, and CheckInput let only positive
    // weights through.
    totalWeight = static_cast<int32_t>(total);
    return static_cast<int>(m_rows.size());
}

// Compares what the editors hold now and does not validate them, so GetDetails calls it after
// CheckInput has passed for every row.
bool LendEntrInfo::CheckDuplicate()
{
    std::set<std::string> keys;
    for (LendEntrDetailDlg* editor : m_rows) {
        EntrDetailRow row;
        editor->GetDetail(row);
        // The separators keep different fields from running together: without them "A1" with "2"
        // would equal "A" with "12". insert reports false in `second` when the key is already
        // there.
        if (!keys.insert(row.acct_no + "|" + row.variety_id + "|" + row.stor_id).second) {
            ShowInfoBox(this, Text(kDuplicateMessage), Text("提示"));
            return false;
        }
    }
    return true;
}

// Each tip starts as the dash and is replaced only when the variety is found, so no figures of an
// earlier variety stay behind.
void LendEntrInfo::UpdateTips(const std::string& varietyId)
{
    QString minimum = Text(kNoTip);
    QString step = Text(kNoTip);
    QString unit = Text(kNoTip);
    if (const VarietyInfo* variety = CVarietyMgr::Instance().FindVariety(varietyId, true)) {
        const EntrDetailKind::Texts& texts = EntrDetailKind::Of(m_kind);
        // With the default six digits, 1234567 would read 1.23457e+06; here it stays 1234567, and
        // 1000.0 shows as 1000.
        minimum = Text(texts.minimumTip).arg(QString::number(variety->min_pickup, 'g', kTipPrecision));
        step = Text(texts.stepTip).arg(QString::number(variety->pickup_base, 'g', kTipPrecision));
        unit = Text("单位:%1").arg(QString::fromStdString(
            CCodeTableMgr::Instance().GetCodeDesc("b_exch_unit", variety->weight_unit)));
    }
    ui->lbMinWeight->setText(minimum);
    ui->lbStep->setText(step);
    ui->lbUnit->setText(unit);
}

void LendEntrInfo::on_btnAdd_clicked()
{
    // The new row is editable and takes the kept account.
    AddRow(EntrDetailRow(), false, true);
    if (m_rows.size() >= 2)
        ui->btnDel->setEnabled(true);
}

void LendEntrInfo::on_btnDel_clicked()
{
    // currentRow is -1 when no cell is current, and the click is then ignored.
    const int row = ui->tableWidget->currentRow();
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // The table deletes the row's editor with its row.
    m_rows.erase(m_rows.begin() + row);
    // The pointer has left m_rows by now, so the vector never holds a deleted editor.
    ui->tableWidget->removeRow(row);
    if (m_rows.size() < 2)
        ui->btnDel->setEnabled(false);
}

// AddRow itself leaves the delete button alone, so rows added by code make it available only once
// a cell is clicked.
void LendEntrInfo::on_tableWidget_cellClicked(int row, int)
{
    ui->btnDel->setEnabled(m_rows.size() >= 2 && row >= 0);
}

int LendEntrInfo::RowCount() const { return static_cast<int>(m_rows.size()); }
LendEntrDetailDlg* LendEntrInfo::RowEditor(int row) const
{
    // Gives null for an index outside the rows. A returned editor lives only as long as its table
    // row.
    return row >= 0 && row < RowCount() ? m_rows[static_cast<size_t>(row)] : nullptr;
}
QTableWidget* LendEntrInfo::Table() const { return ui->tableWidget; }
QPushButton* LendEntrInfo::AddButton() const { return ui->btnAdd; }
QPushButton* LendEntrInfo::DelButton() const { return ui->btnDel; }
QLabel* LendEntrInfo::MinWeightTip() const { return ui->lbMinWeight; }
QLabel* LendEntrInfo::StepTip() const { return ui->lbStep; }
QLabel* LendEntrInfo::UnitTip() const { return ui->lbUnit; }
