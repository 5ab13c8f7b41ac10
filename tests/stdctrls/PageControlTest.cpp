// The page control and its sheets: published properties and defaults, how sheets join and leave,
// which sheet is active after a change, user changes, the reveal request, design state (the tabs'
// hit test and the designer's Modified) and the stream with sheets and their controls.

#include "TabTestSupport.h"
#include "stdctrls/PageControl.h"

#include <gtest/gtest.h>

namespace {

using namespace tabs_test;

// Each test starts with a form that holds one page control without sheets. The event handlers
// write what they hear into Trace, so a test can compare the order of events as one string; tests
// clear Trace after their setup steps.
class PageControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = NewTestForm(400, 300);
    Form->SetName("Form1");
    Pages = TPageControl::Create(Form);
    Pages->SetName("PageControl1");
    // The expected sheet bounds in the defaults test follow from this size.
    Pages->SetBounds(8, 8, 289, 193);
    Pages->SetParent(Form);
    Pages->SetOnChange(TNotifyEvent::Bind<&PageControlTest::Changed>(this));
    Pages->SetOnChanging(TTabChangingEvent::Bind<&PageControlTest::Changing>(this));
  }
  void TearDown() override {
    // Null when a test has freed the form itself.
    if (Form) {
      // The designer hooks are local variables of the tests and are gone by now, so the form must
      // let go of them before it is freed.
      Form->SetDesigner(nullptr);
      Form->Free();
    }
  }
  void Show() {
    Form->Show();
    AppPump();
  }
  // The form owns the sheet, whichever page control it joins; without AParent that is Pages. The
  // caption equals the name, so tab texts can be compared with names. OnShow and OnHide are set
  // after joining, so the joining itself leaves nothing in Trace.
  TTabSheet* AddSheet(const String& AName, TPageControl* AParent = nullptr) {
    TTabSheet* S = TTabSheet::Create(Form);
    S->SetName(AName);
    S->SetCaption(AName);
    S->SetPageControl(AParent ? AParent : Pages);
    S->SetOnShow(TNotifyEvent::Bind<&PageControlTest::Shown>(this));
    S->SetOnHide(TNotifyEvent::Bind<&PageControlTest::Hidden>(this));
    return S;
  }
  // Names count from 1 and pages from 0: Sheet1 is page 0.
  void AddSheets(Integer ACount) {
    for (Integer I = 1; I <= ACount; ++I) AddSheet("Sheet" + std::to_string(I));
  }
  String ActiveName() const {
    return Pages->GetActivePage() ? Pages->GetActivePage()->GetName() : String("none");
  }
  String PageNames() const {
    String R;
    for (Integer I = 0; I < Pages->GetPageCount(); ++I)
      R += (I ? " " : "") + Pages->GetPages(I)->GetName();
    return R;
  }
  // Records the page that is active during the call. OnChange comes after the switch, so this is
  // the new page.
  void Changed(TObject*) { Trace += "change(" + ActiveName() + ") "; }
  // Comes before the switch, so the name recorded is the old page. With Allow false the switch is
  // vetoed.
  void Changing(TObject*, bool& AllowChange) {
    Trace += "changing(" + ActiveName() + ") ";
    AllowChange = Allow;
  }
  void Shown(TObject* Sender) {
    Trace += "show(" + static_cast<TTabSheet*>(Sender)->GetName() + ") ";
  }
  void Hidden(TObject* Sender) {
    Trace += "hide(" + static_cast<TTabSheet*>(Sender)->GetName() + ") ";
  }
  // ATabIndex counts the tabs that show, not the pages.
  POINT TabPoint(Integer ATabIndex) { return Center(Pages->TabRect(ATabIndex)); }

  TForm* Form = nullptr;
  TPageControl* Pages = nullptr;
  // An entry ends with a space, so the expected strings do too.
  String Trace;
  bool Allow = true;
};

