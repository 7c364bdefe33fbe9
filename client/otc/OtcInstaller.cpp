#include "client/otc/OtcInstaller.h"

// The OTC request layer sends through the communication core and reads the
// session, both below it; no lower layer calls into it, so there is no service
// of its own to install.
void InstallOtcServices()
{
}
