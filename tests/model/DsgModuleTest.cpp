// The module: root changes and their notices, unique and valid names, component references,
// frames and frame queries, the failures that need a root, and the process-wide lists of
// modules and component-change procedures under every order of creation and destruction.

#include <gtest/gtest.h>
#include "support/ErrorTestSupport.h"

#include "model/KVXDsgModule.h"
#include "stdctrls/StatusBar.h"
#include "stdctrls/StdCtrls.h"
#include "support/ApplicationTestSupport.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// The root's window makes the application's hidden window, which outlives every test.
[[maybe_unused]] const bool ApplicationSupport = InstallApplicationTestSupport();

// Appends "<tag>R" on RootChange and "<tag>L" on RootReloaded, then runs an optional action.
class TRecModuleNotifier : public IKVXModuleNotifier {
 public:
  // ATrace is kept by reference and has to outlive the notifier. Several notifiers write to the
  // same string, which makes the order between them visible.
  TRecModuleNotifier(String ATag, String& ATrace) : FTag(std::move(ATag)), FTrace(ATrace) {}
  // The action comes last because it may remove this notifier or free the module; after it,
  // neither is touched again.
  void RootChange(TKVXModule* AModule) override {
    FTrace += FTag + "R";
    RootSeen = AModule->GetRoot();
    if (Action) Action();
  }
  void RootReloaded(TKVXModule*) override { FTrace += FTag + "L"; }
  std::function<void()> Action;
  // Starts as an address that is no window, so "not told yet" differs from "told that the root is
  // null". It is compared and not dereferenced.
  TWinControl* RootSeen = reinterpret_cast<TWinControl*>(1);

 private:
  String FTag;
  String& FTrace;
};

// A listener of the component-change list: appends its tag and runs an optional action.
class TChangeListener : public TObject {
  DECLARE_CLASS(TChangeListener, TObject)
 public:
  // Registering in the constructor makes the order of creation the order of the calls, on which
  // the expected traces rely.
  TChangeListener(String ATag, String& ATrace) : FTag(std::move(ATag)), FTrace(&ATrace) {
    Register();
  }
  // The listener is its own key in the list. RegisterOther uses the same key with another
  // procedure, so it replaces this entry and doesn't add one.
  void Register() {
    RegisterCompChangeNotification(
        this, TKVXComponentChangeNotification::Bind<&TChangeListener::Changed>(this));
  }
  void RegisterOther() {
    RegisterCompChangeNotification(
        this, TKVXComponentChangeNotification::Bind<&TChangeListener::ChangedOther>(this));
  }
  // Leaves the list before the object goes, since the entry is bound to this object. Freeing a
  // listener during a pass comes through here too.
  void Destroy() override {
    UnregisterCompChangeNotification(this);
    inherited::Destroy();
  }
  // The tag is written before the action runs. The action is copied first because freeing the
  // listener destroys its Action member, and the function being executed must outlive that.
  void Changed(TObject* /*Sender*/, TList* /*AComps*/) {
    *FTrace += FTag;
    // The action may free this listener.
    if (auto Act = Action) Act();
  }
  // The added apostrophe tells in the trace which of the two procedures was called.
  void ChangedOther(TObject*, TList*) { *FTrace += FTag + "'"; }
  std::function<void()> Action;

 private:
  String FTag;
  String* FTrace;
};

}  // namespace

DEFINE_CLASS(TChangeListener, "DsgModuleTest") {}

namespace {

// Hears OnCompsModified.
class TModifiedCounter {
 public:
  // Keeps the sender as well, so that a test can check that the event names the module and not
  // whoever announced the change.
  void Modified(TObject* Sender) {
    ++Count;
    LastSender = Sender;
  }
  int Count = 0;
  TObject* LastSender = nullptr;
};

// Makes a component with an owner and a name but no parent: these tests are about ownership, and
// the controls needn't be shown.
template <class T>
T* Named(TComponent* AOwner, const String& AName) {
  T* C = T::Create(AOwner);
  C->SetName(AName);
  return C;
}

class DsgModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = TForm::CreateNew(nullptr);
    Module = TKVXModule::Create(nullptr);
    Module->SetRoot(Root);
  }
  // Both pointers are tested because some tests free the root or the module themselves. Such a
  // test must leave null behind, or the object would be freed twice.
  void TearDown() override {
    if (Module) Module->Free();
    if (Root) Root->Free();
    // The list of modules belongs to the process, so a module left over here would disturb the
    // tests that follow.
    EXPECT_EQ(GetModuleCount(), 0);
  }
  // The fixture keeps the list and frees it when the test object goes, so calls can be written
  // inside an argument. Null items are allowed and some cases depend on them.
  TList* ListOf(std::initializer_list<TPersistent*> AItems) {
    TList* L = TList::Create();
    for (TPersistent* P : AItems) L->Add(P);
    Lists.emplace_back(L, [](TList* X) { X->Free(); });
    return L;
  }
  // The assertion text and unit of what AFn raises ("" when it raises none).
  template <class F>
  static String AssertionOf(F&& AFn) {
    // Catches the assertion class alone; another exception passes through and fails the test. The
    // unit is added to the text, as in "Root is not assigned. @KVXDsgModule".
    try {
      AFn();
    } catch (const EAssertionFailed& E) {
      return E.Text() + " @" + E.UnitName();
    }
    return "";
  }

  TForm* Root = nullptr;
  TKVXModule* Module = nullptr;
  std::vector<std::unique_ptr<TList, void (*)(TList*)>> Lists;
};

