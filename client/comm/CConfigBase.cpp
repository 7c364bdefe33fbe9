/*
 * Searches in order; growth of m_sections invalidates the returned pointer.
 */
#include "client/comm/CConfigBase.h"

const IniSection* CConfigBase::FindSection(const std::string& name) const
{
    for (const IniSection& section : m_sections)
        if (section.name == name)
            return &section;
    return nullptr;
}
