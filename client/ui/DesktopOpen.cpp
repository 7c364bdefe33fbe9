#include "client/ui/DesktopOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include "client/ui/StandardBoxes.h"
#include "framework/log/CLogger.h"

namespace {

constexpr int kQueryTimeoutMs = 3000;

// On a desktop that follows the freedesktop rules, whether a program is
// registered for the file's type. The opener there starts detached and
// reports success whatever happens next; asking first is the only way to know.
// Without the query tool the desktop's own answer counts.
bool DesktopKnowsAProgramFor(const QString& path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return true;
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(kQueryTimeoutMs)) {
        query.kill();
        query.waitForFinished(kQueryTimeoutMs);
        return true;
    }
    return !query.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}

Util::DesktopOpener g_opener = nullptr;

}  // namespace

namespace Util {

void SetDesktopOpener(DesktopOpener opener)
{
    g_opener = opener;
}

bool OpenWithDesktop(const QString& path)
{
    if (g_opener)
        return g_opener(path);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return false;
    return DesktopKnowsAProgramFor(path);
}

bool OpenOrShowWhere(QWidget* parent, const QString& path, const QString& what)
{
    if (OpenWithDesktop(path))
        return true;
    const QString where = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    FWLOG(E_SYSINFO, "no program opens %s", where.toUtf8().constData());
    ShowInfoBox(parent, QStringLiteral("%1：\n%2\n\n系统中没有可以打开此文件的程序，请在该位置手工打开。").arg(what, where),
                QStringLiteral("提示"));
    return false;
}

}  // namespace Util