// [Unique names]

struct TUniqueCase {
  // Taken holds the names given to the root's components before the question is asked.
  const char* BaseName;
  std::vector<const char*> Taken;
  const char* Expected;
};

class DsgModuleUniqueName : public DsgModuleTest,
                            public ::testing::WithParamInterface<TUniqueCase> {};

TEST_P(DsgModuleUniqueName, TakesTheSmallestFreeNumberOfTheStem) {
  for (const char* N : GetParam().Taken) Named<TComponent>(Root, N);
  EXPECT_EQ(Module->GetUniqueCompName(GetParam().BaseName), GetParam().Expected);
}

// A leading T or t is dropped to get the stem: "TButton" gives "Button", and with 1 and 3 taken
// the answer is Button2. A lone "T" stays, as nothing would be left. Digits belong to the stem:
// "TButton1" gives "Button1", and since Button11 is taken the result is Button12.
INSTANTIATE_TEST_SUITE_P(
    Cases, DsgModuleUniqueName,
    ::testing::Values(TUniqueCase{"TButton", {"Button1", "Button3"}, "Button2"},
                      TUniqueCase{"TButton", {"BUTTON1", "button2"}, "Button3"},
                      TUniqueCase{"T", {}, "T1"}, TUniqueCase{"Tt", {}, "t1"},
                      TUniqueCase{"tEdit", {}, "Edit1"}, TUniqueCase{"Label", {}, "Label1"},
                      TUniqueCase{"TButton1", {"Button11"}, "Button12"},
                      TUniqueCase{"TButton", {"Button10", "Button2"}, "Button1"}));

TEST_F(DsgModuleTest, UniqueNameWithoutRootIsTheFirstCandidate) {
  Module->SetRoot(nullptr);
  // With no root there are no names to clash with, so numbering starts at 1 and any name counts as
  // unique.
  EXPECT_EQ(Module->GetUniqueCompName("TButton"), "Button1");
  EXPECT_TRUE(Module->IsUniqueCompName("Anything"));
}

TEST_F(DsgModuleTest, HandlerAnswerIsReturnedUncheckedAndAnEmptyOneFallsBack) {
  // Takes the name that the host will answer, so getting it back shows that the answer isn't
  // checked.
  Named<TComponent>(Root, "Taken");
  struct THost {
    String Answer;
    String SeenBase;
    void Get(TObject*, const String& ABaseName, String& AUniqueName) {
      SeenBase = ABaseName;
      AUniqueName = Answer;
    }
  } Host;
  Module->SetOnGetUniqueCompName(TKVXModuleOnGetUniqueCompName::Bind<&THost::Get>(&Host));
  Host.Answer = "Taken";
  EXPECT_EQ(Module->GetUniqueCompName("TButton"), "Taken");
  // The host receives the base name as the caller gave it, with its leading T still there.
  EXPECT_EQ(Host.SeenBase, "TButton");
  Host.Answer = "";
  EXPECT_EQ(Module->GetUniqueCompName("TButton"), "Button1");
}

// Naming components in a row must keep giving the smallest free number when earlier names come
// free again, however the module learnt of it.
TEST_F(DsgModuleTest, UniqueNamesInARowFollowNamesComingFree) {
  std::vector<TComponent*> Made;
  // Each name is put to use before the next is asked for, which gives Button1 to Button5.
  for (int I = 0; I < 5; ++I) {
    String N = Module->GetUniqueCompName("TButton");
    ASSERT_TRUE(Module->IsUniqueCompName(N));
    Made.push_back(Named<TComponent>(Root, N));
  }
  EXPECT_EQ(Made[4]->GetName(), "Button5");
  // The test announces nothing here: the module has to notice by itself that the component is
  // gone.
  Made[1]->Free();  // Button2 goes
  EXPECT_EQ(Module->GetUniqueCompName("TButton"), "Button2");
  Named<TComponent>(Root, "Button2");
  // With the gap filled, 1 to 5 are taken again and the next number is 6.
  EXPECT_EQ(Module->GetUniqueCompName("TButton"), "Button6");

  // A rename that is announced frees the old number.
  Made[2]->SetName("Renamed");
  // Made[2] was Button3. The announcement tells the module of the rename, after which 3 is the
  // smallest free number.
  NotifyCompChanged(nullptr, Made[2]);
  EXPECT_EQ(Module->GetUniqueCompName("TButton"), "Button3");

  // Another root starts afresh; so does a name taken behind the module's back on the new root.
  TForm* Other = TForm::CreateNew(nullptr);
  // Named before the module sees this root, so numbers remembered from the old root would give a
  // wrong answer.
  Named<TComponent>(Other, "Button1");
  Module->SetRoot(Other);
  EXPECT_EQ(Module->GetUniqueCompName("TButton"), "Button2");
  // Added without an announcement, just after Button2 was offered; asking again must not offer it
  // a second time.
  Named<TComponent>(Other, "Button2");
  EXPECT_EQ(Module->GetUniqueCompName("TButton"), "Button3");
  Module->SetRoot(Root);
  Other->Free();
}

