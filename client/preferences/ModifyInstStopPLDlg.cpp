/*
 * Builds the tick editor's form by hand and turns its fields into a setting only when the confirm
 * button passes its checks. A new dialog is in add mode; modify mode needs both SetMode, which
 * changes the captions and locks the combo box, and the three-argument SetData, which sets m_add,
 * the flag the click handler branches on. Both SetData overloads end in Refresh, which copies
 * m_inst and m_setting into the widgets. A confirmed click goes the other way, from the widgets
 * into those two members, and then accepts.
 */
#include "client/preferences/ModifyInstStopPLDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

#include <algorithm>
#include <string>

#include "client/settings/CTextMgr.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/StandardBoxes.h"

namespace {

constexpr int kWidth = 373;
constexpr int kHeight = 191;
const char* const kBourse = "01";
const char* const kMarket = "02";

QLabel* RightLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The range also clamps what Refresh puts in: a setting of 150000 shows as 100000, and a confirmed
// click then takes 100000.
QSpinBox* Ticks(QWidget* parent, const char* name)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(0, ModifyInstStopPLDlg::kMaxTicks);
    return spin;
}

// The caption is its own lookup key, so changing the wording at a call also changes which entry is
// looked up.
QString InfoText(const char* key)
{
    return CTextMgr::Instance().GetQText(QString::fromUtf8(key), QStringLiteral("Info"));
}

void Tip(QWidget* parent, const QString& text)
{
    ShowInfoBox(parent, text, QStringLiteral("提示"));
}

}  // namespace

ModifyInstStopPLDlg::ModifyInstStopPLDlg(QWidget* parent) : QDialog(parent)
{
    BuildForm();
    setWindowFlags((windowFlags() | Qt::WindowCloseButtonHint) & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("添加品种止盈止损"));
    comboBox->SetFilter(kBourse, CCmbInst::kGroupsThenTable, kMarket, false, true);
    comboBox->Reload();
    m_dysLabel->hide();
    m_editDys->hide();
    Refresh();
    // Needs the object names given in BuildForm: it ties each button's clicked signal to the slot
    // named on_<object name>_clicked. Renaming only the button or only the slot breaks the link at
    // run time, not at compile time.
    QMetaObject::connectSlotsByName(this);
}

