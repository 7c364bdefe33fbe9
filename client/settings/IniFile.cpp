#include "client/settings/IniFile.h"

#include "framework/log/CLogger.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

bool IsBlank(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

std::string TrimBlanks(const std::string& text)
{
    size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    size_t end = text.size();
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& content)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    content.clear();
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        content.append(chunk, n);
    std::fclose(file);
    return true;
}

// One line of the file: [begin, end) is its text without the line end,
// [end, next) its line end (LF, CR LF or nothing at the end of the file).
struct Line {
    size_t begin;
    size_t end;
    size_t next;
};

// A UTF-8 byte-order mark at the start of the file is no part of its first
// line (other editors write one); a rewrite keeps it where it is.
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

std::vector<Line> SplitLines(const std::string& content)
{
    std::vector<Line> lines;
    size_t pos = content.compare(0, 3, kUtf8Bom) == 0 ? 3 : 0;
    while (pos < content.size()) {
        size_t lf = content.find('\n', pos);
        size_t next = lf == std::string::npos ? content.size() : lf + 1;
        size_t end = lf == std::string::npos ? content.size() : lf;
        if (end > pos && content[end - 1] == '\r')
            --end;
        lines.push_back({pos, end, next});
        pos = next;
    }
    return lines;
}

char FirstNonBlank(const std::string& text)
{
    for (char c : text) {
        if (!IsBlank(c))
            return c;
    }
    return '\0';
}

// The section name of a header line, or false when the line is none.
bool HeaderName(const std::string& text, std::string& name)
{
    size_t open = 0;
    while (open < text.size() && IsBlank(text[open]))
        ++open;
    if (open == text.size() || text[open] != '[')
        return false;
    size_t close = text.rfind(']');
    if (close == std::string::npos || close < open)
        return false;
    name = TrimBlanks(text.substr(open + 1, close - open - 1));
    return true;
}

// Key and raw value text of a key line, or false for comments and lines
// without "=" or ":".
bool SplitKeyLine(const std::string& text, std::string& key, std::string& rest)
{
    char first = FirstNonBlank(text);
    if (first == ';' || first == '#' || first == '\0')
        return false;
    size_t sep = text.find('=');
    if (sep == std::string::npos)
        sep = text.find(':');
    if (sep == std::string::npos)
        return false;
    key = TrimBlanks(text.substr(0, sep));
    rest = text.substr(sep + 1);
    return true;
}

// Leading blanks off, comment outside quotes cut, trailing blanks off, one
// pair of surrounding quotes removed with \" and "" inside turned into ".
std::string CleanValue(const std::string& rest)
{
    size_t begin = 0;
    while (begin < rest.size() && IsBlank(rest[begin]))
        ++begin;
    std::string text = rest.substr(begin);
    bool quoted = false;
    size_t cut = text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
                ++i;  // a doubled quote stays inside
                continue;
            }
            if (i > 0 && text[i - 1] == '\\')
                continue;
            quoted = !quoted;
        } else if (!quoted && (c == ';' || c == '#')) {
            cut = i;
            break;
        }
    }
    text.resize(cut);
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        std::string inner = text.substr(1, text.size() - 2);
        text.clear();
        for (size_t i = 0; i < inner.size(); ++i) {
            if ((inner[i] == '\\' || inner[i] == '"') && i + 1 < inner.size() && inner[i + 1] == '"') {
                text.push_back('"');
                ++i;
            } else {
                text.push_back(inner[i]);
            }
        }
    }
    return text;
}

// Where a key stands in the file, or where a new one goes.
struct KeyPlace {
    bool sectionFound = false;
    bool keyFound = false;
    size_t lineIndex = 0;    // the key line when found
    size_t insertAt = 0;     // byte offset for a new key line of a found section
    std::string value;
};

// The first line after the header of `section` (0, the lines before any
// header, for an empty name); npos when the file has no such section.
size_t SectionBodyStart(const std::string& content, const std::vector<Line>& lines, const std::string& section)
{
    if (section.empty())
        return 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        if (HeaderName(content.substr(lines[i].begin, lines[i].end - lines[i].begin), name)
            && SameName(name, section))
            return i + 1;
    }
    return std::string::npos;
}

