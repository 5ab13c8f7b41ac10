// The test programs of the controls layer and above share one Application and one Screen for the
// whole program (as a program does). Their windows (the application's hidden window and the shared
// hint window) outlive each test; everything else of theirs is put back after every test, and a
// test that leaves components owned by the application fails. Each such program calls
// InstallApplicationTestSupport once, from a static initialiser of its support code.
#pragma once

#include "controls/Application.h"
#include "controls/HintWindow.h"
#include "controls/Screen.h"
#include "win/headless/HeadlessScreen.h"

#include <gtest/gtest.h>

namespace fw_test {

inline bool KeepApplicationWindows(HWND AWnd) {
  if (!Application) return false;
  TApplication* App = Application.Get();
  if (App->HandleAllocated() && AWnd == App->GetHandle()) return true;
  THintWindow* Hint = App->GetHintWindow();
  return Hint && Hint->HandleAllocated() && AWnd == Hint->GetHandle();
}

class TApplicationResetListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (Application) {
      TApplication* App = Application.Get();
      Integer Left = 0;
      for (Integer I = 0; I < App->GetComponentCount(); ++I)
        if (App->GetComponents(I) != static_cast<TComponent*>(App->GetHintWindow())) ++Left;
      if (Left > 0)
        ADD_FAILURE() << "The test left " << Left << " component(s) owned by the application";
      App->ResetState();
    }
    if (Screen) Screen->ResetState();
  }
};

}  // namespace fw_test

inline bool InstallApplicationTestSupport() {
  static bool Installed = false;
  if (Installed) return true;
  Installed = true;
  THeadlessScreen::SetKeepAcrossTests(&fw_test::KeepApplicationWindows);
  ::testing::UnitTest::GetInstance()->listeners().Append(new fw_test::TApplicationResetListener);
  return true;
}
