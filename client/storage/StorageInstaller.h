#pragma once
// Internal to the client: what the storage area (lend, lend return, pledge,
// pledge cancel and pickup) installs at start-up: its page "STORAGE" among
// the business pages. Installing again changes nothing.

void InstallStorageServices();
