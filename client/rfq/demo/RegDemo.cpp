/*
 * Opens the registration list on offline data and, depending on the mode, the dialog or question
 * that belongs over it. StartRegDemo first fills the shared session and code table singletons,
 * then shows the list and leaves the rest to timers, so nothing more happens until the event loop
 * runs. One timer opens the dialog or clicks a button of the page; a second, set only when a file
 * is given, saves the picture and ends the program.
 */
#include "client/rfq/demo/RegDemo.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/rfq/RFQRegDlg.h"
#include "client/rfq/RfqRegMgrDlg.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {

constexpr int kOpenDelayMs = 300;
// Both timers start in the same call, so the picture is taken about 900 ms (1200 - 300) after the
// dialog opens. Keep this delay the longer one, or the dialog is missing from the picture.
constexpr int kShotDelayMs = 1200;

// The list and, at their places, the windows open over it.
void ShootLater(QWidget* page, const QString& file)
{
    QTimer::singleShot(kShotDelayMs, [page, file] {
        QPixmap picture = page->grab();
        QPainter painter(&picture);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == page || !w->isVisible())
                continue;
            // The grab of the page leaves out other top-level windows, so each is painted at its
            // offset: with the page at (100, 100), a dialog at (300, 180) lands at (200, 80).
            painter.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - page->mapToGlobal(QPoint(0, 0)), w->grab());
        }
        painter.end();
        picture.save(file);
        QApplication::exit(0);
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
}

void LogIn()
{
    InstallRefDataLookups();
    LoginAnswer login;
    login.user_id = "1001000001";
    login.member_id = "0016";
    login.exch_date = "20261217";
    CGlobalMgr::Instance().StoreLoginAnswer(LoginRequest(), login);
    CAlmRecordSet traders;
    traders.Parse("trader_id｜∧T001ˇ｜T002ˇ｜∧");
    CGlobalMgr::Instance().SetTraderDetail(traders);
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    codes.AddCode("b_buyorsell", CodeItem{"b", "买"});
    codes.AddCode("b_buyorsell", CodeItem{"s", "卖"});
}

}  // namespace

bool IsRegDemoMode(const std::string& mode)
{
    return mode == "reglist" || mode == "regadd" || mode == "regswap" || mode == "regmodify" ||
           mode == "regdelete";
}

bool IsRegDemoCode(const std::string& code)
{
    return code == "R411" || code == "R427";
}

QWidget* StartRegDemo(const std::string& mode, const std::string& shot)
{
    LogIn();
    auto* page = new RfqRegMgrDlg(nullptr);
    page->setWindowTitle(QString::fromUtf8("登记管理"));
    page->resize(1280, 560);
    page->show();
    GtTableWidget* table = page->Table();
    // The mode is captured by value because the caller's string may be gone when the timer fires.
    // For "reglist" no branch matches and the list stays alone.
    QTimer::singleShot(kOpenDelayMs, [page, table, mode] {
        if (mode == "regadd" || mode == "regswap") {
            auto* dialog = new RFQRegDlg(page, RFQRegDlg::kModeAdd);
            dialog->findChild<QSpinBox*>("spNum")->setValue(3);
            if (mode == "regswap") {
                auto* type = dialog->findChild<QComboBox*>("cmbTradeType");
                type->setCurrentIndex(type->findData(QStringLiteral("w")));
            }
            dialog->ExecAndDelete();
        } else if (mode == "regmodify") {
            // The registration the customer sells.
            table->selectRow(table->FindRow(0, "localunchmatchno", "L261217000002"));
            page->findChild<QPushButton*>("btnModfiy")->click();
        } else if (mode == "regdelete") {
            table->selectRow(0);
            page->findChild<QPushButton*>("btnDel")->click();
        }
    });
    if (!shot.empty())
        ShootLater(page, QString::fromStdString(shot));
    return page;
}
