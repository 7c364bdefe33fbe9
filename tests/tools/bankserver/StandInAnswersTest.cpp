// Answers the stand-in builds from its data: the demo users' passwords and
// the paged queries "6002" by query id.

#include "framework/packet/CodePage.h"
#include "framework/util/Md5.h"
#include "tools/bankserver/CBankServer.h"
#include "LoopbackClient.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

namespace {

// Both separators are spelled as UTF-8 bytes, so they match only text that has been through
// AnsiToUtf8. Each is three bytes long, which the column count in the last test relies on.
const char* const kRowSep = "\xE2\x88\xA7";    // ∧
const char* const kValueSep = "\xEF\xBD\x9C";  // ｜

// Returns the path of a new file holding the text, converted with Utf8ToAnsi when gbk is set. The
// file stays on disk, so the caller has to remove it.
std::string TempFile(const std::string& text, bool gbk = false)
{
    char tmpl[] = "/tmp/korvane-standin-XXXXXX";
    // mkstemp writes the chosen name over the X's, so the template must be a writable array, and
    // afterwards it holds the path to return.
    int fd = mkstemp(tmpl);
    std::string bytes = text;
    if (gbk)
        Utf8ToAnsi(bytes);
    (void)!::write(fd, bytes.data(), bytes.size());
    ::close(fd);
    return tmpl;
}

// With no complete answer both members stay empty, so a comparison of the code fails and
// fields.at() throws.
struct Answer {
    std::string code;
    std::map<std::string, std::string> fields;  // UTF-8
};

// One plain request on the query link; the answer's code and fields.
Answer Exchange(CBankServer& server, const std::string& code, std::string body)
{
    // Converted before the frame is built, so that the frame is made from the very bytes that go
    // out.
    Utf8ToAnsi(body);
    const std::string frame = CBankServer::MakeRequest(code, body);
    Answer answer;
    int fd = ConnectLoopback(server.Link(3).Port());
    if (fd < 0)
        return answer;
    (void)!::send(fd, frame.data(), frame.size(), 0);
    std::string length, rest;
    // Eight decimal digits give the size of what follows. The && keeps std::stoul from running on
    // a length that was not fully read.
    if (ReadAll(fd, length, 8) && ReadAll(fd, rest, std::stoul(length))) {
        // Offsets count from after the length: the code takes bytes 44 to 51, and the text starts
        // at 53, one byte past the code's end. An answer shorter than that makes substr throw.
        answer.code = rest.substr(44, 8);
        // Strips the padding. For a code of blanks only, find_last_not_of gives npos, npos + 1
        // wraps to 0 and the whole code is erased.
        answer.code.erase(answer.code.find_last_not_of(' ') + 1);
        std::string pairs = rest.substr(53);
        AnsiToUtf8(pairs);
        // For "a=1#b=2#" the pairs start at 0 and 4, and the loop ends at 8, so the closing # adds
        // no empty pair. Only the first = splits, so a value may contain more of them; a repeated
        // name keeps its last value.
        for (size_t at = 0; at < pairs.size();) {
            size_t end = pairs.find('#', at);
            if (end == std::string::npos)
                end = pairs.size();
            const std::string pair = pairs.substr(at, end - at);
            const size_t eq = pair.find('=');
            if (eq != std::string::npos)
                answer.fields[pair.substr(0, eq)] = pair.substr(eq + 1);
            at = end + 1;
        }
    }
    ::close(fd);
    return answer;
}

// Turns "01｜A∧02｜B∧" into {01, A} and {02, B}. A closing row separator adds no row and an empty
// table gives none, but a closing value separator does add an empty last value.
std::vector<std::vector<std::string>> Rows(const std::string& table)
{
    std::vector<std::vector<std::string>> rows;
    for (size_t at = 0; at < table.size();) {
        size_t end = table.find(kRowSep, at);
        if (end == std::string::npos)
            end = table.size();
        std::vector<std::string> row;
        const std::string text = table.substr(at, end - at);
        // The value is stored before the end is tested, so every row holds at least one value, if
        // only an empty one.
        for (size_t v = 0;;) {
            size_t next = text.find(kValueSep, v);
            row.push_back(text.substr(v, next == std::string::npos ? std::string::npos : next - v));
            if (next == std::string::npos)
                break;
            v = next + std::string(kValueSep).size();
        }
        rows.push_back(row);
        at = end + std::string(kRowSep).size();
    }
    return rows;
}

class StandInDataAnswers : public ::testing::Test
{
protected:
    // A failed ASSERT in here returns from Start only; the calling test goes on.
    void Start(const std::string& answers, const std::string& users)
    {
        CBankServer::Options o;
        o.broadcast = false;
        o.proxies = false;
        o.answersFile = TempFile(answers, true);
        // Noted before the server starts, so the file is removed even when the start fails.
        m_files.push_back(o.answersFile);
        if (!users.empty()) {
            o.usersFile = TempFile(users);
            m_files.push_back(o.usersFile);
        }
        ASSERT_EQ(m_server.Start(o), 0);
    }
    // Runs also after a test that ended early on an ASSERT. The server is stopped before its files
    // go. Whatever is in m_files gets deleted, so only temporary files belong there.
    ~StandInDataAnswers() override
    {
        m_server.Stop();
        for (const std::string& f : m_files)
            std::remove(f.c_str());
    }

