// Actions and action lists without forms: the execute and update chains, the enabled rules, radio
// groups, the list's state, links following their action, the list's order and shortcuts, images,
// freeing in every order (also from inside handlers), and streaming as children of the list.

#include <gtest/gtest.h>

#include "support/StreamTestText.h"

#include "classes/Classes.h"
#include "classes/Reader.h"
#include "classes/StreamFormat.h"
#include "classes/Writer.h"
#include "controls/ActnList.h"
#include "controls/Application.h"
#include "rtl/Streams.h"
#include "support/WinTest.h"

#include <functional>
#include <vector>

namespace {

// Owns the lists and actions of a test, answers their events and records them in Trace:
// "L" the list's OnExecute, "l" its OnUpdate, "A" an action's OnExecute, "u" its OnUpdate,
// each followed by the action's name.
class TActRoot : public TComponent {
  DECLARE_CLASS(TActRoot, TComponent)
 public:
  using TComponent::TComponent;

  void ListExecute(TBasicAction* Action, bool& Handled) {
    Trace += "L" + Action->GetName() + " ";
    Handled = ListHandlesExecute;
    if (Inside) Inside(Action);
  }
  void ListUpdate(TBasicAction* Action, bool& Handled) {
    Trace += "l" + Action->GetName() + " ";
    Handled = ListHandlesUpdate;
    if (Inside) Inside(Action);
  }
  void ActionExecute(TObject* Sender) {
    Trace += "A" + static_cast<TComponent*>(Sender)->GetName() + " ";
    if (Inside) Inside(static_cast<TBasicAction*>(Sender));
  }
  void ActionUpdate(TObject* Sender) {
    Trace += "u" + static_cast<TComponent*>(Sender)->GetName() + " ";
    if (Inside) Inside(static_cast<TBasicAction*>(Sender));
  }
  void Counted(TObject*) { ++Changes; }

  // Writes the components it owns that no other component writes, as a form does.
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override {
    if (ARoot != this) return;
    for (Integer I = 0; I < GetComponentCount(); ++I)
      if (!GetComponents(I)->HasParent()) AProc(GetComponents(I));
  }

  TNotifyEvent OnExec() { return TNotifyEvent::Bind<&TActRoot::ActionExecute>(this); }
  TNotifyEvent OnUpd() { return TNotifyEvent::Bind<&TActRoot::ActionUpdate>(this); }
  TNotifyEvent OnCount() { return TNotifyEvent::Bind<&TActRoot::Counted>(this); }

  String Trace;
  bool ListHandlesExecute = false;
  bool ListHandlesUpdate = false;
  int Changes = 0;
  std::function<void(TBasicAction*)> Inside;
};

// A client's link that records what its action tells it, with the action's value at that moment.
class TActTestLink : public TActionLink {
  DECLARE_CLASS(TActTestLink, TActionLink)
 public:
  explicit TActTestLink(TObject* AClient) : TActionLink(AClient) {}
  void SetCaption(const String& AValue) override {
    Log += "Caption=" + AValue + "(was " + CustomAction()->GetCaption() + ") ";
  }
  void SetChecked(bool AValue) override { Log += String("Checked=") + (AValue ? "1 " : "0 "); }
  void SetEnabled(bool AValue) override { Log += String("Enabled=") + (AValue ? "1 " : "0 "); }
  void SetHint(const String& AValue) override { Log += "Hint=" + AValue + " "; }
  void SetImageIndex(TImageIndex AValue) override { Log += "Image=" + IntToStr(AValue) + " "; }
  void SetShortCut(TShortCut AValue) override { Log += "ShortCut=" + ShortCutToText(AValue) + " "; }
  void SetVisible(bool AValue) override { Log += String("Visible=") + (AValue ? "1 " : "0 "); }
  String Log;
};

class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = TActRoot::Create(nullptr);
    List = TActionList::Create(Root);
    List->SetName("ActionList1");
    List->SetOnExecute(TActionEvent::Bind<&TActRoot::ListExecute>(Root));
    List->SetOnUpdate(TActionEvent::Bind<&TActRoot::ListUpdate>(Root));
  }
  void TearDown() override {
    if (Root) Root->Free();
  }

  TAction* NewAction(const char* AName, bool AWithHandlers = true) {
    TAction* A = TAction::Create(Root);
    A->SetName(AName);
    if (AWithHandlers) {
      A->SetOnExecute(Root->OnExec());
      A->SetOnUpdate(Root->OnUpd());
    }
    A->SetActionList(List);
    return A;
  }

  TActRoot* Root = nullptr;
  TActionList* List = nullptr;
};

}  // namespace

