#pragma once
// Internal to the client: installs what the OTC area offers the lower layers
// and the shell above. Called once at start-up from InstallClientServices;
// calling it again changes nothing.

void InstallOtcServices();
