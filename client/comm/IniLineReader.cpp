/*
 * Reads INI files line by line under one set of rules. Next builds on ReadRawLine and returns only
 * headers and content; the two Walk functions open a reader of their own and pass the lines of the
 * wanted sections to a callback. ReadIniString combines WalkFirstSection with SplitKeyValue to
 * find a single value.
 */
#include "client/comm/IniLineReader.h"

#include "framework/util/TextUtil.h"

IniLineReader::IniLineReader(const std::string& fileName)
    : m_file(std::fopen(fileName.c_str(), "rb"))
{
    if (!m_file)
        return;
    unsigned char bom[3] = {0, 0, 0};
    const size_t got = std::fread(bom, 1, 3, m_file);
    // Without a full byte-order mark the bytes read belong to the text, so reading starts again at
    // the beginning; this also covers files shorter than three bytes.
    if (!(got == 3 && bom[0] == 0xEF && bom[1] == 0xBB && bom[2] == 0xBF))
        std::rewind(m_file);
}

IniLineReader::~IniLineReader()
{
    if (m_file)
        std::fclose(m_file);
}

bool IniLineReader::ReadRawLine(std::string& line)
{
    line.clear();
    // Only an end of file before the first character ends the reading, so a last line without a
    // line break is still delivered. CR LF yields an extra empty line, which Next skips.
    int c = std::fgetc(m_file);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n' && c != '\r') {
        line += static_cast<char>(c);
        c = std::fgetc(m_file);
    }
    return true;
}

IniLineReader::LineKind IniLineReader::Next(std::string& text)
{
    if (!m_file)
        return kEnd;
    std::string raw;
    while (ReadRawLine(raw)) {
        const std::string line = ::Trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        // "[]" has only two characters and therefore counts as content.
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            text = line.substr(1, line.size() - 2);
            return kHeader;
        }
        text = line;
        return kContent;
    }
    return kEnd;
}

int IniLineReader::WalkSections(const std::string& fileName, const std::string& section, const Visitor& visit)
{
    IniLineReader reader(fileName);
    if (!reader.IsOpen())
        return -1;
    std::string current;
    bool wanted = section.empty();
    std::string text;
    for (LineKind kind = reader.Next(text); kind != kEnd; kind = reader.Next(text)) {
        if (kind == kHeader) {
            current = text;
            wanted = section.empty() || current == section;
            // The header is reported even if no content follows, so a visitor can see empty
            // sections.
            if (wanted)
                visit(current, nullptr);
        } else if (wanted) {
            visit(current, &text);
        }
    }
    return 0;
}

int IniLineReader::WalkFirstSection(const std::string& fileName, const std::string& section,
                                    const std::function<bool(const std::string& line)>& visit,
                                    bool sameNameContinues)
{
    IniLineReader reader(fileName);
    if (!reader.IsOpen())
        return -1;
    bool inSection = section.empty();
    // An empty name counts as already seen, so the walk covers only the lines before the first
    // header.
    bool seenSection = section.empty();
    std::string text;
    for (LineKind kind = reader.Next(text); kind != kEnd; kind = reader.Next(text)) {
        if (kind == kHeader) {
            if (seenSection && sameNameContinues && text == section)
                continue;
            // Headers before the wanted one leave this flag false and are passed over.
            if (seenSection)
                break; // the next header ends the section
            inSection = (text == section);
            seenSection = inSection;
        } else if (inSection && !visit(text)) {
            break;
        }
    }
    return 0;
}

int SplitKeyValue(std::string& key, std::string& value, const std::string& line, bool trim)
{
    // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
        return -1;
    key = line.substr(0, eq);
    value = line.substr(eq + 1);
    if (trim) {
        key = ::Trim(key);
        value = ::Trim(value);
    }
    return 0;
}

int ReadIniString(std::string& value, const std::string& section, const std::string& key,
                  const std::string& fileName, const char* defaultText)
{
    bool found = false;
    const int result = IniLineReader::WalkFirstSection(fileName, section, [&](const std::string& line) {
        std::string k;
        std::string v;
        if (SplitKeyValue(k, v, line, true) == 0 && k == key) {
            value = v;
            found = true;
        }
        // Returning false at the first hit stops the walk, so later duplicates are not considered.
        return !found;
    });
    // The flag, not the text, decides: "key=" yields an empty value and no default. The default
    // also applies when the file did not open, though the result is still -1.
    if (!found && defaultText)
        value = defaultText;
    return result;
}
