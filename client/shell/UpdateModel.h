// Internal: the update check before login. Reads the latest version of this
// application from the local definitions file, shows it as the application
// version and hands control to the outside updater, waiting until it ends.
//
// The updater runs only when the definition address and the application name
// are configured and a program named "updater" exists in the program
// directory; it gets its three arguments as a list, never through a shell.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class UpdateModel : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* kUpdaterName = "updater";
    static constexpr int kCheckDelayMs = 1000;

    explicit UpdateModel(QObject* parent = nullptr);

    // The definitions file name: the last segment of the definition
    // address's path; false when it is empty.
    bool ParseDefsFileName();
    // "latest-version" of the entry key's object under "updates"; "" on any
    // failure. The file is looked for in the program directory.
    QString ReadLatestVersion(const QString& fileName) const;
    void RunUpdater();

    // Where the definitions file and the updater are looked for: the program
    // directory unless set (tests).
    void SetProgramDir(const QString& dir) { m_programDir = dir; }
    QString ProgramDir() const;
    QString UpdaterPath() const;

    QString DefsUrl() const { return m_defsUrl; }
    QString DefsFileName() const { return m_defsFileName; }
    QString AppName() const { return m_appName; }
    QString LatestVersion() const { return m_latestVersion; }
    bool LastResult() const { return m_lastResult; }
    // Values normally taken from config.ini section "info" (tests set them).
    void SetSettings(const QString& defsUrl, const QString& appName);

signals:
    void updatesChecked(bool success, bool isShowTips = true);

public slots:
    void CheckUpdate();

private:
    QString m_entryKey;
    QString m_defsUrl;
    QString m_defsFileName;
    QString m_appName;
    QString m_latestVersion;
    bool m_lastResult = false;
    bool m_settingsGiven = false;
    QString m_programDir;
};

// The check as the program runs it before login: `delayMs` after the call the
// model checks inside a local event loop; the call returns when the check has
// ended. When the updater failed, `onFailure` runs (by default the critical
// box "应用更新失败!"). Returns the check's success.
bool RunUpdateCheck(UpdateModel& model, int delayMs = UpdateModel::kCheckDelayMs,
                    const std::function<void()>& onFailure = std::function<void()>());
