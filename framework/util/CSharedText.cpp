/*
 * Guards one string with a mutex; Get returns a copy made under it.
 */
#include "framework/util/CSharedText.h"

std::string CSharedText::Get() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
}

void CSharedText::Set(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_text = text;
}
