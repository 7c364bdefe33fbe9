/*
 * Keeps password digests by user id and checks logins against them. Load feeds each line through
 * Set, and Accepts fetches its digest through Digest, so both lock only briefly. Ids pass through
 * the alias map before a digest is stored or looked up.
 */
#include "tools/bankserver/CUserBook.h"

#include "framework/util/Md5.h"
#include "framework/util/TextUtil.h"

#include <cctype>
#include <fstream>

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

int CUserBook::Load(const std::string& path)
{
    {
        // The inner scope releases the mutex before Set takes it again; std::mutex is not
        // recursive. Aliases survive a reload.
        std::lock_guard<std::mutex> g(m_lock);
        m_digests.clear();
    }
    std::ifstream in(path);
    if (!in)
        return -1;
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[')
            continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        // For a repeated user the last line wins.
        Set(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return 0;
}

void CUserBook::Set(const std::string& userId, const std::string& passwordMd5)
{
    if (userId.empty() || passwordMd5.empty())
        return;
    std::lock_guard<std::mutex> g(m_lock);
    m_digests[UserOfLocked(userId)] = Lower(passwordMd5);
}

void CUserBook::AddAlias(const std::string& alias, const std::string& userId)
{
    if (alias.empty() || userId.empty() || alias == userId)
        return;
    std::lock_guard<std::mutex> g(m_lock);
    // Aliases resolve one step only: with a to b and b to c, a gives b.
    m_aliases[alias] = userId;
}

std::string CUserBook::UserOf(const std::string& id) const
{
    std::lock_guard<std::mutex> g(m_lock);
    return UserOfLocked(id);
}

std::string CUserBook::UserOfLocked(const std::string& id) const
{
    const auto it = m_aliases.find(id);
    return it == m_aliases.end() ? id : it->second;
}

bool CUserBook::Empty() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_digests.empty();
}

std::string CUserBook::Digest(const std::string& userId) const
{
    std::lock_guard<std::mutex> g(m_lock);
    const auto it = m_digests.find(UserOfLocked(userId));
    return it == m_digests.end() ? std::string() : it->second;
}

bool CUserBook::Accepts(const std::string& userId, const std::string& sentPassword) const
{
    const std::string digest = Digest(userId);
    if (digest.empty() || sentPassword.empty())
        return false;
    const std::string sent = Lower(sentPassword);
    // The typed password is hashed as sent, not lower-cased, because case changes its MD5; only
    // the hexadecimal forms are compared without regard to case.
    return sent == digest || Md5Hex(digest) == sent || Md5Hex(sentPassword) == digest;
}
