// The program itself, started as a user starts it: it reads its files from its
// own directory whatever the current directory, refuses to start without
// usable logging settings (exit -1, a line on standard error, no window), and
// otherwise writes its version line under clog/ before the login.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

#include "tests/client/settings/HelpersGuiApp.h"

#ifdef KORVANE_PROGRAM
namespace {

const QString kResources = QStringLiteral(KORVANE_SOURCE_DIR "/resources/");

// A program folder holding a copy of the program, the client's libraries it
// finds beside itself (links to the built ones) and the given log.cfg ("" for
// none).
class ProgramCopy
{
public:
    explicit ProgramCopy(const QByteArray& logCfg)
    {
        m_program = m_dir.filePath(QStringLiteral("Korvane"));
        QFile::copy(QStringLiteral(KORVANE_PROGRAM), m_program);
        QFile::setPermissions(m_program, QFile::permissions(m_program) | QFileDevice::ExeOwner);
        const QDir built = QFileInfo(QStringLiteral(KORVANE_PROGRAM)).dir();
        for (const QString& library : built.entryList({QStringLiteral("libkorvane_*.so")}, QDir::Files))
            QFile::link(built.filePath(library), m_dir.filePath(library));
        if (!logCfg.isEmpty())
            Write(QStringLiteral("log.cfg"), logCfg);
        Write(QStringLiteral("config.ini"), "[info]\nIniEncMode=n\n");
    }

    void Write(const QString& name, const QByteArray& text)
    {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Starts the program from `workingDir`.
    void Start(QProcess& process, const QString& workingDir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(workingDir);
        process.start(m_program, QStringList());
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_program;
};

QByteArray ShippedLogCfg()
{
    QFile file(kResources + QStringLiteral("log.cfg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of every file under `dir`.
QString FilesUnder(const QString& dir)
{
    QString text;
    for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

struct RefusedCase
{
    const char* what;
    QByteArray logCfg;
    const char* stderrText;
};

TEST(ProgramStartTest, WithoutUsableLoggingSettingsBesideItTheProgramEndsWithMinusOne)
{
    // The current directory holds good settings: the program must not read them.
    QTemporaryDir elsewhere;
    {
        QFile file(QDir(elsewhere.path()).filePath(QStringLiteral("log.cfg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ShippedLogCfg());
    }
    const RefusedCase cases[] = {
        {"no log.cfg", QByteArray(), "cannot read the logging settings"},
        {"no logger part", "LogControl.mode=a\n", "no usable \"logger\" settings"},
    };
    for (const RefusedCase& c : cases) {
        ProgramCopy program(c.logCfg);
        QProcess process;
        program.Start(process, elsewhere.path());
        ASSERT_TRUE(process.waitForFinished(30000)) << c.what;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(process.exitCode(), 255) << c.what;  // -1
        EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError()).contains(QLatin1String(c.stderrText)))
            << c.what;
    }
}

TEST(ProgramStartTest, ItsVersionLineGoesUnderClogBesideTheProgram)
{
    QTemporaryDir elsewhere;
    ProgramCopy program(ShippedLogCfg());
    QProcess process;
    program.Start(process, elsewhere.path());
    ASSERT_TRUE(process.waitForStarted(10000));
    const QString clog = program.Path(QStringLiteral("clog"));
    // The line is written before the update check and the login window; the
    // program then waits for the user, so it is ended here.
    const bool written = WaitUntil(
        [&] { return FilesUnder(clog).contains(QLatin1String("version info: BRANCH_PELORIN")); }, 20000);
    process.kill();
    process.waitForFinished(10000);
    EXPECT_TRUE(written);
    EXPECT_FALSE(QDir(elsewhere.path()).exists(QStringLiteral("clog")));
}

}  // namespace
#endif
