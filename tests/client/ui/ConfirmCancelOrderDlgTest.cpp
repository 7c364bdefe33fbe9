/*
 * Drives the cancel confirmation dialog through its table and header. Orders go in through
 * SetOrders as ticked rows, the tests change ticks on cells or by simulated header clicks, and
 * CheckedOrderNos reports what is left. Two process-wide settings must be in place before a dialog
 * is built: the installed InstLookup, which supplies instrument and trade type texts, and the
 * program folder, from which the column layout is read.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>

#include "client/comm/OrderInfo.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/CheckBoxHeader.h"
#include "client/ui/ConfirmCancelOrderDlg.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/InstLookup.h"
#include "tests/client/ui/UiTestSupport.h"

namespace {

// Installs itself for its own lifetime and clears the entry on destruction, so no pointer to a
// dead object stays behind. The added prefix shows that a cell text came from the lookup and not
// from the raw id.
class OrderTexts : public InstLookup
{
public:
    OrderTexts() { InstLookup::Install(this); }
    ~OrderTexts() override { InstLookup::Install(nullptr); }
    std::string GetDisplayName(const InsInfo& inst) const override { return "名" + inst.prodCode; }
    std::string TradeTypeName(const OrderKind&, const std::string&) const override { return "买入"; }
};

// The remaining amount is one less than the total, so mixed-up columns show: 3 lots give "3" and
// "2".
OrderInfo Order(const std::string& localNo, const std::string& orderNo, int lots)
{
    OrderInfo order;
    order.localOrderNo = localNo;
    order.orderNo = orderNo;
    order.req.ins = InsInfo("Au99.99");
    order.req.price = 400.5;
    order.req.amount = lots;
    order.req.orderType = "1";
    order.remainAmount = lots - 1;
    order.status = "已报入";
    return order;
}

// The order-flow columns as the program ships them.
class ConfirmCancelOrderDlgTest : public GuiTest
{
protected:
    // The old folder is saved in the initializer list, before the body overwrites it in the shared
    // configuration. The destructor puts it back for later tests.
    ConfirmCancelOrderDlgTest() : m_savedDir(CSysConfig::Instance().m_exeDir)
    {
        CSysConfig::Instance().m_exeDir = std::string(KORVANE_BIN_DIR) + "/";
    }
    ~ConfirmCancelOrderDlgTest() override { CSysConfig::Instance().m_exeDir = m_savedDir; }

    // Sends press and release straight to the viewport, where a header receives its mouse events.
    // sendEvent returns after delivery, so the result can be checked at once. The point is 2
    // pixels into the section, just left of the box drawn at 3, so these clicks rely on the
    // section and not on hitting the box.
    void PressHeader(ConfirmCancelOrderDlg& dialog, int section)
    {
        CheckBoxHeader* header = dialog.Header();
        const QPoint pos(header->sectionViewportPosition(section) + 2, header->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &release);
    }

    OrderTexts texts;
    std::string m_savedDir;
};

TEST_F(ConfirmCancelOrderDlgTest, RowsAreTickedAndReadBackByOrderNumber)
{
    ConfirmCancelOrderDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("撤单确认"));
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_DeleteOnClose));
    GtTableWidget* table = dialog.Table();
    ASSERT_EQ(table->horizontalHeader(), dialog.Header());
    // Column 0 carries the check marks, so the order number must sit further right.
    ASSERT_GE(table->ColumnIndex("orderNo"), 1);

    // The local and exchange numbers differ on purpose: the dialog must report the exchange one.
    dialog.SetOrders({Order("20240101001", "A1", 5), Order("20240101081", "B2", 3)});
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->GetCellText(0, "inst_code"), "名Au99.99");
    EXPECT_EQ(table->GetCellText(0, "exchType"), "买入");
    EXPECT_EQ(table->GetCellText(0, "price"), "400.50");
    EXPECT_EQ(table->GetCellText(1, "amount"), "3");
    EXPECT_EQ(table->GetCellText(1, "remainAmount"), "2");
    EXPECT_EQ(table->GetCellText(1, "localOrderNo"), "20240101081");
    EXPECT_EQ(table->GetCellText(0, "state"), "已报入");
    EXPECT_EQ(dialog.CheckedOrderNos(), (std::vector<std::string>{"A1", "B2"}));

    table->item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(dialog.CheckedOrderNos(), std::vector<std::string>{"B2"});

    // A refill starts over with every row ticked.
    dialog.SetOrders({Order("1", "C3", 1)});
    EXPECT_EQ(dialog.CheckedOrderNos(), std::vector<std::string>{"C3"});
}

// The user may hide or move the empty "check" column in the preferences; the
// check marks must then sit on whatever column comes first.
TEST_F(ConfirmCancelOrderDlgTest, RowsCanBeTickedWhateverColumnTheUserPutFirst)
{
    ColumnFiles files;
    // Write returns the full path of the file, so cutting "probe" off the end leaves the temporary
    // folder with its trailing separator. The program folder needs that separator because file
    // names are appended directly.
    const std::string probe = files.Write("probe", "");
    const std::string exeDir = probe.substr(0, probe.size() - std::string("probe").size());
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(exeDir + "List")));
    CSysConfig::Instance().m_exeDir = exeDir;
    const std::string all = ColumnFiles::List({"check", "inst_code", "orderNo", "price"});
    const std::map<std::string, std::string> common = {
        {"AllColumnIDs", all},
        {"AllColumnNames", ColumnFiles::List({"", "合约", "报单号", "价格"})},
        {"AllColumnWidths", ColumnFiles::List({"30", "90", "120", "80"})},
        {"AllColumnAligns", ColumnFiles::List({"2", "1", "1", "3"})}};
    // Positions in the list of all columns. "1∧2∧3" hides "check" and starts with inst_code;
    // "2∧0∧1" starts with orderNo and puts "check" second.
    for (const char* shown : {"1∧2∧3", "2∧0∧1"}) {
        auto info = common;
        info["UserColumnIndexs"] = shown;
        files.WriteColumns("List/EntrFlowInfo.ini", info);

        // Built inside the loop, after the file is written, so that it uses this pass's layout.
        ConfirmCancelOrderDlg dialog;
        dialog.show();
        dialog.SetOrders({Order("1", "A1", 1), Order("2", "B2", 1)});
        EXPECT_EQ(dialog.CheckedOrderNos(), (std::vector<std::string>{"A1", "B2"})) << shown;
        EXPECT_EQ(dialog.Table()->GetCellText(0, dialog.Table()->ColumnIdAt(0)),
                  shown[0] == '1' ? "名Au99.99" : "A1") << shown;  // the first field keeps its value
        dialog.Table()->item(0, 0)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(dialog.CheckedOrderNos(), std::vector<std::string>{"B2"}) << shown;
        // The header still counts as ticked, so the first press clears both rows and the second
        // ticks both, including the one unticked by hand.
        PressHeader(dialog, 0);
        PressHeader(dialog, 0);
        EXPECT_EQ(dialog.CheckedOrderNos().size(), 2u) << shown;
    }
}

TEST_F(ConfirmCancelOrderDlgTest, HeaderBoxClearsAndTicksEveryRow)
{
    ConfirmCancelOrderDlg dialog;
    dialog.show();
    dialog.SetOrders({Order("1", "A1", 1), Order("2", "B2", 1), Order("3", "C3", 1)});
    EXPECT_TRUE(dialog.Header()->IsChecked());
    PressHeader(dialog, 0);
    EXPECT_FALSE(dialog.Header()->IsChecked());
    EXPECT_TRUE(dialog.CheckedOrderNos().empty());

    dialog.Table()->item(1, 0)->setCheckState(Qt::Checked);  // a single row leaves the header alone
    EXPECT_FALSE(dialog.Header()->IsChecked());
    // The header was off, so this press ticks all three rows, whatever mix they were in.
    PressHeader(dialog, 0);
    EXPECT_EQ(dialog.CheckedOrderNos().size(), 3u);

    PressHeader(dialog, 3);  // another section changes no check mark
    EXPECT_TRUE(dialog.Header()->IsChecked());
    EXPECT_EQ(dialog.CheckedOrderNos().size(), 3u);
}

TEST_F(ConfirmCancelOrderDlgTest, ButtonsAcceptOrRejectAndKeepTheDialog)
{
    ConfirmCancelOrderDlg dialog;
    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    // The same dialog is shown again, which works only because closing hides it and does not
    // delete it.
    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(ConfirmCancelOrderDlgTest, CheckBoxSitsThreePixelsIntoTheSection)
{
    // The box is 20 pixels square and centred vertically: (30 - 20) / 2 = 5. In the second case
    // (25 - 20) / 2 rounds down to 2, and with the top at 4 that gives 6.
    EXPECT_EQ(CheckBoxHeader::BoxRect(QRect(10, 0, 80, 30)), QRect(13, 5, 20, 20));
    EXPECT_EQ(CheckBoxHeader::BoxRect(QRect(0, 4, 50, 25)), QRect(3, 6, 20, 20));
}

}  // namespace
