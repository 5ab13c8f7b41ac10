// The controls tests' share of the application test support, and the test box they publish.

#include "support/ApplicationTestSupport.h"

namespace {
const bool GApplicationTestSupport = InstallApplicationTestSupport();
}  // namespace

#include "FormsTestSupport.h"

REGISTER_CLASS(TFormTestBox, "FormsTest") {
  PublishControlProperties(
      B, {"Align", "TabOrder", "TabStop", "Visible", "OnClick", "OnEnter", "OnExit", "OnKeyDown"});
}
