/*
 * Drives the client's widgets for the step groups of a scripted OTC run and reads back what they
 * show. Clicks, cell edits and menu choices go through the buttons, delegates and actions of the
 * live windows, so the program's own handlers run. A click that may open a window with its own
 * event loop is queued, and Boxes answers the standard boxes that come up meanwhile. The helpers
 * keep no state; only a caller's menu holder carries entries from one call to the next.
 */
#include "client/shell/app/OtcRun.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <fstream>

#include "client/otc/flows/CQpTradeInfoBaseFlowDlg.h"
#include "client/otc/inquiry/OtcOrderForm.h"
#include "client/otc/inquiry/OtcOrderWPara.h"
#include "client/otc/page/EPRequestQuote.h"
#include "client/otc/page/EnquiryPrice.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/MenuMgr.h"
#include "client/shell/GtTitleBar.h"
#include "client/shell/MainWindow.h"
#include "client/shell/StartupSteps.h"
#include "client/shell/TipsDlg.h"
#include "client/ui/EditTableDelegate.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/TemplateDialog.h"

namespace otccheck {

void Boxes::Poll()
{
    // Ends after one answered box. The list was taken before the answer, which may close other
    // windows in it, so the next poll starts from a new one.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<TemplateDialog*>(w);
        if (box && box->isVisible() && m_window && m_window->TipPager())
            m_window->TipPager()->hide();
        if (AnswerStandardBox(w))
            return;
    }
}

void Picture(const QString& name)
{
    scripted::NumberedPicture(name);
}

void ClickLater(QPushButton* button)
{
    // The button is also the timer's context: if it is destroyed first, the click is dropped. Null
    // does nothing.
    if (button)
        QTimer::singleShot(0, button, [button] { button->click(); });
}

QString TakeTip(MainWindow& window, const QString& picture)
{
    TipsDlg* tips = window.TipPager();
    if (!tips || !tips->isVisible())
        return QString();
    // Read before the pager is closed; only the printed line has its white space simplified, the
    // caller gets the text as shown.
    const QString text = tips->windowTitle() + QLatin1Char(' ') + tips->ContentView()->toPlainText();
    std::printf("tip: %s\n", qPrintable(text.simplified()));
    std::fflush(stdout);
    if (!picture.isEmpty())
        Picture(picture);
    if (auto* ok = tips->findChild<QPushButton*>(QStringLiteral("pushButton")))
        ok->click();
    tips->hide();
    return text;
}

void AskStandIn(const std::string& words)
{
    // Written aside and renamed into place: the stand-in looks for the file
    // every 50 ms and would take a file still empty for "push everything".
    const std::string path = QCoreApplication::applicationDirPath().toStdString() + "/bankserver_data/otc_push_next";
    // The unnamed stream is closed at the end of this statement, so the words are on disk before
    // the rename.
    std::ofstream(path + ".part") << words;
    std::rename((path + ".part").c_str(), path.c_str());
}

void TypeSeat(OtcOrderForm& form, int row, const char* seat)
{
    GtTableWidget* table = form.Table();
    const QModelIndex index = table->model()->index(row, table->ColumnIndex("seatID"));
    // The view never takes over this editor, so it is deleted below; an editor that is no line
    // edit leaves the cell unchanged.
    QWidget* editor = form.Delegate()->createEditor(table->viewport(), QStyleOptionViewItem(), index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(QString::fromLatin1(seat));
        form.Delegate()->setModelData(editor, table->model(), index);
    }
    delete editor;
}

void ChooseManagementList(EnquiryPrice& page, int index)
{
    page.ActivateDockWidget(QString::fromUtf8(EnquiryPrice::kManagementDock));
    QMenu* menu = page.Management()->Menu(0);
    if (menu && index < menu->actions().size())
        menu->actions().at(index)->trigger();
    scripted::Wait(300);
}

std::set<std::string> ListedOrders(const CQpTradeInfoBaseFlowDlg& flow)
{
    // A set drops repeats and row order, so lists taken before and after a step compare by
    // content.
    std::set<std::string> orders;
    for (int row = 0; row < flow.Table()->rowCount(); ++row)
        orders.insert(flow.RowPara(row).localOrderNo);
    return orders;
}

QAction* OtcMenuEntry(MainWindow& window, QMenu& holder, const QString& caption)
{
    const QString top = QStringLiteral("询价交易");
    if (QAction* action = scripted::MenuAction(window, top, caption))
        return action;
    MenuMgr otcEdition;
    if (!otcEdition.LoadFile(CSysConfig::Instance().GetSettingXmlPath("MenuG")))
        return nullptr;
    const TitleMenuEntry root = StartupSteps::MenuTree(otcEdition.GetRoot());
    for (const TitleMenuEntry& menu : root.children) {
        if (menu.text != top)
            continue;
        // Filled on the first call only; later calls search the same entries, so the holder must
        // outlive every action returned.
        if (holder.actions().isEmpty() && !window.TitleBar()->BuildMenu(&holder, &menu))
            return nullptr;
        for (QAction* action : holder.actions())
            if (action->text() == caption)
                return action;
    }
    return nullptr;
}

} // namespace otccheck
