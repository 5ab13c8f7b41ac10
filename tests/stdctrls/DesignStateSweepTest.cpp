// Every standard control in design state: created by name through the class registry, inserted
// into a designed form whose designer hook takes every message but the paint (and the design hit
// test the engine asks), then clicked, double-clicked, dragged, wheeled and typed at through the
// headless screen. Nothing of the control may change and none of its handlers may run: a control
// that reacts in design state would change a form the user is designing.
//
// The page control's tabs are the one documented exception (they answer CM_DESIGNHITTEST and
// switch pages at design time; the tabs family tests that). The sweep keeps the mouse off the
// tabs and checks that no control, the page control included, asks for the mouse anywhere else.

#include "StdTestSupport.h"
#include "stdctrls/StdCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// -- Counting handlers for every published event --------------------------------------------------

template <class E>
struct TCounter;
template <class R, class... A>
struct TCounter<TEvent<R(A...)>> {
  static R Code(void* AData, A...) {
    ++*static_cast<Integer*>(AData);
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

template <class E>
TMethod CountInto(Integer* ACount) {
  TMethod M;
  M.Code = reinterpret_cast<void*>(&TCounter<E>::Code);
  M.Data = ACount;
  return M;
}

// The event types the standard controls publish, by their type names.
const std::map<String, TMethod (*)(Integer*)>& CounterMakers() {
  static const std::map<String, TMethod (*)(Integer*)> Makers = {
      {"TNotifyEvent", &CountInto<TNotifyEvent>},
      {"TMouseEvent", &CountInto<TMouseEvent>},
      {"TMouseMoveEvent", &CountInto<TMouseMoveEvent>},
      {"TMouseWheelEvent", &CountInto<TMouseWheelEvent>},
      {"TMouseWheelUpDownEvent", &CountInto<TMouseWheelUpDownEvent>},
      {"TKeyEvent", &CountInto<TKeyEvent>},
      {"TKeyPressEvent", &CountInto<TKeyPressEvent>},
      {"TContextPopupEvent", &CountInto<TContextPopupEvent>},
      {"TDragOverEvent", &CountInto<TDragOverEvent>},
      {"TDragDropEvent", &CountInto<TDragDropEvent>},
      {"TStartDragEvent", &CountInto<TStartDragEvent>},
      {"TEndDragEvent", &CountInto<TEndDragEvent>},
      {"TCanResizeEvent", nullptr},  // two signatures share the name: set below by class
      {"TConstrainedResizeEvent", &CountInto<TConstrainedResizeEvent>},
      {"TScrollEvent", &CountInto<TScrollEvent>},
      {"TTabChangingEvent", &CountInto<TTabChangingEvent>},
      {"TLBGetDataEvent", &CountInto<TLBGetDataEvent>},
      {"TLBFindDataEvent", &CountInto<TLBFindDataEvent>},
  };
  return Makers;
}

// Events that painting or a virtual list's own needs run: the sweep lets paint through, so they
// may run and are not input.
bool IsPaintEvent(const String& AName) {
  static const char* Names[] = {"OnPaint",      "OnDrawItem",      "OnDrawTab",
                                "OnDrawPanel",  "OnMeasureItem",   "OnData",
                                "OnDataObject", "OnGetImageIndex", "OnHint"};
  return std::any_of(std::begin(Names), std::end(Names), [&](const char* N) { return AName == N; });
}

// Gives every input event of AControl a handler counting into ACount; returns the events it could
// not give one (an event type this table does not know).
std::vector<String> CountEvents(TControl* AControl, Integer* ACount) {
  std::vector<String> Unknown;
  for (PPropInfo P : GetPropList(AControl, TTypeKinds{tkMethod}, false)) {
    if (IsPaintEvent(P->Name) || !P->HasSetter()) continue;
    const String& Type = P->PropType->Name;
    TMethod M;
    if (Type == "TCanResizeEvent") {
      M = dynamic_cast<TSplitter*>(AControl) ? CountInto<TSplitterCanResizeEvent>(ACount)
                                             : CountInto<TCanResizeEvent>(ACount);
    } else {
      auto It = CounterMakers().find(Type);
      if (It == CounterMakers().end() || !It->second) {
        Unknown.push_back(P->Name + ": " + Type);
        continue;
      }
      M = It->second(ACount);
    }
    SetMethodProp(AControl, P->Name, M);
  }
  return Unknown;
}

// -- The hook -------------------------------------------------------------------------------------

// Takes every message but the paint and the design hit test, as a designer that owns all input
// does. While Consume is off (inserting, reading state) it takes nothing. A mouse message for
// which the control answers CM_DESIGNHITTEST nonzero is let through and counted, as the
// designer's engine lets a page control's tabs have it.
class TSweepDesigner : public TFormTestDesigner {
 public:
  bool Consume = false;
  Integer MouseLetThrough = 0;
  String FirstLetThrough;

  bool IsDesignMsg(TControl* Sender, TMessage& Message) override {
    if (!Consume || Message.Msg == WM_PAINT || Message.Msg == CM_DESIGNHITTEST) return false;
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST &&
        Sender->Perform(CM_DESIGNHITTEST, Message.WParam, Message.LParam) != 0) {
      if (MouseLetThrough++ == 0) FirstLetThrough = Sender->GetName();
      return false;
    }
    return true;
  }
};

// -- The controls ---------------------------------------------------------------------------------

// What a row fills its control with, so that input would have something to change.
enum TContent {
  ctNone,
  ctItems,
  ctLines,
  ctTabs,
  ctSheets,
  ctButtons,
  ctPanels,
  ctGroup,
  ctNeighbour
};

struct TSweepCase {
  const char* ClassName;
  // The class of the container the control goes into ("" for the form itself).
  const char* ParentClass;
  TContent Content;
  Integer Width, Height;
};

void PrintTo(const TSweepCase& ACase, std::ostream* AOut) { *AOut << ACase.ClassName; }

// Every standard control the registry knows, each in the container the framework puts it in.
const TSweepCase Cases[] = {
    {"TLabel", "", ctNone, 80, 17},
    {"TEdit", "", ctNone, 121, 21},
    {"TMemo", "", ctLines, 185, 89},
    {"TButton", "", ctNone, 75, 25},
    {"TCheckBox", "", ctNone, 97, 17},
    {"TRadioButton", "", ctNone, 113, 17},
    {"TListBox", "", ctItems, 121, 97},
    {"TComboBox", "", ctItems, 145, 21},
    {"TGroupBox", "", ctNone, 185, 105},
    {"TRadioGroup", "", ctItems, 185, 105},
    {"TPanel", "", ctNone, 185, 41},
    {"TBevel", "", ctNone, 50, 50},
    {"TShape", "", ctNone, 65, 65},
    {"TImage", "", ctNone, 105, 105},
    {"TSplitter", "TPanel", ctNeighbour, 3, 100},
    {"TScrollBox", "", ctNone, 185, 80},
    {"TScrollBar", "", ctNone, 121, 17},
    {"TSpeedButton", "", ctGroup, 23, 22},
    {"TBitBtn", "", ctNone, 75, 25},
    {"TPageControl", "", ctSheets, 289, 193},
    {"TTabSheet", "TPageControl", ctNone, 0, 0},
    {"TTabControl", "", ctTabs, 289, 193},
    {"TStatusBar", "", ctPanels, 0, 19},
    {"TToolBar", "", ctButtons, 150, 29},
    {"TToolButton", "TToolBar", ctNone, 23, 22},
};

class DesignStateSweepTest : public ::testing::TestWithParam<TSweepCase> {
 protected:
  void SetUp() override {
    Form = NewTestForm(560, 420);
    Form->SetName("Form1");
    Form->Show();
    StdPump();
    Form->SetDesigning(true);
    Hook.Form = Form;
    Form->SetDesigner(&Hook);
  }
  void TearDown() override {
    Hook.Consume = false;
    Form->SetDesigner(nullptr);
    Form->Free();
    StdPump();
  }

