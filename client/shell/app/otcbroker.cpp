// korvane_otcbroker: the OTC default declarations through the program's own
// window on a real X display: "询价违约申报" ("OtcBroker") opened as the
// window factory opens it, the option tab queried, then on the spot,
// forward and swap tab a deal not yet declared declared and the tab listed
// again (online the stand-in shows it 已申请). Every step and every box is pictured; boxes are answered "确定" or
// "是". The OTC instruments are loaded first, as the inquiry page does.
// Usage: korvane_otcbroker <picture dir> [--offline] [user] [password]
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

#include "client/otc/posttrade/CSubsistOtcBrokerDlg.h"
#include "client/otc/posttrade/PostTradeWindows.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/shell/MainWindow.h"
#include "client/shell/app/ScriptedRun.h"
#include "client/ui/GtTableWidget.h"

namespace {

using scripted::Check;
using scripted::Wait;

// Pictures every box once it is painted and answers it.
class Answerer : public scripted::DialogWatcher
{
private:
    void Poll() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (AnswerStandardBox(w))
                return;
    }
};

template <class T>
T* Child(QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}

void Click(QPushButton* button)
{
    if (button)
        QTimer::singleShot(0, button, [button] { button->click(); });
}

void Phase(MainWindow& window, Answerer& answers, bool offline)
{
    Wait(1000);
    OtcMgr::Instance().LoadAll();
    CSubsistOtcBrokerDlg* dlg = nullptr;
    for (const PostTradeWindow& entry : PostTradeWindows())
        if (entry.first == CSubsistOtcBrokerDlg::kMenuKey)
            dlg = qobject_cast<CSubsistOtcBrokerDlg*>(entry.second(&window));
    Check(dlg != nullptr, "OtcBroker opens 询价违约申报");
    if (!dlg)
        return;
    dlg->show();
    Wait(500);
    scripted::NumberedPicture(QStringLiteral("opened"));
    auto* tabs = Child<QTabWidget>(dlg, "tabWidget");

    tabs->setCurrentIndex(1);
    Click(Child<QPushButton>(dlg, "tab2_m_btnFind"));
    Wait(1000);
    Check(Child<GtTableWidget>(dlg, "tab2_tableWidget")->rowCount() > 0, "the option tab lists its deals");
    scripted::NumberedPicture(QStringLiteral("option-tab"));

    tabs->setCurrentIndex(0);
    Click(Child<QPushButton>(dlg, "tab1_m_btnFind"));
    Wait(1000);
    auto* table = Child<GtTableWidget>(dlg, "tab1_tableWidget");
    int row = -1;
    for (int r = 0; r < table->rowCount() && row < 0; ++r)
        if (table->CellText(r, "apply_stat") == QStringLiteral("未申请") &&
            table->GetCellText(r, "cust_id") != "1000000009")
            row = r;
    Check(row >= 0, "a deal not yet declared");
    if (row < 0)
        return;
    const std::string matchNo = table->GetCellText(row, "match_no");
    const QModelIndex index = table->model()->index(row, 0);
    table->setCurrentIndex(index);
    emit table->clicked(index);
    Wait(300);
    Check(!Child<QPushButton>(dlg, "tab1_m_btnCancelBroker")->isEnabled(), "未申请 opens the declaration only");
    scripted::NumberedPicture(QStringLiteral("deal-chosen"));
    Click(Child<QPushButton>(dlg, "tab1_m_btnBroker"));
    Wait(3000);
    Check(answers.Saw(QStringLiteral("确定要违约申报吗？")), "the declaration asked");
    Check(answers.Saw(QStringLiteral("发送成功，稍后请手动刷新流水... ...")), "the declaration accepted");
    QString state;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->GetCellText(r, "match_no") == matchNo)
            state = table->CellText(r, "apply_stat");
    std::printf("the deal after the re-query: %s\n", qPrintable(state));
    // Offline the demo data's deals keep their states.
    if (!offline)
        Check(state == QStringLiteral("已申请"), "the re-query shows the deal 已申请");
    scripted::NumberedPicture(QStringLiteral("after-declaration"));
    dlg->close();
}

} // namespace

int main(int argc, char** argv)
{
    return scripted::RunLoggedIn(argc, argv, "korvane_otcbroker", "otcbroker", [](MainWindow& window, bool offline) {
        Answerer answers;
        Phase(window, answers, offline);
    });
}