TEST_F(PageControlTest, PublishesTheFrameworksPropertiesInStreamOrder) {
  const std::vector<String> PageControl = {
      "Name",           "Tag",           "Left",           "Top",
      "Width",          "Height",        "Cursor",         "Hint",
      "HelpType",       "HelpKeyword",   "HelpContext",    "ActivePage",
      "Align",          "Anchors",       "BiDiMode",       "Constraints",
      "DoubleBuffered", "DragCursor",    "DragKind",       "DragMode",
      "Enabled",        "Font",          "HotTrack",       "Images",
      "MultiLine",      "OwnerDraw",     "ParentBiDiMode", "ParentFont",
      "ParentShowHint", "PopupMenu",     "RaggedRight",    "ScrollOpposite",
      "ShowHint",       "Style",         "TabHeight",      "TabIndex",
      "TabOrder",       "TabPosition",   "TabStop",        "TabWidth",
      "Visible",        "StyleElements", "OnChange",       "OnChanging",
      "OnContextPopup", "OnDragDrop",    "OnDragOver",     "OnDrawTab",
      "OnEndDrag",      "OnEnter",       "OnExit",         "OnGetImageIndex",
      "OnMouseDown",    "OnMouseEnter",  "OnMouseLeave",   "OnMouseMove",
      "OnMouseUp",      "OnResize",      "OnStartDrag"};
  // The vectors compare element by element, so a property out of order fails just as a missing one
  // does.
  EXPECT_EQ(PublishedNames(TPageControl::StaticClass()), PageControl);
  const std::vector<String> Sheet = {"Name",           "Tag",
                                     "Left",           "Top",
                                     "Width",          "Height",
                                     "Cursor",         "Hint",
                                     "HelpType",       "HelpKeyword",
                                     "HelpContext",    "BorderWidth",
                                     "Caption",        "DoubleBuffered",
                                     "DragMode",       "Enabled",
                                     "Font",           "Highlighted",
                                     "ImageIndex",     "Constraints",
                                     "PageIndex",      "ParentFont",
                                     "ParentShowHint", "PopupMenu",
                                     "ShowHint",       "TabVisible",
                                     "Visible",        "OnContextPopup",
                                     "OnDragDrop",     "OnDragOver",
                                     "OnEndDrag",      "OnEnter",
                                     "OnExit",         "OnHide",
                                     "OnMouseDown",    "OnMouseMove",
                                     "OnMouseUp",      "OnResize",
                                     "OnShow",         "OnStartDrag"};
  EXPECT_EQ(PublishedNames(TTabSheet::StaticClass()), Sheet);
}

TEST_F(PageControlTest, DefaultsAndWhatAFreshPageControlWrites) {
  EXPECT_EQ(Pages->GetWidth(), 289);
  EXPECT_EQ(Pages->GetHeight(), 193);
  EXPECT_TRUE(Pages->GetTabStop());
  // Controls go onto the sheets only.
  EXPECT_FALSE(Pages->GetControlStyle().Contains(csAcceptsControls));
  EXPECT_EQ(Pages->GetActivePage(), nullptr);
  EXPECT_EQ(Pages->GetActivePageIndex(), -1);
  AddSheets(2);
  TTabSheet* S = Pages->GetPages(0);
  EXPECT_EQ(S->GetImageIndex(), 0);
  EXPECT_TRUE(S->GetTabVisible());
  EXPECT_FALSE(S->GetHighlighted());
  EXPECT_TRUE(S->GetControlStyle().Contains(csAcceptsControls));
  // Joining activates nothing: the program or the stream chooses.
  EXPECT_EQ(Pages->GetActivePage(), nullptr);
  // A sheet's Visible follows from being the active page, so it is false until SetActivePage
  // below.
  EXPECT_FALSE(S->GetVisible());
  Pages->SetActivePage(S);
  EXPECT_TRUE(S->GetVisible());
  // In the control of 289 by 193 the sheet keeps 4 pixels free at the left, right and bottom (289
  // - 4 = 285, 193 - 4 = 189) and 24 at the top, where the tabs are.
  EXPECT_EQ(S->GetBoundsRect(), Rect(4, 24, 285, 189));
  const String Text = FormToText(Form);
  EXPECT_EQ(ObjectLines(Text, "PageControl1"),
            (std::vector<String>{"Left = 8", "Top = 8", "Width = 289", "Height = 193",
                                 "ActivePage = Sheet1", "TabOrder = 0"}));
  // A sheet's bounds, PageIndex and Visible are the page control's business.
  EXPECT_EQ(ObjectLines(Text, "Sheet1"), std::vector<String>{"Caption = 'Sheet1'"});
  EXPECT_EQ(ObjectLines(Text, "Sheet2"), std::vector<String>{"Caption = 'Sheet2'"});
}

