#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

#include "UiTestSupport.h"
#include "client/ui/BaseDialog.h"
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
        resetLayout(this);
        setWindowTitle(QStringLiteral("表单"));
    }
    QLabel* label = nullptr;
};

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
    dialog->resetLayout(dialog);
    EXPECT_EQ(bar->TitleLabel()->text(), "未连接");
    dialog->show();
    close->click();
    EXPECT_TRUE(WaitDeleted(alive));
}

TEST_F(BaseDialogTest, ResetLayoutPutsTheFormUnderTheTitleBarOnce)
{
    FormDialog dialog;
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(dialog.GetTitleBar()->TitleLabel()->text(), "表单");
    EXPECT_EQ(dialog.label->parentWidget(), dialog.ContentWidget());
    ASSERT_NE(dialog.layout(), nullptr);
    EXPECT_EQ(dialog.layout()->objectName(), "mainLayout");
    EXPECT_EQ(dialog.layout()->count(), 2);

    dialog.resetLayout(&dialog);
    dialog.resetLayout(nullptr);  // only logs
    EXPECT_EQ(dialog.layout()->count(), 2);
    dialog.setWindowTitle(QStringLiteral("新标题"));
    EXPECT_EQ(dialog.GetTitleBar()->TitleLabel()->text(), "新标题");
    // One connection only, however often the layout is reset.
    EXPECT_EQ(QObject::disconnect(&dialog, &QWidget::windowTitleChanged, dialog.GetTitleBar(), &TitleBar::SetTitle),
              true);
    dialog.setWindowTitle(QStringLiteral("再次"));
    EXPECT_EQ(dialog.GetTitleBar()->TitleLabel()->text(), "新标题");

    dialog.SetCloseButtonVisible(false);
    EXPECT_TRUE(dialog.GetTitleBar()->CloseButton()->isHidden());
}

TEST_F(BaseDialogTest, MenuWindowsAnnounceTheirDestructionOnce)
{
    BusListener listener({UiBusMsg::kMenuWindowClosed});
    delete new FormDialog;
    EXPECT_TRUE(listener.messages.empty());

    auto* dialog = new FormDialog;
    dialog->SetMenuKey("QueryTips");
    dialog->show();
    QPointer<FormDialog> alive(dialog);
    dialog->close();
    EXPECT_TRUE(WaitDeleted(alive));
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
    SendMouse(bar, QEvent::MouseButtonRelease, start + QPoint(50, 40), Qt::RightButton, Qt::NoButton);

    SendMouse(bar, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, start + QPoint(50, 40), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(150, 140));
    SendMouse(bar, QEvent::MouseButtonRelease, start + QPoint(50, 40), Qt::LeftButton, Qt::NoButton);
    SendMouse(bar, QEvent::MouseMove, start + QPoint(90, 90), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(150, 140));
}

TEST_F(BaseDialogTest, AChildBoxOutlivesItsClosedParent)
{
    // Both roads out of a dialog detach its box first: close and Escape.
    const std::pair<const char*, std::function<void(FormDialog*)>> roads[] = {
        {"close", [](FormDialog* d) { d->close(); }},
        {"escape",
         [](FormDialog* d) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(d, &escape);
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
        ASSERT_FALSE(boxAlive.isNull()) << road.first;
        EXPECT_EQ(box->parent(), nullptr) << road.first;
        EXPECT_TRUE(box->isVisible()) << road.first;
        box->close();
        EXPECT_TRUE(WaitDeleted(boxAlive)) << road.first;
    }
}

TEST_F(BaseDialogTest, ClosingByTheTitleBarEndsExecAndDeleteWithZero)
{
    auto* dialog = new FormDialog;
    QPointer<FormDialog> alive(dialog);
    QTimer::singleShot(0, dialog, [dialog] { dialog->GetTitleBar()->CloseButton()->click(); });
    EXPECT_EQ(dialog->ExecAndDelete(), 0);
    EXPECT_TRUE(alive.isNull());

    auto* accepted = new FormDialog;
    QTimer::singleShot(0, accepted, [accepted] { accepted->accept(); });
    EXPECT_EQ(accepted->ExecAndDelete(), 1);
}

}  // namespace
