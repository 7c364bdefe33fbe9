#pragma once
// Internal to the client: installs what RFQ trading offers the lower layers
// (the RFQ instrument names of the formatters). Called once at start-up;
// calling it again changes nothing.

void InstallRfqServices();
