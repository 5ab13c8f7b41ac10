// Design object lists: one notice per mutation, listeners before OnChange in registration order,
// folding inside update brackets, failures, and listeners that change the list of listeners,
// raise, or free the list while they are being told.

#include <gtest/gtest.h>

#include "model/KVXDsgObjects.h"
#include "stdctrls/StatusBar.h"
#include "stdctrls/StdCtrls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A listener that appends its tag to a shared trace and runs an optional action.
class TRecNotifier : public IKVXDsgObjsNotifier {
 public:
  TRecNotifier(String ATag, String& ATrace) : FTag(std::move(ATag)), FTrace(ATrace) {}
  // The tag and the sender are stored before the action runs, so a listener whose action throws or
  // frees the list has already left its mark in the trace.
  void Changed(TKVXDesignObjects* ASender) override {
    FTrace += FTag;
    Sender = ASender;
    if (Action) Action();
  }
  std::function<void()> Action;
  TKVXDesignObjects* Sender = nullptr;

 private:
  String FTag;
  String& FTrace;
};

// Hears OnChange, and watches the list through free notification like a real listener.
class TListWatcher : public TComponent {
  DECLARE_CLASS(TListWatcher, TComponent)
 public:
  TListWatcher(TComponent* AOwner, String& ATrace) : TComponent(AOwner), FTrace(&ATrace) {}
  // The list's removal notice lets Notification drop the pointer. OnChange goes to ListChange,
  // whose "C" shows where that event fell among the listeners' digits.
  void SetList(TKVXDesignObjects* AList) {
    List = AList;
    if (AList) {
      AList->FreeNotification(this);
      AList->SetOnChange(TNotifyEvent::Bind<&TListWatcher::ListChange>(this));
    }
  }
  void ListChange(TObject* /*Sender*/) { *FTrace += "C"; }
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    inherited::Notification(AComponent, AOperation);
    // Other components can send removal notices too, so only the watched list counts here.
    if (AOperation == opRemove && AComponent == List) {
      // Unregistering from the removal notice, as the designer's setters do, must be harmless.
      if (LateRemove) List->RemoveNotifier(LateRemove);
      // Both writes and the count happen while the list is being destroyed. Add would leave one
      // entry if it still took effect.
      if (LateWrite) {
        List->Clear();
        List->Add(this);
        LateCount = List->GetCount();
      }
      List = nullptr;
    }
  }
  TKVXDesignObjects* List = nullptr;
  IKVXDsgObjsNotifier* LateRemove = nullptr;
  bool LateWrite = false;
  // Starts at -1, so a 0 seen by a test proves that the removal notice ran and read the count.
  Integer LateCount = -1;

 private:
  String* FTrace;
};

}  // namespace

DEFINE_CLASS(TListWatcher, "DsgObjectsTest") {}

namespace {

class DsgObjectsTest : public ::testing::Test {
 public:
  void SetUp() override {
    Objects = TKVXDesignObjects::Create(nullptr);
    Watcher = TListWatcher::Create(nullptr, Trace);
    Watcher->SetList(Objects);
    A = TComponent::Create(nullptr);
    B = TComponent::Create(nullptr);
    C = TComponent::Create(nullptr);
  }
  void TearDown() override {
    // Objects is null when a test has freed the list itself. The list goes before the watcher,
    // which must still exist to receive the removal notice.
    if (Objects) Objects->Free();
    Watcher->Free();
    A->Free();
    B->Free();
    C->Free();
  }
  // Order, duplicates and null entries are all kept, so comparing the result checks the exact
  // content.
  std::vector<TPersistent*> Content() const {
    std::vector<TPersistent*> R;
    for (Integer I = 0; I < Objects->GetCount(); ++I) R.push_back(Objects->GetItem(I));
    return R;
  }
  // Replaces the content inside one update bracket, then wipes the trace after the closing notice,
  // so a test sees only what its own steps cause.
  void Fill(std::initializer_list<TPersistent*> AItems) {
    Objects->BeginUpdate();
    Objects->Clear();
    for (TPersistent* P : AItems) Objects->Add(P);
    Objects->EndUpdate();
    Trace.clear();
  }