  TControl* Insert(const String& AClassName, TWinControl* AParent, const String& AName) {
    TComponentClass Class = FindClass(AClassName);
    auto* C = dynamic_cast<TControl*>(Class.Create(Form));
    EXPECT_NE(C, nullptr) << AClassName << " is not a control";
    if (!C) return nullptr;
    C->SetName(AName);
    C->SetParent(AParent);
    return C;
  }

  void Fill(TControl* AControl, TContent AContent) {
    auto Strings = [&](const char* AProp) {
      auto* S = dynamic_cast<TStrings*>(GetObjectProp(AControl, AProp));
      ASSERT_NE(S, nullptr) << AProp;
      for (const char* T : {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf",
                            "Hotel", "India", "Juliet"})
        S->Add(T);
    };
    switch (AContent) {
      case ctNone:
        break;
      case ctItems:
        Strings("Items");
        break;
      case ctLines:
        Strings("Lines");
        break;
      case ctTabs:
        Strings("Tabs");
        break;
      case ctSheets: {
        auto* Pages = static_cast<TPageControl*>(AControl);
        for (const char* N : {"Sheet1", "Sheet2", "Sheet3"})
          Insert("TTabSheet", Pages, String(Pages->GetName()) + N);
        Pages->SetActivePageIndex(0);
        break;
      }
      case ctButtons: {
        auto* Bar = static_cast<TWinControl*>(AControl);
        for (const char* N : {"Button1", "Button2", "Button3"}) {
          TControl* B = Insert("TToolButton", Bar, String(Bar->GetName()) + N);
          B->SetLeft(Bar->GetWidth());
          SetEnumProp(B, "Style", "tbsCheck");
        }
        break;
      }
      case ctPanels: {
        auto* Bar = static_cast<TStatusBar*>(AControl);
        for (const char* T : {"Ready", "Line 1"}) {
          TStatusPanel* P = Bar->GetPanels()->Add();
          P->SetText(T);
          P->SetWidth(100);
        }
        break;
      }
      case ctNeighbour: {
        // A panel left of the splitter, which a drag at run time would resize.
        TControl* N = Insert("TPanel", AControl->GetParent(), "Neighbour");
        N->SetAlign(alLeft);
        N->SetWidth(60);
        N->SetLeft(0);
        AControl->SetLeft(N->GetWidth() + 1);
        break;
      }
      case ctGroup:
        SetOrdProp(AControl, "GroupIndex", 1);
        SetOrdProp(AControl, "AllowAllUp", 1);
        break;
    }
  }

