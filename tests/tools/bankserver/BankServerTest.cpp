/*
 * Checks the answer book on its own, then the bank server over real loopback connections. The book
 * tests write small answer files, load them and look up answers by request code and link number.
 * The server tests start a server, talk to its ports and stop it again. Where they read a link's
 * record of received frames, they first wait for the expected count, because a finished send does
 * not mean that the server has recorded the frame yet.
 */
#include "framework/config/CConfigImpl.h"
#include "tools/bankserver/CAnswerBook.h"
#include "tools/bankserver/CBankServer.h"
#include "LoopbackClient.h"

#include <arpa/inet.h>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Writes the text to a new file and returns its path; the caller removes the file.
std::string TempFile(const std::string& text)
{
    // mkstemp overwrites the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/korvane-answers-XXXXXX";
    int fd = mkstemp(tmpl);
    (void)!::write(fd, text.data(), text.size());
    ::close(fd);
    return tmpl;
}

} // namespace

TEST(AnswerBook, FindsByLinkThenCodeThenDefault)
{
    std::string path = TempFile("# comment\n[default]\nbody=d=1#\n[4061]\nmode=des3\nrsp_code=HJ000001\n"
                                "[4061@4]\nmode=des2\ncut_bytes=20\n[5001]\ndelay_ms=10\ngarble=1\n");
    CAnswerBook book;
    ASSERT_EQ(book.Load(path), 0);
    EXPECT_EQ(book.Find("4061", 2).mode, "des3");
    EXPECT_EQ(book.Find("4061", 2).rspCode, "HJ000001");
    // Link 4 has its own section "[4061@4]", which wins over "[4061]"; link 2 has none and falls
    // back to the plain code.
    EXPECT_EQ(book.Find("4061", 4).mode, "des2");
    EXPECT_EQ(book.Find("4061", 4).cutBytes, 20);
    // No section names 9999, so "[default]" answers. The value keeps its own '=' and '#': a line
    // is split at the first '=', and a '#' inside a value starts no comment.
    EXPECT_EQ(book.Find("9999", 2).body, "d=1#");
    EXPECT_TRUE(book.Find("5001", 3).garble);
    EXPECT_EQ(book.Find("5001", 3).delayMs, 10);
    std::remove(path.c_str());
    EXPECT_EQ(book.Load("/nonexistent/answers.ini"), -1);
}

// A file read over the first replaces its keys, section by section and
// "+" line by "+" line, and adds what the first lacks; one that cannot be
// read leaves the book as it was.
TEST(AnswerBook, AFileReadOverTheFirstReplacesItsKeysAndAddsTheRest)
{
    const std::string first = TempFile("[8001]\nbody=a=1#list=x;#\n[8001 +one]\nlist=y;\nother=p\n"
                                       "[8001 +two]\nlist=z;\n[5001]\nbody=b=2#\ndelay_ms=5\n");
    const std::string over = TempFile("[8001 +one]\nlist=Y;\n[8001 +three]\nlist=w;\n[5001]\nrsp_code=ERR50010\n"
                                      "[6001]\nbody=c=3#\n");
    CAnswerBook book;
    ASSERT_EQ(book.Load(first, nullptr, over), 0);
    // The list grows in section order: "x;" from the body, "Y;" in place of "y;", "z;" from "+two"
    // and "w;" from the added "+three". The second file does not mention "other", so "+one" keeps
    // it, and as a field the body lacks it goes to the end.
    EXPECT_EQ(book.Find("8001", 2).body, "a=1#list=x;Y;z;w;#other=p#");
    EXPECT_EQ(book.Find("5001", 2).body, "b=2#");
    EXPECT_EQ(book.Find("5001", 2).rspCode, "ERR50010");
    EXPECT_EQ(book.Find("5001", 2).delayMs, 5);
    EXPECT_EQ(book.Find("6001", 2).body, "c=3#");
    EXPECT_EQ(book.Load(first, nullptr, "/nonexistent/over.ini"), -1);
    EXPECT_EQ(book.Find("6001", 2).body, "c=3#") << "the book as it was";
    // A successful load starts afresh: "y;" is back and "w;" is gone.
    ASSERT_EQ(book.Load(first), 0);
    EXPECT_EQ(book.Find("8001", 2).body, "a=1#list=x;y;z;#other=p#");
    std::remove(first.c_str());
    std::remove(over.c_str());
}

