#pragma once
// Internal to the client: the line rules shared by the INI readers. A line ends
// at LF, CR or the end of the file and is trimmed of blanks and tabs; "#" starts
// a comment line; "[name]" (more than two characters) is a header. A UTF-8
// byte-order mark at the start of the file is skipped.

#include <cstdio>
#include <functional>
#include <string>

class IniLineReader
{
public:
    enum LineKind { kEnd, kHeader, kContent };

    explicit IniLineReader(const std::string& fileName);
    ~IniLineReader();
    IniLineReader(const IniLineReader&) = delete;
    IniLineReader& operator=(const IniLineReader&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    // Next header or content line; empty and comment lines are skipped. For a
    // header `text` is the name between the brackets, for content the trimmed line.
    LineKind Next(std::string& text);

    // Calls `visit` for every wanted header (line null) and every content line
    // of a wanted section, in file order. Empty `section`: every section, the
    // lines before the first header under the empty name; otherwise every
    // occurrence of that section. -1 when the file cannot be opened.
    using Visitor = std::function<void(const std::string& sectionName, const std::string* line)>;
    static int WalkSections(const std::string& fileName, const std::string& section, const Visitor& visit);
    // Content lines of the first occurrence of `section` until the next header
    // (with `sameNameContinues`, until the next header of another name); `visit`
    // returns false to stop early. -1 when the file cannot be opened.
    static int WalkFirstSection(const std::string& fileName, const std::string& section,
                                const std::function<bool(const std::string& line)>& visit,
                                bool sameNameContinues = false);

private:
    bool ReadRawLine(std::string& line);

    std::FILE* m_file = nullptr;
};

// Splits a line at its first "=". -1 when there is none; otherwise key and value
// (trimmed of blanks and tabs when `trim` is set) and 0.
int SplitKeyValue(std::string& key, std::string& value, const std::string& line, bool trim);

// First value of `key` in the first occurrence of `section`. 0 when the file
// could be opened, -1 otherwise; the value, or `defaultText` when not found
// (with a null default the output stays as it was).
int ReadIniString(std::string& value, const std::string& section, const std::string& key,
                  const std::string& fileName, const char* defaultText = nullptr);