TEST_F(DsgModuleTest, UniquenessIgnoresCaseAndLooksOnlyAtWhatTheRootOwns) {
  TPanel* Panel = Named<TPanel>(Root, "Panel1");
  Named<TComponent>(Root, "Edit1");
  // Owned by the panel and not by the root, so its name remains free for a component of the root.
  TComponent* Grandchild = Named<TComponent>(Panel, "Deep1");
  EXPECT_FALSE(Module->IsUniqueCompName("EDIT1"));
  EXPECT_TRUE(Module->IsUniqueCompName("Deep1"));
  // The empty name can't clash, so any number of components may go without one.
  EXPECT_TRUE(Module->IsUniqueCompName(""));
  (void)Grandchild;
}

// [Valid names]

struct TNameCase {
  const char* Name;
  bool HostRejects;
  const char* HostMessage;
  const char* ExpectedError;  // "" when accepted
};

class DsgModuleCheckName : public DsgModuleTest, public ::testing::WithParamInterface<TNameCase> {
 protected:
  struct THost {
    bool Reject = false;
    String Message;
    int Calls = 0;
    // Leaves both results as they came in unless told to reject, so an accepting host shows what
    // the module decides by itself.
    void Validate(TObject*, TComponent*, const String&, bool& AIsValid, String& AErrorMsg) {
      ++Calls;
      if (Reject) {
        AIsValid = false;
        AErrorMsg = Message;
      }
    }
  } Host;
};

TEST_P(DsgModuleCheckName, RaisesTheHostsMessageOrTheBuiltInOne) {
  Host.Reject = GetParam().HostRejects;
  Host.Message = GetParam().HostMessage;
  Module->SetOnValidateCompName(TKVXModuleOnValidateCompName::Bind<&THost::Validate>(&Host));
  // An empty expected text means that no exception is raised.
  EXPECT_EQ(MessageOf([&] { Module->CheckCompName(nullptr, GetParam().Name); }),
            GetParam().ExpectedError);
}

// The empty name passes although the host would reject it, so the host isn't asked. The built-in
// message puts two apostrophes on each side of the name, and it also stands in when the host
// rejects without a text of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, DsgModuleCheckName,
    ::testing::Values(TNameCase{"", true, "never asked", ""}, TNameCase{"Button1", false, "", ""},
                      TNameCase{"_x9", false, "", ""},
                      TNameCase{"1abc", false, "", "''1abc'' is not a valid component name"},
                      TNameCase{"a.b", false, "", "''a.b'' is not a valid component name"},
                      TNameCase{"a b", false, "", "''a b'' is not a valid component name"},
                      TNameCase{"Good", true, "Reserved by the host.", "Reserved by the host."},
                      TNameCase{"Good", true, "", "''Good'' is not a valid component name"}));

TEST_F(DsgModuleTest, HostIsAskedOnlyAboutSyntacticallyValidNames) {
  int Calls = 0;
  struct THost {
    int* Calls;
    void Validate(TObject*, TComponent*, const String&, bool&, String&) { ++*Calls; }
  } Host;
  Host.Calls = &Calls;
  Module->SetOnValidateCompName(TKVXModuleOnValidateCompName::Bind<&THost::Validate>(&Host));
  String Msg;
  // A leading digit fails the syntax check, so the count stays at 0; the valid name after it
  // brings it to 1.
  EXPECT_FALSE(Module->IsValidCompName(nullptr, "9lives", Msg));
  EXPECT_EQ(Calls, 0);
  EXPECT_TRUE(Module->IsValidCompName(nullptr, "Lives9", Msg));
  EXPECT_EQ(Calls, 1);
}

// [Root and notifiers]

TEST_F(DsgModuleTest, RootChangeIsHeardOncePerDifferentValueInRegistrationOrder) {
  String Trace;
  TRecModuleNotifier N1("1", Trace), N2("2", Trace);
  Module->AddNotifier(&N2);
  Module->AddNotifier(&N1);
  // Adding N2 a second time neither calls it twice nor moves it: the trace below is "2R1R".
  Module->AddNotifier(&N2);
  // Setting the root that is already there is no change and gives no notice; the same holds for
  // the second null below.
  Module->SetRoot(Root);
  EXPECT_EQ(Trace, "");
  Module->SetRoot(nullptr);
  EXPECT_EQ(Trace, "2R1R");
  EXPECT_EQ(N1.RootSeen, nullptr) << "the notice comes after the new root is stored";
  Module->SetRoot(nullptr);
  Module->SetRoot(Root);
  EXPECT_EQ(Trace, "2R1R2R1R");
  EXPECT_EQ(N1.RootSeen, Root);
  // Both notifiers live on the stack and the module outlives them, so they have to be removed
  // before the test returns.
  Module->RemoveNotifier(&N1);
  Module->RemoveNotifier(&N2);
}

