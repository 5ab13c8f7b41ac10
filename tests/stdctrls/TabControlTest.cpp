// The tab control: its published properties and defaults, the tab list and the selection, user
// changes by mouse and keyboard with OnChanging and OnChange, the geometry of tabs and display
// area, images, design state and the stream.

#include "TabTestSupport.h"
#include "stdctrls/TabControl.h"

#include <gtest/gtest.h>

namespace {

using namespace tabs_test;

// Drives a tab control on a test form and compares its selection, events, geometry and streamed
// text with fixed values. The fixture binds both change events to methods that append to one trace
// string, so a test can check which events ran, in what order and with which index. Geometry can
// be read while the form is hidden, but tests that send mouse or keyboard input call Show first,
// which also runs the queue. Expected rectangles rest on the control's size of 289 by 193 and on
// tab rows 20 pixels high, unless a test sets others.
class TabControlTest : public ::testing::Test {
 protected:
  // The form stays hidden, and the test of the display area relies on that: it expects no window
  // handle yet. The events are bound before any tab is added, so an event run by a change from
  // code would show in the trace.
  void SetUp() override {
    Form = NewTestForm(400, 300);
    Form->SetName("Form1");
    Tabs = TTabControl::Create(Form);
    Tabs->SetName("TabControl1");
    Tabs->SetBounds(8, 8, 289, 193);
    Tabs->SetParent(Form);
    Tabs->SetOnChange(TNotifyEvent::Bind<&TabControlTest::Changed>(this));
    Tabs->SetOnChanging(TTabChangingEvent::Bind<&TabControlTest::Changing>(this));
  }
  // The designer is a local of the test and is gone by now, so the form must let go of it before
  // it is freed. Freeing the form frees the tab control it owns.
  void TearDown() override {
    if (Form) {
      Form->SetDesigner(nullptr);
      Form->Free();
    }
  }
  void Show() {
    Form->Show();
    AppPump();
  }
  void AddTabs(std::initializer_list<const char*> ACaptions) {
    for (const char* C : ACaptions) Tabs->GetTabs()->Add(C);
  }
  // Runs after the change and so records the new index, while Changing records the one still
  // selected. A move from tab 0 to tab 2 reads "changing(0) change(2) ".
  void Changed(TObject*) { Trace += "change(" + std::to_string(Tabs->GetTabIndex()) + ") "; }
  void Changing(TObject*, bool& AllowChange) {
    Trace += "changing(" + std::to_string(Tabs->GetTabIndex()) + ") ";
    // A test sets Allow to false to veto; the index then stays and no change entry follows.
    AllowChange = Allow;
  }
  // Worked out from the present layout, so call it when the click is due. After a change of rows
  // or scrolling an earlier point may lie on another tab.
  POINT TabPoint(Integer AIndex) { return Center(Tabs->TabRect(AIndex)); }

