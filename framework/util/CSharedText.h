// Internal framework header: a text that any thread may read and a host may
// replace (wordings and names that differ between the library and the client).
#pragma once

#include <mutex>
#include <string>

class CSharedText
{
public:
    explicit CSharedText(const char* initial) : m_text(initial) {}

    std::string Get() const;
    void Set(const std::string& text);

private:
    mutable std::mutex m_mutex;
    std::string m_text;
};
