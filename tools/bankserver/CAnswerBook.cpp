/*
 * Keeps scripted answers by section name and composes the one a request receives. Loading parses
 * the files into local maps and swaps them in at the end, so a reader sees either the old book or
 * the new one. Each lookup copies the stored answer and has Finish apply the customer's own
 * fields, then the "+" lines, then the variables; the stored answers stay as loaded. The static
 * helpers edit bodies of the form "k=v#k=v#" and build or split table text, without touching the
 * book. One mutex guards the answers, additions and variables.
 */
#include "tools/bankserver/CAnswerBook.h"

#include "framework/packet/CAlmTable.h"
#include "framework/util/TextUtil.h"
#include "tools/bankserver/CDemoCalendar.h"

#include <cstdlib>
#include <fstream>

// Reads both files before taking the lock, so lookups are not held up by file access and a failed
// read changes nothing. The second file has to come after the first, as its lines look for ones to
// replace. A load drops answers put in by Set, but variables stay.
int CAnswerBook::Load(const std::string& path, const CDemoCalendar* calendar, const std::string& overPath)
{
    std::map<std::string, Answer> loaded;
    Additions additions;
    if (!ReadFile(path, calendar, false, loaded, additions) ||
        (!overPath.empty() && !ReadFile(overPath, calendar, true, loaded, additions)))
        return -1;
    std::lock_guard<std::mutex> g(m_lock);
    m_answers.swap(loaded);
    m_additions.swap(additions);
    return 0;
}

// Both files are read into the same maps. For ordinary sections the second file needs no special
// handling: its keys are assigned over the existing answer, and keys it does not name keep the
// first file's values.
bool CAnswerBook::ReadFile(const std::string& path, const CDemoCalendar* calendar, bool over,
                           std::map<std::string, Answer>& loaded, Additions& additions)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line, section;
    std::string addsTo;  // the answered section of a "+" section, else empty
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        // At least three characters are needed, so "[]" opens no section and the lines after it
        // still belong to the one before.
        if (line.size() >= 3 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            // A section of one application ("5037_1 L202401050001") is named
            // by its number as the moved rows give it.
            if (calendar)
                section = calendar->ShiftText(section);
            // "[login +codes]" gives addsTo "login", while section keeps the full name "login
            // +codes", which later tells the lines of several "+" sections apart. The blank before
            // the plus is required.
            const size_t plus = section.find(" +");
            addsTo = plus == std::string::npos ? std::string() : Trim(section.substr(0, plus));
            // Creates the entry at once, so a section without any keys is still found and answers
            // with the defaults. A "+" section creates none: its lines only take effect if the
            // section they add to exists.
            if (addsTo.empty())
                loaded[section];
            continue;
        }
        size_t eq = line.find('=');
        if (section.empty() || eq == std::string::npos)
            continue;
        // Splits at the first "=" only, so "body=rsp_msg=ok#" gives the key "body" and the value
        // "rsp_msg=ok#".
        std::string key = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        if (calendar)
            value = calendar->ShiftText(value);
        if (!addsTo.empty()) {
            std::vector<Addition>& lines = additions[addsTo];
            auto replaced = lines.end();
            // Only lines of the first file can be replaced, and each of them once, since the
            // replacement is marked as over. If the first file has the field twice, two lines of
            // the second file replace them in turn and a third is appended. Replacing in place
            // keeps the order in which texts are added.
            if (over)
                for (auto it = lines.begin(); it != lines.end() && replaced == lines.end(); ++it)
                    if (!it->over && it->section == section && it->field == key)
                        replaced = it;
            if (replaced != lines.end())
                *replaced = Addition{section, key, value, true};
            else
                lines.push_back(Addition{section, key, value, over});
            continue;
        }
        Answer& a = loaded[section];
        // Numbers go through atoi, so text that is not a number becomes 0. For cut_bytes that
        // differs from leaving the key out, which keeps -1.
        if (key == "rsp_code")
            a.rspCode = value;
        else if (key == "body")
            a.body = value;
        else if (key == "mode")
            a.mode = value;
        else if (key == "delay_ms")
            a.delayMs = std::atoi(value.c_str());
        else if (key == "cut_bytes")
            a.cutBytes = std::atoi(value.c_str());
        else if (key == "garble")
            a.garble = value == "1";
        else
            a.extra[key] = value;
    }
    return true;
}

