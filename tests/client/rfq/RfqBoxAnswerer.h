#pragma once
// The RFQ page tests answer the standard boxes with the shared answerer.

#include "tests/client/BoxAnswerer.h"

using RfqBoxAnswerer = BoxAnswerer;
