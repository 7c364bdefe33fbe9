#pragma once
// Internal to the client: installs what the reference data offers the
// settings area (code descriptions, variety names, instrument ticks and
// markets, the trade-type vocabulary). Called once at start-up; calling it
// again changes nothing.

void InstallRefDataServices();
