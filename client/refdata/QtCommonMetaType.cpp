/*
 * Makes the quote and its pointer known to Qt at run time.
 */
#include "client/refdata/QtCommonMetaType.h"

void RegisterQtCommonMetaType()
{
    qRegisterMetaType<QtCommon>("QtCommon");
    qRegisterMetaType<const QtCommon*>("const QtCommon*");
}