  // What a user would see change: the form as its file holds it, and the live state that the
  // file does not hold (selection, caret, scroll and list positions, pages, focus of a list).
  String State(TControl* AControl) {
    bool Was = Hook.Consume;
    Hook.Consume = false;
    String S = ComponentToText(Form);
    auto Add = [&](const char* AName, Int64 AValue) {
      S += String("\n") + AName + "=" + std::to_string(AValue);
    };
    Add("Text.Size", static_cast<Int64>(AControl->GetText().size()));
    if (auto* E = dynamic_cast<TCustomEdit*>(AControl)) {
      Add("SelStart", E->GetSelStart());
      Add("SelLength", E->GetSelLength());
      Add("FirstLine", E->Perform(EM_GETFIRSTVISIBLELINE, 0, 0));
    }
    if (auto* L = dynamic_cast<TCustomListBox*>(AControl)) {
      Add("ItemIndex", L->GetItemIndex());
      Add("TopIndex", L->GetTopIndex());
      Add("SelCount", L->GetSelCount());
    }
    if (auto* C = dynamic_cast<TCustomComboBox*>(AControl)) {
      Add("ItemIndex", C->GetItemIndex());
      Add("DroppedDown", C->GetDroppedDown());
      Add("SelStart", C->GetSelStart());
    }
    if (auto* B = dynamic_cast<TCustomCheckBox*>(AControl)) Add("Checked", B->GetChecked());
    if (auto* B = dynamic_cast<TRadioButton*>(AControl)) Add("Checked", B->GetChecked());
    if (auto* G = dynamic_cast<TCustomRadioGroup*>(AControl)) Add("ItemIndex", G->GetItemIndex());
    if (auto* B = dynamic_cast<TScrollBar*>(AControl)) Add("Position", B->GetPosition());
    if (auto* T = dynamic_cast<TCustomTabControl*>(AControl)) Add("TabIndex", T->GetTabIndex());
    if (auto* P = dynamic_cast<TPageControl*>(AControl))
      Add("ActivePageIndex", P->GetActivePageIndex());
    if (auto* B = dynamic_cast<TSpeedButton*>(AControl)) Add("Down", B->GetDown());
    if (auto* B = dynamic_cast<TToolButton*>(AControl)) Add("Down", B->GetDown());
    if (auto* Box = dynamic_cast<TScrollingWinControl*>(AControl)) {
      Add("HorzPosition", Box->GetHorzScrollBar()->GetPosition());
      Add("VertPosition", Box->GetVertScrollBar()->GetPosition());
    }
    Add("ScreenLeft", AControl->ClientToScreen(Point(0, 0)).x);
    Add("ScreenTop", AControl->ClientToScreen(Point(0, 0)).y);
    Add("CaptureWindow", GetCapture() != nullptr);
    Hook.Consume = Was;
    return S;
  }

