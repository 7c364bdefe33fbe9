/*
 * Registers a factory under RoutineTransaction's own kPageName, so each call builds a new page.
 */
#include "client/trading/TradingInstaller.h"

#include "client/trading/RoutineTransaction.h"
#include "client/ui/BusinessPages.h"

void InstallTradingServices()
{
    BusinessPages::Register(QString::fromLatin1(RoutineTransaction::kPageName),
                            [] { return new RoutineTransaction(); });
}
