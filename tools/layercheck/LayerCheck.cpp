/*
 * Checks that the folders under client/ depend downwards only, by rules read from Markdown tables.
 * ParseLayerTable gives the listed folders a layer number, and ParseSubFolderOrders gives the
 * sub-folders of ordered areas a step number. CheckTree takes both results, walks the tree and
 * hands source and CMake files to a TreeChecker, which collects Violation records; Describe turns
 * one record into a line of text. A layer or step of 0 stands for a folder missing from its table,
 * which is why real numbers start at 1.
 */
#include "tools/layercheck/LayerCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace layercheck {
namespace {

const char kSectionTitle[] = "Client layers";
// Compared with a row's trimmed cells, so the column widths in the Markdown are free but the
// wording, case and number of columns are not.
const std::vector<std::string> kHeaderCells = {"layer", "folders", "what they hold"};
// CMake target property that repeats static libraries on the link line to resolve a dependency
// cycle; CheckCMake reports a line that names it.
const char kMultiplicity[] = "LINK_INTERFACE_MULTIPLICITY";
const std::vector<std::string> kOrderHeaderCells = {"area", "sub-folders, bottom up"};
const char kStepSeparator[] = "\u2192"; // "→"

// Strips '\r' as well, because lines split at '\n' from a CRLF text still end in one.
std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The level of a Markdown heading ("## Client layers" -> 2); 0 for a line
// that is not one.
size_t HeadingLevel(const std::string& t)
{
    const size_t level = t.find_first_not_of('#');
    // An empty line also gives npos above, so it has to be turned away here before npos is read as
    // "nothing but marks".
    if (level == 0 || t.empty())
        return 0;
    // A bare "##" counts as a heading of level 2; "#tag" does not, as no space follows its marks.
    if (level == std::string::npos)
        return t.size();
    return t[level] == ' ' ? level : 0;
}

// The level of the heading "Client layers" on this line, at any level; 0 for
// another line.
size_t SectionLevel(const std::string& t)
{
    const size_t level = HeadingLevel(t);
    return level > 0 && Trim(t.substr(level)) == kSectionTitle ? level : 0;
}

// "| a | b |" -> {"a", "b"}
std::vector<std::string> Cells(const std::string& row)
{
    std::string s = Trim(row);
    // The outer bars go first, otherwise the split would start with an empty cell. An inner empty
    // cell is kept, but getline yields none after a final bar: "| a ||" gives just {"a"}.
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

// Accepts cells such as "---" and ":--:"; one empty cell is enough to refuse the row. The number
// of cells is not compared with the header's.
bool IsSeparatorRow(const std::vector<std::string>& cells)
{
    return !cells.empty() && std::all_of(cells.begin(), cells.end(), [](const std::string& c) {
               return !c.empty() && c.find_first_not_of("-: ") == std::string::npos;
           });
}

// One table row into the table; "" or the reason it is refused.
std::string AddRow(const std::vector<std::string>& cells, LayerTable& table)
{
    // The closing slash is optional and stays outside the capture, so `client/net` and
    // `client/net/` name the same folder. A deeper path is refused, since '/' is not among the
    // name's characters.
    static const std::regex folderRe(R"(`client/([A-Za-z0-9_.-]+)/?`)");
    if (cells.size() < 2)
        return "row has no folders column";
    // At most three digits get as far as std::stoi, so it can neither throw nor overflow. "0" and
    // "000" fail the last test, which keeps 0 free to mean "no layer".
    const std::string& layerText = cells[0];
    if (layerText.empty() || layerText.size() > 3 || layerText.find_first_not_of("0123456789") != std::string::npos
        || std::stoi(layerText) < 1)
        return "layer \"" + layerText + "\" is not a number from 1 up";
    const int layer = std::stoi(layerText);
    std::istringstream in(cells[1]);
    int folders = 0;
    for (std::string item; std::getline(in, item, ',');) {
        std::smatch m;
        // Kept in a named string because the match results hold iterators into it and are read
        // further down.
        const std::string folder = Trim(item);
        if (!std::regex_match(folder, m, folderRe))
            return "\"" + folder + "\" is not a folder written as `client/<area>`";
        // The table is keyed by folder, so this catches a repeat within the row as well as one
        // from an earlier row. Folders added before a refusal stay in the table; ParseLayerTable
        // clears it.
        if (!table.emplace(m[1].str(), layer).second)
            return "folder client/" + m[1].str() + " is listed twice";
        ++folders;
    }
    return folders > 0 ? "" : "row has no folders";
}

// The index of a line plus 1 is its line number in the findings. A file that cannot be opened
// gives no lines and so no findings.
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
        // A '#' inside a quoted argument starts no comment, so the whole string is stepped over; a
        // backslash takes the next character with it, which keeps \" from ending the string.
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
        // For "#[==[", eq is the index of the second '[', i + 4, so two '=' go into the closing
        // text "]==]". Without a closing text the rest of the file is blanked.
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

// Where a file stands: its area and layer, and for an ordered area its sub-folder and step.
// CheckTree fills one per area and copies it for each file it checks. The order pointer refers to
// the caller's SubFolderOrders and owns nothing.
struct Area
{
    std::string name;
    int layer = 0;
    // For an area with a sub-folder order: the order, the file's sub-folder
    // ("" for the area's own folder) and its step.
    const std::map<std::string, int>* order = nullptr;
    std::string sub;
    int step = 0;
};

// The step of a sub-folder of an ordered area: the area's own folder ("")
// stands above the last step, an unlisted sub-folder has none (0).
int StepOf(const std::map<std::string, int>& order, const std::string& sub)
{
    // With a = 1, b = 1 and c = 2 the area's own folder gets 3. Its files may therefore include
    // all the listed sub-folders, while files in those sub-folders may not include headers lying
    // directly in the area.
    if (sub.empty()) {
        int top = 0;
        for (const auto& entry : order)
            top = std::max(top, entry.second);
        return top + 1;
    }
    const auto it = order.find(sub);
    return it == order.end() ? 0 : it->second;
}

std::string SubName(const std::string& area, const std::string& sub)
{
    return sub.empty() ? area : area + "/" + sub;
}

// Collects the findings of one run. CheckSource, CheckCMake and Add append to m_out in the order
// things are found, and Take sorts the list and gives it away, so it comes last. The layer table
// is held by reference and must outlive the checker.
class TreeChecker
{
public:
    explicit TreeChecker(const LayerTable& table) : m_table(table) {}

    void CheckSource(const std::string& file, const Area& from, const std::vector<std::string>& lines)
    {
        // Both include forms; the folder is the first part after "client/".
        static const std::regex includeRe(R"(^\s*#\s*include\s*(["<]client/([^/">]+)/([^">]*)[">]))");
        for (size_t n = 0; n < lines.size(); ++n) {
            std::smatch m;
            // The plain text search spares most lines the much slower regular expression. The
            // pattern is tied to the line start, so an include behind "//" does not match.
            if (lines[n].find("include") == std::string::npos || !std::regex_search(lines[n], m, includeRe))
                continue;
            const int line = static_cast<int>(n) + 1;
            // An include within an ordered area is judged by steps, any other by layers. m[1]
            // still has its quotes or angle brackets and goes into the message that way.
            if (m[2].str() == from.name && from.order)
                UseSub(file, line, m[1].str(), from, m[3].str());
            else
                Use(Violation::Include, file, line, m[1].str(), from, m[2].str());
        }
    }

    // Works in two passes: the property name is looked for line by line in the raw text, then the
    // link calls are searched in the joined text without comments, as a call may span several
    // lines.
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
        // The default-constructed iterator "none" marks the end for this loop and for the inner
        // one over target names.
        for (std::sregex_iterator call(code.begin(), code.end(), callRe), none; call != none; ++call) {
            const size_t begin = call->position() + call->length();
            size_t end = begin;
            // Starts at 1 for the bracket already matched by callRe, so nested pairs are passed
            // over until the depth is back to 0. A call that is never closed runs to the end of
            // the text.
            for (int depth = 1; end < code.size(); ++end) {
                depth += code[end] == '(' ? 1 : code[end] == ')' ? -1 : 0;
                if (depth == 0)
                    break;
            }
            const auto first = code.begin() + begin, last = code.begin() + end;
            for (std::sregex_iterator t(first, last, targetRe); t != none; ++t) {
                const std::string other = (*t)[1].str();
                // The call usually names the area's own target first, and that is no dependency.
                // Targets that match no folder in the table are passed over, so an unknown layer
                // is reported for includes but not for links.
                if (other == from.name || m_table.count(other) == 0)
                    continue;
                // The position counts from "first", not from the start of the file. Counting line
                // breaks up to it gives the right line because StripCMakeComments leaves them in
                // place.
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
        // Files of one area may use each other freely here; inside an ordered area CheckSource
        // sends includes to UseSub instead.
        if (other == from.name)
            return;
        const auto it = m_table.find(other);
        const int toLayer = it == m_table.end() ? 0 : it->second;
        // Strictly lower: from layer 3 a use of layer 2 passes, while layers 3 and 5 are recorded.
        // An unlisted folder has 0, which must not pass as the lowest layer.
        if (toLayer != 0 && toLayer < from.layer)
            return;
        m_out.push_back({file, line, text, from.name, from.layer, other, toLayer, kind});
    }

    // Records an include of "client/<area>/<rest>" from a file of the same
    // ordered area unless it goes to the file's own sub-folder or an earlier step.
    void UseSub(const std::string& file, int line, const std::string& text, const Area& from, const std::string& rest)
    {
        // "net/tcp/A.h" gives "net", as only the first folder has a step; "A.h" has no slash and
        // gives "", the area's own folder.
        const size_t slash = rest.find('/');
        const std::string sub = slash == std::string::npos ? std::string() : rest.substr(0, slash);
        if (sub == from.sub)
            return;
        const int toStep = StepOf(*from.order, sub);
        if (toStep != 0 && toStep < from.step)
            return;
        // The layer fields of the record carry steps here, and the area fields carry
        // "<area>/<sub>"; Describe reads them that way for SubInclude.
        m_out.push_back({file, line, text, SubName(from.name, from.sub), from.step, SubName(from.name, sub), toStep,
                         Violation::SubInclude});
    }

    const LayerTable& m_table;
    std::vector<Violation> m_out;
};

} // namespace

// Reads the first matching section line by line as a small state machine. Returns 0 with at least
// one folder in the table, or -1 with a reason in error and the table empty. On success error is
// not written.
int ParseLayerTable(const std::string& text, LayerTable& table, std::string& error)
{
    table.clear();
    std::istringstream in(text);
    enum { Before, InSection, AfterHeader, InRows } state = Before;
    int lineNo = 0;
    const std::string file = kTablesFile;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        const std::string t = Trim(line);
        if (state == Before) {
            if (SectionLevel(t) > 0)
                state = InSection;
            continue;
        }
        if (state == InSection) {
            // Any heading ends the search, a deeper one too, so this table has to stand before the
            // first sub-heading of its section. ParseSubFolderOrders is less strict.
            if (HeadingLevel(t) > 0)
                break; // next heading: the section had no table
            // Other text and tables with another header are passed over while the state stays
            // InSection.
            if (!t.empty() && t[0] == '|' && Cells(t) == kHeaderCells)
                state = AfterHeader;
            continue;
        }
        if (state == AfterHeader) {
            if (!IsSeparatorRow(Cells(t))) {
                error = file + " line " + std::to_string(lineNo) + ": the client layers table has no separator row";
                return -1;
            }
            state = InRows;
            continue;
        }
        if (t.empty() || t[0] != '|')
            break; // the table ends at the first line that is not a row
        const std::string reason = AddRow(Cells(t), table);
        if (!reason.empty()) {
            error = file + " line " + std::to_string(lineNo) + ": " + reason;
            table.clear();
            return -1;
        }
    }
    // The state the loop ended in tells how far the text got, and so which message fits.
    if (state == Before)
        error = file + " has no \"" + kSectionTitle + "\" section";
    else if (state != InRows)
        error = file + " has no table \"| layer | folders | what they hold |\" under \"" + kSectionTitle + "\"";
    else if (table.empty())
        error = "the client layers table in " + file + " has no rows";
    else
        return 0;
    return -1;
}

namespace {

// One row of the sub-folder orders into `orders`; "" or the reason it is refused.
std::string AddOrderRow(const std::vector<std::string>& cells, SubFolderOrders& orders)
{
    static const std::regex areaRe(R"(`client/([A-Za-z0-9_.-]+)/?`)");
    static const std::regex subRe(R"(`([A-Za-z0-9_.-]+)/?`)");
    std::smatch m;
    // The cell count is tested first, because cells[0] does not exist in an empty row.
    if (cells.size() < 2 || !std::regex_match(cells[0], m, areaRe))
        return "the area is not written as `client/<area>`";
    const std::string area = m[1].str();
    if (orders.count(area))
        return "area client/" + area + " is ordered twice";
    // Creates the area's entry before its steps are read, so a refused row leaves a partial order
    // behind; ParseSubFolderOrders clears it.
    std::map<std::string, int>& order = orders[area];
    const std::string& steps = cells[1];
    int step = 0;
    // "`a`, `b` → `c`" gives a and b step 1 and c step 2. Because of the <=, an empty cell or a
    // trailing arrow still yields one empty step, which is refused below.
    for (size_t start = 0; start <= steps.size();) {
        size_t end = steps.find(kStepSeparator, start);
        if (end == std::string::npos)
            end = steps.size();
        ++step;
        int subs = 0;
        std::istringstream in(steps.substr(start, end - start));
        for (std::string item; std::getline(in, item, ',');) {
            const std::string sub = Trim(item);
            if (!std::regex_match(sub, m, subRe))
                return "\"" + sub + "\" is not a sub-folder written as `<name>`";
            if (!order.emplace(m[1].str(), step).second)
                return "sub-folder " + m[1].str() + " of client/" + area + " is listed twice";
            ++subs;
        }
        if (subs == 0)
            return "step " + std::to_string(step) + " of client/" + area + " has no sub-folder";
        // Steps over the arrow by its length in bytes, since it is a multi-byte character in
        // UTF-8. After the last step this lands beyond the end and stops the loop.
        start = end + std::string(kStepSeparator).size();
    }
    return "";
}

} // namespace

// Same walk as ParseLayerTable, but the order table is optional: without the section or the table
// the result is 0 with empty orders. On -1 orders is empty as well.
int ParseSubFolderOrders(const std::string& text, SubFolderOrders& orders, std::string& error)
{
    orders.clear();
    std::istringstream in(text);
    enum { Before, InSection, AfterHeader, InRows } state = Before;
    int lineNo = 0;
    size_t sectionLevel = 0;
    const std::string file = kTablesFile;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        const std::string t = Trim(line);
        if (state == Before) {
            sectionLevel = SectionLevel(t);
            if (sectionLevel > 0)
                state = InSection;
            continue;
        }
        if (state == InSection) {
            // Sub-headings belong to the section; one of its level or above ends it.
            const size_t level = HeadingLevel(t);
            // Under "## Client layers" a "### ..." line keeps the search going, while the next "##
            // ..." or "# ..." ends it.
            if (level > 0 && level <= sectionLevel)
                break; // the section ends without an order table
            // The layer table stands in the same section; its header differs, so its rows are
            // passed over here.
            if (!t.empty() && t[0] == '|' && Cells(t) == kOrderHeaderCells)
                state = AfterHeader;
            continue;
        }
        if (state == AfterHeader) {
            if (!IsSeparatorRow(Cells(t))) {
                error = file + " line " + std::to_string(lineNo) + ": the sub-folder order table has no separator row";
                return -1;
            }
            state = InRows;
            continue;
        }
        if (t.empty() || t[0] != '|')
            break;
        const std::string reason = AddOrderRow(Cells(t), orders);
        if (!reason.empty()) {
            error = file + " line " + std::to_string(lineNo) + ": " + reason;
            orders.clear();
            return -1;
        }
    }
    return 0;
}

