// Helpers of the button family's tests: a shown form to put controls on, a log of the events the
// controls fire, and a designer hook that takes every message.
#pragma once

#include "controls/ControlsTestSupport.h"
#include "controls/FormsTestSupport.h"
#include "controls/Menus.h"
#include "stdctrls/BitBtn.h"
#include "stdctrls/CheckBox.h"
#include "stdctrls/GroupBox.h"
#include "stdctrls/SpeedButton.h"

namespace buttons_test {

// A focusable windowed control standing for an edit or a memo: it paints itself white and answers
// WM_GETDLGCODE with DlgCode (an edit keeps its characters, a memo with WantReturns every key).
class TFocusBox : public TCustomControl {
  DECLARE_CLASS(TFocusBox, TCustomControl)
 public:
  explicit TFocusBox(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    SetTabStop(true);
    SetBounds(0, 0, 80, 20);
  }
  LRESULT DlgCode = 0;

 protected:
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(clWindow);
    GetCanvas()->FillRect(GetClientRect());
  }
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_GETDLGCODE) {
      Message.Result = DlgCode;
      return;
    }
    inherited::Dispatch(Message);
  }
};

// The events of the controls under test, in order: "click(Button1) dblclick(Speed1)".
struct TEventLog {
  String Trace;
  void Add(const String& AText) {
    if (!Trace.empty()) Trace += " ";
    Trace += AText;
  }
  // The trace so far, which starts again empty.
  String Take() {
    String T = Trace;
    Trace.clear();
    return T;
  }
  static String NameOf(TObject* AObject) {
    auto* C = dynamic_cast<TComponent*>(AObject);
    if (!C) return "nil";
    return C->GetName().empty() ? String(C->ClassName()) : C->GetName();
  }
  void OnClick(TObject* Sender) { Add("click(" + NameOf(Sender) + ")"); }
  void OnDblClick(TObject* Sender) { Add("dblclick(" + NameOf(Sender) + ")"); }
  void OnMouseUp(TObject* Sender, TMouseButton, TShiftState, Integer, Integer) {
    Add("mouseup(" + NameOf(Sender) + ")");
  }
  void OnExecute(TObject* Sender) { Add("execute(" + NameOf(Sender) + ")"); }
  TNotifyEvent Click() { return TNotifyEvent::Bind<&TEventLog::OnClick>(this); }
  TNotifyEvent DblClick() { return TNotifyEvent::Bind<&TEventLog::OnDblClick>(this); }
  TMouseEvent MouseUp() { return TMouseEvent::Bind<&TEventLog::OnMouseUp>(this); }
  TNotifyEvent Execute() { return TNotifyEvent::Bind<&TEventLog::OnExecute>(this); }
};

// A shown form owning the controls of one test; every control's OnClick goes to Log.
class ButtonFormTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Form = NewTestForm(420, 320);
    Form->SetName("ButtonForm");
    Form->Show();
    ControlPump();
  }
  void TearDown() override {
    if (Form) {
      Form->SetDesigner(nullptr);
      Form->Free();
      Form = nullptr;
    }
    ControlTest::TearDown();
  }

  // A control of class T owned by the form, named, placed and shown in AParent (the form when
  // nil), its OnClick logged.
  template <class T>
  T* Add(const String& AName, Integer ALeft, Integer ATop, TWinControl* AParent = nullptr) {
    T* C = T::Create(Form);
    C->SetName(AName);
    C->SetLeft(ALeft);
    C->SetTop(ATop);
    C->SetParent(AParent ? AParent : Form);
    C->SetOnClick(Log.Click());
    return C;
  }

  // Puts the form in design state under a designer that takes every message but painting (a
  // WM_PAINT nobody validates would come back for ever).
  void DesignWithGreedyHook() {
    Form->SetDesigning(true);
    Hook.Form = Form;
    Hook.OnDesignMsg = [](TControl*, TMessage& M) { return M.Msg != WM_PAINT; };
    Form->SetDesigner(&Hook);
  }

  // The middle of a control's client area.
  static POINT Middle(TControl* AControl) {
    return POINT{AControl->GetClientWidth() / 2, AControl->GetClientHeight() / 2};
  }

  TForm* Form = nullptr;
  TEventLog Log;
  TFormTestDesigner Hook;
};

}  // namespace buttons_test
