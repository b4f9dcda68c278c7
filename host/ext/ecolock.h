// The library's re-entrant lock: guards its set-up and its object registry.
#pragma once
#include <mutex>

std::recursive_mutex& ecoLock();