void ModifyInstStopPLDlg::BuildForm()
{
    setObjectName(QStringLiteral("ModifyInstStopPLDlg"));
    resize(kWidth, kHeight);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->addWidget(RightLabel(this, "label", QStringLiteral("合约")), 0, 0);
    comboBox = new CCmbInst(this);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->setEditable(false);
    grid->addWidget(comboBox, 0, 1);
    grid->addWidget(RightLabel(this, "label_2", QStringLiteral("止损调整价位")), 1, 0);
    m_editLoss = Ticks(this, "m_editLoss");
    grid->addWidget(m_editLoss, 1, 1);
    grid->addWidget(RightLabel(this, "label_3", QStringLiteral("止盈调整价位")), 2, 0);
    m_editProfit = Ticks(this, "m_editProfit");
    grid->addWidget(m_editProfit, 2, 1);
    m_dysLabel = RightLabel(this, "label_4", QStringLiteral("追踪止损调整价位"));
    grid->addWidget(m_dysLabel, 3, 0);
    m_editDys = Ticks(this, "m_editDys");
    grid->addWidget(m_editDys, 3, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushButton = new QPushButton(QStringLiteral("添加"), this);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    buttons->addWidget(pushButton);
    pushButton_2 = new QPushButton(QStringLiteral("取消"), this);
    pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
    buttons->addWidget(pushButton_2);
    grid->addLayout(buttons, 4, 0, 1, 2);
}

void ModifyInstStopPLDlg::SetMode(bool modify)
{
    setWindowTitle(InfoText(modify ? "修改品种止盈止损" : "添加品种止盈止损"));
    pushButton->setText(InfoText(modify ? "修改" : "添加"));
    comboBox->setEnabled(!modify);
}

// Leaves m_inst and m_setting as they are, so Refresh shows what they already hold.
void ModifyInstStopPLDlg::SetData(bool add, const std::vector<InsInfo>& existing)
{
    m_add = add;
    m_existing = existing;
    Refresh();
}

void ModifyInstStopPLDlg::SetData(bool add, const InsInfo& inst, const StopPLInstSetting& setting)
{
    m_add = add;
    m_inst = inst;
    m_setting = setting;
    Refresh();
}

void ModifyInstStopPLDlg::Refresh()
{
    m_editLoss->setValue(m_setting.StopLossAjust);
    m_editProfit->setValue(m_setting.StopProfitAjust);
    m_editDys->setValue(m_setting.DysAjust);
    // Without an instrument the combo box keeps its own selection.
    if (!m_inst.prodCode.empty())
        comboBox->SelectInst(m_inst);
    m_editDys->setValue(0);
}

void ModifyInstStopPLDlg::on_pushButton_clicked()
{
    if (m_add) {
        // The entry's instrument key: the manager finds the setting by it.
        const InsInfo chosen = comboBox->CurrentInst();
        if (chosen.prodCode.empty()) {
            Tip(this, QStringLiteral("请选择合约"));
            comboBox->setFocus();
            return;
        }
        // Only prodCode is compared; an entry with the same code counts as listed whatever its
        // bourseId.
        const bool listed = std::any_of(m_existing.begin(), m_existing.end(),
                                        [&chosen](const InsInfo& inst) { return inst.prodCode == chosen.prodCode; });
        if (listed) {
            Tip(this, QStringLiteral("当前合约已存在设置，请更换合约"));
            comboBox->setFocus();
            return;
        }
        // Takes over just the code of the chosen entry. This happens before the ticks are checked,
        // so a refusal below leaves m_inst set; the next click in add mode picks it again.
        m_inst = InsInfo(chosen.prodCode);
        m_inst.bourseId = kBourse;
    }
    // Edits a copy: refused ticks leave m_setting untouched, and members without a field here
    // carry over.
    StopPLInstSetting edited = m_setting;
    edited.StopProfitAjust = m_editProfit->value();
    edited.StopLossAjust = m_editLoss->value();
    // The trailing stop-loss has no visible field: a modified setting keeps
    // its own, a new one has none.
    if (m_add)
        edited.DysAjust = 0;
    // The boxes cannot go below 0, so profit and loss cannot cancel out. In modify mode the kept
    // trailing ticks count too: 0, 0 and 5 pass, while 0, 0 and 0 are refused.
    if (edited.StopProfitAjust + edited.StopLossAjust + edited.DysAjust == 0) {
        Tip(this, QStringLiteral("调整价位不能全部为0"));
        m_editLoss->setFocus();
        return;
    }
    QString summary = tr("品种") + QString::fromStdString(m_inst.prodCode) + QLatin1Char('\n');
    const auto line = [](const QString& what, int ticks) {
        return tr("设置了") + what + tr("调整价位为") + QString::number(ticks) + QLatin1Char('\n');
    };
    // A kind with 0 ticks gets no line: loss 10 and profit 0 give the instrument line and the
    // stop-loss line only.
    if (edited.StopLossAjust != 0)
        summary += line(QStringLiteral("止损"), edited.StopLossAjust);
    if (edited.StopProfitAjust != 0)
        summary += line(QStringLiteral("止盈"), edited.StopProfitAjust);
    // Stored before accept, so that GetResult has the new ticks once the modal run returns.
    m_setting = edited;
    Tip(this, summary);
    accept();
}

// Closing a shown QDialog rejects it, so the caller's modal run does not end accepted.
void ModifyInstStopPLDlg::on_pushButton_2_clicked()
{
    close();
}