// Goes area by area: settles the layer and order, reports unlisted sub-folders, then checks the
// files. Both orders and filesChecked may be null. A missing client folder gives no findings and a
// count of 0; a directory that cannot be read makes the filesystem iterators throw.
std::vector<Violation> CheckTree(const std::string& root, const LayerTable& table, int* filesChecked,
                                 const SubFolderOrders* orders)
{
    TreeChecker checker(table);
    int files = 0;
    const fs::path clientDir = fs::path(root) / "client";
    std::vector<fs::path> areaDirs;
    if (fs::is_directory(clientDir))
        for (const auto& entry : fs::directory_iterator(clientDir))
            if (entry.is_directory())
                areaDirs.push_back(entry.path());
    // Directory iterators give entries in no fixed order, so areas and files are sorted to make
    // runs repeatable.
    std::sort(areaDirs.begin(), areaDirs.end());

    for (const fs::path& dir : areaDirs) {
        const std::string name = dir.filename().string();
        const auto it = table.find(name);
        if (it == table.end()) {
            // Its files have no layer to check against: the folder itself is the fault.
            checker.Add({"client/" + name, 0, name, name, 0, "", 0, Violation::UnknownFolder});
            continue;
        }
        Area area;
        area.name = name;
        area.layer = it->second;
        if (orders) {
            const auto order = orders->find(name);
            if (order != orders->end())
                area.order = &order->second;
        }
        // Looks at the direct sub-folders only, as deeper ones share the step of the one they lie
        // in. Each unlisted one is reported here once, whatever it holds.
        if (area.order)
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.is_directory() && StepOf(*area.order, entry.path().filename().string()) == 0)
                    checker.Add({"client/" + name + "/" + entry.path().filename().string(), 0,
                                 entry.path().filename().string(), name, 0, "", 0, Violation::UnknownSubFolder});
        std::vector<fs::path> paths;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file())
                paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        for (const fs::path& path : paths) {
            // The extension test is case-sensitive, and files that fail it are not counted. A
            // CMakeLists.txt is taken at any depth of the area.
            const std::string ext = path.extension().string();
            const bool isCMake = path.filename() == "CMakeLists.txt";
            if (!isCMake && ext != ".h" && ext != ".hpp" && ext != ".cpp")
                continue;
            ++files;
            // Relative to root and with forward slashes on every platform, so the findings read
            // the same wherever the tree lies.
            const std::string rel = path.lexically_relative(root).generic_string();
            // A copy, because the sub-folder and step differ from file to file and a cleared order
            // must not carry over to the next one.
            Area fileArea = area;
            if (fileArea.order) {
                const fs::path inArea = path.lexically_relative(dir);
                // For "net/tcp/A.cpp" the path has three parts and the first, "net", is the
                // sub-folder; "A.cpp" has a single part and belongs to the area's own folder.
                fileArea.sub =
                    std::distance(inArea.begin(), inArea.end()) > 1 ? inArea.begin()->string() : std::string();
                fileArea.step = StepOf(*fileArea.order, fileArea.sub);
                // Without an order CheckSource sends includes of the same area to Use, which lets
                // them pass, so one unlisted folder does not raise a finding for each include.
                if (fileArea.step == 0)
                    fileArea.order = nullptr; // its folder is reported once; the layers still hold
            }
            if (isCMake)
                checker.CheckCMake(rel, fileArea, ReadLines(path));
            else
                checker.CheckSource(rel, fileArea, ReadLines(path));
        }
    }
    if (filesChecked)
        *filesChecked = files;
    return checker.Take();
}

