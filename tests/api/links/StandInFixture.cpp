/*
 * Prepares what the link tests need: a temporary folder, fresh certificates, library settings and
 * a running bank server. SetUp builds these in that order and TearDown takes the server and folder
 * down again.
 */
#include "StandInFixture.h"

#include "api/settings/CGlobal.h"
#include "framework/config/CConfigImpl.h"

#include <cstdlib>
#include <ftw.h>
#include <unistd.h>

namespace linktest {

std::string MakeTempDir()
{
    // A writable array, since mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/korvane-links-XXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? d : "";
}

void RemoveDir(const std::string& dir)
{
    if (dir.empty())
        return;
    // FTW_DEPTH visits a folder's contents before the folder, which remove() can only delete once
    // empty; FTW_PHYS keeps the walk from following symbolic links.
    nftw(dir.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 8,
         FTW_DEPTH | FTW_PHYS);
}

bool MakeCerts(const std::string& dir, bool legacy)
{
    // At most a minute (timeout(1)), then it counts as failed.
    std::string cmd = std::string("timeout 60 '") + KORVANE_SOURCE_DIR + "/scripts/make-certs' '" + dir + "' 650829" +
                      (legacy ? " --legacy" : "") + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// CGlobal is one shared instance, so these settings last beyond the test until the next call.
void ConfigureLibrary(bool useAuth, bool writePkt, const std::string& des3Key)
{
    CConfigImpl cfg;
    cfg.SetProperty("cert_password", "650829");
    cfg.SetProperty("des3_key", des3Key);
    cfg.SetProperty("des3_iv", "90817263");
    cfg.SetProperty("risk_frame_id", "7365218807");
    cfg.SetProperty("write_pkt", writePkt ? "1" : "0");
    CGlobal::Instance().Init(&cfg);
    CGlobal::Instance().SetUseAuth(useAuth);
    CGlobal::Instance().SetOffline(false);
}

std::string MakeRequest(const std::string& code, const std::string& body)
{
    return CBankServer::MakeRequest(code, body);
}

void StandInTest::SetUp()
{
    m_dir = MakeTempDir();
    ASSERT_TRUE(MakeCerts(m_dir));
    ConfigureLibrary();
    CBankServer::Options o;
    o.certDir = m_dir;
    ASSERT_EQ(m_server.Start(o), 0);
}

void StandInTest::TearDown()
{
    // gtest calls TearDown even after a failed SetUp, so the server may never have started and
    // m_dir may be empty.
    m_server.Stop();
    RemoveDir(m_dir);
}

} // namespace linktest