TEST_F(PageControlTest, SheetsJoinAsTheLastPageAndLeaveWhenFreedOrMoved) {
  TTabSheet* A = AddSheet("A");
  TTabSheet* B = AddSheet("B");
  // Setting the Parent is the same as setting PageControl.
  TTabSheet* C = TTabSheet::Create(Form);
  C->SetName("C");
  C->SetCaption("C");
  C->SetParent(Pages);
  EXPECT_EQ(C->GetPageControl(), Pages);
  EXPECT_EQ(PageNames(), "A B C");
  EXPECT_EQ(A->GetParent(), Pages);
  EXPECT_EQ(Pages->GetTabs()->GetText(), "A\nB\nC\n");
  TPageControl* Other = TPageControl::Create(Form);
  Other->SetParent(Form);
  // Joining another page control takes the sheet out of the first one; the pages after it move
  // down.
  B->SetPageControl(Other);
  EXPECT_EQ(PageNames(), "A C");
  EXPECT_EQ(Other->GetPageCount(), 1);
  EXPECT_EQ(B->GetParent(), Other);
  EXPECT_EQ(B->GetPageIndex(), 0);
  // Null takes the sheet out without freeing it: it has no parent and no index, but the form still
  // owns it.
  C->SetPageControl(nullptr);
  EXPECT_EQ(C->GetParent(), nullptr);
  EXPECT_EQ(C->GetPageIndex(), -1);
  EXPECT_EQ(C->GetTabIndex(), -1);
  EXPECT_EQ(PageNames(), "A");
  C->Free();
  A->Free();
  EXPECT_EQ(Pages->GetPageCount(), 0);
  EXPECT_EQ(Pages->GetTabs()->GetCount(), 0);
  EXPECT_THROW(Pages->GetPages(0), EListError);
  // Freeing a page control frees its sheets.
  Other->Free();
  // The form owned B, but B's parent was Other, so freeing Other took B along and also out of the
  // form's components.
  EXPECT_EQ(Form->FindComponent("B"), nullptr);
}

