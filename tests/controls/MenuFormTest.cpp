// A form's main menu: the menu bar on the form's window driven by keys (Alt+letter, arrows, Enter,
// Escape) and the mouse, the sub-menus' popup events and action updates before they show, the
// application's hint while an item is highlighted, shortcuts through the key path of a focused
// control (popup menus, main menu, disabled items, actions and their updates), the bar following
// the items, and freeing in both orders.

#include <gtest/gtest.h>
#include "MenuTestSupport.h"

#include "FormsTestSupport.h"
#include "controls/Menus.h"

#include <vector>

namespace {

// What the handlers of a test saw: item names for clicks, "run(x)" / "update(x)" for actions,
// "key(X)" for keys that reached the focused box, "short(X)" for the form's OnShortCut.
struct TMenuSink {
  String Trace;
  String Hints;
  bool DisableOnUpdate = false;
  bool TakeShortCuts = false;
  void Add(const String& S) {
    if (!Trace.empty()) Trace += " ";
    Trace += S;
  }
  void Click(TObject* Sender) { Add(static_cast<TComponent*>(Sender)->GetName()); }
  void Run(TObject* Sender) { Add("run(" + static_cast<TComponent*>(Sender)->GetName() + ")"); }
  void Update(TObject* Sender) {
    auto* A = static_cast<TCustomAction*>(Sender);
    Add("update(" + A->GetName() + ")");
    A->SetEnabled(!DisableOnUpdate);
  }
  // The modifier keys themselves have no text and are left out.
  void KeyDown(TObject*, Word& Key, TShiftState Shift) {
    // Alt+letter reaches the control too before it opens the bar; that is not what is traced.
    if (!Shift.Contains(ssAlt) && !ShortCutToText(Key).empty())
      Add("key(" + ShortCutToText(Key) + ")");
  }
  void ShortCut(TWMKey& Msg, bool& Handled) {
    if (!TakeShortCuts || ShortCutToText(Msg.CharCode()).empty()) return;
    Add("short(" + ShortCutToText(Msg.CharCode()) + ")");
    Handled = true;
  }
  void Hint(TObject*) { Hints += "[" + Application->GetHint() + "]"; }
};

class MenuFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = NewTestForm(500, 300);
    Form->SetCaption("Menus");
    Box = TFormTestBox::Create(Form);
    Box->SetName("Box");
    Box->SetParent(Form);
    Box->SetBounds(10, 10, 120, 40);
    Box->SetOnKeyDown(TKeyEvent::Bind<&TMenuSink::KeyDown>(&Sink));
    Main = TMainMenu::Create(Form);
    Main->SetName("MainMenu1");
    File = AddItem(Main->GetItems(), "File1", "&File");
    New = AddItem(File, "New1", "&New", "Ctrl+N");
    New->SetHint("New|Makes a new layout");
    Open = AddItem(File, "Open1", "&Open...", "Ctrl+O");
    Open->SetHint("Opens a layout");
    AddItem(File, "N1", "-");
    Recent = AddItem(File, "Recent1", "&Recent");
    AddItem(Recent, "One1", "&One");
    AddItem(Recent, "Two1", "&Two");
    Exit = AddItem(File, "Exit1", "E&xit", "Ctrl+Q");
    Exit->SetEnabled(false);
    Edit = AddItem(Main->GetItems(), "Edit1", "&Edit");
    Undo = AddItem(Edit, "Undo1", "&Undo");
    Cut = AddItem(Edit, "Cut1", "Cu&t", "Ctrl+T");
    Help = AddItem(Main->GetItems(), "Help1", "&Help");
    Help->SetHint("Help|Shows the help");
    // Undo runs an action of the form's list.
    TActionList* List = TActionList::Create(Form);
    UndoAction = TAction::Create(Form);
    UndoAction->SetName("actUndo");
    UndoAction->SetCaption("&Undo");
    UndoAction->SetShortCut(TextToShortCut("Ctrl+Z"));
    UndoAction->SetOnExecute(TNotifyEvent::Bind<&TMenuSink::Run>(&Sink));
    UndoAction->SetOnUpdate(TNotifyEvent::Bind<&TMenuSink::Update>(&Sink));
    UndoAction->SetActionList(List);
    Undo->SetAction(UndoAction);
    Form->SetMenu(Main);
    Form->Show();
    Box->SetFocus();
    AppPump();
    ASSERT_EQ(Screen->GetActiveControl(), Box);
    W = Form->GetHandle();
    Sink.Trace.clear();
  }
  void TearDown() override {
    if (Form) Form->Free();
    TestScreen().ClearSteps();
  }

  TMenuItem* AddItem(TMenuItem* AParent, const String& AName, const String& ACaption,
                     const String& AShortCut = "") {
    TMenuItem* I = TMenuItem::Create(Form);
    I->SetName(AName);
    I->SetCaption(ACaption);
    I->SetShortCut(TextToShortCut(AShortCut));
    I->SetOnClick(TNotifyEvent::Bind<&TMenuSink::Click>(&Sink));
    AParent->Add(I);
    return I;
  }
  // Keys through the application's loop, so that the key path (IsKeyMsg) sees them.
  static void Press(BYTE AKey, const std::vector<BYTE>& AModifiers = {}) {
    for (BYTE M : AModifiers) TestScreen().KeyDown(M);
    TestScreen().Key(AKey);
    for (auto It = AModifiers.rbegin(); It != AModifiers.rend(); ++It) TestScreen().KeyUp(*It);
    AppPump();
  }
  static void Step(std::function<void()> AStep) { TestScreen().PushStep(std::move(AStep)); }
  static POINT Center(const RECT& R) {
    return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
  }
  POINT BarEntry(Integer AIndex) const {
    RECT R{};
    EXPECT_TRUE(GetMenuItemRect(W, GetMenu(W), static_cast<UINT>(AIndex), &R));
    return Center(R);
  }
  static POINT ItemOf(TMenuItem* AItem) {
    RECT R{};
    EXPECT_TRUE(GetMenuItemRect(nullptr, AItem->GetParent()->GetHandle(),
                                static_cast<UINT>(AItem->GetMenuIndex()), &R))
        << AItem->GetName() << " does not show";
    return Center(R);
  }
  static void ClickAt(POINT AScreen) {
    TestScreen().MoveMouse(AScreen);
    TestScreen().PressButton();
    TestScreen().ReleaseButton();
  }

  TMenuSink Sink;
  TForm* Form = nullptr;
  TFormTestBox* Box = nullptr;
  TMainMenu* Main = nullptr;
  TMenuItem *File = nullptr, *New = nullptr, *Open = nullptr, *Recent = nullptr, *Exit = nullptr;
  TMenuItem *Edit = nullptr, *Undo = nullptr, *Cut = nullptr, *Help = nullptr;
  TAction* UndoAction = nullptr;
  HWND W = nullptr;
};

