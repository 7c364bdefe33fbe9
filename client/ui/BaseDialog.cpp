/*
 * Builds a frameless dialog from a title bar and a content widget. The constructor creates both,
 * and resetLayout later moves the subclass's form into the content and stacks the two in one main
 * layout. A show passes through setVisible, which fits and places the hidden dialog, and then
 * showEvent, which sets the window frame once and ends the first-show phase. Escape and a close
 * event both release a child dialog first, because closing deletes this dialog together with its
 * children.
 */
#include "client/ui/BaseDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "client/settings/WidgetHelpers.h"
#include "client/ui/ScreenFit.h"
#include "client/ui/TitleBar.h"

namespace {

// Also the name DetachChildDialog searches for, so a child dialog whose object name was changed is
// not found.
const char* const kDialogName = "BaseDialog";
constexpr int kMainSpacing = 6;

// Breadth first over the children: direct children first, then each child's
// descendants in turn.
QDialog* FindDialogNamed(QObject* root, const QString& name)
{
    QList<QObject*> level = root->children();
    while (!level.isEmpty()) {
        QList<QObject*> next;
        for (QObject* child : level) {
            auto* dialog = qobject_cast<QDialog*>(child);
            if (dialog && dialog->objectName() == name)
                return dialog;
            next += child->children();
        }
        level = next;
    }
    return nullptr;
}

}  // namespace

BaseDialog::BaseDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_childDialogName(QString::fromLatin1(kDialogName))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);
    setObjectName(QString::fromLatin1(kDialogName));

    m_titleBar = new TitleBar(this);
    m_titleBar->setObjectName(QStringLiteral("TitleBar"));
    // Neither widget is in a layout yet, which leaves the dialog's own layout free for the
    // subclass's form until resetLayout runs.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("ContentWidget"));
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

BaseDialog::~BaseDialog() = default;

void BaseDialog::resetLayout(QWidget* dialog)
{
    if (!dialog || !m_titleBar || !m_content) {
        qWarning("BaseDialog::resetLayout: Invalid parameters");
        return;
    }
    m_titleBar->SetTitle(dialog->windowTitle());
    // The unique connection lets resetLayout run again without the title being set twice for each
    // change.
    connect(dialog, &QWidget::windowTitleChanged, m_titleBar, &TitleBar::SetTitle, Qt::UniqueConnection);

    // On a second call the dialog's layout is m_mainLayout itself; moving that would put the
    // content widget inside its own layout.
    if (QLayout* form = dialog->layout()) {
        // setLayout takes the layout and its widgets over from the dialog.
        if (form != m_mainLayout && !m_content->layout())
            m_content->setLayout(form);
    }
    if (m_mainLayout)
        return;
    // The form's layout has left the dialog by now, so this one can become its top-level layout;
    // Qt accepts only one.
    m_mainLayout = new QVBoxLayout(dialog);
    m_mainLayout->setObjectName(QStringLiteral("mainLayout"));
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(kMainSpacing);
    m_mainLayout->addWidget(m_titleBar);
    m_mainLayout->addWidget(m_content);
}

void BaseDialog::SetCloseButtonVisible(bool visible)
{
    m_titleBar->CloseButton()->setVisible(visible);
}

int BaseDialog::ExecAndDelete()
{
    // Set before exec(), which would otherwise make the dialog application-modal; this way only
    // its parent windows are blocked.
    setWindowModality(Qt::WindowModal);
    return exec();
}

void BaseDialog::DetachChildDialog()
{
    QDialog* child = FindDialogNamed(this, m_childDialogName);
    if (!child)
        return;
    // Re-parenting hides a widget; a box that was open stays open.
    const bool visible = child->isVisible();
    // The flags are passed along so that the box stays the same kind of window. Dialogs nested
    // below it move with it.
    child->setParent(nullptr, child->windowFlags());
    if (visible)
        child->show();
}

void BaseDialog::keyPressEvent(QKeyEvent* event)
{
    // Must precede the base call, where Escape rejects the dialog and so starts its deletion.
    if (event->key() == Qt::Key_Escape)
        DetachChildDialog();
    QDialog::keyPressEvent(event);
}

void BaseDialog::closeEvent(QCloseEvent* event)
{
    DetachChildDialog();
    // Not handed to QDialog: the dialog hides with its result unchanged.
    event->accept();
}

void BaseDialog::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // Larger than the screen it opens on: inside it, the form scrolling.
        if (m_firstShow)
            ScreenFit::FitInto(*this, ScreenFit::AvailableAreaFor(this));
        // Comes after the fit, because centring needs the final size.
        PlaceBeforeFirstShow(this);
    }
    QDialog::setVisible(visible);
}

void BaseDialog::PlaceBeforeFirstShow(QWidget* window)
{
    // WA_Moved stays set after the move() below, so a window shown again keeps its place instead
    // of being centred anew.
    if (!window || !window->isWindow() || window->testAttribute(Qt::WA_Moved)
        || window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // Style sheet fonts and margins count towards the size hint only after polishing.
    window->ensurePolished();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();  // the size the show would give it
    QRect area;
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (parent && parent->isVisible())
        area = parent->frameGeometry();
    const QRect available = ScreenFit::AvailableAreaFor(window);
    if (!area.isValid())
        area = available;
    if (!area.isValid())
        return;
    QRect placed(QPoint(0, 0), window->size());
    placed.moveCenter(area.center());
    // Whole on the screen when it fits there.
    if (available.isValid()) {
        // QRect::right() is left + width - 1, hence the + 1. On a screen from 0 to 1919, a 600
        // wide window centred to start at 1500 is moved to 1320. One 2000 wide gets the limit -80,
        // and the outer max puts it at 0, so its left edge stays visible.
        placed.moveLeft(std::max(available.left(), std::min(placed.left(), available.right() - placed.width() + 1)));
        placed.moveTop(std::max(available.top(), std::min(placed.top(), available.bottom() - placed.height() + 1)));
    }
    window->move(placed.topLeft());  // sets WA_Moved: the window manager keeps this position
}

void BaseDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_firstShow)
        return;
    // Cleared only here because setVisible still reads it before this event arrives.
    m_firstShow = false;
    Util::SetDwmFrame(static_cast<quintptr>(winId()), true);
}
