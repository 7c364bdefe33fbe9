/*
 * Registers four types under their names, by which Qt finds queued arguments.
 */
#include "client/comm/CommMetaTypes.h"

void RegisterCommMetaTypes()
{
    qRegisterMetaType<WPARAM>("WPARAM");
    qRegisterMetaType<LPARAM>("LPARAM");
    qRegisterMetaType<MYLPARAM>("MYLPARAM");
    qRegisterMetaType<InsInfo>("InsInfo");
}
