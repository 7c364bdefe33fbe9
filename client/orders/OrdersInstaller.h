#pragma once
// Internal to the client: installs the pre-order and stop-profit/stop-loss
// managers as the services the quotation store, the trading session and the
// broadcast handlers call. Called once at start-up, before the communication
// core starts its threads; calling it again changes nothing.

void InstallOrderServices();