TEST_F(MenuFormTest, TheFormShowsTheMenuAsItsBar) {
  HMENU Bar = GetMenu(W);
  ASSERT_EQ(Bar, Main->GetHandle());
  ASSERT_EQ(GetMenuItemCount(Bar), 3);
  char Text[32] = {};
  GetMenuString(Bar, 0, Text, sizeof(Text), MF_BYPOSITION);
  EXPECT_STREQ(Text, "&File");
  EXPECT_EQ(GetSubMenu(Bar, 0), File->GetHandle());
  // Shortcut texts show in drop-downs, not on the bar.
  GetMenuString(File->GetHandle(), 0, Text, sizeof(Text), MF_BYPOSITION);
  EXPECT_STREQ(Text, "&New\tCtrl+N");
  // The bar takes its row above the client area (the caption is the desktop's frame, outside the
  // window's rectangle).
  RECT WR;
  GetWindowRect(W, &WR);
  POINT Origin = Form->ClientToScreen(Point(0, 0));
  EXPECT_EQ(Origin.y - WR.top, GetSystemMetrics(SM_CYMENU));
  // The bar follows the items.
  TMenuItem* View = AddItem(Main->GetItems(), "View1", "&View");
  View->SetMenuIndex(1);
  EXPECT_EQ(GetMenuItemCount(Bar), 4);
  GetMenuString(Bar, 1, Text, sizeof(Text), MF_BYPOSITION);
  EXPECT_STREQ(Text, "&View");
  View->SetVisible(false);
  EXPECT_EQ(GetMenuItemCount(Bar), 3);
  // A new window (the form's handle made again) gets the bar again.
  Form->RecreateWnd();
  W = Form->GetHandle();
  ASSERT_NE(GetMenu(W), nullptr);
  EXPECT_EQ(GetMenuItemCount(GetMenu(W)), 3);
  EXPECT_EQ(GetMenu(W), Main->GetHandle());
  // Another menu replaces the bar; none removes it and gives the row to the client area.
  TMainMenu* Other = TMainMenu::Create(Form);
  AddItem(Other->GetItems(), "Only1", "&Only");
  Form->SetMenu(Other);
  EXPECT_EQ(GetMenu(W), Other->GetHandle());
  // The former menu no longer touches the window.
  AddItem(Main->GetItems(), "Late1", "&Late");
  EXPECT_EQ(GetMenu(W), Other->GetHandle());
  Integer Height = Form->GetClientHeight();
  Form->SetMenu(nullptr);
  EXPECT_EQ(GetMenu(W), nullptr);
  EXPECT_EQ(Form->GetClientHeight(), Height + GetSystemMetrics(SM_CYMENU));
  Form->SetMenu(Main);
  EXPECT_EQ(GetMenu(W), Main->GetHandle());
}