KeyPlace FindKey(const std::string& content, const std::vector<Line>& lines, const std::string& section,
                 const std::string& key)
{
    KeyPlace place;
    size_t i = SectionBodyStart(content, lines, section);
    if (i == std::string::npos)
        return place;
    place.sectionFound = true;
    place.insertAt = content.size();
    for (; i < lines.size(); ++i) {
        const std::string text = content.substr(lines[i].begin, lines[i].end - lines[i].begin);
        if (FirstNonBlank(text) == '[') {
            place.insertAt = lines[i].begin;
            break;
        }
        std::string lineKey, rest;
        if (SplitKeyLine(text, lineKey, rest) && SameName(lineKey, key)) {
            place.keyFound = true;
            place.lineIndex = i;
            place.value = CleanValue(rest);
            break;
        }
    }
    return place;
}

bool NeedsQuotes(const std::string& value)
{
    if (value.empty())
        return false;
    return value.find_first_of("\";#") != std::string::npos || IsBlank(value.back())
           || IsBlank(value.front());
}

std::string KeyLine(const std::string& key, const std::string& value)
{
    std::string line = key + "=";
    if (NeedsQuotes(value)) {
        line.push_back('"');
        for (char c : value) {
            if (c == '"')
                line.push_back('\\');
            line.push_back(c);
        }
        line.push_back('"');
    } else {
        line += value;
    }
    return line + "\r\n";
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

std::mutex& WriterMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool WriteAll(int fd, const std::string& content)
{
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, std::string& content)
{
    content.clear();
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        content.append(chunk, static_cast<size_t>(n));
    }
}

// The temporary file of one write: the file's path with its last character
// replaced by "~" (config_user.ini is rewritten through config_user.in~).
// Its name is fixed, so it doubles as the lock of the read-modify-write round:
// every writer of the file, in this process or another instance of the
// program, takes the exclusive lock on it first. A writer killed mid-write
// leaves at most this one file, which the next writer locks, empties and
// reuses. The lock sits on the inode; after the rename that inode is the
// file itself, so a writer that waited on it opens the name again.
class TempFileLock {
public:
    explicit TempFileLock(const std::string& path) : m_name(path)
    {
        m_name.back() = '~';
        for (int attempt = 0; attempt < 100; ++attempt) {
            int fd = ::open(m_name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0)
                return;
            struct stat locked, current;
            if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &locked) == 0 && ::stat(m_name.c_str(), &current) == 0
                && locked.st_ino == current.st_ino && locked.st_dev == current.st_dev) {
                m_fd = fd;
                return;
            }
            ::close(fd);
        }
    }
    ~TempFileLock()
    {
        if (m_fd < 0)
            return;
        if (!m_renamed)
            ::unlink(m_name.c_str());  // still ours: the lock is held
        ::close(m_fd);  // also releases the lock
    }
    TempFileLock(const TempFileLock&) = delete;
    TempFileLock& operator=(const TempFileLock&) = delete;

    bool Locked() const { return m_fd >= 0; }

    // Writes `content` into the temporary file (with the permissions of the
    // file, or the defaults for a new one) and puts it in the file's place:
    // over the file when `replace`, else only when no file of that name has
    // appeared meanwhile (false then, nothing replaced).
    bool Commit(const std::string& path, const std::string& content, bool replace)
    {
        struct stat old;
        mode_t mode;
        if (::stat(path.c_str(), &old) == 0) {
            mode = old.st_mode & 07777;
        } else {
            mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0 || ::fchmod(m_fd, mode) != 0
            || !WriteAll(m_fd, content) || ::fsync(m_fd) != 0)
            return false;
        if (replace) {
            m_renamed = ::rename(m_name.c_str(), path.c_str()) == 0;
            return m_renamed;
        }
        if (::renameat2(AT_FDCWD, m_name.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
            m_renamed = true;
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // A file system without the no-replace rename: a hard link is made
        // only when the name is free.
        if (::link(m_name.c_str(), path.c_str()) != 0)
            return false;
        ::unlink(m_name.c_str());
        m_renamed = true;
        return true;
    }

private:
    std::string m_name;
    int m_fd = -1;
    bool m_renamed = false;
};

// A key the reader can find again: no blanks around it (the reader trims
// them), no "=" in it (the reader splits there), and not starting a comment
// or a section header.
bool IsFindableKey(const std::string& key)
{
    if (key.empty() || IsBlank(key.front()) || IsBlank(key.back()))
        return false;
    if (key.front() == ';' || key.front() == '#' || key.front() == '[')
        return false;
    return key.find('=') == std::string::npos;
}

// A section name the reader can find again: none (the lines before the first
// header) or one without blanks around it.
bool IsFindableSection(const std::string& section)
{
    return section.empty() || (!IsBlank(section.front()) && !IsBlank(section.back()));
}

// `content` with section/key set to value; false when nothing changes.
bool ApplyValue(std::string& content, const std::string& section, const std::string& key, const std::string& value)
{
    const std::vector<Line> lines = SplitLines(content);
    const KeyPlace place = FindKey(content, lines, section, key);
    if (place.keyFound) {
        if (place.value == value)
            return false;
        const Line& line = lines[place.lineIndex];
        content = content.substr(0, line.begin) + KeyLine(key, value) + content.substr(line.next);
        return true;
    }
    std::string addition;
    size_t at = place.sectionFound ? place.insertAt : content.size();
    if (at == content.size() && !content.empty() && content.back() != '\n')
        addition = "\r\n";
    if (!place.sectionFound && !section.empty())
        addition += "[" + section + "]\r\n";
    addition += KeyLine(key, value);
    content.insert(at, addition);
    return true;
}

}  // namespace

