// The message filter, one row per message: each case sends its message to a control of a form
// root designed in a panel and checks whether the control still processed it, what the designer
// reported (its events and its notifiers' focus notices, in order) and the message's result.

#include "DesignerTestSupport.h"

#include "controls/ActnList.h"
#include "controls/ShortCuts.h"
#include "designer/KVXDsgDesigner_p.h"

#include <functional>
#include <optional>

namespace {

// Sends messages to a designed control or to its root form and checks who got to see them. A table
// of cases gives for each message the target, the expected trace of designer events, whether the
// control may still process it and, where it matters, the result. The fixture binds the designer's
// and the host's events to one trace, and a notifier adds focus notices to the same text, so their
// order can be compared as a whole. The tests after the table cover a host shortcut pressed on the
// design form and the actions for closing the root.
class MessageFilterTest;

// Writes the designer's events into one trace string.
struct TFilterTrace {
  String Trace;
  // Entries are separated by one space, so "focus down(L,15,15)" also states that the focus notice
  // came before the press.
  void Add(const String& A) {
    if (!Trace.empty()) Trace += " ";
    Trace += A;
  }
  // Any button other than left and right is written as M.
  static String ButtonName(TMouseButton B) { return B == mbLeft ? "L" : B == mbRight ? "R" : "M"; }
  // Key is the virtual key code, 65 for 'A'. The handler leaves it unchanged, so the trace alone
  // does not influence what happens to the key.
  void KeyDown(TObject*, Word& Key, TShiftState) { Add(Format("keydown(%d)", {Integer(Key)})); }
  void KeyUp(TObject*, Word& Key, TShiftState) { Add(Format("keyup(%d)", {Integer(Key)})); }
  void KeyPress(TObject*, Char& Key) { Add(Format("keypress(%d)", {Integer(Key)})); }
  void MouseDown(TObject*, TMouseButton B, TShiftState S, Integer X, Integer Y) {
    // Of the shift state only ssDouble is written, as "+double" after the button; the position is
    // compared in the coordinates of the root's client area.
    Add(Format("down(%s%s,%d,%d)",
               {ButtonName(B), String(S.Contains(ssDouble) ? "+double" : ""), X, Y}));
  }
  void MouseUp(TObject*, TMouseButton B, TShiftState, Integer X, Integer Y) {
    Add(Format("up(%s,%d,%d)", {ButtonName(B), X, Y}));
  }
  void MouseMove(TObject*, TShiftState, Integer X, Integer Y) {
    Add(Format("move(%d,%d)", {X, Y}));
  }
  void Wheel(TObject*, TShiftState, Integer Delta, TPoint, bool&) {
    Add(Format("wheel(%d)", {Delta}));
  }
  void Click(TObject*) { Add("click"); }
  void DblClick(TObject*) { Add("dblclick"); }
  // The menu is not opened: the popup's own loop is not what these cases look at.
  void ContextPopup(TObject*, TPoint P, bool& Handled) {
    Add(Format("popup(%d,%d)", {P.x, P.y}));
    Handled = true;
  }
  // The action is written down as it was offered and left as it is, so the cases show what happens
  // without a handler that interferes.
  void Close(TObject*, TCloseAction& Action) { Add(Format("close(%d)", {Integer(Action)})); }
  void DragOver(TObject*, TObject*, Integer X, Integer Y, TDragState State, bool&) {
    // The last number is the drag state, which the cases expect as 0 for entering and 2 for
    // moving.
    Add(Format("dragover(%d,%d,%d)", {X, Y, Integer(State)}));
  }
  void DragDrop(TObject*, TObject*, Integer X, Integer Y) { Add(Format("drop(%d,%d)", {X, Y})); }
  // The host takes every key it is offered. A case with "host" in its trace therefore shows that
  // the filter passed the key on and that the control did not get it afterwards.
  void ShortCut(TWMKey& Msg, bool& Handled) {
    Add(Format("host(%d)", {Integer(Msg.CharCode())}));
    Handled = true;
  }
};

enum TTarget { tBox, tRoot };

// One row of the table. The last three fields have defaults, so a row can stop early; a row that
// needs Check has to fill in Result and Prepare as well, with std::nullopt and nullptr when they
// are not used.
struct TFilterCase {
  const char* Name;
  TTarget Target;
  // The message, computed when the case runs (screen points depend on the windows).
  std::function<TMessage(MessageFilterTest&)> Make;
  // True: the control never processed the message.
  bool Consumed;
  // The whole trace is compared, so an empty string means that nothing at all may be reported.
  const char* Trace;
  // Compared only when it is given; std::nullopt leaves the result open.
  std::optional<LRESULT> Result = std::nullopt;
  // Runs before the trace is cleared.
  std::function<void(MessageFilterTest&)> Prepare = nullptr;
  // Further checks after the message.
  std::function<void(MessageFilterTest&)> Check = nullptr;
};

// GoogleTest finds this function by its signature and prints the name of a case in its messages
// instead of its bytes.
void PrintTo(const TFilterCase& C, std::ostream* OS) { *OS << C.Name; }

class MessageFilterTest : public DesignerFixture,
                          public ::testing::WithParamInterface<TFilterCase> {
 public:
  void SetUp() override {
    DesignerFixture::SetUp();
    // This box stands on the host beside the design and takes the focus, so that cases can watch
    // the focus enter and leave the design form.
    Outside = TRecBox::Create(Host);
    Outside->SetName("Outside");
    Outside->SetParent(Host);
    Outside->SetAlign(alLeft);
    Outside->SetWidth(80);
    MakeFormRoot();
    Designer->SetOnKeyDown(TKeyEvent::Bind<&TFilterTrace::KeyDown>(&T));
    Designer->SetOnKeyUp(TKeyEvent::Bind<&TFilterTrace::KeyUp>(&T));
    Designer->SetOnKeyPress(TKeyPressEvent::Bind<&TFilterTrace::KeyPress>(&T));
    Designer->SetOnMouseDown(TMouseEvent::Bind<&TFilterTrace::MouseDown>(&T));
    Designer->SetOnMouseUp(TMouseEvent::Bind<&TFilterTrace::MouseUp>(&T));
    Designer->SetOnMouseMove(TMouseMoveEvent::Bind<&TFilterTrace::MouseMove>(&T));
    Designer->SetOnMouseWheel(TMouseWheelEvent::Bind<&TFilterTrace::Wheel>(&T));
    Designer->SetOnClick(TNotifyEvent::Bind<&TFilterTrace::Click>(&T));
    Designer->SetOnDblClick(TNotifyEvent::Bind<&TFilterTrace::DblClick>(&T));
    Designer->SetOnContextPopup(TContextPopupEvent::Bind<&TFilterTrace::ContextPopup>(&T));
    Designer->SetOnDesignFormClose(TCloseEvent::Bind<&TFilterTrace::Close>(&T));
    Designer->SetOnDragOver(TDragOverEvent::Bind<&TFilterTrace::DragOver>(&T));
    Designer->SetOnDragDrop(TDragDropEvent::Bind<&TFilterTrace::DragDrop>(&T));
    // This is the host form's own shortcut event, not one of the designer's; it shows which keys
    // the filter hands on to the host.
    Host->SetOnShortCut(TShortCutEvent::Bind<&TFilterTrace::ShortCut>(&T));
    ShowHost();
    Designer->SetActive(true);
    TestPump();
    // The focus starts outside the design, so a press that focuses the design form shows.
    Outside->SetFocus();
    TestPump();
    // Spy's notices go into the same trace.
    Spy->OnActiveChanged = nullptr;
  }

  HWND Wnd(TTarget A) const { return A == tBox ? Box->GetHandle() : Root->GetHandle(); }
  // Asks the target's own record of messages. The cast is unchecked and relies on MakeFormRoot
  // having made the root a TRecForm.
  bool TargetSaw(TTarget A, UINT AMsg) const {
    return A == tBox ? Box->Saw(AMsg) : static_cast<TRecForm*>(Root)->Saw(AMsg);
  }
  // Both records are emptied, because creating, showing and focusing the windows has already left
  // messages in them.
  void ClearSeen() {
    Box->Seen.clear();
    static_cast<TRecForm*>(Root)->Seen.clear();
  }
  POINT RootScreen(int AX, int AY) const { return TestToScreen(Root->GetHandle(), POINT{AX, AY}); }
  // The designer trace, with the notifiers' focus notices where they came.
  String Trace() const { return T.Trace; }

  TFilterTrace T;
  TRecBox* Outside = nullptr;
  // A drag message carries the address of this record in its LParam, so the record has to outlive
  // the lambda that fills it; a local there would be gone before the message is sent.
  TDragRec Drag;
};

// A spy that writes its focus notices into the test's trace.
class TFocusToTrace : public IKVXDesignerNotifier {
  DECLARE_CLASS(TFocusToTrace, IKVXDesignerNotifier)
 public:
  // Has to be set before the notifier is registered, since Focus writes through it without a
  // check.
  TFilterTrace* T = nullptr;
  void Focus(TKVXCustomDesigner*) override { T->Add("focus"); }
  // Activation is left out of the trace, so only focus notices mix with the events.
  void ActiveChanged(TKVXCustomDesigner*) override {}
};
DEFINE_CLASS(TFocusToTrace, "MessageFilterTest") {}

TMessage Msg(UINT AMsg, WPARAM AW = 0, LPARAM AL = 0) {
  TMessage M;
  M.Msg = AMsg;
  M.WParam = AW;
  M.LParam = AL;
  return M;
}

// For messages that do not depend on the windows: the numbers are copied into the lambda and the
// fixture is not used.
std::function<TMessage(MessageFilterTest&)> Fixed(UINT AMsg, WPARAM AW = 0, LPARAM AL = 0) {
  return [=](MessageFilterTest&) { return Msg(AMsg, AW, AL); };
}

// A point in the box's client area: (5, 5) is (15, 15) of the root's client area.
const LPARAM BoxPoint = MAKELPARAM(5, 5);

TEST_P(MessageFilterTest, WhatTheControlAndTheDesignerSee) {
  const TFilterCase& C = GetParam();
  // The notifier is registered after SetUp and taken off again before it is freed, so that the
  // provider does not keep a pointer to a freed object.
  TFocusToTrace* FocusSpy = TFocusToTrace::Create();
  FocusSpy->T = &T;
  Provider->GetNotifiers()->RegisterNotifier(FocusSpy);
  // Prepare runs before the trace and the records are cleared, so what it causes does not count. A
  // press made there can set the stage for a release without showing up itself.
  if (C.Prepare) C.Prepare(*this);
  T.Trace.clear();
  ClearSeen();
  // A case whose message the window system makes itself (focus, positions) makes it in Make and
  // looks at the control in Check.
  TMessage M = C.Make(*this);
  // WM_NULL means that Make has already done everything. Nothing is sent then, and Target,
  // Consumed and Result play no part; the row's Check has to look at the control itself.
  if (M.Msg != WM_NULL) {
    LRESULT R = SendMessage(Wnd(C.Target), M.Msg, M.WParam, M.LParam);
    // The record is asked for the very message that was sent, so a consumed message must have left
    // no entry there.
    EXPECT_EQ(TargetSaw(C.Target, M.Msg), !C.Consumed);
    if (C.Result) {
      EXPECT_EQ(R, *C.Result);
    }
  }
  // Trace and Check both come before the pump: effects of posted messages are not part of the
  // expected trace, and a Check can still find a posted message in the queue.
  EXPECT_EQ(Trace(), C.Trace);
  if (C.Check) C.Check(*this);
  TestPump();
  Provider->GetNotifiers()->UnregisterNotifier(FocusSpy);
  FocusSpy->Free();
}

// The cases in the order of the filter's table.
const TFilterCase Cases[] = {
    {"SelectionUpdate", tBox,
     [](MessageFilterTest& F) {
       // The box is turned into a TControl pointer before it becomes a number, because the address
       // of a base class can differ from that of the whole object.
       return Msg(KVX_RM_DsgnrSCUpd(), reinterpret_cast<WPARAM>(static_cast<TControl*>(F.Box)), 0);
     },
     false, ""},
    {"Sizing", tBox, [](MessageFilterTest&) { return Msg(KVX_RM_DsgnrSizing(), 0, 0); }, true,
     "focus"},
    {"SizeOfTheRoot", tRoot, Fixed(WM_SIZE, 0, MAKELPARAM(400, 300)), false, ""},
    {"SizeOfAControl", tBox, Fixed(WM_SIZE, 0, MAKELPARAM(100, 50)), false, ""},
    {"SetFocusOfTheRoot", tRoot, Fixed(WM_SETFOCUS), true, "", std::nullopt, nullptr,
     [](MessageFilterTest& F) {
       // The message alone does not move the focus: the design form is not focused.
       EXPECT_FALSE(F.Designer->GetFocused());
     }},
    {"SetFocusReal", tRoot,
     [](MessageFilterTest& F) {
       ::SetFocus(F.Root->GetHandle());
       // The focus has really been moved by the window system, which sends the message itself, so
       // nothing is left to send.
       return Msg(WM_NULL);
     },
     true, "focus", std::nullopt, nullptr,
     [](MessageFilterTest& F) {
       // The form does not process the message, yet the designer counts as focused: the filter
       // keeps it and reports the focus itself.
       EXPECT_FALSE(static_cast<TRecForm*>(F.Root)->Saw(WM_SETFOCUS));
       EXPECT_TRUE(F.Designer->GetFocused());
       // The host form counts the panel as its focused control.
       EXPECT_EQ(F.Host->GetActiveControl(), F.Panel);
     }},
    {"KillFocus", tRoot,
     [](MessageFilterTest& F) {
       ::SetFocus(F.Outside->GetHandle());
       // Prepare has put the focus on the root, so moving it to the outside box makes the window
       // system send WM_KILLFOCUS to the root. Losing the focus is expected to leave no trace
       // entry.
       return Msg(WM_NULL);
     },
     true, "", std::nullopt, [](MessageFilterTest& F) { ::SetFocus(F.Root->GetHandle()); },
     [](MessageFilterTest& F) {
       EXPECT_FALSE(static_cast<TRecForm*>(F.Root)->Saw(WM_KILLFOCUS));
       EXPECT_FALSE(F.Designer->GetFocused());
     }},
    {"CloseTheRoot", tRoot, Fixed(WM_CLOSE), true, "close(1)", std::nullopt, nullptr,
     [](MessageFilterTest& F) { EXPECT_FALSE(IsWindowVisible(F.Root->GetHandle())); }},
    {"CloseAControl", tBox, Fixed(WM_CLOSE), true, ""},
    {"CancelMode", tBox, Fixed(WM_CANCELMODE), false, ""},
    {"SetCursor", tBox, Fixed(WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), true, "",
     std::nullopt, nullptr,
     [](MessageFilterTest&) { EXPECT_EQ(TestScreen().CursorId(), IDC_ARROW); }},
    {"WindowPosChanged", tBox,
     [](MessageFilterTest& F) {
       // The box moves from (10, 10) to (20, 20); without a change of place or size there would be
       // no message to look at.
       F.Box->SetBounds(20, 20, 100, 50);
       return Msg(WM_NULL);
     },
     true, "", std::nullopt, nullptr,
     [](MessageFilterTest& F) {
       // The control does process the message here, and the filter only adds a message of its own.
       EXPECT_TRUE(F.Box->Saw(WM_WINDOWPOSCHANGED));
       MSG Posted{};
       // The filter's answer is posted to the root and not sent, so it is looked for in the queue.
       // Both ends of the range name the same message, which keeps others from being taken
       // instead.
       ASSERT_TRUE(PeekMessage(&Posted, F.Root->GetHandle(), KVX_RM_DsgnrSCUpd(),
                               KVX_RM_DsgnrSCUpd(), PM_REMOVE));
       // Compared as a TControl pointer, the form in which the address has to arrive.
       EXPECT_EQ(Posted.wParam, reinterpret_cast<WPARAM>(static_cast<TControl*>(F.Box)));
     }},
    {"ContextMenu", tBox, Fixed(WM_CONTEXTMENU, 0, MAKELPARAM(300, 200)), true, "popup(300,200)",
     1},
    {"ContextMenuFromTheKeyboard", tBox, Fixed(WM_CONTEXTMENU, 0, MAKELPARAM(0xFFFF, 0xFFFF)), true,
     "popup(-1,-1)", 1},
    {"HitTestInTheClientArea", tRoot,
     [](MessageFilterTest& F) { return Msg(WM_NCHITTEST, 0, PointToLParam(F.RootScreen(5, 5))); },
     true, "", HTCLIENT},
    {"HitTestOnTheCaption", tRoot,
     [](MessageFilterTest& F) { return Msg(WM_NCHITTEST, 0, PointToLParam(F.RootScreen(5, -10))); },
     true, "", HTTRANSPARENT},
    {"HitTestOfAControl", tBox,
     [](MessageFilterTest& F) {
       // Hit tests carry screen coordinates. Unlike the root, whose hit tests the filter answers
       // itself, an ordinary control gets to answer its own.
       return Msg(WM_NCHITTEST, 0, PointToLParam(TestToScreen(F.Box->GetHandle(), {5, 5})));
     },
     false, ""},
    {"CaptionPress", tRoot, Fixed(WM_NCLBUTTONDOWN, HTCAPTION), true, ""},
    {"CloseButtonRelease", tRoot, Fixed(WM_NCLBUTTONUP, HTCLOSE), true, ""},
    {"SystemMenuDoubleClick", tRoot, Fixed(WM_NCLBUTTONDBLCLK, HTSYSMENU), true, ""},
    {"MinimiseRightPress", tRoot, Fixed(WM_NCRBUTTONDOWN, HTREDUCE), true, ""},
    {"MaximiseMiddlePress", tRoot, Fixed(WM_NCMBUTTONDOWN, HTZOOM), true, ""},
    {"HelpButtonMiddleDoubleClick", tRoot, Fixed(WM_NCMBUTTONDBLCLK, HTHELP), true, ""},
    {"MenuBarRightRelease", tRoot, Fixed(WM_NCRBUTTONUP, HTMENU), true, ""},
    // (Releases: a press the frame handles would start the window system's own sizing loop.)
    {"BorderRelease", tRoot, Fixed(WM_NCLBUTTONUP, HTLEFT), false, ""},
    {"CaptionReleaseOnAControl", tBox, Fixed(WM_NCLBUTTONUP, HTCAPTION), false, ""},
    {"KeyDown", tBox, Fixed(WM_KEYDOWN, 'A', 1), true, "keydown(65)"},
    {"SysKeyDown", tBox, Fixed(WM_SYSKEYDOWN, 'A', 1 | (1 << 29)), true, "keydown(65)"},
    {"KeyUp", tBox, Fixed(WM_KEYUP, 'A', 1), true, "keyup(65)"},
    {"SysKeyUp", tBox, Fixed(WM_SYSKEYUP, 'A', 1 | (1 << 29)), true, "keyup(65)"},
    {"Char", tBox, Fixed(WM_CHAR, 'a', 1), true, "keypress(97)"},
    {"SysChar", tBox, Fixed(WM_SYSCHAR, 'a', 1 | (1 << 29)), false, ""},
    {"DeadChar", tBox, Fixed(WM_DEADCHAR, '^', 1), true, ""},
    {"SysDeadChar", tBox, Fixed(WM_SYSDEADCHAR, '^', 1), true, ""},
    {"Keyboard264", tBox, Fixed(264), true, ""},
    {"UniChar", tBox, Fixed(WM_UNICHAR, 'a', 0), true, ""},
    {"MouseMove", tBox, Fixed(WM_MOUSEMOVE, 0, BoxPoint), true, "move(15,15)"},
    {"LeftRelease", tBox, Fixed(WM_LBUTTONUP, 0, BoxPoint), true, "up(L,15,15)"},
    {"LeftReleaseAfterAPress", tBox, Fixed(WM_LBUTTONUP, 0, BoxPoint), true, "click up(L,15,15)",
     std::nullopt,
     [](MessageFilterTest& F) {
       // The press belongs to the preparation and its entries are cleared. The release alone then
       // gives "click up(L,15,15)", with the click first, while a release without a press gives no
       // click.
       SendMessage(F.Box->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, BoxPoint);
     }},
    {"RightRelease", tBox, Fixed(WM_RBUTTONUP, 0, BoxPoint), true, "up(R,15,15) popup(700,500)", 1,
     [](MessageFilterTest&) { SetCursorPos(700, 500); }},
    {"MiddleRelease", tBox, Fixed(WM_MBUTTONUP, 0, BoxPoint), true, "up(M,15,15)"},
    {"Wheel", tBox, Fixed(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(300, 200)), true,
     "wheel(120)"},
    {"LeftPress", tBox, Fixed(WM_LBUTTONDOWN, MK_LBUTTON, BoxPoint), true, "focus down(L,15,15)",
     std::nullopt, nullptr,
     [](MessageFilterTest& F) {
       // The press selects the control under it.
       ASSERT_EQ(F.Selection->GetCount(), 1);
       EXPECT_EQ(F.Selection->GetItem(0), F.Box);
       // The outside box had the focus before, so the press itself must have brought the focus to
       // the design form.
       EXPECT_TRUE(F.Designer->GetFocused());
     }},
    {"LeftDoubleClick", tBox, Fixed(WM_LBUTTONDBLCLK, MK_LBUTTON, BoxPoint), true,
     "focus dblclick down(L+double,15,15)"},
    {"RightPress", tBox, Fixed(WM_RBUTTONDOWN, MK_RBUTTON, BoxPoint), true, "focus down(R,15,15)"},
    {"RightDoubleClick", tBox, Fixed(WM_RBUTTONDBLCLK, MK_RBUTTON, BoxPoint), true,
     "focus down(R+double,15,15)"},
    {"MiddlePress", tBox, Fixed(WM_MBUTTONDOWN, MK_MBUTTON, BoxPoint), true, "focus down(M,15,15)"},
    {"MiddleDoubleClick", tBox, Fixed(WM_MBUTTONDBLCLK, MK_MBUTTON, BoxPoint), true,
     "focus down(M+double,15,15)"},
    {"XButtonDown", tBox, Fixed(WM_XBUTTONDOWN, 0, BoxPoint), true, ""},
    {"XButtonUp", tBox, Fixed(WM_XBUTTONUP, 0, BoxPoint), true, ""},
    {"XButtonDoubleClick", tBox, Fixed(WM_XBUTTONDBLCLK, 0, BoxPoint), true, ""},
    {"HorizontalWheel", tBox, Fixed(WM_MOUSEHWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(300, 200)), true,
     ""},
    {"DragMove", tBox,
     [](MessageFilterTest& F) {
       // Each drag case starts from a fresh record, so that nothing set for it comes from anywhere
       // else.
       F.Drag = TDragRec();
       // The record holds a screen position, and the event has to report it relative to the root:
       // (30, 40), not (20, 30) as seen from the box at (10, 10).
       F.Drag.Pos = TPoint{F.RootScreen(30, 40).x, F.RootScreen(30, 40).y};
       F.Drag.Target = F.Box;
       return Msg(CM_DRAG, dmDragMove, reinterpret_cast<LPARAM>(&F.Drag));
     },
     true, "dragover(30,40,2)", 1},
    {"DragEnter", tBox,
     [](MessageFilterTest& F) {
       F.Drag = TDragRec();
       // This point lies outside the box although the message goes to the box; the reported
       // position comes from the record alone.
       F.Drag.Pos = TPoint{F.RootScreen(1, 2).x, F.RootScreen(1, 2).y};
       F.Drag.Target = F.Box;
       return Msg(CM_DRAG, dmDragEnter, reinterpret_cast<LPARAM>(&F.Drag));
     },
     true, "dragover(1,2,0)", 1},
    {"DragDrop", tBox,
     [](MessageFilterTest& F) {
       F.Drag = TDragRec();
       // A drop is reported with its position and without a state, and the message returns 0,
       // unlike entering and moving, which return 1.
       F.Drag.Pos = TPoint{F.RootScreen(7, 8).x, F.RootScreen(7, 8).y};
       F.Drag.Target = F.Box;
       return Msg(CM_DRAG, dmDragDrop, reinterpret_cast<LPARAM>(&F.Drag));
     },
     true, "drop(7,8)", 0},
    {"DragWithoutTarget", tBox,
     [](MessageFilterTest& F) {
       // The record names no target. The message is still kept from the control, but no event
       // follows and the result is 0.
       F.Drag = TDragRec();
       return Msg(CM_DRAG, dmDragMove, reinterpret_cast<LPARAM>(&F.Drag));
     },
     true, "", 0},
    {"DockingDrag", tBox,
     [](MessageFilterTest& F) {
       F.Drag = TDragRec();
       F.Drag.Target = F.Box;
       // A target is set, so the docking flag alone makes the difference: the drag is kept from
       // the control and not reported.
       F.Drag.Docking = true;
       return Msg(CM_DRAG, dmDragMove, reinterpret_cast<LPARAM>(&F.Drag));
     },
     true, "", 0},
    {"DragFindTarget", tBox,
     [](MessageFilterTest& F) {
       F.Drag = TDragRec();
       F.Drag.Target = F.Box;
       return Msg(CM_DRAG, dmFindTarget, reinterpret_cast<LPARAM>(&F.Drag));
     },
     true, "", std::nullopt, nullptr,
     [](MessageFilterTest& F) {
       // The expected result is the root's address, which is not known when the table is built, so
       // it cannot stand in the Result column. The message is sent a second time to get at it.
       EXPECT_EQ(SendMessage(F.Box->GetHandle(), CM_DRAG, dmFindTarget,
                             reinterpret_cast<LPARAM>(&F.Drag)),
                 reinterpret_cast<LRESULT>(static_cast<TControl*>(F.Root)));
     }},
    {"KeyNotifyGoesToTheHost", tBox, Fixed(CN_KEYDOWN, 'C', 1), true, "host(67)"},
    {"CharNotifyGoesToTheHost", tBox, Fixed(CN_CHAR, 'c', 1), false, ""},
    {"SysKeyNotifyGoesToTheHost", tBox, Fixed(CN_SYSKEYDOWN, 'C', 1 | (1 << 29)), true, "host(67)"},
    {"TabNeverGoesToTheHost", tBox, Fixed(CN_KEYDOWN, VK_TAB, 1), false, ""},
    {"ArrowNeverGoesToTheHost", tBox, Fixed(CN_KEYDOWN, VK_LEFT, 1), false, ""},
    {"AnythingElse", tBox, Fixed(WM_USER + 5), false, ""},
};

// A separate fixture without parameters, because a TEST_F on the parameterised one would have no
// case to read.
class MessageFilterTest_Plain : public DesignerFixture {};

// The case name becomes the end of the test's name, so names have to be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, MessageFilterTest, ::testing::ValuesIn(Cases),
                         [](const auto& AInfo) { return String(AInfo.param.Name); });

