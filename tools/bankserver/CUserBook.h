#pragma once
// Internal to the bank-server stand-in: the demo users and their passwords,
// from a data file of their own ("users.ini"), so that a wrong password is
// refused as the real servers refuse it.
//
// File: one line per user, "user_id=md5", the lower-case hexadecimal MD5 of
// the user's password (the form the client sends); "#" and ";" start comment
// lines. No file configured: every password is taken.
//
// A password change of the running stand-in replaces a digest in memory
// (never in the file); the links ask from their own threads, so one mutex
// guards the book. A user may be known under further ids (his account number
// or gold trading code, typed at a login of another type): an alias stands
// for its user in every operation.

#include <map>
#include <mutex>
#include <string>

class CUserBook
{
public:
    // 0, or -1 when the file cannot be read (the book is then left empty and
    // refuses everyone).
    int Load(const std::string& path);
    void Set(const std::string& userId, const std::string& passwordMd5);
    // `alias` names the user `userId` from now on (an empty one nothing).
    void AddAlias(const std::string& alias, const std::string& userId);
    // The user an id names: itself, or the user of an alias.
    std::string UserOf(const std::string& id) const;
    bool Empty() const;
    // The user's digest; empty for a user the book does not know.
    std::string Digest(const std::string& userId) const;

    // Whether the user exists and `sentPassword` is its password in one of
    // the forms a login carries: the MD5 the client computes, that MD5 hashed
    // once more by the library, or the typed password itself (a library set
    // not to hash).
    bool Accepts(const std::string& userId, const std::string& sentPassword) const;

private:
    // m_lock held.
    std::string UserOfLocked(const std::string& id) const;

    mutable std::mutex m_lock;
    std::map<std::string, std::string> m_digests;
    std::map<std::string, std::string> m_aliases;  // alias -> user id
};
