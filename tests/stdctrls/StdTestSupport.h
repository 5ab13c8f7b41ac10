// What the tests of every family of standard controls share: the queue run as the application's
// loop runs it, keys held down around a key, mouse input at a control's client points, rectangles
// printed in failures, and the component text streams of the common test support.
#pragma once

#include "controls/ControlsTestSupport.h"
#include "controls/FormsTestSupport.h"
#include "support/StreamTestText.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

// Runs the queue as the application's loop does (see ControlPump); inside a nested step of the
// screen the step's own loop runs it.
inline void StdPump() { ControlSettle(); }

// A key pressed and released with modifiers held (VK_SHIFT, VK_CONTROL, VK_MENU), released in
// the opposite order; the caller runs the queue.
inline void StdKeyWith(BYTE AKey, std::initializer_list<BYTE> AModifiers) {
  for (BYTE M : AModifiers) TestScreen().KeyDown(M);
  TestScreen().Key(AKey);
  for (auto It = AModifiers.end(); It != AModifiers.begin();) TestScreen().KeyUp(*--It);
}

// The mouse over a client point of a control.
inline void StdMouseAt(TControl* AControl, POINT AClient) {
  TestScreen().MoveMouse(AControl->ClientToScreen(AClient));
}

inline void StdPrintRect(const RECT& R, std::ostream* AOut) { PrintTo(R, AOut); }
