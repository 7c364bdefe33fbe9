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

std::vector<Line> SplitLines(const std::string& content)
{
    std::vector<Line> lines;
    size_t pos = 0;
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
    return value.find_first_of("\";#") != std::string::npos || value.back() == ' '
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

// Holds an exclusive lock on the file for one read-modify-write round, so
// that another program instance writing the same file waits for it. The lock
// sits on the file's inode; a writer that locked a file which was replaced
// meanwhile opens the new one and locks again.
class LockedFile {
public:
    explicit LockedFile(const std::string& path)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                m_missing = errno == ENOENT;
                return;
            }
            struct stat locked, current;
            if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &current) == 0
                && locked.st_ino == current.st_ino && locked.st_dev == current.st_dev) {
                m_fd = fd;
                return;
            }
            ::close(fd);
        }
    }
    ~LockedFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // also releases the lock
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // True only when there is no file yet; a file that exists but cannot be
    // opened or locked is not "missing" and must not be replaced.
    bool Missing() const { return m_missing; }

    // The whole file; false when it did not open.
    bool Read(std::string& content) const
    {
        if (m_fd < 0)
            return false;
        content.clear();
        char chunk[65536];
        for (;;) {
            ssize_t n = ::read(m_fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                return true;
            content.append(chunk, static_cast<size_t>(n));
        }
    }

private:
    int m_fd = -1;
    bool m_missing = false;
};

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

// Writes `content` to a fresh temporary file beside `path` (its name is the
// path with its last character replaced by "~", made unique) and renames it
// over `path`. The file keeps its permissions; on any failure the temporary
// file is removed and the old file stays as it was.
bool ReplaceFile(const std::string& path, const std::string& content)
{
    std::string pattern = path;
    pattern.back() = '~';
    pattern += "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    struct stat old;
    mode_t mode;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(name.data(), path.c_str()) == 0;
    if (!ok)
        ::unlink(name.data());
    return ok;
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

int IniPutsRaw(const std::string& section, const std::string& key, const std::string& value,
               const std::string& path)
{
    if (key.empty() || path.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return 0;
    // One writer at a time: two read-modify-write rounds on the same file must
    // not lose each other's key (the mutex for this process's threads, the file
    // lock for other instances of the program).
    std::lock_guard<std::mutex> lock(WriterMutex());
    LockedFile file(path);

    std::string content;
    if (!file.Read(content)) {
        // A file that exists but cannot be read keeps its settings: writing
        // the one key in its place would lose every other line.
        if (!file.Missing())
            return 0;
        std::string fresh;
        if (!section.empty())
            fresh = "[" + section + "]\r\n";
        fresh += KeyLine(key, value);
        return ReplaceFile(path, fresh) ? 1 : 0;
    }
    const std::vector<Line> lines = SplitLines(content);
    const KeyPlace place = FindKey(content, lines, section, key);
    std::string updated;
    if (place.keyFound) {
        if (place.value == value)
            return 1;
        const Line& line = lines[place.lineIndex];
        updated = content.substr(0, line.begin) + KeyLine(key, value) + content.substr(line.next);
    } else {
        std::string addition;
        size_t at = place.sectionFound ? place.insertAt : content.size();
        if (at == content.size() && !content.empty() && content.back() != '\n')
            addition = "\r\n";
        if (!place.sectionFound)
            addition += "[" + section + "]\r\n";
        addition += KeyLine(key, value);
        updated = content.substr(0, at) + addition + content.substr(at);
    }
    return ReplaceFile(path, updated) ? 1 : 0;
}

int IniPutString(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& path)
{
    int result = IniPutsRaw(section, key, value, path);
    if (result != 1)
        FWLOG(E_DEBUG, "WIni failed! %s %s %s", section.c_str(), key.c_str(), path.c_str());
    return result;
}
