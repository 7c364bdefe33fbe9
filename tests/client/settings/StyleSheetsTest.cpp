/*
 * Checks how the application's style sheet is built: the theme number picks a folder below the
 * program directory, its CSS files are joined, the login sheet is added at the end and the result
 * is set on qApp. Tests steer this through the directory and theme fields of the CSysConfig
 * singleton, which Use sets before the code under test reads them. These fields and the sheet
 * outlive a test, so the fixture restores the fields and clears the sheet afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "HelpersGuiApp.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/StyleSheets.h"

namespace {

// Points the settings at a program directory and a theme for one test.
class StyleSheetsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        saved = CSysConfig::Instance().m_exeDir;
        savedTheme = CSysConfig::Instance().m_SysTheme;
    }

    void TearDown() override
    {
        CSysConfig::Instance().m_exeDir = saved;
        CSysConfig::Instance().m_SysTheme = savedTheme;
        qApp->setStyleSheet(QString());
    }

    // The directory is stored with a slash at its end, since "qss/Main/..." is joined straight
    // onto it: "/prog" becomes "/prog/".
    static void Use(const QString& programDir, int theme)
    {
        CSysConfig::Instance().m_exeDir = (programDir + "/").toStdString();
        CSysConfig::Instance().m_SysTheme = theme;
    }

    // Parent folders are made first because QFile::open does not create them. A failed ASSERT_TRUE
    // leaves only this function; the calling test runs on.
    static void Write(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    std::string saved;
    int savedTheme = 0;
};

// Only 1 and 2 have folders of their own; 3 and -1 fall back to the default one. The login sheet
// lies outside these folders and serves all themes.
TEST_F(StyleSheetsTest, ThemeValuePicksTheFolder)
{
    Use("/prog", 0);
    const struct
    {
        int theme;
        const char* dir;
    } cases[] = {{0, "/prog/qss/Main/default/"}, {1, "/prog/qss/Main/light/"}, {2, "/prog/qss/Main/dark/"},
                 {3, "/prog/qss/Main/default/"}, {-1, "/prog/qss/Main/default/"}};
    for (const auto& c : cases) {
        CSysConfig::Instance().m_SysTheme = c.theme;
        EXPECT_EQ(Util::GetQssDir(), c.dir) << c.theme;
    }
    EXPECT_EQ(Util::LoginQssPath(), "/prog/qss/Main/LoginDlg.css");
}

TEST_F(StyleSheetsTest, JoinsThemeFilesThenTheLoginSheetEachOnOneLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Write(dir.filePath("qss/Main/dark/b.css"), "QLabel {\n\tcolor:   red;\n}\n");
    Write(dir.filePath("qss/Main/dark/A.css"), "  QWidget#x { border: none; }  ");
    Write(dir.filePath("qss/Main/dark/sub/c.css"), "QMenu{}");
    Write(dir.filePath("qss/Main/light/ignored.css"), "QLabel { color: blue; }");
    Write(dir.filePath("qss/Main/LoginDlg.css"), "LoginDlg QLabel { color: green; }\r\n");
    Use(dir.path(), 2);

    Util::ApplyStyleSheets();
    // A.css comes before b.css, so the order ignores case, and the subfolder follows the files. In
    // each file, runs of blanks, tabs and line ends shrink to one blank and the outer ones vanish,
    // so the pieces meet with nothing between them.
    EXPECT_EQ(qApp->styleSheet(), "QWidget#x { border: none; }QLabel { color: red; }QMenu{}"
                                  "LoginDlg QLabel { color: green; }");

    // Switching the theme replaces the whole sheet; a folder without sheets
    // leaves only the login sheet.
    CSysConfig::Instance().m_SysTheme = 0;
    Util::ApplyStyleSheets();
    EXPECT_EQ(qApp->styleSheet(), "LoginDlg QLabel { color: green; }");
}

TEST_F(StyleSheetsTest, FilesThatDoNotOpenAreSkipped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Write(dir.filePath("one.css"), "QLabel{}");
    // Blanks around a listed path are trimmed before the file is opened.
    EXPECT_EQ(Util::JoinStyleSheets({dir.filePath("missing.css"), " " + dir.filePath("one.css") + " "}, dir.path()),
              "QLabel{}");
    EXPECT_EQ(Util::JoinStyleSheets({dir.filePath("missing.css")}, dir.path()), "");
}

TEST_F(StyleSheetsTest, ShippedThemesCarryTheirSheetsAndDockSheet)
{
    const QString bin = QStringLiteral(KORVANE_BIN_DIR);
    for (int theme : {0, 1, 2}) {
        Use(bin, theme);
        const QString themeDir = Util::GetQssDir();
        ASSERT_TRUE(QFile::exists(themeDir + "ads.css")) << themeDir.toStdString();
        Util::ApplyStyleSheets();
        const QString sheet = qApp->styleSheet();
        // Both selectors match dynamic properties that code sets on the widgets. If a property is
        // renamed on one side only, the rule stops matching without any error.
        EXPECT_TRUE(sheet.contains("ads--CDockWidgetTab[activeOrder=\"true\"]")) << theme;
        EXPECT_TRUE(sheet.contains("QPushButton[type=\"ok\"]")) << theme;
        QFile login(Util::LoginQssPath());
        ASSERT_TRUE(login.open(QIODevice::ReadOnly));
        // The login sheet comes last, so its rules win over theme rules of equal specificity.
        EXPECT_TRUE(sheet.endsWith(QString::fromUtf8(login.readAll()).simplified())) << theme;
        EXPECT_FALSE(sheet.contains('\n'));
    }
}

TEST_F(StyleSheetsTest, OkButtonTakesTheThemeColour)
{
    const QString bin = QStringLiteral(KORVANE_BIN_DIR);
    const struct
    {
        int theme;
        const char* colour;
    } cases[] = {{0, "#F0B988"}, {1, "#004784"}, {2, "#004784"}};
    for (const auto& c : cases) {
        Use(bin, c.theme);
        Util::ApplyStyleSheets();
        QPushButton button;
        // Set before grab(), which polishes the button for the first time; a property changed
        // after that would need another polish to take effect.
        button.setProperty("type", "ok");
        button.resize(80, 30);
        const QImage image = button.grab().toImage();
        // The button has no text, so its centre shows the plain background.
        EXPECT_EQ(image.pixelColor(40, 15), QColor(c.colour)) << c.theme;
    }
}

}  // namespace