struct TKeyCase {
  const char* Name;
  char Letter;            // with Alt
  std::vector<int> Keys;  // in the menu loop, one step each: virtual keys, -'c' types c
  const char* Trace;
};

TEST_F(MenuFormTest, AltLetterArrowsEnterAndEscapeRunTheRightItem) {
  const TKeyCase Cases[] = {
      {"Alt+F opens File at its first item", 'F', {VK_RETURN}, "File1 New1"},
      {"Down moves on", 'F', {VK_DOWN, VK_RETURN}, "File1 Open1"},
      {"a letter runs its item", 'F', {-'o'}, "File1 Open1"},
      {"a letter opens a sub-menu, another runs in it", 'F', {-'r', -'t'}, "File1 Recent1 Two1"},
      {"Right goes to the next entry",
       'F',
       {VK_RIGHT, VK_DOWN, VK_RETURN},
       "File1 Edit1 update(actUndo) Cut1"},
      {"Enter on a disabled item does nothing",
       'F',
       {VK_UP, VK_RETURN, VK_ESCAPE, VK_ESCAPE},
       "File1"},
      {"Escape closes one level at a time", 'F', {VK_ESCAPE, VK_ESCAPE}, "File1"},
      {"an entry without sub-items runs at once", 'H', {}, "Help1"},
  };
  for (const TKeyCase& C : Cases) {
    Sink.Trace.clear();
    for (int K : C.Keys) {
      if (K < 0) {
        String Text(1, static_cast<char>(-K));
        Step([Text] { TestScreen().TypeText(Text); });
      } else {
        Step([K] { TestScreen().Key(static_cast<BYTE>(K)); });
      }
    }
    Press(static_cast<BYTE>(C.Letter), {VK_MENU});
    EXPECT_EQ(Sink.Trace, C.Trace) << C.Name;
    EXPECT_EQ(TestScreen().PendingSteps(), 0u) << C.Name;
    TestScreen().ClearSteps();
    EXPECT_EQ(GetCapture(), nullptr) << C.Name;
    EXPECT_EQ(MenuWindowOf(File->GetHandle()), nullptr) << C.Name;
  }
  // The keys that the menus took did not reach the focused box.
  EXPECT_EQ(Sink.Trace.find("key("), String::npos);
}

