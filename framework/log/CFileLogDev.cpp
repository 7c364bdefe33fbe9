/*
 * Appends log lines to files in a folder per day and moves to fresh files when the date changes or
 * a file outgrows its limit. Init builds the file records and points each level at one; Open fixes
 * the day folder and opens the files; Write then switches by date or size as it goes. Paths are
 * rebuilt from m_currentDir, so that member has to change before files are reopened.
 */
#include "framework/log/CFileLogDev.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "framework/config/CConfig.h"
#include "framework/log/CLogger.h"
#include "framework/util/CPlatform.h"
#include "framework/util/CSharedText.h"
#include "framework/util/CStartupOutput.h"
#include "framework/util/CTimeValue.h"
#include "framework/util/TextUtil.h"

namespace {

const int kMaxSizeKbLimit = 102400;
// Matches the length of m_levelFiles; the two have to change together.
const int kLevelSlots = 9;
// Room the line's own head (time stamp, level, function, line number) takes.
const std::size_t kLineHeadRoom = 100;
const char kDefaultFileName[] = "LogDef";

CSharedText& DefaultRootName()
{
    static CSharedText name("log");
    return name;
}

bool SameDate(const CDateValue& a, const CDateValue& b)
{
    return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

} // namespace

void CFileLogDev::SetDefaultRootName(const std::string& name)
{
    DefaultRootName().Set(name);
}

CFileLogDev::CFileLogDev()
{
    m_root = DefaultRootName().Get() + "/";
    m_currentDir = m_root;
}

CFileLogDev::~CFileLogDev()
{
    // FileRecord does not close its file when destroyed, so it has to happen here.
    Close();
}

void CFileLogDev::Message(const std::string& text) const
{
    CStartupOutput::Write(text);
}

CDateValue CFileLogDev::Today() const
{
    return CDateValue();
}

int CFileLogDev::Init(CConfig* cfg)
{
    if (CLogDevice::Init(cfg) != 0)
        return -1;
    m_root = CPlatform::CurrentDir() + "/" + DefaultRootName().Get() + "/";
    m_currentDir = m_root;

    std::string text;
    int maxKb = 0;
    if (cfg->GetProperty("maxsize", text) != 0 || !ReadDigits(Trim(text), 9, maxKb))
        maxKb = 0;
    // 2048 gives 2097152 bytes; 0, 102401 or an unreadable value gives the default.
    if (maxKb >= 1 && maxKb <= kMaxSizeKbLimit) {
        Message("日志文件最大尺寸设置为" + std::to_string(maxKb) + "KB");
        m_maxSize = static_cast<std::uint64_t>(maxKb) * 1024;
    } else {
        Message("日志文件最大尺寸未配置，采用默认值" + std::to_string(kDefaultMaxSize / 1024) + "KB");
        m_maxSize = kDefaultMaxSize;
    }

    if (cfg->GetProperty("path", text) == 0) {
        std::string path = CPlatform::NativePath(text);
        // Leaves exactly one slash at the end, since the day folder is appended without one. A
        // root of "/" is emptied and restored.
        while (!path.empty() && path.back() == '/')
            path.pop_back();
        m_root = path + "/";
        m_currentDir = m_root;
    }
    // Prefix "app" and postfix "txt" turn LogDef into "app_LogDef.txt". An empty postfix removes
    // the extension, while a missing key keeps ".log".
    if (cfg->GetProperty("prefix", text) == 0) {
        m_prefix = Trim(text);
        if (!m_prefix.empty())
            m_prefix += "_";
    }
    if (cfg->GetProperty("postfix", text) == 0) {
        m_postfix = Trim(text);
        if (!m_postfix.empty())
            m_postfix.insert(0, ".");
    }
    int num = 0;
    if (cfg->GetProperty("num", text) == 0)
        num = StrToInt(text, 10);

    // Keyed by the finished file name, so levels naming the same file share one handle and one
    // size count. The map holds pointers, so the returned address stays valid as more records are
    // added.
    auto recordFor = [this](const std::string& name) {
        std::unique_ptr<FileRecord>& slot = m_records[m_prefix + name + m_postfix];
        if (!slot) {
            slot.reset(new FileRecord());
            slot->name = name;
        }
        return slot.get();
    };
    // Made even when the pairs below cover all levels, so Open creates this file too.
    FileRecord* def = recordFor(kDefaultFileName);

    for (int i = 1; i <= num; ++i) {
        std::string levelName, fileName;
        std::string n = IntToStr(i, 2, -1, ' ', "L");
        if (cfg->GetProperty("level" + n, levelName) != 0)
            continue;
        int level = LevelFromName(levelName);
        if (level == E_NOLEVEL || cfg->GetProperty("file" + n, fileName) != 0)
            continue;
        m_levelFiles[level] = recordFor(Trim(fileName));
    }
    for (FileRecord*& slot : m_levelFiles) {
        if (slot == nullptr)
            slot = def;
    }
    return 0;
}

std::string CFileLogDev::PathOf(const FileRecord& record) const
{
    return m_currentDir + m_prefix + record.name + m_postfix;
}

std::string CFileLogDev::PathOfLevel(int level) const
{
    if (level < 0 || level >= kLevelSlots || m_levelFiles[level] == nullptr)
        return std::string();
    return PathOf(*m_levelFiles[level]);
}

bool CFileLogDev::OpenRecord(FileRecord& record, const char* failText)
{
    std::string path = PathOf(record);
    record.file = std::fopen(path.c_str(), "a");
    if (record.file == nullptr && errno == ENOENT && CPlatform::MakeDirs(m_currentDir) == 0) {
        // The folder is missing (never made, or removed while running):
        // make it, root included, and log on.
        record.file = std::fopen(path.c_str(), "a");
    }
    if (record.file == nullptr) {
        Message(std::string(failText) + path + " 打开失败, ERRNO:" + std::to_string(errno));
        return false;
    }
    // Opening for append continues an existing file, so counting starts from its present size and
    // a restart does not reset it.
    struct stat st;
    if (fstat(fileno(record.file), &st) == 0)
        record.size = static_cast<std::uint64_t>(st.st_size);
    else
        Message("日志文件" + path + "获取尺寸失败");
    return true;
}

// Reports 0 even when a file stays closed, so CLogger::Start keeps the device; Write tries that
// file again with the next line for it.
int CFileLogDev::Open()
{
    Lock();
    m_currentDate = Today();
    m_dayDir = m_currentDate.ToText("-") + "/";
    m_currentDir = m_root + m_dayDir;
    // The root folder too: a missing "log/" is made, not a reason to drop lines.
    CPlatform::MakeDirs(m_currentDir);
    for (auto& kv : m_records) {
        if (kv.second->file == nullptr)
            OpenRecord(*kv.second, "日志文件:");
    }
    Unlock();
    return 0;
}

int CFileLogDev::OpenLevelFile(FileRecord& record)
{
    Lock();
    bool ok = record.file != nullptr || OpenRecord(record, "日志文件:");
    Unlock();
    return ok ? 0 : -1;
}

void CFileLogDev::Write(const char* function, int line, int level, const char* text)
{
    if (level < 0 || level >= kLevelSlots || !IsEnabled(level) || m_levelFiles[level] == nullptr)
        return;
    FileRecord& record = *m_levelFiles[level];

    const std::size_t bufferSize = CLogger::BufferSize();
    // An overlong text is dropped whole. With a 15360 byte buffer 15259 bytes still pass (15259 +
    // 100 = 15359), 15260 do not.
    if (std::strlen(text) + kLineHeadRoom > bufferSize - 1)
        return;
    // One buffer per logging thread: no allocation per line.
    thread_local std::vector<char> buf;
    if (buf.size() != bufferSize)
        buf.assign(bufferSize, '\0');
    std::string stamp = TimeStamp();
    int n = std::snprintf(buf.data(), bufferSize, "%s %s %s:%d %s\n", stamp.c_str(), LevelName(level),
                          function != nullptr ? function : "", line, text);
    if (n < 0)
        return;
    // snprintf reports the length it wanted, which a long function name can push past the buffer.
    std::size_t length = std::min(static_cast<std::size_t>(n), bufferSize - 1);

    Lock();
    // The file is looked at only under the lock: another thread may be
    // switching it to a fresh one.
    if (record.file == nullptr && OpenLevelFile(record) != 0) {
        Unlock();
        return;
    }
    CDateValue today = Today();
    if (SameDate(m_currentDate, today)) {
        if (record.file != nullptr) {
            std::fwrite(buf.data(), 1, length, record.file);
            std::fflush(record.file);
            record.size += length;
            // Tested after the write, so a line is not split between files and the last one may
            // overshoot the limit. At the default, 8388608 bytes stay and 8388609 switch.
            if (record.size > m_maxSize)
                SwitchSize(record);
        }
    } else {
        // SwitchDate derives the folder from this date, and both come before the write so that the
        // line lands in the new day.
        m_currentDate = today;
        SwitchDate();
        if (record.file != nullptr) {
            std::fwrite(buf.data(), 1, length, record.file);
            std::fflush(record.file);
        }
    }
    Unlock();
}

// Closes, renames and reopens: LogDef.log becomes for example LogDef_143015.log and a new
// LogDef.log starts. When the rename fails, the same file is reopened and its size read again, so
// the next line retries the switch.
int CFileLogDev::SwitchSize(FileRecord& record)
{
    std::string current = PathOf(record);
    std::string replacement =
        m_currentDir + m_prefix + record.name + "_" + CTimeValue::TimeText("") + m_postfix;
    if (record.file != nullptr) {
        std::fclose(record.file);
        record.file = nullptr;
        // Never over an older file: a second switch within the same second
        // fails here and keeps writing to the current file.
        if (CPlatform::RenameNoReplace(current, replacement) == 0)
            record.size = 0;
    }
    if (!OpenRecord(record, "SwitchSize日志文件:"))
        return -1;
    return 0;
}

int CFileLogDev::SwitchDate()
{
    m_dayDir = m_currentDate.ToText("-") + "/";
    m_currentDir = m_root + m_dayDir;
    if (CPlatform::MakeDirs(m_currentDir) != 0)
        Message("目录已存在!" + m_currentDir);
    // All files move, not just the one being written, because they share m_currentDir. One that
    // fails to open stays null and is retried by Write.
    for (auto& kv : m_records) {
        FileRecord& record = *kv.second;
        if (record.file != nullptr) {
            std::fclose(record.file);
            record.file = nullptr;
        }
        OpenRecord(record, "SwitchDate日志文件:");
    }
    return 0;
}

// The records stay, so Open or the next Write can open the files again.
void CFileLogDev::Close()
{
    Lock();
    for (auto& kv : m_records) {
        if (kv.second->file != nullptr) {
            std::fclose(kv.second->file);
            kv.second->file = nullptr;
        }
    }
    Unlock();
}

void CFileLogDev::Release()
{
    Close();
    Lock();
    // These point into m_records and must be reset before it is cleared; Write then returns early
    // on the null slot.
    for (FileRecord*& slot : m_levelFiles)
        slot = nullptr;
    m_records.clear();
    Unlock();
}
