/*
 * Exercises the base dialog, its title bar and the fitting of a dialog into a screen with real
 * widgets and events sent straight to them. Two small subclasses supply the forms; both build
 * their layout on the dialog first and then call resetLayout, which moves it under the title bar.
 * Dialogs delete themselves on close, so a test that closes one creates it with new and follows it
 * through a QPointer. Dialogs on the stack are not closed by their tests and are destroyed at the
 * end of their scope.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

#include "ScreenFitProbe.h"
#include "UiTestSupport.h"
#include "client/ui/BaseDialog.h"
#include "client/ui/ScreenFit.h"
#include "client/ui/TemplateDialog.h"
#include "client/ui/TitleBar.h"
#include "client/ui/UiBusMsg.h"
#include "tests/client/settings/HelpersGuiApp.h"

namespace {

// A subclass built the way every dialog of the client is.
class FormDialog : public BaseDialog
{
public:
    explicit FormDialog(QWidget* parent = nullptr) : BaseDialog(parent)
    {
        auto* layout = new QVBoxLayout(this);
        label = new QLabel(QStringLiteral("form"), this);
        layout->addWidget(label);
        // The form must be laid out before this call, which takes the layout installed on the
        // dialog and moves the label into the content widget.
        resetLayout(this);
        // Set after resetLayout, so the title bar learns this text through its connection to
        // windowTitleChanged.
        setWindowTitle(QStringLiteral("表单"));
    }
    QLabel* label = nullptr;
};

// A dialog of `size` over a form of `rows` x `columns` labels of 200 x 24
// at least: the form's smallest size grows with both.
class GridDialog : public BaseDialog
{
public:
    // The cells' minimum sizes alone give a lower bound for the form: 40 rows need at least 40 x
    // 24 = 960 pixels of height, and 6 columns at least 6 x 200 = 1200 of width, before spacing
    // and margins.
    GridDialog(int rows, int columns, const QSize& size) : BaseDialog(nullptr)
    {
        auto* grid = new QGridLayout(this);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                auto* cell = new QLabel(QStringLiteral("第%1行第%2列").arg(r + 1).arg(c + 1), this);
                cell->setMinimumSize(200, 24);
                grid->addWidget(cell, r, c);
                // Set by the first cell only, while last is overwritten by each cell and so ends
                // at the bottom right. Both stay null if rows or columns is 0.
                if (!first)
                    first = cell;
                last = cell;
            }
        }
        resetLayout(this);
        setWindowTitle(QStringLiteral("表单"));
        resize(size);
    }
    QLabel* first = nullptr;
    QLabel* last = nullptr;  // the lowest line's rightmost
};

// Delivers the event synchronously, without moving the real cursor. The local position is worked
// out anew on each call, so it stays right after a drag has moved the window. `button` is the one
// that caused the event and `buttons` those held afterwards: a move passes NoButton as the first,
// a release as the second.
void SendMouse(QWidget* target, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

class BaseDialogTest : public GuiTest
{
};

TEST_F(BaseDialogTest, IsAFramelessSelfDeletingFrameWithItsOwnTitleRow)
{
    auto* dialog = new BaseDialog;
    QPointer<BaseDialog> alive(dialog);
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(dialog->isSizeGripEnabled());
    EXPECT_EQ(dialog->objectName(), "BaseDialog");
    TitleBar* bar = dialog->GetTitleBar();
    EXPECT_EQ(bar->objectName(), "TitleBar");
    EXPECT_EQ(bar->height(), 40);
    EXPECT_EQ(dialog->ContentWidget()->objectName(), "ContentWidget");
    EXPECT_EQ(bar->TitleLabel()->text(), "标题");
    EXPECT_EQ(bar->TitleLabel()->property("type").toString(), "highline");
    QToolButton* close = bar->CloseButton();
    EXPECT_EQ(close->objectName(), "toolButton_close");
    EXPECT_EQ(close->toolTip(), "关闭");
    EXPECT_EQ(close->property("type").toString(), "close");
    EXPECT_EQ(close->size(), QSize(18, 18));

    dialog->setWindowTitle(QStringLiteral("未连接"));
    EXPECT_EQ(bar->TitleLabel()->text(), "标题");  // follows the title only after resetLayout
    // There is no form layout here; the call still has to take over the current window title.
    dialog->resetLayout(dialog);
    EXPECT_EQ(bar->TitleLabel()->text(), "未连接");
    dialog->show();
    close->click();
    EXPECT_TRUE(WaitDeleted(alive));
}

TEST_F(BaseDialogTest, ResetLayoutPutsTheFormUnderTheTitleBarOnce)
{
    FormDialog dialog;
    // The dialog lives on the stack, so a close must not delete it.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(dialog.GetTitleBar()->TitleLabel()->text(), "表单");
    EXPECT_EQ(dialog.label->parentWidget(), dialog.ContentWidget());
    ASSERT_NE(dialog.layout(), nullptr);
    EXPECT_EQ(dialog.layout()->objectName(), "mainLayout");
    EXPECT_EQ(dialog.layout()->count(), 2);

    // Neither a repeated call nor a null one may add a further row: the count stays at 2.
    dialog.resetLayout(&dialog);
    dialog.resetLayout(nullptr);  // only logs
    EXPECT_EQ(dialog.layout()->count(), 2);
    dialog.setWindowTitle(QStringLiteral("新标题"));
    EXPECT_EQ(dialog.GetTitleBar()->TitleLabel()->text(), "新标题");
    // One connection only, however often the layout is reset.
    EXPECT_EQ(QObject::disconnect(&dialog, &QWidget::windowTitleChanged, dialog.GetTitleBar(), &TitleBar::SetTitle),
              true);
    // With the connection cut, the bar keeps the last title it received, which shows that the
    // title reaches it by no other way.
    dialog.setWindowTitle(QStringLiteral("再次"));
    EXPECT_EQ(dialog.GetTitleBar()->TitleLabel()->text(), "新标题");

    dialog.SetCloseButtonVisible(false);
    // isHidden is asked because the dialog is not shown: isVisible would be false for the button
    // in either case.
    EXPECT_TRUE(dialog.GetTitleBar()->CloseButton()->isHidden());
}

TEST_F(BaseDialogTest, MenuWindowsAnnounceTheirDestructionOnce)
{
    BusListener listener({UiBusMsg::kMenuWindowClosed});
    // Without a menu key the destruction goes unannounced.
    delete new FormDialog;
    EXPECT_TRUE(listener.messages.empty());

    auto* dialog = new FormDialog;
    dialog->SetMenuKey("QueryTips");
    dialog->show();
    QPointer<FormDialog> alive(dialog);
    dialog->close();
    // Deletion after a close is deferred to the event loop, so the messages can be counted only
    // after this wait.
    EXPECT_TRUE(WaitDeleted(alive));
    // Stops the test if the count is wrong, as the lines below index the first message.
    ASSERT_EQ(listener.messages.size(), 1u);
    EXPECT_EQ(listener.messages[0].text, "QueryTips");
    EXPECT_EQ(listener.messages[0].lparam, 0);
    EXPECT_EQ(listener.messages[0].flag, 1);
}

TEST_F(BaseDialogTest, LeftButtonDragMovesTheWindowAndRightButtonDoesNot)
{
    FormDialog dialog;
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.move(100, 100);
    dialog.show();
    QWidget* bar = dialog.GetTitleBar();
    const QPoint start = dialog.frameGeometry().topLeft() + QPoint(3, 3);  // near the edge

    SendMouse(bar, QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
    SendMouse(bar, QEvent::MouseMove, start + QPoint(50, 40), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(100, 100));
    // Ends the right-button press, so that the left-button drag starts with no button held.
    SendMouse(bar, QEvent::MouseButtonRelease, start + QPoint(50, 40), Qt::RightButton, Qt::NoButton);

    SendMouse(bar, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, start + QPoint(50, 40), Qt::NoButton, Qt::LeftButton);
    // The window moves by as much as the cursor: (100, 100) + (50, 40) = (150, 140).
    EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(150, 140));
    SendMouse(bar, QEvent::MouseButtonRelease, start + QPoint(50, 40), Qt::LeftButton, Qt::NoButton);
    // The left button is reported as held, but the release has ended the drag. Were it still going
    // on, the window would move to (190, 190).
    SendMouse(bar, QEvent::MouseMove, start + QPoint(90, 90), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(150, 140));
}

// Qt deletes children together with their parent, so a message box opened by a dialog survives
// only if it is detached before the dialog goes.
TEST_F(BaseDialogTest, AChildBoxOutlivesItsClosedParent)
{
    // Both roads out of a dialog detach its box first: close and Escape.
    const std::pair<const char*, std::function<void(FormDialog*)>> roads[] = {
        {"close", [](FormDialog* d) { d->close(); }},
        {"escape",
         [](FormDialog* d) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(d, &escape);
             // Asked for here whether or not Escape does so itself; a second deleteLater is
             // harmless, since the object is deleted once.
             d->deleteLater();
         }},
    };
    for (const auto& road : roads) {
        auto* parent = new FormDialog;
        QPointer<FormDialog> parentAlive(parent);
        parent->show();
        auto* box =
            new TemplateDialog(QStringLiteral("子窗口"), QStringLiteral("提示"), TemplateDialog::kInfoBox, parent);
        QPointer<TemplateDialog> boxAlive(box);
        box->show();

        road.second(parent);
        EXPECT_TRUE(WaitDeleted(parentAlive)) << road.first;
        // Must stop the test: `box` is a raw pointer and would dangle below if the parent had
        // taken the box with it.
        ASSERT_FALSE(boxAlive.isNull()) << road.first;
        EXPECT_EQ(box->parent(), nullptr) << road.first;
        EXPECT_TRUE(box->isVisible()) << road.first;
        // The detached box has no owner left and frees itself on close.
        box->close();
        EXPECT_TRUE(WaitDeleted(boxAlive)) << road.first;
    }
}

TEST_F(BaseDialogTest, ClosingByTheTitleBarEndsExecAndDeleteWithZero)
{
    auto* dialog = new FormDialog;
    QPointer<FormDialog> alive(dialog);
    // The zero timer fires only once ExecAndDelete runs its event loop, so the click reaches a
    // dialog that is already executing.
    QTimer::singleShot(0, dialog, [dialog] { dialog->GetTitleBar()->CloseButton()->click(); });
    EXPECT_EQ(dialog->ExecAndDelete(), 0);
    // Null without any waiting: the dialog is gone by the time the call returns, and its pointer
    // must not be used after it.
    EXPECT_TRUE(alive.isNull());

    auto* accepted = new FormDialog;
    QTimer::singleShot(0, accepted, [accepted] { accepted->accept(); });
    EXPECT_EQ(accepted->ExecAndDelete(), 1);
}

// On the test's 800x600 screen: a dialog of 1200x865 opens inside the
// screen, its form scrolling to its lowest line and its right edge; one
// that fits opens as it was, with no scroll area.
TEST_F(BaseDialogTest, ADialogLargerThanItsScreenOpensInsideItAndItsFormScrolls)
{
    // The screen is 800x600. 40 rows need at least 960 pixels of height and 6 columns at least
    // 1200 of width, so those forms have to scroll; 5 rows of 2 columns need far less and can
    // shrink, though the dialog asks for 1200x865.
    const struct
    {
        const char* what;
        int rows;
        int columns;
    } cases[] = {
        {"taller than the screen", 40, 2},
        {"wider than the screen", 3, 6},
        {"both", 40, 6},
        {"a form that shrinks to the screen", 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridDialog dialog(c.rows, c.columns, QSize(1200, 865));
        dialog.show();
        ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }, 1000));
        EXPECT_TRUE(screenfit::InsideScreen(dialog));
        EXPECT_TRUE(screenfit::ShowsWhole(dialog.last, "the lowest line's last cell"));
        EXPECT_TRUE(screenfit::ShowsWhole(dialog.first, "the first line's first cell"));
        EXPECT_TRUE(screenfit::OnScreen(dialog.GetTitleBar(), dialog.GetTitleBar()->rect(), "the title bar"));
        // boundedTo takes the smaller value in each direction separately, so a side that fits
        // would keep its length.
        EXPECT_EQ(dialog.size(), QSize(1200, 865).boundedTo(screenfit::AvailableArea(dialog).size()));
    }

    GridDialog small(3, 1, QSize(400, 300));
    // Taken before showing, to prove below that opening a dialog that fits leaves its layout
    // alone.
    const QSize smallest = small.minimumSizeHint();
    small.show();
    ASSERT_TRUE(WaitUntil([&] { return small.isVisible(); }, 1000));
    EXPECT_EQ(small.size(), QSize(400, 300));
    EXPECT_EQ(small.minimumSizeHint(), smallest);
    EXPECT_EQ(small.findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(small.ContentWidget()->parentWidget(), &small);
}

// Fitted into a screen's available area: on a laptop screen the dialog
// takes the area where it was larger and no more, its smallest size the
// form's as long as that fits, else the area's; on a larger screen it keeps
// its size and layout. A dialog placed explicitly is moved inside.
TEST_F(BaseDialogTest, FitsIntoTheAvailableAreaOnlyWhereItIsLarger)
{
    const QRect laptop(0, 0, 1366, 738);     // 1366x768 with a panel
    const QRect large(0, 0, 1920, 1040);
    const QRect second(1366, 0, 1024, 738);  // a second screen, right of the first
    // Marks a case whose dialog is not moved before fitting.
    const QPoint nobody(-1, -1);
    // On the laptop 1200 fits into 1366 but 865 is cut to 738; the second screen cuts both sides,
    // to 1024x738. 30 rows need 720 pixels, and with the title bar's 40 that is already 760, more
    // than 738, so the form scrolls. With 870 pixels of height 865 still fits, and an empty area
    // leaves the dialog as it is.
    const struct
    {
        const char* what;
        int rows;
        QRect area;
        QPoint placed;
        bool fitted;
        QSize size;
        bool scrolls;  // the form is taller than the room left for it
    } cases[] = {
        {"laptop, a form that shrinks", 5, laptop, nobody, true, {1200, 738}, false},
        {"laptop, a tall form", 30, laptop, nobody, true, {1200, 738}, true},
        {"large screen", 20, large, nobody, false, {1200, 865}, false},
        {"1600x900, just fits", 20, {0, 0, 1600, 870}, nobody, false, {1200, 865}, false},
        {"placed low on a laptop", 5, laptop, {300, 200}, true, {1200, 738}, false},
        {"placed on a second screen", 30, second, {1800, 300}, true, {1024, 738}, true},
        {"no screen", 20, {}, nobody, false, {1200, 865}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridDialog dialog(c.rows, 2, QSize(1200, 865));
        if (c.placed != nobody)
            dialog.move(c.placed);
        // Needed by both outcomes: an unfitted dialog keeps this hint, and so does a fitted one
        // whose form has room.
        const QSize before = dialog.minimumSizeHint();
        EXPECT_EQ(ScreenFit::FitInto(dialog, c.area), c.fitted);
        EXPECT_EQ(dialog.size(), c.size);
        QScrollArea* scroll = ScreenFit::FormScrollArea(dialog);
        // A fitted dialog gets the scroll area even if its form has room enough, as in the first
        // case.
        EXPECT_EQ(scroll != nullptr, c.fitted);
        if (!c.fitted) {
            EXPECT_EQ(dialog.minimumSizeHint(), before) << "laid out as before";
            EXPECT_EQ(dialog.ContentWidget()->parentWidget(), &dialog);
            continue;
        }
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->widget(), dialog.ContentWidget());
        const QSize smallest = dialog.minimumSizeHint();
        // Otherwise the layout would force the dialog wider than the area again.
        EXPECT_LE(smallest.width(), c.area.width());
        if (c.scrolls)
            EXPECT_EQ(smallest.height(), c.area.height()) << "the form's smallest, capped at the area";
        else
            EXPECT_EQ(smallest, before) << "the form's smallest, as before";
        // Left at (300, 200), a dialog of 1200x738 would reach to 1500 and 938, outside the
        // 1366x738 area, so it has to be moved as well as shrunk.
        if (c.placed != nobody)
            EXPECT_TRUE(c.area.contains(dialog.frameGeometry())) << screenfit::Text(dialog.frameGeometry());
        // Fitted again into a smaller area, the form stays in its scroll area.
        EXPECT_TRUE(ScreenFit::FitInto(dialog, QRect(0, 0, 800, 600)));
        // The same object as before, so a second fitting does not wrap the form in another scroll
        // area.
        EXPECT_EQ(ScreenFit::FormScrollArea(dialog), scroll);
        EXPECT_EQ(dialog.size(), QSize(800, 600));
    }
}

}  // namespace
