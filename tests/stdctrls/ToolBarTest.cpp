// Tool bars and tool buttons: published properties and defaults, the layout of the buttons, their
// order, clicks of each style (check groups, AllowAllUp), the drop-down menu, actions and menu
// items, the frame, hints, design state and the stream.

#include "TabTestSupport.h"
#include "controls/HintWindow.h"
#include "controls/Menus.h"
#include "stdctrls/ToolBar.h"

#include <gtest/gtest.h>

namespace {

using namespace tabs_test;

// Exercises tool bars and tool buttons through real input on the headless screen and through text
// streams of the form. Each test starts with a fresh form holding one empty bar; Add appends
// buttons whose clicks go to Clicked, and the handlers append what they hear to Trace. Order and
// Downs turn the bar's state into short strings that a test compares whole. Tests that send mouse
// or key input call Show first, while those that check only layout or streams work on the form
// unshown. Tests that write the form to text clear the handlers bound by Add beforehand.
class ToolBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = NewTestForm(400, 300);
    Form->SetName("Form1");
    Bar = TToolBar::Create(Form);
    Bar->SetName("ToolBar1");
    Bar->SetParent(Form);
  }
  // The form owns what the tests create with it as owner, so freeing it frees the bar, buttons,
  // menus and actions. The designer is detached first because the hook of the design-state test is
  // a local that is already gone here. Steps still queued are dropped so that they can't run in
  // the next test.
  void TearDown() override {
    if (Form) {
      Form->SetDesigner(nullptr);
      Form->Free();
    }
    TestScreen().ClearSteps();
  }
  void Show() {
    Form->Show();
    AppPump();
  }
  // A button at the end of the bar.
  TToolButton* Add(const String& AName, TToolButtonStyle AStyle = tbsButton) {
    TToolButton* B = TToolButton::Create(Form);
    B->SetName(AName);
    // The bar orders its controls by position, so the large Left puts the button last. It has to
    // be set before SetParent, since a button that arrives with Left 0 goes to the front.
    B->SetLeft(10000);
    B->SetStyle(AStyle);
    B->SetParent(Bar);
    // The handler lives in the fixture, so a test that compares streamed text, or wants an
    // action's handler to take over, sets OnClick back to nullptr.
    B->SetOnClick(TNotifyEvent::Bind<&ToolBarTest::Clicked>(this));
    return B;
  }
  // Names of the controls in the bar's own order, separated by single spaces. Controls that are
  // not tool buttons are included, so a nested bar shows up here though GetButtonCount leaves it
  // out.
  String Order() const {
    String R;
    for (Integer I = 0; I < Bar->GetControlOrderCount(); ++I)
      R += (I ? " " : "") + Bar->GetControlOrder(I)->GetName();
    return R;
  }
  // One digit per tool button in bar order, 1 for down. Separators count as buttons and take a
  // digit too: with Push, G1, G2, G3, Sep and Free, "001000" means that G2 alone is down.
  String Downs() const {
    String R;
    for (Integer I = 0; I < Bar->GetButtonCount(); ++I)
      R += Bar->GetButtons(I)->GetDown() ? "1" : "0";
    return R;
  }

 public:
 public:
  // The handlers are public because each test is a class derived from the fixture, and C++ does
  // not let it form &ToolBarTest::Clicked for a protected member.
  void Clicked(TObject* Sender) {
    Trace += "click(" + static_cast<TComponent*>(Sender)->GetName() + ") ";
  }
  void ItemClicked(TObject* Sender) {
    Trace += "item(" + static_cast<TComponent*>(Sender)->GetName() + ") ";
  }
  void Executed(TObject* Sender) {
    Trace += "execute(" + static_cast<TComponent*>(Sender)->GetName() + ") ";
  }
  // The middle in the control's own client coordinates, as Click, Press and MoveTo expect them.
  POINT Mid(TControl* C) { return Point(C->GetWidth() / 2, C->GetHeight() / 2); }

  TForm* Form = nullptr;
  TToolBar* Bar = nullptr;
  // Events in the order they came. Each entry ends with a space, which the expected strings must
  // hold as well.
  String Trace;
};