TEST_F(PageControlTest, PageIndexMovesASheetAndTabIndexCountsTheTabsThatShow) {
  AddSheets(4);
  TTabSheet* S2 = Pages->GetPages(1);
  TTabSheet* S3 = Pages->GetPages(2);
  S2->SetTabVisible(false);
  struct TRow {
    Integer Page;
    Integer PageIndex;
    Integer TabIndex;
  };
  // A row gives the page to look at and the two indexes expected of the sheet there; AWhen tells
  // the calls apart in a failure.
  auto Check = [&](std::initializer_list<TRow> ARows, const char* AWhen) {
    for (TRow R : ARows) {
      TTabSheet* S = Pages->GetPages(R.Page);
      EXPECT_EQ(S->GetPageIndex(), R.PageIndex) << AWhen << " " << S->GetName();
      EXPECT_EQ(S->GetTabIndex(), R.TabIndex) << AWhen << " " << S->GetName();
    }
  };
  // Sheet2 has no tab and gets -1, and the sheets after it count one less: Sheet3 is page 2 but
  // tab 1.
  Check({{0, 0, 0}, {1, 1, -1}, {2, 2, 1}, {3, 3, 2}}, "one hidden tab");
  EXPECT_EQ(Pages->GetTabs()->GetText(), "Sheet1\nSheet3\nSheet4\n");
  // Sheet3 is taken out and put in at the front, so Sheet1 and Sheet2 each move up by one.
  S3->SetPageIndex(0);
  EXPECT_EQ(PageNames(), "Sheet3 Sheet1 Sheet2 Sheet4");
  Check({{0, 0, 0}, {1, 1, 1}, {2, 2, -1}, {3, 3, 2}}, "moved to the front");
  // Out of range is clamped.
  S3->SetPageIndex(99);
  EXPECT_EQ(PageNames(), "Sheet1 Sheet2 Sheet4 Sheet3");
  S3->SetPageIndex(-4);
  EXPECT_EQ(PageNames(), "Sheet3 Sheet1 Sheet2 Sheet4");
  // The tab of the active sheet follows it.
  Pages->SetActivePage(S3);
  // The order becomes Sheet1, Sheet2, Sheet4, Sheet3. Sheet2 has no tab, so Sheet3 is page 3 but
  // tab 2, and the selected tab must move there from 0.
  S3->SetPageIndex(3);
  EXPECT_EQ(Pages->GetTabIndex(), 2);
  EXPECT_EQ(Pages->GetActivePageIndex(), 3);
  // Captions are the tabs' texts.
  S3->SetCaption("Third");
  EXPECT_EQ(Pages->GetTabs()->Get(2), "Third");
}

TEST_F(PageControlTest, WhenTheActiveSheetGoesTheNextWithATabTakesOver) {
  struct TCase {
    const char* Name;
    // One entry for each sheet to create. Active and Removed are page indexes, so they count
    // hidden tabs too.
    std::vector<bool> TabVisible;
    Integer Active;
    Integer Removed;
    const char* Expected;
  };
  const TCase Cases[] = {
      {"the next one", {true, true, true}, 1, 1, "Sheet3"},
      {"the one before at the end", {true, true, true}, 2, 2, "Sheet2"},
      {"hidden tabs are passed over", {true, true, false, true}, 1, 1, "Sheet4"},
      {"backwards past hidden tabs", {true, false, true}, 2, 2, "Sheet1"},
      {"the only one", {true}, 0, 0, "none"},
      {"only hidden tabs left", {false, true, false}, 1, 1, "none"},
      {"another sheet goes", {true, true, true}, 2, 0, "Sheet3"},
  };
  // Each case first frees the sheets of the one before. It takes page 0 each time, since the
  // remaining pages move down.
  for (const TCase& C : Cases) {
    while (Pages->GetPageCount() > 0) Pages->GetPages(0)->Free();
    for (size_t I = 0; I < C.TabVisible.size(); ++I) {
      TTabSheet* S = AddSheet("Sheet" + std::to_string(I + 1));
      S->SetTabVisible(C.TabVisible[I]);
    }
    Pages->SetActivePageIndex(C.Active);
    // Drops what activating the page has written, so that what follows comes from the removal.
    Trace.clear();
    // The search goes forward from the removed page past hidden tabs, and backwards when nothing
    // is found there. In the last case page 0 goes while page 2 is active: Sheet3 stays active but
    // its tab index falls from 2 to 1.
    Pages->GetPages(C.Removed)->Free();
    EXPECT_EQ(ActiveName(), C.Expected) << C.Name;
    if (TTabSheet* A = Pages->GetActivePage()) {
      EXPECT_TRUE(A->GetVisible()) << C.Name;
      EXPECT_EQ(Pages->GetTabIndex(), A->GetTabIndex()) << C.Name;
    } else {
      EXPECT_EQ(Pages->GetTabIndex(), -1) << C.Name;
    }
    // No user event for that.
    EXPECT_EQ(Trace.find("change"), String::npos) << C.Name;
  }
}

