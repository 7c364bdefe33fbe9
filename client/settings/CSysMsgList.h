#pragma once
// Internal to the client: the numbered list of system messages of the whole
// run (request results, pre-order notices, own matches). Messages are added
// from any thread; each addition and each first reading is announced on
// message-bus id 48 so the main window can pop the message up, the status bar
// count the unread ones and the message window list them.
//
// The list does not know the bus: the communication core connects it with
// SetPublisher at start-up. Announcements are made after the list's mutex is
// released, on the caller's thread.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// One system message; callers fill one (id -1) and hand it to CSysMsgList::Add.
struct SysMsgInfo {
    int id = -1;
    bool read = false;
    std::string content;  // UTF-8
    std::string title;    // UTF-8
    // 0 query result or match notice, 1 order, 3 cancel, 7 pre-order notice,
    // 10 result of the send template.
    int kind = 0;
    // 1: pop the message up when it is announced; anything else: only list it.
    std::intptr_t popupMark = 1;
};

class CSysMsgList {
public:
    static constexpr int kBusMessageId = 48;
    static constexpr int kAnnounceAdded = 1;   // lparam of a new (or re-shown) message
    static constexpr int kAnnounceRead = 2;    // lparam of a message just marked read
    static constexpr int kBusFlag = 1;

    // Publishes one bus message: (id, wparam, lparam, flag).
    using Publisher = std::function<void(int, std::intptr_t, std::intptr_t, int)>;

    // The list of the program; lives until exit.
    static CSysMsgList& Instance();

    CSysMsgList() = default;
    CSysMsgList(const CSysMsgList&) = delete;
    CSysMsgList& operator=(const CSysMsgList&) = delete;

    // Connects the message bus; without a publisher nothing is announced.
    void SetPublisher(Publisher publisher);

    // Gives `msg` the next id (0, 1, 2 ... in the order the mutex is taken),
    // keeps a copy and announces it (wparam the id, lparam 1).
    void Add(SysMsgInfo& msg);
    std::vector<SysMsgInfo> GetAll() const;
    // 0 all, 1 the read ones, any other value the unread ones; list order.
    std::vector<SysMsgInfo> GetByReadState(int which) const;
    // A copy of the message with that id; false when there is none.
    bool GetById(int id, SysMsgInfo& msg) const;
    int CountUnread() const;
    int Size() const;
    // Marks an unread message read and announces it (lparam 2); nothing for an
    // unknown id or a message already read.
    void MarkRead(int id);
    // The pop-up mark of the message with that id, 0 when there is none.
    std::intptr_t GetPopupMark(int id) const;
    void SetPopupMark(int id, std::intptr_t value);

private:
    void Publish(std::intptr_t wparam, std::intptr_t lparam);

    mutable std::recursive_mutex m_mutex;  // guards m_messages and m_nextId
    std::vector<SysMsgInfo> m_messages;
    int m_nextId = 0;

    std::mutex m_publisherMutex;  // guards m_publisher; never held while publishing
    Publisher m_publisher;
};
