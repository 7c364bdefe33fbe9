#pragma once
// Internal to the client: what the gold ETF area offers the layers below
// (the fund cache behind the UI kit's ETF combo and "FmtEtfId" cells) and
// the shell above (its page "ETF" of the navigation bar).
// Installed once at start-up; calling it again changes nothing.

void InstallEtfServices();
