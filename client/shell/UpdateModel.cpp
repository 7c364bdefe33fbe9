/*
 * Looks up the latest version in a local JSON file and then runs an outside updater program,
 * before login. RunUpdateCheck starts CheckUpdate from a timer inside its own event loop;
 * CheckUpdate takes the settings, derives the file name, reads the version and ends in RunUpdater.
 * Both the early failures and RunUpdater report through updatesChecked, which ends that loop. The
 * signal's second argument says whether a failure deserves a message: false when settings or the
 * program are lacking, true once a start was tried.
 */
#include "client/shell/UpdateModel.h"

#include "client/settings/CSysConfig.h"
#include "client/settings/DateTextHelpers.h"
#include "client/shell/MyException.h"
#include "framework/log/CLogger.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QUrl>

UpdateModel::UpdateModel(QObject* parent) : QObject(parent) {}

void UpdateModel::SetSettings(const QString& defsUrl, const QString& appName)
{
    m_defsUrl = defsUrl;
    m_appName = appName;
    // From now on CheckUpdate leaves the configuration alone, even if the given strings are empty.
    m_settingsGiven = true;
}

QString UpdateModel::ProgramDir() const
{
    // A directory that was set gets a closing slash if it lacks one, as file names are appended
    // directly; the default from GetExeDir is used as it comes.
    if (!m_programDir.isEmpty())
        return m_programDir.endsWith(QLatin1Char('/')) ? m_programDir : m_programDir + QLatin1Char('/');
    return QString::fromStdString(Util::GetExeDir());
}

QString UpdateModel::UpdaterPath() const
{
    return ProgramDir() + QLatin1String(kUpdaterName);
}

void UpdateModel::CheckUpdate()
{
    try {
        if (!m_settingsGiven) {
            const CSysConfig& config = CSysConfig::Instance();
            m_defsUrl = QString::fromStdString(config.m_defsUrl);
            m_appName = QString::fromStdString(config.m_appName);
        }
        if (!ParseDefsFileName())
            throw MyException(1, QStringLiteral("检查更新失败: 没有配置defs_url!"));
        // The application's entry is found under its configured name.
        m_entryKey = m_appName;
        m_latestVersion = ReadLatestVersion(m_defsFileName);
        // A version that cannot be read does not stop the check: the application version stays as
        // it was and the steps below still run.
        if (!m_latestVersion.isEmpty())
            QCoreApplication::setApplicationVersion(QStringLiteral("V") + m_latestVersion);
        if (m_appName.isEmpty())
            throw MyException(2, QStringLiteral("检查更新失败: 没有配置app_name!"));
        RunUpdater();
    } catch (const MyException& error) {
        CLogger::Instance()->Log("UpdateModel::CheckUpdate", __LINE__, E_DEBUG, 0,
                                 "UpdateModel::CheckUpdate() error: %s", error.what());
        emit updatesChecked(false, false);
    }
}

bool UpdateModel::ParseDefsFileName()
{
    QString path = QUrl(m_defsUrl, QUrl::TolerantMode).path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    // Empty parts are kept so that a path ending in a slash has no file name: "app/updates.json"
    // gives "updates.json", while "app/" gives "" and so false.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    m_defsFileName = parts.isEmpty() ? QString() : parts.last();
    return !m_defsFileName.isEmpty();
}

QString UpdateModel::ReadLatestVersion(const QString& fileName) const
{
    QFile file(ProgramDir() + fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "LoacalJsonFile updates.json open error!";
        return QString();
    }
    const QByteArray data = file.readAll();
    file.close();
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject()) {
        qDebug() << "JSON file format error!";
        return QString();
    }
    // Missing or wrongly typed levels turn into empty objects, so the chain ends in "" without
    // checks of its own. m_entryKey must be set before, as CheckUpdate does.
    return document.object()
        .value(QStringLiteral("updates"))
        .toObject()
        .value(m_entryKey)
        .toObject()
        .value(QStringLiteral("latest-version"))
        .toString();
}

void UpdateModel::RunUpdater()
{
    const QString program = UpdaterPath();
    const QFileInfo info(program);
    bool success = false;
    if (!info.isFile() || !info.isExecutable()) {
        qWarning() << "Updater program not found:" << program;
        // Nothing to run is not a failed update: the login goes on without a box.
        m_lastResult = false;
        emit updatesChecked(false, false);
        return;
    }
    const QStringList arguments{m_defsUrl, QString::number(QCoreApplication::applicationPid()), m_appName};
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    // The client waits for the updater as long as it runs.
    if (process.waitForStarted(-1) && process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit) {
        if (process.exitCode() == 0) {
            qWarning() << "Updater program finished OK!";
            success = true;
        } else {
            qWarning() << "Updater program ERROR! exitCode:" << process.exitCode();
        }
    } else {
        qWarning() << "Updater program did not finish correctly!";
    }
    m_lastResult = success;
    emit updatesChecked(success, true);
}

bool RunUpdateCheck(UpdateModel& model, int delayMs, const std::function<void()>& onFailure)
{
    QEventLoop loop;
    bool result = false;
    // The lambda refers to locals of this call, so it is disconnected before they go; the model
    // may outlive them and emit again.
    const QMetaObject::Connection connection =
        QObject::connect(&model, &UpdateModel::updatesChecked, &loop, [&](bool success, bool isShowTips) {
            result = success;
            if (isShowTips && !success) {
                if (onFailure)
                    onFailure();
                else
                    QMessageBox::critical(nullptr, QObject::tr("error"), QObject::tr("应用更新失败!"), QMessageBox::Ok);
            }
            loop.quit();
        });
    // Started from the loop and not directly: the check emits synchronously, and a quit() before
    // exec() would be lost, leaving the loop without an end.
    QTimer::singleShot(delayMs, &model, &UpdateModel::CheckUpdate);
    loop.exec();
    QObject::disconnect(connection);
    return result;
}
