// The standard controls' tests run with the application test support of the controls layer.

#include "support/ApplicationTestSupport.h"

namespace {
const bool GApplicationTestSupport = InstallApplicationTestSupport();
}  // namespace