// Replaces the whole section and does not merge keys. "+" lines loaded for the section, and the
// variables, are still applied when it is looked up.
void CAnswerBook::Set(const std::string& section, const Answer& answer)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_answers[section] = answer;
}

CAnswerBook::Answer CAnswerBook::Find(const std::string& code, int link, const std::string& customer) const
{
    std::lock_guard<std::mutex> g(m_lock);
    // The first name found decides alone. Finish gets that name, so with "5037@2" present on link
    // 2, the customer section and "+" lines of plain "5037" are not used.
    for (const std::string& key : {code + "@" + std::to_string(link), code, std::string("default")}) {
        auto it = m_answers.find(key);
        if (it != m_answers.end())
            return Finish(key, it->second, customer);
    }
    // Reached only when there is no "default" section either; the built-in answer is returned
    // without additions or variables.
    return Answer();
}

bool CAnswerBook::Lookup(const std::string& section, Answer& answer, const std::string& customer) const
{
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_answers.find(section);
    if (it == m_answers.end())
        return false;
    // Finish works on a copy, so what is filled in for one customer never reaches the next.
    answer = Finish(section, it->second, customer);
    return true;
}

CAnswerBook::Answer CAnswerBook::Refusal(const std::string& code, const std::string& message) const
{
    Answer answer;
    // Lookup takes the lock itself and the mutex is not recursive, so this method must not hold it
    // here.
    if (Lookup(code + " refused", answer))
        return answer;
    // The first character of the code is dropped: "X123" gives "ERR1230". The test for an empty
    // code is needed because substr(1) throws on an empty string; the result is then "ERR0".
    answer.rspCode = "ERR" + (code.empty() ? code : code.substr(1)) + "0";
    answer.body = "rsp_msg=" + message + "#";
    return answer;
}

std::vector<std::string> CAnswerBook::SectionsStartingWith(const std::string& prefix) const
{
    std::lock_guard<std::mutex> g(m_lock);
    std::vector<std::string> names;
    // The map is sorted, so names sharing a prefix lie next to each other and the walk can stop at
    // the first that differs. An empty prefix gives all names.
    for (auto it = m_answers.lower_bound(prefix); it != m_answers.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        names.push_back(it->first);
    return names;
}

void CAnswerBook::SetVariable(const std::string& name, const std::string& value)
{
    std::lock_guard<std::mutex> g(m_lock);
    // Stored with its braces, so Finish can search for the key as it stands. Replacement happens
    // at lookup, so a new value also reaches answers loaded earlier.
    m_variables["{" + name + "}"] = value;
}

namespace {

// Where the value of `field` lies in the body: [begin, end); false when the
// body has no such field.
bool FindValue(const std::string& body, const std::string& field, size_t& begin, size_t& end)
{
    const std::string head = field + "=";
    // Compares only at the start of each field, so looking for "code" does not match inside
    // "rsp_code=1#". The last field may lack its closing "#"; its value then runs to the end of
    // the body.
    for (size_t pos = 0; pos < body.size();) {
        const size_t hash = body.find('#', pos);
        const size_t stop = hash == std::string::npos ? body.size() : hash;
        if (body.compare(pos, head.size(), head) == 0 && pos + head.size() <= stop) {
            begin = pos + head.size();
            end = stop;
            return true;
        }
        pos = stop + 1;
    }
    return false;
}

std::string AddField(std::string body, const std::string& field, const std::string& value)
{
    // Closes an unfinished last field first: adding b=2 to "a=1" gives "a=1#b=2#" and does not run
    // into the value of a.
    if (!body.empty() && body.back() != '#')
        body += '#';
    return body + field + "=" + value + "#";
}

}  // namespace

std::string CAnswerBook::BodyField(const std::string& body, const std::string& field)
{
    size_t begin = 0;
    size_t end = 0;
    // A missing field and a field with an empty value both give "", so callers cannot tell them
    // apart here.
    return FindValue(body, field, begin, end) ? body.substr(begin, end - begin) : std::string();
}

std::string CAnswerBook::AppendToField(const std::string& body, const std::string& field, const std::string& text)
{
    size_t begin = 0;
    size_t end = 0;
    if (!FindValue(body, field, begin, end))
        return AddField(body, field, text);
    // Inserts before the field's "#": appending "9" to field a of "a=1#b=2#" gives "a=19#b=2#".
    return body.substr(0, end) + text + body.substr(end);
}

std::string CAnswerBook::SetBodyField(const std::string& body, const std::string& field, const std::string& value)
{
    size_t begin = 0;
    size_t end = 0;
    if (!FindValue(body, field, begin, end))
        return AddField(body, field, value);
    return body.substr(0, begin) + value + body.substr(end);
}

// With I, C and P for the item, cell and part separators, the columns A and B and one row holding
// only A=1 give "AIBIP1CCIP". The cell for B is empty but keeps its separator, so later cells stay
// under their columns.
std::string CAnswerBook::TableText(const std::vector<std::string>& names,
                                   const std::vector<std::map<std::string, std::string>>& rows)
{
    std::string text;
    for (const std::string& name : names)
        text.append(name).append(CAlmTable::kItemSep);
    text.append(CAlmTable::kPartSep);
    for (const auto& row : rows) {
        for (const std::string& name : names) {
            const auto cell = row.find(name);
            if (cell != row.end())
                text.append(cell->second);
            text.append(CAlmTable::kCellSep);
        }
        text.append(CAlmTable::kItemSep);
    }
    return text.append(CAlmTable::kPartSep);
}

// Splits into rows and then into items. An empty item between two separators is kept, so positions
// hold, while a separator at the end starts no further item and a row without any text is left
// out.
std::vector<std::vector<std::string>> CAnswerBook::ListRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find(CAlmTable::kPartSep, pos);
        if (end == std::string::npos)
            end = text.size();
        std::vector<std::string> items;
        const std::string row = text.substr(pos, end - pos);
        for (size_t at = 0; at < row.size();) {
            size_t stop = row.find(CAlmTable::kItemSep, at);
            if (stop == std::string::npos)
                stop = row.size();
            items.push_back(row.substr(at, stop - at));
            at = stop + CAlmTable::kItemSep.size();
        }
        if (!items.empty())
            rows.push_back(items);
        pos = end + CAlmTable::kPartSep.size();
    }
    return rows;
}

