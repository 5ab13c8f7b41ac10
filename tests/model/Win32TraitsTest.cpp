// Event handler bookkeeping: handler records behind event properties, their validation, default
// names, renames and merges, the sweep of unused records, owners that go, the walks that let the
// host validate and hook handlers, and handler names through the stream writer and reader.

#include <gtest/gtest.h>
#include "support/ErrorTestSupport.h"

#include "model/KVXDsgModule.h"
#include "model/KVXWin32Traits.h"
#include "stdctrls/StatusBar.h"
#include "stdctrls/StdCtrls.h"
#include "support/ApplicationTestSupport.h"
#include "support/StreamTestText.h"

#include <functional>
#include <vector>

namespace {

// The value is never read; initializing it is what installs the application support, as a side
// effect of static initialization and outside the fixture.
[[maybe_unused]] const bool ApplicationSupport = InstallApplicationTestSupport();

// A form class with one published method, as a host's own form class would have.
class TTraitsTestForm : public TForm {
  DECLARE_CLASS(TTraitsTestForm, TForm)
 public:
  using TForm::TForm;
  // Counterpart to the designer handlers: a real method that can be bound with TNotifyEvent::Bind
  // and whose published name can be looked up in the class.
  void Compiled(TObject* /*Sender*/) { ++Calls; }
  int Calls = 0;
};

}  // namespace

// Publishing the method is what makes its name reserved for designer handlers, and it lets the
// writer and the reader translate between the name and the code.
REGISTER_CLASS(TTraitsTestForm, "Win32TraitsTest") {
  B.Method<&TTraitsTestForm::Compiled>("Compiled");
}

namespace {

// Ownership and parentage both follow AOwner. With a null owner the dynamic_cast gives null too,
// so the component has neither and the caller must free it; otherwise it goes with its owner.
template <class T>
T* Named(TComponent* AOwner, const String& AName) {
  T* C = T::Create(AOwner);
  C->SetName(AName);
  // Controls are written as children of their parent.
  if constexpr (std::is_base_of_v<TControl, T>)
    if (auto* Parent = dynamic_cast<TWinControl*>(AOwner)) C->SetParent(Parent);
  return C;
}

// EXPECT is used because ASSERT needs a function returning void. A missing property is therefore
// reported by name, but the null pointer is still handed on to the caller.
PPropInfo Prop(TObject* AInstance, const char* AName) {
  PPropInfo P = GetPropInfo(AInstance, AName);
  EXPECT_NE(P, nullptr) << AName;
  return P;
}

// Gives each test a fresh root with two buttons and a module that designs it. Record ids are
// counted per module, so tests may rely on the first handler they create having id 1.
class Win32TraitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = TTraitsTestForm::Create(nullptr, 0);
    Root->SetName("Form1");
    Module = TKVXModule::Create(nullptr);
    Module->SetRoot(Root);
    Button1 = Named<TButton>(Root, "Button1");
    Button2 = Named<TButton>(Root, "Button2");
  }
  // The module goes first, while the root whose properties it clears still exists. A test that
  // frees the module itself must leave the pointer null, as FreeAndNil does. The buttons are owned
  // by the root and need no call here.
  void TearDown() override {
    if (Module) Module->Free();
    if (Root) Root->Free();
  }
  // Reads through the module, which turns the id stored in the property back into owner and name.
  // Tests that care about the raw id use GetMethodProp instead.
  TKVXEventValue Event(TPersistent* AInstance, const char* AName) {
    return Module->GetEventProp(AInstance, Prop(AInstance, AName));
  }
  // Goes through the module's validation and record lookup, so it can throw and can create a
  // record. An empty AHandler clears the property.
  void Set(TPersistent* AInstance, const char* AName, const String& AHandler,
           TComponent* AOwner = nullptr) {
    Module->SetEventProp(AInstance, Prop(AInstance, AName), {AOwner, AHandler});
  }

  TTraitsTestForm* Root = nullptr;
  TKVXModule* Module = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
};

// [Records and properties]

TEST_F(Win32TraitsTest, PropertiesWithTheSameOwnerAndNameShareOneRecord) {
  // Three assignments make two records: both OnClick properties find "Shared" under the root and
  // get id 1, while "shared" differs in case and gets id 2.
  Set(Button1, "OnClick", "Shared");
  Set(Button2, "OnClick", "Shared");
  Set(Button2, "OnEnter", "shared");  // names are case-sensitive
  ASSERT_EQ(Module->GetEventHandlerCount(), 2);
  TMethod M1 = GetMethodProp(Button1, "OnClick");
  TMethod M2 = GetMethodProp(Button2, "OnClick");
  EXPECT_EQ(M1.Code, M2.Code);
  EXPECT_EQ(M1.Data, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(M1.Code), 1u) << "ids start at 1";
  EXPECT_EQ(reinterpret_cast<uintptr_t>(GetMethodProp(Button2, "OnEnter").Code), 2u);
  TKVXEventValue V = Event(Button2, "OnClick");
  EXPECT_EQ(V.Owner, Root) << "a nil owner stands for the root";
  EXPECT_EQ(V.Name, "Shared");
  // A handler attached as compiled code is not a designer handler.
  Root->Calls = 0;
  // Overwrites the id with a true method pointer behind the module's back. The module then has to
  // report an empty name rather than take the code address for an id.
  Button1->SetOnClick(TNotifyEvent::Bind<&TTraitsTestForm::Compiled>(Root));
  EXPECT_EQ(Event(Button1, "OnClick").Name, "");
  EXPECT_EQ(Event(Button1, "OnExit").Name, "");
}