TEST_F(DsgModuleTest, FreeingTheRootClearsItAndTheHandlerRecords) {
  String Trace;
  TRecModuleNotifier N1("1", Trace);
  Module->AddNotifier(&N1);
  TButton* Button = Named<TButton>(Root, "Button1");
  Module->SetEventProp(Button, GetPropInfo(Button, "OnClick"), {nullptr, "Button1Click"});
  ASSERT_EQ(Module->GetEventHandlerCount(), 1);
  // Clears the fixture's pointer as well, so TearDown doesn't free the root again.
  FreeAndNil(Root);
  EXPECT_EQ(Module->GetRoot(), nullptr);
  // The handler record names a button that went with the root, so keeping it would leave a pointer
  // to a freed component.
  EXPECT_EQ(Module->GetEventHandlerCount(), 0);
  EXPECT_EQ(Trace, "1R");
  Module->RemoveNotifier(&N1);
}

TEST_F(DsgModuleTest, NotifierThatRemovesItselfAndAnotherDuringRootChange) {
  String Trace;
  TRecModuleNotifier N1("1", Trace), N2("2", Trace), N3("3", Trace);
  // N1 takes out itself and one that hasn't been called yet. The pass must skip N2 and still reach
  // N3, in spite of the shifted list.
  N1.Action = [&] {
    Module->RemoveNotifier(&N1);
    Module->RemoveNotifier(&N2);
  };
  for (auto* N : {&N1, &N2, &N3}) Module->AddNotifier(N);
  Module->SetRoot(nullptr);
  EXPECT_EQ(Trace, "1R3R");
  Module->RemoveNotifier(&N3);
}

TEST_F(DsgModuleTest, NotifierThatFreesTheModuleDuringRootChangeEndsThePass) {
  String Trace;
  TRecModuleNotifier N1("1", Trace), N2("2", Trace);
  // The module is destroyed while its own SetRoot is running, so SetRoot may not touch the object
  // once this notifier returns, and N2 isn't called.
  N1.Action = [&] { FreeAndNil(Module); };
  Module->AddNotifier(&N1);
  Module->AddNotifier(&N2);
  Module->SetRoot(nullptr);
  EXPECT_EQ(Module, nullptr);
  EXPECT_EQ(Trace, "1R");
  EXPECT_EQ(GetModuleCount(), 0);
}

TEST_F(DsgModuleTest, DestroyingTheModuleTellsItsNotifiersThatTheRootGoes) {
  String Trace;
  TRecModuleNotifier N1("1", Trace);
  // Listeners that unregister while the module goes must be harmless.
  TKVXModule* Going = Module;
  // Uses its own copy of the pointer, because Module may already be null while the object is being
  // destroyed.
  N1.Action = [&] { Going->RemoveNotifier(&N1); };
  Module->AddNotifier(&N1);
  FreeAndNil(Module);
  EXPECT_EQ(Trace, "1R");
  // The root outlives the module and no longer reports to it.
  Root->SetName("StillFine");
}

TEST_F(DsgModuleTest, OperationsThatNeedARootRaiseTheUnitsAssertion) {
  Module->SetRoot(nullptr);
  const String Expected = "Root is not assigned. @KVXDsgModule";
  EXPECT_EQ(AssertionOf([&] { Module->ClientToScreen({1, 2}); }), Expected);
  EXPECT_EQ(AssertionOf([&] { Module->ScreenToClient({1, 2}); }), Expected);
  EXPECT_EQ(AssertionOf([&] { Module->InsertFrame("TFrame1"); }), Expected);
  // The property is null as well, so this passes only if the root is checked before the arguments.
  EXPECT_EQ(AssertionOf([&] { Module->SetEventProp(Root, nullptr, {}); }), Expected);
  EXPECT_EQ(AssertionOf([&] { Module->ValidateEventHandlers(); }), Expected);
  EXPECT_EQ(AssertionOf([&] { Module->HookEvents(); }), Expected);
}

TEST_F(DsgModuleTest, ClientAndScreenPointsGoThroughTheRoot) {
  // A position away from the origin, so that client and screen points differ. The way back must
  // return exactly 5 and 6.
  Root->SetBounds(100, 50, 300, 200);
  TPoint Screen = Module->ClientToScreen({5, 6});
  EXPECT_EQ(Screen.x, Root->ClientToScreen({5, 6}).x);
  TPoint Back = Module->ScreenToClient(Screen);
  EXPECT_EQ(Back.x, 5);
  EXPECT_EQ(Back.y, 6);
}

// [Component references]

