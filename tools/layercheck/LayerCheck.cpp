#include "tools/layercheck/LayerCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace layercheck {
namespace {

const char kSectionHeading[] = "### Client layers";
const std::vector<std::string> kHeaderCells = {"layer", "folders", "what they hold"};
const char kMultiplicity[] = "LINK_INTERFACE_MULTIPLICITY";

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// "| a | b |" -> {"a", "b"}
std::vector<std::string> Cells(const std::string& row)
{
    std::string s = Trim(row);
    if (!s.empty() && s.front() == '|')
        s.erase(0, 1);
    if (!s.empty() && s.back() == '|')
        s.pop_back();
    std::vector<std::string> cells;
    std::istringstream in(s);
    for (std::string cell; std::getline(in, cell, '|');)
        cells.push_back(Trim(cell));
    return cells;
}

bool IsSeparatorRow(const std::vector<std::string>& cells)
{
    return !cells.empty() && std::all_of(cells.begin(), cells.end(), [](const std::string& c) {
               return !c.empty() && c.find_first_not_of("-: ") == std::string::npos;
           });
}

// One table row into the table; "" or the reason it is refused.
std::string AddRow(const std::vector<std::string>& cells, LayerTable& table)
{
    static const std::regex folderRe(R"(`client/([A-Za-z0-9_.-]+)/?`)");
    if (cells.size() < 2)
        return "row has no folders column";
    const std::string& layerText = cells[0];
    if (layerText.empty() || layerText.size() > 3 || layerText.find_first_not_of("0123456789") != std::string::npos
        || std::stoi(layerText) < 1)
        return "layer \"" + layerText + "\" is not a number from 1 up";
    const int layer = std::stoi(layerText);
    std::istringstream in(cells[1]);
    int folders = 0;
    for (std::string item; std::getline(in, item, ',');) {
        std::smatch m;
        const std::string folder = Trim(item);
        if (!std::regex_match(folder, m, folderRe))
            return "\"" + folder + "\" is not a folder written as `client/<area>`";
        if (!table.emplace(m[1].str(), layer).second)
            return "folder client/" + m[1].str() + " is listed twice";
        ++folders;
    }
    return folders > 0 ? "" : "row has no folders";
}

std::vector<std::string> ReadLines(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// CMake text with its comments ("# ..." and "#[[ ... ]]") blanked out; line
// breaks stay where they are so that offsets still give line numbers.
std::string StripCMakeComments(const std::string& text)
{
    std::string out = text;
    size_t i = 0;
    while (i < out.size()) {
        if (out[i] == '"') {
            for (++i; i < out.size() && out[i] != '"'; ++i)
                if (out[i] == '\\')
                    ++i;
            ++i;
            continue;
        }
        if (out[i] != '#') {
            ++i;
            continue;
        }
        size_t end = out.find('\n', i);
        // A bracket comment "#[==[" ends at "]==]" with as many '='.
        const size_t eq = out.find_first_not_of('=', i + 2);
        if (i + 1 < out.size() && out[i + 1] == '[' && eq != std::string::npos && out[eq] == '[') {
            const std::string close = "]" + std::string(eq - i - 2, '=') + "]";
            const size_t found = out.find(close, eq);
            end = found == std::string::npos ? out.size() : found + close.size();
        }
        if (end == std::string::npos)
            end = out.size();
        for (; i < end; ++i)
            if (out[i] != '\n')
                out[i] = ' ';
    }
    return out;
}

struct Area
{
    std::string name;
    int layer = 0;
};

class TreeChecker
{
public:
    explicit TreeChecker(const LayerTable& table) : m_table(table) {}

    void CheckSource(const std::string& file, const Area& from, const std::vector<std::string>& lines)
    {
        // Both include forms; the folder is the first part after "client/".
        static const std::regex includeRe(R"(^\s*#\s*include\s*(["<]client/([^/">]+)/[^">]*[">]))");
        for (size_t n = 0; n < lines.size(); ++n) {
            std::smatch m;
            if (lines[n].find("include") != std::string::npos && std::regex_search(lines[n], m, includeRe))
                Use(Violation::Include, file, static_cast<int>(n) + 1, m[1].str(), from, m[2].str());
        }
    }

    void CheckCMake(const std::string& file, const Area& from, const std::vector<std::string>& lines)
    {
        std::string text;
        for (size_t n = 0; n < lines.size(); ++n) {
            text += lines[n] + "\n";
            if (lines[n].find(kMultiplicity) != std::string::npos)
                m_out.push_back({file, static_cast<int>(n) + 1, kMultiplicity, from.name, from.layer, "", 0,
                                 Violation::Multiplicity});
        }
        const std::string code = StripCMakeComments(text);
        // CMake commands are case-insensitive; a call runs to its matching ')'.
        static const std::regex callRe(R"(\btarget_link_libraries\s*\()", std::regex::icase);
        static const std::regex targetRe(R"(\bkorvane_(\w+)\b)");
        for (std::sregex_iterator call(code.begin(), code.end(), callRe), none; call != none; ++call) {
            const size_t begin = call->position() + call->length();
            size_t end = begin;
            for (int depth = 1; end < code.size(); ++end) {
                depth += code[end] == '(' ? 1 : code[end] == ')' ? -1 : 0;
                if (depth == 0)
                    break;
            }
            const auto first = code.begin() + begin, last = code.begin() + end;
            for (std::sregex_iterator t(first, last, targetRe); t != none; ++t) {
                const std::string other = (*t)[1].str();
                if (other == from.name || m_table.count(other) == 0)
                    continue;
                const auto at = first + t->position();
                const int line = 1 + static_cast<int>(std::count(code.begin(), at, '\n'));
                Use(Violation::Link, file, line, t->str(), from, other);
            }
        }
    }

    // Sorted by file, then line; a file's findings come from more than one pass.
    std::vector<Violation> Take()
    {
        std::stable_sort(m_out.begin(), m_out.end(), [](const Violation& a, const Violation& b) {
            return a.file != b.file ? a.file < b.file : a.line < b.line;
        });
        return std::move(m_out);
    }
    void Add(Violation v) { m_out.push_back(std::move(v)); }

private:
    // Records a use of folder "other" when it is not strictly below "from".
    void Use(Violation::Kind kind, const std::string& file, int line, const std::string& text, const Area& from,
             const std::string& other)
    {
        if (other == from.name)
            return;
        const auto it = m_table.find(other);
        const int toLayer = it == m_table.end() ? 0 : it->second;
        if (toLayer != 0 && toLayer < from.layer)
            return;
        m_out.push_back({file, line, text, from.name, from.layer, other, toLayer, kind});
    }

    const LayerTable& m_table;
    std::vector<Violation> m_out;
};

} // namespace

int ParseLayerTable(const std::string& readme, LayerTable& table, std::string& error)
{
    table.clear();
    std::istringstream in(readme);
    enum { Before, InSection, AfterHeader, InRows } state = Before;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        const std::string t = Trim(line);
        if (state == Before) {
            if (t == kSectionHeading)
                state = InSection;
            continue;
        }
        if (state == InSection) {
            if (!t.empty() && t[0] == '#')
                break; // next heading: the section had no table
            if (!t.empty() && t[0] == '|' && Cells(t) == kHeaderCells)
                state = AfterHeader;
            continue;
        }
        if (state == AfterHeader) {
            if (!IsSeparatorRow(Cells(t))) {
                error = "README.md line " + std::to_string(lineNo) + ": the client layers table has no separator row";
                return -1;
            }
            state = InRows;
            continue;
        }
        if (t.empty() || t[0] != '|')
            break; // the table ends at the first line that is not a row
        const std::string reason = AddRow(Cells(t), table);
        if (!reason.empty()) {
            error = "README.md line " + std::to_string(lineNo) + ": " + reason;
            table.clear();
            return -1;
        }
    }
    if (state == Before)
        error = std::string("README.md has no \"") + kSectionHeading + "\" section";
    else if (state != InRows)
        error = std::string("README.md has no table \"| layer | folders | what they hold |\" under \"")
                + kSectionHeading + "\"";
    else if (table.empty())
        error = "the client layers table in README.md has no rows";
    else
        return 0;
    return -1;
}

std::vector<Violation> CheckTree(const std::string& root, const LayerTable& table, int* filesChecked)
{
    TreeChecker checker(table);
    int files = 0;
    const fs::path clientDir = fs::path(root) / "client";
    std::vector<fs::path> areaDirs;
    if (fs::is_directory(clientDir))
        for (const auto& entry : fs::directory_iterator(clientDir))
            if (entry.is_directory())
                areaDirs.push_back(entry.path());
    std::sort(areaDirs.begin(), areaDirs.end());

    for (const fs::path& dir : areaDirs) {
        const std::string name = dir.filename().string();
        const auto it = table.find(name);
        if (it == table.end()) {
            // Its files have no layer to check against: the folder itself is the fault.
            checker.Add({"client/" + name, 0, name, name, 0, "", 0, Violation::UnknownFolder});
            continue;
        }
        const Area area{name, it->second};
        std::vector<fs::path> paths;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file())
                paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        for (const fs::path& path : paths) {
            const std::string ext = path.extension().string();
            const bool isCMake = path.filename() == "CMakeLists.txt";
            if (!isCMake && ext != ".h" && ext != ".hpp" && ext != ".cpp")
                continue;
            ++files;
            const std::string rel = path.lexically_relative(root).generic_string();
            if (isCMake)
                checker.CheckCMake(rel, area, ReadLines(path));
            else
                checker.CheckSource(rel, area, ReadLines(path));
        }
    }
    if (filesChecked)
        *filesChecked = files;
    return checker.Take();
}

std::string Describe(const Violation& v)
{
    const std::string where = v.line > 0 ? v.file + ":" + std::to_string(v.line) : v.file;
    const std::string from = v.fromArea + " (layer " + std::to_string(v.fromLayer) + ")";
    switch (v.kind) {
    case Violation::UnknownFolder:
        return where + ": folder client/" + v.text + " is not in the client layers table of README.md";
    case Violation::Multiplicity:
        return where + ": sets " + v.text + ": " + from + " may not hold a link cycle together";
    case Violation::Include:
    case Violation::Link:
        break;
    }
    const std::string use = (v.kind == Violation::Include ? "includes " : "links ") + v.text;
    if (v.toLayer == 0)
        return where + ": " + use + ": client/" + v.toArea + " is not in the client layers table of README.md";
    return where + ": " + use + ": " + from + " may not use " + v.toArea + " (layer " + std::to_string(v.toLayer) + ")";
}

} // namespace layercheck