TEST_F(PageControlTest, OnlyTheActiveSheetShowsAndSheetsHearOfIt) {
  AddSheets(3);
  Show();
  Pages->SetActivePageIndex(0);
  // No sheet was active before, so there is none to hide.
  EXPECT_EQ(Trace, "show(Sheet1) ");
  Trace.clear();
  Pages->SetActivePage(Pages->GetPages(2));
  // The new sheet is shown before the old one is hidden.
  EXPECT_EQ(Trace, "show(Sheet3) hide(Sheet1) ");
  for (Integer I = 0; I < 3; ++I) EXPECT_EQ(Pages->GetPages(I)->GetVisible(), I == 2) << I;
  EXPECT_EQ(Pages->GetTabIndex(), 2);
  // TabIndex from code activates that tab's sheet, without user events.
  Trace.clear();
  Pages->SetTabIndex(1);
  EXPECT_EQ(ActiveName(), "Sheet2");
  // -1 leaves no page active: the old sheet is hidden and no other is shown.
  Pages->SetActivePageIndex(-1);
  EXPECT_EQ(ActiveName(), "none");
  EXPECT_EQ(Trace, "show(Sheet2) hide(Sheet3) hide(Sheet2) ");
  // A sheet of another page control is refused.
  TPageControl* Other = TPageControl::Create(Form);
  TTabSheet* Foreign = AddSheet("Foreign", Other);
  // Makes a known sheet active, so the check after the throw can tell that nothing changed.
  Pages->SetActivePageIndex(0);
  EXPECT_THROW(Pages->SetActivePage(Foreign), EInvalidOperation);
  EXPECT_EQ(ActiveName(), "Sheet1");
}

TEST_F(PageControlTest, HidingTheActiveSheetsTabMovesOnAtRunTimeButNotAtDesignTime) {
  AddSheets(3);
  Pages->SetActivePageIndex(1);
  Pages->GetPages(1)->SetTabVisible(false);
  EXPECT_EQ(ActiveName(), "Sheet3");
  EXPECT_EQ(Pages->GetTabs()->GetText(), "Sheet1\nSheet3\n");
  Pages->GetPages(1)->SetTabVisible(true);
  // Getting its tab back does not make the sheet active again.
  EXPECT_EQ(ActiveName(), "Sheet3");
  Form->SetDesigning(true);
  Pages->SetActivePageIndex(1);
  Pages->GetPages(1)->SetTabVisible(false);
  // In design state the sheet stays active without a tab, so there is no tab to select and
  // TabIndex is -1.
  EXPECT_EQ(ActiveName(), "Sheet2");
  EXPECT_EQ(Pages->GetTabIndex(), -1);
  Form->SetDesigning(false);
}

TEST_F(PageControlTest, FindNextPageWrapsAndSkipsHiddenTabsWhenAsked) {
  AddSheets(4);
  Pages->GetPages(2)->SetTabVisible(false);
  struct TCase {
    Integer From;  // -1: no page
    bool Forward;
    bool CheckTabVisible;
    const char* Expected;
  };
  // Page 2, Sheet3, has no tab. From page 1 forward the answer is Sheet4 when tabs are checked and
  // Sheet3 when they are not; from page 3 forward it wraps to Sheet1. Without a starting page the
  // search begins at the first page going forward and at the last going backward.
  const TCase Cases[] = {
      {0, true, true, "Sheet2"},  {1, true, true, "Sheet4"},   {1, true, false, "Sheet3"},
      {3, true, true, "Sheet1"},  {0, false, true, "Sheet4"},  {3, false, true, "Sheet2"},
      {-1, true, true, "Sheet1"}, {-1, false, true, "Sheet4"},
  };
  for (const TCase& C : Cases) {
    TTabSheet* From = C.From >= 0 ? Pages->GetPages(C.From) : nullptr;
    TTabSheet* R = Pages->FindNextPage(From, C.Forward, C.CheckTabVisible);
    EXPECT_EQ(R ? R->GetName() : String("nil"), C.Expected)
        << C.From << (C.Forward ? " forward" : " backward");
  }
  // The only page is its own next one; without pages there is none.
  while (Pages->GetPageCount() > 1) Pages->GetPages(1)->Free();
  EXPECT_EQ(Pages->FindNextPage(Pages->GetPages(0), true, true), Pages->GetPages(0));
  Pages->GetPages(0)->SetTabVisible(false);
  // The search comes back to the page it started from, and that one has no tab either.
  EXPECT_EQ(Pages->FindNextPage(Pages->GetPages(0), true, true), nullptr);
}