TEST_F(Win32TraitsTest, HandlerIdsAreNeverCalled) {
  Set(Button1, "OnClick", "Button1Click");
  // The property now holds code 1 with null data. Were the click to treat that as callable it
  // would jump to address 1, so reaching the next line is the whole check.
  Button1->Click();
  SUCCEED() << "an id in the code part is not called";
}

TEST_F(Win32TraitsTest, EmptyNameClearsAndTheRecordGoesAtTheNextSweep) {
  Set(Button1, "OnClick", "Gone");
  Set(Button2, "OnClick", "Kept");
  // Clearing touches the property alone; the record "Gone" stays in the list, now unreferenced.
  Set(Button1, "OnClick", "");
  EXPECT_EQ(GetMethodProp(Button1, "OnClick").Code, nullptr);
  // Records 3 .. 32 keep the count from reaching a multiple of 32 before "Gone" is swept.
  for (int I = 3; I <= 32; ++I) Set(Button2, "OnEnter", Format("H%d", {I}));
  // The count is a multiple of 32 here, yet nothing has been swept: the check is made when a
  // further record is about to be added, not after one was added.
  ASSERT_EQ(Module->GetEventHandlerCount(), 32);
  EXPECT_NE(Module->FindEventHandler(Root, "Gone"), nullptr);
  // Of the 32 records only two are still referenced, since each assignment to OnEnter replaced the
  // one before. The sweep leaves those two, and the new record makes three.
  Set(Button2, "OnExit", "Thirty3");
  // The sweep before the 33rd record kept what properties use (Kept, H32 on OnEnter) only.
  EXPECT_EQ(Module->FindEventHandler(Root, "Gone"), nullptr);
  EXPECT_EQ(Module->FindEventHandler(Root, "H31"), nullptr);
  ASSERT_NE(Module->FindEventHandler(Root, "Kept"), nullptr);
  EXPECT_NE(Module->FindEventHandler(Root, "H32"), nullptr);
  EXPECT_EQ(Module->GetEventHandlerCount(), 3);
  EXPECT_EQ(Event(Button2, "OnClick").Name, "Kept");
  EXPECT_EQ(Module->FindEventHandler(Root, "Thirty3")->Id, 33) << "ids are never reused";
}

// Ids are 16 bits and never reused: once they are used up, a new handler is refused instead of
// taking id 0 (which reads as "no handler") or an id that a property may still hold.
TEST_F(Win32TraitsTest, UsedUpIdsRefuseNewHandlersAndChangeNothing) {
  // One property takes all the names in turn, so each new handler leaves the previous one
  // unreferenced and sweeps keep the list short. The ids still climb by one each time, up to
  // 65535, the largest 16-bit value.
  for (int I = 1; I <= 65535; ++I) Set(Button1, "OnClick", Format("H%d", {I}));
  EXPECT_EQ(Event(Button1, "OnClick").Name, "H65535");
  EXPECT_EQ(reinterpret_cast<uintptr_t>(GetMethodProp(Button1, "OnClick").Code), 65535u);
  // The refusal has to come before the property is written, which is why the old name is still
  // read back afterwards.
  EXPECT_EQ(MessageOf([&] { Set(Button1, "OnClick", "OneTooMany"); }),
            "Too many event handlers were created for Form1.");
  EXPECT_EQ(Event(Button1, "OnClick").Name, "H65535");
  // Finding a record by owner and name uses no new id, so assigning a known handler works even
  // with the counter exhausted.
  Set(Button2, "OnClick", "H65535");  // existing records stay usable
  EXPECT_EQ(Event(Button2, "OnClick").Name, "H65535");
}

// [Validation]

struct TCheckCase {
  const char* Handler;
  // Index into the Owners array of the test body; the two must be kept in the same order.
  int Owner;  // 0: nil, 1: root, 2: a button, 3: an inline frame, 4: another form
  // An empty text means the assignment is accepted and no exception is expected.
  const char* Expected;
};

class Win32TraitsCheck : public Win32TraitsTest,
                         public ::testing::WithParamInterface<TCheckCase> {};

