#include "client/comm/IniLineReader.h"

#include "client/comm/StrUtil.h"

IniLineReader::IniLineReader(const std::string& fileName)
    : m_file(std::fopen(fileName.c_str(), "rb"))
{
    if (!m_file)
        return;
    unsigned char bom[3] = {0, 0, 0};
    const size_t got = std::fread(bom, 1, 3, m_file);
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
        const std::string line = StrUtil::TrimBlank(raw);
        if (line.empty() || line[0] == '#')
            continue;
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            text = line.substr(1, line.size() - 2);
            return kHeader;
        }
        text = line;
        return kContent;
    }
    return kEnd;
}

int SplitKeyValue(std::string& key, std::string& value, const std::string& line, bool trim)
{
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
        return -1;
    key = line.substr(0, eq);
    value = line.substr(eq + 1);
    if (trim) {
        key = StrUtil::TrimBlank(key);
        value = StrUtil::TrimBlank(value);
    }
    return 0;
}

int ReadIniString(std::string& value, const std::string& section, const std::string& key,
                  const std::string& fileName, const char* defaultText)
{
    IniLineReader reader(fileName);
    if (!reader.IsOpen()) {
        if (defaultText)
            value = defaultText;
        return -1;
    }
    std::string text;
    bool inSection = section.empty();
    bool seenSection = section.empty();
    for (IniLineReader::LineKind kind = reader.Next(text); kind != IniLineReader::kEnd; kind = reader.Next(text)) {
        if (kind == IniLineReader::kHeader) {
            if (seenSection)
                break; // the next header of any name ends the search
            inSection = (text == section);
            seenSection = inSection;
            continue;
        }
        std::string k;
        std::string v;
        if (inSection && SplitKeyValue(k, v, text, true) == 0 && k == key) {
            value = v;
            return 0;
        }
    }
    if (defaultText)
        value = defaultText;
    return 0;
}
