// The headless back end: a simulated screen of 1920 x 1080 pixels at 96 pixels per inch, with a
// virtual clock, a mouse, a keyboard and the clipboard, for tests. Input goes through the same
// path as a desktop's (queued input messages); nothing ever waits for real time.
//
// A nested message loop (a modal window, a popup, a tracking loop) that finds the queue empty runs
// the next scripted step (PushStep); with none left it counts an idle turn, and after
// IdleTurnLimit turns in a row it raises EHeadlessIdle instead of hanging.
#pragma once

#include "win/WinDriver.h"

#include "rtl/SysUtils.h"

#include <functional>

DECLARE_EXCEPTION(EHeadlessIdle, Exception);

// A picture of a window or of the screen: 0xFFRRGGBB pixels, rows from the top.
struct TWinPicture {
  Integer Width = 0;
  Integer Height = 0;
  std::vector<uint32_t> Pixels;

  bool Empty() const { return Width <= 0 || Height <= 0; }
  // The colour at a point, CLR_INVALID outside the picture.
  COLORREF Pixel(int AX, int AY) const;
  // The part of the picture in a rectangle (clipped to the picture).
  TWinPicture Crop(const RECT& ARect) const;
  // How many pixels in a rectangle have the colour.
  int Count(const RECT& ARect, COLORREF AColor) const;
  // Writes the picture as PNG; false when the file cannot be written.
  bool SavePng(const String& AFileName) const;
};

class THeadlessScreen {
 public:
  // The one headless screen. Install makes it the window system's back end.
  static THeadlessScreen& Get();
  static void Install();
  // For command-line tools that work on controls without a display: Qt on its offscreen
  // platform (made when the program has no Qt application yet; it lives till the program ends)
  // and this screen as the back end.
  static void InstallForTool();
  static void Uninstall();
  static bool Installed();

  // A fresh screen: the clock at its start, the mouse at (0, 0), no key or button held, no steps.
  void Reset();

  // [SECTION] The virtual clock -------------------------------------------------------------------
  DWORD Now() const;
  // Moves the clock on; timers that become due fire when the queue is next read.
  void AdvanceClock(DWORD AMilliseconds);

  // [SECTION] Mouse, in screen coordinates; each call queues input --------------------------------
  void MoveMouse(POINT AScreen);
  void PressButton(TWinMouseButton AButton = wmbLeft);
  void ReleaseButton(TWinMouseButton AButton = wmbLeft);
  // 120 is one notch away from the user.
  void Wheel(int ADelta, bool AHorizontal = false);
  POINT MousePos() const;

  // [SECTION] Keyboard; each call queues input ----------------------------------------------------
  void KeyDown(BYTE AVirtKey);
  void KeyUp(BYTE AVirtKey);
  void Key(BYTE AVirtKey);
  // Keys for the characters of the US layout (Shift held where needed), input-method characters
  // for the others.
  void TypeText(const String& AText);

  // [SECTION] What the desktop shows --------------------------------------------------------------
  // The cursor the window system set last; its standard id (IDC_*) or nil for another cursor.
  HCURSOR Cursor() const;
  LPCSTR CursorId() const;
  // The confinement the window system asked for (the whole screen when none) and the capture.
  RECT CursorClip() const;
  HWND CaptureWindow() const;
  HWND ActiveWindow() const;
  int Beeps() const;

  // A window with its children and frame, as its top-level surface shows it (painting what is
  // due first when AUpdateFirst).
  TWinPicture Capture(HWND AWnd, bool AUpdateFirst = true) const;
  // The client area only.
  TWinPicture CaptureClient(HWND AWnd, bool AUpdateFirst = true) const;
  // Every visible top-level window in z-order on the desktop's colour.
  TWinPicture CaptureScreen(bool AUpdateFirst = true) const;
  // Writes a picture for people to look at: under the folder FW_TEST_ARTIFACTS names, else under
  // the system's temporary folder; returns the file's path ("" when it could not be written).
  String SaveArtifact(const TWinPicture& APicture, const String& AName) const;

  // The presentations of a top-level window since ResetPresented: how many, and the union of
  // their rectangles.
  int PresentCount(HWND AWnd) const;
  RECT PresentedRect(HWND AWnd) const;
  void ResetPresented();

  // [SECTION] Scripted steps ----------------------------------------------------------------------
  void PushStep(std::function<void()> AStep);
  size_t PendingSteps() const;
  void ClearSteps();
  // True while a step runs (input helpers then queue input without pumping).
  bool InStep() const;
  void SetIdleTurnLimit(int ATurns);
  int IdleTurnLimit() const;

  // [SECTION] What outlives a test ----------------------------------------------------------------
  // Windows that live for the whole program (an application's own window, its shared hint
  // window): those AKeep answers true for, their descendants and their timers are neither
  // reported nor destroyed when a test ends. A test program's support code sets it once.
  static void SetKeepAcrossTests(std::function<bool(HWND)> AKeep);

 private:
  THeadlessScreen();
  struct TState;
  TState* S;
  friend class THeadlessDriver;
};

// The shared test main's entry points (used only when the window system is linked in): install
// the screen once; reset it before each test; after each test describe what was left over
// (windows, hooks, timers, clipboard content, scripted steps; "" when clean) and clear it.
void HeadlessTestSetUp();
void HeadlessTestStart();
String HeadlessTestEnd();