TEST_F(DsgModuleTest, ReferencesResolveAmongTheRootsComponentsThenTheHostDecides) {
  TButton* B1 = Named<TButton>(Root, "Button1");
  TEdit* E1 = Named<TEdit>(Root, "Edit1");
  TButton* B2 = Named<TButton>(Root, "Button2");
  // Asked for in lower case: component names are matched without regard to case.
  EXPECT_EQ(Module->GetCompRef("button1"), B1);
  EXPECT_EQ(Module->GetCompRef("Nothing"), nullptr);
  EXPECT_EQ(Module->GetCompRefName(E1), "Edit1");
  TList* L = ListOf({});
  // The result is filtered by class and keeps the order of ownership: Button1, then Button2,
  // without Edit1.
  Module->GetCompRefList(TButton::StaticClass(), L);
  ASSERT_EQ(L->Count(), 2);
  EXPECT_EQ(L->Get(0), B1);
  EXPECT_EQ(L->Get(1), B2);

  struct THost {
    TComponent* Other = nullptr;
    // For other names the argument stays as it was passed in, which leaves the module's own answer
    // in place.
    void Ref(TObject*, const String& AName, TComponent*& AComponent) {
      if (AName == "Outside") AComponent = Other;
    }
    void RefName(TObject*, TComponent* AComponent, String& AName) {
      if (AComponent == Other) AName = "Other.Outside";
    }
    // The host receives the list already filled and may edit it. From Button1 and Button2 it drops
    // the first and appends Other, so two items remain.
    void RefList(TObject*, TClass, TList* AResult) {
      AResult->Delete(0);
      AResult->Add(Other);
    }
  } Host;
  // Has no owner, so the root's components don't include it and the test must free it.
  Host.Other = TButton::Create(nullptr);
  Module->SetOnGetCompRef(TKVXModuleOnGetCompRef::Bind<&THost::Ref>(&Host));
  Module->SetOnGetCompRefName(TKVXModuleOnGetCompRefName::Bind<&THost::RefName>(&Host));
  Module->SetOnGetCompRefList(TKVXModuleOnGetCompRefList::Bind<&THost::RefList>(&Host));
  EXPECT_EQ(Module->GetCompRef("Outside"), Host.Other);
  EXPECT_EQ(Module->GetCompRefName(Host.Other), "Other.Outside");
  TList* L2 = ListOf({});
  Module->GetCompRefList(TButton::StaticClass(), L2);
  ASSERT_EQ(L2->Count(), 2);
  EXPECT_EQ(L2->Get(0), B2);
  EXPECT_EQ(L2->Get(1), Host.Other);
  Host.Other->Free();
}

// [Frames]

class THostFrames {
 public:
  // Writes the trace before it looks at Answer, so a query that it leaves unhandled is recorded
  // too. The context must name the same frame module as the argument.
  void Query(TObject* Sender, const String& AName, TKVXModuleFrameQueryKind AKind,
             TKVXModuleFrameContext* AContext) {
    Trace += Format("%s:%d:%s;", {AName, Integer(AKind), AContext->GetFrameModuleName()});
    SeenModule = AContext->GetOwnedModule();
    SeenOwner = AContext->GetFrameOwner();
    SeenSender = Sender;
    if (!Answer) return;
    AContext->SetHandled(true);
    // A frame is made for this kind of query alone, with the owner that the context gives.
    if (AKind == fqkLoadBase) {
      TFrame* F = TFrame::Create(AContext->GetFrameOwner());
      F->SetName("Frame1");
      AContext->SetResultFrame(F);
    }
  }
  bool Answer = false;
  String Trace;
  TObject* SeenModule = nullptr;
  TComponent* SeenOwner = nullptr;
  TObject* SeenSender = nullptr;
};

TEST_F(DsgModuleTest, InsertFrameAsksTheHostWithTheRootAsOwner) {
  THostFrames Host;
  EXPECT_EQ(MessageOf([&] { Module->InsertFrame("TFrameA"); }),
            "Frame module TFrameA is not found.")
      << "no handler counts as not handled";
  Module->SetOnQueryFrameData(TKVXModuleOnQueryFrameData::Bind<&THostFrames::Query>(&Host));
  // A host that is asked but doesn't handle the query leads to the same error as having no host.
  EXPECT_EQ(MessageOf([&] { Module->InsertFrame("TFrameA"); }),
            "Frame module TFrameA is not found.");
  // The trace holds a single entry, so the host was asked once.
  EXPECT_EQ(Host.Trace, "TFrameA:1:TFrameA;");
  EXPECT_EQ(Host.SeenModule, Module);
  EXPECT_EQ(Host.SeenSender, Module);
  EXPECT_EQ(Host.SeenOwner, Root);
  Host.Answer = true;
  TCustomFrame* F = Module->InsertFrame("TFrameA");
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->GetOwner(), Root);
  EXPECT_EQ(AssertionOf([&] { Module->InsertFrame(""); }),
            "Frame module name can't be empty. @KVXDsgModule");
}