TEST_F(PageControlTest, TheUserSwitchesPagesWithTabsAndKeys) {
  AddSheets(3);
  // A control that can take the focus, placed on the first sheet to test the keys from inside a
  // page.
  TTabControl* Inside = TTabControl::Create(Form);
  Inside->SetBounds(10, 10, 100, 60);
  Inside->SetParent(Pages->GetPages(0));
  Pages->SetActivePageIndex(0);
  Show();
  Trace.clear();
  Click(Pages, TabPoint(1));
  EXPECT_EQ(ActiveName(), "Sheet2");
  // A user's switch asks first, with the old page still active, then shows the new sheet, hides
  // the old one and reports the change last.
  EXPECT_EQ(Trace, "changing(Sheet1) show(Sheet2) hide(Sheet1) change(Sheet2) ");
  EXPECT_TRUE(Pages->Focused());
  Trace.clear();
  Key(VK_RIGHT);
  EXPECT_EQ(ActiveName(), "Sheet3");
  // Sheet3 is the last page, so this wraps to the first.
  Key(VK_TAB, {VK_CONTROL});
  EXPECT_EQ(ActiveName(), "Sheet1");
  // From a control on the sheet Ctrl+Shift+Tab goes back, and the focus leaves the sheet that
  // goes away.
  Inside->SetFocus();
  // Inside is on Sheet1, so going back wraps to Sheet3. Sheet1 is then hidden, and the focus has
  // to move to the page control, as a control that is not visible cannot hold it.
  Key(VK_TAB, {VK_CONTROL, VK_SHIFT});
  EXPECT_EQ(ActiveName(), "Sheet3");
  EXPECT_TRUE(Pages->Focused());
  // A veto keeps the page.
  Allow = false;
  Trace.clear();
  Click(Pages, TabPoint(0));
  Key(VK_LEFT);
  EXPECT_EQ(ActiveName(), "Sheet3");
  // A refused switch ends after the question: nothing is shown, hidden or reported, for the click
  // and for the key alike.
  EXPECT_EQ(Trace, "changing(Sheet3) changing(Sheet3) ");
  Allow = true;
  Pages->SelectNextPage(true);
  EXPECT_EQ(ActiveName(), "Sheet1");
}

TEST_F(PageControlTest, RevealingAControlOnAHiddenSheetActivatesTheSheet) {
  AddSheets(3);
  Pages->SetActivePageIndex(0);
  // Nested sits on Sheet3 and Deep on Inner2, neither of them active, so Deep is hidden at two
  // levels.
  TPageControl* Nested = TPageControl::Create(Form);
  Nested->SetParent(Pages->GetPages(2));
  TTabSheet* Inner1 = AddSheet("Inner1", Nested);
  TTabSheet* Inner2 = AddSheet("Inner2", Nested);
  Nested->SetActivePage(Inner1);
  TTabControl* Deep = TTabControl::Create(Form);
  Deep->SetParent(Inner2);
  Show();
  Trace.clear();
  // The request has to pass up through both page controls. If just the inner one switched, Deep
  // would still be on the hidden Sheet3.
  Deep->Show();
  EXPECT_EQ(Nested->GetActivePage(), Inner2);
  EXPECT_EQ(ActiveName(), "Sheet3");
  EXPECT_TRUE(Deep->GetShowing());
  // The reveal request by its message name, as a parent sends it.
  Pages->ShowControl(Pages->GetPages(1));
  EXPECT_EQ(ActiveName(), "Sheet2");
  EXPECT_EQ(Trace.find("change"), String::npos);
}

