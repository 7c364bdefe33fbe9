/*
 * Checks the helpers that build and style small widgets: style setters, window buttons, menus,
 * actions and dock panels. Most tests create an object and read its properties back, without
 * showing it. The dock style test also changes the theme number in the shared CSysConfig and
 * compares the applied sheet with the file on disk, which is why the fixture restores that number.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <memory>

#include "client/settings/CSysConfig.h"
#include "client/settings/StyleSheets.h"
#include "client/ui/CtrlUtl.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include <qtadvanceddocking/DockWidget.h>

namespace {

class CtrlUtlTest : public GuiTest
{
protected:
    void TearDown() override { CSysConfig::Instance().m_SysTheme = saved; }
    // Read when the fixture is built, before the test body can change the theme, and written back
    // in TearDown.
    int saved = CSysConfig::Instance().m_SysTheme;
};

TEST_F(CtrlUtlTest, StyleTypesAreSetThroughTheTypeProperty)
{
    // One button serves all cases, so each setter must replace the type left by the one before.
    QPushButton button;
    using Setter = bool (*)(QWidget*);
    const std::pair<Setter, const char*> cases[] = {
        {&CtrlUtl::SetOkStyle, "ok"},         {&CtrlUtl::SetCancelStyle, "cancel"},
        {&CtrlUtl::SetBgColStyle, "bgCol"},   {&CtrlUtl::SetBorderTopStyle, "borderTop"},
        {&CtrlUtl::SetHighlineStyle, "highline"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.first(&button));
        EXPECT_EQ(button.property("type").toString(), c.second);
    }
}

TEST_F(CtrlUtlTest, WindowButtonsLabelsAndMenus)
{
    // The buttons come without a parent, so the caller owns them and the smart pointers delete
    // them.
    std::unique_ptr<QToolButton> close(CtrlUtl::CreateCloseButton());
    std::unique_ptr<QToolButton> max(CtrlUtl::CreateMaxButton());
    std::unique_ptr<QToolButton> min(CtrlUtl::CreateMinButton());
    EXPECT_EQ(close->toolTip(), "关闭");
    EXPECT_EQ(close->property("type").toString(), "close");
    EXPECT_EQ(max->toolTip(), "向下还原");
    EXPECT_EQ(max->property("type").toString(), "max");
    EXPECT_EQ(min->toolTip(), "最小化");
    EXPECT_EQ(min->objectName(), "minbtn");
    EXPECT_EQ(close->parent(), nullptr);

    std::unique_ptr<QLabel> title(CtrlUtl::CreateTitleLabel(QStringLiteral("黄金")));
    EXPECT_EQ(title->font().pointSize(), 18);
    EXPECT_EQ(title->alignment(), Qt::AlignCenter);

    for (bool checkable : {true, false}) {
        std::unique_ptr<QMenu> menu(
            CtrlUtl::CreateCheckMenu(QStringLiteral("列"), {QStringLiteral("a"), QStringLiteral("b")}, checkable));
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(menu->title(), "列");
        EXPECT_EQ(menu->actions()[1]->text(), "b");
        for (QAction* action : menu->actions())
            EXPECT_EQ(action->isCheckable(), checkable);
    }
    std::unique_ptr<QAction> action(CtrlUtl::CreateAction(QStringLiteral("刷新"), true));
    EXPECT_TRUE(action->isCheckable());

    // Not deleted here, because the dock takes the widget over. A plain panel is used directly:
    // widget() returns the same pointer, with no wrapper around it.
    auto* content = new QLabel(QStringLiteral("panel"));
    std::unique_ptr<ads::CDockWidget> dock(CtrlUtl::CreateDockWidget(QStringLiteral("委托"), content));
    EXPECT_EQ(dock->windowTitle(), "委托");
    EXPECT_EQ(dock->widget(), content);
}

TEST_F(CtrlUtlTest, AWideFormScrollsInItsDockInsteadOfWideningIt)
{
    // A form that would like 1500 x 900 pixels, and one that sets a minimum.
    auto* form = new QWidget;
    auto* layout = new QHBoxLayout(form);
    // Ten fields of at least 150 pixels make 1500 before spacing. The size comes from the layout;
    // the form sets no minimum of its own.
    for (int i = 0; i < 10; ++i) {
        auto* field = new QLabel(QStringLiteral("字段"));
        field->setMinimumSize(150, 900);
        layout->addWidget(field);
    }
    ASSERT_GE(form->minimumSizeHint().width(), 1500);
    std::unique_ptr<ads::CDockWidget> dock(CtrlUtl::CreateDockWidget(QStringLiteral("表单"), form));
    // The dock stays small because the form is placed in a scroll area.
    EXPECT_LT(dock->minimumSizeHint().width(), 200);
    EXPECT_LT(dock->minimumSizeHint().height(), 200);
    EXPECT_LT(dock->minimumSize().width(), 200);
    ASSERT_NE(dock->findChild<QScrollArea*>(), nullptr) << "the form scrolls";

    auto* fixed = new QLabel(QStringLiteral("面板"));
    fixed->setMinimumSize(300, 120);
    std::unique_ptr<ads::CDockWidget> other(CtrlUtl::CreateDockWidget(QStringLiteral("面板"), fixed));
    // A widget with its own explicit minimum is treated differently: the dock passes on exactly
    // 300 by 120.
    EXPECT_EQ(other->minimumSizeHint(), QSize(300, 120));
}

TEST_F(CtrlUtlTest, DockStyleComesFromTheThemeFolder)
{
    struct Case
    {
        int theme;
        const char* folder;
    };
    // Theme 1 is light and 2 is dark; 0, the unknown 7 and the negative -1 all fall back to the
    // default folder.
    for (const Case& c : {Case{1, "/light/"}, Case{2, "/dark/"}, Case{0, "/default/"}, Case{7, "/default/"},
                          Case{-1, "/default/"}}) {
        CSysConfig::Instance().m_SysTheme = c.theme;
        const QString dir = Util::GetQssDir();
        EXPECT_TRUE(dir.endsWith(QString::fromLatin1(c.folder))) << dir.toStdString();
        // The folder ends with a slash, so the file name is appended directly.
        QFile file(dir + QStringLiteral("ads.css"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << dir.toStdString();
        // A new widget for each theme, so a sheet left from the previous pass cannot satisfy the
        // check.
        QWidget widget;
        CtrlUtl::LoadDockStyle(&widget);
        EXPECT_FALSE(widget.styleSheet().isEmpty());
        EXPECT_EQ(widget.styleSheet(), QString::fromUtf8(file.readAll()));
    }
    // A null widget must be accepted; the test passes here if the call simply returns.
    CtrlUtl::LoadDockStyle(nullptr);
}

}  // namespace
