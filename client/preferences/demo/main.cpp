// prefsdemo: opens the preferences dialog "系统设置" as the menu does, then
// walks its pages one after the other:
//   prefsdemo [--shots <folder>]
// With --shots each step is saved as <folder>/<nn>-<name>.png and the program
// ends; without, the dialog stays open. The settings are those of the
// program's folder: run it on a copy when the pictures' changes (the tips
// page's sound, the dark theme) must not stay.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <vector>

#include "client/preferences/COptionSettingDlg.h"
#include "client/preferences/OptionSystem.h"
#include "client/preferences/OptionTipsAndFeedBackDlg.h"
#include "client/preferences/PreferencesInstaller.h"
#include "client/ui/RefDataLookupInstaller.h"
#include "tests/client/DemoDriverSupport.h"

namespace {

QString g_shots;
int g_shot = 0;

void Save(const QString& name)
{
    QApplication::processEvents();
    if (g_shots.isEmpty())
        return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QStringLiteral("%1/%2-%3.png").arg(g_shots).arg(++g_shot, 2, 10, QLatin1Char('0')).arg(name));
}

// Runs the steps one after the other, 600 ms apart, so each is painted.
void RunSteps(std::vector<std::function<void()>> steps)
{
    auto* index = new size_t(0);
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, index, steps] {
        if (*index >= steps.size()) {
            timer->stop();
            if (!g_shots.isEmpty())
                QApplication::quit();
            return;
        }
        steps[(*index)++]();
    });
    timer->start(600);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    StartDemoClient(true, [] {
        InstallRefDataLookups();
        InstallPreferencesServices();
    });
    const QStringList args = app.arguments();
    const int shotsAt = args.indexOf(QStringLiteral("--shots"));
    if (shotsAt >= 0 && shotsAt + 1 < args.size()) {
        g_shots = args[shotsAt + 1];
        QDir().mkpath(g_shots);
    }
    // The file dialog of the tips page answers with a sound beside the program.
    OptionTipsAndFeedBackDlg::SetFileChooser([](QWidget*, const QString&, const QString&, const QString&) {
        return QDir::current().absoluteFilePath(QStringLiteral("sounds/成交提示音-订单已全部成交.wav"));
    });

    QPointer<COptionSettingDlg> dialog = qobject_cast<COptionSettingDlg*>(CreatePreferencesWindow(nullptr));
    dialog->move(60, 40);
    dialog->show();
    std::vector<std::function<void()>> steps;
    steps.push_back([] { Save(QStringLiteral("opened")); });
    QTreeWidget* tree = dialog->treeWidget;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        steps.push_back([dialog, i] {
            QTreeWidgetItem* item = dialog->treeWidget->topLevelItem(i);
            dialog->treeWidget->setCurrentItem(item);
            dialog->on_treeWidget_itemClicked(item, 0);
        });
        steps.push_back([dialog, i] { Save(QStringLiteral("page-%1").arg(i + 1)); });
    }
    steps.push_back([dialog] {
        dialog->SetCurrentPage("OptionTips");
        if (auto* tips = qobject_cast<OptionTipsAndFeedBackDlg*>(dialog->PageOf("OptionTips")))
            tips->SoundList(2)->setCurrentIndex(OptionTipsAndFeedBackDlg::kChooseFile);
    });
    steps.push_back([] { Save(QStringLiteral("tips-file-chosen")); });
    steps.push_back([dialog] {
        if (auto* tips = qobject_cast<OptionTipsAndFeedBackDlg*>(dialog->PageOf("OptionTips")))
            tips->SoundList(2)->showPopup();
    });
    steps.push_back([dialog] {
        Save(QStringLiteral("tips-drop-down"));
        if (auto* tips = qobject_cast<OptionTipsAndFeedBackDlg*>(dialog->PageOf("OptionTips")))
            tips->SoundList(2)->hidePopup();
    });
    steps.push_back([dialog] {
        dialog->SetCurrentPage("OpSystem");
        if (auto* system = qobject_cast<OptionSystem*>(dialog->PageOf("OpSystem")))
            system->comboBox_theme->setCurrentIndex(2);
    });
    steps.push_back([dialog] {
        Save(QStringLiteral("dark-chosen"));
        dialog->btnApply->click();
    });
    steps.push_back([] { Save(QStringLiteral("dark-applied")); });
    RunSteps(steps);
    return app.exec();
}
