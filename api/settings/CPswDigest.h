// Internal: how password fields leave the library. While the digest switch is
// on (the default; "0001" "psw_enc" "1" turns it off) plain password fields
// become 32-character MD5 hex; with "encrypt_mode" "C" the SM3 digests with a
// "random_num" are added in the "ch_" fields. Used by the sessions on the
// login store and on request fields.
#pragma once

#include <string>

class CGlobal;
class CPairPacket;

class CPswDigest
{
public:
    CPswDigest(const CGlobal& global, bool hashOn);

    // Login and authentication: writes "user_pwd" (and, in mode "C",
    // "ch_user_pwd" and "random_num") into store. random is the request's
    // "random_num"; a fresh one is drawn when it is empty.
    void PrepareLogin(CPairPacket& store, const std::string& password, const std::string& random) const;
    // "2022": exchange and fund passwords, old and new.
    void PrepareExchPwdChange(CPairPacket& fields) const;
    // "3101": the fund password; its SM3 digest is taken of the MD5 hex.
    void PrepareFundPwd(CPairPacket& fields) const;

private:
    bool IsSm3Mode() const;

    const CGlobal& m_global;
    bool m_hashOn;
};