  String Trace;
  TKVXDesignObjects* Objects = nullptr;
  TListWatcher* Watcher = nullptr;
  TComponent* A = nullptr;
  TComponent* B = nullptr;
  TComponent* C = nullptr;
};

// Every mutation notifies exactly once, whether or not the content changed.
struct TMutationCase {
  // Becomes the suffix of the generated test name, so it must be unique in the suite and hold only
  // characters that googletest accepts in names.
  const char* Name;
  // Run and Expected take the fixture because the cases are built before SetUp has made A, B and
  // C; the lambdas can look them up only when called.
  std::function<void(DsgObjectsTest&)> Run;
  std::function<std::vector<TPersistent*>(DsgObjectsTest&)> Expected;
};

class DsgObjectsMutation : public DsgObjectsTest,
                           public ::testing::WithParamInterface<TMutationCase> {};

TEST_P(DsgObjectsMutation, NotifiesOnceAndLeavesTheExpectedContent) {
  // Fill comes before the listeners register. The one mutation must then give exactly "12C"; a
  // second notice would read "12C12C", and a missing one would leave the trace empty.
  Fill({A, B});
  TRecNotifier N1("1", Trace), N2("2", Trace);
  Objects->AddNotifier(&N1);
  Objects->AddNotifier(&N2);
  GetParam().Run(*this);
  EXPECT_EQ(Trace, "12C");
  EXPECT_EQ(N1.Sender, Objects);
  EXPECT_EQ(Content(), GetParam().Expected(*this));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, DsgObjectsMutation,
    ::testing::Values(
        TMutationCase{"Clear", [](DsgObjectsTest& T) { T.Objects->Clear(); },
                      [](DsgObjectsTest&) { return std::vector<TPersistent*>{}; }},
        TMutationCase{"AddDuplicate", [](DsgObjectsTest& T) { T.Objects->Add(T.A); },
                      [](DsgObjectsTest& T) {
                        return std::vector<TPersistent*>{T.A, T.B, T.A};
                      }},
        TMutationCase{"AddNil", [](DsgObjectsTest& T) { T.Objects->Add(nullptr); },
                      [](DsgObjectsTest& T) {
                        return std::vector<TPersistent*>{T.A, T.B, nullptr};
                      }},
        TMutationCase{"Delete", [](DsgObjectsTest& T) { T.Objects->Delete(0); },
                      [](DsgObjectsTest& T) { return std::vector<TPersistent*>{T.B}; }},
        TMutationCase{"RemoveListed", [](DsgObjectsTest& T) { T.Objects->Remove(T.B); },
                      [](DsgObjectsTest& T) { return std::vector<TPersistent*>{T.A}; }},
        TMutationCase{"RemoveUnlisted", [](DsgObjectsTest& T) { T.Objects->Remove(T.C); },
                      [](DsgObjectsTest& T) {
                        // The content stays A, B, yet the shared test body still expects "12C" for
                        // this case.
                        return std::vector<TPersistent*>{T.A, T.B};
                      }},
        TMutationCase{"SetItems",
                      [](DsgObjectsTest& T) {
                        // The source list is freed before the content is read, so SetItems must
                        // have taken over the entries and not kept the list.
                        TList* L = TList::Create();
                        L->Add(T.C);
                        L->Add(T.A);
                        T.Objects->SetItems(L);
                        L->Free();
                      },
                      [](DsgObjectsTest& T) {
                        return std::vector<TPersistent*>{T.C, T.A};
                      }},
        TMutationCase{"SetOne", [](DsgObjectsTest& T) { T.Objects->SetOne(T.C); },
                      [](DsgObjectsTest& T) { return std::vector<TPersistent*>{T.C}; }},
        TMutationCase{"SetOneNil", [](DsgObjectsTest& T) { T.Objects->SetOne(nullptr); },
                      [](DsgObjectsTest&) { return std::vector<TPersistent*>{nullptr}; }},
        TMutationCase{"CopyFromItself", [](DsgObjectsTest& T) { T.Objects->CopyFrom(T.Objects); },
                      [](DsgObjectsTest& T) {
                        // The two original entries are appended once, giving four. Copying must
                        // stop at the count it started with, or it would go on reading its own
                        // additions.
                        return std::vector<TPersistent*>{T.A, T.B, T.A, T.B};
                      }}),
    [](const ::testing::TestParamInfo<TMutationCase>& I) { return String(I.param.Name); });

TEST_F(DsgObjectsTest, ClearOfAnEmptyListStillNotifies) {
  // The notice from this first call is discarded, so the second call is measured on a list known
  // to be empty.
  Objects->Clear();
  Trace.clear();
  Objects->Clear();
  EXPECT_EQ(Trace, "C");
}

TEST_F(DsgObjectsTest, CopyFromAppendsWithoutClearing) {
  Fill({A});
  TKVXDesignObjects* Other = TKVXDesignObjects::Create(nullptr);
  // Other has no listeners, so filling it writes nothing to the trace. Appending its two entries
  // to Objects then gives a single "C", and A is listed twice.
  Other->Add(A);
  Other->Add(B);
  Objects->CopyFrom(Other);
  EXPECT_EQ(Content(), (std::vector<TPersistent*>{A, A, B}));
  EXPECT_EQ(Trace, "C");
  Other->Free();
}

TEST_F(DsgObjectsTest, ReadingDoesNotNotifyAndGetItemsAppends) {
  Fill({A, B});
  TList* L = TList::Create();
  // C is put in first to show that GetItems keeps what the target holds: C stays at 0, and A and B
  // follow at 1 and 2.
  L->Add(C);
  Objects->GetItems(L);
  EXPECT_EQ(L->Count(), 3);
  EXPECT_EQ(L->Get(0), C);
  EXPECT_EQ(L->Get(2), B);
  EXPECT_EQ(Objects->IndexOf(B), 1);
  EXPECT_EQ(Objects->IndexOf(C), -1);
  EXPECT_EQ(Trace, "");
  L->Free();
}

TEST_F(DsgObjectsTest, GetCompsSkipsPersistentsThatAreNotComponents) {
  TStatusBar* Bar = TStatusBar::Create(nullptr);
  TCollectionItem* Panel = Bar->GetPanels()->Add();
  Fill({Panel, Bar, Panel});
  TList* L = TList::Create();
  Objects->GetComps(L);
  ASSERT_EQ(L->Count(), 1);
  EXPECT_EQ(L->Get(0), Bar);
  L->Free();
  // Panel belongs to Bar and goes with it, so the list lets go of both before Bar is freed.
  Objects->Clear();
  Bar->Free();
}

TEST_F(DsgObjectsTest, BadIndexRaisesTheListErrorAndNotifiesNothing) {
  Fill({A});
  try {
    // With one entry only index 0 is valid, so 1 is the nearest index past the end. The error text
    // carries the rejected index.
    Objects->Delete(1);
    FAIL() << "no error";
  } catch (const EListError& E) {
    EXPECT_STREQ(E.what(), "List index out of bounds (1)");
  }
  EXPECT_THROW(Objects->GetItem(-1), EListError);
  EXPECT_EQ(Content(), (std::vector<TPersistent*>{A}));
  EXPECT_EQ(Trace, "");
}

TEST_F(DsgObjectsTest, UpdateBracketsFoldChangesIntoOneNoticeAtTheOutermostEnd) {
  Objects->BeginUpdate();
  for (int I = 0; I < 10; ++I) Objects->Add(A);
  Objects->BeginUpdate();
  // Remove takes out one occurrence, not all of them: ten adds of A less one leave the 9 checked
  // below. The inner EndUpdate takes the depth from 2 to 1 and stays silent.
  Objects->Remove(A);
  Objects->EndUpdate();
  EXPECT_EQ(Trace, "");
  Objects->EndUpdate();
  EXPECT_EQ(Trace, "C");
  EXPECT_EQ(Objects->GetCount(), 9);

  Trace.clear();
  Objects->BeginUpdate();
  Objects->EndUpdate();
  EXPECT_EQ(Trace, "") << "an empty bracket notifies nothing";
}

TEST_F(DsgObjectsTest, UnbalancedEndUpdateOnlyRecordsUntilTheCountReturnsToZero) {
  // The depth drops to -1, so both adds are only remembered. Two BeginUpdate calls bring it to 0
  // and then 1, and the last EndUpdate announces both adds with one "C".
  Objects->EndUpdate();
  Objects->Add(A);
  Objects->Add(B);
  EXPECT_EQ(Trace, "");
  Objects->BeginUpdate();  // back to 0, but only an EndUpdate from 1 to 0 announces
  EXPECT_EQ(Trace, "");
  Objects->BeginUpdate();
  Objects->EndUpdate();
  EXPECT_EQ(Trace, "C");
}

TEST_F(DsgObjectsTest, NotifiersAreCalledOnceEachInRegistrationOrderBeforeOnChange) {
  TRecNotifier N1("1", Trace), N2("2", Trace), N3("3", Trace);
  Objects->AddNotifier(&N2);
  Objects->AddNotifier(&N1);
  // Registering N2 again neither adds a second call nor moves it behind N1, hence "21C". Removing
  // N3 a second time is likewise harmless.
  Objects->AddNotifier(&N2);
  Objects->AddNotifier(&N3);
  Objects->RemoveNotifier(&N3);
  Objects->RemoveNotifier(&N3);
  Objects->Add(A);
  EXPECT_EQ(Trace, "21C");
}

TEST_F(DsgObjectsTest, ARaisingListenerStopsThePassAfterTheContentChanged) {
  TRecNotifier N1("1", Trace), N2("2", Trace);
  N1.Action = [] { throw Exception("listener failed"); };
  Objects->AddNotifier(&N1);
  Objects->AddNotifier(&N2);
  // The exception travels out through Add, so N2 and OnChange are not reached, but the added entry
  // stays: nothing is rolled back.
  EXPECT_THROW(Objects->Add(A), Exception);
  EXPECT_EQ(Trace, "1");
  EXPECT_EQ(Objects->GetCount(), 1);
  // The next change notifies normally again.
  N1.Action = nullptr;
  Trace.clear();
  Objects->Clear();
  EXPECT_EQ(Trace, "12C");
}

TEST_F(DsgObjectsTest, ListenersChangingTheListenerListDuringAPass) {
  TRecNotifier N1("1", Trace), N2("2", Trace), N3("3", Trace), N4("4", Trace);
  // 1 removes itself and 3; 2 adds 4, which first hears the next pass.
  N1.Action = [&] {
    // N1 leaves while the pass stands on it, and N2 must still get its turn. N3 is gone before its
    // turn and stays silent, so the first trace is "12C" and the second "24C".
    Objects->RemoveNotifier(&N1);
    Objects->RemoveNotifier(&N3);
  };
  N2.Action = [&] { Objects->AddNotifier(&N4); };
  for (TRecNotifier* N : {&N1, &N2, &N3}) Objects->AddNotifier(N);
  Objects->Add(A);
  EXPECT_EQ(Trace, "12C");
  Trace.clear();
  N2.Action = nullptr;
  Objects->Add(A);
  EXPECT_EQ(Trace, "24C");
}

TEST_F(DsgObjectsTest, ListFreedByAListenerEndsThePassSafely) {
  TRecNotifier N1("1", Trace), N2("2", Trace);
  // The list is destroyed while its own Add is still running, so N2 and OnChange are never called.
  // Objects becomes null, which makes TearDown skip it.
  N1.Action = [&] { FreeAndNil(Objects); };
  Objects->AddNotifier(&N1);
  Objects->AddNotifier(&N2);
  Objects->Add(A);
  EXPECT_EQ(Trace, "1");
  EXPECT_EQ(Watcher->List, nullptr);
}

TEST_F(DsgObjectsTest, DestructionSendsNoChangeAndListenersDropTheirReference) {
  Fill({A, B});
  TRecNotifier N1("1", Trace);
  Objects->AddNotifier(&N1);
  Watcher->LateRemove = &N1;
  Watcher->LateWrite = true;
  // The list still holds two entries and a registered listener here, so the empty trace shows that
  // discarding them during destruction is not announced.
  FreeAndNil(Objects);
  EXPECT_EQ(Trace, "");
  EXPECT_EQ(Watcher->List, nullptr);
  EXPECT_EQ(Watcher->LateCount, 0) << "writes from the removal notice are ignored";
}

TEST_F(DsgObjectsTest, OwnedListListenersHearNothingWhileTheOwnerIsDestroyed) {
  TComponent* Owner = TComponent::Create(nullptr);
  TKVXDesignObjects* Owned = TKVXDesignObjects::Create(Owner);
  TRecNotifier N1("1", Trace);
  Owned->AddNotifier(&N1);
  Owned->Add(A);
  Trace.clear();
  // Freeing the owner also frees Owned, so the test does not free it itself. The trace was cleared
  // after Add, so any text in it would come from the destruction.
  Owner->Free();
  EXPECT_EQ(Trace, "");
}

TEST_F(DsgObjectsTest, OnChangeIsPublished) {
  PPropInfo P = GetPropInfo(Objects, "OnChange");
  // Must be an ASSERT, because the next line dereferences P.
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->PropType, TypeInfo(TNotifyEvent));
}

}  // namespace
