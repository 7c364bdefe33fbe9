// The ETF page: its registration and docks, its layouts, and the fund table
// with its refresh.

#include "EtfTestSupport.h"
#include "tests/client/rfq/RfqBoxAnswerer.h"
#include "tests/client/ui/UiTestSupport.h"

#include "client/etf/ETFBind.h"
#include "client/etf/ETFFundInformation.h"
#include "client/etf/ETFTransactionflow.h"
#include "client/etf/EtfBusMsg.h"
#include "client/etf/ExchangeTradedFund.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/ui/BusinessPages.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/WholeFigureField.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include <memory>

using namespace etftest;

namespace {

// Both layout stores in a folder of the test's own.
class EtfPage : public EtfSession
{
protected:
    // The stores, the fund answer and the code tables must be in place before Open, because
    // building the page already loads the funds and reads the saved layout. Only code "1" of each
    // flag is registered, so other codes have no description.
    EtfPage()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.path());
        ADSBaseWidget::SetDefaultStateDir(store.path());
        Answer("4510", FundAnswer({FundRow("518880", "华安黄金ETF", {{"subs_rede_flag", "1"}, {"etf_sub_state", "1"}}),
                                   FundRow("159934", "易方达黄金ETF", {{"subs_rede_flag", "9"}, {"etf_sub_state", "1"}})}));
        CCodeTableMgr::Instance().AddCode("b_etf_subs_rede_flag", CodeItem{"1", "申购赎回"});
        CCodeTableMgr::Instance().AddCode("b_etf_sub_state", CodeItem{"1", "正常交易"});
    }
    // The state folder and the code tables are shared by the whole process, so they are reset here
    // to keep them from reaching the next test.
    ~EtfPage() override
    {
        ADSBaseWidget::SetDefaultStateDir(QString());
        CCodeTableMgr::Instance().Clear();
    }

    // Builds the page through the registry by its name, as the program does. If the registry
    // returns a widget of another type, that widget is deleted and the result is null; otherwise
    // the caller owns the page.
    std::unique_ptr<ExchangeTradedFund> Open()
    {
        QWidget* built = BusinessPages::Build(QStringLiteral("ETF"));
        auto* page = qobject_cast<ExchangeTradedFund*>(built);
        if (!page)
            delete built;
        return std::unique_ptr<ExchangeTradedFund>(page);
    }
    static ads::CDockWidget* Dock(ExchangeTradedFund& page, const char* title)
    {
        return page.DockManager()->findDockWidget(QString::fromUtf8(title));
    }
    // Gives the dock area's top left corner in page coordinates. The dock must exist, and the page
    // must have been shown and laid out, or the position says nothing.
    static QPoint Where(ExchangeTradedFund& page, const char* title)
    {
        return Dock(page, title)->dockAreaWidget()->mapTo(&page, QPoint(0, 0));
    }
    // Reads the fund codes from top to bottom as the table shows them, so a comparison checks the
    // order as well as the content.
    static QStringList Codes(const GtTableWidget& table)
    {
        QStringList codes;
        for (int row = 0; row < table.rowCount(); ++row)
            codes << table.CellText(row, "etf_id");
        return codes;
    }

    QTemporaryDir store;
    RfqBoxAnswerer boxes;
};

