#pragma once
// Shared by the session tests: a fake communication handler that answers from a
// table, the system messages added during a test, a temporary program folder
// with a plain config.ini, and an application object for Qt's network classes.

#include "tests/client/comm/FakeCommHandler.h"
#include "tests/client/comm/TempDir.h"

#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"

#include <QCoreApplication>

#include <string>
#include <vector>

// A record-set text as answers carry it: column names, then the rows.
inline std::string TableText(const std::vector<std::string>& names, const std::vector<std::vector<std::string>>& rows)
{
    std::string text;
    for (const std::string& n : names)
        text += n + "｜";
    text += "∧";
    for (const auto& row : rows) {
        for (const std::string& cell : row)
            text += cell + "ˇ";
        text += "｜";
    }
    return text + "∧";
}

inline void EnsureApp()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "session_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

// System messages added since construction.
class MessageWatch
{
public:
    MessageWatch() : m_start(CSysMsgList::Instance().Size()) {}
    std::vector<SysMsgInfo> Added() const
    {
        std::vector<SysMsgInfo> all = CSysMsgList::Instance().GetAll();
        return std::vector<SysMsgInfo>(all.begin() + m_start, all.end());
    }

private:
    int m_start;
};

// A program folder whose config.ini holds the given "info" lines, unenciphered.
class ProgramDir
{
public:
    explicit ProgramDir(const std::string& infoLines = std::string())
    {
        m_dir.Write("config.ini", "[info]\r\nIniEncMode=n\r\n" + infoLines);
        CSysConfig::Instance().Load(m_dir.Dir() + "/");
    }
    std::string Path(const std::string& name) const { return m_dir.Path(name); }

private:
    TempDir m_dir;
};