  TForm* Form = nullptr;
  TTabControl* Tabs = nullptr;
  String Trace;
  bool Allow = true;
};

TEST_F(TabControlTest, PublishesTheFrameworksPropertiesInStreamOrder) {
  // The order is part of the check, as properties are streamed in it. Tabs comes before TabIndex,
  // so the strings are there when the index is read; an index set on an empty list would be out of
  // range and select nothing.
  const std::vector<String> Expected = {"Name",
                                        "Tag",
                                        "Left",
                                        "Top",
                                        "Width",
                                        "Height",
                                        "Cursor",
                                        "Hint",
                                        "HelpType",
                                        "HelpKeyword",
                                        "HelpContext",
                                        "Align",
                                        "Anchors",
                                        "BiDiMode",
                                        "Constraints",
                                        "DoubleBuffered",
                                        "DragCursor",
                                        "DragKind",
                                        "DragMode",
                                        "Enabled",
                                        "Font",
                                        "HotTrack",
                                        "Images",
                                        "MultiLine",
                                        "MultiSelect",
                                        "OwnerDraw",
                                        "ParentBiDiMode",
                                        "ParentFont",
                                        "ParentShowHint",
                                        "PopupMenu",
                                        "RaggedRight",
                                        "ScrollOpposite",
                                        "ShowHint",
                                        "Style",
                                        "TabHeight",
                                        "TabOrder",
                                        "TabPosition",
                                        "Tabs",
                                        "TabIndex",
                                        "TabStop",
                                        "TabWidth",
                                        "Visible",
                                        "StyleElements",
                                        "OnChange",
                                        "OnChanging",
                                        "OnContextPopup",
                                        "OnDragDrop",
                                        "OnDragOver",
                                        "OnDrawTab",
                                        "OnEndDrag",
                                        "OnEnter",
                                        "OnExit",
                                        "OnGetImageIndex",
                                        "OnMouseDown",
                                        "OnMouseEnter",
                                        "OnMouseLeave",
                                        "OnMouseMove",
                                        "OnMouseUp",
                                        "OnResize",
                                        "OnStartDrag"};
  EXPECT_EQ(PublishedNames(TTabControl::StaticClass()), Expected);
}

TEST_F(TabControlTest, ANewControlHasTheFrameworksDefaultsAndWritesOnlyWhatDiffers) {
  TTabControl* Fresh = TTabControl::Create(Form);
  EXPECT_EQ(Fresh->GetWidth(), 289);
  EXPECT_EQ(Fresh->GetHeight(), 193);
  EXPECT_TRUE(Fresh->GetTabStop());
  EXPECT_EQ(Fresh->GetTabIndex(), -1);
  EXPECT_EQ(Fresh->GetTabPosition(), tpTop);
  EXPECT_EQ(Fresh->GetStyle(), tsTabs);
  EXPECT_EQ(Fresh->GetTabHeight(), 0);
  EXPECT_EQ(Fresh->GetTabWidth(), 0);
  EXPECT_FALSE(Fresh->GetMultiLine());
  EXPECT_FALSE(Fresh->GetHotTrack());
  EXPECT_TRUE(Fresh->GetControlStyle().Contains(csAcceptsControls));
  // Freed before the form is written, so that the text holds just the fixture's control.
  Fresh->Free();
  // Tabs and TabIndex are written in that order; everything at its default is left out.
  AddTabs({"One", "Two"});
  Tabs->SetTabIndex(1);
  // Index 1 differs from the default of -1 and is therefore written. Properties such as TabHeight,
  // still at 0, must not appear.
  const std::vector<String> Lines = ObjectLines(FormToText(Form), "TabControl1");
  const std::vector<String> Expected = {"Left = 8",     "Top = 8",      "Width = 289",
                                        "Height = 193", "TabOrder = 0", "Tabs.Strings = (",
                                        "'One'",        "'Two')",       "TabIndex = 1"};
  EXPECT_EQ(Lines, Expected);
}

TEST_F(TabControlTest, SettingTabIndexFromCodeRunsNoEventAndOutOfRangeSelectsNone) {
  AddTabs({"A", "B", "C"});
  Show();
  // With three tabs the valid values run from -1, which means no tab, to 2.
  for (Integer V : {2, 0, -1, 1}) {
    Tabs->SetTabIndex(V);
    EXPECT_EQ(Tabs->GetTabIndex(), V);
  }
  // 3 is one past the last tab. The index was 1 before, so the -1 shows that a bad value clears
  // the selection and does not leave it as it was.
  Tabs->SetTabIndex(3);
  EXPECT_EQ(Tabs->GetTabIndex(), -1);
  Tabs->SetTabIndex(-5);
  EXPECT_EQ(Tabs->GetTabIndex(), -1);
  EXPECT_EQ(Trace, "");
}

TEST_F(TabControlTest, ChangesOfTheTabListKeepTheSelectedTab) {
  struct TCase {
    const char* Name;
    std::function<void(TStrings*)> Change;
    Integer Expected;
  };
  // Each row starts from A, B, C with B selected, and the selection goes with the tab, not with
  // the number. Moving 1 to 2 gives A, C, B, so B is at 2; moving 0 to 2 gives B, C, A, so B is at
  // 0. Deleting the selected tab selects none, not a neighbour.
  const TCase Cases[] = {
      {"insert before", [](TStrings* T) { T->Insert(0, "X"); }, 2},
      {"insert after", [](TStrings* T) { T->Insert(2, "X"); }, 1},
      {"append", [](TStrings* T) { T->Add("X"); }, 1},
      {"delete before", [](TStrings* T) { T->Delete(0); }, 0},
      {"delete after", [](TStrings* T) { T->Delete(2); }, 1},
      {"delete the selected", [](TStrings* T) { T->Delete(1); }, -1},
      {"move the selected", [](TStrings* T) { T->Move(1, 2); }, 2},
      {"move one over it", [](TStrings* T) { T->Move(0, 2); }, 0},
      {"rename", [](TStrings* T) { T->Put(1, "Bee"); }, 1},
      {"clear", [](TStrings* T) { T->Clear(); }, -1},
      {"replace the text", [](TStrings* T) { T->SetText("P\nQ\n"); }, -1},
  };
  for (const TCase& C : Cases) {
    // Replacing the text clears the selection, as the last row of the table shows, so the index
    // has to be set after it in each round.
    Tabs->GetTabs()->SetText("A\nB\nC\n");
    Tabs->SetTabIndex(1);
    C.Change(Tabs->GetTabs());
    EXPECT_EQ(Tabs->GetTabIndex(), C.Expected) << C.Name;
  }
  // Bad indexes raise and change nothing.
  Tabs->GetTabs()->SetText("A\nB\n");
  Tabs->SetTabIndex(1);
  // With two strings, Delete takes 0 or 1 and Insert takes 0 to 2. Both calls must fail before
  // they touch the list or the selection.
  EXPECT_THROW(Tabs->GetTabs()->Delete(5), EStringListError);
  EXPECT_THROW(Tabs->GetTabs()->Insert(7, "X"), EStringListError);
  EXPECT_EQ(Tabs->GetTabs()->GetCount(), 2);
  EXPECT_EQ(Tabs->GetTabIndex(), 1);
  EXPECT_EQ(Trace, "");
}

TEST_F(TabControlTest, AnUpdateBracketLaysTheTabsOutOnce) {
  Show();
  Tabs->GetTabs()->BeginUpdate();
  AddTabs({"Alpha", "Beta", "Gamma"});
  // Inside the bracket nothing is laid out yet.
  TRect Inside = Tabs->TabRect(0);
  // The tab is already in the list, yet its rectangle is empty until EndUpdate. Code that needs
  // positions has to wait for the end of the bracket.
  EXPECT_TRUE(IsRectEmpty(&Inside));
  Tabs->GetTabs()->EndUpdate();
  TRect A = Tabs->TabRect(0), B = Tabs->TabRect(1), C = Tabs->TabRect(2);
  // A rectangle's right edge is not part of it, so equal numbers mean that the tabs touch without
  // a gap or an overlap.
  EXPECT_EQ(A.right, B.left);
  EXPECT_EQ(B.right, C.left);
  EXPECT_EQ(A.left, 2);
}

TEST_F(TabControlTest, TheUserChangesTabsWithTheMouseAndTheKeyboard) {
  AddTabs({"One", "Two", "Three", "Four"});
  Tabs->SetTabIndex(0);
  Show();
  // The keys go to the focused control, so the keyboard rows below depend on this.
  Tabs->SetFocus();
  struct TCase {
    const char* Name;
    std::function<void()> Input;
    Integer Expected;
    const char* Events;
  };
  // The rows are one running story: each starts from the tab the row before it left selected, so
  // they cannot be reordered or dropped alone. Arrows stop at the last tab, index 3, while
  // Ctrl+Tab goes from 3 on to 0. Input that leaves the selection where it is must run no event,
  // not even OnChanging.
  const TCase Cases[] = {
      {"click the third tab", [&] { Click(Tabs, TabPoint(2)); }, 2, "changing(0) change(2) "},
      {"click the selected tab", [&] { Click(Tabs, TabPoint(2)); }, 2, ""},
      {"right arrow", [] { Key(VK_RIGHT); }, 3, "changing(2) change(3) "},
      {"right arrow at the end", [] { Key(VK_RIGHT); }, 3, ""},
      {"left arrow", [] { Key(VK_LEFT); }, 2, "changing(3) change(2) "},
      {"up arrow", [] { Key(VK_UP); }, 1, "changing(2) change(1) "},
      {"down arrow", [] { Key(VK_DOWN); }, 2, "changing(1) change(2) "},
      {"home", [] { Key(VK_HOME); }, 0, "changing(2) change(0) "},
      {"end", [] { Key(VK_END); }, 3, "changing(0) change(3) "},
      {"ctrl+tab wraps", [] { Key(VK_TAB, {VK_CONTROL}); }, 0, "changing(3) change(0) "},
      {"ctrl+shift+tab wraps back",
       [] {
         Key(VK_TAB, {VK_CONTROL, VK_SHIFT});
       },
       3, "changing(0) change(3) "},
      {"a click on the display area", [&] { Click(Tabs, Point(100, 100)); }, 3, ""},
      {"a right click on a tab", [&] { Click(Tabs, TabPoint(1), wmbRight); }, 3, ""},
  };
  for (const TCase& C : Cases) {
    // Just the trace is cleared between rows; the selection carries over.
    Trace.clear();
    C.Input();
    EXPECT_EQ(Tabs->GetTabIndex(), C.Expected) << C.Name;
    EXPECT_EQ(Trace, C.Events) << C.Name;
  }
  EXPECT_TRUE(Tabs->Focused());
}

TEST_F(TabControlTest, OnChangingVetoesEveryKindOfUserChange) {
  AddTabs({"One", "Two", "Three"});
  // The middle tab is selected, so each of the three inputs has another tab to go to and really
  // asks for a change.
  Tabs->SetTabIndex(1);
  Show();
  Tabs->SetFocus();
  Allow = false;
  Click(Tabs, TabPoint(0));
  Key(VK_RIGHT);
  Key(VK_TAB, {VK_CONTROL});
  EXPECT_EQ(Tabs->GetTabIndex(), 1);
  // Three questions and no change entry: the click, the arrow key and Ctrl+Tab each ask once and
  // are refused.
  EXPECT_EQ(Trace, "changing(1) changing(1) changing(1) ");
}

TEST_F(TabControlTest, CtrlTabWorksFromAControlInsideButNotFromOutside) {
  AddTabs({"One", "Two"});
  Tabs->SetTabIndex(0);
  // The form owns the inner control, but its parent is the outer tab control. The parent is what
  // makes it count as inside when Ctrl+Tab looks for a control to switch.
  TTabControl* Inner = TTabControl::Create(Form);
  Inner->SetParent(Tabs);
  Inner->SetAlign(alClient);
  TTabControl* Outside = TTabControl::Create(Form);
  Outside->SetBounds(300, 8, 90, 60);
  Outside->SetParent(Form);
  Show();
  // The inner control has no tabs of its own to switch: the outer one switches.
  Inner->SetFocus();
  Key(VK_TAB, {VK_CONTROL});
  EXPECT_EQ(Tabs->GetTabIndex(), 1);
  Outside->SetFocus();
  Key(VK_TAB, {VK_CONTROL});
  // With two tabs a switch would have wrapped from 1 to 0, so the unchanged index shows that the
  // key did not get here.
  EXPECT_EQ(Tabs->GetTabIndex(), 1);
  // Plain Tab still moves the focus.
  Tabs->SetFocus();
  Key(VK_TAB);
  EXPECT_FALSE(Tabs->Focused());
}

TEST_F(TabControlTest, AltAndATabsAcceleratorChoosesThatTab) {
  // A single & marks the next letter as the accelerator, while && stands for a plain ampersand in
  // the caption.
  AddTabs({"&General", "&View", "A&&B"});
  Tabs->SetTabIndex(0);
  Show();
  Key('V', {VK_MENU});
  EXPECT_EQ(Tabs->GetTabIndex(), 1);
  EXPECT_EQ(Trace, "changing(0) change(1) ");
  // A doubled & is no accelerator.
  Key('B', {VK_MENU});
  // The index is still 1 from Alt+V; had the B counted, it would be 2.
  EXPECT_EQ(Tabs->GetTabIndex(), 1);
}

TEST_F(TabControlTest, TheDisplayAreaLiesUnderTheTabsAndTheChildrenFillIt) {
  AddTabs({"One", "Two"});
  Tabs->SetTabIndex(0);
  // Holds because the form has not been shown and nothing has asked for the window yet. A call to
  // Show above this line would break the check.
  EXPECT_FALSE(Tabs->HandleAllocated());
  TRect D = Tabs->GetDisplayRect();
  // As the framework's: the handle is made for the question.
  EXPECT_TRUE(Tabs->HandleAllocated());
  // The sides and the bottom keep 4 pixels: 289 - 4 = 285 and 193 - 4 = 189. The top is the tab's
  // lower edge at 22 plus 2, which gives 24.
  EXPECT_EQ(D, Rect(4, 24, 285, 189));
  TRect T = Tabs->TabRect(0);
  EXPECT_EQ(T.top, 2);
  EXPECT_EQ(T.bottom, 22);
  // The whole control is client area: the display area takes the mouse too.
  POINT Screen = Tabs->ClientToScreen(Point(100, 100));
  EXPECT_EQ(SendMessage(Tabs->GetHandle(), WM_NCHITTEST, 0, PointToLParam(Screen)), HTCLIENT);
  TTabControl* Child = TTabControl::Create(Form);
  Child->SetParent(Tabs);
  Child->SetAlign(alClient);
  EXPECT_EQ(Child->GetBoundsRect(), D);
  struct TCase {
    const char* Name;
    std::function<void()> Setup;
    TRect Display;
  };
  // At the bottom the tabs take 24 pixels there, 193 - 24 = 169, and leave 4 at the top. A tab
  // height of 30 gives 2 + 30 + 2 = 34. Buttons have no frame around the display area, so it
  // reaches the control's sides and bottom.
  const TCase Cases[] = {
      {"tabs at the bottom", [&] { Tabs->SetTabPosition(tpBottom); }, Rect(4, 4, 285, 169)},
      {"tab height 30", [&] { Tabs->SetTabHeight(30); }, Rect(4, 34, 285, 189)},
      {"buttons", [&] { Tabs->SetStyle(tsButtons); }, Rect(0, 26, 289, 193)},
      {"left is drawn as top", [&] { Tabs->SetTabPosition(tpLeft); }, Rect(4, 24, 285, 189)},
  };
  for (const TCase& C : Cases) {
    // The three properties go back to their defaults first, so each case differs from the plain
    // control in one of them.
    Tabs->SetTabPosition(tpTop);
    Tabs->SetTabHeight(0);
    Tabs->SetStyle(tsTabs);
    C.Setup();
    EXPECT_EQ(Tabs->GetDisplayRect(), C.Display) << C.Name;
    EXPECT_EQ(Child->GetBoundsRect(), C.Display) << C.Name;
  }
}

TEST_F(TabControlTest, SeveralRowsPutTheSelectedTabsRowNextToThePane) {
  Tabs->SetMultiLine(true);
  // Narrow enough that the six captions need more than one row.
  Tabs->SetWidth(200);
  AddTabs({"Standard", "Additional", "Win32", "System", "Data Access", "Dialogs"});
  Tabs->SetTabIndex(0);
  Show();
  const Integer Rows = Tabs->RowCount();
  ASSERT_GE(Rows, 2);
  // The display area starts 2 pixels under the last row, so this is the lower edge of the row next
  // to it. Rows are 20 high and start at 2, so two rows give 42.
  const Integer Pane = Tabs->GetDisplayRect().top - 2;
  EXPECT_EQ(Tabs->TabRect(0).bottom, Pane);
  EXPECT_EQ(Pane, 2 + Rows * 20);
  // Justified rows fill the width.
  EXPECT_EQ(Tabs->TabRect(0).left, 2);
  // Choosing a tab of another row brings that row down to the pane.
  Integer Last = Tabs->GetTabs()->GetCount() - 1;
  // The last tab has to be in another row, or the click below would not show rows changing places.
  ASSERT_LT(Tabs->TabRect(Last).bottom, Pane);
  Click(Tabs, TabPoint(Last));
  EXPECT_EQ(Tabs->GetTabIndex(), Last);
  EXPECT_EQ(Tabs->TabRect(Last).bottom, Pane);
  EXPECT_LT(Tabs->TabRect(0).bottom, Pane);
  // One row that does not fit scrolls instead, keeping the selected tab in view.
  Tabs->SetMultiLine(false);
  TRect Inside;
  EXPECT_EQ(Tabs->RowCount(), 1);
  EXPECT_EQ(Tabs->GetDisplayRect().top, 24);
  EXPECT_FALSE(IsRectEmpty(&(Inside = Tabs->TabRect(Last))));
  EXPECT_TRUE(IsRectEmpty(&(Inside = Tabs->TabRect(0))));
  // Although the tabs need more room than the control has, the right end of the row, here x = 190,
  // belongs to no tab.
  EXPECT_EQ(Tabs->IndexOfTabAt(Tabs->GetWidth() - 10, 10), -1);
}

TEST_F(TabControlTest, HotTrackingFollowsTheMouse) {
  AddTabs({"One", "Two"});
  Show();
  // HotTrack is still off, its default, so the hot tab is kept up to date whether or not that
  // property is set.
  MoveTo(Tabs, TabPoint(1));
  EXPECT_EQ(Tabs->GetHotTab(), 1);
  MoveTo(Tabs, TabPoint(0));
  EXPECT_EQ(Tabs->GetHotTab(), 0);
  MoveTo(Tabs, Point(100, 100));
  EXPECT_EQ(Tabs->GetHotTab(), -1);
  MoveTo(Tabs, TabPoint(1));
  // A point of the screen, not of the control: the pointer leaves straight from a tab, without
  // crossing the display area, and the hot tab still has to be cleared.
  TestScreen().MoveMouse(Point(5, 5));
  AppPump();
  EXPECT_EQ(Tabs->GetHotTab(), -1);
}

TEST_F(TabControlTest, ImagesAreTheTabsPositionUnlessOnGetImageIndexSaysOtherwise) {
  TImageList* Images = TImageList::Create(Form);
  // The bitmap holds two images of 16 by 16 side by side, one for each tab.
  TBitmap* B = TBitmap::Create(32, 16);
  Images->Add(B, nullptr);
  B->Free();
  AddTabs({"One", "Two"});
  Show();
  const Integer Plain = Tabs->TabRect(0).Width();
  Tabs->SetImages(Images);
  // A tab with an image grows by the image and a gap.
  EXPECT_EQ(Tabs->TabRect(0).Width(), Plain + 16 + 3);
  EXPECT_EQ(Tabs->TabRect(1).Width(), Plain + 16 + 3);
  struct TImageSink {
    void Get(TObject*, Integer TabIndex, Integer& ImageIndex) {
      // The list has just two images, so 5 names none, and tab 1 is expected to take no room for
      // an image.
      ImageIndex = TabIndex == 1 ? 5 : 0;
    }
  } Sink;
  Tabs->SetOnGetImageIndex(TTabGetImageEvent::Bind<&TImageSink::Get>(&Sink));
  // Taking the images off and putting them back has the tabs measured again with the handler in
  // place.
  Tabs->SetImages(nullptr);
  Tabs->SetImages(Images);
  EXPECT_EQ(Tabs->TabRect(1).Width(), Plain);
  // Freeing the list lets go of it.
  Images->Free();
  // The control must not keep a pointer to the freed list, and its tabs shrink back to their plain
  // width.
  EXPECT_EQ(Tabs->GetImages(), nullptr);
  EXPECT_EQ(Tabs->TabRect(0).Width(), Plain);
}

TEST_F(TabControlTest, InDesignStateAHookThatConsumesEverythingLeavesTheTabsAlone) {
  AddTabs({"One", "Two", "Three"});
  Tabs->SetTabIndex(0);
  // Lives on the test's stack; TearDown takes it off the form before the form is freed.
  TTabsDesigner Hook;
  Hook.Form = Form;
  Hook.AskHitTest = false;
  // A designer takes over a shown form.
  Show();
  Form->SetDesigning(true);
  Form->SetDesigner(&Hook);
  Click(Tabs, TabPoint(2));
  Key(VK_RIGHT);
  Key(VK_TAB, {VK_CONTROL});
  Key('T', {VK_MENU});
  EXPECT_EQ(Tabs->GetTabIndex(), 0);
  EXPECT_EQ(Trace, "");
  // A plain tab control does not ask for the mouse at design time.
  TRect R = Tabs->TabRect(2);
  // The answer 0 leaves the mouse to the designer, even over the centre of a tab.
  EXPECT_EQ(Tabs->Perform(CM_DESIGNHITTEST, 0, PointToLParam(Center(R))), 0);
}

TEST_F(TabControlTest, AFormWithATabControlComesBackFromItsTextUnchanged) {
  TImageList* Images = TImageList::Create(Form);
  // The stream refers to other components by name, so the list needs one before Images can be
  // written.
  Images->SetName("ImageList1");
  AddTabs({"First", "Second", "Third"});
  Tabs->SetTabIndex(2);
  Tabs->SetHotTrack(true);
  Tabs->SetImages(Images);
  Tabs->SetMultiLine(true);
  Tabs->SetRaggedRight(true);
  Tabs->SetStyle(tsFlatButtons);
  Tabs->SetTabHeight(25);
  Tabs->SetTabWidth(80);
  Tabs->SetTabPosition(tpBottom);
  Tabs->SetTabStop(false);
  Tabs->SetAlign(alClient);
  const String Text = FormToText(Form);
  // The copy takes the name; the original steps aside.
  Form->SetName("Original");
  // Made without an owner, so the test has to free it itself at the end.
  TForm* Copy = TForm::CreateNew(nullptr);
  TextToForm(Text, Copy);
  auto* T = dynamic_cast<TTabControl*>(Copy->FindComponent("TabControl1"));
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(T->GetTabs()->GetText(), "First\nSecond\nThird\n");
  EXPECT_EQ(T->GetTabIndex(), 2);
  // The reference must lead to the copy's own list, found by its name, not to the list on the
  // first form.
  EXPECT_EQ(T->GetImages(), Copy->FindComponent("ImageList1"));
  EXPECT_EQ(T->GetTabPosition(), tpBottom);
  EXPECT_EQ(T->GetStyle(), tsFlatButtons);
  // Writing the copy has to give the same text again, which also covers the properties not
  // compared one by one above.
  EXPECT_EQ(FormToText(Copy), Text);
  const std::vector<String> Lines = ObjectLines(Text, "TabControl1");
  // Whole lines are looked up, without regard to their order. Each of these values differs from
  // the control's default, so each has to be written.
  for (const char* L :
       {"Align = alClient", "HotTrack = True", "Images = ImageList1", "MultiLine = True",
        "RaggedRight = True", "Style = tsFlatButtons", "TabHeight = 25", "TabPosition = tpBottom",
        "TabIndex = 2", "TabStop = False", "TabWidth = 80"})
    EXPECT_NE(std::find(Lines.begin(), Lines.end(), String(L)), Lines.end()) << L << "\n" << Text;
  Copy->Free();
}

}  // namespace
