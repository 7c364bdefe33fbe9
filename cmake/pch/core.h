// Headers nearly every source of the non-widget code includes, parsed once
// per target. Only outside headers belong here: a project header would
// rebuild the whole target at each change.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>
