// Focus, tab order and the key path: shortcuts before dialog keys before key messages.
#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A form whose shortcut processing takes Ctrl+S and traces it.
class TKeyForm : public TForm {
 public:
  using TForm::TForm;
  // CharCode is compared as a virtual key code, so 'S' means the key whatever the case of the
  // letter. GetKeyState is negative while the key is down. Returning true marks the key as used;
  // other keys go to the base form.
  bool IsShortCut(TWMKey& Message) override {
    if (Message.CharCode() == 'S' && GetKeyState(VK_CONTROL) < 0) {
      ControlTraceAdd("F:ShortCut(S)");
      return true;
    }
    return TForm::IsShortCut(Message);
  }
};

// A control that answers Enter as a default button does, through the dialog-key broadcast.
class TDefaultButton : public TTestEdit {
 public:
  using TTestEdit::TTestEdit;
  // The nonzero result reports Enter as taken, and the early return keeps the base class from
  // handling it as well. Other dialog keys, such as Escape, pass through unchanged.
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_RETURN) {
      ControlTraceAdd(GetName() + ":Default");
      Message.Result = 1;
      return;
    }
    TTestEdit::Dispatch(Message);
  }
};

// A control that notes every focus change its form passes down to it.
String FocusSeen;
class TFocusWatcher : public TTestEdit {
 public:
  using TTestEdit::TTestEdit;

 protected:
  // A note is the watcher's name, a colon and the newly focused control's name, such as "WF:B2 ".
  // The string is global and outlives a test, so it must be cleared before the change to be
  // measured.
  void CMFocusChanged(TCMFocusChanged& Message) override {
    FocusSeen += GetName() + ":" + Message.Sender()->GetName() + " ";
    TTestEdit::CMFocusChanged(Message);
  }
};

// Form F with E1, E2, E3 directly on it and box B holding B1 and B2, in tab order.
class ControlFocus : public ControlTest {
 public:
  TKeyForm* F = nullptr;
  TTestEdit *E1 = nullptr, *E2 = nullptr, *E3 = nullptr, *B1 = nullptr, *B2 = nullptr;
  TTestPanel* Box = nullptr;

  // F owns the control whatever its parent is, so F->FindComponent finds B1 and B2 by name
  // although they sit in Box.
  TTestEdit* Edit(const char* AName, TWinControl* AParent, Integer ALeft) {
    auto* E = TTestEdit::Create(F);
    E->SetName(AName);
    E->SetBounds(ALeft, 10, 40, 20);
    E->SetParent(AParent);
    return E;
  }
  void SetUp() override {
    ControlTest::SetUp();
    F = NewObject<TKeyForm>(nullptr, 0);
    F->SetName("F");
    F->SetBounds(100, 100, 500, 200);
    // The order of these calls sets the tab order, counted separately in each parent: E1 0, E2 1,
    // Box 2, E3 3 on the form, and B1 0, B2 1 in Box.
    E1 = Edit("E1", F, 10);
    E2 = Edit("E2", F, 60);
    Box = TTestPanel::Create(F);
    Box->SetName("Box");
    Box->SetBounds(110, 50, 200, 60);
    Box->SetParent(F);
    B1 = Edit("B1", Box, 10);
    B2 = Edit("B2", Box, 60);
    E3 = Edit("E3", F, 160);
    F->Show();
    ControlPump();
  }
  void TearDown() override {
    F->Free();
    ControlTest::TearDown();
  }
  // This reads the focus from Windows, not from the form, so a test can compare it with the form's
  // GetActiveControl.
  static TWinControl* Focused() { return FindControl(GetFocus()); }
};

