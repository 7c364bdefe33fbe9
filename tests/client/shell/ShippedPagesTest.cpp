// Every business page as the program ships it (all pages switched on): on a
// laptop screen the main window's smallest size still fits 1366x768,
// whichever pages have been opened, so that no page pushes the window past
// the screen's edges; and each page shows its dates in one form.
#include <gtest/gtest.h>

#include <QDir>
#include <QDateEdit>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <set>

#include "client/settings/CSysConfig.h"
#include "client/settings/NbTabWidget.h"
#include "client/shell/MainWindow.h"
#include "client/shell/NavigationBar.h"
#include "client/ui/ADSBaseWidget.h"
#include "client/ui/BusinessPages.h"
#include "tests/client/shell/MainWindowTestSupport.h"

namespace {

const QSize kLaptop(1366, 768);

// The shipped program folder, copied, with every page switched on.
class ShippedProgram : private GuiAppFirst
{
public:
    ShippedProgram() : m_previous(CSysConfig::Instance().m_exeDir)
    {
        const QString from = QStringLiteral(KORVANE_SOURCE_DIR "/resources");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString to = m_dir.filePath(QDir(from).relativeFilePath(file));
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(file, to);
        }
        CSysConfig& config = CSysConfig::Instance();
        config.Load(m_dir.path().toStdString() + "/");
        config.LoadModuleVisibility();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_store.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
        ADSBaseWidget::SetDefaultStateDir(m_store.path());
    }
    ~ShippedProgram()
    {
        ADSBaseWidget::SetDefaultStateDir(QString());
        CSysConfig::Instance().Load(m_previous);
        CSysConfig::Instance().LoadModuleVisibility();
    }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_store;
    std::string m_previous;
};

bool Fits(const QSize& size)
{
    return size.width() <= kLaptop.width() && size.height() <= kLaptop.height();
}

std::string Text(const QSize& size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

}  // namespace

TEST(ShippedPagesTest, EveryBusinessPageLeavesTheMainWindowInsideALaptopScreen)
{
    ShippedProgram program;
    for (const BusinessPages::PageInfo& info : BusinessPages::Pages())
        ASSERT_TRUE(BusinessPages::IsEnabled(info.pageName)) << info.pageName.toStdString();

    // Without a session some pages say so in a box when they are built.
    BoxRecorder boxes;
    MainWindow window;
    window.resize(kLaptop);
    window.show();
    NbTabWidget* tabs = window.NavBar()->TabWidget();
    ASSERT_EQ(tabs->count(), static_cast<int>(BusinessPages::Pages().size()));
    for (int i = 0; i < tabs->count(); ++i) {
        const QString tab = tabs->tabText(i);
        window.SwitchToTab(tab);
        Pump(2 * ADSBaseWidget::kRestoreDelayMs);
        QWidget* page = window.Page(tab);
        ASSERT_NE(page, nullptr) << tab.toStdString();
        const std::string name = QString(tab).remove('\n').toStdString();
        EXPECT_TRUE(Fits(page->minimumSizeHint())) << name << ": the page needs " << Text(page->minimumSizeHint());
        EXPECT_TRUE(Fits(page->minimumSize())) << name << ": the page is at least " << Text(page->minimumSize());
        // The window's smallest size holds every page opened so far.
        EXPECT_TRUE(Fits(window.minimumSizeHint()))
            << "after " << name << ": the main window needs " << Text(window.minimumSizeHint());
        EXPECT_TRUE(Fits(window.size())) << "after " << name << ": the main window is " << Text(window.size());
    }
    window.SetCloseWithoutQuestion(true);
    window.close();
}

TEST(ShippedPagesTest, EveryBusinessPageShowsItsDatesInOneForm)
{
    ShippedProgram program;
    BoxRecorder boxes;
    MainWindow window;
    NbTabWidget* tabs = window.NavBar()->TabWidget();
    for (int i = 0; i < tabs->count(); ++i) {
        const QString tab = tabs->tabText(i);
        window.SwitchToTab(tab);
        Pump(2 * ADSBaseWidget::kRestoreDelayMs);
        std::set<QString> forms;
        for (const QDateEdit* edit : window.Page(tab)->findChildren<QDateEdit*>()) {
            // Month and time inputs are not dates of a day.
            if (edit->displayFormat().contains(QLatin1Char('d')))
                forms.insert(edit->displayFormat());
        }
        EXPECT_LE(forms.size(), 1u) << QString(tab).remove('\n').toStdString() << ": "
                                    << QStringList(forms.begin(), forms.end()).join(" ").toStdString();
        for (const QString& form : forms)
            EXPECT_EQ(form, QStringLiteral("yyyy-MM-dd")) << "the form of the tables' dates";
    }
    window.SetCloseWithoutQuestion(true);
    window.close();
}