// Each case starts from a property that already holds "Before", so a refused assignment can be
// told from one that cleared or half changed it.
TEST_P(Win32TraitsCheck, InvalidOwnersAndNamesAreRefusedAndChangeNothing) {
  TFrame* Frame = Named<TFrame>(Root, "Frame1");
  // The inline flag is what matters for this owner: the frame may own handlers, while a plain
  // component such as Button2 may not.
  Frame->SetInline(true);
  TForm* Other = TForm::CreateNew(nullptr);
  TComponent* Owners[] = {nullptr, Root, Button2, Frame, Other};
  Set(Button1, "OnClick", "Before");
  String Msg =
      MessageOf([&] { Set(Button1, "OnClick", GetParam().Handler, Owners[GetParam().Owner]); });
  EXPECT_EQ(Msg, GetParam().Expected);
  // Checked for refusals only, because an accepted case replaces "Before", or clears it when the
  // name is empty.
  if (!Msg.empty()) {
    EXPECT_EQ(Event(Button1, "OnClick").Name, "Before");
  }
  // Created without an owner, so neither the root nor the fixture would free it.
  Other->Free();
}

// The empty name with a foreign form shows that the owner is checked even when the call would
// merely clear the property. "COMPILED" shows that the clash with published methods ignores case,
// although handler names themselves are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cases, Win32TraitsCheck,
    ::testing::Values(TCheckCase{"Fine", 0, ""}, TCheckCase{"Fine", 1, ""},
                      TCheckCase{"Fine", 3, ""}, TCheckCase{"", 0, ""},
                      TCheckCase{"Fine", 2, "'Fine' has invalid event handler owner."},
                      TCheckCase{"Fine", 4, "'Fine' has invalid event handler owner."},
                      TCheckCase{"", 4, "'' has invalid event handler owner."},
                      TCheckCase{"1Bad", 0, "'1Bad' is not a valid event handler name."},
                      TCheckCase{"a.b", 0, "'a.b' is not a valid event handler name."},
                      TCheckCase{"Compiled", 0, "'Compiled' is not a valid event handler name."},
                      TCheckCase{"COMPILED", 0, "'COMPILED' is not a valid event handler name."}));

TEST_F(Win32TraitsTest, HostMayRejectOtherwiseValidHandlerNames) {
  struct THost {
    std::vector<String> Asked;
    // AIsValid arrives as true, so a host that leaves it alone accepts the name.
    void Validate(TObject*, const String& AName, bool& AIsValid) {
      Asked.push_back(AName);
      if (AName == "Reserved") AIsValid = false;
    }
  } Host;
  Module->SetOnValidateEventHandlerName(
      TKVXModuleOnValidateEventHandlerName::Bind<&THost::Validate>(&Host));
  EXPECT_FALSE(Module->IsValidEventHandlerName("Reserved"));
  EXPECT_TRUE(Module->IsValidEventHandlerName("Free"));
  EXPECT_FALSE(Module->IsValidEventHandlerName("Compiled"));
  EXPECT_FALSE(Module->IsValidEventHandlerName("9"));
  // The host is asked last. "Compiled" and "9" fail the built-in checks and never reach it, so a
  // host can narrow the rules but not widen them.
  EXPECT_EQ(Host.Asked, (std::vector<String>{"Reserved", "Free"}));
}

// [Default names]

