// Helpers of the text controls' tests (labels, edits, memos): a shown form to put controls on,
// input through the application's own loop (so keys take the framework's key path), the
// clipboard's text, a designer hook that consumes, stand-ins for a default and a cancel button,
// published-property descriptions, and text streams.
#pragma once

#include "StdTestSupport.h"
#include "controls/Application.h"
#include "controls/Forms.h"
#include "stdctrls/Edit.h"
#include "stdctrls/Label.h"
#include "stdctrls/Memo.h"
#include "support/WinTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace text_test {

inline void Pump() { Application->ProcessMessages(); }

// [SECTION] Input --------------------------------------------------------------------------------

// Modifier keys are held around the key: VK_SHIFT, VK_CONTROL and VK_MENU in AModifiers.
inline void Key(BYTE AVirtKey, std::initializer_list<BYTE> AModifiers = {}) {
  StdKeyWith(AVirtKey, AModifiers);
  Pump();
}

inline void Type(const String& AText) {
  TestScreen().TypeText(AText);
  Pump();
}

inline POINT ScreenOf(TControl* AControl, POINT AClient) {
  return AControl->ClientToScreen(AClient);
}

inline void MouseDown(TControl* AControl, POINT AClient,
                      std::initializer_list<BYTE> AModifiers = {}) {
  for (BYTE M : AModifiers) TestScreen().KeyDown(M);
  TestScreen().MoveMouse(ScreenOf(AControl, AClient));
  TestScreen().PressButton(wmbLeft);
  Pump();
  for (auto It = AModifiers.end(); It != AModifiers.begin();) TestScreen().KeyUp(*--It);
  Pump();
}

inline void MouseMove(TControl* AControl, POINT AClient) {
  TestScreen().MoveMouse(ScreenOf(AControl, AClient));
  Pump();
}

inline void MouseUp(TControl* AControl, POINT AClient) {
  TestScreen().MoveMouse(ScreenOf(AControl, AClient));
  TestScreen().ReleaseButton(wmbLeft);
  Pump();
}

inline void Click(TControl* AControl, POINT AClient, std::initializer_list<BYTE> AModifiers = {}) {
  MouseDown(AControl, AClient, AModifiers);
  MouseUp(AControl, AClient);
  // Far enough apart that the next click is no double click.
  TestScreen().AdvanceClock(GetDoubleClickTime() + 10);
}

inline void DoubleClick(TControl* AControl, POINT AClient) {
  MouseDown(AControl, AClient);
  MouseUp(AControl, AClient);
  TestScreen().AdvanceClock(50);
  MouseDown(AControl, AClient);
  MouseUp(AControl, AClient);
}

// The client point in the middle of the caret place of APos (on its line).
inline POINT PointOf(TCustomEdit* AEdit, Integer APos) {
  TPoint P = AEdit->PosToPoint(APos);
  return Point(P.x, P.y + AEdit->GetLineHeight() / 2);
}

// [SECTION] Clipboard ----------------------------------------------------------------------------

inline WideString ClipboardWide() {
  WideString R;
  if (!OpenClipboard(nullptr)) return R;
  if (HANDLE H = GetClipboardData(CF_UNICODETEXT)) {
    const auto* P = static_cast<const Char*>(GlobalLock(H));
    if (P) R = P;
    GlobalUnlock(H);
  }
  CloseClipboard();
  return R;
}

inline String ClipboardText() { return WideToUTF8(ClipboardWide()); }

// Puts text on the clipboard in one format: CF_UNICODETEXT (UTF-16) or CF_TEXT (UTF-8).
inline void SetClipboard(const String& AText, UINT AFormat = CF_UNICODETEXT) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL H;
  if (AFormat == CF_UNICODETEXT) {
    WideString W = UTF8ToWide(AText);
    H = GlobalAlloc(GMEM_MOVEABLE, (W.size() + 1) * sizeof(Char));
    std::memcpy(GlobalLock(H), W.c_str(), (W.size() + 1) * sizeof(Char));
  } else {
    H = GlobalAlloc(GMEM_MOVEABLE, AText.size() + 1);
    std::memcpy(GlobalLock(H), AText.c_str(), AText.size() + 1);
  }
  GlobalUnlock(H);
  SetClipboardData(AFormat, H);
  CloseClipboard();
}

