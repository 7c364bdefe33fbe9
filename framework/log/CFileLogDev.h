// Internal framework header: log device writing to one file per configured
// name in a directory per day (root/YYYY-MM-DD/), with size rotation.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "framework/log/CLogDevice.h"
#include "framework/util/CDateValue.h"

// Keys of the device's sub-tree: "level", "maxsize" (KB, 1..102400), "path",
// "prefix", "postfix", "num" and the pairs "level<i>"/"file<i>".
// A file that grows beyond the maximum is renamed to <name>_HHMMSS<postfix>;
// an existing file is never replaced by that rename.
class CFileLogDev : public CLogDevice
{
public:
    static const std::uint64_t kDefaultMaxSize = 8388608; // 8192 KB

    CFileLogDev();
    ~CFileLogDev() override;

    int Init(CConfig* cfg) override;
    int Open() override;
    void Close() override;
    void Release() override;
    void Write(const char* function, int line, int level, const char* text) override;

    // Name of the default root below the current directory ("log"; the client
    // uses "clog"). Set before devices are initialised.
    static void SetDefaultRootName(const std::string& name);

    const std::string& RootDir() const { return m_root; }
    const std::string& CurrentDir() const { return m_currentDir; }
    std::uint64_t MaxSize() const { return m_maxSize; }
    // Full path of the file a level writes to, empty for a level without one.
    std::string PathOfLevel(int level) const;

protected:
    // Today's date; the directory of the day follows it.
    virtual CDateValue Today() const;

private:
    struct FileRecord
    {
        std::string name;
        std::FILE* file = nullptr;
        std::uint64_t size = 0;
    };

    std::string PathOf(const FileRecord& record) const;
    bool OpenRecord(FileRecord& record, const char* failText);
    int OpenLevelFile(FileRecord& record);
    int SwitchSize(FileRecord& record);
    int SwitchDate();
    void Message(const std::string& text) const;

    std::string m_postfix = ".log";
    std::string m_prefix;
    std::string m_root;
    std::string m_dayDir;
    std::string m_currentDir;
    std::uint64_t m_maxSize = kDefaultMaxSize;
    FileRecord* m_levelFiles[9] = {};
    std::map<std::string, std::unique_ptr<FileRecord>> m_records;
    CDateValue m_currentDate;
};