TEST(AnswerBook, ShippedFilesLoad)
{
    CAnswerBook book;
    ASSERT_EQ(book.Load(std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini"), 0);
    EXPECT_EQ(book.Find("4061", 2).mode, "des3");
    EXPECT_EQ(book.Find("0000", 2).rspCode, "00000000");

    CConfigImpl cfg;
    ASSERT_EQ(cfg.Load(std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/bankserver.cfg"), 0);
    CBankServer::Options o;
    // The second argument is the directory put before the relative paths of the settings.
    CBankServer::LoadOptions(&cfg, "/base", o);
    EXPECT_EQ(o.tradePort, 17102);
    EXPECT_EQ(o.brcPort, 17105);
    EXPECT_EQ(o.certDir, "/base/certs");
    EXPECT_EQ(o.answersFile, "/base/answers.ini");
    EXPECT_EQ(o.answersOverFile, "") << "no second data set";
    EXPECT_TRUE(o.alsoIpv6);
    EXPECT_EQ(o.sessionIdLength, 32u);
    EXPECT_EQ(o.tradeDate, "") << "the shipped settings serve the machine's date";
}

TEST(BankServer, ListensOnLoopbackOnly)
{
    CBankServer server;
    CBankServer::Options o;
    // This address would listen on every interface, so Start must refuse it.
    o.host = "0.0.0.0";
    EXPECT_EQ(server.Start(o), -1);
}

TEST(BankServer, DeadPortRefusesAndGarbageIsRecordedWithoutAnswer)
{
    CBankServer server;
    CBankServer::Options o;
    ASSERT_EQ(server.Start(o), 0);
    EXPECT_EQ(ConnectLoopback(server.DeadPort()), -1);
    int brc = ConnectLoopback(server.Broadcast().Port());
    EXPECT_GE(brc, 0);
    ::close(brc);

    // The first eight characters of a frame are its length in digits; the 'x' among them makes
    // this one unreadable.
    int fd = ConnectLoopback(server.Link(3).Port());
    ASSERT_GE(fd, 0);
    (void)!::send(fd, "0000000xabc", 11, 0);
    char buf[16];
    const ssize_t first = RecvWithin(fd, buf, sizeof buf);
    // The timeout is checked on its own, so that a connection left open is told apart from a
    // closed or reset one.
    EXPECT_NE(first, kRecvTimedOut) << "still open " << kWaitMs / 1000 << " s after the garbage";
    EXPECT_LE(first, 0); // closed (or reset) without an answer
    ::close(fd);
    ASSERT_TRUE(server.Link(3).WaitForCount(1, 10000));
    auto got = server.Link(3).ReceivedFrames();
    EXPECT_FALSE(got[0].answered);
    server.Stop();
}

TEST(BankServer, AnswerCarriesTheRequestHeaderAndAFreshSessionId)
{
    CBankServer server;
    CBankServer::Options o;
    o.sessionIdLength = 20;
    ASSERT_EQ(server.Start(o), 0);
    CAnswerBook::Answer a;
    a.body = "session_id={session_id}#";
    a.rspCode = "HJ1";
    // The length field counts what follows it: 44 characters of header, 20 blanks and the '#' make
    // 65.
    std::string request = "00000065" "00000001" "1" "8001" "1" "03" "2 " "u1        " "    " "            "
                          "          " "          " "#";
    std::string answer = server.Link(2).BuildAnswerText(request, a);
    EXPECT_EQ(answer.substr(8, 44), request.substr(8, 44));
    // The answer code fills eight characters, padded with blanks, right behind the copied header.
    EXPECT_EQ(answer.substr(52, 8), "HJ1     ");
    EXPECT_EQ(answer[60], '#');
    // 61 characters up to the first '#', 11 for "session_id=", 20 for the id and the closing '#'
    // make 93; the length field then reads 93 - 8 = 85.
    EXPECT_EQ(answer.size(), 61u + 11 + 20 + 1);
    EXPECT_EQ(answer.substr(0, 8), "000000" + std::to_string(answer.size() - 8));
    server.Stop();
}

// A feed polls the record many times a second for a whole day: each poll
// takes only the frames after those it saw, and starts again from the first
// once the record was cleared.
TEST(BankServer, APollTakesOnlyTheFramesAfterThoseItSaw)
{
    CBankServer server;
    CBankServer::Options o;
    ASSERT_EQ(server.Start(o), 0);
    CShortLinkServer& link = server.Link(3);
    size_t sent = 0;
    // Sends each frame on a connection of its own and waits for the server's reaction before
    // opening the next. The running number makes the frames distinct, so the fourth can be
    // recognised below. A failed ASSERT leaves just this lambda, not the test.
    const auto sendFrames = [&](int count) {
        for (int n = 0; n < count; ++n) {
            int fd = ConnectLoopback(link.Port());
            ASSERT_GE(fd, 0);
            const std::string frame = "0000000x" + std::to_string(sent++);
            (void)!::send(fd, frame.data(), frame.size(), 0);
            char buf[16];
            (void)RecvWithin(fd, buf, sizeof buf);
            ::close(fd);
        }
    };
    size_t seen = 0;
    sendFrames(3);
    ASSERT_TRUE(link.WaitForCount(3, 10000));
    EXPECT_EQ(link.ReceivedFramesAfter(seen).size(), 3u);
    EXPECT_EQ(seen, 3u);
    EXPECT_TRUE(link.ReceivedFramesAfter(seen).empty());

    sendFrames(1);
    // The count is that of the whole record, not of the new frames.
    ASSERT_TRUE(link.WaitForCount(4, 10000));
    const auto fourth = link.ReceivedFramesAfter(seen);
    ASSERT_EQ(fourth.size(), 1u);
    EXPECT_EQ(fourth[0].frame, link.ReceivedFrames()[3].frame);
    EXPECT_EQ(seen, 4u);

    // Clearing leaves "seen" at 4 while the record then holds one frame; a position beyond the end
    // has to make the next poll start from the first.
    link.ClearReceived();
    sendFrames(1);
    ASSERT_TRUE(link.WaitForCount(1, 10000));
    EXPECT_EQ(link.ReceivedFramesAfter(seen).size(), 1u);
    EXPECT_EQ(seen, 1u);
    server.Stop();
}