REGISTER_CLASS(TActRoot, "ActionTest") {
  B.Method<&TActRoot::ActionExecute>("ActionExecute");
  B.Method<&TActRoot::ActionUpdate>("ActionUpdate");
  B.Method<&TActRoot::ListExecute>("ListExecute");
}
DEFINE_CLASS(TActTestLink, "ActionTest") {}

// [SECTION] The chains ---------------------------------------------------------------------------

TEST_F(ActionTest, ExecuteAndUpdateChains) {
  TAction* A = NewAction("Act");
  struct TCase {
    bool ListHandles;
    const char* ExecuteTrace;
  };
  // Execute updates first; the list's OnExecute that handles the action ends the chain.
  // The list's OnUpdate is asked before the action's own.
  for (TCase C : {TCase{true, "lAct uAct LAct "}, TCase{false, "lAct uAct LAct AAct "}}) {
    Root->Trace.clear();
    Root->ListHandlesExecute = C.ListHandles;
    EXPECT_TRUE(A->Execute());
    EXPECT_EQ(Root->Trace, C.ExecuteTrace);
  }
  Root->Trace.clear();
  Root->ListHandlesUpdate = true;
  EXPECT_TRUE(A->Update());
  EXPECT_EQ(Root->Trace, "lAct ");

  // The application's OnActionExecute / OnActionUpdate come between the list and the action.
  struct TAppHandlers {
    String* Trace;
    bool Handles = true;
    void Execute(TBasicAction* B, bool& Handled) {
      *Trace += "P" + B->GetName() + " ";
      Handled = Handles;
    }
    void Update(TBasicAction* B, bool& Handled) {
      *Trace += "p" + B->GetName() + " ";
      Handled = Handles;
    }
  } App{&Root->Trace};
  Application->SetOnActionExecute(TActionEvent::Bind<&TAppHandlers::Execute>(&App));
  Application->SetOnActionUpdate(TActionEvent::Bind<&TAppHandlers::Update>(&App));
  Root->ListHandlesUpdate = false;
  Root->ListHandlesExecute = false;
  Root->Trace.clear();
  EXPECT_TRUE(A->Execute());
  EXPECT_EQ(Root->Trace, "lAct pAct LAct PAct ");
  App.Handles = false;
  Root->Trace.clear();
  EXPECT_TRUE(A->Execute());
  EXPECT_EQ(Root->Trace, "lAct pAct uAct LAct PAct AAct ");
  Application->SetOnActionExecute(nullptr);
  Application->SetOnActionUpdate(nullptr);
}

TEST_F(ActionTest, NobodyHandlesAnActionWithoutHandlers) {
  TAction* A = NewAction("Bare", false);
  A->SetDisableIfNoHandler(false);
  List->SetOnExecute(nullptr);
  List->SetOnUpdate(nullptr);
  EXPECT_FALSE(A->Update());
  EXPECT_FALSE(A->Execute());
  EXPECT_TRUE(A->GetEnabled());
  // Through a link (the way clients run it) the result is the same.
  TActTestLink* Link = TActTestLink::Create(nullptr);
  Link->SetAction(A);
  EXPECT_FALSE(Link->Execute());
  Link->Free();
}

TEST_F(ActionTest, DisabledActionNeverExecutes) {
  TAction* A = NewAction("Act");
  A->SetEnabled(false);
  EXPECT_FALSE(A->Execute());
  EXPECT_EQ(Root->Trace, "lAct uAct ");
  // The update right before executing decides: here it disables the action.
  A->SetEnabled(true);
  Root->Trace.clear();
  Root->Inside = [](TBasicAction* B) { static_cast<TCustomAction*>(B)->SetEnabled(false); };
  EXPECT_FALSE(A->Execute());
  EXPECT_EQ(Root->Trace, "lAct uAct ");
  // And here it enables it.
  Root->Trace.clear();
  Root->Inside = [](TBasicAction* B) { static_cast<TCustomAction*>(B)->SetEnabled(true); };
  A->SetEnabled(false);
  Root->ListHandlesUpdate = true;
  EXPECT_TRUE(A->Execute());
  EXPECT_EQ(Root->Trace, "lAct LAct AAct ");
}

