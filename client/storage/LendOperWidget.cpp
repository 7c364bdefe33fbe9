/*
 * Builds a strip of flat buttons for one list row and turns each click into a signal carrying that
 * row's number. The button set, read once in the constructor, decides which buttons are hidden,
 * while SetEnabledButtons can be called again whenever the row's state changes. Hiding and
 * enabling are independent: enabling a hidden button does not bring it back. The strip performs no
 * action itself; whoever connects to its signals does.
 */
#include "client/storage/LendOperWidget.h"

#include "client/storage/FlowButtons.h"
#include "client/ui/CtrlUtl.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVariant>

namespace {

constexpr int kFormWidth = 624;
constexpr int kFormHeight = 32;
constexpr int kSpacing = 3;
constexpr int kSideMargin = 5;

}  // namespace

// The buttons belong to the Qt parent; these pointers only give access to them.
struct LendOperWidget::Form
{
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnView = nullptr;
    QPushButton* btnModify = nullptr;
    QPushButton* btnSubmit = nullptr;
    QPushButton* btnRevoke = nullptr;
    QPushButton* btnPayback = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnDel = nullptr;

    void setupUi(QWidget* form)
    {
        form->resize(kFormWidth, kFormHeight);
        form->setWindowTitle(QStringLiteral("Form"));
        horizontalLayout = new QHBoxLayout(form);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(kSpacing);
        horizontalLayout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
        // Each entry ties a Form member to its object name and caption, so one loop can create the
        // buttons and fill the members. The order of the entries is the order on screen, from left
        // to right.
        const struct
        {
            QPushButton* Form::*button;
            const char* name;
            const char* caption;
        } buttons[] = {
            {&Form::btnView, "btnView", "查看"},       {&Form::btnModify, "btnModify", "修改"},
            {&Form::btnSubmit, "btnSubmit", "提交"},   {&Form::btnRevoke, "btnRevoke", "撤销"},
            {&Form::btnPayback, "btnPayback", "还金"}, {&Form::btnCancel, "btnCancel", "注销"},
            {&Form::btnDel, "btnDel", "删除"},
        };
        for (const auto& b : buttons) {
            auto* button = new QPushButton(QString::fromUtf8(b.caption), form);
            button->setObjectName(QLatin1String(b.name));
            button->setFlat(true);
            horizontalLayout->addWidget(button);
            // Stores the new button in the member the entry points to; for the first entry this
            // sets btnView.
            this->*b.button = button;
        }
    }
};

// The row number is fixed here and has no setter, so a strip goes on reporting it even if the
// list's rows shift.
LendOperWidget::LendOperWidget(int buttonSet, int row, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Form>()), m_buttonSet(buttonSet), m_row(row)
{
    ui->setupUi(this);
    setProperty(CtrlUtl::kTypeProperty, QStringLiteral("default_3"));
    // Connected one by one rather than by object name: a list builds one
    // strip per row, and the name search costs more than the strip itself.
    connect(ui->btnView, &QPushButton::clicked, this, &LendOperWidget::on_btnView_clicked);
    connect(ui->btnModify, &QPushButton::clicked, this, &LendOperWidget::on_btnModify_clicked);
    connect(ui->btnSubmit, &QPushButton::clicked, this, &LendOperWidget::on_btnSubmit_clicked);
    connect(ui->btnRevoke, &QPushButton::clicked, this, &LendOperWidget::on_btnRevoke_clicked);
    connect(ui->btnPayback, &QPushButton::clicked, this, &LendOperWidget::on_btnPayback_clicked);
    connect(ui->btnCancel, &QPushButton::clicked, this, &LendOperWidget::on_btnCancel_clicked);
    connect(ui->btnDel, &QPushButton::clicked, this, &LendOperWidget::on_btnDel_clicked);
    const unsigned hidden = FlowButtons::HiddenButtons(buttonSet);
    // Walks the mask one bit at a time. This relies on kView being the lowest and kDel the highest
    // bit, with a button for each bit between, because Button returns null for a value it does not
    // know.
    for (unsigned b = FlowButtons::kView; b <= FlowButtons::kDel; b <<= 1)
        if (hidden & b)
            Button(b)->hide();
}

// Placed here because deleting the Form needs its full definition.
LendOperWidget::~LendOperWidget() = default;

// Takes exactly one flag. Zero or a combination of flags matches no case and gives null, so
// callers must not pass a whole mask.
QPushButton* LendOperWidget::Button(unsigned button) const
{
    switch (button) {
    case FlowButtons::kView: return ui->btnView;
    case FlowButtons::kModify: return ui->btnModify;
    case FlowButtons::kSubmit: return ui->btnSubmit;
    case FlowButtons::kRevoke: return ui->btnRevoke;
    case FlowButtons::kPayback: return ui->btnPayback;
    case FlowButtons::kCancel: return ui->btnCancel;
    case FlowButtons::kDel: return ui->btnDel;
    default: return nullptr;
    }
}

// These setters change only the enabled state; visibility stays as the constructor left it.
void LendOperWidget::SetModifyEnabled(bool enabled) { ui->btnModify->setEnabled(enabled); }
void LendOperWidget::SetSubmitEnabled(bool enabled) { ui->btnSubmit->setEnabled(enabled); }
void LendOperWidget::SetRevokeEnabled(bool enabled) { ui->btnRevoke->setEnabled(enabled); }
void LendOperWidget::SetPaybackEnabled(bool enabled) { ui->btnPayback->setEnabled(enabled); }
void LendOperWidget::SetCancelEnabled(bool enabled) { ui->btnCancel->setEnabled(enabled); }
void LendOperWidget::SetDelEnabled(bool enabled) { ui->btnDel->setEnabled(enabled); }

// The mask is the complete state, not a change to it: a flag left out disables its button. kModify
// | kSubmit enables those two and disables the other four.
void LendOperWidget::SetEnabledButtons(unsigned buttons)
{
    SetModifyEnabled(buttons & FlowButtons::kModify);
    SetSubmitEnabled(buttons & FlowButtons::kSubmit);
    SetRevokeEnabled(buttons & FlowButtons::kRevoke);
    SetPaybackEnabled(buttons & FlowButtons::kPayback);
    SetCancelEnabled(buttons & FlowButtons::kCancel);
    SetDelEnabled(buttons & FlowButtons::kDel);
}

void LendOperWidget::on_btnRevoke_clicked() { emit BtnRevokeClicked(m_row); }
void LendOperWidget::on_btnSubmit_clicked() { emit BtnSubmitClicked(m_row); }
void LendOperWidget::on_btnCancel_clicked() { emit BtnCancelClicked(m_row); }
// The payback button reports through BtnReturnClicked, the one signal here not named after its
// button.
void LendOperWidget::on_btnPayback_clicked() { emit BtnReturnClicked(m_row); }
void LendOperWidget::on_btnDel_clicked() { emit BtnDelClicked(m_row); }
void LendOperWidget::on_btnModify_clicked() { emit BtnModifyClicked(m_row); }
void LendOperWidget::on_btnView_clicked() { emit BtnViewClicked(m_row); }
