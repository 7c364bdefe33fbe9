#pragma once
// Internal to the client: installs the services through which each lower
// layer of the client reaches the layers above it (settings, reference data,
// session, pre-orders, RFQ trading). The program calls it once at start-up,
// before anything sends a request or starts a thread; calling it again
// changes nothing.

void InstallClientServices();