TEST_F(ActionTest, DisableIfNoHandlerRule) {
  struct TCase {
    bool HasExecute, HasUpdate, ListUpdates, Rule, EnabledAfter;
  };
  const TCase Cases[] = {
      {false, false, false, true, false},  // nobody handles the update, nothing to run: disabled
      {true, false, false, true, true},    // it has something to run
      {false, true, false, true, true},    // its OnUpdate decides
      {false, false, true, true, true},    // the list's OnUpdate decides
      {false, false, false, false, true},  // the rule is off
  };
  for (const TCase& C : Cases) {
    TAction* A = NewAction("Rule", false);
    if (C.HasExecute) A->SetOnExecute(Root->OnExec());
    if (C.HasUpdate) A->SetOnUpdate(Root->OnUpd());
    Root->ListHandlesUpdate = C.ListUpdates;
    A->SetDisableIfNoHandler(C.Rule);
    A->Update();
    EXPECT_EQ(A->GetEnabled(), C.EnabledAfter)
        << C.HasExecute << C.HasUpdate << C.ListUpdates << C.Rule;
    A->Free();
  }
  // The rule only ever disables: a disabled action that gets a handler stays as it is.
  TAction* A = NewAction("Rule", false);
  A->SetEnabled(false);
  A->SetOnExecute(Root->OnExec());
  A->Update();
  EXPECT_FALSE(A->GetEnabled());
  // In design state it never applies: the designer would store the changed value.
  TAction* Designed = NewAction("Designed", false);
  Designed->SetDesigning(true);
  Designed->Update();
  EXPECT_TRUE(Designed->GetEnabled());
}

TEST_F(ActionTest, AutoCheckAndRadioGroups) {
  TAction* A = NewAction("A");
  TAction* B = NewAction("B");
  TAction* C = NewAction("C");
  TAction* Other = NewAction("Other");
  for (TAction* X : {A, B, C}) X->SetGroupIndex(1);
  Other->SetGroupIndex(2);
  Other->SetChecked(true);
  A->SetChecked(true);
  B->SetChecked(true);
  EXPECT_FALSE(A->GetChecked());
  EXPECT_TRUE(B->GetChecked());
  EXPECT_TRUE(Other->GetChecked());
  // AutoCheck: a radio member is checked by running it, and stays checked when run again.
  C->SetAutoCheck(true);
  C->Execute();
  EXPECT_TRUE(C->GetChecked());
  EXPECT_FALSE(B->GetChecked());
  C->Execute();
  EXPECT_TRUE(C->GetChecked());
  // Outside a group AutoCheck toggles.
  Other->SetGroupIndex(0);
  Other->SetAutoCheck(true);
  Other->Execute();
  EXPECT_FALSE(Other->GetChecked());
  Other->Execute();
  EXPECT_TRUE(Other->GetChecked());
  // A checked action joining the group unchecks the member that was checked.
  Other->SetGroupIndex(1);
  EXPECT_TRUE(Other->GetChecked());
  EXPECT_FALSE(C->GetChecked());
  // A disabled action is not toggled.
  Other->SetGroupIndex(0);
  Other->SetEnabled(false);
  Root->ListHandlesUpdate = true;
  Other->Execute();
  EXPECT_TRUE(Other->GetChecked());
}

TEST_F(ActionTest, ListStates) {
  TAction* A = NewAction("A");
  TAction* Off = NewAction("Off");
  Off->SetEnabled(false);
  int StateChanges = 0;
  List->SetOnStateChange(TNotifyEvent::Bind(
      +[](void* N, TObject*) { ++*static_cast<int*>(N); }, &StateChanges));

  List->SetState(asSuspended);
  EXPECT_FALSE(A->Execute());
  EXPECT_FALSE(A->Update());
  List->UpdateActions();
  EXPECT_EQ(Root->Trace, "");
  EXPECT_FALSE(Off->GetEnabled());

  // Suspended with every action enabled; their own values come back afterwards, also values set
  // meanwhile.
  List->SetState(asSuspendedEnabled);
  EXPECT_TRUE(Off->GetEnabled());
  EXPECT_FALSE(A->Execute());
  A->SetEnabled(false);
  EXPECT_TRUE(A->GetEnabled());
  TAction* Late = NewAction("Late");
  Late->SetEnabled(false);
  EXPECT_TRUE(Late->GetEnabled());
  List->SetState(asNormal);
  EXPECT_FALSE(A->GetEnabled());
  EXPECT_FALSE(Off->GetEnabled());
  EXPECT_FALSE(Late->GetEnabled());
  EXPECT_EQ(StateChanges, 3);
  EXPECT_EQ(Root->Trace, "");
}