TEST_F(Win32TraitsTest, DefaultHandlerNames) {
  TStatusBar* Bar = Named<TStatusBar>(Root, "StatusBar1");
  TCollectionItem* Panel = Bar->GetPanels()->Add();
  // A root of class TForm itself, to show that the prefix comes from the class: "FormCreate" here
  // against "TraitsTestFormCreate" for the derived one.
  TForm* PlainRoot = TForm::CreateNew(nullptr);
  TKVXModule* PlainModule = TKVXModule::Create(nullptr);
  PlainModule->SetRoot(PlainRoot);
  struct TCase {
    TKVXModule* Module;
    TPersistent* Instance;
    const char* Event;
    const char* Expected;
  } Cases[] = {
      {Module, Button1, "OnClick", "Button1Click"},
      {Module, Button1, "onKeyDown", "Button1KeyDown"},
      {Module, Button1, "X", "Button1X"},
      {Module, Button1, "On", "Button1"},
      {Module, Button1, "Obey", "Button1Obey"},
      {Module, Panel, "OnDraw", "StatusBar1Panels0Draw"},
      {Module, Root, "OnCreate", "TraitsTestFormCreate"},
      {PlainModule, PlainRoot, "OnCreate", "FormCreate"},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(C.Module->GetEventHandlerName(C.Instance, C.Event, TypeInfo(TNotifyEvent)),
              C.Expected)
        << C.Event;

  struct THost {
    void Name(TObject*, TPersistent*, const String& AEventName, PTypeInfo, String& AName) {
      // The computed default comes in through AName and the host may build on it: "My" + "OnClick"
      // + "Button1Click".
      AName = "My" + AEventName + AName;
    }
  } Host;
  Module->SetOnGetEventHandlerName(TKVXModuleOnGetEventHandlerName::Bind<&THost::Name>(&Host));
  EXPECT_EQ(Module->GetEventHandlerName(Button1, "OnClick", nullptr), "MyOnClickButton1Click");
  // Same order as in TearDown: the module before the root it refers to.
  PlainModule->Free();
  PlainRoot->Free();
}

// [Renames]

class TRenamingHost {
 public:
  // Each call adds new name, "<", old name, then "!" if the source is to be shown, and ";". The
  // Rename field is the host's answer, which decides whether the module touches its records.
  void Ensure(TObject*, const String& AName, const String& AOldName, PTypeInfo, bool AShowSource,
              bool& AIsRenamed) {
    Trace += AName + "<" + AOldName + (AShowSource ? "!" : "") + ";";
    AIsRenamed = Rename;
  }
  bool Rename = false;
  String Trace;
};

TEST_F(Win32TraitsTest, RenameMovesTheRecordAndEveryPropertyShowsTheNewName) {
  TRenamingHost Host;
  // This call precedes the hook-up, so it leaves no entry in the trace checked at the end.
  Module->EnsureEventHandlerSource("A", "B", nullptr, false);  // no host: nothing
  Module->SetOnEnsureEventHandlerSource(
      TKVXModuleOnEnsureEventHandlerSource::Bind<&TRenamingHost::Ensure>(&Host));
  Set(Button1, "OnClick", "Button1Click");
  Set(Button2, "OnClick", "Button1Click");
  // The host is asked but answers false, so the record keeps its name.
  Module->EnsureEventHandlerSource("Renamed", "Button1Click", nullptr, true);
  EXPECT_EQ(Event(Button2, "OnClick").Name, "Button1Click") << "the host did not rename";
  Host.Rename = true;
  // Two requests that must change nothing even though the host now says it renamed: one where old
  // and new name are equal, and one with no old name to look up.
  Module->EnsureEventHandlerSource("Button1Click", "Button1Click", nullptr, false);
  Module->EnsureEventHandlerSource("Renamed", "", nullptr, false);
  EXPECT_EQ(Event(Button1, "OnClick").Name, "Button1Click");
  // Both buttons hold the id of one record, so changing the name in that record is enough for
  // both; the count stays 1.
  Module->EnsureEventHandlerSource("Renamed", "Button1Click", nullptr, false);
  EXPECT_EQ(Event(Button1, "OnClick").Name, "Renamed");
  EXPECT_EQ(Event(Button2, "OnClick").Name, "Renamed");
  EXPECT_EQ(Module->GetEventHandlerCount(), 1);
  EXPECT_EQ(Host.Trace,
            "Renamed<Button1Click!;Button1Click<Button1Click;Renamed<;Renamed<Button1Click;");
  // The renaming state lasts for the call only. Left set, it would make the module look busy to
  // later calls.
  EXPECT_FALSE(Module->GetState().Contains(msEvtHdrRenaming));
}

TEST_F(Win32TraitsTest, RenameOntoAnExistingHandlerMergesTheTwo) {
  TRenamingHost Host;
  Host.Rename = true;
  Module->SetOnEnsureEventHandlerSource(
      TKVXModuleOnEnsureEventHandlerSource::Bind<&TRenamingHost::Ensure>(&Host));
  TStatusBar* Bar = Named<TStatusBar>(Root, "StatusBar1");
  Set(Button1, "OnClick", "Button1Click");
  Set(Bar, "OnClick", "Button1Click");
  Set(Button2, "OnClick", "Button2Click");
  // The target name already has a record, so renaming the old one would give two records with one
  // owner and name. Instead the properties holding the old id, on Button1 and on the status bar,
  // are given the id of "Button2Click".
  Module->EnsureEventHandlerSource("Button2Click", "Button1Click", nullptr, false);
  EXPECT_EQ(Event(Button1, "OnClick").Name, "Button2Click");
  EXPECT_EQ(Event(Bar, "OnClick").Name, "Button2Click");
  EXPECT_EQ(GetMethodProp(Button1, "OnClick").Code, GetMethodProp(Button2, "OnClick").Code);
  EXPECT_NE(Module->FindEventHandler(Root, "Button1Click"), nullptr)
      << "the old record waits for the sweep";
  EXPECT_FALSE(Module->GetState().Contains(msEvtHdrRenaming));
}

// [Owners that go, root changes]

TEST_F(Win32TraitsTest, DestroyedInlineFrameTakesOnlyItsOwnRecords) {
  TFrame* Frame = Named<TFrame>(Root, "Frame1");
  Frame->SetInline(true);
  // Has the same name as the root's Button1, which is allowed because names need to be unique only
  // within one owner.
  TButton* InFrame = Named<TButton>(Frame, "Button1");
  Set(InFrame, "OnClick", "FrameClick", Frame);
  Set(Button1, "OnClick", "RootClick");
  ASSERT_EQ(Module->GetEventHandlerCount(), 2);
  EXPECT_EQ(Event(InFrame, "OnClick").Owner, Frame);
  Button2->Free();  // owns no records: nothing happens
  EXPECT_EQ(Module->GetEventHandlerCount(), 2);
  // Takes InFrame along, and with the frame its record must go, or the record would keep a
  // dangling owner.
  Frame->Free();
  ASSERT_EQ(Module->GetEventHandlerCount(), 1);
  EXPECT_EQ(Module->GetEventHandler(0)->Name, "RootClick");
}

TEST_F(Win32TraitsTest, RootChangeClearsPropertiesThatReferToHandlers) {
  Set(Button1, "OnClick", "Button1Click");
  Button2->SetOnClick(TNotifyEvent::Bind<&TTraitsTestForm::Compiled>(Root));
  // Records belong to the old root, so they are all dropped, and the ids in properties are cleared
  // with them. Left behind, such an id would refer to no record.
  Module->SetRoot(nullptr);
  EXPECT_EQ(GetMethodProp(Button1, "OnClick").Code, nullptr);
  EXPECT_TRUE(GetMethodProp(Button2, "OnClick").IsCallable()) << "compiled code stays";
  EXPECT_EQ(Module->GetEventHandlerCount(), 0);
  Module->SetRoot(Root);
  Set(Button1, "OnClick", "Again");
  // "Button1Click" had id 1 in the same module. Counting on avoids giving a new handler an id that
  // was already handed out.
  EXPECT_EQ(Module->FindEventHandler(Root, "Again")->Id, 2) << "the counter is not reset";
}

TEST_F(Win32TraitsTest, ModuleFreedBeforeTheRootLeavesNoReferences) {
  TFrame* Frame = Named<TFrame>(Root, "Frame1");
  Frame->SetInline(true);
  // Makes the frame an owner of a record, so the module has reason to follow its destruction.
  Set(Frame, "OnClick", "FrameClick", Frame);
  Set(Button1, "OnClick", "Button1Click");
  // Also nulls the fixture's pointer, so TearDown does not free the module twice.
  FreeAndNil(Module);
  EXPECT_EQ(GetMethodProp(Button1, "OnClick").Code, nullptr);
  Frame->Free();  // must not reach the freed module
}

// [Walks for the host]

TEST_F(Win32TraitsTest, ValidateEventHandlersStopsAtTheFirstCancel) {
  TFrame* Frame = Named<TFrame>(Root, "Frame1");
  Frame->SetInline(true);
  // Should not show up in the list below, because its owner is the frame and not the root.
  Set(Frame, "OnClick", "FrameOwned", Frame);
  Set(Button1, "OnClick", "One");
  Set(Button1, "OnEnter", "Two");
  Set(Button2, "OnClick", "Three");
  struct THost {
    std::vector<String> Seen;
    String CancelAt;
    void Validate(TObject*, TPersistent* AInstance, PPropInfo AProp, const String& AName,
                  bool& ACancel) {
      // The cast holds because the test sets handlers on components only, not on collection items
      // or other persistents.
      Seen.push_back(static_cast<TComponent*>(AInstance)->GetName() + "." + AProp->Name + "=" +
                     AName);
      if (AName == CancelAt) ACancel = true;
    }
  } Host;
  EXPECT_TRUE(Module->ValidateEventHandlers()) << "no host";
  Module->SetOnValidateEventHandler(
      TKVXModuleOnValidateEventHandler::Bind<&THost::Validate>(&Host));
  EXPECT_TRUE(Module->ValidateEventHandlers());
  EXPECT_EQ(Host.Seen, (std::vector<String>{"Button1.OnClick=One", "Button1.OnEnter=Two",
                                            "Button2.OnClick=Three"}))
      << "root-owned handlers only, in ownership order and by property name";
  Host.Seen.clear();
  Host.CancelAt = "Two";
  EXPECT_FALSE(Module->ValidateEventHandlers());
  // "One" and "Two" were visited. The cancel at "Two" ends the walk across objects too, so Button2
  // is never reached.
  EXPECT_EQ(Host.Seen.size(), 2u);
}

TEST_F(Win32TraitsTest, HookEventsVisitsEveryReferencedHandlerIncludingSubObjects) {
  TStatusBar* Bar = Named<TStatusBar>(Root, "StatusBar1");
  Set(Root, "OnClick", "FormClick");
  Set(Bar, "OnClick", "BarClick");
  Set(Button1, "OnClick", "Button1Click");
  struct THost {
    String Trace;
    void Hook(TObject*, TPersistent* AInstance, PPropInfo AProp, const TKVXEventValue& AValue) {
      // A value without an owner would leave a "?" in the trace. None is expected: even handlers
      // set with a nil owner come back with the root.
      Trace += static_cast<TComponent*>(AInstance)->GetName() + "." + AProp->Name + "=" +
               AValue.Name + (AValue.Owner ? "" : "?") + ";";
    }
  } Host;
  Module->SetOnHookEvent(TKVXModuleOnHookEvent::Bind<&THost::Hook>(&Host));
  // The order is that of ownership, not of assignment: Button1 got its handler last but was
  // created before the status bar. Button2 has no handler and is not reported.
  Module->HookEvents();
  EXPECT_EQ(Host.Trace,
            "Form1.OnClick=FormClick;Button1.OnClick=Button1Click;StatusBar1.OnClick=BarClick;");
}

TEST_F(Win32TraitsTest, EventIteratorVisitsEachObjectOnceFollowingObjectProperties) {
  TLabel* Label = Named<TLabel>(Root, "Label1");
  // Makes Button1 reachable twice, as a component of the root and through the label's property. It
  // must still be visited once.
  Label->SetFocusControl(Button1);
  std::vector<String> Seen;
  TEventIterator::ForEach(nullptr, [&](TPersistent*, PPropInfo) { Seen.push_back("nil"); });
  TEventIterator::ForEach(Root, [&](TPersistent* AInstance, PPropInfo AProp) {
    // Filtering on one event gives one entry per object, so a repeated visit would show as a
    // repeated name.
    if (AProp->Name == "OnClick") Seen.push_back(AInstance->GetNamePath());
  });
  EXPECT_EQ(Seen, (std::vector<String>{"Form1", "Button1", "Button2", "Label1"}));
}

// [The default handler of an instance]

TEST_F(Win32TraitsTest, DefaultEventHandlerPicksThePreferredEventAndReusesItsHandler) {
  TCheckBox* Check = Named<TCheckBox>(Root, "CheckBox1");
  TEdit* Edit = Named<TEdit>(Root, "Edit1");
  TRenamingHost Host;
  Module->SetOnEnsureEventHandlerSource(
      TKVXModuleOnEnsureEventHandlerSource::Bind<&TRenamingHost::Ensure>(&Host));
  // Without a handler yet, the default one is created and assigned. The event depends on the
  // class: OnClick for the check box, OnChange for the edit, OnCreate for the form.
  CreateDefaultEventHandler(Check, false);
  EXPECT_EQ(Event(Check, "OnClick").Name, "CheckBox1Click");
  CreateDefaultEventHandler(Edit, false);
  EXPECT_EQ(Event(Edit, "OnChange").Name, "Edit1Change");
  EXPECT_EQ(Event(Edit, "OnClick").Name, "");
  // An assigned handler is kept; the call then just asks the host for the source of "Custom"
  // instead of "Edit1Change".
  Set(Edit, "OnChange", "Custom");
  CreateDefaultEventHandler(Edit, false);
  EXPECT_EQ(Event(Edit, "OnChange").Name, "Custom");
  CreateDefaultEventHandler(Root, false);
  EXPECT_EQ(Event(Root, "OnCreate").Name, "TraitsTestFormCreate");
  // Each entry has an empty old name and "!", so the host is asked to make sure the source exists
  // and to show it, not to rename anything.
  EXPECT_EQ(Host.Trace, "CheckBox1Click<!;Edit1Change<!;Custom<!;TraitsTestFormCreate<!;");

  // A handler owned by an inline frame is not reused: the instance gets a root-owned one.
  TFrame* Frame = Named<TFrame>(Root, "Frame1");
  Frame->SetInline(true);
  Set(Button1, "OnClick", "FrameOwned", Frame);
  CreateDefaultEventHandler(Button1, false);
  EXPECT_EQ(Event(Button1, "OnClick").Name, "Button1Click");
  EXPECT_EQ(Event(Button1, "OnClick").Owner, Root);
}

TEST_F(Win32TraitsTest, DefaultEventHandlerAnnouncesTheOwningComponent) {
  TStatusBar* Bar = Named<TStatusBar>(Root, "StatusBar1");
  TCollectionItem* Panel = Bar->GetPanels()->Add();
  struct TCounter {
    int Count = 0;
    void Modified(TObject*) { ++Count; }
  } Counter;
  Module->SetOnCompsModified(TNotifyEvent::Bind<&TCounter::Modified>(&Counter));
  // The handler is created here without an announcement, as the flag is false. The next call finds
  // it in place and still announces once, so the flag decides and not whether something was
  // created.
  CreateDefaultEventHandler(Button1, false);
  EXPECT_EQ(Counter.Count, 0);
  CreateDefaultEventHandler(Button1, true);
  EXPECT_EQ(Counter.Count, 1);
  // An object without events or outside every module is left alone.
  CreateDefaultEventHandler(Panel, true);
  // Has no owner and so no path to a module; its OnClick must stay empty.
  TButton* Loose = Named<TButton>(nullptr, "Loose");
  CreateDefaultEventHandler(Loose, true);
  EXPECT_EQ(GetMethodProp(Loose, "OnClick").Code, nullptr);
  Loose->Free();
}

// [Streams]

// The root written as text inside the module's write bracket.
String WriteRoot(TKVXModule* AModule) {
  TMemoryStream* Binary = TMemoryStream::Create();
  TStringStream* Text = TStringStream::Create();
  TWriter* W = TWriter::Create(Binary, 4096);
  // The bracket makes handler ids resolvable to names for the writer. Each way out of this
  // function has to close it, or the form class would keep its temporary method table.
  AModule->BeginWrite(W);
  try {
    // A null ancestor means there is no inherited form to compare with, so properties are written
    // against their defaults.
    W->WriteDescendent(AModule->GetRoot(), nullptr);
  } catch (...) {
    AModule->EndWrite();
    W->Free();
    Binary->Free();
    Text->Free();
    throw;
  }
  AModule->EndWrite();
  // The writer is freed before the stream is rewound and converted, so that nothing is left in its
  // buffer.
  W->Free();
  Binary->SetPosition(0);
  ObjectBinaryToText(Binary, Text);
  String Result;
  // Line ends are reduced to a bare newline, so the tests can match whole lines whichever form the
  // converter emits.
  for (char C : Text->DataString())
    if (C != '\r') Result += C;
  Binary->Free();
  Text->Free();
  return Result;
}

// Reverse of WriteRoot: the text becomes binary first, then is read into the module's existing
// root. The read bracket must be open before the first property, since that is where unknown
// method names turn into handler records.
void ReadRoot(TKVXModule* AModule, const String& AText) {
  TStringStream* Text = TStringStream::Create(AText);
  TMemoryStream* Binary = TMemoryStream::Create();
  ObjectTextToBinary(Text, Binary);
  Binary->SetPosition(0);
  TReader* R = TReader::Create(Binary, 4096);
  AModule->BeginRead(AModule->GetRoot(), R);
  try {
    R->ReadRootComponent(AModule->GetRoot());
  } catch (...) {
    // The level must be taken back on failure as well, or the module would stay in its reading
    // state.
    AModule->EndRead();
    R->Free();
    Binary->Free();
    Text->Free();
    throw;
  }
  AModule->EndRead();
  R->Free();
  Binary->Free();
  Text->Free();
}

bool Contains(const String& AText, const String& APart) {
  return AText.find(APart) != String::npos;
}

TEST_F(Win32TraitsTest, WritingNamesRootOwnedHandlersAndRestoresTheClass) {
  Set(Button1, "OnClick", "Button1Click");
  Set(Button2, "OnClick", "Button1Click");
  Set(Root, "OnCreate", "FormCreate");
  TFrame* Frame = Named<TFrame>(Root, "Frame1");
  Frame->SetInline(true);
  Set(Button2, "OnEnter", "FrameOwned", Frame);
  Button1->SetOnEnter(TNotifyEvent::Bind<&TTraitsTestForm::Compiled>(Root));
  // The address is kept, not a copy: a write swaps in another table, and only the same address
  // afterwards proves the original is back.
  const TMethodTable* Before = &TTraitsTestForm::StaticClass()->MethodTable();
  String Text = WriteRoot(Module);
  EXPECT_TRUE(Contains(Text, "object Form1: TTraitsTestForm\n")) << Text;
  EXPECT_TRUE(Contains(Text, "  OnCreate = FormCreate\n")) << Text;
  EXPECT_TRUE(Contains(Text, "    OnClick = Button1Click\n")) << Text;
  EXPECT_TRUE(Contains(Text, "    OnEnter = Compiled\n")) << Text;
  EXPECT_FALSE(Contains(Text, "FrameOwned")) << "only root-owned handlers are written by name";
  EXPECT_EQ(&TTraitsTestForm::StaticClass()->MethodTable(), Before);
  // Outside the bracket the id means nothing to the class again, so a writer used without the
  // bracket would find no name for it.
  EXPECT_EQ(TTraitsTestForm::StaticClass()->MethodName(GetMethodProp(Button1, "OnClick").Code), "");
  EXPECT_EQ(Module->GetWriteLevel(), 0);
  EXPECT_FALSE(Module->GetState().Contains(msWriting));
}

TEST_F(Win32TraitsTest, ModuleNameAndReplacedClassNamesHoldForTheWriteOnly) {
  Module->SetModuleName("TOrderForm");
  String Text = WriteRoot(Module);
  EXPECT_TRUE(Contains(Text, "object Form1: TOrderForm\n")) << Text;
  // The cast relies on the module's traits being TWin32Traits, which is where the replaced class
  // names are listed while a write is open.
  auto* Traits = static_cast<TWin32Traits*>(Module->GetTraits());
  EXPECT_TRUE(Traits->GetClassNameRepls().empty());
  // An empty module name means no replacement, so the real class name is written.
  Module->SetModuleName("");
  EXPECT_TRUE(Contains(WriteRoot(Module), "object Form1: TTraitsTestForm\n"));
  // A replacement longer than a short string is cut to 255 characters.
  Traits->ReplaceClassName(TButton::StaticClass(), String(300, 'X'));
  ASSERT_EQ(Traits->GetClassNameRepls().size(), 1u);
  EXPECT_EQ(Traits->GetClassNameRepls()[0].CurName.size(), 255u);
  EXPECT_EQ(Traits->GetClassNameRepls()[0].OriginName, "TButton");
  // Class names are shared by the whole process. Ending the write at level 0 takes the replacement
  // back, so TButton does not keep the long name for later tests.
  Traits->AfterWrite(0);
  EXPECT_TRUE(Traits->GetClassNameRepls().empty());
}

TEST_F(Win32TraitsTest, WriteBracketIsClosedAfterAFailedWrite) {
  Set(Button1, "OnClick", "Button1Click");
  TMemoryStream* Binary = TMemoryStream::Create();
  TWriter* W = TWriter::Create(Binary, 4096);
  Module->BeginWrite(W);
  Module->BeginWrite(W);  // nested: only the outer end restores
  Module->EndWrite();
  // One of two levels is still open, so the id must resolve. Restoring at the inner end would lose
  // the names for the rest of the outer write.
  EXPECT_NE(TTraitsTestForm::StaticClass()->MethodName(GetMethodProp(Button1, "OnClick").Code), "");
  Module->EndWrite();
  EXPECT_EQ(TTraitsTestForm::StaticClass()->MethodName(GetMethodProp(Button1, "OnClick").Code), "");
  // The level stays at 0 rather than going to -1, which would unbalance the next BeginWrite.
  Module->EndWrite();  // unbalanced: harmless
  EXPECT_EQ(Module->GetWriteLevel(), 0);
  W->Free();
  Binary->Free();
}

TEST_F(Win32TraitsTest, ModuleFreedWithAWriteOpenPutsTheClassTableBack) {
  Set(Button1, "OnClick", "Button1Click");
  const TMethodTable* Before = &TTraitsTestForm::StaticClass()->MethodTable();
  TMemoryStream* Binary = TMemoryStream::Create();
  TWriter* W = TWriter::Create(Binary, 4096);
  Module->BeginWrite(W);
  EXPECT_NE(&TTraitsTestForm::StaticClass()->MethodTable(), Before);
  // No EndWrite was called, so the module itself has to restore the table. The class outlives it
  // and would otherwise be left with the temporary one.
  FreeAndNil(Module);
  EXPECT_EQ(&TTraitsTestForm::StaticClass()->MethodTable(), Before);
  EXPECT_EQ(TTraitsTestForm::StaticClass()->FindMethod("Button1Click"), nullptr);
  W->Free();
  Binary->Free();
}

TEST_F(Win32TraitsTest, ReadingTurnsNamesIntoHandlersOrPublishedMethods) {
  // Cleared away so that the Button1 found later is the one the reader created.
  Button1->Free();
  Button2->Free();
  Button1 = Button2 = nullptr;
  // The class name in the text differs from the root's and does not matter, because an existing
  // instance is filled. "FormCreate" appears twice and must give one record; "Compiled" is
  // published by the class and must give none. That leaves two records for four properties.
  ReadRoot(Module,
           "object Form1: TSomethingElse\n"
           "  OnCreate = FormCreate\n"
           "  OnClick = Compiled\n"
           "  object Button1: TButton\n"
           "    OnClick = Button1Click\n"
           "    OnEnter = FormCreate\n"
           "  end\n"
           "end\n");
  auto* B = static_cast<TButton*>(Root->FindComponent("Button1"));
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(Event(Root, "OnCreate").Name, "FormCreate");
  EXPECT_EQ(Event(B, "OnClick").Name, "Button1Click");
  EXPECT_EQ(Event(B, "OnClick").Owner, Root);
  EXPECT_EQ(GetMethodProp(B, "OnEnter").Code, GetMethodProp(Root, "OnCreate").Code);
  TMethod Compiled = GetMethodProp(Root, "OnClick");
  EXPECT_TRUE(Compiled.IsCallable()) << "a published method of the root's class is real code";
  EXPECT_EQ(Module->GetEventHandlerCount(), 2);
  EXPECT_EQ(Module->GetReadLevel(), 0);
  EXPECT_FALSE(Module->GetState().Contains(msReading));

  // What was read is written back under the same names.
  String Text = WriteRoot(Module);
  // The lines are matched as a pair, so this also fixes their order and their place under the same
  // object.
  EXPECT_TRUE(Contains(Text, "    OnClick = Button1Click\n    OnEnter = FormCreate\n")) << Text;
}

TEST_F(Win32TraitsTest, ReadingDoesNotSweepAndUsesTheReadingOwner) {
  // Each assignment replaces the last, so "Unused31" alone is still referenced, and the count
  // stays one short of 32.
  for (int I = 1; I <= 31; ++I) Set(Button1, "OnClick", Format("Unused%d", {I}));
  // 31 records, 30 unused; the 32nd and 33rd come from the stream.
  Button2->Free();
  Button2 = nullptr;
  ReadRoot(Module,
           "object Form1: TTraitsTestForm\n"
           "  object Button2: TButton\n"
           "    OnClick = First\n"
           "    OnEnter = Second\n"
           "  end\n"
           "end\n");
  // "First" brings the count to 32 and "Second" would then set off a sweep that drops the 30
  // unreferenced records. The full 33 show that it was held back.
  EXPECT_EQ(Module->GetEventHandlerCount(), 33) << "no sweep while reading";
}

}  // namespace
