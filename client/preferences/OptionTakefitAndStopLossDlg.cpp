/*
 * Loads the stop-profit and stop-loss settings from CStopPLMgr into widgets and hands them back on
 * Save. The table's cells are the only store of the edits per instrument: FillRow writes a setting
 * as text, ReadRow parses it back, and RowsAsSettings gathers the rows into the manager's map.
 * Adding and modifying run ModifyInstStopPLDlg and put its result into the table; deleting removes
 * the row after a question. The manager is not touched before Save.
 */
#include "client/preferences/OptionTakefitAndStopLossDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <vector>

#include "client/preferences/ModifyInstStopPLDlg.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

namespace {

constexpr int kWidth = 837;
constexpr int kHeight = 518;
constexpr int kBlockSpacing = 9;
constexpr int kSpinMinWidth = 100;
// The table has no cell for the bourse, so this value is set on every instrument read back from a
// row.
const char* const kBourse = "01";
const char* const kListName = "StopPL";
// FillRow and ReadRow address cells by these keys and not by position, so the columns may change
// places, but the keys must match those of the list's ini file.
const char* const kIdColumn = "instID";
const char* const kLossColumn = "Loss";
const char* const kProfitColumn = "surplus";
const char* const kTrailingColumn = "FollowLoss";

QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QString TipText(const char* key, const char* def)
{
    return QString::fromStdString(CTextMgr::Instance().GetTipText(key, def));
}

// A cell as a decimal integer; an empty or other text is 0.
int TicksOf(const QString& text)
{
    // Surrounding blanks are dropped, so " 12 " gives 12, while "1.5" or a number too large for an
    // int fails and gives 0.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

OptionTakefitAndStopLossDlg::OptionTakefitAndStopLossDlg(QWidget* parent) : OptionPageBase(parent)
{
    BuildForm();
    const CStopPLMgr& stops = CStopPLMgr::Instance();
    // Has to precede setValue below: a new spin box ends at 99, so a stored 500 would be cut to
    // 99.
    spinBox->setRange(0, kMaxAdjustTicks);
    {
        const QSignalBlocker blocker(checkBox);
        checkBox->setChecked(stops.IsServerMode());
    }
    m_cmbPriceType->addItem(QStringLiteral("每笔开仓成交价"), 0);
    // Save stores the index and not the item data, so the order of the two entries is part of the
    // stored format: 0 for the first, 1 for the second.
    m_cmbAskPriceType->addItem(QStringLiteral("最新价"), 0);
    m_cmbAskPriceType->addItem(QStringLiteral("买卖价"), 1);
    // The columns must exist before the rows are filled, since the cells are found by column key.
    tableWidget->InitColumns(CSysConfig::Instance().GetListIniPath(kListName).c_str());
    tableWidget->SetKeyColumn(kIdColumn);
    // New rows stay at the bottom while the dialog is open.
    tableWidget->setSortingEnabled(false);
    m_storedBaseType = stops.GetBasePriceType();
    // A base the page does not offer shows no entry (index 1 does not exist).
    m_cmbPriceType->setCurrentIndex(m_storedBaseType != 0 ? 1 : 0);
    m_cmbAskPriceType->setCurrentIndex(stops.GetOrderPriceType() != 0 ? 1 : 0);
    spinBox->setValue(stops.GetAdjustTicks());
    // Though hidden, the box still carries the server mode from the manager to Save, so it must be
    // filled and kept.
    checkBox->hide();
    for (const auto& [inst, setting] : stops.GetInstSettings()) {
        const int row = tableWidget->rowCount();
        // The row is appended empty and then filled by its index, which stays valid through the
        // four cell writes because sorting is off.
        tableWidget->insertRow(row);
        FillRow(row, inst, setting);
    }
    // Connected after the filling: building the page announces nothing.
    connect(m_cmbAskPriceType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OptionPageBase::NotifyChanged);
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &OptionPageBase::NotifyChanged);
    // Connects the three buttons to their slots by object name, so BuildForm must have run.
    QMetaObject::connectSlotsByName(this);
}

// The labels and fields of the first three lines read as one sentence running across them, so a
// change to one label's wording has to fit its neighbours.
void OptionTakefitAndStopLossDlg::BuildForm()
{
    setObjectName(QStringLiteral("OptionTakefitAndStopLossDlg"));
    resize(kWidth, kHeight);
    auto* column = new QVBoxLayout(this);
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("widget"));
    auto* lines = new QVBoxLayout(block);
    lines->setSpacing(kBlockSpacing);
    lines->setContentsMargins(0, 0, 0, 0);

