#pragma once
// Internal to the client: the quote record as a Qt meta type ("QtCommon" and
// "const QtCommon*"), so that widgets can pass it through queued invocations.

#include "client/refdata/QtCommon.h"

#include <QMetaType>

Q_DECLARE_METATYPE(QtCommon)
Q_DECLARE_METATYPE(const QtCommon*)

// Registers both names. Called by main with the other meta types, before any
// window exists.
void RegisterQtCommonMetaType();
