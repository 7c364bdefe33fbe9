#include "client/ui/ScreenFit.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "client/ui/BaseDialog.h"

namespace {

const char* const kScrollName = "FormScrollArea";

// The scroll area of a fitted dialog's form. Its smallest and preferred
// sizes are the form's, capped at the room the screen leaves it, with room
// for the bar that scrolls the other way where one way is capped; so the
// dialog's layout sizes the dialog from the form as before wherever the
// cap does not bite.
class FormScroll : public QScrollArea
{
public:
    explicit FormScroll(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QString::fromLatin1(kScrollName));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // The dialog's own background shows through, as around the form before.
        viewport()->setAutoFillBackground(false);
    }

    void Hold(QWidget* form)
    {
        setWidget(form);
        form->setAutoFillBackground(false);
        form->installEventFilter(this);
    }

    void SetCap(const QSize& cap)
    {
        m_cap = cap.expandedTo(QSize(0, 0));
        updateGeometry();
    }

    QSize minimumSizeHint() const override
    {
        const QWidget* form = widget();
        return form ? Capped(form->minimumSizeHint().expandedTo(form->minimumSize())) : QScrollArea::minimumSizeHint();
    }

    QSize sizeHint() const override
    {
        const QWidget* form = widget();
        return form ? Capped(form->sizeHint().expandedTo(form->minimumSizeHint())) : QScrollArea::sizeHint();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The form's layout changed: its smallest size may have too.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    QSize Capped(QSize size) const
    {
        const QSize form = size;
        if (form.height() > m_cap.height())
            size.rwidth() += verticalScrollBar()->sizeHint().width();
        if (form.width() > m_cap.width())
            size.rheight() += horizontalScrollBar()->sizeHint().height();
        return size.boundedTo(m_cap);
    }

    QSize m_cap{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
};

QScreen* ScreenOf(const QWidget* window)
{
    QRect around;
    if (window && window->testAttribute(Qt::WA_Moved)) {
        around = window->frameGeometry();
    } else {
        const QWidget* parent = window && window->parentWidget() ? window->parentWidget()->window() : nullptr;
        if (parent && parent->isVisible())
            around = parent->frameGeometry();
    }
    QScreen* screen = QGuiApplication::screenAt(around.isValid() ? around.center() : QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

// What a dialog's main layout holds besides `form` (the title bar, the
// margins and spacing): a column, its rows above and below the form.
QSize Chrome(const QLayout& main, const QWidget* form)
{
    const QMargins margins = main.contentsMargins();
    QSize chrome(margins.left() + margins.right(), margins.top() + margins.bottom());
    for (int i = 0; i < main.count(); ++i) {
        QLayoutItem* item = main.itemAt(i);
        if (item->widget() == form || item->isEmpty())
            continue;
        chrome.rheight() += item->sizeHint().height() + std::max(main.spacing(), 0);
    }
    return chrome;
}

// `rect` moved the least that puts it inside `area` where it fits there.
QRect MovedInside(QRect rect, const QRect& area)
{
    rect.moveLeft(std::max(area.left(), std::min(rect.left(), area.right() - rect.width() + 1)));
    rect.moveTop(std::max(area.top(), std::min(rect.top(), area.bottom() - rect.height() + 1)));
    return rect;
}

}  // namespace

namespace ScreenFit {

QRect AvailableAreaFor(const QWidget* window)
{
    QScreen* screen = ScreenOf(window);
    return screen ? screen->availableGeometry() : QRect();
}

bool FitInto(BaseDialog& dialog, const QRect& available)
{
    if (!available.isValid() || !dialog.isWindow() ||
        dialog.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen) ||
        dialog.minimumSize() == dialog.maximumSize())
        return false;
    dialog.ensurePolished();
    QLayout* main = dialog.layout();
    // The size the show would give it: no smaller than the form's smallest.
    if (main)
        main->activate();
    if (!dialog.testAttribute(Qt::WA_Resized))
        dialog.adjustSize();
    const QSize wanted = dialog.size();
    if (wanted.width() <= available.width() && wanted.height() <= available.height())
        return false;

    QWidget* form = dialog.ContentWidget();
    auto* scroll = dynamic_cast<FormScroll*>(FormScrollArea(dialog));
    if (!scroll && form && main && main->indexOf(form) >= 0) {
        scroll = new FormScroll(&dialog);
        delete main->replaceWidget(form, scroll);
        scroll->Hold(form);
    }
    if (scroll && main)
        scroll->SetCap(available.size() - Chrome(*main, scroll));
    if (main) {
        main->invalidate();
        main->activate();
    }
    dialog.resize(wanted.boundedTo(available.size()));
    if (dialog.testAttribute(Qt::WA_Moved))
        dialog.move(MovedInside(dialog.frameGeometry(), available).topLeft());
    return true;
}

QScrollArea* FormScrollArea(const BaseDialog& dialog)
{
    return dialog.findChild<QScrollArea*>(QString::fromLatin1(kScrollName), Qt::FindDirectChildrenOnly);
}

}  // namespace ScreenFit
