#pragma once
// Internal to the client: installs the session area's services: the core
// broadcast handlers, what the communication core asks of the session (the
// customer, the trade date, the order book, the delayed customer-information
// refresh, the work thread's actions) and the reference tables' queries.
// Called once at start-up, before the communication core starts its threads;
// calling it again changes nothing.

void InstallSessionServices();
