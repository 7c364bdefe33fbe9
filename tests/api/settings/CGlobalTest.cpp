/*
 * Checks the settings object that sessions and the business manager share: what Init takes from
 * the configuration, which socket errors are worth printing, and how passwords are digested. Most
 * tests build their own CGlobal and so do not touch the process-wide instance. The digest mode is
 * passed to Digest directly, while GetEncryptPSW uses the mode set on the object.
 */
#include "api/settings/CGlobal.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "framework/config/CConfigImpl.h"
#include "tools/kwkernel/kwkernel.h"

namespace {

TEST(CGlobalInit, WithoutKeysKeepsDefaults)
{
    CConfigImpl cfg;
    CGlobal global;
    global.Init(&cfg);
    EXPECT_TRUE(global.IsBrcUseThread());
    EXPECT_FALSE(global.IsQuoteBrc("onRecvSpotQuotation"));
    EXPECT_FALSE(global.IsPublicBrc("onRecvSpotQuotation"));
    EXPECT_EQ("N", global.EncryptMode());
    EXPECT_TRUE(global.UseAuth());
    EXPECT_FALSE(global.WritePkt());
    // The directory ends in a slash, so file names can be appended directly, as the next check
    // does.
    EXPECT_EQ('/', global.ProgramDir().back());
    EXPECT_EQ(global.ProgramDir() + "Simulate/Data.ini", global.OfflineFile());
    EXPECT_TRUE(global.Des3Key().empty());
    EXPECT_TRUE(global.CertPassword().empty());
}

TEST(CGlobalInit, ReadsSwitchesNamesAndSecrets)
{
    CConfigImpl cfg;
    cfg.SetProperty("write_pkt", "1");
    cfg.SetProperty("is_brc_use_thread", "0");
    // The third name has a blank after its comma on purpose.
    cfg.SetProperty("qt_brc", "onRecvSpotQuotation,onRecvDeferQuotation, onRecvForwardQuotation");
    cfg.SetProperty("public_brc", "onRecvPub");
    cfg.SetProperty("offline_file", "/data/offline.ini");
    cfg.SetProperty("des3_key", "k");
    cfg.SetProperty("des3_iv", "v");
    cfg.SetProperty("cert_password", "p");
    cfg.SetProperty("risk_frame_id", "r");
    CGlobal global;
    global.Init(&cfg);
    EXPECT_TRUE(global.WritePkt());
    EXPECT_FALSE(global.IsBrcUseThread());
    EXPECT_TRUE(global.IsQuoteBrc("onRecvSpotQuotation"));
    EXPECT_TRUE(global.IsQuoteBrc("onRecvDeferQuotation"));
    // Names are not trimmed: the blank becomes part of the name.
    EXPECT_FALSE(global.IsQuoteBrc("onRecvForwardQuotation"));
    EXPECT_TRUE(global.IsQuoteBrc(" onRecvForwardQuotation"));
    EXPECT_TRUE(global.IsPublicBrc("onRecvPub"));
    EXPECT_EQ("/data/offline.ini", global.OfflineFile());
    EXPECT_EQ("k", global.Des3Key());
    EXPECT_EQ("v", global.Des3Iv());
    EXPECT_EQ("p", global.CertPassword());
    EXPECT_EQ("r", global.RiskFrameId());
}

TEST(CGlobalInit, WouldBlockErrorIsPrintedOnlyWhenAskedFor)
{
    CConfigImpl cfg;
    CGlobal global;
    global.Init(&cfg);
    // EWOULDBLOCK is a normal result on a non-blocking socket, so it is left out by default; a
    // refused connection is a real error.
    EXPECT_FALSE(global.ShouldPrintSocketError(EWOULDBLOCK));
    EXPECT_TRUE(global.ShouldPrintSocketError(ECONNREFUSED));
    cfg.SetProperty("is_print_socket_err", "1");
    global.Init(&cfg);
    EXPECT_TRUE(global.ShouldPrintSocketError(EWOULDBLOCK));
}

TEST(CGlobalDigest, Md5ModeGivesLowerCaseHex)
{
    CGlobal global;
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", global.Digest("", "N", ""));
    // MD5 mode ignores the random number.
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", global.Digest("abc", "N", "ignored"));
    // A mode that is not known falls back to MD5.
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", global.Digest("abc", "X", ""));
    EXPECT_EQ(global.Digest("abc", "N", ""), global.GetEncryptPSW("abc", ""));
}

TEST(CGlobalDigest, Sm3ModeCombinesPasswordAndRandom)
{
    CGlobal global;
    // An empty password gives an empty digest, even with a random number.
    EXPECT_EQ("", global.Digest("", "C", "123"));
    // The password and the random number are joined in that order: this is the SM3 of "abc".
    EXPECT_EQ("66c7f0f462eeedd9d1f2d46bdc10e4e24167c4875cf2f7a2297da02b8f4ba8e0", global.Digest("ab", "C", "c"));
    global.SetEncryptMode("C");
    EXPECT_EQ(global.Digest("ab", "C", "c"), global.GetEncryptPSW("ab", "c"));
}

TEST(CGlobalDigest, GenRandomUsesTheEncryptionModule)
{
    CGlobal global;
    // Deterministic mode belongs to the module, not to this object, so it is switched off again
    // below.
    KWKERNEL_SetDeterministic(1);
    EXPECT_EQ("000000001", global.GenRandom());
    KWKERNEL_SetDeterministic(0);
    EXPECT_EQ(9u, global.GenRandom().size());
}

}  // namespace
