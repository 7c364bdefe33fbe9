/*
 * Replaces plain password fields by digests just before a request is built. Two inputs decide the
 * form: the hash switch, fixed at construction, and the encryption mode, read from the settings at
 * each call. The object keeps only a reference to those settings, so they must outlive it.
 */
#include "api/settings/CPswDigest.h"

#include "api/settings/CGlobal.h"
#include "framework/packet/CPairPacket.h"

namespace {

const char kSm3Mode[] = "C";
const char kMd5Mode[] = "N";

}  // namespace

CPswDigest::CPswDigest(const CGlobal& global, bool hashOn) : m_global(global), m_hashOn(hashOn) {}

// With hashing off, mode "C" has no effect and no "ch_" field is written.
bool CPswDigest::IsSm3Mode() const
{
    return m_hashOn && m_global.EncryptMode() == kSm3Mode;
}

void CPswDigest::PrepareLogin(CPairPacket& store, const std::string& password,
                              const std::string& random) const
{
    if (!m_hashOn) {
        store.SetField("user_pwd", password);
        return;
    }
    if (IsSm3Mode()) {
        // The random text is settled once, so the digest and the "random_num" stored beside it
        // belong together.
        const std::string rnd = random.empty() ? m_global.GenRandom() : random;
        store.SetField("ch_user_pwd", m_global.Digest(password, kSm3Mode, rnd));
        store.SetField("random_num", rnd);
        store.SetField("user_pwd", m_global.Digest(password, kMd5Mode, ""));
        return;
    }
    store.SetField("user_pwd", m_global.Digest(password, m_global.EncryptMode(), ""));
}

void CPswDigest::PrepareExchPwdChange(CPairPacket& fields) const
{
    static const char* const kPairs[][2] = {
        {"exch_pwd", "ch_exch_pwd"},
        {"old_exch_pwd", "old_ch_exch_pwd"},
        {"fund_pwd", "ch_fund_pwd"},
        {"old_fund_pwd", "old_ch_fund_pwd"},
    };
    // The SM3 digests must come before the MD5 loop below, which overwrites the plain values they
    // are taken from. One random text serves all the passwords of the request.
    if (IsSm3Mode()) {
        const std::string rnd = m_global.GenRandom();
        for (const auto& pair : kPairs) {
            const std::string value = fields.GetValue(pair[0]);
            if (!value.empty()) {
                fields.SetField(pair[1], m_global.Digest(value, kSm3Mode, rnd));
            }
        }
        fields.SetField("random_num", rnd);
    }
    if (m_hashOn) {
        for (const auto& pair : kPairs) {
            const std::string value = fields.GetValue(pair[0]);
            // Skipping empty fields matters because the MD5 of an empty text is itself 32
            // characters long and would look like a password.
            if (!value.empty()) {
                fields.SetField(pair[0], m_global.Digest(value, kMd5Mode, ""));
            }
        }
    }
}

void CPswDigest::PrepareFundPwd(CPairPacket& fields) const
{
    if (!m_hashOn) {
        return;
    }
    // The order is the reverse of PrepareExchPwdChange: the MD5 hex is stored first, and the SM3
    // step reads it back from the field.
    const std::string fundPwd = fields.GetValue("fund_pwd");
    if (!fundPwd.empty()) {
        fields.SetField("fund_pwd", m_global.Digest(fundPwd, kMd5Mode, ""));
    }
    if (IsSm3Mode()) {
        const std::string rnd = m_global.GenRandom();
        fields.SetField("ch_fund_pwd", m_global.Digest(fields.GetValue("fund_pwd"), kSm3Mode, rnd));
        fields.SetField("random_num", rnd);
    }
}
