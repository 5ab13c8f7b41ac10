// Helpers of the forms, application and design-state tests: layouts registered at run time, a
// designer hook that records what the form asks of it, and a small windowed control.
#pragma once

#include "classes/Resources.h"
#include "controls/Application.h"
#include "controls/Forms.h"
#include "controls/Screen.h"
#include "support/WinTest.h"

#include <deque>
#include <functional>

// Registers a stored layout (text form) under a resource name for the rest of the program; the
// text lives as long as the program, as the resources library's data does.
inline void RegisterTestLayout(const String& AName, const String& AText) {
  static std::deque<String> Texts;
  Texts.push_back(AText);
  const String& T = Texts.back();
  RegisterResource(RT_RCDATA_NAME, AName, reinterpret_cast<const unsigned char*>(T.data()),
                   T.size());
}

// A designer hook that writes every call into Trace ("Notification(Edit1,insert) ...") and lets
// a test decide what IsDesignMsg consumes and which renames fail.
class TFormTestDesigner : public IDesignerHook {
 public:
  String Trace;
  TCustomForm* Form = nullptr;
  std::function<bool(TControl*, TMessage&)> OnDesignMsg;
  // A rename to this name raises.
  String RejectName;
  Integer PaintGridCount = 0;

  void Add(const String& AText) {
    if (!Trace.empty()) Trace += " ";
    Trace += AText;
  }
  static String NameOf(TPersistent* AObject) {
    if (!AObject) return "nil";
    if (auto* C = dynamic_cast<TComponent*>(AObject))
      return C->GetName().empty() ? C->ClassName() : C->GetName();
    return AObject->ClassName();
  }

  void Modified() override { Add("Modified"); }
  void Notification(TPersistent* AnObject, TOperation Operation) override {
    Add("Notification(" + NameOf(AnObject) + "," + (Operation == opInsert ? "insert" : "remove") +
        ")");
  }
  void ComponentNotify(TComponent*) override {}
  TCustomForm* GetCustomForm() override { return Form; }
  void SetCustomForm(TCustomForm* AValue) override { Form = AValue; }
  bool GetIsControl() override { return Form && Form->GetIsControl(); }
  void SetIsControl(bool AValue) override {
    if (Form) Form->SetIsControl(AValue);
  }
  bool IsDesignMsg(TControl* Sender, TMessage& Message) override {
    return OnDesignMsg && OnDesignMsg(Sender, Message);
  }
  void PaintGrid() override { ++PaintGridCount; }
  void PaintMenu() override {}
  void ValidateRename(TComponent* AComponent, const String& CurName,
                      const String& NewName) override {
    Add("ValidateRename(" + NameOf(AComponent) + "," + CurName + "," + NewName + ")");
    if (!RejectName.empty() && SameText(NewName, RejectName))
      throw EComponentError("The designer refuses " + NewName);
  }
  String UniqueName(const String& BaseName) override { return BaseName + "1"; }
  TComponent* GetRoot() override { return Form; }
};

// A plain focusable windowed control.
class TFormTestBox : public TCustomControl {
  DECLARE_CLASS(TFormTestBox, TCustomControl)
 public:
  explicit TFormTestBox(TComponent* AOwner) : TCustomControl(AOwner) {
    FTabStop = true;
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks};
  }
  TColor PaintColor = clWindow;

 protected:
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(PaintColor);
    GetCanvas()->FillRect(GetClientRect());
  }
};

// A form made without a layout, owned by nobody, placed where the tests expect it.
inline TForm* NewTestForm(Integer AWidth = 300, Integer AHeight = 200) {
  TForm* F = TForm::CreateNew(nullptr);
  F->SetPosition(poDesigned);
  F->SetBounds(100, 100, AWidth, AHeight);
  return F;
}

// A plain top-level window of no control, for forms that live inside a foreign window.
inline HWND CreateHostWindow(Integer AWidth = 400, Integer AHeight = 300) {
  WNDCLASS Existing;
  if (!GetClassInfo(GetModuleHandle(nullptr), "FormTestHost", &Existing)) {
    WNDCLASS C;
    C.lpfnWndProc = &DefWindowProc;
    C.hInstance = GetModuleHandle(nullptr);
    C.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    C.lpszClassName = "FormTestHost";
    RegisterClass(&C);
  }
  return CreateWindowEx(0, "FormTestHost", "host", WS_POPUP | WS_VISIBLE, 0, 0, AWidth, AHeight,
                        nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
}

// Runs the application's own loop until the queue is empty (keys take the framework's key path).
inline void AppPump() { Application->ProcessMessages(); }