    CBankServer m_server;
    std::vector<std::string> m_files;
};

const char kLoginAnswers[] =
    "[8006]\nbody=rsp_msg=认证成功#\n[8001]\nbody=rsp_msg=登录成功#\n"
    "[8006 refused]\nrsp_code=ERR08006\nbody=rsp_msg=用户名或密码错误#\n"
    "[8001 refused]\nrsp_code=ERR08001\nbody=rsp_msg=用户名或密码错误#\n";

}  // namespace

TEST_F(StandInDataAnswers, RefusesAWrongPasswordAndAnUnknownUser)
{
    // A line of the users file is the user id, = and the MD5 of the password in hex.
    Start(kLoginAnswers, "# demo users\n1000000001=" + Md5Hex(std::string("abc123")) + "\n");
    const std::string right = Md5Hex(std::string("abc123"));
    // The 8006 cases accept the stored hash, its hash and the clear password, and refuse a missing
    // password or an unlisted user. For 8001 the oper_flag decides whether a password is needed.
    struct Case {
        const char* code;
        std::string body;
        const char* expected;
    } cases[] = {
        {"8006", "user_id=1000000001#user_pwd=" + right + "#", "00000000"},
        {"8006", "user_id=1000000001#user_pwd=" + Md5Hex(right) + "#", "00000000"},  // hashed again by the library
        {"8006", "user_id=1000000001#user_pwd=abc123#", "00000000"},                 // a library that does not hash
        {"8006", "user_id=1000000001#user_pwd=" + Md5Hex(std::string("abc124")) + "#", "ERR08006"},
        {"8006", "user_id=1000000001#", "ERR08006"},
        {"8006", "user_id=1000000002#user_pwd=" + right + "#", "ERR08006"},
        {"8001", "oper_flag=2#user_id=1000000001#", "00000000"},  // the preliminary login has no password
        {"8001", "oper_flag=1#user_id=1000000001#user_pwd=" + right + "#", "00000000"},
        {"8001", "oper_flag=1#user_id=1000000001#user_pwd=wrongpwd#", "ERR08001"},
    };
    for (const Case& c : cases) {
        const Answer a = Exchange(m_server, c.code, c.body);
        EXPECT_EQ(a.code, c.expected) << c.code << " " << c.body;
        if (std::string(c.expected) != "00000000")
            EXPECT_EQ(a.fields.at("rsp_msg"), "用户名或密码错误");
    }
}

TEST_F(StandInDataAnswers, WithoutUsersEveryPasswordIsTaken)
{
    // The empty text leaves usersFile unset, and then even an unlisted user with a made-up
    // password gets in.
    Start(kLoginAnswers, "");
    EXPECT_EQ(Exchange(m_server, "8006", "user_id=anyone#user_pwd=x#").code, "00000000");
}