TEST_F(PageControlTest, AtDesignTimeAClickOnAnotherTabSwitchesPagesAndTellsTheDesigner) {
  AddSheets(3);
  Pages->SetActivePageIndex(0);
  TTabsDesigner Hook;
  Hook.Form = Form;
  // A designer takes over a shown form.
  Show();
  Form->SetDesigning(true);
  Form->SetDesigner(&Hook);
  // The hit test: another sheet's tab yes; the active tab, the sheet and the frame no.
  struct THit {
    const char* Where;
    POINT At;
    LRESULT Expected;
  };
  // 1 means that the page control takes the mouse message itself, 0 that the designer keeps it.
  const THit Hits[] = {{"another tab", TabPoint(1), 1},
                       {"the active tab", TabPoint(0), 0},
                       {"the display area", Point(100, 100), 0},
                       {"the band right of the tabs", Point(280, 10), 0}};
  for (const THit& H : Hits)
    EXPECT_EQ(Pages->Perform(CM_DESIGNHITTEST, 0, PointToLParam(H.At)), H.Expected) << H.Where;
  // The hit test gives this click to the page control, which switches and reports one
  // modification, since ActivePage is a streamed property.
  Click(Pages, TabPoint(2));
  EXPECT_EQ(ActiveName(), "Sheet3");
  EXPECT_EQ(Hook.ModifiedCount, 1);
  // The active tab stays the designer's: nothing switches, nothing is modified. The page
  // control never held the mouse.
  EXPECT_EQ(GetCapture(), nullptr);
  Click(Pages, TabPoint(2));
  EXPECT_EQ(Hook.ModifiedCount, 1);
  // The keys stay the designer's.
  Key(VK_TAB, {VK_CONTROL});
  Key(VK_LEFT);
  EXPECT_EQ(ActiveName(), "Sheet3");
  // At design time too only the active sheet shows.
  for (Integer I = 0; I < 3; ++I) EXPECT_EQ(Pages->GetPages(I)->IsVisibleOrDesigned(), I == 2) << I;
}

TEST_F(PageControlTest, InDesignStateAHookThatConsumesEverythingLeavesThePagesAlone) {
  AddSheets(3);
  Pages->SetActivePageIndex(0);
  TTabsDesigner Hook;
  Hook.Form = Form;
  // The hook now keeps the mouse without asking CM_DESIGNHITTEST, so the click does not reach the
  // tabs, although the hit test would say yes to this one.
  Hook.AskHitTest = false;
  // A designer takes over a shown form.
  Show();
  Form->SetDesigning(true);
  Form->SetDesigner(&Hook);
  Click(Pages, TabPoint(2));
  Key(VK_RIGHT);
  Key(VK_TAB, {VK_CONTROL});
  EXPECT_EQ(ActiveName(), "Sheet1");
  EXPECT_EQ(Hook.ModifiedCount, 0);
}

