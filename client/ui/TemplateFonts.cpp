/*
 * Registers substitute faces with Qt inside the initialiser of a local static, which runs once, so
 * later calls change nothing.
 */
#include "client/ui/TemplateFonts.h"

#include <QFont>
#include <QStringList>

void AliasTemplateFonts()
{
    static const bool done = [] {
        const QStringList faces = {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")};
        QFont::insertSubstitutions(QStringLiteral("宋体"), faces);
        QFont::insertSubstitutions(QStringLiteral("SimSun"), faces);
        return true;
    }();
    (void)done;
}