TEST_F(ControlFocus, TabOrderReadsThePositionAndWritingRenumbersTheSiblings) {
  EXPECT_EQ(E1->GetTabOrder(), 0);
  EXPECT_EQ(E2->GetTabOrder(), 1);
  EXPECT_EQ(Box->GetTabOrder(), 2);
  EXPECT_EQ(E3->GetTabOrder(), 3);
  EXPECT_EQ(B2->GetTabOrder(), 1);
  // E3 moves to the front and the others shift back by one: E3 0, E1 1, E2 2, Box 3.
  E3->SetTabOrder(0);
  EXPECT_EQ(E1->GetTabOrder(), 1);
  EXPECT_EQ(Box->GetTabOrder(), 3);
  // -1 and positions past the end mean last.
  E3->SetTabOrder(-1);
  EXPECT_EQ(E3->GetTabOrder(), 3);
  E1->SetTabOrder(99);
  EXPECT_EQ(E1->GetTabOrder(), 3);
  // Back to the original order, on which the list below relies. That list goes depth first: Box is
  // followed by its own children before E3, and it appears even though it is no tab stop.
  E1->SetTabOrder(0);
  std::vector<TWinControl*> List;
  F->GetTabOrderList(List);
  EXPECT_EQ(List, (std::vector<TWinControl*>{E1, E2, Box, B1, B2, E3}));
  // Without a parent there are no siblings to be counted among, hence -1.
  auto* Alone = TTestEdit::Create(nullptr);
  EXPECT_EQ(Alone->GetTabOrder(), -1);
  Alone->Free();
}

// Tab from the control named first; where the focus must land.
struct TTabCase {
  const char* Name;
  // Applied before the key is pressed; null leaves the form as it is.
  std::function<void(ControlFocus&)> Change;
  const char* From;
  bool Backwards;
  const char* To;
};

TEST_F(ControlFocus, TabAndShiftTabMoveOverFocusableTabStopsAndWrap) {
  // The cast is unchecked, so the table may name just windowed controls owned by F.
  auto Named = [&](const String& N) { return static_cast<TWinControl*>(F->FindComponent(N)); };
  // The box has TabStop false: Tab goes into it, not onto it.
  std::vector<TTabCase> Cases = {
      {"next", nullptr, "E1", false, "E2"},
      {"into a container", nullptr, "E2", false, "B1"},
      {"out of a container", nullptr, "B2", false, "E3"},
      {"wraps", nullptr, "E3", false, "E1"},
      {"backwards wraps", nullptr, "E1", true, "E3"},
      {"disabled skipped", [](ControlFocus& T) { T.E2->SetEnabled(false); }, "E1", false, "B1"},
      {"hidden skipped", [](ControlFocus& T) { T.E2->SetVisible(false); }, "E1", false, "B1"},
      {"hidden container skipped", [](ControlFocus& T) { T.Box->SetVisible(false); }, "E2", false,
       "E3"},
      {"no tab stop skipped", [](ControlFocus& T) { T.E2->SetTabStop(false); }, "E1", false, "B1"},
  };
  for (const TTabCase& C : Cases) {
    // All cases share one form, so each first undoes what an earlier one changed. A new case that
    // alters anything else needs its reset here too.
    for (TWinControl* W : std::initializer_list<TWinControl*>{E1, E2, E3, B1, B2, Box}) {
      W->SetEnabled(true);
      W->SetVisible(true);
    }
    E2->SetTabStop(true);
    if (C.Change) C.Change(*this);
    // The focus is set after Change has run, so a case must not disable or hide its own starting
    // control or that control's parent.
    Named(C.From)->SetFocus();
    ASSERT_EQ(Focused(), Named(C.From)) << C.Name;
    if (C.Backwards)
      ControlKey(VK_TAB, {VK_SHIFT});
    else
      ControlKey(VK_TAB);
    // The Windows focus and the form's own record are checked separately, since both have to
    // follow the key.
    EXPECT_EQ(Focused(), Named(C.To)) << C.Name;
    EXPECT_EQ(F->GetActiveControl(), Named(C.To)) << C.Name;
  }
}

TEST_F(ControlFocus, ArrowsMoveAmongTheSiblingsWhateverTheirTabStop) {
  B1->SetTabStop(false);
  B2->SetTabStop(false);
  B1->SetFocus();
  // With two siblings each arrow press wraps or steps between them: Right goes B1 to B2, Down
  // wraps to B1, Left wraps back to B2. The focus stays in Box and does not reach E3.
  ControlKey(VK_RIGHT);
  EXPECT_EQ(Focused(), B2);
  ControlKey(VK_DOWN);
  EXPECT_EQ(Focused(), B1);
  ControlKey(VK_LEFT);
  EXPECT_EQ(Focused(), B2);
}