// The vectors are compared whole, so the order counts as well as the names: it is the order in
// which a stream writes the properties. A newly published property has to be entered here at its
// place.
TEST_F(ToolBarTest, PublishesTheFrameworksPropertiesInStreamOrder) {
  const std::vector<String> ToolBar = {"Name",           "Tag",
                                       "Left",           "Top",
                                       "Width",          "Height",
                                       "Cursor",         "Hint",
                                       "HelpType",       "HelpKeyword",
                                       "HelpContext",    "Align",
                                       "Anchors",        "AutoSize",
                                       "BorderWidth",    "ButtonHeight",
                                       "ButtonWidth",    "Caption",
                                       "Color",          "Constraints",
                                       "Ctl3D",          "DisabledImages",
                                       "DragCursor",     "DragKind",
                                       "DragMode",       "EdgeBorders",
                                       "EdgeInner",      "EdgeOuter",
                                       "Enabled",        "Flat",
                                       "Font",           "HotImages",
                                       "Images",         "Indent",
                                       "List",           "ParentColor",
                                       "ParentFont",     "ParentShowHint",
                                       "PopupMenu",      "ShowCaptions",
                                       "ShowHint",       "TabOrder",
                                       "TabStop",        "Transparent",
                                       "Visible",        "Wrapable",
                                       "StyleElements",  "OnClick",
                                       "OnContextPopup", "OnDblClick",
                                       "OnDragDrop",     "OnDragOver",
                                       "OnEndDrag",      "OnEnter",
                                       "OnExit",         "OnMouseDown",
                                       "OnMouseMove",    "OnMouseUp",
                                       "OnResize",       "OnStartDrag"};
  EXPECT_EQ(PublishedNames(TToolBar::StaticClass()), ToolBar);
  const std::vector<String> Button = {
      "Name",           "Tag",        "Left",           "Top",         "Width",
      "Height",         "Cursor",     "Hint",           "HelpType",    "HelpKeyword",
      "HelpContext",    "Action",     "AllowAllUp",     "AutoSize",    "Caption",
      "Down",           "DragCursor", "DragKind",       "DragMode",    "DropdownMenu",
      "EnableDropdown", "Enabled",    "Grouped",        "ImageIndex",  "Indeterminate",
      "Marked",         "MenuItem",   "ParentShowHint", "PopupMenu",   "Wrap",
      "ShowHint",       "Style",      "Visible",        "OnClick",     "OnContextPopup",
      "OnDragDrop",     "OnDragOver", "OnEndDrag",      "OnMouseDown", "OnMouseMove",
      "OnMouseUp",      "OnStartDrag"};
  EXPECT_EQ(PublishedNames(TToolButton::StaticClass()), Button);
}

TEST_F(ToolBarTest, DefaultsAndWhatAFreshBarWrites) {
  EXPECT_EQ(Bar->GetAlign(), alTop);
  EXPECT_EQ(Bar->GetHeight(), 29);
  EXPECT_EQ(Bar->GetButtonWidth(), 23);
  EXPECT_EQ(Bar->GetButtonHeight(), 22);
  EXPECT_TRUE(Bar->GetFlat());
  EXPECT_TRUE(Bar->GetWrapable());
  EXPECT_FALSE(Bar->GetShowCaptions());
  EXPECT_FALSE(Bar->GetList());
  EXPECT_FALSE(Bar->GetTabStop());
  EXPECT_EQ(Bar->GetEdgeBorders(), TEdgeBorders{ebTop});
  EXPECT_EQ(Bar->GetEdgeInner(), esRaised);
  EXPECT_EQ(Bar->GetEdgeOuter(), esLowered);
  EXPECT_EQ(Bar->GetColor(), clBtnFace);
  // Neither button is given a size, so 23 by 22 comes from the bar's ButtonWidth and ButtonHeight,
  // and 8 is the width a separator starts with.
  TToolButton* B = Add("ToolButton1");
  TToolButton* S = Add("ToolButton2", tbsSeparator);
  EXPECT_EQ(B->GetImageIndex(), -1);
  EXPECT_EQ(B->GetStyle(), tbsButton);
  EXPECT_EQ(B->GetWidth(), 23);
  EXPECT_EQ(B->GetHeight(), 22);
  EXPECT_EQ(S->GetWidth(), 8);
  B->SetOnClick(nullptr);
  S->SetOnClick(nullptr);
  const String Text = FormToText(Form);
  // Properties still at their defaults, such as Align, EdgeBorders and ButtonWidth, are absent
  // from the text; the exact comparison fails if one of them starts to be written.
  EXPECT_EQ(ObjectLines(Text, "ToolBar1"),
            (std::vector<String>{"Left = 0", "Top = 0", "Width = 400", "Height = 29",
                                 "Caption = 'ToolBar1'", "TabOrder = 0"}));
  // Only separators keep a width of their own; the caption followed the name (csSetCaption).
  EXPECT_EQ(ObjectLines(Text, "ToolButton1"),
            (std::vector<String>{"Left = 0", "Top = 0", "Caption = 'ToolButton1'"}));
  // Left is 23 because the first button takes 0 to 23.
  EXPECT_EQ(ObjectLines(Text, "ToolButton2"),
            (std::vector<String>{"Left = 23", "Top = 0", "Width = 8", "Caption = 'ToolButton2'",
                                 "Style = tbsSeparator"}));
}

