// The query descriptions shipped in resources/List/ open as paged queries, and
// both the offline demo data and the bank-server stand-in answer their "6002"
// with rows that fit the description's columns.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTextCodec>

#include "QueryTestSupport.h"
#include "client/comm/CAlmList.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/IniMap.h"
#include "client/ui/CPageQueryDlg.h"
#include "client/ui/GtTableWidget.h"

namespace {

const std::string kResources = std::string(KORVANE_SOURCE_DIR) + "/resources/";

// The shipped descriptions that describe a query (they hold "MainInfo").
std::vector<std::string> ShippedQueries()
{
    std::vector<std::string> names;
    for (const QString& file : QDir(QString::fromStdString(kResources + "List")).entryList({"*.ini"})) {
        IniMap info;
        const std::string path = kResources + "List/" + file.toStdString();
        if (info.Load(path, "Info") == 0 && !info.GetValue("MainInfo", "Info").empty())
            names.push_back(file.chopped(4).toStdString());
    }
    return names;
}

class PageQueryDataTest : public GuiTest
{
protected:
    PageQueryDataTest() : m_previous(CSysConfig::Instance().m_exeDir)
    {
        CSysConfig::Instance().Load(kResources);
        CSysConfig::Instance().SetOffline(true);
    }
    ~PageQueryDataTest() override
    {
        CSysConfig::Instance().SetOffline(false);
        CSysConfig::Instance().Load(m_previous);
    }
    FakeRefData refData;
    std::string m_previous;
};

TEST_F(PageQueryDataTest, DemoDataAnswersEveryShippedQuery)
{
    refData.codes["paginal_num"] = {{"20", "20"}};
    const std::vector<std::string> queries = ShippedQueries();
    ASSERT_GE(queries.size(), 9u);
    for (const std::string& name : queries) {
        QPointer<CPageQueryDlg> window = new CPageQueryDlg;
        ASSERT_EQ(window->InitQuery(name), 0) << name;
        EXPECT_FALSE(window->windowTitle().isEmpty()) << name;
        BoxCloser boxes;
        window->onCheck();
        EXPECT_TRUE(boxes.boxes.empty()) << name << ": " << (boxes.boxes.empty() ? "" : boxes.boxes[0].text.toStdString());
        ASSERT_GT(window->Table()->rowCount(), 0) << name;
        const std::string firstId = window->ViewFields().GetString(0);
        EXPECT_FALSE(window->Table()->GetCellText(0, firstId).empty()) << name;
        delete window;
    }
}

TEST_F(PageQueryDataTest, StandInAnswersWithRowsOfTheMatchFlow)
{
    QFile file(QString::fromStdString(kResources + "bankserver_data/answers.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QTextCodec::codecForName("GBK")->toUnicode(file.readAll());
    const int section = text.indexOf(QStringLiteral("\n[6002]"));
    ASSERT_GE(section, 0);
    const int bodyAt = text.indexOf(QStringLiteral("body="), section);
    const QString body = text.mid(bodyAt + 5, text.indexOf(QLatin1Char('\n'), bodyAt) - bodyAt - 5);
    CRspPacket answer;
    answer.Decode(("#" + body).toUtf8().toStdString());
    CAlmList rows;
    ASSERT_EQ(answer.GetList("alm_result", rows), 0);
    ASSERT_GT(rows.Count(), 0u);

    QPointer<CPageQueryDlg> window = new CPageQueryDlg;
    ASSERT_EQ(window->InitQuery("AcctSFSMatchFlow"), 0);
    // Empty trailing items may be left out; the others sit at their column's position.
    for (size_t r = 0; r < rows.Count(); ++r) {
        const CAlmList row = rows.GetChild(r);
        EXPECT_LE(row.Count(), window->ViewFields().Count());
        EXPECT_GE(row.Count(), window->ViewFields().Count() - 2);
        EXPECT_EQ(window->ViewFields().GetString(3), "prod_code");
        EXPECT_EQ(row.GetString(3).substr(0, 1), "A");
    }
    delete window;
}

}  // namespace