TEST_F(ControlFocus, AControlThatWantsTheKeyKeepsIt) {
  Trace({WM_KEYDOWN});
  // These flags claim Tab and the arrows for E1, so both arrive as ordinary key messages instead
  // of moving the focus. The trace shows them by code: #9 is Tab, #39 the right arrow.
  E1->DlgCode = [](UINT) { return DLGC_WANTTAB | DLGC_WANTARROWS; };
  E1->SetFocus();
  ControlKey(VK_TAB);
  ControlKey(VK_RIGHT);
  EXPECT_EQ(Focused(), E1);
  EXPECT_EQ(ControlTrace(), "E1:KeyDown(#9) E1:KeyDown(#39)");
}

TEST_F(ControlFocus, EnterGoesToTheDialogKeyBroadcastWhereADefaultButtonTakesIt) {
  auto* Ok = NewObject<TDefaultButton>(F);
  Ok->SetName("Ok");
  Ok->SetParent(F);
  Trace({WM_KEYDOWN});
  E1->SetFocus();
  ControlKey(VK_RETURN);
  EXPECT_EQ(ControlTrace(), "Ok:Default");
  // Ok does not answer Escape, so the key goes on to E1. The trace was not cleared after Enter,
  // which is why the expected text begins with the earlier entry.
  ControlKey(VK_ESCAPE);
  EXPECT_EQ(ControlTrace(), "Ok:Default E1:KeyDown(#27)");
}

TEST_F(ControlFocus, AShortcutIsTakenBeforeTheKeyReachesTheControl) {
  Trace({CN_KEYDOWN, WM_KEYDOWN, WM_CHAR});
  E1->SetFocus();
  TestScreen().KeyDown(VK_CONTROL);
  ControlSettle();
  // Drops the notification of the Ctrl press itself; Ctrl stays down, as IsShortCut requires.
  ControlTrace().clear();
  TestScreen().Key('S');
  ControlSettle();
  // Used by the form's shortcut processing: neither the key message nor a character follows.
  EXPECT_EQ(ControlTrace(), "E1:CnKeyDown(S) F:ShortCut(S)");
  TestScreen().KeyUp(VK_CONTROL);
  ControlSettle();
  // In design state the designer sees the notification first and no shortcut runs.
  TTraceDesigner D;
  D.Form = F;
  F->SetDesigner(&D);
  F->SetDesigning(true);
  Trace({CN_KEYDOWN, WM_KEYDOWN});
  // The trace is not cleared after Ctrl this time, so its own messages (#17) come first. The
  // designer consumes nothing, and S ends as a plain key message with no F:ShortCut entry.
  TestScreen().KeyDown(VK_CONTROL);
  TestScreen().Key('S');
  TestScreen().KeyUp(VK_CONTROL);
  ControlSettle();
  EXPECT_EQ(ControlTrace(),
            "hook(E1):CnKeyDown(#17) E1:CnKeyDown(#17) hook(E1):KeyDown(#17) E1:KeyDown(#17) "
            "hook(E1):CnKeyDown(S) E1:CnKeyDown(S) hook(E1):KeyDown(S) E1:KeyDown(S)");
  F->SetDesigning(false);
  // D is local to this test while F lives until TearDown, so the form must let go of the designer
  // here.
  F->SetDesigner(nullptr);
}

TEST_F(ControlFocus, KeyPreviewLetsTheFormSeeKeysFirst) {
  String Seen;
  struct TRec {
    String* Out;
  } Rec{&Seen};
  // The lambda captures nothing and reaches the string through the data pointer, so Rec must exist
  // for as long as keys are sent.
  auto OnKey = [](void* D, TObject* S, Word& Key, TShiftState) {
    *static_cast<TRec*>(D)->Out += static_cast<TComponent*>(S)->GetName() + " ";
    // Key is a reference, and zero means the key is used up. Hence Q is seen by F but not by E1,
    // while W is seen by both.
    if (static_cast<TComponent*>(S)->GetName() == "F" && Key == 'Q') Key = 0;
  };
  F->SetOnKeyDown(TKeyEvent::Bind(OnKey, &Rec));
  E1->SetOnKeyDown(TKeyEvent::Bind(OnKey, &Rec));
  E1->SetFocus();
  // The form's handler is already bound here, yet without KeyPreview it is not called.
  ControlKey('W');
  EXPECT_EQ(Seen, "E1 ");
  Seen.clear();
  F->SetKeyPreview(true);
  ControlKey('W');
  ControlKey('Q');
  EXPECT_EQ(Seen, "F E1 F ");
}