TEST_F(StandInDataAnswers, PagedQueriesAnswerByQueryIdWithTheirConditionsAndPages)
{
    Start(std::string("[6002]\nbody=rsp_msg=查询无数据#total_num=0#alm_result=#\n"
                      "[6002 QryEntrFlow]\nfields=order_no｜exch_date｜prod_code｜entr_stat\n"
                      "rows=01｜20240103｜Au99.99｜全部成交∧02｜20240104｜Au(T+D)｜已报入∧03｜20240105｜Au99.99｜已撤单∧"
                      "04｜20240105｜Au99.99｜全部成交∧05｜20240105｜Ag(T+D)｜已报入∧06｜20240108｜Au99.99｜已报入∧\n"
                      "[6002 AcctStorageHis]\nfields=exch_date｜variety_id｜curr_amt\n"
                      "rows=20240105｜Au99.99｜3000∧20240105｜Ag99.9｜50000∧\n"),
          "");
    // The order differs from the section's own, where order_no comes first, so the answer must
    // rearrange the columns. order_no lands at index 1, where the loop below reads it.
    const std::string view = std::string("alm_view_field=prod_code") + kRowSep + "order_no" + kRowSep + "entr_stat"
                             + kRowSep + "#";
    struct Case {
        // Both ends of the date range count: 20240104 to 20240105 keeps 02 to 05. Six rows in
        // pages of four make two pages, the second with 05 and 06; asking for page 9 gives that
        // last page. When nothing matches, total, page count and current page are all 0.
        std::string conditions;
        const char* total;
        const char* pageCount;
        const char* currPage;
        std::vector<std::string> orders;  // order_no of the rows answered, in order
    } cases[] = {
        {"paginal_num=20#curr_page=1#", "6", "1", "1", {"01", "02", "03", "04", "05", "06"}},
        {"paginal_num=20#curr_page=1#start_date=20240104#end_date=20240105#", "4", "1", "1", {"02", "03", "04", "05"}},
        {"paginal_num=20#curr_page=1#prod_code=Au99.99#", "4", "1", "1", {"01", "03", "04", "06"}},
        {"paginal_num=20#curr_page=1#prod_code=Au99.99#start_date=20240105#end_date=20240105#", "2", "1", "1",
         {"03", "04"}},
        {"paginal_num=4#curr_page=2#", "6", "2", "2", {"05", "06"}},
        {"paginal_num=4#curr_page=9#", "6", "2", "2", {"05", "06"}},
        {"paginal_num=20#curr_page=1#start_date=20240201#end_date=20240229#", "0", "0", "0", {}},
    };
    for (const Case& c : cases) {
        const Answer a = Exchange(m_server, "6002", "oper_flag=1#query_id=QryEntrFlow#" + c.conditions + view);
        ASSERT_EQ(a.code, "00000000") << c.conditions;
        EXPECT_EQ(a.fields.at("total_num"), c.total) << c.conditions;
        EXPECT_EQ(a.fields.at("page_count"), c.pageCount) << c.conditions;
        EXPECT_EQ(a.fields.at("curr_page"), c.currPage) << c.conditions;
        const auto rows = Rows(a.fields.at("alm_result"));
        // Must be an ASSERT, since the loop indexes c.orders by the row number.
        ASSERT_EQ(rows.size(), c.orders.size()) << c.conditions;
        for (size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), 3u);  // the columns asked for, in that order
            EXPECT_EQ(rows[i][1], c.orders[i]) << c.conditions;
        }
    }
    // The same query without oper_flag, with a page of one row to check all its values.
    const auto first = Rows(Exchange(m_server, "6002", "query_id=QryEntrFlow#paginal_num=1#curr_page=1#" + view)
                                .fields.at("alm_result"));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (std::vector<std::string>{"Au99.99", "01", "全部成交"}));

    // Another query's own columns and its variety condition.
    const Answer storage = Exchange(m_server, "6002",
                                    std::string("query_id=AcctStorageHis#variety_id=Ag99.9#paginal_num=20#curr_page=1#"
                                                "alm_view_field=variety_id")
                                        + kRowSep + "curr_amt" + kRowSep + "#");
    // The variety condition keeps one of the section's two rows, and exch_date, not asked for, is
    // left out.
    EXPECT_EQ(Rows(storage.fields.at("alm_result")),
              (std::vector<std::vector<std::string>>{{"Ag99.9", "50000"}}));
    // A query id without rows of its own: the section "6002".
    EXPECT_EQ(Exchange(m_server, "6002", "query_id=NoSuchQuery#" + view).fields.at("rsp_msg"), "查询无数据");
}

// Every query the menus reach has rows in the shipped answers, with the
// columns of its description.
TEST_F(StandInDataAnswers, ShippedQueriesHaveRowsOfTheirOwnColumns)
{
    // Starts the server directly, not through Start(), so the shipped file never enters m_files
    // and is not deleted afterwards.
    CBankServer::Options o;
    o.broadcast = false;
    o.proxies = false;
    o.answersFile = std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini";
    ASSERT_EQ(m_server.Start(o), 0);
    for (const char* id : {"QryEntrFlow", "QryMatchFlow", "AcctFundFlow", "AcctStorageHis",
                           "AcctDeferShortPreferential", "AcctSFSMatchFlow", "AcctSfsUnmatchFlow", "AcctLendMatchFlow",
                           "AcctLendUnmatchFlow", "AcctOptionMatchFlow", "AcctOptionUnmatchFlow"}) {
        std::ifstream list(std::string(KORVANE_SOURCE_DIR) + "/resources/List/" + id + ".ini");
        // ids stays empty when the list file cannot be opened or has no such line; 13 is the
        // length of "AllColumnIDs=".
        std::string line, ids;
        while (std::getline(list, line))
            if (line.rfind("AllColumnIDs=", 0) == 0)
                ids = line.substr(13);
        ASSERT_FALSE(ids.empty()) << id;
        const Answer a = Exchange(m_server, "6002",
                                  std::string("query_id=") + id + "#paginal_num=50#curr_page=1#start_date=20240101"
                                      + "#end_date=20241231#alm_view_field=" + ids + kRowSep + "#");
        ASSERT_EQ(a.code, "00000000") << id;
        const auto rows = Rows(a.fields.at("alm_result"));
        ASSERT_FALSE(rows.empty()) << id;
        // One column more than there are separators: "a∧b∧c" has two, so three. The step of 3 is
        // the separator's size in bytes. This takes ids to have no closing separator; the request
        // appends one.
        size_t expected = 1;
        for (size_t at = 0; (at = ids.find(kRowSep, at)) != std::string::npos; at += 3)
            ++expected;
        // front() is defined here because Rows puts at least one value in each row.
        for (const auto& row : rows) {
            EXPECT_EQ(row.size(), expected) << id;
            // The query's own columns: no column is left empty by a name the rows lack.
            EXPECT_FALSE(row.front().empty()) << id;
        }
    }
}
