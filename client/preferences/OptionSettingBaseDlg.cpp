/*
 * Builds the dialog's widgets in code, gives them the object names by which Qt finds the on_...
 * slots, and turns the buttons into calls of the subclass's SaveAll. The constructor builds the
 * form first, then styles and connects it, and subscribes to the page-changed message last; the
 * destructor withdraws that subscription. OK and Apply both ask CanSave before SaveAll. OK then
 * closes the dialog, while Apply leaves it open and disables itself until the next page-changed
 * message.
 */
#include "client/preferences/OptionSettingBaseDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTreeWidget>

#include "client/comm/CMessageBus.h"
#include "client/comm/QueuedCall.h"
#include "client/preferences/PreferencesBusMsg.h"
#include "client/ui/CtrlUtl.h"

namespace {

constexpr int kTreeMinWidth = 360;
constexpr int kVerticalSpacing = 6;
constexpr int kSpacerWidth = 40;
constexpr int kSpacerHeight = 20;

// The order of the calls is the order of the buttons from left to right, and the name must match
// the on_<name>_clicked slot that serves the button.
QPushButton* Button(QWidget* parent, QHBoxLayout* layout, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}

}  // namespace

OptionSettingBaseDlg::OptionSettingBaseDlg(QWidget* parent) : BaseDialog(parent)
{
    BuildForm();
    resetLayout(this);
    setWindowTitle(QStringLiteral("系统设置"));
    resize(kWidth, kHeight);
    CtrlUtl::SetOkStyle(btnOk);
    CtrlUtl::SetCancelStyle(btnCancel);
    btnApply->setEnabled(false);
    // Must follow BuildForm: the children are looked up by object name, so a renamed widget would
    // lose its slot without a compile error.
    QMetaObject::connectSlotsByName(this);
    // Subscribed once the form exists, because OnMessage uses btnApply.
    CMessageBus::Instance().Subscribe(PreferencesBusMsg::kPageChanged, this);
}

OptionSettingBaseDlg::~OptionSettingBaseDlg()
{
    // The bus was given this dialog's address, so the subscription has to end before the object
    // does.
    CMessageBus::Instance().Unsubscribe(PreferencesBusMsg::kPageChanged, this);
}

void OptionSettingBaseDlg::BuildForm()
{
    setObjectName(QStringLiteral("OptionSettingBaseDlg"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setVerticalSpacing(kVerticalSpacing);

    treeWidget = new QTreeWidget(this);
    treeWidget->setObjectName(QStringLiteral("treeWidget"));
    treeWidget->setMinimumWidth(kTreeMinWidth);
    treeWidget->setHeaderLabel(QStringLiteral("系统设置"));
    treeWidget->header()->setVisible(false);
    grid->addWidget(treeWidget, 0, 0);

    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    grid->addWidget(stackedWidget, 0, 1);
    grid->setColumnStretch(1, 1);

    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    auto* buttons = new QHBoxLayout(widget);
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setContentsMargins(0, 0, 0, 0);
    // The expanding spacer comes before the buttons and so pushes them to the right edge.
    buttons->addItem(new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnOk = Button(widget, buttons, "btnOk", QStringLiteral("确定"));
    btnCancel = Button(widget, buttons, "btnCancel", QStringLiteral("取消"));
    btnApply = Button(widget, buttons, "btnApply", QStringLiteral("应用"));
    grid->addWidget(widget, 1, 0, 1, 2);
}

int OptionSettingBaseDlg::Init(const std::string& name)
{
    SetMenuKey(name);
    return 0;
}

bool OptionSettingBaseDlg::CanSave()
{
    return true;
}

void OptionSettingBaseDlg::on_treeWidget_itemClicked(QTreeWidgetItem*, int) {}

void OptionSettingBaseDlg::on_btnOk_clicked()
{
    // A refusal leaves the dialog open with its edits untouched.
    if (!CanSave())
        return;
    SaveAll();
    close();
}

void OptionSettingBaseDlg::on_btnCancel_clicked()
{
    // Calls no save. What an earlier Apply stored stays stored.
    close();
}

void OptionSettingBaseDlg::on_btnApply_clicked()
{
    if (!CanSave())
        return;
    SaveAll();
    // Comes after SaveAll, so that a page-changed message handled during the save does not leave
    // the button enabled.
    btnApply->setEnabled(false);
}

void OptionSettingBaseDlg::OnMessage(int msgId, WPARAM, LPARAM, int)
{
    if (msgId != PreferencesBusMsg::kPageChanged)
        return;
    // The pages publish on the GUI thread; a publisher elsewhere is moved there.
    RunOnThreadOf(this, [this] { btnApply->setEnabled(true); });
}

void OptionSettingBaseDlg::keyPressEvent(QKeyEvent* event)
{
    // The dialog holds edits of many pages: Escape must not throw them away.
    if (event->key() == Qt::Key_Escape) {
        // Returning here keeps the key from BaseDialog; all other keys are passed on to it below.
        event->ignore();
        return;
    }
    BaseDialog::keyPressEvent(event);
}