TEST_F(PageControlTest, AFormWithSheetsAndTheirControlsComesBackFromItsTextUnchanged) {
  TImageList* Images = TImageList::Create(Form);
  Images->SetName("ImageList1");
  TTabSheet* S1 = AddSheet("General");
  TTabSheet* S2 = AddSheet("Hidden");
  TTabSheet* S3 = AddSheet("Last");
  // The handlers belong to the fixture and not to the form, so the text has no method name to give
  // them. They are cleared here, and those of the page control below.
  S1->SetOnShow(nullptr);
  S2->SetOnShow(nullptr);
  S3->SetOnShow(nullptr);
  S1->SetOnHide(nullptr);
  S2->SetOnHide(nullptr);
  S3->SetOnHide(nullptr);
  // Makes the page order Last, General, Hidden, while the sheets were created as General, Hidden,
  // Last. The text can then show which of the two orders it follows.
  S3->SetPageIndex(0);
  S2->SetTabVisible(false);
  S2->SetImageIndex(2);
  S1->SetHighlighted(true);
  S1->SetCaption("&General");
  TTabControl* OnSheet = TTabControl::Create(Form);
  OnSheet->SetName("OnSheet");
  OnSheet->SetBounds(5, 6, 120, 70);
  OnSheet->SetParent(S1);
  Pages->SetImages(Images);
  Pages->SetTabPosition(tpBottom);
  Pages->SetMultiLine(true);
  Pages->SetActivePage(S1);
  Pages->SetOnChange(nullptr);
  Pages->SetOnChanging(nullptr);
  const String Text = FormToText(Form);
  // The sheets in page order inside the page control, each with its controls inside.
  size_t P = Text.find("object PageControl1: TPageControl"),
         L = Text.find("object Last: TTabSheet"), G = Text.find("object General: TTabSheet"),
         O = Text.find("object OnSheet: TTabControl"), H = Text.find("object Hidden: TTabSheet");
  ASSERT_NE(P, String::npos) << Text;
  EXPECT_LT(P, L);
  EXPECT_LT(L, G);
  EXPECT_LT(G, O);
  // OnSheet comes before the next sheet begins, so it is written inside General.
  EXPECT_LT(O, H);
  EXPECT_EQ(ObjectLines(Text, "Hidden"),
            (std::vector<String>{"Caption = 'Hidden'", "ImageIndex = 2", "TabVisible = False"}));
  EXPECT_EQ(ObjectLines(Text, "General"),
            (std::vector<String>{"Caption = '&General'", "Highlighted = True"}));

  // Done after the text was taken, so the text still says Form1 and the copy can have that name
  // while the original exists.
  Form->SetName("Original");
  TForm* Copy = TForm::CreateNew(nullptr);
  TextToForm(Text, Copy);
  auto* CP = dynamic_cast<TPageControl*>(Copy->FindComponent("PageControl1"));
  ASSERT_NE(CP, nullptr);
  ASSERT_EQ(CP->GetPageCount(), 3);
  EXPECT_EQ(CP->GetPages(0)->GetName(), "Last");
  // The text names General as the active page before the sheet itself appears, so the reference
  // has to wait until the sheets have been read.
  EXPECT_EQ(CP->GetActivePage(), Copy->FindComponent("General"));
  EXPECT_TRUE(CP->GetActivePage()->GetVisible());
  EXPECT_FALSE(CP->GetPages(2)->GetVisible());
  EXPECT_FALSE(CP->GetPages(2)->GetTabVisible());
  // Three pages but two tabs, as Hidden has none.
  EXPECT_EQ(CP->GetTabs()->GetText(), "Last\n&General\n");
  EXPECT_EQ(Copy->FindComponent("OnSheet")->GetParentComponent(), CP->GetActivePage());
  // The sheets' bounds are not in the text, so they have to be worked out again, here with the
  // tabs at the bottom.
  EXPECT_EQ(CP->GetActivePage()->GetBoundsRect(), CP->GetDisplayRect());
  // Writing the copy again covers the properties that were not checked one by one.
  EXPECT_EQ(FormToText(Copy), Text);
  Copy->Free();
}

TEST_F(PageControlTest, TheFormGoesWithPagesInAnyOrder) {
  // Sheets made before their page control, and controls on them, all owned by the form.
  TTabSheet* Early = TTabSheet::Create(Form);
  TPageControl* Late = TPageControl::Create(Form);
  Late->SetParent(Form);
  Early->SetPageControl(Late);
  AddSheets(2);
  Pages->SetActivePageIndex(1);
  Late->SetActivePage(Early);
  TTabControl::Create(Form)->SetParent(Early);
  Show();
  // Nothing is compared here: the test passes when freeing runs through, although sheets can go
  // both as the form's components and with their page control.
  Form->Free();
  // Tells TearDown that the form is gone.
  Form = nullptr;
}

}  // namespace
