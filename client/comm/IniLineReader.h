#pragma once
// Internal to the client: the line rules shared by the INI readers. A line ends
// at LF, CR or the end of the file and is trimmed of blanks and tabs; "#" starts
// a comment line; "[name]" (more than two characters) is a header. A UTF-8
// byte-order mark at the start of the file is skipped.

#include <cstdio>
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