// A shortcut of the host's action list reaches it from the design form; the designer's own
// key commands keep Tab and the arrows.
struct TRunCount {
  Integer Runs = 0;
  void Run(TObject*) { ++Runs; }
};

TEST_F(MessageFilterTest_Plain, AHostActionShortCutRunsFromTheDesignForm) {
  MakeFormRoot();
  // List and action belong to the host form and not to the designed form, so the shortcut has to
  // find its way out of the design.
  auto* List = TActionList::Create(Host);
  auto* Copy = TAction::Create(Host);
  TRunCount Count;
  Copy->SetOnExecute(TNotifyEvent::Bind<&TRunCount::Run>(&Count));
  Copy->SetActionList(List);
  Copy->SetShortCut(ShortCut('C', {ssCtrl}));
  ShowHost();
  Designer->SetActive(true);
  // The click gives the design form the focus; the keys below go to whatever window has it.
  TestClick(Box->GetHandle(), POINT{5, 5});
  ASSERT_TRUE(Designer->GetFocused());
  String Keys;
  // The handler is a plain function without captures and gets the string through its data pointer,
  // so Keys has to live as long as the handler can be called.
  Designer->SetOnKeyDown(TKeyEvent::Bind(
      +[](void* AData, TObject*, Word& Key, TShiftState) {
        *static_cast<String*>(AData) += Format("%d ", {Integer(Key)});
      },
      &Keys));
  // Ctrl is held down while C is pressed, so the key arrives as the shortcut set above.
  TestScreen().KeyDown(VK_CONTROL);
  TestScreen().Key('C');
  TestScreen().KeyUp(VK_CONTROL);
  Application->ProcessMessages();
  EXPECT_EQ(Count.Runs, 1);
  // The shortcut was used up by the host: the designer heard only the Ctrl key.
  EXPECT_EQ(Keys, "17 ");
  Keys.clear();
  // Tab is not offered to the host's shortcuts but goes to the designer as key 9, and the action
  // does not run again.
  TestScreen().Key(VK_TAB);
  Application->ProcessMessages();
  EXPECT_EQ(Keys, "9 ");
  EXPECT_EQ(Count.Runs, 1);
}

