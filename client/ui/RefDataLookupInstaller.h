// Internal: connects the UI kit's look-ups (RefDataLookup, InstLookup) to the
// session and the reference tables.
#pragma once

// Installs the table-backed look-ups for the rest of the run. Call once on the
// GUI thread at start-up, before the first window is built; a second call
// changes nothing. Sends no request: the tables are filled after login and
// read on each look-up.
void InstallRefDataLookups();
