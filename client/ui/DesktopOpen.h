// Internal: hands a file the client wrote or ships (an exported workbook, the
// help document) to the desktop's program for its type, and tells the user
// where the file is when the desktop has none.
#pragma once

class QString;
class QWidget;

namespace Util {

// Asks the desktop to open the file; false when it cannot: the request was
// refused, or the desktop names no program for the file's type (a desktop
// without one only writes a line on standard error).
bool OpenWithDesktop(const QString& path);

// OpenWithDesktop; when that fails, an information box titled "提示" says
// `what` (for instance "文件已保存") and the file's full path, so that the
// user can open it by hand. False when the file was not opened.
bool OpenOrShowWhere(QWidget* parent, const QString& path, const QString& what);

// Replaces what OpenWithDesktop does (tests: a desktop without a program for
// the type); null puts the desktop back.
using DesktopOpener = bool (*)(const QString& path);
void SetDesktopOpener(DesktopOpener opener);

}  // namespace Util