// [SECTION] Links --------------------------------------------------------------------------------

TEST_F(ActionTest, LinksFollowTheAction) {
  TAction* A = NewAction("A");
  A->SetCaption("Old");
  TActTestLink* Link = TActTestLink::Create(nullptr);
  Link->SetAction(A);
  int LinkChanges = 0;
  Link->SetOnChange(TNotifyEvent::Bind(
      +[](void* N, TObject*) { ++*static_cast<int*>(N); }, &LinkChanges));
  // A plain basic link hears only Change.
  TBasicActionLink* Plain = TBasicActionLink::Create(nullptr);
  Plain->SetAction(A);

  A->SetCaption("New");
  A->SetCaption("New");  // no change, nothing told
  A->SetEnabled(false);
  A->SetChecked(true);
  A->SetHint("Tip");
  A->SetImageIndex(3);
  A->SetShortCut(TextToShortCut("Ctrl+N"));
  A->SetVisible(false);
  // Each link hears the value before the action takes it.
  EXPECT_EQ(Link->Log,
            "Caption=New(was Old) Enabled=0 Checked=1 Hint=Tip Image=3 ShortCut=Ctrl+N Visible=0 ");
  EXPECT_EQ(LinkChanges, 7);
  EXPECT_TRUE(Link->IsCaptionLinked());
  EXPECT_TRUE(Link->IsShortCutLinked());

  // A link of an action that is no custom action follows nothing.
  TBasicAction* Basic = TBasicAction::Create(Root);
  Link->SetAction(Basic);
  EXPECT_FALSE(Link->IsCaptionLinked());
  EXPECT_FALSE(Link->IsEnabledLinked());
  Link->SetAction(A);

  // The action goes first: its links are left without it.
  A->Free();
  EXPECT_EQ(Link->GetAction(), nullptr);
  EXPECT_EQ(Plain->GetAction(), nullptr);
  EXPECT_FALSE(Link->IsCaptionLinked());
  Link->Free();
  Plain->Free();
}

TEST_F(ActionTest, LinkThatFreesTheActionOrItselfWhileTold) {
  TAction* A = NewAction("A");
  TActTestLink* First = TActTestLink::Create(nullptr);
  TActTestLink* Second = TActTestLink::Create(nullptr);
  First->SetAction(A);
  Second->SetAction(A);
  // The first link's OnChange frees the second link, then the action.
  struct TCtx {
    TActTestLink* Second;
    TAction* A;
  } Ctx{Second, A};
  First->SetOnChange(TNotifyEvent::Bind(
      +[](void* P, TObject*) {
        auto* C = static_cast<TCtx*>(P);
        if (C->Second) FreeAndNil(C->Second);
        if (C->A) FreeAndNil(C->A);
      },
      &Ctx));
  A->SetCaption("X");
  EXPECT_EQ(Ctx.A, nullptr);
  EXPECT_EQ(List->GetActionCount(), 0);
  EXPECT_EQ(First->GetAction(), nullptr);
  First->Free();
}

// [SECTION] The list -----------------------------------------------------------------------------