TEST_F(ToolBarTest, ButtonsLineUpInTheirOrderAndWrapWhereAsked) {
  // One layout: Setup changes a freshly filled bar, and Bounds holds the expected rectangles in
  // the order A, Sep, Drop, C, Div.
  struct TCase {
    const char* Name;
    std::function<void()> Setup;
    std::vector<TRect> Bounds;
  };
  TToolButton *A = nullptr, *Sep = nullptr, *Drop = nullptr, *C = nullptr, *Div = nullptr;
  // Empties the bar and fills it anew. The loop ends because a freed control leaves its parent,
  // which makes the next one number 0.
  auto Build = [&] {
    while (Bar->GetControlCount() > 0) Bar->GetControls(0)->Free();
    A = Add("A");
    Sep = Add("Sep", tbsSeparator);
    Drop = Add("Drop", tbsDropDown);
    C = Add("C", tbsCheck);
    Div = Add("Div", tbsDivider);
  };
  // The setups capture the button pointers by reference, as these are still null when the table is
  // made and change with each Build. In the plain row the widths 23, 8, 38, 23 and 8 add up to the
  // right edges 23, 31, 69, 92 and 100; the drop-down button has 15 pixels more for its arrow.
  const TCase Cases[] = {
      {"one row",
       [] {},
       {Rect(0, 0, 23, 22), Rect(23, 0, 31, 22), Rect(31, 0, 69, 22), Rect(69, 0, 92, 22),
        Rect(92, 0, 100, 22)}},
      {"indent and larger buttons",
       [&] {
         // The row starts at 5, and the arrow's 15 pixels come on top of the new width: 5 + 30 =
         // 35, + 8 = 43, + 45 = 88, + 30 = 118, + 8 = 126.
         Bar->SetIndent(5);
         Bar->SetButtonWidth(30);
         Bar->SetButtonHeight(26);
       },
       {Rect(5, 0, 35, 26), Rect(35, 0, 43, 26), Rect(43, 0, 88, 26), Rect(88, 0, 118, 26),
        Rect(118, 0, 126, 26)}},
      {"a wrap after the drop-down button",
       [&] { Drop->SetWrap(true); },
       {Rect(0, 0, 23, 22), Rect(23, 0, 31, 22), Rect(31, 0, 69, 22), Rect(0, 22, 23, 44),
        Rect(23, 22, 31, 44)}},
      {"a narrow bar wraps",
       [&] {
         // A bar aligned to the top takes the width of the form, so the alignment must go before a
         // width of 75 can hold. Drop ends at 69 and C would end at 92, past 75, so C opens a
         // second row at 22.
         Bar->SetAlign(alNone);
         Bar->SetWidth(75);
       },
       {Rect(0, 0, 23, 22), Rect(23, 0, 31, 22), Rect(31, 0, 69, 22), Rect(0, 22, 23, 44),
        Rect(23, 22, 31, 44)}},
      {"a narrow bar that does not wrap",
       [&] {
         // The same 75 pixels without wrapping: C and Div stay in the row and run past the bar's
         // right edge, up to 100.
         Bar->SetAlign(alNone);
         Bar->SetWidth(75);
         Bar->SetWrapable(false);
       },
       {Rect(0, 0, 23, 22), Rect(23, 0, 31, 22), Rect(31, 0, 69, 22), Rect(69, 0, 92, 22),
        Rect(92, 0, 100, 22)}},
      {"a hidden button takes no room",
       [&] { Sep->SetVisible(false); },
       {Rect(0, 0, 23, 22), Rect(23, 0, 31, 22), Rect(23, 0, 61, 22), Rect(61, 0, 84, 22),
        Rect(84, 0, 92, 22)}},
      {"a wider separator",
       [&] { Sep->SetWidth(20); },
       {Rect(0, 0, 23, 22), Rect(23, 0, 43, 22), Rect(43, 0, 81, 22), Rect(81, 0, 104, 22),
        Rect(104, 0, 112, 22)}},
  };
  // The bar is shared by the cases, so every bar property that a setup touches is put back first.
  // Build then has to come before Setup, which may change Drop or Sep.
  for (const TCase& Case : Cases) {
    Bar->SetAlign(alTop);
    Bar->SetIndent(0);
    Bar->SetButtonWidth(23);
    Bar->SetButtonHeight(22);
    Bar->SetWrapable(true);
    Bar->SetWidth(400);
    Build();
    Case.Setup();
    TToolButton* All[] = {A, Sep, Drop, C, Div};
    for (size_t I = 0; I < 5; ++I)
      EXPECT_EQ(All[I]->GetBoundsRect(), Case.Bounds[I]) << Case.Name << " " << All[I]->GetName();
  }
  // A hidden button keeps its place in the order.
  EXPECT_EQ(Order(), "A Sep Drop C Div");
}

