// The designer tests' share of the application test support, and the classes they publish.

#include "support/ApplicationTestSupport.h"

namespace {
const bool GApplicationTestSupport = InstallApplicationTestSupport();
}  // namespace

#include "DesignerTestSupport.h"

REGISTER_CLASS(TRecBox, "DesignerTest") {}
DEFINE_CLASS(TDesignerSpy, "DesignerTest") {}
REGISTER_CLASS(TRecForm, "DesignerTest") {}