    auto* first = new QHBoxLayout();
    first->addWidget(Label(block, "label", QStringLiteral("以下指定品种或合约开仓委托成交时，将以")));
    m_cmbPriceType = new QComboBox(block);
    m_cmbPriceType->setObjectName(QStringLiteral("m_cmbPriceType"));
    first->addWidget(m_cmbPriceType, 1);
    first->addWidget(Label(block, "label_2", QStringLiteral("调整指定个价位作")));
    lines->addLayout(first);

    auto* second = new QHBoxLayout();
    second->addWidget(Label(block, "label_3", QStringLiteral("为触发价自动生成平仓条件单，平仓报单价为：")));
    m_cmbAskPriceType = new QComboBox(block);
    m_cmbAskPriceType->setObjectName(QStringLiteral("m_cmbAskPriceType"));
    second->addWidget(m_cmbAskPriceType, 1);
    lines->addLayout(second);

    auto* third = new QHBoxLayout();
    third->addWidget(Label(block, "label_4", QStringLiteral("调整")));
    spinBox = new QSpinBox(block);
    spinBox->setObjectName(QStringLiteral("spinBox"));
    spinBox->setMinimumWidth(kSpinMinWidth);
    third->addWidget(spinBox);
    third->addWidget(Label(block, "label_5", QStringLiteral("个价位。")));
    third->addStretch();
    lines->addLayout(third);