int IniGetsRaw(const char* section, const char* key, const char* defaultText, char* buffer,
               int bufferSize, const char* path)
{
    if (!key || !buffer || bufferSize <= 0)
        return 0;
    std::string content;
    std::string value = defaultText ? defaultText : "";
    if (path && ReadWholeFile(path, content)) {
        KeyPlace place = FindKey(content, SplitLines(content), section ? section : "", key);
        if (place.keyFound)
            value = place.value;
    }
    size_t length = std::min(value.size(), static_cast<size_t>(bufferSize - 1));
    std::memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

void IniGetString(std::string& result, const std::string& section, const std::string& key,
                  const std::string& path, int bufferSize)
{
    result.clear();
    if (bufferSize <= 0)
        return;
    std::vector<char> buffer(static_cast<size_t>(bufferSize));
    int length = IniGetsRaw(section.c_str(), key.c_str(), nullptr, buffer.data(), bufferSize, path.c_str());
    result.assign(buffer.data(), static_cast<size_t>(length));
}

bool IniGetSection(std::vector<std::pair<std::string, std::string>>& entries, const std::string& section,
                   const std::string& path)
{
    entries.clear();
    std::string content;
    if (!ReadWholeFile(path, content))
        return false;
    const std::vector<Line> lines = SplitLines(content);
    size_t i = SectionBodyStart(content, lines, section);
    if (i == std::string::npos)
        return false;
    for (; i < lines.size(); ++i) {
        const std::string text = content.substr(lines[i].begin, lines[i].end - lines[i].begin);
        if (FirstNonBlank(text) == '[')
            break;
        std::string key, rest;
        if (SplitKeyLine(text, key, rest))
            entries.emplace_back(key, CleanValue(rest));
    }
    return true;
}

int IniPutSections(const std::vector<IniSectionValues>& sections, const std::string& path)
{
    if (path.empty() || sections.empty())
        return 0;
    for (const auto& [section, entries] : sections) {
        if (entries.empty() || HasLineBreak(section) || !IsFindableSection(section))
            return 0;
        for (const auto& [key, value] : entries) {
            if (!IsFindableKey(key) || HasLineBreak(key) || HasLineBreak(value))
                return 0;
        }
    }
    // One writer at a time: two read-modify-write rounds on the same file must
    // not lose each other's key (the mutex for this process's threads, the
    // lock on the temporary file for other instances of the program).
    std::lock_guard<std::mutex> lock(WriterMutex());
    TempFileLock temp(path);
    if (!temp.Locked())
        return 0;

    std::string content;
    bool exists = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        exists = true;
        const bool read = ReadAll(fd, content);
        ::close(fd);
        if (!read)
            return 0;
    } else if (errno != ENOENT) {
        // A file that exists but cannot be read keeps its settings: writing
        // the keys in its place would lose every other line.
        return 0;
    }
    bool changed = false;
    for (const auto& [section, entries] : sections)
        for (const auto& [key, value] : entries)
            changed = ApplyValue(content, section, key, value) || changed;
    if (!changed)
        return 1;
    // A file that is missing is created without replacing one that another
    // program made meanwhile.
    return temp.Commit(path, content, exists) ? 1 : 0;
}

int IniPutValues(const std::string& section, const std::vector<std::pair<std::string, std::string>>& entries,
                 const std::string& path)
{
    return IniPutSections({{section, entries}}, path);
}

int IniPutsRaw(const std::string& section, const std::string& key, const std::string& value,
               const std::string& path)
{
    return IniPutValues(section, {{key, value}}, path);
}

int IniPutString(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& path)
{
    int result = IniPutsRaw(section, key, value, path);
    if (result != 1)
        FWLOG(E_DEBUG, "WIni failed! %s %s %s", section.c_str(), key.c_str(), path.c_str());
    return result;
}