TEST_F(ToolBarTest, AButtonGoesWhereItsPositionPutsItAndStreamsKeepTheirOrder) {
  TToolButton* A = Add("A");
  TToolButton* B = Add("B");
  // Made with Left 0: in front.
  TToolButton* First = TToolButton::Create(Form);
  First->SetName("First");
  First->SetParent(Bar);
  EXPECT_EQ(Order(), "First A B");
  // Placed between A and B.
  TToolButton* Mid = TToolButton::Create(Form);
  Mid->SetName("Mid");
  // First lies at 0, A at 23 and B at 46 by now, so Left 38 falls between A and B.
  Mid->SetLeft(A->GetLeft() + 15);
  Mid->SetParent(Bar);
  EXPECT_EQ(Order(), "First A Mid B");
  // Moving a button moves it in the order.
  First->SetLeft(B->GetLeft() + 20);
  EXPECT_EQ(Order(), "A Mid B First");
  EXPECT_EQ(First->GetLeft(), 69);
  // Leaving the parent takes B out of the order at once, and First moves up by B's 23 pixels to
  // 46.
  B->SetParent(nullptr);
  EXPECT_EQ(Order(), "A Mid First");
  EXPECT_EQ(Bar->GetButtonCount(), 3);
  EXPECT_EQ(First->GetLeft(), 46);
  B->Free();
  // A stream writes and reads them in that order.
  for (Integer I = 0; I < Bar->GetButtonCount(); ++I) Bar->GetButtons(I)->SetOnClick(nullptr);
  const String Text = FormToText(Form);
  EXPECT_LT(Text.find("object A:"), Text.find("object Mid:"));
  EXPECT_LT(Text.find("object Mid:"), Text.find("object First:"));
  // The text was written under the name Form1; renaming the first form leaves that name to the
  // copy.
  Form->SetName("Original");
  TForm* Copy = TForm::CreateNew(nullptr);
  TextToForm(Text, Copy);
  auto* CB = dynamic_cast<TToolBar*>(Copy->FindComponent("ToolBar1"));
  ASSERT_NE(CB, nullptr);
  ASSERT_EQ(CB->GetButtonCount(), 3);
  EXPECT_EQ(CB->GetButtons(0)->GetName(), "A");
  EXPECT_EQ(CB->GetButtons(1)->GetName(), "Mid");
  EXPECT_EQ(CB->GetButtons(2)->GetName(), "First");
  EXPECT_EQ(CB->GetButtons(2)->GetIndex(), 2);
  // The copy was made without an owner, so nothing else would free it.
  Copy->Free();
}

TEST_F(ToolBarTest, OtherControlsOnTheBarTakeTheirPlaceInTheRowAndMayGo) {
  TToolButton* A = Add("A");
  TToolBar* Inner = TToolBar::Create(Form);
  Inner->SetName("Inner");
  Inner->SetAlign(alNone);
  // The bounds are set before the parent, with a large Left for the last place, as in Add. The bar
  // then moves the control to 23, behind A, but keeps its own size of 50 by 20 instead of giving
  // it a button's height.
  Inner->SetBounds(10000, 0, 50, 20);
  Inner->SetParent(Bar);
  TToolButton* G1 = Add("G1", tbsCheck);
  TToolButton* G2 = Add("G2", tbsCheck);
  G1->SetGrouped(true);
  G2->SetGrouped(true);
  EXPECT_EQ(Order(), "A Inner G1 G2");
  EXPECT_EQ(Inner->GetBoundsRect(), Rect(23, 0, 73, 20));
  EXPECT_EQ(Bar->GetButtonCount(), 3);
  // A control that leaves without a word to the bar leaves its order too.
  Inner->Free();
  EXPECT_EQ(Order(), "A G1 G2");
  // With the inner bar gone the two are neighbours, and the second SetDown releases the first. The
  // digits stand for A, G1 and G2.
  G1->SetDown(true);
  G2->SetDown(true);
  EXPECT_EQ(Downs(), "001");
  EXPECT_EQ(G1->GetLeft(), 23);
  (void)A;
}

TEST_F(ToolBarTest, ClicksOfEachStyleAndTheCheckGroups) {
  TToolButton* Push = Add("Push");
  TToolButton* G1 = Add("G1", tbsCheck);
  TToolButton* G2 = Add("G2", tbsCheck);
  TToolButton* G3 = Add("G3", tbsCheck);
  TToolButton* Sep = Add("Sep", tbsSeparator);
  TToolButton* Free = Add("Free", tbsCheck);
  // G1 to G3 stand side by side and form one group. Free is a check button outside it, on the
  // other side of the separator.
  for (TToolButton* B : {G1, G2, G3}) B->SetGrouped(true);
  Show();
  // The cases run in order on the same buttons, so each starts from the state the one before it
  // left. Downs and Events are what is expected after Input, and Events covers that input alone.
  struct TCase {
    const char* Name;
    std::function<void()> Input;
    const char* Downs;  // Push G1 G2 G3 Sep Free
    const char* Events;
  };
  const TCase Cases[] = {
      {"a push button", [&] { Click(Push, Mid(Push)); }, "000000", "click(Push) "},
      {"a grouped check button", [&] { Click(G2, Mid(G2)); }, "001000", "click(G2) "},
      {"another of the group", [&] { Click(G1, Mid(G1)); }, "010000", "click(G1) "},
      {"the down one stays down", [&] { Click(G1, Mid(G1)); }, "010000", "click(G1) "},
      {"AllowAllUp lets it up",
       [&] {
         // The flag stays set for the cases that follow; without it, a click on the down button of
         // the group left it down in the case before.
         G1->SetAllowAllUp(true);
         Click(G1, Mid(G1));
       },
       "000000", "click(G1) "},
      {"a check button of its own", [&] { Click(Free, Mid(Free)); }, "000001", "click(Free) "},
      {"and up again", [&] { Click(Free, Mid(Free)); }, "000000", "click(Free) "},
      {"a separator", [&] { Click(Sep, Mid(Sep)); }, "000000", ""},
      {"pressed and let go outside",
       [&] {
         // The point (100, 100) lies outside the 23 by 22 button. Leaving it with the mouse button
         // held clears Pressed, and the release there neither clicks G3 nor puts it down.
         Press(G3, Mid(G3));
         EXPECT_TRUE(G3->GetPressed());
         MoveTo(G3, Point(100, 100));
         EXPECT_FALSE(G3->GetPressed());
         Release(G3, Point(100, 100));
       },
       "000000", ""},
      {"a disabled button",
       [&] {
         Push->SetEnabled(false);
         Click(Push, Mid(Push));
       },
       "000000", ""},
      {"a disabled tool bar",
       [&] {
         // G3 itself stays enabled, so it is the bar's state that stops the click. The bar is
         // enabled again at once to leave it usable.
         Bar->SetEnabled(false);
         Click(G3, Mid(G3));
         Bar->SetEnabled(true);
       },
       "000000", ""},
  };
  for (const TCase& C : Cases) {
    Trace.clear();
    C.Input();
    EXPECT_EQ(Downs(), C.Downs) << C.Name;
    EXPECT_EQ(Trace, C.Events) << C.Name;
  }
  // Down from code keeps the group's rule; a separator breaks a group.
  G3->SetDown(true);
  G2->SetDown(true);
  EXPECT_EQ(Downs(), "001000");
  // After joins at the end as the seventh digit. Its going down leaves G2 down because Sep stands
  // between them; once Free is grouped too, it shares a group with After, and putting Free down
  // lets only After up.
  TToolButton* After = Add("After", tbsCheck);
  After->SetGrouped(true);
  After->SetDown(true);
  Free->SetGrouped(true);
  EXPECT_EQ(Downs(), "0010001");
  Free->SetDown(true);
  EXPECT_EQ(Downs(), "0010010");
}

