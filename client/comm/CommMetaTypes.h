#pragma once
// Internal to the client: Qt meta types of the communication core, so that
// bus arguments and instrument keys can travel through queued invocations.

#include "client/comm/BusTypes.h"
#include "client/comm/InsInfo.h"

#include <QMetaType>

Q_DECLARE_METATYPE(InsInfo)

// Registers "WPARAM", "LPARAM", "MYLPARAM" and "InsInfo". Called by main before
// any window exists.
void RegisterCommMetaTypes();