TEST_F(ActionTest, ListOrderAndIndex) {
  TAction* A = NewAction("A");
  TAction* B = NewAction("B");
  TAction* C = NewAction("C");
  auto Order = [this] {
    String S;
    for (Integer I = 0; I < List->GetActionCount(); ++I) S += List->GetActions(I)->GetName();
    return S;
  };
  EXPECT_EQ(Order(), "ABC");
  EXPECT_EQ(B->GetIndex(), 1);
  C->SetIndex(0);
  EXPECT_EQ(Order(), "CAB");
  A->SetIndex(99);
  EXPECT_EQ(Order(), "CBA");
  A->SetIndex(-5);
  EXPECT_EQ(Order(), "ACB");
  List->SetChildOrder(B, 1);
  EXPECT_EQ(Order(), "ABC");
  EXPECT_THROW(List->GetActions(3), EListError);
  EXPECT_THROW(List->GetActions(-1), EListError);

  // Moving to another list; leaving; the parent component follows the list.
  TActionList* Second = TActionList::Create(Root);
  B->SetActionList(Second);
  EXPECT_EQ(Order(), "AC");
  EXPECT_EQ(B->GetIndex(), 0);
  EXPECT_EQ(B->GetParentComponent(), Second);
  EXPECT_TRUE(B->HasParent());
  B->SetActionList(nullptr);
  EXPECT_EQ(B->GetIndex(), -1);
  EXPECT_FALSE(B->HasParent());
  EXPECT_EQ(B->GetParentComponent(), nullptr);
  B->SetIndex(3);
  B->SetParentComponent(List);
  EXPECT_EQ(Order(), "ACB");
  EXPECT_EQ(Second->GetActionCount(), 0);
}

TEST_F(ActionTest, ShortCutsOfTheList) {
  TAction* Plain = NewAction("Plain");
  TAction* Match = NewAction("Match");
  TAction* Twin = NewAction("Twin");
  Match->SetShortCut(VK_F5);
  Match->GetSecondaryShortCuts()->Add("F6");
  Twin->SetShortCut(VK_F5);
  (void)Plain;
  TMessage M5{WM_KEYDOWN, VK_F5, 1, 0};
  TWMKey K5(M5);
  // The first matching action runs, updated first; Twin is never asked.
  EXPECT_TRUE(List->IsShortCut(K5));
  EXPECT_EQ(Root->Trace, "lMatch uMatch LMatch AMatch ");
  Root->Trace.clear();
  TMessage M6{WM_KEYDOWN, VK_F6, 1, 0};
  TWMKey K6(M6);
  EXPECT_TRUE(List->IsShortCut(K6));
  EXPECT_EQ(Root->Trace, "lMatch uMatch LMatch AMatch ");
  // A disabled match does not run and does not take the key.
  Root->Trace.clear();
  Match->SetEnabled(false);
  Root->ListHandlesUpdate = true;
  EXPECT_FALSE(List->IsShortCut(K5));
  EXPECT_EQ(Root->Trace, "lMatch ");
  // No match, no key.
  TMessage M7{WM_KEYDOWN, VK_F7, 1, 0};
  TWMKey K7(M7);
  EXPECT_FALSE(List->IsShortCut(K7));
  // A suspended list answers no shortcut.
  Match->SetEnabled(true);
  List->SetState(asSuspended);
  EXPECT_FALSE(List->IsShortCut(K5));
}

TEST_F(ActionTest, ImagesAreWatched) {
  TAction* A = NewAction("A");
  TImageList* Images = TImageList::Create(Root);
  List->SetOnChange(Root->OnCount());
  int ActionChanges = 0;
  A->SetOnChange(TNotifyEvent::Bind(
      +[](void* N, TObject*) { ++*static_cast<int*>(N); }, &ActionChanges));
  List->SetImages(Images);
  EXPECT_EQ(Root->Changes, 1);
  EXPECT_EQ(ActionChanges, 1);
  // A change of the images is a change of the list and of its actions.
  Images->SetSize(24, 24);
  EXPECT_EQ(Root->Changes, 2);
  EXPECT_EQ(ActionChanges, 2);
  Images->Free();
  EXPECT_EQ(List->GetImages(), nullptr);
  EXPECT_EQ(Root->Changes, 3);

  // An image list of another owner is watched through free notification.
  TActRoot* Elsewhere = TActRoot::Create(nullptr);
  TImageList* Foreign = TImageList::Create(Elsewhere);
  List->SetImages(Foreign);
  Elsewhere->Free();
  EXPECT_EQ(List->GetImages(), nullptr);
}

// [SECTION] Freeing
// --------------------------------------------------------------------------------

