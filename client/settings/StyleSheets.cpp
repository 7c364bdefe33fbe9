/*
 * Turns the chosen theme into one style sheet for the whole application. ApplyStyleSheets
 * registers the image folder, lists the theme's files, adds the login sheet and hands the joined
 * text to Qt. The paths start from the program folder held in CSysConfig, so that and the theme
 * number must be set before the call.
 */
#include "client/settings/StyleSheets.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include "client/settings/CSysConfig.h"
#include "client/settings/DateTextHelpers.h"
#include "framework/log/CLogger.h"
#include "client/settings/WidgetHelpers.h"

namespace {

constexpr int kLightTheme = 1;
constexpr int kDarkTheme = 2;

QString ProgramDir()
{
    // Callers append folder names without a slash, so the configured folder must end in one.
    const std::string& dir = CSysConfig::Instance().m_exeDir;
    return QString::fromStdString(dir.empty() ? Util::GetExeDir() : dir);
}

QString QssRoot()
{
    return ProgramDir() + QStringLiteral("qss/Main");
}

}  // namespace

namespace Util {

QString QssDirOfTheme(int sysTheme)
{
    switch (sysTheme) {
    case kLightTheme:
        return QssRoot() + QStringLiteral("/light/");
    case kDarkTheme:
        return QssRoot() + QStringLiteral("/dark/");
    default:
        return QssRoot() + QStringLiteral("/default/");
    }
}

QString GetQssDir()
{
    return QssDirOfTheme(CSysConfig::Instance().m_SysTheme);
}

QString LoginQssPath()
{
    return QssRoot() + QStringLiteral("/LoginDlg.css");
}

QString JoinStyleSheets(const QStringList& files, const QString& themeDir)
{
    QString joined;
    for (const QString& entry : files) {
        QFile file(entry.trimmed());
        if (!file.open(QIODevice::ReadOnly)) {
            FWLOG(E_DEBUG, "打开qss文件失败! ---> %s", themeDir.toUtf8().constData());
            continue;
        }
        // Line breaks inside a file become single blanks; nothing is put between two files.
        joined += QString::fromUtf8(file.readAll()).simplified();
    }
    return joined;
}

void ApplyStyleSheets()
{
    // The sheets name their pictures as "images:<file>".
    QDir::setSearchPaths(QStringLiteral("images"), {ProgramDir() + QStringLiteral("images")});

    const QString themeDir = GetQssDir();
    QStringList files = ListCssFiles(themeDir);
    // The login sheet comes last, so its rules win over theme rules of equal weight.
    files << LoginQssPath();
    // Without a QApplication the cast gives null and no sheet is set.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(JoinStyleSheets(files, themeDir));
}

}  // namespace Util
