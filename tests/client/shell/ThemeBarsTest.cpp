// The main window's title bar and fund bar under each shipped theme: their
// texts stand out from their background, and the dark theme makes the bars
// dark like the rest of the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>

#include "ShellTestSupport.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/StyleSheets.h"
#include "client/shell/GtTitleBar.h"
#include "client/shell/GtToolBar.h"
#include "client/shell/GtToolLabel.h"

namespace {

// Saves the program folder and theme number held by the shared settings object and puts them back
// afterwards, since both outlive a test.
class ThemeBars : public GuiTest
{
protected:
    ThemeBars() : m_previous(CSysConfig::Instance().m_exeDir), m_theme(CSysConfig::Instance().m_SysTheme)
    {
        CSysConfig::Instance().m_exeDir = KORVANE_BIN_DIR "/";
    }
    ~ThemeBars() override
    {
        CSysConfig::Instance().m_exeDir = m_previous;
        CSysConfig::Instance().m_SysTheme = m_theme;
        // The style sheet belongs to the whole application; it is cleared, not set back to an
        // earlier one.
        qApp->setStyleSheet(QString());
    }

    // The bar's colour where it holds nothing: its right end.
    static QColor Background(QWidget* bar)
    {
        // grab() paints the bar with its style applied, so this is the colour really drawn; an
        // image 1000 by 30 is sampled at (997, 15).
        const QImage image = bar->grab().toImage();
        return image.pixelColor(image.width() - 3, image.height() / 2);
    }

private:
    std::string m_previous;
    int m_theme;
};

}  // namespace

TEST_F(ThemeBars, TextsStandOutFromTheBarsAndTheDarkThemeDarkensThem)
{
    for (int theme : {0, 1, 2}) {
        CSysConfig::Instance().m_SysTheme = theme;
        // The theme number is set first and the window built last, so the bars start out under the
        // style being tested.
        Util::ApplyStyleSheets();
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Korvane客户端"));
        auto* title = new GtTitleBar(&window);
        window.addToolBar(Qt::TopToolBarArea, title);
        auto* funds = new GtToolBar(&window);
        window.addToolBar(Qt::TopToolBarArea, funds);
        // The break gives the fund bar a row of its own, below the title bar.
        window.insertToolBarBreak(funds);
        window.resize(1000, 400);
        window.show();
        QCoreApplication::processEvents();

        const QWidget* item = funds->ValueItem(0);
        const QLabel* fundText = item->findChild<QLabel*>();
        ASSERT_NE(fundText, nullptr);
        const struct
        {
            QWidget* bar;
            const QWidget* text;
        } bars[] = {{title, title->TitleLabel()}, {funds, fundText}};
        for (const auto& b : bars) {
            const QColor back = Background(b.bar);
            const QColor text = b.text->palette().color(QPalette::WindowText);
            // Lightness runs from 0 to 255 and the gap counts in either direction: a background of
            // 40 needs text at 140 or more, one of 200 needs text at 100 or less.
            EXPECT_GE(std::abs(back.lightness() - text.lightness()), 100)
                << "theme " << theme << ", " << b.bar->metaObject()->className() << ": text "
                << text.name().toStdString() << " on " << back.name().toStdString();
            if (theme == 2)
                EXPECT_LT(back.lightness(), 80) << b.bar->metaObject()->className() << " " << back.name().toStdString();
        }
    }
}
