// The designer component: its error texts, property defaults, the order of its notices and
// events, the grid, the hidden classes, the context menu and streaming.

#include "DesignerTestSupport.h"

#include "controls/Menus.h"
#include "designer/KVXDsgDesigner_p.h"
#include "rtl/TypInfo.h"
#include "support/StreamTestText.h"

#include <functional>

namespace {

// [SECTION] Errors --------------------------------------------------------------------------------

struct TActivationCase {
  // The name becomes the last part of the test's name through the generator at the end of the
  // suite, so it must be unique and made of letters, digits and underscores.
  const char* Name;
  // Runs before the activation under test. It takes the base fixture because this struct has to
  // exist before the class that is parameterized with it, so each case casts back down to
  // DesignerActivationTest.
  std::function<void(DesignerFixture&)> Prepare;
  const char* Message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const TActivationCase& C, std::ostream* OS) { *OS << C.Name; }

// Each case breaks one precondition of activation, and the shared test body checks the message and
// that nothing was left half done. The members for the second designer are public because the case
// lambdas, which are not members, fill them in.
class DesignerActivationTest : public DesignerFixture,
                               public ::testing::WithParamInterface<TActivationCase> {
 public:
  // A second designer for the panel-in-use case.
  TKVXDesigner* Other = nullptr;
  // Host owns this module, so TearDown does not free it; the designer and the root beside it are
  // created without an owner and have to be freed by hand.
  TKVXModule* OtherModule = nullptr;
  TForm* OtherRoot = nullptr;

 protected:
  // The second designer goes first: it is still active here and holds the fixture's panel as well
  // as its own module and root, so all of these must outlive it. Its root follows, and the fixture
  // takes down the shared objects last.
  void TearDown() override {
    if (Other) Other->Free();
    if (OtherRoot) OtherRoot->Free();
    DesignerFixture::TearDown();
  }
};

// The pattern for each case is to prepare, try to activate, compare the message, and then check
// that the refused activation left no trace: no engine, no notice to the notifier, no panel in use
// and no root in design state.
TEST_P(DesignerActivationTest, RaisesAndStaysInactive) {
  GetParam().Prepare(*this);
  // Whatever the preparation caused is dropped, so the empty trace expected below speaks for the
  // refused activation alone.
  Spy->Trace.clear();
  try {
    Designer->SetActive(true);
    // FAIL leaves the test at once, so the state checks further down run only after an activation
    // that really raised.
    FAIL() << "no error";
  } catch (const EKVXDesigner& E) {
    EXPECT_EQ(E.Message(), GetParam().Message);
  }
  EXPECT_FALSE(Designer->GetActive());
  EXPECT_EQ(Designer->GetEngine(), nullptr);
  EXPECT_EQ(Spy->Trace, "");
  // When a second designer exists it rightly keeps the panel in use, so the panel can be expected
  // free only in the other cases.
  if (!Other) {
    EXPECT_FALSE(Panel->IsUsed());
  }
  // The first two cases never make a root, so there is nothing to ask then.
  if (Root) {
    EXPECT_FALSE(Root->IsDesigning());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesignerActivationTest,
    ::testing::Values(TActivationCase{"NoModule",
                                      [](DesignerFixture& F) {
                                        // The downcast holds because the test body passes itself
                                        // as the fixture, and that body belongs to
                                        // DesignerActivationTest.
                                        static_cast<DesignerActivationTest&>(F).Designer->SetModule(
                                            nullptr);
                                      },
                                      "Design control not specified"},
                      TActivationCase{"ModuleWithoutRoot",
                                      [](DesignerFixture& F) {
                                        auto& T = static_cast<DesignerActivationTest&>(F);
                                        // A module is present here but its root is still nil. The
                                        // designer reports this with the same text as a missing
                                        // module.
                                        T.Designer->SetModule(T.Module);
                                      },
                                      "Design control not specified"},
                      TActivationCase{"NoSelection",
                                      [](DesignerFixture& F) {
                                        auto& T = static_cast<DesignerActivationTest&>(F);
                                        T.MakeFormRoot();
                                        // The root is valid here, so the check for the design
                                        // control passes and the missing selection list is what
                                        // gets reported.
                                        T.Designer->SetSelection(nullptr);
                                      },
                                      "Selection component not specified"},
                      TActivationCase{"FrameRootWithAParent",
                                      [](DesignerFixture& F) {
                                        auto& T = static_cast<DesignerActivationTest&>(F);
                                        // Activation moves a frame root into the panel's hosted
                                        // form, so the frame may not sit in another parent when it
                                        // starts.
                                        T.MakeFrameRoot()->SetParent(T.Host);
                                      },
                                      "Design control parent must be nil"},
                      TActivationCase{"FrameRootWithoutPanel",
                                      [](DesignerFixture& F) {
                                        auto& T = static_cast<DesignerActivationTest&>(F);
                                        T.MakeFrameRoot();
                                        // Unlike a form root, which can be designed in its own
                                        // window, a frame has no window of its own to be designed
                                        // in and therefore needs the panel.
                                        T.Designer->SetDesignPanel(nullptr);
                                      },
                                      "Design panel not specified"},
                      TActivationCase{"PanelUsedByAnotherDesigner",
                                      [](DesignerFixture& F) {
                                        auto& T = static_cast<DesignerActivationTest&>(F);
                                        T.MakeFormRoot();
                                        T.OtherModule = TKVXModule::Create(T.Host);
                                        // Created without an owner, so TearDown frees it.
                                        T.OtherRoot = TForm::CreateNew(nullptr);
                                        T.OtherModule->SetRoot(T.OtherRoot);
                                        T.Other = TKVXDesigner::Create(nullptr);
                                        T.Other->SetModule(T.OtherModule);
                                        // The second designer must meet every other condition
                                        // itself, including a selection list of its own. Otherwise
                                        // its activation below would raise during the preparation,
                                        // before the case is reached.
                                        T.Other->SetSelection(TKVXDesignObjects::Create(T.Host));
                                        T.Other->SetDesignPanel(T.Panel);
                                        // This takes the panel first, so the fixture's designer,
                                        // which refers to the same panel, finds it in use when the
                                        // test activates it.
                                        T.Other->SetActive(true);
                                      },
                                      "Design panel 'DesignPanel1' is used by another designer"}),
    [](const auto& AInfo) { return String(AInfo.param.Name); });

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class DesignerTest : public DesignerFixture {};

// The root exists and the designer is fully set up but never activated, so being inactive is the
// one reason left for each operation to raise.
TEST_F(DesignerTest, OperationsThatNeedAnActiveDesignerRaise) {
  MakeFormRoot();
  // Output arguments for GetComponentPosition; their values are not checked.
  Integer L = 0, T = 0;
  // The lambdas capture by reference and so may not outlive this function. A new operation that
  // needs an active designer is covered by adding a row here.
  const std::vector<std::pair<const char*, std::function<void()>>> Ops = {
      {"ComponentAtPos",
       [&] {
         Designer->ComponentAtPos(TPoint{1, 1});
       }},
      {"SetFocus", [&] { Designer->SetFocus(); }},
      {"IsDesignComponent", [&] { Designer->IsDesignComponent(Box); }},
      {"GetComponentPosition", [&] { Designer->GetComponentPosition(Box, L, T); }},
      {"SetComponentPosition", [&] { Designer->SetComponentPosition(Box, 1, 1); }},
      {"CancelMode", [&] { Designer->CancelMode(); }},
      {"UpdateComponent", [&] { Designer->UpdateComponent(0); }},
      {"SelectAll", [&] { Designer->SelectAll(); }},
      {"DeleteSelectedComponents", [&] { Designer->DeleteSelectedComponents(); }},
      {"UpdateSelected", [&] { Designer->UpdateSelected(); }},
      {"CutToClipboard", [&] { Designer->CutToClipboard(); }},
      {"CopyToClipboard", [&] { Designer->CopyToClipboard(); }},
      {"PasteFromClipboard", [&] { Designer->PasteFromClipboard(); }},
      {"RootVisible", [&] { Designer->GetRootVisible(); }},
      {"SetRootVisible", [&] { Designer->SetRootVisible(true); }},
  };
  for (const auto& [Name, Op] : Ops) {
    // All rows share the same checks, so the scope puts the row's name into a failure message.
    SCOPED_TRACE(Name);
    try {
      Op();
      // ADD_FAILURE goes on with the loop where FAIL would end the test, so one operation that
      // does not raise cannot hide the rows after it.
      ADD_FAILURE() << "no error";
    } catch (const EKVXDesigner& E) {
      EXPECT_EQ(E.Message(), "Designer must be active");
    }
  }
  // The others answer quietly while inactive.
  EXPECT_FALSE(Designer->CanFocus());
  // With no design session there is nothing to copy, cut or paste, so the queries say no instead
  // of raising. Code that merely enables buttons can call them at any time.
  EXPECT_FALSE(Designer->CanCopyToClipboard());
  EXPECT_FALSE(Designer->CanCutToClipboard());
  EXPECT_FALSE(Designer->CanPasteFromClipboard());
  EXPECT_NO_THROW(Designer->UpdateNonvisualComponents());
  EXPECT_NO_THROW(Designer->UpdateAllComponentsCollection());
  EXPECT_FALSE(Designer->GetFocused());
}

// The rows pass the current value, another list, and nil. The same message for all of them shows
// that the active state is checked before the new value is looked at, so even an assignment that
// would change nothing is refused.
TEST_F(DesignerTest, FrozenReferencesRaiseWhileActiveEvenWhenUnchanged) {
  MakeFormRoot();
  Designer->SetActive(true);
  auto* OtherList = TKVXDesignObjects::Create(Host);
  const std::vector<std::pair<const char*, std::function<void()>>> Setters = {
      {"Selection", [&] { Designer->SetSelection(Selection); }},
      {"Selection(other)", [&] { Designer->SetSelection(OtherList); }},
      {"AllComponents", [&] { Designer->SetAllComponents(All); }},
      {"Module", [&] { Designer->SetModule(Module); }},
      {"DesignPanel", [&] { Designer->SetDesignPanel(nullptr); }},
  };
  for (const auto& [Name, Set] : Setters) {
    SCOPED_TRACE(Name);
    try {
      Set();
      ADD_FAILURE() << "no error";
    } catch (const EKVXDesigner& E) {
      EXPECT_EQ(E.Message(), "Designer must be inactive");
    }
  }
  // A refused setter must leave both the reference and the session as they were, so these checks
  // come after the whole loop.
  EXPECT_EQ(Designer->GetSelection(), Selection);
  EXPECT_EQ(Designer->GetDesignPanel(), Panel);
  EXPECT_TRUE(Designer->GetActive());
}

// The fixture has put one list in each place. Offering each list to the other's place must raise
// from both setters, or the rule could be avoided by the order of assignment.
TEST_F(DesignerTest, SelectionAndAllComponentsMustBeTwoLists) {
  const char* Text = "Selection and RootChildren must not refer to the same component.";
  try {
    Designer->SetSelection(All);
    ADD_FAILURE() << "no error";
  } catch (const EKVXDesigner& E) {
    EXPECT_EQ(E.Message(), Text);
  }
  try {
    Designer->SetAllComponents(Selection);
    ADD_FAILURE() << "no error";
  } catch (const EKVXDesigner& E) {
    EXPECT_EQ(E.Message(), Text);
  }
  // Both refusals happened before anything was stored, so each list is still in its old place.
  EXPECT_EQ(Designer->GetSelection(), Selection);
  EXPECT_EQ(Designer->GetAllComponents(), All);
  // Nil is always allowed, and a freed list can then take the other place.
  Designer->SetAllComponents(nullptr);
  // The list has to leave the Selection place first. Without this line the next one would raise,
  // because the same list would then fill both places.
  Designer->SetSelection(nullptr);
  Designer->SetAllComponents(Selection);
  EXPECT_EQ(Designer->GetAllComponents(), Selection);
}

// [SECTION] Defaults ------------------------------------------------------------------------------

TEST(DesignerDefaultsTest, EveryPublishedDefaultIsTheNewDesignersValue) {
  // Created without an owner, so the test frees it at the end.
  TKVXDesigner* D = TKVXDesigner::Create(nullptr);
  // Builds the ordinal value of a set property, in which each element is the bit at its own
  // position: elements 0 and 2 give 1 + 4 = 5. An empty list gives 0.
  auto Bits = [](std::initializer_list<int> AItems) {
    NativeInt B = 0;
    for (int I : AItems) B |= NativeInt(1) << I;
    return B;
  };
  // Expected values in the form GetOrdProp returns: 0 or 1 for booleans, a bit mask for sets, the
  // plain number for colors and sizes.
  const std::vector<std::pair<const char*, NativeInt>> Ordinals = {
      {"ServiceOptions",
       Bits({dsoUseCompInsertionService, dsoUseCompImageService, dsoUseObjEditService})},
      {"ClipboardOptions", Bits({dcoCut, dcoCopy, dcoPaste})},
      {"ExcludeRoot", 0},
      {"ShowRootResizers", 0},
      {"SnapToGrid", 1},
      {"ShowAlignLines", 1},
      {"Hints", Bits({dhComponent, dhSize, dhMove, dhInsert})},
      {"MenuOptions", Bits({dmoAddCompEditorItems})},
      {"HandleColor", clBlack},
      {"HandleBorderColor", clBlack},
      {"MultiSelectHandleColor", 0x808080},
      {"MultiSelectHandleBorderColor", 0x808080},
      {"InactiveHandleColor", 0x808080},
      {"InactiveHandleBorderColor", clBlack},
      {"LockedHandleColor", 0x0000FF},
      {"ComponentContextPopup", 1},
      {"ShowNonvisualComponents", 0},
      {"ShowComponentCaptions", 0},
      {"NonvisualComponentWidth", 28},
      {"NonvisualComponentHeight", 28},
      {"StyleElements", Bits({seFont, seClient, seBorder})},
  };
  // Compares the number with the new object's value and also with the default declared in the
  // property information. The two must agree: a value equal to the declared default can be left
  // out of a stream, and then reading relies on the constructor to supply it.
  for (const auto& [Name, Value] : Ordinals) {
    SCOPED_TRACE(Name);
    PPropInfo P = GetPropInfo(D, Name);
    // Stops here when a property is not published, since the next lines use the pointer.
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(GetOrdProp(D, P), Value);
    EXPECT_EQ(P->Default, Value);
  }
  // A string has no ordinal default, so it is checked through its getter.
  EXPECT_EQ(D->GetClipboardFormat(), "KVX-Planboard Controls");
  for (const char* Name : {"ServiceProvider", "Selection", "AllComponents", "Module", "DesignPanel",
                           "PopupMenu", "NonvisualComponentImages"}) {
    SCOPED_TRACE(Name);
    // An object reference read as an ordinal is its pointer value, so 0 means nil.
    EXPECT_EQ(GetOrdProp(D, GetPropInfo(D, Name)), 0);
  }
  TKVXDesignerGrid* G = D->GetGrid();
  EXPECT_TRUE(G->GetVisible());
  EXPECT_EQ(G->GetXStep(), 8);
  EXPECT_EQ(G->GetYStep(), 8);
  EXPECT_EQ(G->GetColor(), clBlack);
  EXPECT_FALSE(D->GetActive());
  EXPECT_EQ(D->GetHiddenClasses()->Count(), 0);
  EXPECT_NE(D->GetEditorWindows(), nullptr);
  D->Free();
}

TEST(DesignerStreamTest, TheDefaultClipboardFormatIsNotWrittenAnotherIs) {
  TKVXDesigner* D = TKVXDesigner::Create(nullptr);
  D->SetName("Designer1");
  String Text = ComponentToPlainText(D);
  EXPECT_EQ(Text.find("ClipboardFormat"), String::npos) << Text;
  // The dot is needed: properties of the nested grid would be written as Grid. and their name,
  // while a bare search for Grid would also match SnapToGrid.
  EXPECT_EQ(Text.find("Grid."), String::npos) << Text;
  // The same designer with another format shows that the value is written once it differs, so the
  // first check did not pass merely because the property is never streamed.
  D->SetClipboardFormat("My Format");
  Text = ComponentToPlainText(D);
  EXPECT_NE(Text.find("ClipboardFormat = 'My Format'"), String::npos) << Text;
  D->Free();
}

// Old form texts may still hold these events. They are put between two living properties and carry
// different values, a handler name and nil, to show that each is skipped whole without upsetting
// the reader.
TEST(DesignerStreamTest, RetiredEventPropertiesAreReadAndDropped) {
  TKVXDesigner* D = TKVXDesigner::Create(nullptr);
  EXPECT_NO_THROW(
      TextToComponent("object Designer1: TKVXDesigner\n"
                      "  SnapToGrid = False\n"
                      "  OnReadFindMethod = SomeHandler\n"
                      "  OnChangeSelection = nil\n"
                      "  OnClipboardFindComponentClass = Other\n"
                      "  ShowAlignLines = False\n"
                      "end\n",
                      D));
  // What follows a retired property is still read.
  EXPECT_FALSE(D->GetSnapToGrid());
  // Both properties start as True, so False can only have come from the text. This one stands
  // after the retired events and proves that reading went on past them.
  EXPECT_FALSE(D->GetShowAlignLines());
  // A dropped event is not kept for later either: it is gone from the text when the designer is
  // written again.
  EXPECT_EQ(ComponentToPlainText(D).find("OnReadFindMethod"), String::npos);
  D->Free();
}

// [SECTION] Grid and hidden classes ---------------------------------------------------------------

TEST(DesignerGridTest, StepsAreClampedAssignCopiesAsItIs) {
  TKVXDesigner* D = TKVXDesigner::Create(nullptr);
  TKVXDesignerGrid* G = D->GetGrid();
  // Pairs of given and resulting step. The range is 2 to 32 with both ends included: 1 and 0
  // become 2, 33 and 200 become 32, and 17 stays. The last pair leaves both steps at 32, which the
  // assignment part below relies on.
  const std::vector<std::pair<int, int>> Steps = {{1, 2},   {0, 2},   {2, 2},   {17, 17},
                                                  {32, 32}, {33, 32}, {200, 32}};
  for (auto [In, Out] : Steps) {
    G->SetXStep(static_cast<TKVXDesignerGridSize>(In));
    G->SetYStep(static_cast<TKVXDesignerGridSize>(In));
    EXPECT_EQ(G->GetXStep(), Out) << In;
    EXPECT_EQ(G->GetYStep(), Out) << In;
  }
  // Serves as the owner of a second grid, so that the grid to copy from is not tied to the
  // designer under test.
  TKVXDesigner* Other = TKVXDesigner::Create(nullptr);
  TKVXDesignerGrid* Source = TKVXDesignerGrid::Create(Other);
  Source->Assign(G);
  // The source has just taken over 32. Setting the step here to 8 makes sure that a 32 found later
  // was copied back from the source and is not simply left over.
  G->SetXStep(8);
  Source->SetVisible(false);
  Source->SetColor(clRed);
  // The setter copies the contents and does not take the object. The source therefore still
  // belongs to the test, which frees it below.
  D->SetGrid(Source);
  EXPECT_FALSE(G->GetVisible());
  EXPECT_EQ(G->GetColor(), clRed);
  EXPECT_EQ(G->GetXStep(), 32);
  // The designer's Grid property keeps its own object.
  EXPECT_EQ(D->GetGrid(), G);
  Source->Free();
  Other->Free();
  D->Free();
}

TEST(DesignerHiddenClassesTest, ExactClassesOnceEach) {
  TKVXDesigner* D = TKVXDesigner::Create(nullptr);
  TKVXDesignerHiddenClasses* H = D->GetHiddenClasses();
  // Add returns the position of the class. Adding a class that is already listed changes nothing
  // and returns its old position, so the three calls give 0, 1 and 0, and the count is 2.
  EXPECT_EQ(H->Add(TKVXDesignObjects::StaticClass()), 0);
  EXPECT_EQ(H->Add(TKVXModule::StaticClass()), 1);
  EXPECT_EQ(H->Add(TKVXDesignObjects::StaticClass()), 0);
  EXPECT_EQ(H->Count(), 2);
  // Removing a class that is not in the list is allowed and does nothing, while deleting by a
  // position past the end, 2 in a list of two, raises.
  H->Remove(TKVXDesigner::StaticClass());
  EXPECT_EQ(H->Count(), 2);
  EXPECT_THROW(H->Delete(2), EListError);
  // SetClasses replaces the whole list instead of adding to it: the count drops from 2 to 1.
  H->SetClasses({TKVXModule::StaticClass()});
  EXPECT_EQ(H->Count(), 1);
  EXPECT_EQ(H->Items(0), TKVXModule::StaticClass());
  // Membership is by exact class: a descendant of a listed class shows.
  H->SetClasses({TKVXCustomDesigner::StaticClass()});
  // This designer is used merely as a nonvisual component at hand. Its class descends from the
  // listed one, so it is shown until its own class is listed.
  TKVXDesigner* Shown = TKVXDesigner::Create(nullptr);
  EXPECT_TRUE(D->IsNonvisualComponentShown(Shown));
  H->SetClasses({TKVXDesigner::StaticClass()});
  EXPECT_FALSE(D->IsNonvisualComponentShown(Shown));
  // The event has the last word, told what the list says.
  bool Told = true;
  // The handler finds the list's verdict in AShow, here false because the class is hidden, stores
  // it, and then overrules it. Told starts as true, so a false afterwards also proves that the
  // handler ran.
  D->SetOnShowNonvisualComponent(TKVXDesignerOnShowNonvisualComponent::Bind(
      +[](void* AData, TObject*, TComponent*, bool& AShow) {
        *static_cast<bool*>(AData) = AShow;
        AShow = true;
      },
      &Told));
  EXPECT_TRUE(D->IsNonvisualComponentShown(Shown));
  EXPECT_FALSE(Told);
  Shown->Free();
  D->Free();
}

// [SECTION] Notices and events --------------------------------------------------------------------

TEST_F(DesignerTest, ActivationTellsTheNotifiersThenFocusWhenTheDesignFormHasTheFocus) {
  // The trace is not cleared between the first two steps, so the second expectation contains both
  // notices in order.
  MakeFormRoot();
  Designer->SetActive(true);
  EXPECT_EQ(Spy->Trace, "active");
  Designer->SetActive(false);
  EXPECT_EQ(Spy->Trace, "active inactive");
  // With the panel focused, the panel hands the focus to the design form at activation.
  ShowHost();
  // The panel must have the focus before activation, because the design form receives it from
  // there; in the first part nothing had the focus and no focus notice came.
  Panel->SetFocus();
  TestPump();
  Spy->Trace.clear();
  Designer->SetActive(true);
  TestPump();
  EXPECT_TRUE(Designer->GetFocused());
  // Only the first 12 characters are compared, which is the length of the two words with their
  // space. Any notices that follow are left open.
  EXPECT_EQ(Spy->Trace.substr(0, 12), "active focus");
  Designer->SetActive(false);
  EXPECT_FALSE(Designer->GetFocused());
  // Without a provider nobody hears anything.
  Designer->SetServiceProvider(nullptr);
  Spy->Trace.clear();
  Designer->SetActive(true);
  EXPECT_EQ(Spy->Trace, "");
}

// A service of all three kinds that writes its calls into a shared trace.
class TTraceServices : public IKVXCompInsService {
  DECLARE_CLASS(TTraceServices, IKVXCompInsService)
 public:
  // Not owned. The tests point it at the same string their event handlers write to, so that one
  // trace shows the order of services and events. It must be set before the designer can call the
  // service.
  String* Trace = nullptr;
  TComponentClass Answer;
  // Replaces the class it is given, so the caller can tell that the service's answer was used.
  void Inserting(TObject*, TComponentClass& AClass) override {
    *Trace += "service.Inserting ";
    AClass = Answer;
  }
  void Inserted(TKVXCustomDesigner*) override { *Trace += "service.Inserted "; }
};
DEFINE_CLASS(TTraceServices, "DesignerTest") {}

class TTraceObjEdit : public IKVXObjEditService {
  DECLARE_CLASS(TTraceObjEdit, IKVXObjEditService)
 public:
  String* Trace = nullptr;
  // The cast is unchecked and relies on the tests selecting nothing but components.
  void DblClicked(TObject*, TPersistent* AInstance) override {
    *Trace += "service.DblClicked(" + static_cast<TComponent*>(AInstance)->GetName() + ") ";
  }
  // Adds one item behind those already in the menu. The menu is the owner of the item and frees
  // it, so repeated calls need no cleaning up here.
  void AdjustMenu(TObject*, TPersistent*, TPopupMenu* AMenu) override {
    *Trace += "service.AdjustMenu ";
    auto* Item = TMenuItem::Create(AMenu);
    Item->SetCaption("Verb");
    AMenu->GetItems()->Add(Item);
  }
};
DEFINE_CLASS(TTraceObjEdit, "DesignerTest") {}

class TTraceImages : public IKVXCompImageService {
  DECLARE_CLASS(TTraceImages, IKVXCompImageService)
 public:
  TCustomImageList* List = nullptr;
  // The index 5 differs from the 7 that the event handler gives, so a test can tell from the
  // number alone which of them answered.
  void GetCompImageParams(TObject*, TComponentClass, TCustomImageList*& AImageList,
                          Integer& AImageIndex) override {
    AImageList = List;
    AImageIndex = 5;
  }
};
DEFINE_CLASS(TTraceImages, "DesignerTest") {}

// Handlers of the designer's events, each writing its name into Trace.
struct TEventTrace {
  String Trace;
  // Leaves the class untouched, so the answer of a service asked earlier must still be there
  // afterwards.
  void Inserting(TObject*, TComponentClass&) { Trace += "OnComponentInserting "; }
  void Inserted(TObject*) { Trace += "OnComponentInserted "; }
  void InsertedEx(TObject*, TComponent* AComponent) {
    Trace += "OnComponentInsertedEx(" + AComponent->GetName() + ") ";
  }
  void DblClick(TObject*) { Trace += "OnDblClick "; }
  void ImageIndex(TObject*, TComponentClass, Integer& AIndex) {
    Trace += "OnGetImageIndex ";
    AIndex = 7;
  }
  // Marks the notch as handled, while the handler for the other direction does not. The wheel test
  // uses this difference to check the result it gets back.
  void WheelUp(TObject*, TShiftState, TPoint, bool& AHandled) {
    Trace += "up ";
    AHandled = true;
  }
  void WheelDown(TObject*, TShiftState, TPoint, bool&) { Trace += "down "; }
};

// Each service writes into the same string as the events, which makes the order visible. The
// insertion calls are made while the designer is inactive; the double click is tested with it
// active, as it depends on the selection.
TEST_F(DesignerTest, ServicesComeBeforeEventsAndTheOptionsDecide) {
  MakeFormRoot();
  TEventTrace E;
  TTraceServices* Ins = TTraceServices::Create();
  Ins->Trace = &E.Trace;
  Ins->Answer = TRecBox::StaticClass();
  TTraceObjEdit* Edit = TTraceObjEdit::Create();
  Edit->Trace = &E.Trace;
  Provider->GetServices()->RegisterService(Ins);
  Provider->GetServices()->RegisterService(Edit);
  Designer->SetOnComponentInserting(
      TKVXDesignerOnComponentInsertingEvent::Bind<&TEventTrace::Inserting>(&E));
  Designer->SetOnComponentInserted(TNotifyEvent::Bind<&TEventTrace::Inserted>(&E));
  Designer->SetOnComponentInsertedEx(
      TKVXDesignerOnComponentInsertedEvent::Bind<&TEventTrace::InsertedEx>(&E));
  Designer->SetOnDblClick(TNotifyEvent::Bind<&TEventTrace::DblClick>(&E));

  TComponentClass C;
  // The service supplies the class and the event comes after it, so the event sees the answer and
  // could still change it.
  Designer->DoComponentInserting(C);
  EXPECT_EQ(C, TRecBox::StaticClass());
  Designer->DoComponentInserted(Box);
  EXPECT_EQ(E.Trace,
            "service.Inserting OnComponentInserting service.Inserted OnComponentInserted "
            "OnComponentInsertedEx(Box1) ");
  E.Trace.clear();
  // The service stays registered, but its option is now missing. The events fire regardless of the
  // options.
  Designer->SetServiceOptions({dsoUseCompImageService});
  Designer->DoComponentInserted(Box);
  EXPECT_EQ(E.Trace, "OnComponentInserted OnComponentInsertedEx(Box1) ");

  // A double click asks the object-edit service about the current component only.
  Designer->SetServiceOptions({dsoUseObjEditService});
  Designer->SetActive(true);
  E.Trace.clear();
  // Nothing is selected yet, so there is no current component to ask the service about and the
  // event alone fires.
  Designer->DblClick();
  EXPECT_EQ(E.Trace, "OnDblClick ");
  Selection->SetOne(Box);
  E.Trace.clear();
  Designer->DblClick();
  EXPECT_EQ(E.Trace, "service.DblClicked(Box1) OnDblClick ");

  // The provider outlives this test body, so the services have to be taken off its list before
  // they are freed.
  Provider->GetServices()->UnregisterService(Ins);
  Provider->GetServices()->UnregisterService(Edit);
  Ins->Free();
  Edit->Free();
}

// Goes through three situations: no image service, a service that answers, and the same service
// with its option off. The event belongs to the designer's own image list, since an index chosen
// for that list would mean nothing in a foreign one.
TEST_F(DesignerTest, ImageParamsAskTheIndexEventOnlyForTheDesignersOwnList) {
  TEventTrace E;
  auto* Own = TImageList::Create(Host);
  auto* Foreign = TImageList::Create(Host);
  Designer->SetNonvisualComponentImages(Own);
  Designer->SetOnGetImageIndex(TKVXDesignerOnGetImageIndex::Bind<&TEventTrace::ImageIndex>(&E));
  TCustomImageList* List = nullptr;
  Integer Index = 0;
  Designer->DoGetImageParams(TKVXModule::StaticClass(), List, Index);
  EXPECT_EQ(List, Own);
  EXPECT_EQ(Index, 7);
  TTraceImages* Images = TTraceImages::Create();
  Images->List = Foreign;
  Provider->GetServices()->RegisterService(Images);
  E.Trace.clear();
  // The service now decides both list and index. The empty trace shows that the event was not even
  // asked.
  Designer->DoGetImageParams(TKVXModule::StaticClass(), List, Index);
  EXPECT_EQ(List, Foreign);
  EXPECT_EQ(Index, 5);
  EXPECT_EQ(E.Trace, "");
  // Without the option the service is not asked.
  Designer->SetServiceOptions({});
  Designer->DoGetImageParams(TKVXModule::StaticClass(), List, Index);
  EXPECT_EQ(List, Own);
  EXPECT_EQ(Index, 7);
  // Unregistered first, so the provider never holds a freed service.
  Provider->GetServices()->UnregisterService(Images);
  Images->Free();
  // Freeing the image list clears the property.
  Own->Free();
  EXPECT_EQ(Designer->GetNonvisualComponentImages(), nullptr);
}

// A notch is 120 units, the Windows wheel delta, and what is left over carries to the next call.
// Thus 60 gives nothing, 60 more gives one up, -250 gives two down and leaves -10, -110 makes that
// -120 for one more down, and 360 gives three up. The steps depend on each other's remainder and
// cannot be reordered.
TEST_F(DesignerTest, WheelDeltasAccumulateIntoWholeNotches) {
  TEventTrace E;
  Designer->SetOnMouseWheelUp(TMouseWheelUpDownEvent::Bind<&TEventTrace::WheelUp>(&E));
  Designer->SetOnMouseWheelDown(TMouseWheelUpDownEvent::Bind<&TEventTrace::WheelDown>(&E));
  const struct {
    Integer Delta;
    const char* Trace;
    // Follows the handlers: true where the up handler ran and claimed the notch, false where no
    // handler ran or the down handler left the flag alone.
    bool Result;
  } Steps[] = {{60, "", false},
               {60, "up ", true},
               {-250, "down down ", false},
               {-110, "down ", false},
               {360, "up up up ", true}};
  for (const auto& S : Steps) {
    E.Trace.clear();
    EXPECT_EQ(Designer->DoMouseWheel({}, S.Delta, TPoint{}), S.Result) << S.Delta;
    EXPECT_EQ(E.Trace, S.Trace) << S.Delta;
  }
}

TEST_F(DesignerTest, DragOverAcceptsOnlyWithAHandler) {
  bool Accept = true;
  // Accept goes in as true, so the false that comes out was set by the designer and is not just
  // the starting value.
  Designer->DragOver(nullptr, 1, 2, dsDragMove, Accept);
  EXPECT_FALSE(Accept);
  Designer->SetOnDragOver(TDragOverEvent::Bind(
      +[](void*, TObject*, TObject*, Integer, Integer, TDragState, bool&) {}, nullptr));
  // The handler does not touch the flag. The true therefore comes from the designer, which presets
  // it when a handler is assigned and leaves it to the handler to refuse.
  Designer->DragOver(nullptr, 1, 2, dsDragMove, Accept);
  EXPECT_TRUE(Accept);
}

// Each reference the designer watches, freed while active: the lists, the module and the panel
// deactivate it first (the reference is still set when the notifiers hear it); the provider and
// the popup menu are only cleared.
enum TRefKind { rkSelection, rkAllComponents, rkModule, rkDesignPanel, rkPopupMenu, rkProvider };
struct TFreedRefCase {
  const char* Name;
  TRefKind Kind;
  // Whether freeing the reference ends the design session. This is so for what a session works on:
  // its lists, its module and its panel.
  bool Deactivates;
};

void PrintTo(const TFreedRefCase& C, std::ostream* OS) { *OS << C.Name; }

class DesignerFreedReferenceTest : public DesignerFixture,
                                   public ::testing::WithParamInterface<TFreedRefCase> {
 protected:
  // Reads the reference through the designer and not from the fixture's pointers, which would
  // still hold the old address after the object is freed.
  TComponent* Get() {
    switch (GetParam().Kind) {
      case rkSelection:
        return Designer->GetSelection();
      case rkAllComponents:
        return Designer->GetAllComponents();
      case rkModule:
        return Designer->GetModule();
      case rkDesignPanel:
        return Designer->GetDesignPanel();
      case rkPopupMenu:
        return Designer->GetPopupMenuProp();
      case rkProvider:
        return Designer->GetServiceProvider();
    }
    // Reached for no listed kind; it gives the function a value on every path.
    return nullptr;
  }
};

// The designer has to hear of the destruction itself, since the object is freed directly and not
// through a setter, which would refuse while active.
TEST_P(DesignerFreedReferenceTest, DeactivatesFirstOrJustClears) {
  MakeFormRoot();
  Designer->SetPopupMenu(TPopupMenu::Create(Host));
  Designer->SetActive(true);
  String SeenWhenInactive;
  // Records whether the reference was still readable at the moment of deactivation. The string
  // stays empty when no such notice comes, so a missing notice fails the check as well.
  Spy->OnActiveChanged = [&](TKVXCustomDesigner* D) {
    if (!D->GetActive()) SeenWhenInactive = Get() ? "set" : "nil";
  };
  TComponent* Ref = Get();
  // The spy is registered with the provider that is about to go. It is taken off and freed first,
  // and the pointer is cleared so that later code knows it is gone.
  if (GetParam().Kind == rkProvider) {
    Provider->GetNotifiers()->UnregisterNotifier(Spy);
    Spy->Free();
    Spy = nullptr;
  }
  Ref->Free();
  EXPECT_EQ(Get(), nullptr);
  EXPECT_EQ(Designer->GetActive(), !GetParam().Deactivates);
  if (GetParam().Deactivates) {
    EXPECT_EQ(SeenWhenInactive, "set");
  }
  // The callback refers to a local string, so it must be removed before this function ends; taking
  // down the fixture may still deactivate the designer and call it.
  if (Spy) Spy->OnActiveChanged = nullptr;
  // What TearDown would touch is gone with the reference.
  switch (GetParam().Kind) {
    case rkProvider:
      Provider = nullptr;
      break;
    case rkModule:
      Module = nullptr;
      break;
    default:
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DesignerFreedReferenceTest,
                         ::testing::Values(TFreedRefCase{"Selection", rkSelection, true},
                                           TFreedRefCase{"AllComponents", rkAllComponents, true},
                                           TFreedRefCase{"Module", rkModule, true},
                                           TFreedRefCase{"DesignPanel", rkDesignPanel, true},
                                           TFreedRefCase{"PopupMenu", rkPopupMenu, false},
                                           TFreedRefCase{"ServiceProvider", rkProvider, false}),
                         [](const auto& AInfo) { return String(AInfo.param.Name); });

TEST_F(DesignerTest, GetRootDesignerFindsTheActiveDesignerOfARoot) {
  MakeFormRoot();
  EXPECT_EQ(GetRootDesigner(Root), nullptr);
  EXPECT_EQ(GetRootEditorWindows(Root), nullptr);
  // The lookup depends on an active session: the same root gave nil just before and gives nil
  // again once the session ends.
  Designer->SetActive(true);
  EXPECT_EQ(GetRootDesigner(Root), Designer);
  EXPECT_EQ(GetRootEditorWindows(Root), Designer->GetEditorWindows());
  EXPECT_EQ(GetRootDesigner(nullptr), nullptr);
  // A new root for the module deactivates the designer.
  Module->SetRoot(nullptr);
  // The session was built on the old root, so the designer stops instead of going on with a module
  // that no longer has it.
  EXPECT_FALSE(Designer->GetActive());
  EXPECT_EQ(GetRootDesigner(Root), nullptr);
}

TEST_F(DesignerTest, TheListsFollowActivationAndTheSelection) {
  MakeFormRoot();
  auto* Second = TRecBox::Create(Root);
  Second->SetName("Box2");
  Second->SetParent(Root);
  // Selected before activation on purpose, to show that the designer takes over what the list
  // already holds.
  Selection->SetOne(Box);
  Designer->SetActive(true);
  // The selection is pulled at activation; the root is in the list of all components unless
  // excluded.
  ASSERT_EQ(Selection->GetCount(), 1);
  EXPECT_EQ(Selection->GetItem(0), Box);
  // The root and its two boxes, with the root in front.
  ASSERT_EQ(All->GetCount(), 3);
  EXPECT_EQ(All->GetItem(0), Root);
  // Changing the option during a session rebuilds the list at once: three entries become two, and
  // the first box moves to the front.
  Designer->SetExcludeRoot(true);
  ASSERT_EQ(All->GetCount(), 2);
  EXPECT_EQ(All->GetItem(0), Box);
  Designer->SelectAll();
  EXPECT_EQ(Selection->GetCount(), 2);
  // A freed component leaves both lists.
  Second->Free();
  // Both boxes were selected, so each list drops from two entries to one.
  EXPECT_EQ(Selection->GetCount(), 1);
  EXPECT_EQ(All->GetCount(), 1);
  // A transparent control is not selectable: the list cannot select it.
  Designer->SetOnGetTransparence(TKVXDesignerOnGetTransparence::Bind(
      +[](void*, TObject*, TControl*, bool& ATransparent) { ATransparent = true; }, nullptr));
  Selection->SetOne(Box);
  // The list was told to select the box, but the engine's own selection stays empty because the
  // handler calls every control transparent.
  EXPECT_EQ(Designer->GetEngine()->GetSelCtrls()->Count(), 0);
  EXPECT_FALSE(Designer->IsDesignComponent(Box));
}

TEST_F(DesignerTest, TheListOfAllComponentsIsWhatARebuildGivesAfterEveryRemoval) {
  MakeFormRoot();
  // Holds Box2 to Box5, so index 0 is Box2, 1 is Box3 and 3 is Box5. Box1 comes from the fixture
  // and is not in here.
  std::vector<TRecBox*> Boxes;
  for (int I = 2; I <= 5; ++I) {
    auto* B = TRecBox::Create(Root);
    B->SetName("Box" + std::to_string(I));
    B->SetParent(Root);
    Boxes.push_back(B);
  }
  Designer->SetActive(true);
  // Joins the names in list order, so one comparison checks both contents and order.
  auto Names = [this] {
    String Result;
    for (Integer I = 0; I < All->GetCount(); ++I)
      Result += (I ? " " : "") + static_cast<TComponent*>(All->GetItem(I))->GetName();
    return Result;
  };
  ASSERT_EQ(Names(), "Root Box1 Box2 Box3 Box4 Box5");
  Boxes[1]->Free();
  EXPECT_EQ(Names(), "Root Box1 Box2 Box4 Box5");
  // A component made in code since the last rebuild joins at the next removal, as a rebuild
  // would have it.
  auto* Late = TRecBox::Create(Root);
  Late->SetName("Late");
  Late->SetParent(Root);
  // Creating a component does not touch the list by itself, so the new one is still missing here.
  EXPECT_EQ(Names(), "Root Box1 Box2 Box4 Box5");
  Boxes[0]->Free();
  // Freeing Box2 brought the list up to date: Box2 is gone and the late component has joined at
  // the end, in the order of creation.
  EXPECT_EQ(Names(), "Root Box1 Box4 Box5 Late");
  // A component that only changes owner leaves the list too.
  Root->RemoveComponent(Boxes[3]);
  EXPECT_EQ(Names(), "Root Box1 Box4 Late");
  // The root gave up ownership of this box above, so the test frees it itself.
  Boxes[3]->Free();
  // An explicit rebuild must give the same names as before it, which proves that the removals had
  // kept the list in the state a rebuild produces.
  Designer->UpdateAllComponentsCollection();
  EXPECT_EQ(Names(), "Root Box1 Box4 Late");
}

TEST_F(DesignerTest, RenamesAreCheckedByTheModule) {
  MakeFormRoot();
  // It has an owner but no parent: names have to be unique among the components of the owner,
  // whether or not they are placed on the form.
  auto* Second = TRecBox::Create(Root);
  Second->SetName("Box2");
  Designer->SetActive(true);
  // The first two rows show that letter case does not make a name different and that the message
  // repeats the name as typed. The third starts with a digit, which no identifier may; the doubled
  // quotes are part of the expected text.
  const struct {
    const char* Name;
    const char* Message;
  } Cases[] = {{"Box2", "A component named Box2 already exists"},
               {"box2", "A component named box2 already exists"},
               {"1Box", "''1Box'' is not a valid component name"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    try {
      Box->SetName(C.Name);
      ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
    // The check comes before the change, so a refused name leaves the old one in place.
    EXPECT_EQ(Box->GetName(), "Box1");
  }
  Box->SetName("Box3");
  EXPECT_EQ(Box->GetName(), "Box3");
  // Only the case changes: the component does not clash with itself.
  Box->SetName("BOX3");
  EXPECT_EQ(Box->GetName(), "BOX3");
  // The hook's own methods.
  TEngine* Eng = Designer->GetEngine();
  // The name is made from the class name without its T, plus the first free number. No component
  // is called RecBox1 here, so the number is 1.
  EXPECT_EQ(Eng->UniqueName("TRecBox"), "RecBox1");
  // The root is a form in this test, so it is returned; with a frame root the same method gives
  // nil.
  EXPECT_EQ(Eng->GetCustomForm(), Root);
  EXPECT_EQ(Eng->GetRoot(), Root);
  try {
    Eng->SetCustomForm(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const EKVXDesigner& E) {
    EXPECT_EQ(E.Message(), "Not implemented");
  }
}

// [SECTION] Context menu --------------------------------------------------------------------------

std::vector<String> Captions(TMenuItem* AItems) {
  std::vector<String> R;
  // Reads the top level only, with separators appearing as a caption of one dash.
  for (Integer I = 0; I < AItems->GetCount(); ++I) R.push_back(AItems->GetItems(I)->GetCaption());
  return R;
}

TEST_F(DesignerTest, TheContextMenuHoldsTheDefaultItemsUnlessTheMenuIsTheHosts) {
  MakeFormRoot();
  ShowHost();
  Designer->SetActive(true);
  using V = std::vector<String>;
  // No PopupMenu: a temporary menu with the default items, every time.
  for (int I = 0; I < 2; ++I) {
    // The Escape is queued beforehand, because ContextPopup does not return until the open menu is
    // closed. The menu is opened twice to show that the items do not pile up.
    TestScreen().PushStep([] { TestScreen().Key(VK_ESCAPE); });
    Designer->ContextPopup(TPoint{-1, -1});
    ASSERT_NE(Designer->GetTempMenu(), nullptr);
    EXPECT_EQ(Captions(Designer->GetTempMenu()->GetItems()),
              (V{"Cut", "Copy", "Paste", "-", "Select all"}));
  }
  // A PopupMenu with default MenuOptions keeps its own items and gets none.
  auto* Menu = TPopupMenu::Create(Host);
  // An item of the host's own, to show that the designer adds around it and later removes nothing
  // but its own items.
  auto* Own = TMenuItem::Create(Menu);
  Own->SetCaption("Own");
  Menu->GetItems()->Add(Own);
  Designer->SetPopupMenu(Menu);
  Designer->SetMenuOptions({dmoAddDefaultItems});
  TestScreen().PushStep([] { TestScreen().Key(VK_ESCAPE); });
  Designer->ContextPopup(TPoint{100, 100});
  // Now that the host's menu is used, the temporary one from the first part no longer exists.
  EXPECT_EQ(Designer->GetTempMenu(), nullptr);
  EXPECT_EQ(Captions(Menu->GetItems()), (V{"Own", "Cut", "Copy", "Paste", "-", "Select all", "-"}));
  EXPECT_EQ(Menu->GetPopupComponent(), Designer);
  // Back to the default options: the designer's items come out again, the host's stay.
  Designer->SetMenuOptions({dmoAddCompEditorItems});
  TestScreen().PushStep([] { TestScreen().Key(VK_ESCAPE); });
  Designer->ContextPopup(TPoint{100, 100});
  EXPECT_EQ(Captions(Menu->GetItems()), (V{"Own"}));
  // A handled OnContextPopup opens nothing; AutoPopup False neither.
  Designer->SetOnContextPopup(TContextPopupEvent::Bind(
      +[](void*, TObject*, TPoint, bool& AHandled) { AHandled = true; }, nullptr));
  // No key is queued for this call, since no menu should open to receive it.
  Designer->ContextPopup(TPoint{100, 100});
  EXPECT_EQ(TestScreen().PendingSteps(), 0u);
  // The event is unassigned again, so that the next part depends on AutoPopup alone.
  Designer->SetOnContextPopup(TContextPopupEvent());
  Menu->SetAutoPopup(false);
  // Asks for the default items on purpose: their absence below shows that the menu was not even
  // filled, let alone opened.
  Designer->SetMenuOptions({dmoAddDefaultItems});
  Designer->ContextPopup(TPoint{100, 100});
  EXPECT_EQ(Captions(Menu->GetItems()), (V{"Own"}));
}

TEST_F(DesignerTest, TheObjectEditServiceAdjustsTheMenu) {
  MakeFormRoot();
  ShowHost();
  String Trace;
  TTraceObjEdit* Edit = TTraceObjEdit::Create();
  Edit->Trace = &Trace;
  // No option needs to be set, since the object-edit service is among the default service options.
  Provider->GetServices()->RegisterService(Edit);
  Designer->SetActive(true);
  TestScreen().PushStep([] { TestScreen().Key(VK_ESCAPE); });
  Designer->ContextPopup(TPoint{100, 100});
  EXPECT_EQ(Trace, "service.AdjustMenu ");
  // The service gets the menu after the default items have been added, so its item ends up last.
  EXPECT_EQ(Captions(Designer->GetTempMenu()->GetItems()).back(), "Verb");
  Provider->GetServices()->UnregisterService(Edit);
  Edit->Free();
}

}  // namespace

namespace {

// [SECTION] Editor windows and component changes --------------------------------------------------

// An editor window's side of the protocol: writes the commands it gets into a trace.
struct TEditorWindowTrace {
  String* Trace = nullptr;
  void Command(TObject*, TKVXEditorWndCommand ACommand) {
    // Indexed by the command's ordinal, so the names must stand in the order of the enumeration
    // and there must be one for each command.
    static const char* const Names[] = {"update", "hide", "show", "destroy", "stayontop"};
    *Trace += String(Names[ACommand]) + " ";
  }
};

struct TChangeTrace {
  String Trace;
  Integer LastCount = 0;
  bool LastHadRoot = false;
  TComponent* Root = nullptr;
  void Changed(TObject*) { Trace += "OnChange "; }
  // Copies what the tests need during the call instead of keeping the list, which belongs to the
  // sender and may be freed right after the announcement.
  void CompsChanged(TObject*, TList* AComps) {
    Trace += "comps ";
    LastCount = AComps->GetCount();
    LastHadRoot = AComps->IndexOf(Root) >= 0;
  }
};

// Puts an editor window, the OnChange event and a global change listener on one trace, so the
// tests can check who is told of a change and in which order.
class DesignerChangesTest : public DesignerFixture {
 public:
  void SetUp() override {
    DesignerFixture::SetUp();
    MakeFormRoot();
    Callbacks = Designer->GetEditorWindows()->CreateCallbacks();
    Window.Trace = &T.Trace;
    Callbacks->SetOnCommand(TKVXEditorWndOnCommand::Bind<&TEditorWindowTrace::Command>(&Window));
    T.Root = Root;
    Designer->SetOnChange(TNotifyEvent::Bind<&TChangeTrace::Changed>(&T));
    // The component serves as the key under which the procedure is registered; the same one has to
    // be given to take it off again.
    RegisterCompChangeNotification(
        Listener, TKVXComponentChangeNotification::Bind<&TChangeTrace::CompsChanged>(&T));
  }
  // The listener is taken off first, so that nothing announced while the fixture comes down
  // reaches the trace. The callbacks may outlive the designer, as one test frees it early. The key
  // component goes last, after its registration has ended.
  void TearDown() override {
    UnregisterCompChangeNotification(Listener);
    if (Callbacks) Callbacks->Free();
    DesignerFixture::TearDown();
    Listener->Free();
  }
  TKVXEditorWindowCallbacks* Callbacks = nullptr;
  TEditorWindowTrace Window;
  TChangeTrace T;
  // The key of the test's own component-change procedure, and a sender that is not the designer.
  TComponent* Listener = TComponent::Create(nullptr);
};

TEST_F(DesignerChangesTest, ModifiedUpdatesTheWindowsThenAnnouncesTheRootAndItsComponents) {
  Designer->SetExcludeRoot(true);
  Designer->SetActive(true);
  T.Trace.clear();
  // A change reported by the engine goes first to the editor windows, then to the global
  // listeners, and last to the event.
  Designer->GetEngine()->Modified();
  EXPECT_EQ(T.Trace, "update comps OnChange ");
  // The announcement always holds the root, whatever ExcludeRoot says.
  EXPECT_TRUE(T.LastHadRoot);
  // The root and its one box; the list of all components would hold just the box because of
  // ExcludeRoot.
  EXPECT_EQ(T.LastCount, 2);
  // Inactive: only the event.
  Designer->SetActive(false);
  T.Trace.clear();
  Designer->DoChange();
  EXPECT_EQ(T.Trace, "OnChange ");
}

TEST_F(DesignerChangesTest, ChangesByOthersInsideTheRootRefreshTheEditorWindows) {
  Designer->SetActive(true);
  auto* Outsider = TRecBox::Create(nullptr);
  // The windows are refreshed when two things hold together: the sender is not the designer, and a
  // changed component belongs to the designed root. The last two rows break one condition each.
  const struct {
    const char* Name;
    TObject* Sender;
    TComponent* Changed;
    const char* Trace;
  } Cases[] = {{"another sender, a component of the root", Listener, Box, "update "},
               {"another sender, the root", Listener, Root, "update "},
               {"the designer itself", Designer, Box, ""},
               {"a component of no root", Listener, Outsider, ""}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    T.Trace.clear();
    TList* L = TList::Create();
    L->Add(C.Changed);
    // The fixture's own listener hears every announcement; only the windows' part counts.
    NotifyCompsChanged(C.Sender, L);
    L->Free();
    // Keeps what was written before the listener's own entry: "update comps " gives "update ", and
    // "comps " gives an empty string.
    String Windows = T.Trace.substr(0, T.Trace.find("comps"));
    EXPECT_EQ(Windows, C.Trace);
  }
  Designer->SetActive(false);
  T.Trace.clear();
  TList* L = TList::Create();
  L->Add(Box);
  NotifyCompsChanged(Listener, L);
  L->Free();
  // Without a session the change no longer reaches the editor windows, and just the global
  // listener hears it.
  EXPECT_EQ(T.Trace, "comps ");
  Outsider->Free();
}

TEST_F(DesignerChangesTest, DestructionClosesTheWindowsBeforeDeactivating) {
  Designer->SetActive(true);
  // Writes into the same trace as the editor window, so the order of closing and deactivating can
  // be read from one string.
  Spy->OnActiveChanged = [this](TKVXCustomDesigner*) { T.Trace += "inactive "; };
  T.Trace.clear();
  // Fetched before the designer goes, because the check that follows is about utilities which a
  // window got earlier and still holds.
  TKVXEditorUtils* Utils = Callbacks->GetEditorUtils();
  Designer->Free();
  // Keeps TearDown from freeing the designer a second time.
  Designer = nullptr;
  EXPECT_EQ(T.Trace, "destroy inactive ");
  // The window still holds the utilities, which no longer act for the designer.
  EXPECT_TRUE(Utils->GetIsReset());
  Spy->OnActiveChanged = nullptr;
}

TEST_F(DesignerChangesTest, TheEditorUtilitiesActOnlyWhileActive) {
  TKVXEditorUtils* Utils = Callbacks->GetEditorUtils();
  Selection->SetOne(Box);
  TList* L = TList::Create();
  // The selection list does hold the box at this point, so the empty result comes from the
  // designer being inactive.
  Utils->GetObjects(L);
  EXPECT_EQ(L->GetCount(), 0);
  // Inactive, the name comes from the base rule: the class name without "T", numbered.
  EXPECT_EQ(Utils->GetUniqueCompName(Box), "RecBox1");
  Designer->SetActive(true);
  Utils->GetObjects(L);
  ASSERT_EQ(L->GetCount(), 1);
  EXPECT_EQ(L->Get(0), static_cast<void*>(Box));
  L->Clear();
  // The list has just been emptied, so passing it on clears the selection.
  Utils->SetObjects(L);
  EXPECT_EQ(Selection->GetCount(), 0);
  T.Trace.clear();
  // Takes the same route as a change reported by the engine and so leaves the same trace.
  Utils->MarkModified();
  EXPECT_EQ(T.Trace, "update comps OnChange ");
  EXPECT_EQ(Utils->GetUniqueCompName(Box), "RecBox1");
  L->Free();
}

}  // namespace

namespace {

// The visible popup menu window, if any.
HWND OpenMenuWindow() {
  // Walks the top-level windows from the front to the back. The class name #32768 is the one
  // Windows gives to its menu windows, and hidden ones are passed over.
  for (HWND Wnd = GetTopWindow(nullptr); Wnd; Wnd = GetWindow(Wnd, GW_HWNDNEXT)) {
    // Longer class names are cut to fit the buffer. That does no harm, since a name cut to 15
    // characters cannot equal the short one looked for.
    char Name[16] = {};
    GetClassName(Wnd, Name, sizeof(Name));
    if (String(Name) == "#32768" && IsWindowVisible(Wnd)) return Wnd;
  }
  return nullptr;
}

// Where a context menu opened from the keyboard ((-1, -1)) appears: at the top-right corner of
// the one selected control, else at the design form's client origin.
TEST_F(DesignerTest, AKeyboardContextMenuOpensAtTheSelectedControl) {
  MakeFormRoot();
  ShowHost();
  Designer->SetActive(true);
  TestPump();
  // The selected control decides the place only when there is one and ComponentContextPopup is on;
  // the other two rows drop one condition each and fall back to the design form.
  const struct {
    const char* Name;
    bool SelectBox;
    bool ComponentContextPopup;
  } Cases[] = {{"one control", true, true},
               {"nothing selected", false, true},
               {"ComponentContextPopup off", true, false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    if (C.SelectBox)
      Selection->SetOne(Box);
    else
      Selection->Clear();
    Designer->SetComponentContextPopup(C.ComponentContextPopup);
    POINT Expected = C.SelectBox && C.ComponentContextPopup
                         ? TestToScreen(Box->GetHandle(), POINT{Box->GetWidth(), 0})
                         : TestToScreen(Root->GetHandle(), POINT{0, 0});
    RECT Opened{};
    // The step runs while the menu is open. Its window is gone once ContextPopup returns, so the
    // position has to be taken inside the step and kept in a variable outside it.
    TestScreen().PushStep([&] {
      HWND M = OpenMenuWindow();
      ASSERT_NE(M, nullptr);
      GetWindowRect(M, &Opened);
      TestScreen().Key(VK_ESCAPE);
    });
    Designer->ContextPopup(TPoint{-1, -1});
    // The menu's own top left corner must lie exactly on the expected screen point.
    EXPECT_EQ(Opened.left, Expected.x);
    EXPECT_EQ(Opened.top, Expected.y);
  }
}

}  // namespace

namespace {

TEST_F(DesignerTest, TheDefaultItemsRunTheDesignersCommands) {
  MakeFormRoot();
  auto* Second = TRecBox::Create(Root);
  Second->SetName("Box2");
  Second->SetParent(Root);
  ShowHost();
  Designer->SetActive(true);
  TestPump();
  // "Select all" is the last item: up from no highlighted item reaches it.
  TestScreen().PushStep([] {
    // These keys are handled by the open menu: Up wraps around to the last item and Return chooses
    // it.
    TestScreen().Key(VK_UP);
    TestScreen().Key(VK_RETURN);
  });
  Designer->ContextPopup(TPoint{200, 200});
  TestPump();
  // Every component the root owns; the root is not one of them.
  ASSERT_EQ(Selection->GetCount(), 2);
  // The selection follows the order in which the root's components were created.
  EXPECT_EQ(Selection->GetItem(0), Box);
  EXPECT_EQ(Selection->GetItem(1), Second);
  TMenuItem* Items = Designer->GetTempMenu()->GetItems();
  // Four commands and a separator, so index 0 is Cut, 2 is Paste and 4 is Select all.
  ASSERT_EQ(Items->GetCount(), 5);
  // Nothing can be cut, copied or pasted yet; selecting all always can.
  EXPECT_FALSE(Items->GetItems(0)->GetEnabled());
  EXPECT_FALSE(Items->GetItems(2)->GetEnabled());
  EXPECT_TRUE(Items->GetItems(4)->GetEnabled());
}

}  // namespace
