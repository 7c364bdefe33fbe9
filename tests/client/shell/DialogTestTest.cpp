/*
 * Presses the buttons of a test page by calling its slots and checks what comes out at the other
 * end: broadcasts read from an ini file, messages on the bus, or text in the page's own fields.
 * The fixture writes the ini file before it builds the page. A test that watches broadcasts, bus
 * messages or boxes creates its recorder before the click it wants to see. Broadcasts arrive on
 * the receiver thread, so those tests wait for them, while bus records are compared straight after
 * the click.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>

#include <mutex>

#include "ShellTestSupport.h"
#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CMessageBus.h"
#include "client/settings/ValueCipher.h"
#include "client/shell/DialogTest.h"

namespace {

// The page starts the process-wide receiver thread; it is stopped once, when
// every test of the program has run, or the program would not end.
class StopReceiverAtExit : public ::testing::Environment
{
public:
    void TearDown() override { CBroadcastReciver::Instance().StopAndJoin(); }
};
::testing::Environment* const g_stopReceiver = ::testing::AddGlobalTestEnvironment(new StopReceiverAtExit);

// What the broadcast receiver thread dispatched ("n" of each text).
class ReceivedBroadcasts
{
public:
    ReceivedBroadcasts()
    {
        // The callback captures this object, so it may stay installed only as long as the object
        // lives.
        CBroadcastReciver::Instance().SetDispatcher([this](CBroadcastPacket& packet) {
            // This runs on the receiver thread while the test reads the list from its own.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_values.push_back(packet.Value("n"));
        });
    }
    // Takes the callback out before the mutex and the list it uses are destroyed.
    ~ReceivedBroadcasts() { CBroadcastReciver::Instance().SetDispatcher(nullptr); }

    // Hands out a copy made under the lock, so a test can compare it while more broadcasts arrive.
    std::vector<std::string> Values()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_values;
    }
    // Returns as soon as the count is reached. It does not prove that nothing more follows; the
    // tests compare the whole list or its size afterwards.
    bool WaitFor(size_t count, int timeoutMs = 2000)
    {
        return WaitUntil([&] { return Values().size() >= count; }, timeoutMs);
    }

private:
    // Guards m_values, which the receiver thread fills and the test thread reads.
    std::mutex m_mutex;
    std::vector<std::string> m_values;
};

// Copies the records of bus 30, 63 and 64 during the call.
class StateListener : public CSubscriberBase
{
public:
    StateListener()
    {
        for (int id : {BusMsgId::kConnectState, BusMsgId::kRiskDegree, BusMsgId::kRiskNotice})
            CMessageBus::Instance().Subscribe(id, this);
    }
    // The bus was given this pointer for three ids; all of them have to go before the object does.
    ~StateListener() { CMessageBus::Instance().UnsubscribeAll(this); }
    // The meaning of w depends on the id: a plain number for the connection state, the address of
    // a record for the other two. The records are copied, so the lists stay valid after the
    // publisher's record is gone.
    void OnMessage(int id, WPARAM w, LPARAM, int flag) override
    {
        if (id == BusMsgId::kConnectState)
            links.push_back(static_cast<int>(w));
        else if (id == BusMsgId::kRiskDegree) {
            grades.push_back(reinterpret_cast<CustRiskDegree*>(w)->risk_grade);
            degreeFlags.push_back(flag);
        } else
            notices.push_back(*reinterpret_cast<RiskNotice*>(w));
    }
    std::vector<int> links;
    std::vector<std::string> grades;
    // Runs parallel to grades: entry i is the flag that came with grade i.
    std::vector<int> degreeFlags;
    std::vector<RiskNotice> notices;
};

class DialogTestTest : public GuiTest
{
protected:
    DialogTestTest()
    {
        // Four lines can be sent: n=0 stands before any section, n=1 and n=2 are in TestBrc with a
        // comment and a blank line between them, and n=3 is in Other. The numbers tell a test
        // which lines were sent and in what order.
        program.Write("Simulate/brc.ini",
                      "ApiName=onTest#n=0#\n[TestBrc]\nApiName=onTest#n=1#\n# comment\n\nApiName=onTest#n=2#\n"
                      "[Other]\nApiName=onTest#n=3#\n");
        page = new DialogTest;
        // The grade is static and outlives a page, so it is reset or a test would go on from where
        // the last one stopped.
        DialogTest::ResetRiskGrade();
    }
    // A test may delete the page itself; the QPointer is null then and this delete does nothing.
    ~DialogTestTest() override { delete page; }

    ProgramDir program;
    QPointer<DialogTest> page;
};

TEST_F(DialogTestTest, FormStartsWithTheTestSectionAndTheTestKey)
{
    EXPECT_EQ(page->windowTitle(), "测试");
    EXPECT_EQ(page->SectionEdit()->toPlainText(), "TestBrc");
    EXPECT_EQ(page->CountSpin()->value(), 1);
    EXPECT_EQ(page->DelaySpin()->value(), 0);
    EXPECT_EQ(page->DelaySpin()->suffix(), "秒");
    EXPECT_EQ(page->MenuKey(), "Test");
}

TEST_F(DialogTestTest, SendQueuesTheSectionCountTimesInFileOrder)
{
    ReceivedBroadcasts received;
    // Three rounds of the section's two lines make six broadcasts. Whole rounds are repeated,
    // giving 1, 2, 1, 2 and not 1, 1, 1, 2.
    page->CountSpin()->setValue(3);
    page->on_btnSendBrc_clicked();
    ASSERT_TRUE(received.WaitFor(6));
    EXPECT_EQ(received.Values(), std::vector<std::string>({"1", "2", "1", "2", "1", "2"}));
}

TEST_F(DialogTestTest, BlankSectionSendsEveryLineOfTheFile)
{
    ReceivedBroadcasts received;
    // Spaces alone count as blank. The count is still 1, so the four lines go out once, including
    // n=0 from above the first section.
    page->SectionEdit()->setPlainText("   ");
    page->on_btnSendBrc_clicked();
    ASSERT_TRUE(received.WaitFor(4));
    EXPECT_EQ(received.Values(), std::vector<std::string>({"0", "1", "2", "3"}));

    page->SectionEdit()->setPlainText("NoSuchSection");
    page->on_btnSendBrc_clicked();
    // An unknown section sends nothing, so there is no arrival to wait for. The pause gives a
    // wrong broadcast time to show up before the size is compared with the earlier 4.
    WaitMs(50);
    EXPECT_EQ(received.Values().size(), 4u);
}

TEST_F(DialogTestTest, DelayedSendRepeatsWithTheFieldAsThenWritten)
{
    ReceivedBroadcasts received;
    // With a delay of 1 the click only starts a timer of 1000 ms; the check after 20 ms finds
    // nothing sent yet.
    page->DelaySpin()->setValue(1);
    page->on_btnSendBrc_clicked();
    EXPECT_TRUE(page->SendTimer()->isActive());
    EXPECT_EQ(page->SendTimer()->interval(), 1000);
    WaitMs(20);
    EXPECT_TRUE(received.Values().empty());
    // Changed after the click but before the timer fires. Receiving 3, and not 1, shows that the
    // section is read at the time of sending.
    page->SectionEdit()->setPlainText("Other");
    ASSERT_TRUE(received.WaitFor(1, 2000));
    EXPECT_EQ(received.Values().front(), "3");
    EXPECT_TRUE(page->SendTimer()->isActive());
}

TEST_F(DialogTestTest, ConnectionButtonsAndTheSampleRiskNotice)
{
    StateListener states;
    page->on_btnSucc_clicked();
    page->on_btnFail_clicked();
    // The success button publishes 1 and the failure button 0.
    EXPECT_EQ(states.links, std::vector<int>({1, 0}));
    page->on_pushButton_2_clicked();
    ASSERT_EQ(states.notices.size(), 1u);
    EXPECT_EQ(states.notices[0].acct_no.size(), 10u);
    EXPECT_EQ(states.notices[0].risk_idx2, "1.78");
    EXPECT_EQ(states.notices[0].notify_title, "测试风险通知");
    EXPECT_EQ(states.notices[0].notify_content, "收到一条风险通知");
}

TEST_F(DialogTestTest, RiskPlayRunsElevenToSixtyOneThenStartsAgain)
{
    StateListener states;
    page->on_pushButton_clicked();
    EXPECT_TRUE(page->RiskTimer()->isActive());
    EXPECT_EQ(page->RiskTimer()->interval(), 1000);
    // The slot is called directly, so the test need not wait six seconds. Each call publishes the
    // grade and adds 10; the sixth publishes 61, stops the timer and sets the counter back to 11.
    for (int i = 0; i < 6; ++i)
        page->timeoutSlot();
    EXPECT_EQ(states.grades, std::vector<std::string>({"11", "21", "31", "41", "51", "61"}));
    EXPECT_EQ(states.degreeFlags, std::vector<int>(6, 0));
    EXPECT_FALSE(page->RiskTimer()->isActive());
    EXPECT_EQ(DialogTest::RiskGrade(), 11);

    // The counter is shared by every page and survives this one.
    page->timeoutSlot();
    // The call above published 11 and left the counter at 21, which is what the second page
    // publishes.
    delete page;
    DialogTest second;
    second.timeoutSlot();
    EXPECT_EQ(states.grades.back(), "21");
}

TEST_F(DialogTestTest, CipherRoundTripAndItsFailures)
{
    page->SourceEdit()->setText("demo-value");
    page->on_btnEncrypt_clicked();
    const QString cipher = page->OutputEdit()->text();
    ASSERT_FALSE(cipher.isEmpty());
    // The cipher text goes back in as the source, so the test depends on no fixed cipher text.
    page->SourceEdit()->setText(cipher);
    page->on_btnDecrypt_clicked();
    EXPECT_EQ(page->OutputEdit()->text(), "demo-value");

    BoxRecorder boxes;
    page->SourceEdit()->clear();
    page->on_btnEncrypt_clicked();
    ASSERT_TRUE(WaitUntil([&] { return !boxes.boxes.empty(); }, 1000));
    EXPECT_EQ(boxes.boxes[0].title, "加密失败");
    EXPECT_EQ(boxes.boxes[0].text, "输入字符串为空");
    // The field still held demo-value from the round trip, so a failure has to clear it.
    EXPECT_TRUE(page->OutputEdit()->text().isEmpty());

    page->SourceEdit()->setText("not a cipher text");
    page->on_btnDecrypt_clicked();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].title, "解密失败");
    EXPECT_TRUE(page->OutputEdit()->text().isEmpty());
}

TEST_F(DialogTestTest, DecipherNeverShowsAStoredPassword)
{
    std::string stored, error;
    ASSERT_EQ(Util::Encrypt3DesHex(stored, error, "Secret99", Util::kCipher3Des), 0);
    // The settings now contain the very text that is pasted into the page. It is a valid cipher
    // text, so the failure expected below can't come from a malformed input.
    ProgramDir withPassword("user_pwd=" + stored + "\n");
    BoxRecorder boxes;
    page->SourceEdit()->setText(QString::fromStdString(stored));
    page->on_btnDecrypt_clicked();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "解密失败");
    EXPECT_FALSE(boxes.boxes[0].text.contains("Secret99"));
    EXPECT_TRUE(page->OutputEdit()->text().isEmpty());
}

TEST_F(DialogTestTest, FileDigestGoesToTheSourceField)
{
    program.Write("digest.txt", "abc");
    const QString path = QString::fromStdString(program.Path() + "digest.txt");
    // The path is set beforehand and the click uses it.
    page->SetChosenFileForTest(path);
    page->on_toolBtn_chooseFile_clicked();
    EXPECT_EQ(page->FileEdit()->text(), path);
    EXPECT_EQ(page->SourceEdit()->text(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    // A marker text: if the missing file cleared or replaced the digest field, it would be gone.
    page->SourceEdit()->setText("kept");
    page->SetChosenFileForTest(path + ".missing");
    page->on_toolBtn_chooseFile_clicked();
    EXPECT_EQ(page->SourceEdit()->text(), "kept");
}

}  // namespace