TEST_F(ControlFocus, SetFocusRefusesWhatCannotTakeTheFocusAndEnterExitFollow) {
  String Seen;
  struct TRec {
    String* Out;
    const char* What;
  };
  TRec Enter{&Seen, "enter"}, Exit{&Seen, "exit"};
  auto On = [](void* D, TObject* S) {
    auto* R = static_cast<TRec*>(D);
    *R->Out += static_cast<TComponent*>(S)->GetName() + "." + R->What + " ";
  };
  // Starts from a control without handlers, so that focusing E1 is a real change and nothing is
  // logged before it.
  E3->SetFocus();
  for (TWinControl* C : std::initializer_list<TWinControl*>{E1, B1}) {
    C->SetOnEnter(TNotifyEvent::Bind(On, &Enter));
    C->SetOnExit(TNotifyEvent::Bind(On, &Exit));
  }
  E1->SetFocus();
  B1->SetFocus();
  EXPECT_TRUE(B1->Focused());
  EXPECT_FALSE(E1->Focused());
  EXPECT_EQ(Seen, "E1.enter E1.exit B1.enter ");
  // B2 itself stays enabled; its disabled parent is enough to refuse it the focus.
  Box->SetEnabled(false);
  EXPECT_FALSE(B2->CanFocus());
  // Caught by hand so that the message text can be checked along with the exception's type.
  try {
    B2->SetFocus();
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidOperation& E) {
    EXPECT_STREQ(E.what(), "Cannot focus a disabled or invisible window");
  }
  Box->SetEnabled(true);
  // The focused control leaves: the form forgets it first.
  B1->Free();
  EXPECT_NE(F->GetActiveControl(), static_cast<TWinControl*>(B1));
  EXPECT_EQ(F->GetActiveControl(), nullptr);
}

// Every windowed control on the form hears where the focus went, however deep it sits.
TEST_F(ControlFocus, AFocusChangeReachesEveryControlOfTheForm) {
  String& Seen = FocusSeen;
  auto Watcher = [&](const char* AName, TWinControl* AParent) {
    auto* W = NewObject<TFocusWatcher>(F);
    W->SetName(AName);
    W->SetBounds(300, 10, 20, 20);
    W->SetParent(AParent);
  };
  Watcher("WF", F);
  Watcher("WBox", Box);
  E1->SetFocus();
  // Discards what the watchers noted when E1 got the focus.
  Seen.clear();
  B2->SetFocus();
  EXPECT_EQ(Seen, "WBox:B2 WF:B2 ");
  Seen.clear();
  // E3 lies outside Box, yet WBox is told. It comes before WF because Box, with its children,
  // precedes WF on the form.
  E3->SetFocus();
  EXPECT_EQ(Seen, "WBox:E3 WF:E3 ");
}

// The wheel turns at the focused control first (not at the form), then climbs its parents.
TEST_F(ControlFocus, TheWheelReachesTheFocusedControlAndClimbsToTheForm) {
  String Seen;
  // The last parameter is left untouched, so no handler claims the wheel and it climbs on to the
  // next parent.
  auto OnUp = [](void* D, TObject* S, TShiftState, TPoint, bool&) {
    *static_cast<String*>(D) += static_cast<TComponent*>(S)->GetName() + " ";
  };
  for (TControl* C : std::initializer_list<TControl*>{B1, Box, F, E1})
    C->SetOnMouseWheelUp(TMouseWheelUpDownEvent::Bind(OnUp, &Seen));
  B1->SetFocus();
  // The mouse rests over E1, which has a handler too; its absence from the result shows that the
  // wheel follows the focus and not the pointer.
  TestScreen().MoveMouse(E1->ClientToScreen(Point(5, 5)));
  TestScreen().Wheel(WHEEL_DELTA);
  ControlPump();
  EXPECT_EQ(Seen, "B1 Box F ");
}

}  // namespace