TEST_F(ActionTest, FreeingActionFirstListFirstOrOwner) {
  TAction* A = NewAction("A");
  TAction* B = NewAction("B");
  A->Free();
  EXPECT_EQ(List->GetActionCount(), 1);
  EXPECT_EQ(List->GetActions(0), B);
  // The list goes first: the action stays with its owner and still runs its own handler.
  List->Free();
  List = nullptr;
  EXPECT_EQ(B->GetActionList(), nullptr);
  EXPECT_FALSE(B->HasParent());
  Root->Trace.clear();
  EXPECT_TRUE(B->Execute());
  EXPECT_EQ(Root->Trace, "uB AB ");

  // The owner goes with list and actions made in either order.
  for (bool ListFirst : {true, false}) {
    TActRoot* Owner = TActRoot::Create(nullptr);
    TActionList* L = ListFirst ? TActionList::Create(Owner) : nullptr;
    TAction* X = TAction::Create(Owner);
    TAction* Y = TAction::Create(Owner);
    if (!L) L = TActionList::Create(Owner);
    X->SetActionList(L);
    Y->SetActionList(L);
    L->SetImages(TImageList::Create(Owner));
    Owner->Free();
  }
  // An action of one owner in a list of another, both orders.
  for (bool ListOwnerFirst : {true, false}) {
    TActRoot* ListOwner = TActRoot::Create(nullptr);
    TActRoot* ActionOwner = TActRoot::Create(nullptr);
    TActionList* L = TActionList::Create(ListOwner);
    TAction::Create(ActionOwner)->SetActionList(L);
    if (ListOwnerFirst) {
      ListOwner->Free();
      ActionOwner->Free();
    } else {
      ActionOwner->Free();
      EXPECT_EQ(L->GetActionCount(), 0);
      ListOwner->Free();
    }
  }
}

TEST_F(ActionTest, HandlersThatFreeTheActionOrTheList) {
  // The list's OnExecute frees the action and does not handle it: the chain stops.
  TAction* A = NewAction("A");
  Root->Inside = [&](TBasicAction* B) {
    if (Root->Trace.find("LA") != String::npos) {
      Root->Inside = nullptr;
      B->Free();
    }
  };
  EXPECT_TRUE(A->Execute());
  EXPECT_EQ(List->GetActionCount(), 0);

  // An update frees the next action of the walk: it is skipped.
  TAction* First = NewAction("First");
  TAction* Second = NewAction("Second");
  TAction* Third = NewAction("Third");
  Root->Trace.clear();
  Root->ListHandlesUpdate = true;
  Root->Inside = [&](TBasicAction* B) {
    if (B == First) Second->Free();
  };
  List->UpdateActions();
  EXPECT_EQ(Root->Trace, "lFirst lThird ");

  // An update frees the list, and the action executing frees its owner with everything.
  Root->Trace.clear();
  Root->Inside = [&](TBasicAction* B) {
    if (B == First) FreeAndNil(List);
  };
  List->UpdateActions();
  EXPECT_EQ(List, nullptr);
  EXPECT_EQ(Root->Trace, "lFirst ");
  // Freed by its own update, the action does not run; freed by its OnExecute, it ran.
  Third->SetActionList(nullptr);
  TAction* Fourth = NewAction("Fourth");
  Fourth->SetActionList(nullptr);
  Root->Inside = [&](TBasicAction* B) {
    if (B == Third) Third->Free();
  };
  EXPECT_FALSE(Third->Execute());
  Fourth->SetOnUpdate(nullptr);
  Root->Inside = [&](TBasicAction*) { FreeAndNil(Root); };
  EXPECT_TRUE(Fourth->Execute());
  EXPECT_EQ(Root, nullptr);
}

// [SECTION] Streaming
// ------------------------------------------------------------------------------

namespace {}  // namespace

