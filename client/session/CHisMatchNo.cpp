/*
 * Hands out the one process-wide instance, built on the first call.
 */
#include "client/session/CHisMatchNo.h"

CHisMatchNo& CHisMatchNo::GetInstance()
{
    static CHisMatchNo instance;
    return instance;
}
