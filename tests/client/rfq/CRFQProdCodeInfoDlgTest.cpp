/*
 * Drives the instrument information window against a fake communication handler that holds a
 * prepared answer for request R101. The fixture writes a small program folder, loads the settings
 * from it and only then builds the window, which sends nothing until it is queried. An answer ends
 * up in two places, the window's table and the InstMgrRfq singleton, and the tests compare both
 * after a good, a shorter and a failed query.
 */
#include <gtest/gtest.h>

#include "tests/client/rfq/RfqTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/rfq/CRFQProdCodeInfoDlg.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/ui/DebouncedButton.h"
#include "client/ui/GtTableWidget.h"

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <memory>

namespace {

// Puts the rows under a fixed list of 15 columns, so a row has to give 15 values in just this
// order; in kAu the ninth value, 0.02, lands under swaptick.
std::string InstAnswer(const std::vector<std::vector<std::string>>& rows)
{
    return "#rsp_msg=ok#htm_agreement_mag=" +
           rfqtest::TableText({"instid", "instno", "instname", "marketno", "varietytype", "varietyid", "instunit",
                               "fdtick", "swaptick", "regtick", "maxhand", "minhand", "instopenflag", "refprice",
                               "inststate"},
                              rows) +
           "#";
}

const std::vector<std::string> kAu = {"Au99.99_RFQ", "1001", "黄金询价", "30", "1", "Au99.99", "1000", "0.01",
                                      "0.02", "0.03", "100", "1", "1", "450.00", "5"};
const std::vector<std::string> kAg = {"Ag99.99_RFQ", "1003", "白银询价", "30", "2", "Ag99.9", "1000", "1",
                                      "1", "1", "500", "1", "1", "5700", "5"};

// A program folder whose List file of the query also names the columns the
// window never fills.
class ProdCodeInfoTest : public GuiTest
{
protected:
    // The order matters: the folder and both ini files must exist before Load reads them, and the
    // settings must be loaded before the window is built on them.
    ProdCodeInfoTest()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("List"));
        const std::string dir = m_dir.path().toStdString() + "/";
        std::ofstream(dir + "config.ini", std::ios::binary) << "[info]\r\nIniEncMode=n\r\n";
        std::ofstream(dir + "List/RFQProdCodeInfo.ini", std::ios::binary)
            << "[Info]\nMainInfo=保证金询价合约信息｜\nQueryCtl=\n"
               "UserColumnIndexs=0∧1∧2∧3∧4∧5\nDefaultColumnIndexs=0∧1∧2∧3∧4∧5\n"
               "AllColumnIDs=instid∧instno∧instname∧varietytype∧swaptick∧refprice\n"
               "AllColumnNames=合约∧编号∧名称∧品种类型∧掉期最小变动∧参考价\n"
               "AllColumnWidths=80∧80∧80∧80∧80∧80\nAllColumnAligns=1∧1∧1∧1∧3∧3\nDefaultDpi=1\n[setting]\n";
        CSysConfig::Instance().Load(dir);
        comm.answers["R101"] = {0, "00000000", InstAnswer({kAu, kAg})};
        window = std::make_unique<CRFQProdCodeInfoDlg>();
        window->InitQuery("ProdCodeInfo");
    }
    ~ProdCodeInfoTest() override
    {
        // The window goes first, while its settings are still in place. Load without a folder then
        // moves the shared settings off the temporary one, which m_dir removes after this body has
        // run.
        window.reset();
        CSysConfig::Instance().Load();
    }

    QTemporaryDir m_dir;
    FakeCommHandler comm;
    std::unique_ptr<CRFQProdCodeInfoDlg> window;
};

TEST_F(ProdCodeInfoTest, QueryWritesOneRowPerInstrumentWithoutNumberNameOrVarietyType)
{
    EXPECT_EQ(window->windowTitle(), "保证金询价合约信息");
    EXPECT_EQ(window->DescriptionName(), "RFQProdCodeInfo");
    EXPECT_TRUE(comm.Requests().empty());
    window->QueryButton()->click();

    const auto sent = comm.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, "R101");
    EXPECT_EQ(sent[0].fields.at("oper_flag"), "1");
    GtTableWidget* table = window->Table();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->GetCellText(0, "instid"), "Au99.99_RFQ");
    EXPECT_EQ(table->GetCellText(0, "swaptick"), "0.02");
    EXPECT_EQ(table->GetCellText(1, "refprice"), "5700");
    // The answer does carry these values, such as 1001 for instno, so an empty cell shows that the
    // window leaves the column out and not that data was lacking.
    for (const char* hidden : {"instno", "instname", "varietytype"})
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(table->GetCellText(r, hidden), "") << hidden;
}

TEST_F(ProdCodeInfoTest, ASecondQueryShowsOnlyItsAnswerAndShrinksTheInstrumentTable)
{
    window->QueryButton()->click();
    EXPECT_EQ(InstMgrRfq::Instance().GetAll().size(), 2u);
    // The new answer holds silver alone, so a gold row or gold instrument that is still there
    // afterwards could only come from the first query.
    comm.answers["R101"] = {0, "00000000", InstAnswer({kAg})};
    window->onCheck();  // the button's own handler: the button waits a second between clicks
    GtTableWidget* table = window->Table();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->GetCellText(0, "instid"), "Ag99.99_RFQ");
    EXPECT_EQ(InstMgrRfq::Instance().GetAll().size(), 1u);
    EXPECT_EQ(InstMgrRfq::Instance().GetInstNo("Au99.99_RFQ"), "");
}

TEST_F(ProdCodeInfoTest, AFailedQueryLeavesTableAndInstrumentsAsTheyWere)
{
    window->QueryButton()->click();
    // The first value is 0 as in the good answers; the response code alone, being other than
    // 00000000, makes this query a failure.
    comm.answers["R101"] = {0, "RSP101001", ""};
    MessageWatch watch;
    window->onCheck();  // the button's own handler: the button waits a second between clicks
    // The table loses the two rows of the first query, while the instrument store keeps both of
    // its entries.
    EXPECT_EQ(window->Table()->rowCount(), 0);
    EXPECT_EQ(InstMgrRfq::Instance().GetAll().size(), 2u);
    EXPECT_TRUE(rfqtest::HasMessage(watch.Added(), "保证金询价合约代码查询失败"));
}

}  // namespace
