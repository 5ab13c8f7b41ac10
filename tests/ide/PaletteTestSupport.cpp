// The palette tests' share of the application test support.

#include "support/ApplicationTestSupport.h"

namespace {
const bool GApplicationTestSupport = InstallApplicationTestSupport();
}  // namespace