TEST_F(ToolBarTest, AltAndAnAcceleratorClickAButtonWhoseCaptionShows) {
  TToolButton* Open = Add("Open");
  Open->SetCaption("&Open");
  TToolButton* Bold = Add("Bold", tbsCheck);
  Bold->SetCaption("&Bold");
  Show();
  // Captions are hidden on a fresh bar, so the accelerator finds no button, although the caption
  // with its mark is set.
  Key('B', {VK_MENU});
  EXPECT_EQ(Trace, "");
  Bar->SetShowCaptions(true);
  Key('B', {VK_MENU});
  Key('O', {VK_MENU});
  EXPECT_EQ(Trace, "click(Bold) click(Open) ");
  EXPECT_TRUE(Bold->GetDown());
}

TEST_F(ToolBarTest, TheMouseOverAButtonMakesItHot) {
  TToolButton* A = Add("A");
  TToolButton* B = Add("B");
  Show();
  MoveTo(A, Mid(A));
  EXPECT_TRUE(A->GetHot());
  MoveTo(B, Mid(B));
  EXPECT_FALSE(A->GetHot());
  EXPECT_TRUE(B->GetHot());
  // The two buttons end at 46, so x = 300 is bare bar: the hot state must go even though the mouse
  // is still inside the bar.
  MoveTo(Bar, Point(300, 10));
  EXPECT_FALSE(B->GetHot());
}

TEST_F(ToolBarTest, TheDropDownMenuPopsUpBelowTheButton) {
  TPopupMenu* Menu = TPopupMenu::Create(Form);
  for (const char* N : {"Item1", "Item2"}) {
    TMenuItem* I = TMenuItem::Create(Form);
    I->SetName(N);
    I->SetCaption(N);
    I->SetOnClick(TNotifyEvent::Bind<&ToolBarTest::ItemClicked>(this));
    Menu->GetItems()->Add(I);
  }
  Add("A");
  TToolButton* Drop = Add("Drop", tbsDropDown);
  TToolButton* Plain = Add("Plain");
  Drop->SetDropdownMenu(Menu);
  Plain->SetDropdownMenu(Menu);
  Show();
  EXPECT_EQ(Drop->GetWidth(), 23 + TToolButton::DropDownWidth);
  // The rectangle is in the button's own coordinates: 0 to 23 is the button part and 23 to 38 the
  // arrow. In the bar the button itself starts at 23, behind A.
  EXPECT_EQ(Drop->DropDownRect(), Rect(23, 0, 38, 22));
  // The arrow: the menu below the button's left edge; choosing runs the item, not the button.
  bool Dropping = false;
  // The step is queued before the click because the menu takes its input while the click is still
  // being handled. The first Down selects Item1, the second Item2, and Return chooses it.
  TestScreen().PushStep([&] {
    Dropping = Drop->GetPressed() || true;
    TestScreen().Key(VK_DOWN);
    TestScreen().Key(VK_DOWN);
    TestScreen().Key(VK_RETURN);
  });
  Click(Drop, Point(30, 10));
  EXPECT_TRUE(Dropping);
  EXPECT_EQ(TestScreen().PendingSteps(), 0u);
  // The point (0, 22) is the button's lower left corner, turned into screen coordinates.
  EXPECT_EQ(Menu->GetPopupPoint(), Drop->ClientToScreen(Point(0, 22)));
  EXPECT_EQ(Menu->GetPopupComponent(), Drop);
  EXPECT_EQ(Trace, "item(Item2) ");
  // The button part is a button.
  Trace.clear();
  // x = 10 is left of the arrow at 23. No step is queued because no menu should open.
  Click(Drop, Point(10, 10));
  EXPECT_EQ(Trace, "click(Drop) ");
  // A plain button with a drop-down menu drops it when pressed; Escape closes it, nothing runs.
  Trace.clear();
  TestScreen().PushStep([] { TestScreen().Key(VK_ESCAPE); });
  Click(Plain, Point(5, 5));
  EXPECT_EQ(TestScreen().PendingSteps(), 0u);
  EXPECT_EQ(Menu->GetPopupPoint(), Plain->ClientToScreen(Point(0, 22)));
  EXPECT_EQ(Trace, "");
  // The press began on the button, so the mouse capture must be free again once the menu has
  // closed.
  EXPECT_EQ(GetCapture(), nullptr);
  // Freeing the menu lets go of it.
  Menu->Free();
  EXPECT_EQ(Drop->GetDropdownMenu(), nullptr);
  Click(Drop, Point(30, 10));
  EXPECT_EQ(Trace, "");
}

