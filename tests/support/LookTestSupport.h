// What the tests that take pictures for people to look at share: a window behind a form that
// paints what a desktop would show around it, the wallpaper and the window frame it paints, and
// where a picture is saved.
//
// The headless screen draws no desktop frame around top-level windows (a desktop adds its own), so
// a picture of a program's window puts a disabled window behind it that paints the frame with the
// window system's frame painter. Header only: the test support objects link into every layer's
// test program, and the lower layers have no frame painter.
#pragma once

#include "support/WinTest.h"
#include "win/FramePainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

// [SECTION] The window behind --------------------------------------------------------------------

// A disabled top-level window at the bottom of the z-order that paints its client area with a
// function; it never activates, so the form in front keeps the focus.
class TLookBackWindow {
 public:
  TLookBackWindow(RECT ABounds, std::function<void(HDC, RECT)> APaint) : FPaint(std::move(APaint)) {
    HINSTANCE Instance = GetModuleHandle(nullptr);
    WNDCLASS Existing;
    if (!GetClassInfo(Instance, ClassName, &Existing)) {
      WNDCLASS C{};
      C.lpfnWndProc = &Proc;
      C.hInstance = Instance;
      C.lpszClassName = ClassName;
      RegisterClass(&C);
    }
    FHandle = CreateWindowEx(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, ClassName, "",
                             WS_POPUP | WS_DISABLED, ABounds.left, ABounds.top, ABounds.Width(),
                             ABounds.Height(), nullptr, nullptr, Instance, nullptr);
    SetWindowLongPtr(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowPos(FHandle, HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  ~TLookBackWindow() { DestroyWindow(FHandle); }
  TLookBackWindow(const TLookBackWindow&) = delete;
  TLookBackWindow& operator=(const TLookBackWindow&) = delete;
  HWND Handle() const { return FHandle; }

 private:
  static constexpr const char* ClassName = "FwLookBackWindow";

  static LRESULT Proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    auto* Self = reinterpret_cast<TLookBackWindow*>(GetWindowLongPtr(AWnd, GWLP_USERDATA));
    if (AMsg == WM_PAINT && Self) {
      PAINTSTRUCT PS;
      HDC DC = BeginPaint(AWnd, &PS);
      RECT R;
      GetClientRect(AWnd, &R);
      Self->FPaint(DC, R);
      EndPaint(AWnd, &PS);
      return 0;
    }
    // WM_PAINT covers every pixel.
    if (AMsg == WM_ERASEBKGND) return 1;
    return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
  }

  HWND FHandle = nullptr;
  std::function<void(HDC, RECT)> FPaint;
};

// [SECTION] What it paints -----------------------------------------------------------------------

// A soft vertical gradient from a deep to a pale blue.
inline void PaintLookWallpaper(HDC ADC, RECT R) {
  for (int Y = R.top; Y < R.bottom; ++Y) {
    int T = (Y - R.top) * 255 / std::max(1, static_cast<int>(R.bottom - R.top));
    HBRUSH B = CreateSolidBrush(RGB(0x3E + T * (0x9C - 0x3E) / 255, 0x6C + T * (0xBE - 0x6C) / 255,
                                    0xA8 + T * (0xE6 - 0xA8) / 255));
    RECT Row{R.left, Y, R.right, Y + 1};
    FillRect(ADC, &Row, B);
    DeleteObject(B);
  }
}

// The two frames a picture shows: a sizeable main or child window with minimise, maximise and
// close buttons, and a modal dialog with a close button only.
enum class TLookFrame { Sizeable, Dialog };

struct TLookFrameMetrics {
  int Border;         // of the outer border on each side
  int CaptionHeight;  // of the title bar
  int ButtonWidth;
  int ButtonHeight;
};

inline TLookFrameMetrics LookFrameMetrics(TLookFrame AKind) {
  return AKind == TLookFrame::Dialog ? TLookFrameMetrics{3, 26, 44, 26}
                                     : TLookFrameMetrics{4, 23, 36, 22};
}

// The window rectangle of the frame around a top-level window's rectangle.
inline RECT LookFrameAround(RECT AWindow, TLookFrame AKind) {
  TLookFrameMetrics M = LookFrameMetrics(AKind);
  return RECT{AWindow.left - M.Border, AWindow.top - M.Border - M.CaptionHeight,
              AWindow.right + M.Border, AWindow.bottom + M.Border};
}

// The frame with an active caption, drawn into the rectangle R as the window system draws a
// window's non-client area.
inline void PaintLookFrame(HDC ADC, RECT R, const String& ATitle, TLookFrame AKind) {
  const TLookFrameMetrics M = LookFrameMetrics(AKind);
  const bool Dialog = AKind == TLookFrame::Dialog;
  TFrameLayout L;
  L.Window = R;
  L.Border = Dialog ? fbrDialog : fbrSizing;
  L.BorderWidth = M.Border;
  L.Caption = RECT{M.Border, M.Border, R.right - M.Border, M.Border + M.CaptionHeight};
  L.CloseButton =
      RECT{L.Caption.right - M.ButtonWidth, M.Border, L.Caption.right, M.Border + M.ButtonHeight};
  L.MaxButton = RECT{L.CloseButton.left - M.ButtonWidth, M.Border, L.CloseButton.left,
                     M.Border + M.ButtonHeight};
  L.MinButton =
      RECT{L.MaxButton.left - M.ButtonWidth, M.Border, L.MaxButton.left, M.Border + M.ButtonHeight};
  L.Client = RECT{M.Border, M.Border + M.CaptionHeight, R.right - M.Border, R.bottom - M.Border};
  TFrameState S;
  S.Style = Dialog ? WS_POPUP | WS_CAPTION | WS_SYSMENU : WS_OVERLAPPEDWINDOW;
  S.ExStyle = Dialog ? WS_EX_DLGMODALFRAME : 0;
  S.Active = true;
  S.Text = ATitle;
  TFramePainter* P = GetFramePainter();
  P->DrawBorder(ADC, L, S);
  P->DrawCaption(ADC, L, S);
  P->DrawCaptionButton(ADC, L.CloseButton, fbClose, fbsNormal, S);
  if (Dialog) return;
  P->DrawCaptionButton(ADC, L.MaxButton, fbMaximize, fbsNormal, S);
  P->DrawCaptionButton(ADC, L.MinButton, fbMinimize, fbsNormal, S);
}

// A window behind a top-level window that paints its frame: the window's rectangle on the screen
// (the frame goes around it), its title, and the kind of frame.
class TLookFrameWindow {
 public:
  TLookFrameWindow(RECT AWindow, const String& ATitle, TLookFrame AKind = TLookFrame::Sizeable)
      : FOuter(LookFrameAround(AWindow, AKind)),
        FBack(FOuter, [ATitle, AKind](HDC ADC, RECT R) { PaintLookFrame(ADC, R, ATitle, AKind); }) {
  }
  // The frame's rectangle on the screen: the window and what the frame adds around it.
  const RECT& Outer() const { return FOuter; }
  HWND Handle() const { return FBack.Handle(); }

 private:
  RECT FOuter;
  TLookBackWindow FBack;
};

// [SECTION] Where pictures go --------------------------------------------------------------------

// Where a docs picture goes: the folder FW_UPDATE_DOCS_PICTURES names, or (for "1") the
// repository's docs folder, found from this file's path; empty when the variable is not set.
inline String LookDocsPicturePath(const String& AFileName) {
  const char* Env = std::getenv("FW_UPDATE_DOCS_PICTURES");
  if (!Env || !*Env) return String();
  String Folder = Env;
  if (Folder == "1") {
    String Here = __FILE__;
    size_t At = Here.rfind("tests/support/");
    if (At == String::npos) return String();
    Folder = Here.substr(0, At) + "docs";
  }
  return Folder + "/" + AFileName;
}

// Saves a picture into the test artifacts (FW_TEST_ARTIFACTS) as AArtifact, a name with the
// layer's folder ("controls/look-menus"), and with FW_UPDATE_DOCS_PICTURES set also as the docs
// picture ADocsName; the test fails when either cannot be written. Returns the artifact's path.
inline String SaveLookPicture(const TWinPicture& APicture, const String& AArtifact,
                              const String& ADocsName) {
  String Saved = TestScreen().SaveArtifact(APicture, AArtifact);
  EXPECT_FALSE(Saved.empty()) << AArtifact;
  String Docs = LookDocsPicturePath(ADocsName);
  if (!Docs.empty()) {
    EXPECT_TRUE(APicture.SavePng(Docs)) << Docs;
  }
  return Saved;
}