std::string Describe(const Violation& v)
{
    const std::string where = v.line > 0 ? v.file + ":" + std::to_string(v.line) : v.file;
    const std::string tables = kTablesFile;
    const std::string from = v.fromArea + " (layer " + std::to_string(v.fromLayer) + ")";
    switch (v.kind) {
    case Violation::UnknownFolder:
        return where + ": folder client/" + v.text + " is not in the client layers table of " + tables;
    case Violation::Multiplicity:
        return where + ": sets " + v.text + ": " + from + " may not hold a link cycle together";
    // v.file is the path of the folder itself here, as CheckTree recorded no single file.
    case Violation::UnknownSubFolder:
        return where + ": folder " + v.file + " is not in the sub-folder order of client/" + v.fromArea + " in " +
               tables;
    case Violation::SubInclude:
        // 0 means that the included sub-folder has no step; the numbers printed below are steps,
        // not layers.
        if (v.toLayer == 0)
            return where + ": includes " + v.text + ": client/" + v.toArea +
                   " is not in the sub-folder order of " + tables;
        return where + ": includes " + v.text + ": " + v.fromArea + " (step " + std::to_string(v.fromLayer) +
               ") may not use " + v.toArea + " (step " + std::to_string(v.toLayer) + ")";
    // Both kinds leave the switch to share the wording below, which differs only in the verb.
    case Violation::Include:
    case Violation::Link:
        break;
    }
    const std::string use = (v.kind == Violation::Include ? "includes " : "links ") + v.text;
    // Reached for includes only, since CheckCMake drops targets that are not in the table before
    // it calls Use.
    if (v.toLayer == 0)
        return where + ": " + use + ": client/" + v.toArea + " is not in the client layers table of " + tables;
    return where + ": " + use + ": " + from + " may not use " + v.toArea + " (layer " + std::to_string(v.toLayer) + ")";
}

} // namespace layercheck