// Checks the requests first, since their number and order show that the page loads once and its
// widgets share the result. The geometry comes last because it needs a shown page.
TEST_F(EtfPage, TheRegisteredPageReloadsTheFundsThenDocksItsThreeWidgets)
{
    std::unique_ptr<ExchangeTradedFund> page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(fake.Requests().front().code, "4510") << "the funds are reloaded before the build";
    EXPECT_EQ(SentOf("4510").size(), 1u) << "the loaded cache serves the widgets";
    ASSERT_EQ(SentOf("2012").size(), 1u) << "one customer query answers the trading code and the name";
    EXPECT_EQ(Field(SentOf("2012")[0], "oper_flag"), "7");
    EXPECT_EQ(page->Bind()->findChild<QLineEdit*>(QStringLiteral("leAcctNo"))->text(), kCust);
    EXPECT_EQ(page->Bind()->findChild<QLineEdit*>(QStringLiteral("leCustName"))->text(), kAbbr);
    EXPECT_EQ(page->PageName(), "ETF");
    ASSERT_NE(Dock(*page, "ETF基金信息"), nullptr);
    ASSERT_NE(Dock(*page, "ETF交易流水"), nullptr);
    ASSERT_NE(Dock(*page, "ETF绑定"), nullptr);
    EXPECT_EQ(Dock(*page, "ETF基金信息")->widget(), page->FundInformation());
    EXPECT_EQ(Dock(*page, "ETF交易流水")->widget(), page->TransactionFlow());
    EXPECT_EQ(Dock(*page, "ETF绑定")->widget(), page->Bind());
    EXPECT_EQ(page->ViewMenuDocks().size(), 3);
    // Building the page already writes an entry under its name to the layout store, before any
    // user saves a layout.
    EXPECT_TRUE(QSettings(ADSBaseWidget::DefaultStatePath(), QSettings::IniFormat).contains("ETF"));

    page->resize(1400, 800);
    page->show();
    // Qt lays the docks out while it processes events, so the positions are read only after the
    // event loop has run for a moment.
    WaitMs(50);
    const QPoint funds = Where(*page, "ETF基金信息");
    const QPoint trade = Where(*page, "ETF交易流水");
    const QPoint bind = Where(*page, "ETF绑定");
    EXPECT_GT(trade.x(), funds.x()) << "the trade panel right of the funds";
    EXPECT_EQ(bind.x(), funds.x());
    EXPECT_GT(bind.y(), funds.y()) << "the binding form below the funds";
    EXPECT_TRUE(boxes.boxes.empty());
}

// Laid out in the room a maximised main window leaves its page on a
// 1366x768 screen, every figure of the trade panel and the binding form
// reads whole: the funds and the customer's number.
TEST_F(EtfPage, EveryFigureReadsWholeOnALaptopScreen)
{
    // The answer is set before Open because the panel asks for the funds while it is built. The
    // surplus is relative to the usable amount: 4810156.44 - 1000 = 4809156.44, shown with
    // thousands separators.
    Answer("1020", "#rsp_msg=ok#oper_flag=1#f_can_use_bal=4810156.44#r_surplus=-1000#");
    std::unique_ptr<ExchangeTradedFund> page = Open();
    ASSERT_NE(page, nullptr);
    auto* canUse = page->TransactionFlow()->findChild<QLineEdit*>(QStringLiteral("leCanUseFund"));
    auto* surplus = page->TransactionFlow()->findChild<QLineEdit*>(QStringLiteral("leSurplusFund"));
    auto* acctNo = page->Bind()->findChild<QLineEdit*>(QStringLiteral("leAcctNo"));
    ASSERT_TRUE(canUse && surplus && acctNo);
    ASSERT_EQ(canUse->text().toStdString(), "4,810,156.44");
    ASSERT_EQ(surplus->text().toStdString(), "4,809,156.44");
    // Room for the customer's number as the stand-in gives it.
    acctNo->setText(QStringLiteral("1000000001"));
    for (const QSize& room : {QSize(1246, 640), QSize(1366, 700)}) {
        page->resize(room);
        page->show();
        WaitMs(50);
        for (QLineEdit* edit : {canUse, surplus, acctNo}) {
            // Compares the width of the text in the field's own font, plus one pixel, with the
            // room the field leaves for text. A wider font, margin or neighbouring column can
            // break this without changing any text.
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()) + 1, WholeFigureField::TextRoom(edit))
                << edit->objectName().toStdString() << " at " << room.width() << " shows "
                << edit->text().toStdString() << " cut";
        }
    }
}

TEST_F(EtfPage, ASavedLayoutComesBackAfterTheBuiltOne)
{
    {
        // The inner scope destroys the first page before the second is built, so the second can
        // know of the closed dock only from the store.
        std::unique_ptr<ExchangeTradedFund> first = Open();
        WaitMs(30);
        Dock(*first, "ETF绑定")->toggleView(false);
        first->SaveUserLayout();
    }
    std::unique_ptr<ExchangeTradedFund> second = Open();
    // The saved layout is applied after Open has returned. Right after the build the dock is
    // therefore still open, and the next line lets events run for up to a second until it closes.
    EXPECT_FALSE(Dock(*second, "ETF绑定")->isClosed()) << "built as the default first";
    EXPECT_TRUE(WaitUntil([&] { return Dock(*second, "ETF绑定")->isClosed(); }, 1000));
    EXPECT_FALSE(Dock(*second, "ETF基金信息")->isClosed());
}