TEST_F(ToolBarTest, AnActionGivesTheButtonItsStateAndRunsWhenClicked) {
  TActionList* List = TActionList::Create(Form);
  TAction* Act = TAction::Create(Form);
  Act->SetName("actBold");
  Act->SetActionList(List);
  Act->SetCaption("&Bold");
  Act->SetHint("Bold|Makes the text bold");
  Act->SetImageIndex(3);
  Act->SetOnExecute(TNotifyEvent::Bind<&ToolBarTest::Executed>(this));
  TToolButton* B = Add("B", tbsCheck);
  // A handler of the button's own takes precedence over the action, so the one from Add has to go
  // before the action's handler can become the button's OnClick.
  B->SetOnClick(nullptr);
  B->SetAction(Act);
  EXPECT_EQ(B->GetCaption(), "&Bold");
  EXPECT_EQ(B->GetHint(), "Bold|Makes the text bold");
  EXPECT_EQ(B->GetImageIndex(), 3);
  EXPECT_EQ(B->GetOnClick(), Act->GetOnExecute());
  // Change alters one property of the action, and Shown tells whether the button took it over.
  struct TFollow {
    const char* Name;
    std::function<void()> Change;
    std::function<bool()> Shown;
  };
  const TFollow Follows[] = {
      {"Caption", [&] { Act->SetCaption("Heavy"); }, [&] { return B->GetCaption() == "Heavy"; }},
      {"Enabled", [&] { Act->SetEnabled(false); }, [&] { return !B->GetEnabled(); }},
      {"Hint", [&] { Act->SetHint("H"); }, [&] { return B->GetHint() == "H"; }},
      {"ImageIndex", [&] { Act->SetImageIndex(1); }, [&] { return B->GetImageIndex() == 1; }},
      {"Checked", [&] { Act->SetChecked(true); }, [&] { return B->GetDown(); }},
      {"Visible", [&] { Act->SetVisible(false); }, [&] { return !B->GetVisible(); }},
  };
  // The changes pile up: after the loop the action is disabled, checked and hidden. It is put back
  // below so that the button can be clicked later; caption, hint and image index keep their new
  // values and still must not appear in the button's text.
  for (const TFollow& F : Follows) {
    F.Change();
    EXPECT_TRUE(F.Shown()) << F.Name;
  }
  Act->SetEnabled(true);
  Act->SetVisible(true);
  Act->SetChecked(false);
  // What follows the action is not stored with the button.
  const std::vector<String> Lines = ObjectLines(FormToText(Form), "B");
  EXPECT_EQ(Lines,
            (std::vector<String>{"Left = 0", "Top = 0", "Action = actBold", "Style = tbsCheck"}));
  // Down follows a click, and the action's Checked follows Down.
  Show();
  Trace.clear();
  Click(B, Mid(B));
  EXPECT_TRUE(B->GetDown());
  EXPECT_TRUE(Act->GetChecked());
  EXPECT_EQ(Trace, "execute(actBold) ");
  B->SetDown(false);
  EXPECT_FALSE(Act->GetChecked());
  // With AutoCheck the action checks itself and Down follows.
  Act->SetAutoCheck(true);
  Click(B, Mid(B));
  EXPECT_TRUE(Act->GetChecked());
  EXPECT_TRUE(B->GetDown());
  Click(B, Mid(B));
  EXPECT_FALSE(Act->GetChecked());
  EXPECT_FALSE(B->GetDown());
  // An OnClick of the button's own wins over the action.
  Trace.clear();
  B->SetOnClick(TNotifyEvent::Bind<&ToolBarTest::Clicked>(this));
  Click(B, Mid(B));
  EXPECT_EQ(Trace, "click(B) ");
  // A button changed on its own no longer follows, and stores its own value.
  B->SetCaption("Mine");
  Act->SetCaption("Theirs");
  EXPECT_EQ(B->GetCaption(), "Mine");
  // Freeing the action leaves the button as it is.
  Act->Free();
  EXPECT_EQ(B->GetAction(), nullptr);
  EXPECT_EQ(B->GetCaption(), "Mine");
}

