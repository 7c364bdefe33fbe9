#include "tools/bankserver/CAnswerBook.h"

#include "framework/util/TextUtil.h"

#include <cstdlib>
#include <fstream>

int CAnswerBook::Load(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return -1;
    std::map<std::string, Answer> loaded;
    std::string line, section;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line.size() >= 3 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            loaded[section];
            continue;
        }
        size_t eq = line.find('=');
        if (section.empty() || eq == std::string::npos)
            continue;
        std::string key = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        Answer& a = loaded[section];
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
    std::lock_guard<std::mutex> g(m_lock);
    m_answers.swap(loaded);
    return 0;
}

void CAnswerBook::Set(const std::string& section, const Answer& answer)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_answers[section] = answer;
}

CAnswerBook::Answer CAnswerBook::Find(const std::string& code, int link) const
{
    std::lock_guard<std::mutex> g(m_lock);
    for (const std::string& key : {code + "@" + std::to_string(link), code, std::string("default")}) {
        auto it = m_answers.find(key);
        if (it != m_answers.end())
            return WithVariables(it->second);
    }
    return Answer();
}

bool CAnswerBook::Lookup(const std::string& section, Answer& answer) const
{
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_answers.find(section);
    if (it == m_answers.end())
        return false;
    answer = WithVariables(it->second);
    return true;
}

CAnswerBook::Answer CAnswerBook::Refusal(const std::string& code, const std::string& message) const
{
    Answer answer;
    if (Lookup(code + " refused", answer))
        return answer;
    answer.rspCode = "ERR" + (code.empty() ? code : code.substr(1)) + "0";
    answer.body = "rsp_msg=" + message + "#";
    return answer;
}

void CAnswerBook::SetVariable(const std::string& name, const std::string& value)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_variables["{" + name + "}"] = value;
}

CAnswerBook::Answer CAnswerBook::WithVariables(Answer answer) const
{
    for (const auto& v : m_variables) {
        // A value may not bring a tag of its own back in: the search goes on
        // after what was put in.
        for (size_t pos = 0; (pos = answer.body.find(v.first, pos)) != std::string::npos; pos += v.second.size())
            answer.body.replace(pos, v.first.size(), v.second);
    }
    return answer;
}