TEST_F(DsgModuleTest, FrameMapNamesFramesAndForgetsFreedOnes) {
  TFrame* F = Named<TFrame>(Root, "Frame1");
  // A frame without an entry in the map goes by its class name.
  EXPECT_EQ(Module->GetFrameModuleName(F), "TFrame");
  Module->SetFrameModuleName(F, "TPriceFrame");
  EXPECT_EQ(Module->GetFrameModuleName(F), "TPriceFrame");
  Module->SetFrameModuleName(F, "TOtherFrame");
  EXPECT_EQ(Module->GetFrameModuleName(F), "TOtherFrame");
  EXPECT_EQ(AssertionOf([&] { Module->SetFrameModuleName(F, ""); }),
            "Can't insert frame module with empty name. @KVXDsgModule");
  // The refused empty name must leave the earlier entry as it was.
  EXPECT_EQ(Module->GetFrameModuleName(F), "TOtherFrame");
  F->Free();
  // The map must not hold the freed frame: changing the root empties it again.
  Module->SetRoot(nullptr);
  // The new frame may get the memory of the freed one. An entry left in the map would then answer
  // "TPriceFrame" for it.
  TFrame* G = Named<TFrame>(Root, "Frame2");
  EXPECT_EQ(Module->GetFrameModuleName(G), "TFrame");
}

TEST_F(DsgModuleTest, RootChangeEmptiesTheFrameMap) {
  TFrame* F = Named<TFrame>(Root, "Frame1");
  Module->SetFrameModuleName(F, "TPriceFrame");
  Module->SetRoot(nullptr);
  // The frame is still alive here, so the entry can have gone only through the change of root.
  EXPECT_EQ(Module->GetFrameModuleName(F), "TFrame");
}

// [Component-change list]

TEST_F(DsgModuleTest, RegisteringAKeyTwiceReplacesItsProcedureInPlace) {
  String Trace;
  TChangeListener* A = TChangeListener::Create("a", Trace);
  TChangeListener* B = TChangeListener::Create("b", Trace);
  A->RegisterOther();
  NotifyCompsChanged(nullptr, ListOf({}));
  // "a'" stands first: the new procedure took the place of the old one, and the key is called
  // once.
  EXPECT_EQ(Trace, "a'b");
  UnregisterCompChangeNotification(A);
  // Taking out a key that is no longer there has no effect. A->Free below relies on this too,
  // since Destroy unregisters once more.
  UnregisterCompChangeNotification(A);
  Trace.clear();
  NotifyCompChanged(nullptr, Root);
  EXPECT_EQ(Trace, "b");
  A->Free();
  B->Free();
}

TEST_F(DsgModuleTest, CompsModifiedFiresOnceForChangesUnderTheRoot) {
  TModifiedCounter Counter;
  Module->SetOnCompsModified(TNotifyEvent::Bind<&TModifiedCounter::Modified>(&Counter));
  TButton* B1 = Named<TButton>(Root, "Button1");
  TPanel* P1 = Named<TPanel>(Root, "Panel1");
  TStatusBar* Bar = Named<TStatusBar>(Root, "StatusBar1");
  TCollectionItem* Panel = Bar->GetPanels()->Add();
  TForm* Other = TForm::CreateNew(nullptr);
  // Has the same name as B1 but another owner, so a match by name instead of by ownership would be
  // caught.
  TButton* Foreign = Named<TButton>(Other, "Button1");

  // Each case gives the sender, the list and how often the event is expected. Three components of
  // the root still make one call; a panel of the status bar counts through the bar that holds it,
  // and the null before it is passed over.
  struct TCase {
    TObject* Sender;
    TList* Comps;
    int Expected;
  } Cases[] = {
      {nullptr, ListOf({B1, P1, Bar}), 1},     // several of the root's components: once
      {nullptr, ListOf({Foreign}), 0},         // only another root's
      {nullptr, ListOf({nullptr, Panel}), 1},  // a collection item on the root
      {nullptr, ListOf({Root}), 1},            // the root itself
      {Module, ListOf({B1}), 0},               // the module's own announcement
      {nullptr, ListOf({}), 0},
  };
  for (const TCase& C : Cases) {
    // Reset for each case, so the counts don't add up.
    Counter.Count = 0;
    NotifyCompsChanged(C.Sender, C.Comps);
    EXPECT_EQ(Counter.Count, C.Expected) << "case " << (&C - Cases);
  }
  // Still set from the cases that fired: the event's sender is the module, although those
  // announcements had a null sender.
  EXPECT_EQ(Counter.LastSender, Module);
  Module->SetRoot(nullptr);
  Counter.Count = 0;
  NotifyCompsChanged(nullptr, ListOf({B1}));
  EXPECT_EQ(Counter.Count, 0) << "no root, no notice";
  Other->Free();
}

