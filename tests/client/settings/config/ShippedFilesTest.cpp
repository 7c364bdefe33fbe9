// The default files laid out next to the program are found there and read as
// the settings expect.
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/DateTextHelpers.h"

#include "client/comm/StrMap.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

TEST(SettingsShippedFiles, ProgramDirectoryComesFromQtWithSlashes)
{
    // Another test of this program may already have made the one application.
    std::unique_ptr<QGuiApplication> own;
    // Qt keeps referring to argc and argv for as long as the application object lives, so both are
    // static.
    static int argc = 1;
    static char name[] = "test_client_settings";
    static char* argv[] = {name, nullptr};
    // When an instance exists, own stays null, so this test destroys just an application it made
    // itself.
    if (!QCoreApplication::instance())
        own = std::make_unique<QGuiApplication>(argc, argv);
    EXPECT_EQ(QCoreApplication::applicationDirPath().toStdString() + "/", Util::GetExeDir());
    EXPECT_EQ(std::string(KORVANE_BIN_DIR) + "/", Util::GetExeDir());
    CSysConfig config;
    config.Load();
    EXPECT_GT(config.m_zoomFactor, 0.99);
}

TEST(SettingsShippedFiles, DefaultFilesAreReadFromTheProgramDirectory)
{
    CSysConfig config;
    config.Load();
    ASSERT_EQ(std::string(KORVANE_BIN_DIR) + "/", config.m_exeDir);
    EXPECT_EQ("", config.m_cipherName);
    EXPECT_EQ(5, config.GetTimeout());
    EXPECT_EQ("Korvane", config.m_appName);
    EXPECT_TRUE(config.GetConfirmSendOrder());
    EXPECT_EQ(500, config.GetModifyOrderDelay());
    EXPECT_EQ("12", config.ReadUserValue("System", "QtFontSize", "0"));
    StrMap info;
    EXPECT_EQ(0, config.LoadInfoSection(info));
    // The count shows that the key is absent altogether, not merely present with an empty value.
    EXPECT_EQ(0u, info.count("user_pwd"));

    EXPECT_TRUE(config.LoadModuleVisibility());
    EXPECT_TRUE(config.m_RoutineTransaction);

    std::vector<std::string> names, ids;
    EXPECT_TRUE(config.LoadLoginTypes(names, ids, "Info"));
    EXPECT_FALSE(names.empty());
    EXPECT_TRUE(config.LoadLoginTypes(names, ids, "CertType"));

    // Each language gets its own CTextMgr, made and loaded after SetLanguage, so no text from the
    // first pass can show up in the second.
    for (int language : {0, 1}) {
        config.SetLanguage(language);
        CTextMgr texts(config);
        texts.LoadCommonIni();
        texts.Load();
        EXPECT_FALSE(texts.GetText("成功").empty());
        EXPECT_EQ(language == 0 ? "交易日期" : "Trade date", texts.Caption(CTextMgr::kStatusBarExchDate));
        // The key is itself the Chinese text, so a lookup that echoed its key would also pass for
        // language 0. "Succeeded" for language 1 is what shows that a translation was read.
        EXPECT_EQ(language == 0 ? "成功" : "Succeeded", texts.GetText("成功"));
    }
}
