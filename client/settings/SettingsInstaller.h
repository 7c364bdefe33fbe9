#pragma once
// Internal to the client: installs the settings area's services for the
// communication core (time-out, offline switch, program and settings paths,
// texts, the system-message list). Called once at start-up, before the
// communication core starts its threads; calling it again changes nothing.

void InstallSettingsServices();