// Listeners freed, added and removed while the list is being called: each live listener is
// called at most once, nobody freed is touched, and additions wait for the next pass.
TEST_F(DsgModuleTest, ChangeListenersSurviveAnyChangeDuringANotification) {
  String Trace;
  TChangeListener* A = TChangeListener::Create("a", Trace);
  TChangeListener* B = TChangeListener::Create("b", Trace);
  TChangeListener* C = TChangeListener::Create("c", Trace);
  TChangeListener* D = nullptr;
  // A module listens on the same list, so this one is placed between c and e.
  TKVXModule* Second = TKVXModule::Create(nullptr);
  Second->SetRoot(Root);
  TModifiedCounter Counter;
  Second->SetOnCompsModified(TNotifyEvent::Bind<&TModifiedCounter::Modified>(&Counter));
  TChangeListener* E = TChangeListener::Create("e", Trace);
  // a frees itself and c; b frees the second module (listed after it) and adds d.
  A->Action = [&] {
    // C is freed before its turn, so no "c" may appear. Then A frees itself from inside its own
    // call, which works because Changed runs a copy of the action.
    FreeAndNil(C);
    FreeAndNil(A);
  };
  B->Action = [&] {
    FreeAndNil(Second);
    D = TChangeListener::Create("d", Trace);
  };
  NotifyCompChanged(nullptr, Root);
  // The pass calls a and b, skips the freed c and module, and reaches e. The new d isn't called,
  // although it was added before the pass ended.
  EXPECT_EQ(Trace, "abe");
  EXPECT_EQ(Counter.Count, 0);
  Trace.clear();
  // Without this the action would run again and D would be overwritten by a second listener,
  // leaving the first one unfreed.
  B->Action = nullptr;
  NotifyCompChanged(nullptr, Root);
  // d comes last, since it was registered after e.
  EXPECT_EQ(Trace, "bed");
  B->Free();
  D->Free();
  E->Free();
}

// A procedure that announces a change of its own starts a nested pass; a listener freed in the
// inner pass is not called again by the outer one.
TEST_F(DsgModuleTest, NestedNotificationsWithAListenerFreedInTheInnerPass) {
  String Trace;
  TChangeListener* A = TChangeListener::Create("a", Trace);
  TChangeListener* B = TChangeListener::Create("b", Trace);
  TChangeListener* C = TChangeListener::Create("c", Trace);
  bool Nested = false;
  A->Action = [&] {
    // Stops the recursion: the announcement below calls this same action again in the inner pass.
    if (Nested) return;
    Nested = true;
    Trace += "(";
    NotifyCompChanged(nullptr, Root);
    Trace += ")";
  };
  // Runs in the inner pass, before the outer one has got to b.
  B->Action = [&] { FreeAndNil(B); };
  NotifyCompChanged(nullptr, Root);
  // The outer pass calls a, which opens the bracket. The inner pass calls a, b and c, and b frees
  // itself there. Back outside, b is skipped and c is called for the second time.
  EXPECT_EQ(Trace, "a(abc)c");
  A->Free();
  C->Free();
}

TEST_F(DsgModuleTest, ModuleFreedByItsOwnCompsModifiedHandler) {
  struct THost {
    // Points to the fixture's own variable, so freeing the module sets it to null and TearDown
    // leaves it alone.
    TKVXModule** Module;
    void Modified(TObject*) { FreeAndNil(*Module); }
  } Host;
  Host.Module = &Module;
  String Trace;
  // Registered after the module, so its "z" shows that the pass went on once the module in front
  // of it had been freed.
  TChangeListener* After = TChangeListener::Create("z", Trace);
  Module->SetOnCompsModified(TNotifyEvent::Bind<&THost::Modified>(&Host));
  NotifyCompChanged(nullptr, Root);
  EXPECT_EQ(Module, nullptr);
  EXPECT_EQ(Trace, "z");
  After->Free();
}

// [Module list and lookups]

TEST_F(DsgModuleTest, FindControlModuleWalksTheOwnerChainToAModulesRoot) {
  TStatusBar* Bar = Named<TStatusBar>(Root, "StatusBar1");
  TCollectionItem* Panel = Bar->GetPanels()->Add();
  TKVXModule* Second = TKVXModule::Create(nullptr);
  Second->SetRoot(Root);
  // The chain goes from the panel item to the status bar and on to the root. Both modules have
  // this root, so the order of the list decides.
  EXPECT_EQ(FindControlModule(Panel), Module) << "the first module of the list";
  EXPECT_EQ(FindControlModule(Bar), Module);
  EXPECT_EQ(FindControlModule(Root), Module);
  TButton* Loose = TButton::Create(nullptr);
  EXPECT_EQ(FindControlModule(Loose), nullptr);
  EXPECT_EQ(FindControlModule(nullptr), nullptr);
  Module->SetRoot(nullptr);
  // A module without a root is passed over, and the search goes on to the next one.
  EXPECT_EQ(FindControlModule(Panel), Second);
  ASSERT_EQ(GetModuleCount(), 2);
  EXPECT_EQ(GetModule(0), Module);
  EXPECT_EQ(GetModule(1), Second);
  Loose->Free();
  // Freed here, because TearDown knows only the first module and expects the list to be empty.
  Second->Free();
  EXPECT_EQ(GetModuleCount(), 1);
}

