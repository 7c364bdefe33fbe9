// rfqdemo's registration views: the registration list with the
// registration dialog and its questions over the offline demo data
// (Simulate/Data.ini beside the program answers R411 and R427).
#pragma once

#include <string>

class QWidget;

// "reglist", "regadd", "regswap", "regmodify", "regdelete".
bool IsRegDemoMode(const std::string& mode);
// The requests the registration views send: answered from Simulate/Data.ini.
bool IsRegDemoCode(const std::string& code);
// Shows the list for the mode and opens what the mode shows over it; with a
// file the list and what lies on it are saved as one picture, then the
// program quits.
QWidget* StartRegDemo(const std::string& mode, const std::string& shot);