TEST_F(ToolBarTest, AMenuItemGivesTheButtonItsLookAndTakesTheClick) {
  TMenuItem* Item = TMenuItem::Create(Form);
  Item->SetName("mnuOpen");
  Item->SetCaption("&Open");
  Item->SetHint("Opens a file");
  Item->SetImageIndex(2);
  Item->SetOnClick(TNotifyEvent::Bind<&ToolBarTest::ItemClicked>(this));
  TToolButton* B = Add("B");
  B->SetMenuItem(Item);
  EXPECT_EQ(B->GetCaption(), "&Open");
  EXPECT_EQ(B->GetHint(), "Opens a file");
  EXPECT_EQ(B->GetImageIndex(), 2);
  Show();
  // Add gave the button a handler of its own, yet only the item's event may appear in the trace.
  Click(B, Mid(B));
  EXPECT_EQ(Trace, "item(mnuOpen) ");
  Item->Free();
  EXPECT_EQ(B->GetMenuItem(), nullptr);
}

TEST_F(ToolBarTest, CaptionsImagesAndTheFrameSizeTheButtonsAndTheBar) {
  TImageList* Images = TImageList::Create(Form);
  Images->SetSize(24, 24);
  TToolButton* A = Add("A");
  A->SetCaption("Open");
  TToolButton* B = Add("B");
  B->SetCaption("Save all");
  Bar->SetAutoSize(true);
  Show();
  // The default frame: the etched top edge, 2 pixels.
  EXPECT_EQ(Bar->GetClientRect(), Rect(0, 0, 400, Bar->GetHeight() - 2));
  EXPECT_EQ(Bar->GetHeight(), 22 + 2);
  // Each edge is 2 pixels, one inner and one outer line, and the border adds 3, so two opposite
  // sides cost 2 * (2 + 3) = 10. The bar grows by that in height, while its width is fixed and the
  // client area shrinks to 390.
  Bar->SetEdgeBorders({ebLeft, ebTop, ebRight, ebBottom});
  Bar->SetBorderWidth(3);
  EXPECT_EQ(Bar->GetClientRect(), Rect(0, 0, 400 - 10, 22));
  EXPECT_EQ(Bar->GetHeight(), 22 + 10);
  // Without the inner line each side costs 1 + 3 = 4, so both together take 8.
  Bar->SetEdgeInner(esNone);
  EXPECT_EQ(Bar->GetHeight(), 22 + 8);
  Bar->SetEdgeBorders({});
  Bar->SetBorderWidth(0);
  EXPECT_EQ(Bar->GetHeight(), 22);
  // Images make room for themselves.
  Bar->SetImages(Images);
  EXPECT_EQ(A->GetBoundsRect(), Rect(0, 0, 31, 30));
  // Captions under the images make every button as wide as the widest caption.
  Bar->SetShowCaptions(true);
  // Text sizes depend on the font, so from here on the sizes are compared with each other and with
  // bounds instead of exact numbers.
  const Integer W = A->GetWidth();
  EXPECT_GT(W, 31);
  EXPECT_EQ(B->GetWidth(), W);
  EXPECT_GT(A->GetHeight(), 30 + 10);
  EXPECT_EQ(Bar->GetHeight(), A->GetHeight());
  // Beside the images (List) the buttons are wider and lower.
  Bar->SetList(true);
  const Integer ListW = A->GetWidth();
  EXPECT_GT(ListW, W);
  EXPECT_LT(A->GetHeight(), 30 + 10);
  // An AutoSize button takes only what its own caption needs.
  A->SetAutoSize(true);
  EXPECT_LT(A->GetWidth(), ListW);
  EXPECT_EQ(B->GetWidth(), ListW);
  EXPECT_EQ(B->GetLeft(), A->GetWidth());
  A->SetAutoSize(false);
  // Two rows make the bar twice as high.
  Bar->SetShowCaptions(false);
  Bar->SetList(false);
  // The wrap after A puts B in a second row. Without captions the buttons are 30 high again, and
  // the frame was removed above, so the bar is 2 * 30 = 60.
  A->SetWrap(true);
  EXPECT_EQ(Bar->GetRowCount(), 2);
  EXPECT_EQ(Bar->GetHeight(), 60);
}

TEST_F(ToolBarTest, AButtonsHintShowsThroughShowHint) {
  TToolButton* A = Add("A");
  // The hint window shows only the part before the "|". ShowHint is set on the bar alone, and the
  // button takes it from there.
  A->SetHint("Open a file|Opens a file from the disk");
  Bar->SetShowHint(true);
  Show();
  MoveTo(A, Mid(A));
  TestAdvance(500);
  THintWindow* W = Application->GetHintWindow();
  ASSERT_TRUE(W && W->IsHintShowing());
  EXPECT_EQ(W->GetCaption(), "Open a file");
  MoveTo(Bar, Point(300, 10));
}