TEST_F(DsgModuleTest, OwnershipRoutines) {
  TPanel* Panel = Named<TPanel>(Root, "Panel1");
  TStatusBar* Bar = Named<TStatusBar>(Root, "StatusBar1");
  TCollectionItem* Item = Bar->GetPanels()->Add();
  // Four positions to tell apart: an inline frame of the root, an inline frame inside that one, a
  // plain frame and a button owned by the inline frame.
  TFrame* Inline = Named<TFrame>(Root, "Frame1");
  Inline->SetInline(true);
  TFrame* Nested = Named<TFrame>(Inline, "Frame2");
  Nested->SetInline(true);
  TFrame* Plain = Named<TFrame>(Root, "Frame3");
  TButton* InFrame = Named<TButton>(Inline, "Button1");
  TForm* Other = TForm::CreateNew(nullptr);

  EXPECT_EQ(FindOwnerComponent(Item), Bar);
  EXPECT_EQ(FindOwnerComponent(Panel), Panel);
  EXPECT_EQ(FindOwnerComponent(nullptr), nullptr);
  TList* L = ListOf({Item, Panel, nullptr});
  // Changes the list in place: the collection item is replaced by its status bar, while components
  // and nulls stay where they are.
  ResolveToComponents(L);
  EXPECT_EQ(L->Get(0), Bar);
  EXPECT_EQ(L->Get(1), Panel);
  EXPECT_EQ(L->Get(2), nullptr);

  EXPECT_TRUE(ListsIntersect(ListOf({nullptr, Panel}), ListOf({Bar, Panel})));
  // A null in both lists doesn't count as a common item.
  EXPECT_FALSE(ListsIntersect(ListOf({nullptr, Item}), ListOf({nullptr, Panel})));

  EXPECT_TRUE(IsOwnedBy(Item, Root));
  // An object counts as owned by itself, while a null owner owns nothing.
  EXPECT_TRUE(IsOwnedBy(Root, Root));
  EXPECT_FALSE(IsOwnedBy(Item, nullptr));
  EXPECT_FALSE(IsOwnedBy(Panel, Other));

  EXPECT_TRUE(IsInlineFrame(Inline));
  EXPECT_FALSE(IsInlineFrame(Plain));
  EXPECT_FALSE(IsInlineFrame(Panel));
  EXPECT_TRUE(IsInInlineFrame(InFrame));
  // The panel belongs to the root directly, so there is no inline frame in its chain of owners.
  EXPECT_FALSE(IsInInlineFrame(Panel));

  // The root answers for itself and for inline frames at any depth shown here, but not for a plain
  // frame, a panel, another form or null.
  EXPECT_TRUE(IsHandlerOwnerOf(Root, Root));
  EXPECT_TRUE(IsHandlerOwnerOf(Root, Inline));
  EXPECT_TRUE(IsHandlerOwnerOf(Root, Nested));
  EXPECT_FALSE(IsHandlerOwnerOf(Root, Plain));
  EXPECT_FALSE(IsHandlerOwnerOf(Root, Panel));
  EXPECT_FALSE(IsHandlerOwnerOf(Root, Other));
  EXPECT_FALSE(IsHandlerOwnerOf(Root, nullptr));
  Other->Free();
}

TEST_F(DsgModuleTest, ModuleNameAndPublishedEvents) {
  EXPECT_EQ(Module->GetModuleName(), "");
  Module->SetModuleName("TOrderForm");
  EXPECT_EQ(Module->GetModuleName(), "TOrderForm");
  TPropList Events = GetPropList(Module, TTypeKinds{tkMethod}, false);
  std::vector<String> Names;
  for (PPropInfo P : Events) Names.push_back(P->Name);
  // Compared as one ordered list, so adding, removing, renaming or moving a published event of the
  // module has to be repeated here.
  EXPECT_EQ(Names,
            (std::vector<String>{"OnGetUniqueCompName", "OnValidateCompName", "OnGetCompRef",
                                 "OnGetLoadingCompRef", "OnGetCompRefName", "OnGetCompRefList",
                                 "OnValidateEventHandlerName", "OnGetEventHandlerName",
                                 "OnGetEventHandlerList", "OnEnsureEventHandlerSource",
                                 "OnValidateEventHandler", "OnHookEvent", "OnQueryFrameData",
                                 "OnLoadError", "OnCompsModified"}));
}

TEST_F(DsgModuleTest, ModuleOwnedByItsRootGoesWithIt) {
  // The fixture's module has no owner, so it is replaced by one that the root owns.
  Module->Free();
  Module = TKVXModule::Create(Root);
  Module->SetRoot(Root);
  TButton* B = Named<TButton>(Root, "Button1");
  Module->SetEventProp(B, GetPropInfo(B, "OnClick"), {nullptr, "Button1Click"});
  // Frees the module as one of the root's components, while it still has this root and a handler
  // record for one of its buttons.
  FreeAndNil(Root);
  // The module is already gone; the pointer is cleared so that TearDown doesn't free it again.
  Module = nullptr;
  EXPECT_EQ(GetModuleCount(), 0);
}

}  // namespace