// The root form of the filter: a root that is the application's main form ends the application
// when it is closed; another one is hidden unless the handler changes the action.
class FilterCloseTest : public DesignerFixture {};

TEST_F(FilterCloseTest, TheCloseActionDecides) {
  MakeFormRoot();
  ShowHost();
  Designer->SetActive(true);
  TestPump();
  // A minimised window still counts as visible for IsWindowVisible, so only caHide is expected to
  // give false here.
  const struct {
    TCloseAction Set;
    bool Visible;
  } Cases[] = {{caNone, true}, {caMinimize, true}, {caHide, false}};
  // Static, so that the handler without captures can read it; changing it later changes what the
  // handler answers.
  static TCloseAction Want;
  for (const auto& C : Cases) {
    // Each round starts with the window shown, whatever the round before did to it.
    ShowWindow(Root->GetHandle(), SW_SHOW);
    Want = C.Set;
    Designer->SetOnDesignFormClose(TCloseEvent::Bind(
        +[](void*, TObject*, TCloseAction& A) { A = Want; }, nullptr));
    // The message is sent and not posted, so the action has been carried out when the call
    // returns.
    SendMessage(Root->GetHandle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(IsWindowVisible(Root->GetHandle()) != 0, C.Visible) << Integer(C.Set);
  }
  // caFree releases the root: the module hears it, the designer goes inactive.
  Want = caFree;
  // The handler from the loop is still in place and now answers caFree. The fixture's pointers to
  // the form and its box are cleared before the form goes, so that nothing later reaches freed
  // objects; Going serves only to get the window handle for this one message.
  TWinControl* Going = Root;
  Root = nullptr;
  Box = nullptr;
  SendMessage(Going->GetHandle(), WM_CLOSE, 0, 0);
  // Work that closing has left in the queue is done before the module and the designer are
  // checked.
  TestPump();
  EXPECT_EQ(Module->GetRoot(), nullptr);
  EXPECT_FALSE(Designer->GetActive());
}

}  // namespace