  void MouseAt(TControl* AControl, POINT AClient) {
    StdMouseAt(AControl, AClient);
    StdPump();
  }
  void Button(bool ADown, TWinMouseButton AButton = wmbLeft) {
    if (ADown)
      TestScreen().PressButton(AButton);
    else
      TestScreen().ReleaseButton(AButton);
    StdPump();
  }
  void Key(BYTE AKey, std::initializer_list<BYTE> AModifiers = {}) {
    StdKeyWith(AKey, AModifiers);
    StdPump();
  }

  // Every kind of input a user gives a control, at points off a page control's tabs.
  void Storm(TControl* AControl) {
    const Integer W = AControl->GetWidth(), H = AControl->GetHeight();
    const POINT Points[] = {Point(W / 2, H / 2), Point(std::max(W - 6, 1), H / 2),
                            Point(std::min(6, W - 1), std::max(H - 6, 1))};
    for (POINT P : Points) {
      MouseAt(AControl, P);
      Button(true);
      Button(false);
      TestScreen().AdvanceClock(1000);
      // A double click.
      Button(true);
      Button(false);
      Button(true);
      Button(false);
      TestScreen().AdvanceClock(1000);
      // A right click, which would pop a context menu up.
      Button(true, wmbRight);
      Button(false, wmbRight);
      // A drag across and beyond the control.
      Button(true);
      MouseAt(AControl, Point(P.x + 15, P.y + 10));
      MouseAt(AControl, Point(P.x + W, P.y + H));
      Button(false);
      TestScreen().AdvanceClock(1000);
      TestScreen().Wheel(-2 * WHEEL_DELTA);
      StdPump();
      TestScreen().Wheel(WHEEL_DELTA);
      StdPump();
    }
    MouseAt(AControl, Points[0]);
    // The keys go to the control's window when it has one, else to the form's.
    auto* Win = dynamic_cast<TWinControl*>(AControl);
    ::SetFocus(Win ? Win->GetHandle() : Form->GetHandle());
    StdPump();
    for (BYTE K : {BYTE('A'), BYTE('Z'), BYTE('5'), BYTE(VK_LEFT), BYTE(VK_RIGHT), BYTE(VK_UP),
                   BYTE(VK_DOWN), BYTE(VK_HOME), BYTE(VK_END), BYTE(VK_NEXT), BYTE(VK_SPACE),
                   BYTE(VK_RETURN), BYTE(VK_TAB), BYTE(VK_BACK), BYTE(VK_DELETE), BYTE(VK_F4)})
      Key(K);
    Key(VK_TAB, {VK_CONTROL});
    Key(VK_DOWN, {VK_MENU});
    Key('V', {VK_CONTROL});
    Key('B', {VK_MENU});
    Key(VK_ESCAPE);
  }

  TForm* Form = nullptr;
  TSweepDesigner Hook;
  // Handlers may still run while the form goes (focus leaving it), so the count outlives the test.
  Integer Events = 0;
};

TEST_P(DesignStateSweepTest, InputTheHookTakesChangesNothing) {
  const TSweepCase& Case = GetParam();
  TWinControl* Parent = Form;
  if (*Case.ParentClass) {
    Parent = static_cast<TWinControl*>(Insert(Case.ParentClass, Form, "Host"));
    Parent->SetBounds(10, 10, 300, 200);
    if (String(Case.ParentClass) == "TPageControl") Fill(Parent, ctSheets);
  }
  TControl* C = nullptr;
  if (String(Case.ClassName) == "TTabSheet") {
    C = static_cast<TPageControl*>(Parent)->GetPages(0);
  } else {
    C = Insert(Case.ClassName, Parent, "Subject");
    ASSERT_NE(C, nullptr);
    EXPECT_TRUE(C->GetComponentState().Contains(csDesigning));
    if (Case.Width > 0) C->SetBounds(20, 20, Case.Width, Case.Height);
    Fill(C, Case.Content);
  }
  ASSERT_NE(C, nullptr);
  std::vector<String> Unknown = CountEvents(C, &Events);
  EXPECT_TRUE(Unknown.empty()) << "events without a counting handler: " << Unknown.front();
  StdPump();

  Hook.Consume = true;
  String Before = State(C);
  Storm(C);
  String After = State(C);
  Hook.Consume = false;

  EXPECT_EQ(Before, After);
  EXPECT_EQ(Events, 0) << "handlers ran in design state";
  EXPECT_EQ(Hook.MouseLetThrough, 0)
      << Hook.FirstLetThrough << " asked for the mouse at design time off a page control's tabs";
}

INSTANTIATE_TEST_SUITE_P(EveryStandardControl, DesignStateSweepTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TSweepCase>& I) {
                           return String(I.param.ClassName).substr(1);
                         });

}  // namespace