    lines->addWidget(Label(block, "label_6", QStringLiteral("注：以上设置对所有止盈止损的品种有效")));
    lines->addWidget(Label(block, "label_7",
                           QStringLiteral("调整价位提示：1个调整价位对应该品种的价格最小变动单位。如，白银延期的1个调整")));
    lines->addWidget(Label(block, "label_8",
                           QStringLiteral("价位为1元，黄金延期TD的1个调整价位为0.01元，黄金延期TN的1个调整价位为0.05元。")));
    lines->addWidget(Label(block, "label_10",
                           QStringLiteral("止盈止损预埋单提示：开仓报单成交后，系统会按照设置同时报出止盈止损预埋单。当持")));
    lines->addWidget(
        Label(block, "label_11", QStringLiteral("仓被部分或全部平仓后，请按需手动修改或删除原止盈止损预埋单。")));
    auto* rule = new QFrame(block);
    rule->setObjectName(QStringLiteral("line"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    lines->addWidget(rule);
    checkBox = new QCheckBox(QStringLiteral("使用服务器条件单止盈止损（平仓报单价为调整0个价位时无效）"), block);
    checkBox->setObjectName(QStringLiteral("checkBox"));
    lines->addWidget(checkBox);
    column->addWidget(block);

    tableWidget = new GtTableWidget(this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    // Modify and Delete work on a single row, the one CurrentRow returns.
    tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(tableWidget, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    // Each name must match an on_<name>_clicked slot; a mismatch leaves the button without effect.
    const auto button = [this, buttons](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    pushButton = button("pushButton", QStringLiteral("增加"));
    modefy_btn = button("modefy_btn", QStringLiteral("修改"));
    cancel_btn = button("cancel_btn", QStringLiteral("删除"));
    column->addLayout(buttons);
}

// Works for new and existing rows alike, as it overwrites all four cells. The row must already
// exist.
void OptionTakefitAndStopLossDlg::FillRow(int row, const InsInfo& inst, const StopPLInstSetting& setting)
{
    tableWidget->SetCellText(row, kIdColumn, inst.prodCode);
    tableWidget->SetCellText(row, kLossColumn, std::to_string(setting.StopLossAjust));
    tableWidget->SetCellText(row, kProfitColumn, std::to_string(setting.StopProfitAjust));
    tableWidget->SetCellText(row, kTrailingColumn, std::to_string(setting.DysAjust));
}

void OptionTakefitAndStopLossDlg::ReadRow(int row, InsInfo& inst, StopPLInstSetting& setting) const
{
    // Assigns a whole new object, so nothing the caller's instrument held before survives.
    inst = InsInfo(tableWidget->CellText(row, kIdColumn).toStdString());
    inst.bourseId = kBourse;
    setting.StopProfitAjust = TicksOf(tableWidget->CellText(row, kProfitColumn));
    setting.StopLossAjust = TicksOf(tableWidget->CellText(row, kLossColumn));
    setting.DysAjust = TicksOf(tableWidget->CellText(row, kTrailingColumn));
}

void OptionTakefitAndStopLossDlg::SelNull()
{
    ShowInfoBox(this, TipText("SelNull", "当前没有选中项！"), QStringLiteral("提示"));
}

void OptionTakefitAndStopLossDlg::on_pushButton_clicked()
{
    ModifyInstStopPLDlg editor;
    editor.SetMode(false);
    std::vector<InsInfo> listed;
    // The instruments already in the table are collected and passed to the editor, including those
    // added since the page was opened and not yet saved.
    for (int row = 0; row < tableWidget->rowCount(); ++row) {
        InsInfo inst(tableWidget->CellText(row, kIdColumn).toStdString());
        inst.bourseId = kBourse;
        listed.push_back(inst);
    }
    editor.SetData(true, listed);
    // Leaving the editor in another way changes no row and announces no edit.
    if (editor.exec() != QDialog::Accepted)
        return;
    // The count before the insertion is the index of the new row: with 3 rows, numbered 0 to 2,
    // the new one is row 3.
    const int row = tableWidget->rowCount();
    tableWidget->insertRow(row);
    FillRow(row, editor.GetInst(), editor.GetResult());
    NotifyChanged();
}

void OptionTakefitAndStopLossDlg::on_modefy_btn_clicked()
{
    const int row = tableWidget->CurrentRow();
    // A negative row means that nothing is selected, and the customer is told so instead of an
    // editor opening.
    if (row < 0) {
        SelNull();
        return;
    }
    ModifyInstStopPLDlg editor;
    editor.SetMode(true);
    InsInfo inst;
    StopPLInstSetting setting;
    ReadRow(row, inst, setting);
    editor.SetData(false, inst, setting);
    if (editor.exec() != QDialog::Accepted)
        return;
    // The row number taken before the editor opened is still right, because the modal editor keeps
    // the customer from changing the table meanwhile.
    FillRow(row, editor.GetInst(), editor.GetResult());
    NotifyChanged();
}

void OptionTakefitAndStopLossDlg::on_cancel_btn_clicked()
{
    const int row = tableWidget->CurrentRow();
    if (row < 0) {
        SelNull();
        return;
    }
    QMessageBox question(QMessageBox::Question, TipText("Tips", "提示"), TipText("IsDel", "确定删除？"),
                         QMessageBox::Yes | QMessageBox::No, this);
    // Only the captions change; exec still returns the standard button values, so the comparison
    // with Yes holds.
    question.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    question.button(QMessageBox::No)->setText(QStringLiteral("否"));
    question.setWindowModality(Qt::WindowModal);
    // Anything but Yes, closing the box included, keeps the row.
    if (question.exec() != QMessageBox::Yes)
        return;
    tableWidget->removeRow(row);
    NotifyChanged();
}

// Reads the cells as they are now, so a deleted instrument is simply absent from the map and an
// unreadable tick count arrives as 0.
CStopPLMgr::InstSettings OptionTakefitAndStopLossDlg::RowsAsSettings() const
{
    CStopPLMgr::InstSettings settings;
    for (int row = 0; row < tableWidget->rowCount(); ++row) {
        InsInfo inst;
        StopPLInstSetting setting;
        ReadRow(row, inst, setting);
        settings[inst] = setting;
    }
    return settings;
}

void OptionTakefitAndStopLossDlg::Save()
{
    CStopPLMgr& stops = CStopPLMgr::Instance();
    // While the base combo shows no entry the stored base stays what it was.
    const int baseType = m_cmbPriceType->currentIndex() < 0 ? m_storedBaseType : m_cmbPriceType->currentIndex();
    // The common settings go first, then the instruments; ReadSetting comes last so that the
    // manager reads back both parts.
    stops.WriteStopPLSetting(baseType, m_cmbAskPriceType->currentIndex(), spinBox->value(), checkBox->isChecked());
    stops.WriteInstSetting(RowsAsSettings());
    stops.ReadSetting();
}
