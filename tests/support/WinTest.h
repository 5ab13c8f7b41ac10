// Test helpers for the window system on the headless screen, in the spirit of QTest's mouseClick
// and keyClick: each helper queues input as a desktop would and, outside a scripted step, runs the
// queue until it is empty. Inside a scripted step (a nested loop is running) the helpers only
// queue, and the nested loop takes the input.
#pragma once

#include "win/Windows.h"
#include "win/headless/HeadlessScreen.h"

#include <gtest/gtest.h>

#include <vector>

inline THeadlessScreen& TestScreen() { return THeadlessScreen::Get(); }

// A region made of the rectangles (the caller deletes it).
inline HRGN TestUnion(const std::vector<RECT>& ARects) {
  HRGN R = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& X : ARects) {
    HRGN T = CreateRectRgnIndirect(&X);
    CombineRgn(R, R, T, RGN_OR);
    DeleteObject(T);
  }
  return R;
}

// Takes and dispatches messages until the queue is empty (WM_QUIT is left for the caller's loop).
// Returns how many were dispatched.
inline int TestPump(int AMax = 100000) {
  MSG M;
  int N = 0;
  while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) {
    if (M.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(M.wParam));
      break;
    }
    TranslateMessage(&M);
    DispatchMessage(&M);
    if (++N >= AMax) {
      ADD_FAILURE() << "TestPump: the queue never ran dry after " << AMax << " messages";
      break;
    }
  }
  return N;
}

inline void TestSettle() {
  if (!TestScreen().InStep()) TestPump();
}

inline POINT TestToScreen(HWND AWnd, POINT AClient) {
  if (AWnd) ClientToScreen(AWnd, &AClient);
  return AClient;
}

// Mouse helpers take a window and a point in its client coordinates (nil window: screen point).
inline void TestMouseMove(HWND AWnd, POINT APoint) {
  TestScreen().MoveMouse(TestToScreen(AWnd, APoint));
  TestSettle();
}

inline void TestMouseDown(HWND AWnd, POINT APoint, TWinMouseButton AButton = wmbLeft) {
  TestScreen().MoveMouse(TestToScreen(AWnd, APoint));
  TestScreen().PressButton(AButton);
  TestSettle();
}

inline void TestMouseUp(HWND AWnd, POINT APoint, TWinMouseButton AButton = wmbLeft) {
  TestScreen().MoveMouse(TestToScreen(AWnd, APoint));
  TestScreen().ReleaseButton(AButton);
  TestSettle();
}

inline void TestClick(HWND AWnd, POINT APoint, TWinMouseButton AButton = wmbLeft) {
  TestScreen().MoveMouse(TestToScreen(AWnd, APoint));
  TestScreen().PressButton(AButton);
  TestScreen().ReleaseButton(AButton);
  TestSettle();
}

inline void TestDoubleClick(HWND AWnd, POINT APoint, TWinMouseButton AButton = wmbLeft) {
  TestClick(AWnd, APoint, AButton);
  TestScreen().AdvanceClock(50);
  TestClick(AWnd, APoint, AButton);
}

inline void TestWheel(int ANotches) {
  TestScreen().Wheel(ANotches * WHEEL_DELTA);
  TestSettle();
}

// Modifier keys are held around the key: VK_SHIFT, VK_CONTROL and VK_MENU in AModifiers.
inline void TestKey(BYTE AVirtKey, std::initializer_list<BYTE> AModifiers = {}) {
  for (BYTE M : AModifiers) TestScreen().KeyDown(M);
  TestScreen().Key(AVirtKey);
  for (auto It = AModifiers.end(); It != AModifiers.begin();) TestScreen().KeyUp(*--It);
  TestSettle();
}

inline void TestType(const String& AText) {
  TestScreen().TypeText(AText);
  TestSettle();
}

// Moves the virtual clock on and runs what became due.
inline void TestAdvance(DWORD AMilliseconds) {
  TestScreen().AdvanceClock(AMilliseconds);
  TestSettle();
}
