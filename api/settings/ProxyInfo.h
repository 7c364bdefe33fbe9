// Internal: the proxy settings that "0001" gives and every session hands to
// its short links. They belong to the link layer; this name stays for the
// business manager's and the sessions' includes.
#pragma once

#include "api/links/ProxyInfo.h"