TEST_F(EtfPage, TheFundTableStandsInNumericOrderWithTheFlagsDescribed)
{
    // Sorted as text the codes would stand 10, 100, 9; the table must sort them as numbers. State
    // "7" has no entry in the code table, so the cell shows the raw code.
    Answer("4510", FundAnswer({FundRow("10", "十号", {{"subs_rede_flag", "1"}, {"etf_sub_state", "7"}}),
                               FundRow("9", "九号", {{"inst_code1", "Au99.99"}, {"day_cash_balance1", "-2.35"}}),
                               FundRow("100", "百号")}));
    // Refresh replaces whatever the cache holds and sends the one request counted below, so the
    // table's constructor must fill itself from the cache.
    CEtfInfoMgr::Instance().Refresh();
    ETFFundInformation table;
    EXPECT_EQ(SentOf("4510").size(), 1u) << "a loaded cache is not asked again";
    EXPECT_EQ(Codes(*table.tableWidget), (QStringList{"9", "10", "100"}));
    EXPECT_EQ(table.tableWidget->CellText(1, "subs_rede_flag"), QStringLiteral("申购赎回"));
    EXPECT_EQ(table.tableWidget->CellText(1, "etf_sub_state"), QStringLiteral("7")) << "an unknown code as it is";
    EXPECT_EQ(table.tableWidget->CellText(0, "inst_code1"), QStringLiteral("Au99.99"));
    EXPECT_EQ(table.tableWidget->CellText(0, "day_cash_balance1"), QStringLiteral("-2.35"));
    EXPECT_TRUE(table.tableWidget->verticalHeader()->isHidden());
    EXPECT_TRUE(table.tableWidget->MenuEnabled());
}

TEST_F(EtfPage, RefreshQueriesRefillsAndPublishesOnceAlsoWhenTheQueryFails)
{
    ETFFundInformation table;  // the empty cache loads once
    ASSERT_EQ(SentOf("4510").size(), 1u);
    // Listening starts after the table has loaded itself, so the message counts below belong to
    // the triggered refreshes alone.
    BusListener bus({EtfBusMsg::kFundsReloaded});
    QAction* refresh = nullptr;
    // The action is found by its menu text, so renaming the menu entry makes the ASSERT below
    // fail.
    for (QAction* action : table.tableWidget->ContextMenu()->actions())
        if (action->text() == QStringLiteral("刷新"))
            refresh = action;
    ASSERT_NE(refresh, nullptr);

    Answer("4510", FundAnswer({FundRow("518660", "工银黄金ETF")}));
    refresh->trigger();
    EXPECT_EQ(SentOf("4510").size(), 2u);
    EXPECT_EQ(Codes(*table.tableWidget), QStringList{"518660"});
    ASSERT_EQ(bus.messages.size(), 1u);
    EXPECT_EQ(bus.messages[0].flag, 1);

    // A failed query leaves the cached funds and the rows as they were, yet the reload message
    // still goes out, so subscribers hear of each refresh once.
    Answer("4510", "#rsp_msg=系统繁忙#", "ETF99999");
    refresh->trigger();
    EXPECT_EQ(SentOf("4510").size(), 3u);
    EXPECT_EQ(Codes(*table.tableWidget), QStringList{"518660"}) << "the funds of before";
    EXPECT_EQ(bus.messages.size(), 2u);

    // An empty cache whose reload fails is asked again by the fill.
    CEtfInfoMgr::Instance().Clear();
    // The refresh sends request four, which fails and leaves the cache empty. Filling the table
    // then finds nothing cached and sends request five. The table ends with no rows, and still
    // only one message is published.
    refresh->trigger();
    EXPECT_EQ(SentOf("4510").size(), 5u);
    EXPECT_EQ(table.tableWidget->rowCount(), 0);
    EXPECT_EQ(bus.messages.size(), 3u);
}

} // namespace
