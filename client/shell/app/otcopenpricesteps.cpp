// The customer's own OTC public quotes in the scripted OTC run (and in
// korvane_otcopenprice): "开盘价" ("OtcOpenPrice") of the title bar's
// "询价交易" menu, the list queried, the entry of trade types "29" and "25",
// two spot quotes added, three forward quotes of which the stand-in refuses
// the first (online only: the file "otc_refuse_next" beside its answers),
// the list queried again, one added quote cancelled, then all. Offline the
// demo data answers with fixed rows: the list shows them again after each
// add and cancel. Every step and every box is pictured. The OTC instruments
// and periods are loaded first, as the inquiry-price page does.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <fstream>

#include "client/otc/flows/COtcAddOpenPriceDlg.h"
#include "client/otc/flows/COtcOpenPriceDlg.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/shell/MainWindow.h"
#include "client/shell/app/OtcRun.h"
#include "client/ui/CmbData.h"
#include "client/ui/GtTableWidget.h"

namespace otccheck {
namespace {

using scripted::Check;
using scripted::Wait;

QPushButton* Button(QWidget* window, const char* name)
{
    return window ? window->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
}

void Press(QWidget* window, const char* name)
{
    QPushButton* button = Button(window, name);
    Check(button != nullptr, name);
    if (button)
        button->click();
}

GtTableWidget* Table(QWidget* window)
{
    return window ? window->findChild<GtTableWidget*>(QStringLiteral("tableWidget")) : nullptr;
}

bool Choose(QWidget* window, const char* combo, const char* data)
{
    auto* box = window->findChild<CmbData*>(QLatin1String(combo));
    const bool chosen = box && box->SetCurrentByData(data) == 0;
    Wait(200);
    return chosen;
}

// Types a side's price and validity into the row of a period and ticks it.
void Quote(GtTableWidget* table, const char* period, bool buy, const char* price, const char* valid)
{
    const int row = table->FindRow(0, "period", period);
    Check(row >= 0, period);
    if (row < 0)
        return;
    table->SetCellText(row, buy ? "buyprice" : "sellprice", price);
    table->SetCellText(row, buy ? "buyvalitime" : "sellvalitime", valid);
    if (QTableWidgetItem* select = table->ItemByKey(row, "select"))
        select->setCheckState(Qt::Checked);
}

// The entry's steps, run while "增加" holds the entry open.
void EntrySteps(bool offline, Boxes& boxes)
{
    auto* entry = scripted::Shown<COtcAddOpenPriceDlg>();
    Check(entry != nullptr, "the entry opens over the main window");
    if (!entry)
        return;
    Check(entry->isModal(), "the entry is modal");
    GtTableWidget* table = Table(entry);
    Check(table && table->rowCount() == 0, "the entry opens without rows");

    Check(Choose(entry, "ComTradetype", "29") && Choose(entry, "CombProdcode", "AU9999.O") &&
              Choose(entry, "CombOptiontype", "C"),
          "an option instrument and type");
    Check(table->GetCellText(0, "price_type") == "隐含波动率", "option rows carry implied volatilities");
    Picture(QStringLiteral("entry-29"));

    Check(Choose(entry, "ComTradetype", "25") && Choose(entry, "CombProdcode", "AU9999.S"), "a spot instrument");
    Check(table->FindRow(0, "period", "SPOT") >= 0 && table->FindRow(0, "period", "BROKEN") < 0,
          "spot has its SPOT row and no BROKEN");
    Quote(table, "SPOT", true, "452.50", "300");
    Quote(table, "T+1", false, "0.15", "600");
    Picture(QStringLiteral("entry-25"));
    Press(entry, "BtnSend");
    Wait(300);
    Check(boxes.Saw(QStringLiteral("发送成功：2条")), "two quotes sent");

    if (!offline) {
        std::ofstream(QCoreApplication::applicationDirPath().toStdString() + "/bankserver_data/otc_refuse_next")
            << "";
        Check(Choose(entry, "ComTradetype", "26") && Choose(entry, "CombProdcode", "AU9999.F"), "a forward instrument");
        Quote(table, "1M", true, "2.30", "300");
        Quote(table, "1M", false, "2.55", "300");
        Quote(table, "3M", true, "2.60", "600");
        Picture(QStringLiteral("entry-26"));
        Press(entry, "BtnSend");
        Wait(300);
        Check(boxes.Saw(QStringLiteral("以下报价信息发送失败：\n交易合约：AU9999.F； 期限：1M； 买卖方向：买")),
              "the refused quote is listed");
        Check(boxes.Saw(QStringLiteral("失败原因：报价超出允许的价格区间；")),
              "with the reason of its row, not the answer's generic message");
        Check(!boxes.Saw(QStringLiteral("发送成功：3条")), "no count beside a failure");
    }
    entry->close();
}

} // namespace

void RunOtcOpenPriceSteps(MainWindow& window, bool offline, Boxes& boxes)
{
    Wait(1000);
    // The OTC instruments and periods, as the page factory loads them when it
    // first builds the inquiry-price page.
    OtcMgr::Instance().LoadAll();
    QMenu otcMenu;
    QAction* entry = OtcMenuEntry(window, otcMenu, QStringLiteral("开盘价"));
    Check(entry != nullptr, "the menu entry of OtcOpenPrice");
    if (!entry)
        return;
    entry->trigger();
    Wait(800);
    auto* list = scripted::Shown<COtcOpenPriceDlg>();
    Check(list != nullptr, "the own public quotes open");
    if (!list)
        return;
    GtTableWidget* table = Table(list);
    Check(table->rowCount() == 0, "opened without a query");
    Press(list, "BtnQuery");
    Wait(500);
    const int listed = table->rowCount();
    Check(listed >= 5, "the own quotes are listed");
    Picture(QStringLiteral("list"));

    QTimer::singleShot(800, [offline, &boxes] { EntrySteps(offline, boxes); });
    Press(list, "BtnAdd");
    Wait(300);

    Press(list, "BtnQuery");
    Wait(500);
    Picture(QStringLiteral("list-after-adds"));
    if (!offline)
        Check(table->rowCount() == listed + 4, "the accepted quotes are listed, the refused one not");

    // One of the added quotes (online; offline the first row).
    int row = 0;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->GetCellText(r, "order_no").rfind("OTCQN", 0) == 0)
            row = r;
    table->setCurrentCell(row, 0);
    Wait(200);
    Picture(QStringLiteral("list-quote-chosen"));
    Press(list, "BtnCancel");
    Wait(300);
    Check(boxes.Saw(QStringLiteral("撤销成功")), "the chosen quote is cancelled");
    if (!offline)
        Check(table->rowCount() == listed + 3, "and no longer listed");

    Press(list, "BtnCancelAll");
    Wait(300);
    Check(boxes.Saw(QStringLiteral("全部撤销成功")), "all quotes are cancelled");
    if (!offline)
        Check(table->rowCount() == 0, "the list is empty");
    Picture(QStringLiteral("list-after-cancel-all"));
    list->close();
}

} // namespace

