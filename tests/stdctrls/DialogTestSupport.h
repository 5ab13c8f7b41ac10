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
#include "support/LookTestSupport.h"
#include "support/WinTest.h"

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

// Writes a picture of the active dialog for people to look at, framed as a desktop shows it (the
// headless screen draws no frames of its own): a window under the dialog paints a backdrop and the
// dialog frame with its caption and close button. Returns the picture's path.
inline String SaveDialogPicture(const String& AName) {
  TCustomForm* F = ActiveDialog();
  if (!F) return String();
  RECT R;
  GetWindowRect(F->GetHandle(), &R);
  constexpr int Margin = 16;
  const RECT Frame = LookFrameAround(R, TLookFrame::Dialog);
  RECT Bounds = Frame;
  InflateRect(&Bounds, Margin, Margin);
  const String Caption = F->GetCaption();
  TLookBackWindow Backdrop(Bounds, [&](HDC ADC, RECT AAll) {
    HBRUSH Back = CreateSolidBrush(RGB(0x6C, 0x93, 0xC4));
    FillRect(ADC, &AAll, Back);
    DeleteObject(Back);
    // The frame in its own coordinates, drawn through a moved origin.
    POINT Old;
    SetViewportOrgEx(ADC, Margin, Margin, &Old);
    PaintLookFrame(ADC, RECT{0, 0, Frame.Width(), Frame.Height()}, Caption, TLookFrame::Dialog);
    SetViewportOrgEx(ADC, Old.x, Old.y, nullptr);
  });
  return TestScreen().SaveArtifact(TestScreen().CaptureScreen().Crop(Bounds), AName);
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
