// The query descriptions shipped in resources/List/ open as paged queries, and
// both the offline demo data and the bank-server stand-in answer their "6002"
// with rows that fit the description's columns.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTextCodec>

#include "QueryTestSupport.h"
#include "client/comm/CAlmList.h"
#include "client/comm/IniMap.h"
#include "client/ui/CPageQueryDlg.h"
#include "client/ui/GtTableWidget.h"

#include <set>

namespace {

// Ends in a slash because folder and file names are appended to it directly.
const std::string kResources = std::string(KORVANE_SOURCE_DIR) + "/resources/";

// The shipped descriptions that describe a paged query (they hold "MainInfo");
// the forced-close query's description serves an unpaged window of its own
// request ("3069").
std::vector<std::string> ShippedQueries()
{
    static const std::set<QString> unpaged = {QStringLiteral("QueryForceCosOrder.ini"),
                                              QStringLiteral("RFQProdCodeInfo.ini")};
    std::vector<std::string> names;
    for (const QString& file : QDir(QString::fromStdString(kResources + "List")).entryList({"*.ini"})) {
        if (unpaged.count(file))
            continue;
        IniMap info;
        const std::string path = kResources + "List/" + file.toStdString();
        // A description counts only if it loads (result 0) and has a MainInfo value. chopped(4)
        // cuts ".ini", leaving the bare name that InitQuery takes.
        if (info.Load(path, "Info") == 0 && !info.GetValue("MainInfo", "Info").empty())
            names.push_back(file.chopped(4).toStdString());
    }
    return names;
}

// Points the process-wide CSysConfig at the shipped resources and switches it to offline, then
// undoes both, so that later tests in the same process find the folder they had before.
class PageQueryDataTest : public GuiTest
{
protected:
    // The old folder is copied in the initializer, before Load in the body replaces it.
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
    // The code table has to be filled before the windows are built; the fixture gives every test a
    // new refData, so the entry does not carry over.
    refData.codes["paginal_num"] = {{"20", "20"}};
    const std::vector<std::string> queries = ShippedQueries();
    ASSERT_GE(queries.size(), 9u);
    for (const std::string& name : queries) {
        QPointer<CPageQueryDlg> window = new CPageQueryDlg;
        ASSERT_EQ(window->InitQuery(name), 0) << name;
        EXPECT_FALSE(window->windowTitle().isEmpty()) << name;
        // Has to exist before onCheck runs: its timer closes and records a box shown during the
        // call, so a failed query reports the box text in the test output.
        BoxCloser boxes;
        window->onCheck();
        EXPECT_TRUE(boxes.boxes.empty()) << name << ": " << (boxes.boxes.empty() ? "" : boxes.boxes[0].text.toStdString());
        ASSERT_GT(window->Table()->rowCount(), 0) << name;
        // The cell is looked up by the id of the first view column, so a row whose values do not
        // reach the described columns fails here even though the row count is right.
        const std::string firstId = window->ViewFields().GetString(0);
        EXPECT_FALSE(window->Table()->GetCellText(0, firstId).empty()) << name;
        delete window;
    }
}

// The stand-in answers each query id the menus reach from its own section,
// whose columns are those of the query's description, and has rows for it.
TEST_F(PageQueryDataTest, StandInHasRowsOfTheirOwnColumnsForEveryMenuQuery)
{
    QFile file(QString::fromStdString(kResources + "bankserver_data/answers.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QTextCodec::codecForName("GBK")->toUnicode(file.readAll());
    // Reads one key of one section. The argument section is the offset of the newline before the
    // section's "[", and a missing key gives an empty string.
    auto valueOf = [&text](int section, const QString& key) {
        const int at = text.indexOf(QStringLiteral("\n") + key + QStringLiteral("="), section);
        // The search starts one character further on, otherwise it would find this section's own
        // header again. A key found beyond the next header belongs to another section and is
        // treated as missing.
        const int next = text.indexOf(QStringLiteral("\n["), section + 1);
        if (at < 0 || (next >= 0 && at > next))
            return QString();
        // Skips the newline, the key and the equals sign: for "rows" that is 4 + 2 = 6 characters.
        // trimmed() also removes the carriage return of a CRLF line.
        const int begin = at + key.size() + 2;
        return text.mid(begin, text.indexOf(QLatin1Char('\n'), begin) - begin).trimmed();
    };
    // The paged queries the shipped menus open.
    std::set<std::string> menuQueries;
    // Matches only when class_name follows action_id directly after one space. The set keeps a
    // query once even if several menus open it.
    const QRegularExpression item(QStringLiteral("action_id=\"(\\w+)\" class_name=\"CPageQueryDlg\""));
    for (const QString& menu : QDir(QString::fromStdString(kResources + "Setting")).entryList({"Menu*.xml"})) {
        QFile xml(QString::fromStdString(kResources + "Setting/") + menu);
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        for (auto it = item.globalMatch(QString::fromUtf8(xml.readAll())); it.hasNext();)
            menuQueries.insert(it.next().captured(1).toStdString());
    }
    ASSERT_GE(menuQueries.size(), 11u);
    for (const std::string& name : menuQueries) {
        // The closing bracket is part of the search text, so a name cannot match the section of a
        // longer name that begins with it.
        const int section = text.indexOf(QStringLiteral("\n[6002 %1]").arg(QString::fromStdString(name)));
        ASSERT_GE(section, 0) << name;
        const QStringList fields = valueOf(section, QStringLiteral("fields")).split(QStringLiteral("｜"));
        EXPECT_FALSE(valueOf(section, QStringLiteral("rows")).isEmpty()) << name;
        QPointer<CPageQueryDlg> window = new CPageQueryDlg;
        ASSERT_EQ(window->InitQuery(name), 0) << name;
        // Only membership is tested: the section may list its fields in another order or have more
        // of them, but a view column it lacks fails the test.
        for (size_t i = 0; i < window->ViewFields().Count(); ++i)
            EXPECT_TRUE(fields.contains(QString::fromStdString(window->ViewFields().GetString(i))))
                << name << ": " << window->ViewFields().GetString(i);
        delete window;
    }
}

}  // namespace