TEST_F(ToolBarTest, InDesignStateAHookThatConsumesEverythingLeavesTheButtonsAlone) {
  TToolButton* C = Add("C", tbsCheck);
  TToolButton* P = Add("P");
  TPopupMenu* Menu = TPopupMenu::Create(Form);
  P->SetDropdownMenu(Menu);
  TTabsDesigner Hook;
  Hook.Form = Form;
  // The hook now consumes mouse messages without asking the control under the mouse, so nothing
  // may reach the buttons: no check, no hot state, no menu and no event.
  Hook.AskHitTest = false;
  Show();
  Form->SetDesigning(true);
  Form->SetDesigner(&Hook);
  Click(C, Mid(C));
  Click(P, Mid(P));
  MoveTo(C, Mid(C));
  EXPECT_FALSE(C->GetDown());
  EXPECT_FALSE(C->GetHot());
  EXPECT_EQ(Trace, "");
  // The buttons do not ask for the mouse at design time.
  EXPECT_EQ(C->Perform(CM_DESIGNHITTEST, 0, PointToLParam(Mid(C))), 0);
}

TEST_F(ToolBarTest, AFormWithAToolBarComesBackFromItsTextUnchanged) {
  // The helper components need names, because the text refers to them by name and the copy finds
  // its own ones that way.
  TImageList* Images = TImageList::Create(Form);
  Images->SetName("ImageList1");
  TImageList* Hot = TImageList::Create(Form);
  Hot->SetName("HotImages1");
  TPopupMenu* Menu = TPopupMenu::Create(Form);
  Menu->SetName("PopupMenu1");
  TActionList* List = TActionList::Create(Form);
  List->SetName("ActionList1");
  TAction* Act = TAction::Create(Form);
  Act->SetName("actSave");
  Act->SetActionList(List);
  Act->SetCaption("Save");
  Bar->SetImages(Images);
  Bar->SetHotImages(Hot);
  Bar->SetButtonWidth(24);
  Bar->SetButtonHeight(24);
  Bar->SetEdgeBorders({ebTop, ebBottom});
  Bar->SetFlat(false);
  Bar->SetIndent(4);
  Bar->SetShowCaptions(true);
  Bar->SetList(true);
  Bar->SetWrapable(false);
  Bar->SetAutoSize(true);
  Bar->SetCaption("Tools");
  TToolButton* Open = Add("btnOpen");
  Open->SetCaption("Open");
  Open->SetImageIndex(1);
  Open->SetHint("Opens");
  TToolButton* Save = Add("btnSave");
  Save->SetAction(Act);
  Add("btnSep", tbsSeparator)->SetWidth(12);
  TToolButton* Bold = Add("btnBold", tbsCheck);
  Bold->SetDown(true);
  Bold->SetGrouped(true);
  Bold->SetAllowAllUp(true);
  Bold->SetWrap(true);
  TToolButton* Drop = Add("btnDrop", tbsDropDown);
  Drop->SetDropdownMenu(Menu);
  Drop->SetMarked(true);
  Drop->SetIndeterminate(true);
  Add("btnDiv", tbsDivider);
  // The handlers belong to the fixture and not to the form, so they are cleared before the form is
  // written.
  for (Integer I = 0; I < Bar->GetButtonCount(); ++I)
    if (Bar->GetButtons(I) != Save) Bar->GetButtons(I)->SetOnClick(nullptr);
  const String Text = FormToText(Form);
  std::vector<String> BoldLines = ObjectLines(Text, "btnBold");
  // With captions showing, positions depend on the widths of text, so they are left out of the
  // comparison.
  BoldLines.erase(BoldLines.begin(), BoldLines.begin() + 2);  // Left and Top
  EXPECT_EQ(BoldLines,
            (std::vector<String>{"AllowAllUp = True", "Caption = 'btnBold'", "Down = True",
                                 "Grouped = True", "Wrap = True", "Style = tbsCheck"}))
      << Text;
  Form->SetName("Original");
  TForm* Copy = TForm::CreateNew(nullptr);
  TextToForm(Text, Copy);
  auto* CB = dynamic_cast<TToolBar*>(Copy->FindComponent("ToolBar1"));
  ASSERT_NE(CB, nullptr);
  EXPECT_EQ(CB->GetButtonCount(), 6);
  auto* CD = dynamic_cast<TToolButton*>(Copy->FindComponent("btnDrop"));
  ASSERT_NE(CD, nullptr);
  // The reference must lead to the copy's own menu and not to the one on the first form.
  EXPECT_EQ(CD->GetDropdownMenu(), Copy->FindComponent("PopupMenu1"));
  auto* CS = dynamic_cast<TToolButton*>(Copy->FindComponent("btnSave"));
  EXPECT_EQ(CS->GetAction(), Copy->FindComponent("actSave"));
  EXPECT_EQ(CS->GetCaption(), "Save");
  // Writing the copy again must give the same text to the letter, which covers every property
  // written, the order of the buttons and the form's name.
  EXPECT_EQ(FormToText(Copy), Text);
  Copy->Free();
}

}  // namespace
