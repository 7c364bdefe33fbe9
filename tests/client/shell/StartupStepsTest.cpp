#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

#include "client/shell/StartupSteps.h"

TEST(StartupStepsTest, LoggingWithoutItsFileOrWithoutLoggerSettingsRefusesToStart)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    EXPECT_EQ(StartupSteps::ConfigureLogging(base + "/missing.cfg"), -1);
    std::ofstream(base + "/nologger.cfg") << "LogControl.mode=a\n";
    EXPECT_EQ(StartupSteps::ConfigureLogging(base + "/nologger.cfg"), -1);
    std::ofstream(base + "/emptylogger.cfg") << "logger.type=\n";
    EXPECT_EQ(StartupSteps::ConfigureLogging(base + "/emptylogger.cfg"), -1);
}