TEST_F(ActionTest, ActionsStreamAsChildrenOfTheirList) {
  Root->SetName("Root");
  TAction* Cut = NewAction("actCut");
  Cut->SetCaption("Cu&t");
  Cut->SetCategory("Edit");
  Cut->SetShortCut(TextToShortCut("Ctrl+X"));
  Cut->GetSecondaryShortCuts()->Add("Shift+Del");
  Cut->SetOnUpdate(nullptr);
  TAction* Plain = NewAction("actPlain", false);
  Plain->SetIndex(0);
  TAction* Loose = TAction::Create(Root);
  Loose->SetName("actLoose");
  Loose->SetEnabled(false);

  const String Expected =
      "object Root: TActRoot\n"
      "  object ActionList1: TActionList\n"
      "    OnExecute = ListExecute\n"
      "    object actPlain: TAction\n"
      "    end\n"
      "    object actCut: TAction\n"
      "      Category = 'Edit'\n"
      "      Caption = 'Cu&t'\n"
      "      ShortCut = 16472\n"
      "      SecondaryShortCuts.Strings = (\n"
      "        'Shift+Del')\n"
      "      OnExecute = ActionExecute\n"
      "    end\n"
      "  end\n"
      "  object actLoose: TAction\n"
      "    Enabled = False\n"
      "  end\n"
      "end\n";
  List->SetOnUpdate(nullptr);
  EXPECT_EQ(ComponentToPlainText(Root), Expected);

  TActRoot* Copy = TActRoot::Create(nullptr);
  TextToComponent(Expected, Copy);
  auto* L = dynamic_cast<TActionList*>(Copy->FindComponent("ActionList1"));
  ASSERT_NE(L, nullptr);
  ASSERT_EQ(L->GetActionCount(), 2);
  EXPECT_EQ(L->GetActions(0)->GetName(), "actPlain");
  auto* C = dynamic_cast<TAction*>(L->GetActions(1));
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->GetOwner(), Copy);
  EXPECT_EQ(C->GetCaption(), "Cu&t");
  EXPECT_EQ(C->GetCategory(), "Edit");
  EXPECT_EQ(C->GetShortCut(), scCtrl | 'X');
  EXPECT_EQ(C->GetSecondaryShortCuts()->IndexOfShortCut(scShift | VK_DELETE), 0);
  auto* Other = dynamic_cast<TAction*>(Copy->FindComponent("actLoose"));
  ASSERT_NE(Other, nullptr);
  EXPECT_EQ(Other->GetActionList(), nullptr);
  EXPECT_FALSE(Other->GetEnabled());
  EXPECT_EQ(ComponentToPlainText(Copy), Expected);
  Copy->Free();
}

TEST(ActionDefaults, PublishedPropertiesAndDefaults) {
  TAction* A = TAction::Create(nullptr);
  EXPECT_TRUE(A->GetEnabled());
  EXPECT_TRUE(A->GetVisible());
  EXPECT_FALSE(A->GetChecked());
  EXPECT_FALSE(A->GetAutoCheck());
  EXPECT_TRUE(A->GetDisableIfNoHandler());
  EXPECT_EQ(A->GetImageIndex(), -1);
  EXPECT_EQ(A->GetShortCut(), 0);
  EXPECT_EQ(A->GetGroupIndex(), 0);
  EXPECT_EQ(A->GetHelpType(), htKeyword);
  EXPECT_FALSE(A->IsSecondaryShortCutsStored());
  struct TProp {
    const char* Name;
    Integer Default;
  };
  for (TProp P : {TProp{"Enabled", 1}, TProp{"Visible", 1}, TProp{"Checked", 0},
                  TProp{"AutoCheck", 0}, TProp{"ImageIndex", -1}, TProp{"ShortCut", 0},
                  TProp{"GroupIndex", 0}, TProp{"HelpContext", 0}, TProp{"HelpType", htKeyword}}) {
    PPropInfo Info = GetPropInfo(A, P.Name);
    ASSERT_NE(Info, nullptr) << P.Name;
    EXPECT_EQ(Info->Default, P.Default) << P.Name;
  }
  EXPECT_EQ(GetPropInfo(A, "ShortCut")->PropType, TypeInfo(TShortCut));
  EXPECT_EQ(GetPropInfo(A, "ImageIndex")->PropType, TypeInfo(TImageIndex));
  EXPECT_NE(GetPropInfo(A, "Category"), nullptr);
  EXPECT_NE(GetPropInfo(A, "SecondaryShortCuts"), nullptr);
  EXPECT_EQ(GetPropInfo(A, "DisableIfNoHandler"), nullptr);
  EXPECT_EQ(GetPropInfo(TActionList::StaticClass(), "State")->Default, asNormal);
  EXPECT_NE(GetClass("TAction"), nullptr);
  EXPECT_NE(GetClass("TActionList"), nullptr);
  A->Free();
}