TEST_F(MenuFormTest, TheMouseOpensChoosesAndAClickOutsideCloses) {
  Step([&] {
    EXPECT_NE(MenuWindowOf(File->GetHandle()), nullptr);
    ClickAt(ItemOf(Open));
  });
  ClickAt(BarEntry(0));
  AppPump();
  EXPECT_EQ(Sink.Trace, "File1 Open1");
  // Into a sub-menu: it opens at once on a press.
  Sink.Trace.clear();
  Step([&] { ClickAt(ItemOf(Recent)); });
  Step([&] {
    EXPECT_NE(MenuWindowOf(Recent->GetHandle()), nullptr);
    ClickAt(ItemOf(Recent->GetItems(0)));
  });
  ClickAt(BarEntry(0));
  AppPump();
  EXPECT_EQ(Sink.Trace, "File1 Recent1 One1");
  // A click outside closes the menu, is eaten, and runs nothing.
  Sink.Trace.clear();
  Step([&] { ClickAt(Box->ClientToScreen(Point(5, 5))); });
  ClickAt(BarEntry(1));
  AppPump();
  EXPECT_EQ(Sink.Trace, "Edit1 update(actUndo)");
  EXPECT_EQ(MenuWindowOf(Edit->GetHandle()), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuFormTest, ActionsAreUpdatedBeforeTheirSubMenuShows) {
  Sink.DisableOnUpdate = true;
  UINT State = 0;
  Step([&] {
    State = GetMenuState(Edit->GetHandle(), 0, MF_BYPOSITION);
    TestScreen().Key(VK_RETURN);  // on Undo, which is disabled now
  });
  Step([&] { TestScreen().Key(VK_ESCAPE); });
  Step([&] { TestScreen().Key(VK_ESCAPE); });
  Press('E', {VK_MENU});
  EXPECT_NE(State & MF_GRAYED, 0u);
  EXPECT_EQ(Sink.Trace, "Edit1 update(actUndo)");
  EXPECT_FALSE(Undo->GetEnabled());
  // Enabled again by its update, it runs its action.
  Sink.DisableOnUpdate = false;
  Sink.Trace.clear();
  Step([&] { TestScreen().Key(VK_RETURN); });
  Press('E', {VK_MENU});
  EXPECT_EQ(Sink.Trace, "Edit1 update(actUndo) update(actUndo) run(actUndo)");
}

TEST_F(MenuFormTest, TheHighlightedItemsHintIsTheApplicationsHint) {
  Application->SetOnHint(TNotifyEvent::Bind<&TMenuSink::Hint>(&Sink));
  String Seen;
  Step([&] {
    Seen = Application->GetHint();
    TestScreen().Key(VK_DOWN);
  });
  Step([&] {
    Seen += "/" + Application->GetHint();
    TestScreen().Key(VK_ESCAPE);
    TestScreen().Key(VK_RIGHT);
    TestScreen().Key(VK_RIGHT);
  });
  Step([&] {
    Seen += "/" + Application->GetHint();
    TestScreen().Key(VK_ESCAPE);
  });
  Press('F', {VK_MENU});
  // The long part of a hint (after "|"); an entry opening a sub-menu shows its own.
  EXPECT_EQ(Seen, "Makes a new layout/Opens a layout/Shows the help");
  EXPECT_EQ(Application->GetHint(), "");
  EXPECT_NE(Sink.Hints.find("[Makes a new layout]"), String::npos) << Sink.Hints;
  EXPECT_EQ(Sink.Hints.substr(Sink.Hints.size() - 2), "[]");
}

struct TShortCutCase {
  const char* Name;
  BYTE Key;
  std::vector<BYTE> Modifiers;
  const char* Trace;
};

TEST_F(MenuFormTest, ShortCutsFromTheFocusedControlsKeyPath) {
  // The box's popup menu comes first; it takes Ctrl+T from the main menu's Cut.
  TPopupMenu* Popup = TPopupMenu::Create(Form);
  AddItem(Popup->GetItems(), "BoxCut1", "Cu&t", "Ctrl+T");
  Box->SetPopupMenu(Popup);
  // A hidden item and the items of a disabled sub-menu do not answer.
  TMenuItem* Hidden = AddItem(File, "Hidden1", "&Hidden", "Ctrl+H");
  Hidden->SetVisible(false);
  AddItem(Recent, "Deep1", "&Deep", "Ctrl+D");
  const TShortCutCase Cases[] = {
      {"an item of a sub-menu", 'N', {VK_CONTROL}, "New1"},
      {"the popup menu of the focused control first", 'T', {VK_CONTROL}, "BoxCut1"},
      {"an item deeper down", 'D', {VK_CONTROL}, "Deep1"},
      {"a disabled item leaves the key to the control", 'Q', {VK_CONTROL}, "key(Q)"},
      {"a hidden item too", 'H', {VK_CONTROL}, "key(H)"},
      {"an action's item runs the action after its update (and the action's own)",
       'Z',
       {VK_CONTROL},
       "update(actUndo) update(actUndo) run(actUndo)"},
      {"a key without modifiers is no item's", 'N', {}, "key(N)"},
      {"other modifiers are another shortcut", 'N', {VK_CONTROL, VK_SHIFT}, "key(N)"},
  };
  for (const TShortCutCase& C : Cases) {
    Sink.Trace.clear();
    Press(C.Key, C.Modifiers);
    EXPECT_EQ(Sink.Trace, C.Trace) << C.Name;
  }
  // The items of a disabled sub-menu are out of reach; the update that disables an action keeps
  // its item from running (the action list then sees the key, and its update says no again).
  Recent->SetEnabled(false);
  Sink.DisableOnUpdate = true;
  for (const TShortCutCase& C :
       {TShortCutCase{"in a disabled sub-menu", 'D', {VK_CONTROL}, "key(D)"},
        TShortCutCase{"disabled by its update",
                      'Z',
                      {VK_CONTROL},
                      "update(actUndo) update(actUndo) key(Z)"}}) {
    Sink.Trace.clear();
    Press(C.Key, C.Modifiers);
    EXPECT_EQ(Sink.Trace, C.Trace) << C.Name;
  }
  // The form's OnShortCut comes before every menu.
  Sink.TakeShortCuts = true;
  Form->SetOnShortCut(TShortCutEvent::Bind<&TMenuSink::ShortCut>(&Sink));
  Sink.Trace.clear();
  Press('T', {VK_CONTROL});
  EXPECT_EQ(Sink.Trace, "BoxCut1");
  Sink.Trace.clear();
  Press('N', {VK_CONTROL});
  EXPECT_EQ(Sink.Trace, "short(N)");
}

TEST_F(MenuFormTest, CommandsReachItemsOnlyOutsideDesignState) {
  SendMessage(W, WM_COMMAND, Cut->GetCommand(), 0);
  EXPECT_EQ(Sink.Trace, "Cut1");
  // A control's notification with the same id is no menu command.
  Sink.Trace.clear();
  SendMessage(W, WM_COMMAND, MAKEWPARAM(Cut->GetCommand(), 0), reinterpret_cast<LPARAM>(W));
  EXPECT_EQ(Sink.Trace, "");
  Form->SetDesigning(true);
  SendMessage(W, WM_COMMAND, Cut->GetCommand(), 0);
  EXPECT_EQ(Sink.Trace, "");
  // The bar still shows in design state.
  EXPECT_EQ(GetMenu(W), Main->GetHandle());
  Form->SetDesigning(false);
}

TEST_F(MenuFormTest, TheMenuFreedBeforeItsFormLeavesTheWindowWithoutBar) {
  Main->Free();
  EXPECT_EQ(Form->GetMenu(), nullptr);
  EXPECT_EQ(GetMenu(W), nullptr);
  // The items it held went with it; a command of theirs finds nothing.
  SendMessage(W, WM_COMMAND, 1, 0);
  EXPECT_EQ(Sink.Trace, "");
  EXPECT_EQ(Form->FindComponent("New1"), nullptr);
  // A freed item leaves its level at once.
  EXPECT_EQ(Form->FindComponent("Cut1"), nullptr);
}

TEST_F(MenuFormTest, AnItemFreedByItsOwnClickLeavesNothingBehind) {
  struct TFreer {
    static void Click(void*, TObject* Sender) { static_cast<TMenuItem*>(Sender)->Free(); }
  };
  Cut->SetOnClick(TNotifyEvent::Bind(&TFreer::Click, nullptr));
  Step([&] { TestScreen().TypeText("t"); });
  Press('E', {VK_MENU});
  EXPECT_EQ(Form->FindComponent("Cut1"), nullptr);
  EXPECT_EQ(GetMenuItemCount(Edit->GetHandle()), 1);
  // The form and the rest go at the end of the test.
}

}  // namespace
