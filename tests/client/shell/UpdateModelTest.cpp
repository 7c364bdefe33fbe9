/*
 * Runs UpdateModel against a definitions file and a small updater script in the fixture's program
 * folder, then checks the application version, the updatesChecked signal and the calls for a
 * failure box. A model gets its folder and its settings before the check is run. The application
 * version belongs to the whole process, so the fixture sets it again for each test.
 */
#include "ShellTestSupport.h"
#include "client/shell/UpdateModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>

namespace {

class UpdateModelTest : public GuiTest
{
protected:
    UpdateModelTest() { QCoreApplication::setApplicationVersion(QStringLiteral("V3.0.2023010501")); }

    // A small updater: records its arguments one per line, exits with `code`.
    void WriteUpdater(int code)
    {
        // The name is appended directly, so this relies on Path() ending with a slash.
        const std::string path = dir.Path() + "updater";
        // The quoted "$@" keeps an argument with blanks on one line. The script appends, so a
        // second run in the same folder would add to args.txt.
        dir.Write("updater", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> \"" + dir.Path() +
                                 "args.txt\"; done\nexit " + std::to_string(code) + "\n");
        // Without the execute permission the script could not be started.
        QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Callers read the results straight after this returns, so the check has to be finished by
    // then.
    void Check(UpdateModel& model, const QString& url, const QString& app)
    {
        model.SetProgramDir(QString::fromStdString(dir.Path()));
        model.SetSettings(url, app);
        model.CheckUpdate();
    }

    ProgramDir dir;
};

TEST_F(UpdateModelTest, VersionOfTheConfiguredApplicationBecomesTheAppVersion)
{
    // The other application comes first with 9.9, so taking the first entry would show V9.9
    // instead of V3.1.
    dir.Write("updates.json", R"({"updates": {"Other": {"latest-version": "9.9"}, "Korvane": {"latest-version": "3.1"}}})");
    UpdateModel model;
    Check(model, QStringLiteral("https://updates.example/path/updates.json"), QStringLiteral("Korvane"));
    EXPECT_EQ(model.DefsFileName(), QStringLiteral("updates.json"));
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("V3.1"));
}

TEST_F(UpdateModelTest, BrokenOrEmptyDefinitionsLeaveTheVersion)
{
    // In turn: no JSON, an empty version, a number where text is needed, and an array at the top
    // level.
    for (const char* content : {"not json", R"({"updates": {"Korvane": {"latest-version": ""}}})",
                                R"({"updates": {"Korvane": {"latest-version": 3}}})", "[1,2]"}) {
        dir.Write("updates.json", content);
        UpdateModel model;
        Check(model, QStringLiteral("https://u.example/updates.json"), QStringLiteral("Korvane"));
        EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("V3.0.2023010501")) << content;
    }
}

TEST_F(UpdateModelTest, MissingSettingsOnlyLogAndShowNoBox)
{
    struct Case
    {
        const char* url;
        const char* app;
    };
    // The first three rows yield no definitions file name, the last has no application name.
    const Case cases[] = {{"", "Korvane"}, {"https://u.example/", "Korvane"}, {"https://u.example", "Korvane"},
                          {"https://u.example/updates.json", ""}};
    // A working updater is present, so an empty args.txt shows that the settings alone kept it
    // from starting.
    WriteUpdater(0);
    for (const Case& c : cases) {
        UpdateModel model;
        QSignalSpy spy(&model, &UpdateModel::updatesChecked);
        Check(model, QString::fromUtf8(c.url), QString::fromUtf8(c.app));
        ASSERT_EQ(spy.count(), 1) << c.url;
        EXPECT_FALSE(spy.at(0).at(0).toBool());
        EXPECT_FALSE(spy.at(0).at(1).toBool()) << c.url;
    }
    EXPECT_TRUE(dir.Read("args.txt").empty());
}

TEST_F(UpdateModelTest, UpdaterGetsItsThreeArgumentsAsAList)
{
    WriteUpdater(0);
    UpdateModel model;
    QSignalSpy spy(&model, &UpdateModel::updatesChecked);
    // Shell characters stay inside their argument.
    Check(model, QStringLiteral("https://u.example/a;touch x/updates.json"), QStringLiteral("Kor vane$(id)"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_TRUE(spy.at(0).at(1).toBool());
    // A shell would end the command at the semicolon and replace $(id). The expected lines are
    // address, process id and application name, unchanged.
    EXPECT_EQ(dir.Read("args.txt"), "https://u.example/a;touch x/updates.json\n" +
                                        std::to_string(QCoreApplication::applicationPid()) + "\nKor vane$(id)\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.Path() + "x")));
}

TEST_F(UpdateModelTest, FailingUpdaterAsksForTheFailureBox)
{
    WriteUpdater(3);
    UpdateModel model;
    model.SetProgramDir(QString::fromStdString(dir.Path()));
    model.SetSettings(QStringLiteral("https://u.example/updates.json"), QStringLiteral("Korvane"));
    int boxes = 0;
    // Exit code 3 counts as failure. The box is a callback, so the test can count it instead of
    // showing a dialog.
    EXPECT_FALSE(RunUpdateCheck(model, 10, [&] { ++boxes; }));
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(model.LastResult());
}

TEST_F(UpdateModelTest, AbsentUpdaterIsNotRunAndShowsNoBox)
{
    // No updater is written here. That case also returns false, but unlike a failing updater it
    // must not raise the box.
    UpdateModel model;
    model.SetProgramDir(QString::fromStdString(dir.Path()));
    model.SetSettings(QStringLiteral("https://u.example/updates.json"), QStringLiteral("Korvane"));
    int boxes = 0;
    EXPECT_FALSE(RunUpdateCheck(model, 10, [&] { ++boxes; }));
    EXPECT_EQ(boxes, 0);
}

} // namespace
