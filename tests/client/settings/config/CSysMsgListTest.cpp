/*
 * Checks the in-memory message list: numbering, read state, popup marks and the announcements it
 * makes when a message is added or first marked read. The fixture installs a publisher that
 * records each announcement, so a test acts on the list and then compares m_seen with what it
 * expects. The publisher runs on the thread that called the list, and m_mutex guards m_seen
 * because two threads may add at once.
 */
#include "client/settings/CSysMsgList.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <tuple>

namespace {

struct Announcement {
    int busId;
    // wparam carries the message id; lparam is 1 for an added message and 2 for one marked read.
    std::intptr_t wparam, lparam;
    int flag;
    // Needed to compare whole vectors of announcements with EXPECT_EQ.
    bool operator==(const Announcement& o) const
    {
        return std::tie(busId, wparam, lparam, flag) == std::tie(o.busId, o.wparam, o.lparam, o.flag);
    }
};

class SettingsSysMsgList : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_list.SetPublisher([this](int id, std::intptr_t w, std::intptr_t l, int flag) {
            // The list's mutex is released before announcing: a subscriber may read the list.
            SysMsgInfo copy;
            // The lookup must succeed, so a message has to be stored before it is announced. If
            // the list still held a non-recursive mutex here, this call would deadlock.
            EXPECT_TRUE(m_list.GetById(static_cast<int>(w), copy));
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen.push_back({id, w, l, flag});
        });
    }

    SysMsgInfo Add(const char* title, std::intptr_t mark = 1)
    {
        SysMsgInfo msg;
        msg.title = title;
        msg.content = std::string(title) + " content";
        msg.kind = 10;
        msg.popupMark = mark;
        // The list writes the assigned id into msg, which is why the returned copy carries it.
        m_list.Add(msg);
        return msg;
    }

    CSysMsgList m_list;
    std::mutex m_mutex;
    std::vector<Announcement> m_seen;
};

}  // namespace

TEST_F(SettingsSysMsgList, NumbersFromZeroAndAnnouncesOnBus48)
{
    SysMsgInfo first = Add("成功");
    SysMsgInfo second = Add("失败", 2);
    EXPECT_EQ(0, first.id);
    EXPECT_EQ(1, second.id);
    EXPECT_EQ((std::vector<Announcement>{{48, 0, 1, 1}, {48, 1, 1, 1}}), m_seen);
    ASSERT_EQ(2, m_list.Size());
    EXPECT_EQ("失败 content", m_list.GetAll()[1].content);
    EXPECT_EQ(2, m_list.GetPopupMark(1));
    // An unknown id gives mark 0.
    EXPECT_EQ(0, m_list.GetPopupMark(7));
    m_list.SetPopupMark(1, 1);
    EXPECT_EQ(1, m_list.GetPopupMark(1));
    SysMsgInfo none;
    EXPECT_FALSE(m_list.GetById(5, none));
}

TEST_F(SettingsSysMsgList, MarkReadOnceAndListByState)
{
    Add("a");
    Add("b");
    Add("c");
    EXPECT_TRUE(m_list.GetByReadState(1).empty());
    EXPECT_EQ(3, m_list.CountUnread());
    // Forgets the three announcements from adding, so only those from MarkRead remain.
    m_seen.clear();

    m_list.MarkRead(1);
    m_list.MarkRead(1);   // already read: nothing
    m_list.MarkRead(42);  // unknown: nothing
    EXPECT_EQ((std::vector<Announcement>{{48, 1, 2, 1}}), m_seen);
    EXPECT_EQ(2, m_list.CountUnread());

    auto read = m_list.GetByReadState(1);
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ("b", read[0].title);
    auto unread = m_list.GetByReadState(2);
    ASSERT_EQ(2u, unread.size());
    EXPECT_EQ("a", unread[0].title);
    EXPECT_EQ("c", unread[1].title);
    EXPECT_EQ(3u, m_list.GetByReadState(0).size());
    // State 1 selects read messages and 0 selects all; 5 gives the same two messages as 2, the
    // unread ones.
    EXPECT_EQ(2u, m_list.GetByReadState(5).size());
}

TEST_F(SettingsSysMsgList, TwoThreadsGetDistinctIdsAndEveryAnnouncement)
{
    auto adder = [this] {
        for (int i = 0; i < 1000; ++i)
            Add("t");
    };
    std::thread a(adder), b(adder);
    a.join();
    b.join();
    std::set<std::intptr_t> ids;
    // Both threads are joined, so m_seen can be read without the lock. A set is used because
    // announcements may arrive out of id order.
    for (const Announcement& s : m_seen)
        ids.insert(s.wparam);
    EXPECT_EQ(2000u, m_seen.size());
    EXPECT_EQ(2000u, ids.size());
    EXPECT_EQ(0, *ids.begin());
    // 2000 distinct ids between 0 and 1999 leave no gap.
    EXPECT_EQ(1999, *ids.rbegin());
    std::set<int> stored;
    for (const SysMsgInfo& m : m_list.GetAll())
        stored.insert(m.id);
    EXPECT_EQ(2000u, stored.size());
}

TEST(SettingsSysMsgListNoBus, WorksWithoutAPublisher)
{
    CSysMsgList list;
    SysMsgInfo msg;
    list.Add(msg);
    // The first message gets id 0, so this marks the one just added.
    list.MarkRead(0);
    EXPECT_EQ(0, list.CountUnread());
}
