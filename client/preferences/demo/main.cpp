// prefsdemo: logs the demo customer in offline, opens the preferences dialog
// "系统设置" as the menu does, then walks its pages one after the other and
// edits the list pages (a table's columns as its "列设置" opens them, an
// optional instrument, a default amount, a stop-profit/stop-loss setting
// with the editor's summary):
//   prefsdemo [--shots <folder>] [--kept]
// With --kept it shows instead what the pages keep of stored values they
// cannot show: a theme the combo does not offer ("SysTheme" 3 in memory),
// saved untouched, and a default amount for two trade types of Au(T+D)
// opened for modifying and saved with another amount.
// With --shots each step is saved as <folder>/<nn>-<name>.png and the program
// ends; without, the dialog stays open. The settings are those of the
// program's folder: run it on a copy when the pictures' changes (the tips
// page's sound, the dark theme) must not stay.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <vector>

#include "client/preferences/COptionSettingDlg.h"
#include "client/preferences/ModifyInstStopPLDlg.h"
#include "client/preferences/OptionSelInst.h"
#include "client/preferences/OptionSetColumn.h"
#include "client/preferences/OptionSetTradeDefaultAmg.h"
#include "client/preferences/OptionSystem.h"
#include "client/preferences/OptionTakefitAndStopLossDlg.h"
#include "client/preferences/OptionTipsAndFeedBackDlg.h"
#include "client/preferences/PreferencesInstaller.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTradeDefaultAmt.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbInstSimple.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/RefDataLookupInstaller.h"
#include "client/ui/TemplateDialog.h"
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

// The first visible window of that class.
template <class T>
T* Shown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// The stop page's editor as the customer fills it: mAu(T+D), 6 ticks of
// stop-loss, 10 of stop-profit; then the summary box, pictured and closed.
void FillStopEditor()
{
    auto* editor = Shown<ModifyInstStopPLDlg>();
    if (!editor) {
        QTimer::singleShot(100, FillStopEditor);
        return;
    }
    const int mini = editor->comboBox->findText(QStringLiteral("mAu(T+D)"));
    if (mini >= 0)
        editor->comboBox->setCurrentIndex(mini);
    editor->m_editLoss->setValue(6);
    editor->m_editProfit->setValue(10);
    Save(QStringLiteral("stop-editor"));
    QTimer::singleShot(600, [] {
        Save(QStringLiteral("stop-summary"));
        if (auto* box = Shown<TemplateDialog>())
            box->accept();
    });
    editor->pushButton->click();
}

// The steps of --kept: the system page over a theme it cannot show, saved
// untouched; the rule for two trade types modified in its amount alone.
std::vector<std::function<void()>> KeptSteps(QPointer<COptionSettingDlg> dialog)
{
    std::vector<std::function<void()>> steps;
    steps.push_back([dialog] { dialog->SetCurrentPage("OpSystem"); });
    steps.push_back([dialog] {
        Save(QStringLiteral("system-stored-theme"));
        if (auto* system = qobject_cast<OptionSystem*>(dialog->PageOf("OpSystem")))
            system->Save();
        std::printf("SysTheme after an untouched save: %d in memory, \"%s\" stored\n",
                    CSysConfig::Instance().m_SysTheme,
                    CSysConfig::Instance().ReadUserValue("System", "SysTheme", "<none>").c_str());
        dialog->SetCurrentPage("OptionTradeDefaultAmg");
    });
    steps.push_back([dialog] {
        auto* amounts = qobject_cast<OptionSetTradeDefaultAmg*>(dialog->PageOf("OptionTradeDefaultAmg"));
        if (!amounts)
            return;
        amounts->tableWidget->selectRow(amounts->tableWidget->rowCount() - 1);
        Save(QStringLiteral("amount-kept-list"));
        amounts->pushButton_modify->click();
    });
    steps.push_back([dialog] {
        Save(QStringLiteral("amount-kept-modify"));
        if (auto* amounts = qobject_cast<OptionSetTradeDefaultAmg*>(dialog->PageOf("OptionTradeDefaultAmg"))) {
            amounts->spinBox_amt->setValue(4);
            amounts->pushButton_5->click();
            const TradeDefaultAmtRow& row = amounts->Working().Rows().back();
            std::printf("modified rule: market %s, instrument %s, trade types %s, %d lots\n", row.market_id.c_str(),
                        row.inst_code.c_str(), row.exch_code.c_str(), row.amt);
        }
    });
    steps.push_back([] { Save(QStringLiteral("amount-kept-saved")); });
    return steps;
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
    if (!OfflineDemoLogIn()) {
        std::fprintf(stderr, "prefsdemo: the offline login failed\n");
        return 1;
    }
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

    const bool kept = args.contains(QStringLiteral("--kept"));
    if (kept) {
        CSysConfig::Instance().m_SysTheme = 3;
        TradeDefaultAmtRow twoTypes;
        twoTypes.bourse_id = "01";
        twoTypes.market_id = "02";
        twoTypes.inst_code = "Au(T+D)";
        twoTypes.exch_code = "4041,4043";
        twoTypes.amt = 2;
        CTradeDefaultAmt::Instance().Add(twoTypes);
    }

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
    steps.push_back([dialog] {
        // As a table's "列设置" asks (bus 116 with the list name).
        dialog->SetCurrentPage("EntrFlow");
        if (auto* columns = qobject_cast<OptionSetColumn*>(dialog->PageOf("EntrFlow"))) {
            columns->Boxes()[6]->click();
            columns->Boxes()[12]->click();
        }
    });
    steps.push_back([] { Save(QStringLiteral("columns-of-entrflow")); });
    steps.push_back([dialog] {
        dialog->SetCurrentPage("OptionSelInst");
        if (auto* insts = qobject_cast<OptionSelInst*>(dialog->PageOf("OptionSelInst"))) {
            insts->twInst->selectRow(0);
            insts->btnAdd->click();
        }
    });
    steps.push_back([] { Save(QStringLiteral("optional-instruments")); });
    steps.push_back([dialog] {
        dialog->SetCurrentPage("OptionTradeDefaultAmg");
        if (auto* amounts = qobject_cast<OptionSetTradeDefaultAmg*>(dialog->PageOf("OptionTradeDefaultAmg"))) {
            amounts->pushButton_add->click();
            amounts->cmb_market_id->setCurrentIndex(amounts->cmb_market_id->findData(QStringLiteral("02")));
            amounts->cmb_inst_code->SelectCode("mAu(T+D)");
            amounts->cmb_exch_code->setCurrentIndex(amounts->cmb_exch_code->findData(QStringLiteral("4041")));
            amounts->spinBox_amt->setValue(3);
        }
    });
    steps.push_back([] { Save(QStringLiteral("amount-editor")); });
    steps.push_back([dialog] {
        if (auto* amounts = qobject_cast<OptionSetTradeDefaultAmg*>(dialog->PageOf("OptionTradeDefaultAmg")))
            amounts->pushButton_5->click();
    });
    steps.push_back([] { Save(QStringLiteral("amounts")); });
    steps.push_back([dialog] {
        dialog->SetCurrentPage("OptionProlos");
        if (auto* stops = qobject_cast<OptionTakefitAndStopLossDlg*>(dialog->PageOf("OptionProlos"))) {
            QTimer::singleShot(300, FillStopEditor);
            stops->pushButton->click();
        }
    });
    steps.push_back([] { Save(QStringLiteral("stop-page")); });
    if (kept)
        steps = KeptSteps(dialog);
    RunDemoSteps(steps, 600, !g_shots.isEmpty());
    return app.exec();
}
