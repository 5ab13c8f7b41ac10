// Helpers of the dialogs' tests: the modal form that is up, its named controls, scripted input on
// them, and pictures of the dialogs for people to look at.
#pragma once

#include "controls/Application.h"
#include "controls/Forms.h"
#include "stdctrls/Button.h"
#include "stdctrls/CheckBox.h"
#include "stdctrls/ComboBox.h"
#include "stdctrls/Dialogs.h"
#include "stdctrls/Edit.h"
#include "stdctrls/Label.h"
#include "stdctrls/ListBox.h"
#include "support/WinTest.h"
#include "win/FramePainter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace dialogs_test {

// The form of the active window (the dialog a nested loop runs), or nil.
inline TCustomForm* ActiveDialog() {
  TWinControl* C = FindControl(GetActiveWindow());
  return dynamic_cast<TCustomForm*>(C);
}

// A named control of the active dialog; the test fails when there is none.
template <class T = TControl>
T* DialogControl(const String& AName) {
  TCustomForm* F = ActiveDialog();
  if (!F) {
    ADD_FAILURE() << "no dialog is active (looking for " << AName << ")";
    return nullptr;
  }
  T* C = dynamic_cast<T*>(F->FindComponent(AName));
  if (!C) ADD_FAILURE() << F->GetCaption() << " has no " << AName << " of that class";
  return C;
}

// A click in the middle of a control (windowed or not), as the mouse gives it.
inline void ClickControl(TControl* AControl, bool ADouble = false) {
  if (!AControl) return;
  TPoint P = AControl->ClientToScreen(Point(AControl->GetWidth() / 2, AControl->GetHeight() / 2));
  if (ADouble)
    TestDoubleClick(nullptr, P);
  else
    TestClick(nullptr, P);
}

// A click on one item of a list box.
inline void ClickListItem(TListBox* AList, Integer AIndex, bool ADouble = false) {
  TRect R = AList->ItemRect(AIndex);
  TPoint P = AList->ClientToScreen(Point(R.left + 30, (R.top + R.bottom) / 2));
  if (ADouble)
    TestDoubleClick(nullptr, P);
  else
    TestClick(nullptr, P);
}

// A disabled window under the dialog that paints what the window system would draw around a
// top-level dialog on a desktop (the headless screen draws no frames of its own): a backdrop, and
// the dialog frame with its caption and close button.
class TDialogBackdrop {
 public:
  static constexpr int Margin = 16, Border = 3, CaptionHeight = 26;

  TDialogBackdrop(RECT ADialog, const String& ACaption) : FCaption(ACaption) {
    HINSTANCE Instance = GetModuleHandle(nullptr);
    WNDCLASS Existing;
    if (!GetClassInfo(Instance, "DialogLookBackdrop", &Existing)) {
      WNDCLASS C{};
      C.lpfnWndProc = &Proc;
      C.hInstance = Instance;
      C.lpszClassName = "DialogLookBackdrop";
      RegisterClass(&C);
    }
    FFrame = RECT{ADialog.left - Border, ADialog.top - Border - CaptionHeight,
                  ADialog.right + Border, ADialog.bottom + Border};
    FBounds = FFrame;
    InflateRect(&FBounds, Margin, Margin);
    FHandle = CreateWindowEx(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, "DialogLookBackdrop", "",
                             WS_POPUP | WS_DISABLED, FBounds.left, FBounds.top, FBounds.Width(),
                             FBounds.Height(), nullptr, nullptr, Instance, nullptr);
    SetWindowLongPtr(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowPos(FHandle, HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  ~TDialogBackdrop() { DestroyWindow(FHandle); }
  TDialogBackdrop(const TDialogBackdrop&) = delete;
  TDialogBackdrop& operator=(const TDialogBackdrop&) = delete;
  const RECT& Bounds() const { return FBounds; }

 private:
  static LRESULT Proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    auto* Self = reinterpret_cast<TDialogBackdrop*>(GetWindowLongPtr(AWnd, GWLP_USERDATA));
    if (AMsg == WM_PAINT && Self) {
      PAINTSTRUCT PS;
      HDC DC = BeginPaint(AWnd, &PS);
      Self->Paint(DC);
      EndPaint(AWnd, &PS);
      return 0;
    }
    if (AMsg == WM_ERASEBKGND) return 1;
    return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
  }
  void Paint(HDC ADC) {
    RECT All{0, 0, FBounds.Width(), FBounds.Height()};
    HBRUSH Back = CreateSolidBrush(RGB(0x6C, 0x93, 0xC4));
    FillRect(ADC, &All, Back);
    DeleteObject(Back);
    // The frame in its own coordinates, drawn through a moved origin.
    RECT W{0, 0, FFrame.Width(), FFrame.Height()};
    TFrameLayout L;
    L.Window = W;
    L.Border = fbrDialog;
    L.BorderWidth = Border;
    L.Caption = RECT{Border, Border, W.right - Border, Border + CaptionHeight};
    L.CloseButton = RECT{L.Caption.right - 44, Border, L.Caption.right, Border + CaptionHeight};
    L.Client = RECT{Border, Border + CaptionHeight, W.right - Border, W.bottom - Border};
    TFrameState S;
    S.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    S.ExStyle = WS_EX_DLGMODALFRAME;
    S.Active = true;
    S.Text = FCaption;
    POINT Old;
    SetViewportOrgEx(ADC, Margin, Margin, &Old);
    TFramePainter* P = GetFramePainter();
    P->DrawBorder(ADC, L, S);
    P->DrawCaption(ADC, L, S);
    P->DrawCaptionButton(ADC, L.CloseButton, fbClose, fbsNormal, S);
    SetViewportOrgEx(ADC, Old.x, Old.y, nullptr);
  }
  HWND FHandle = nullptr;
  RECT FFrame{};
  RECT FBounds{};
  String FCaption;
};

// Writes a picture of the active dialog for people to look at, framed as a desktop shows it;
// returns its path.
inline String SaveDialogPicture(const String& AName) {
  TCustomForm* F = ActiveDialog();
  if (!F) return String();
  RECT R;
  GetWindowRect(F->GetHandle(), &R);
  TDialogBackdrop Backdrop(R, F->GetCaption());
  return TestScreen().SaveArtifact(TestScreen().CaptureScreen().Crop(Backdrop.Bounds()), AName);
}

// Fails the test with the dialog's caption when a step ran with no dialog up, and makes sure no
// step is left for a later test.
struct TStepGuard {
  ~TStepGuard() {
    if (TestScreen().PendingSteps() > 0) {
      ADD_FAILURE() << TestScreen().PendingSteps() << " scripted step(s) did not run";
      TestScreen().ClearSteps();
    }
  }
};

// A fresh folder with files for the file dialogs, removed at the end of the test.
class TTempFolder {
 public:
  TTempFolder() {
    namespace fs = std::filesystem;
    static int Counter = 0;
    FPath = (fs::temp_directory_path() /
             ("fw-dialogs-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter)))
                .string();
    fs::remove_all(FPath);
    fs::create_directories(FPath);
  }
  ~TTempFolder() {
    std::error_code E;
    std::filesystem::remove_all(FPath, E);
  }
  const String& Path() const { return FPath; }
  String File(const String& AName, const String& AText = "x") const {
    String P = FPath + "/" + AName;
    std::filesystem::create_directories(std::filesystem::path(P).parent_path());
    std::ofstream(P) << AText;
    return P;
  }
  String Folder(const String& AName) const {
    String P = FPath + "/" + AName;
    std::filesystem::create_directories(P);
    return P;
  }

 private:
  String FPath;
};

}  // namespace dialogs_test
