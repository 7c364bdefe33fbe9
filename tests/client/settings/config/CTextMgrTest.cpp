/*
 * Checks text lookup by language: CSysConfig supplies the path of Common.ini, and CTextMgr serves
 * texts, captions and tips from it. The fixture writes a Chinese and an English file, then loads
 * the config; a test chooses a language before it builds a CTextMgr and loads it. A missing text
 * falls back to its key, to a built-in caption or to the caller's default, depending on the call.
 */
#include "client/settings/CTextMgr.h"

#include "client/settings/CSysConfig.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

class SettingsTextMgr : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(m_dir.path()).mkdir("Chinese");
        QDir(m_dir.path()).mkdir("English");
        // "dup" appears twice to show which line wins. The English file lacks many keys on
        // purpose, so that the fallbacks can be seen.
        Write("Chinese/Common.ini",
              "[Info]\n成功=成功\n提示信息：=提示信息：\ndup=first\ndup=second\n"
              "[System]\nStatusBarExchDate=交易日\n[Tips]\nwelcome=欢迎\n");
        Write("English/Common.ini",
              "[Info]\n成功=Success\n[System]\nStatusBarExchDate=Trade date\nAll=Total\n");
        // Sets the base directory only in effect; the language still has to be chosen by each
        // test, as the common file's path is empty until then.
        m_config.Load(m_dir.path().toStdString() + "/");
    }

    void Write(const std::string& name, const std::string& content)
    {
        std::ofstream out(m_dir.path().toStdString() + "/" + name, std::ios::binary);
        out << content;
    }

    QTemporaryDir m_dir;
    CSysConfig m_config;
};

}  // namespace

TEST_F(SettingsTextMgr, TextsComeFromTheLanguageFileWithTheKeyAsFallback)
{
    m_config.SetLanguage(0);
    CTextMgr texts(m_config);
    EXPECT_EQ("成功", texts.GetText("成功", "Info"));  // before loading: the key
    EXPECT_EQ(0, texts.LoadCommonIni());
    EXPECT_EQ("成功", texts.GetText("成功"));
    EXPECT_EQ("second", texts.GetText("dup", "Info"));  // a later line wins
    EXPECT_EQ("初始化通信Api失败", texts.GetText("初始化通信Api失败", "Info"));
    EXPECT_EQ("成功", texts.GetText("成功", "NoSuchSection"));
    EXPECT_EQ(QString("交易日"), texts.GetQText("StatusBarExchDate", "System"));
    EXPECT_EQ(QString("失败"), texts.GetQTextStd("失败", "Info"));
    EXPECT_EQ("：", texts.Colon());

    m_config.SetLanguage(1);
    CTextMgr english(m_config);
    english.LoadCommonIni();
    // Called without a section, yet it finds the [Info] entry, so that is the default section. The
    // Chinese file could not show this, because there the text equals the key.
    EXPECT_EQ("Success", english.GetText("成功"));
    EXPECT_EQ(":", english.Colon());

    m_config.SetLanguage(0);
    // Without the file every key comes back as its own text.
    std::remove((m_dir.path().toStdString() + "/Chinese/Common.ini").c_str());
    CTextMgr none(m_config);
    // A missing file is not reported as an error: the result is still 0.
    EXPECT_EQ(0, none.LoadCommonIni());
    EXPECT_EQ("成功", none.GetText("成功"));
}

// Captions are addressed by index, 0 to 39. They are empty until Load() fills them, and Load()
// needs no LoadCommonIni() call before it.
TEST_F(SettingsTextMgr, FortyCaptions)
{
    m_config.SetLanguage(1);
    CTextMgr texts(m_config);
    EXPECT_EQ("", texts.Caption(CTextMgr::kNormalOrder));
    texts.Load();
    EXPECT_EQ("Trade date", texts.Caption(CTextMgr::kStatusBarExchDate));
    EXPECT_EQ("Total", texts.Caption(CTextMgr::kAll));
    EXPECT_EQ("正常报单", texts.Caption(CTextMgr::kNormalOrder));  // fixed
    // The fallback is the built-in Chinese text even though the language is English.
    EXPECT_EQ("未读", texts.Caption(CTextMgr::kUnRead));           // key missing
    EXPECT_EQ("风险度", texts.Caption(CTextMgr::kRisk));
    EXPECT_EQ("交易超时", texts.Caption(CTextMgr::kConnectServerFail));
    EXPECT_EQ("刷新库存信息", texts.Caption(CTextMgr::kRefreshStore));
    // The comparison signs occupy indexes 35 to 39 in this order.
    const char* compare[] = {">=", "<=", "=", "<", ">"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(compare[i], texts.Caption(35 + i));
    for (int empty : {11, 12, 13, 25})
        EXPECT_EQ("", texts.Caption(empty));
    // One past the last index, and -1 below, give an empty text instead of reading outside the
    // table.
    EXPECT_EQ("", texts.Caption(40));
    EXPECT_EQ("", texts.Caption(-1));
}

TEST_F(SettingsTextMgr, TipTextsAreReadAnewButTheTableIsNot)
{
    m_config.SetLanguage(0);
    CTextMgr texts(m_config);
    texts.LoadCommonIni();
    EXPECT_EQ("欢迎", texts.GetTipText("welcome", "default"));
    EXPECT_EQ("default", texts.GetTipText("other", "default"));
    // Changes both a table text and a tip. GetTipText goes back to the file and sees the new
    // welcome, while GetText keeps answering from the table filled by LoadCommonIni().
    Write("Chinese/Common.ini", "[Info]\n成功=changed\n[Tips]\nwelcome=再次欢迎\n");
    EXPECT_EQ("再次欢迎", texts.GetTipText("welcome", "default"));
    EXPECT_EQ("成功", texts.GetText("成功"));
}
