#pragma once
// Internal to the client: plugs the routine trading area into the layers
// below it: its page "PMT" into the business pages' registry. Called once at
// start-up; calling it again changes nothing.

void InstallTradingServices();
