// What the bundle offers, as the host learns it: the listing messages.
#pragma once
#include <ostream>

#include "TestHost.h"

namespace demo {

void printListing(zxltest::TestHost& host, std::ostream& out);

}  // namespace demo
