// Internal: the client's look. The style sheets of the chosen theme (the user
// preference "SysTheme") and the login dialog's sheet are joined and applied
// to the whole application at start-up and when the theme changes. They lie
// next to the program in qss/Main/<theme>/, with the images they name in images/.
#pragma once

#include <QString>
#include <QStringList>

namespace Util {

// The theme folder for a SysTheme value: "<program>/qss/Main/light/" for 1,
// ".../dark/" for 2 and ".../default/" for every other value.
QString QssDirOfTheme(int sysTheme);
// The folder of the theme chosen in the settings.
QString GetQssDir();
// The login dialog's sheet, applied with every theme.
QString LoginQssPath();

// The files' texts, each collapsed to one line, in the given order; a file
// that does not open is skipped with a debug line naming `themeDir`.
QString JoinStyleSheets(const QStringList& files, const QString& themeDir);

// Joins every ".css" file of the theme folder, then the login sheet, and sets
// the result as the application's style sheet, replacing the previous one.
void ApplyStyleSheets();

}  // namespace Util
