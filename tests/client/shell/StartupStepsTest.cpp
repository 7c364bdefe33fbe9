/*
 * Checks start-up steps one by one without launching the program: the logging setup's return code,
 * the title bar entries made from a loaded menu file, and the dates shown after the default locale
 * is switched. The files they read are written into temporary directories, and the locale test
 * restores the process-wide default it changes.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateEdit>
#include <QLocale>
#include <QTemporaryDir>

#include <fstream>

#include "client/settings/MenuMgr.h"
#include "client/shell/StartupSteps.h"
#include "tests/client/settings/HelpersGuiApp.h"

TEST(StartupStepsTest, LoggingWithoutItsFileOrWithoutLoggerSettingsRefusesToStart)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    EXPECT_EQ(StartupSteps::ConfigureLogging(base + "/missing.cfg"), -1);
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // read.
    std::ofstream(base + "/nologger.cfg") << "LogControl.mode=a\n";
    EXPECT_EQ(StartupSteps::ConfigureLogging(base + "/nologger.cfg"), -1);
    std::ofstream(base + "/emptylogger.cfg") << "logger.type=\n";
    EXPECT_EQ(StartupSteps::ConfigureLogging(base + "/emptylogger.cfg"), -1);
}

TEST(StartupStepsTest, TheTitleBarsMenuTreeIsTheMenuFilesTree)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/Menu.xml";
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<main_menu>"
                           "<item menu_name=\"交易\"><item menu_name=\"锁屏\" action_id=\"LockScreen\"/>"
                           "<item menu_name=\"隐藏\" action_id=\"Hidden\" show=\"0\"/></item>"
                           "<item menu_name=\"系统\"/></main_menu>";
    MenuMgr menus;
    ASSERT_TRUE(menus.LoadFile(path));
    const TitleMenuEntry root = StartupSteps::MenuTree(menus.GetRoot());
    ASSERT_EQ(root.children.size(), 2u);
    const TitleMenuEntry& trade = root.children[0];
    EXPECT_EQ(trade.text, QStringLiteral("交易"));
    // The entry with show="0" is kept and flagged, not dropped, hence two children.
    ASSERT_EQ(trade.children.size(), 2u);
    EXPECT_EQ(trade.children[0].key, QStringLiteral("LockScreen"));
    EXPECT_TRUE(trade.children[0].show);
    EXPECT_FALSE(trade.children[1].show);
    EXPECT_TRUE(StartupSteps::MenuTree(nullptr).children.empty());
}

TEST(StartupStepsTest, DateInputsShowChineseDatesWhateverTheMachinesLocale)
{
    EnsureGuiApp();
    const QLocale previous;
    // Starting from the C locale keeps a machine already set to Chinese from passing the test by
    // itself.
    QLocale::setDefault(QLocale::c());
    StartupSteps::UseChineseLocale();
    QDateEdit edit(QDate(2024, 1, 5));
    const QString shown = edit.text();
    QLocale::setDefault(previous);
    EXPECT_EQ(shown, QStringLiteral("2024/1/5"));
}
