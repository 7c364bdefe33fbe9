#pragma once
// Internal to the client: what the storage area (lend, lend return, pledge,
// pledge cancel and pickup) installs at start-up. Installing is done once;
// calling it again changes nothing.

void InstallStorageServices();
