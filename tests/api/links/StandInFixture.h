#pragma once
// The bank-server stand-in started in-process on ephemeral ports, with fresh
// certificates in a temporary folder and the library's link secrets set to
// the stand-in's values.

#include "tools/bankserver/CBankServer.h"

#include <gtest/gtest.h>
#include <string>

namespace linktest {

// Makes server.crt/.key, client.crt and client.pfx into dir; true on success.
bool MakeCerts(const std::string& dir, bool legacy = false);
std::string MakeTempDir();
void RemoveDir(const std::string& dir);
// Sets the library's settings: secrets as the stand-in's (or another 3DES
// key), "use_auth" and "write_pkt" as given.
void ConfigureLibrary(bool useAuth = true, bool writePkt = false,
                      const std::string& des3Key = "685913072846159037264815");
// A trade request text: eight-digit length, 64-character header with the
// transaction code at offset 17, "#", body.
std::string MakeRequest(const std::string& code, const std::string& body);

class StandInTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string m_dir;
    CBankServer m_server;
};

} // namespace linktest