// The order matters: additions come after the customer's fields, so their text is appended to his
// value and not overwritten by it. With table=A in the section, table=B in his and an added C, he
// receives table=BC. Expects the caller to hold the lock.
CAnswerBook::Answer CAnswerBook::Finish(const std::string& section, Answer answer, const std::string& customer) const
{
    const auto own = customer.empty() ? m_answers.end() : m_answers.find(section + " " + customer);
    if (own != m_answers.end()) {
        // A section without a body of its own holds keys only (a paged
        // query's rows).
        const std::string body = own->second.body == Answer().body ? std::string() : own->second.body;
        // Goes through his body field by field. A piece without "=" or without a name is skipped,
        // and the check against stop keeps such a piece from taking the "=" of the next field. Of
        // his section only the body and the extra keys count; its code, mode and delay are not
        // used.
        for (size_t pos = 0; pos < body.size();) {
            const size_t hash = body.find('#', pos);
            const size_t stop = hash == std::string::npos ? body.size() : hash;
            const size_t eq = body.find('=', pos);
            if (eq != std::string::npos && eq > pos && eq < stop)
                answer.body = SetBodyField(answer.body, body.substr(pos, eq - pos), body.substr(eq + 1, stop - eq - 1));
            pos = stop + 1;
        }
        for (const auto& [key, value] : own->second.extra)
            answer.extra[key] = value;
    }
    const auto adds = m_additions.find(section);
    if (adds != m_additions.end())
        for (const Addition& line : adds->second)
            answer.body = AppendToField(answer.body, line.field, line.text);
    // Only the body is searched, not the extra keys. Variables are applied in name order, so if
    // the value of {a} contains {b}, that is replaced in turn, but not the other way round. A tag
    // nobody has set stays in the text.
    for (const auto& v : m_variables) {
        // A value may not bring a tag of its own back in: the search goes on
        // after what was put in.
        for (size_t pos = 0; (pos = answer.body.find(v.first, pos)) != std::string::npos; pos += v.second.size())
            answer.body.replace(pos, v.first.size(), v.second);
    }
    return answer;
}