inline void EmptyTheClipboard() {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

// [SECTION] Stand-ins ----------------------------------------------------------------------------

// A designer hook that takes every message of the controls in design state but their painting
// (or only those Consume says) and counts them. A hook that took WM_PAINT too would leave the
// windows invalid for ever, and the queue would never run dry.
class TConsumingDesigner : public IDesignerHook {
 public:
  TCustomForm* Form = nullptr;
  Integer Seen = 0;
  std::function<bool(TControl*, TMessage&)> Consume;

  void Modified() override {}
  void Notification(TPersistent*, TOperation) override {}
  void ComponentNotify(TComponent*) override {}
  TCustomForm* GetCustomForm() override { return Form; }
  void SetCustomForm(TCustomForm* AValue) override { Form = AValue; }
  bool GetIsControl() override { return false; }
  void SetIsControl(bool) override {}
  bool IsDesignMsg(TControl* Sender, TMessage& Message) override {
    ++Seen;
    if (Consume) return Consume(Sender, Message);
    return Message.Msg != WM_PAINT && Message.Msg != WM_NCPAINT && Message.Msg != WM_ERASEBKGND;
  }
  void PaintGrid() override {}
  void PaintMenu() override {}
  void ValidateRename(TComponent*, const String&, const String&) override {}
  String UniqueName(const String& BaseName) override { return BaseName + "1"; }
  TComponent* GetRoot() override { return Form; }
};

// What a default button and a cancel button do with the dialog keys: count them.
class TDialogKeyCatcher : public TWinControl {
  DECLARE_CLASS(TDialogKeyCatcher, TWinControl)
 public:
  explicit TDialogKeyCatcher(TComponent* AOwner) : TWinControl(AOwner) {}
  Integer Returns = 0;
  Integer Escapes = 0;

  void Dispatch(TMessage& Message) override {
    if (Message.Msg == CM_DIALOGKEY &&
        (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE)) {
      ++(Message.WParam == VK_RETURN ? Returns : Escapes);
      Message.Result = 1;
      return;
    }
    inherited::Dispatch(Message);
  }

 protected:
  ~TDialogKeyCatcher() override = default;
};

// [SECTION] Published properties and streams -----------------------------------------------------

// One published property as "Name: Type = Default, stored" (the default left out for nodefault,
// the stored part only when it is not always).
inline std::vector<String> DescribeProperties(TClass AClass) {
  std::vector<String> R;
  for (PPropInfo P : GetPropInfos(AClass)) {
    String S = P->Name + ": " + P->PropType->Name;
    if (P->Default != NoDefault) S += " = " + IntToStr(P->Default);
    if (P->StoredKind == skFunction) S += ", stored fn";
    if (P->StoredKind == skNever) S += ", stored never";
    R.push_back(S);
  }
  return R;
}

String WriteAsText(TComponent* ARoot);
void ReadFromText(const String& AText, TComponent* ARoot);

// [SECTION] The fixture --------------------------------------------------------------------------

// A shown, active form of 400 x 300 at (100, 100); everything a test puts on it goes with it, and
// the clipboard is emptied afterwards.
class TextControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = TForm::CreateNew(nullptr);
    Form->SetPosition(poDesigned);
    Form->SetBounds(100, 100, 400, 300);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    FreeAndNil(Form);
    Pump();
    EmptyTheClipboard();
  }

  template <class T>
  T* Make(Integer ALeft, Integer ATop, const String& AName = String()) {
    T* C = T::Create(Form);
    if (!AName.empty()) C->SetName(AName);
    C->SetParent(Form);
    C->SetLeft(ALeft);
    C->SetTop(ATop);
    return C;
  }

  // Focuses a control and lets the window system settle.
  void Focus(TWinControl* AControl) {
    AControl->SetFocus();
    Pump();
  }

  TForm* Form = nullptr;
};

}  // namespace text_test
