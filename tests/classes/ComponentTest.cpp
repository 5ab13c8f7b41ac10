// Ownership, names, free notification and design state of TComponent.

#include <gtest/gtest.h>

#include "classes/Classes.h"

#include <string>

namespace {

std::string Log;

// Logs every notice it receives as "<receiver>:<+|->:<class>.<name>;".
class TListener : public TComponent {
  DECLARE_CLASS(TListener, TComponent)
 public:
  using TComponent::TComponent;
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    Log += GetName() + (AOperation == opInsert ? ":+:" : ":-:") + AComponent->ClassName() + "." +
           AComponent->GetName() + ";";
    inherited::Notification(AComponent, AOperation);
  }
};

// Declares Notification out of public reach: the owner must still pass notices on to it.
class THiddenListener : public TComponent {
  DECLARE_CLASS(THiddenListener, TComponent)
 public:
  using TComponent::TComponent;

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    Log += std::string("hidden") + (AOperation == opInsert ? "+" : "-") + ";";
    inherited::Notification(AComponent, AOperation);
  }
};

// A subclass whose identity the owner must see, during construction and destruction alike.
class TButtonLike : public TComponent {
  DECLARE_CLASS(TButtonLike, TComponent)
 public:
  explicit TButtonLike(TComponent* AOwner) : TComponent(AOwner) {
    DesigningInConstructor = IsDesigning();
  }
  bool DesigningInConstructor = false;
};

// Holds one reference to another component and drops it when that component goes.
class TRefHolder : public TComponent {
  DECLARE_CLASS(TRefHolder, TComponent)
 public:
  using TComponent::TComponent;
  TComponent* GetRef() const { return FRef; }
  void SetRef(TComponent* AValue) {
    if (FRef == AValue) return;
    if (FRef) FRef->RemoveFreeNotification(this);
    FRef = AValue;
    if (FRef) FRef->FreeNotification(this);
  }
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    inherited::Notification(AComponent, AOperation);
    if (AOperation == opRemove && AComponent == FRef) {
      FRef = nullptr;
      ++Cleared;
    }
  }
  int Cleared = 0;

 private:
  TComponent* FRef = nullptr;
};

// Rejects every name that starts with "X".
class TPickyOwner : public TComponent {
  DECLARE_CLASS(TPickyOwner, TComponent)
 public:
  using TComponent::TComponent;
  void ValidateRename(TComponent* AComponent, const String& ACurName,
                      const String& ANewName) override {
    if (!ANewName.empty() && ANewName[0] == 'X') throw EComponentError("No X names");
    inherited::ValidateRename(AComponent, ACurName, ANewName);
  }
};

// A form-like owner with a published field that follows the component named OkButton.
class TFormLike : public TComponent {
  DECLARE_CLASS(TFormLike, TComponent)
 public:
  using TComponent::TComponent;
  TButtonLike* OkButton = nullptr;
};

// Names itself in its constructor, so that a clash fails its construction.
class TSelfNamed : public TComponent {
  DECLARE_CLASS(TSelfNamed, TComponent)
 public:
  explicit TSelfNamed(TComponent* AOwner) : TComponent(AOwner) { SetName("Fixed"); }
};

// Reacts only to removals of what it watches, and says so: owners spare it other notices.
class TRemovalListener : public TComponent {
  DECLARE_CLASS(TRemovalListener, TComponent)
  NOTIFICATION_OF_WATCHED_REMOVALS(TRemovalListener)
 public:
  using TComponent::TComponent;
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    Log += GetName() + (AOperation == opInsert ? ":+;" : ":-;");
    inherited::Notification(AComponent, AOperation);
  }
};

// Declares Notification again without the statement: it hears everything.
class TAnyListener : public TRemovalListener {
  DECLARE_CLASS(TAnyListener, TRemovalListener)
 public:
  using TRemovalListener::TRemovalListener;
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    inherited::Notification(AComponent, AOperation);
  }
};

}  // namespace

REGISTER_CLASS(TRemovalListener, "Tests") {}
REGISTER_CLASS(TAnyListener, "Tests") {}
REGISTER_CLASS(TListener, "Tests") {}
REGISTER_CLASS(TButtonLike, "Tests") {}
REGISTER_CLASS(THiddenListener, "Tests") {}
REGISTER_CLASS(TRefHolder, "Tests") {}
REGISTER_CLASS(TPickyOwner, "Tests") {}
REGISTER_CLASS(TFormLike, "Tests") { B.Field("OkButton", &TFormLike::OkButton); }
REGISTER_CLASS(TSelfNamed, "Tests") {}

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { Log.clear(); }
};

TEST_F(ComponentTest, OwnerHearsTheFinalClassOnInsertAndRemove) {
  TListener* Owner = TListener::Create(nullptr);
  Owner->SetName("Owner");
  TButtonLike* Button = TButtonLike::Create(Owner);
  Button->SetName("Button1");
  Button->Free();
  EXPECT_EQ(Log, "Owner:+:TButtonLike.;Owner:-:TButtonLike.Button1;");
  Owner->Free();
}

TEST_F(ComponentTest, OwnershipKeepsInsertionOrderAndIndexWritesClamp) {
  TComponent* Owner = TComponent::Create(nullptr);
  TComponent* A = TComponent::Create(Owner);
  TComponent* B = TComponent::Create(Owner);
  TComponent* C = TComponent::Create(Owner);
  ASSERT_EQ(Owner->GetComponentCount(), 3);
  EXPECT_EQ(Owner->GetComponents(0), A);
  EXPECT_EQ(C->GetComponentIndex(), 2);
  C->SetComponentIndex(-5);
  EXPECT_EQ(Owner->GetComponents(0), C);
  A->SetComponentIndex(99);
  EXPECT_EQ(Owner->GetComponents(2), A);
  EXPECT_EQ(B->GetComponentIndex(), 1);
  EXPECT_THROW(Owner->GetComponents(3), EListError);
  try {
    Owner->GetComponents(-1);
  } catch (const EListError& E) {
    EXPECT_EQ(E.Message(), "List index out of bounds (-1)");
  }
  Owner->Free();
}

TEST_F(ComponentTest, OwnerFreesTenComponentsThatWatchEachOther) {
  // Every holder references the next one, across two owners, so both link paths are used.
  for (int Order = 0; Order < 2; ++Order) {
    TComponent* OwnerA = TComponent::Create(nullptr);
    TComponent* OwnerB = TComponent::Create(nullptr);
    std::vector<TRefHolder*> H;
    for (int I = 0; I < 10; ++I) H.push_back(TRefHolder::Create(I % 2 ? OwnerA : OwnerB));
    for (int I = 0; I < 10; ++I) H[I]->SetRef(H[(I + 1) % 10]);
    // Freeing one clears exactly the reference to it.
    H[3]->Free();
    EXPECT_EQ(H[2]->GetRef(), nullptr);
    EXPECT_EQ(H[2]->Cleared, 1);
    EXPECT_EQ(H[4]->GetRef(), H[5]);
    // Then the owners go in either order; the sanitizers catch any dangling link.
    if (Order == 0) {
      OwnerA->Free();
      for (int I : {0, 4, 6, 8}) EXPECT_EQ(H[I]->GetRef(), nullptr) << I;
      OwnerB->Free();
    } else {
      OwnerB->Free();
      OwnerA->Free();
    }
  }
}

TEST_F(ComponentTest, WatcherFreedBeforeWatchedLeavesNoLink) {
  TComponent* Watched = TComponent::Create(nullptr);
  TRefHolder* Watcher = TRefHolder::Create(nullptr);
  Watcher->SetRef(Watched);
  Watched->FreeNotification(Watcher);  // a second request is no second link
  Watcher->Free();
  Watched->Free();  // must not notify the freed watcher

  TRefHolder* W2 = TRefHolder::Create(nullptr);
  TComponent* Other = TComponent::Create(nullptr);
  W2->SetRef(Other);
  W2->SetRef(nullptr);  // RemoveFreeNotification: no notice later
  Other->Free();
  EXPECT_EQ(W2->Cleared, 0);
  W2->Free();
}

TEST_F(ComponentTest, ManyWatchersOfOneComponent) {
  // Forty holders go past both the inline links and the hash-set threshold of the link list.
  TComponent* Watched = TComponent::Create(nullptr);
  TComponent* Owner = TComponent::Create(nullptr);
  std::vector<TRefHolder*> H;
  for (int I = 0; I < 40; ++I) {
    H.push_back(TRefHolder::Create(Owner));
    H.back()->SetRef(Watched);
  }
  for (int I = 0; I < 40; I += 2) H[I]->Free();  // from the front, the middle and the end
  H[39]->SetRef(nullptr);
  Watched->Free();
  for (int I = 1; I < 39; I += 2) EXPECT_EQ(H[I]->Cleared, 1) << I;
  EXPECT_EQ(H[39]->Cleared, 0);
  Owner->Free();
}

TEST_F(ComponentTest, RenamesAreValidated) {
  TPickyOwner* Owner = TPickyOwner::Create(nullptr);
  TComponent* A = TComponent::Create(Owner);
  TComponent* B = TComponent::Create(Owner);
  A->SetName("Button1");
  struct TCase {
    const char* Name;
    const char* Error;
  };
  const TCase Cases[] = {
      {"Xavier", "No X names"},
      {"button1", "A component named button1 already exists"},
      {"1abc", "''1abc'' is not a valid component name"},
      {"a.b", "''a.b'' is not a valid component name"},
      {"with space", "''with space'' is not a valid component name"},
  };
  for (const TCase& C : Cases) {
    try {
      B->SetName(C.Name);
      ADD_FAILURE() << C.Name << " was accepted";
    } catch (const EComponentError& E) {
      EXPECT_EQ(E.Message(), C.Error);
    }
    EXPECT_EQ(B->GetName(), "") << C.Name;
  }
  A->SetName("BUTTON1");  // its own name in another case is no clash
  EXPECT_EQ(A->GetName(), "BUTTON1");
  B->SetName("_ok2");
  EXPECT_EQ(Owner->FindComponent("_OK2"), B);
  Owner->Free();
}

class FindComponentTest : public ::testing::TestWithParam<int> {};

TEST_P(FindComponentTest, FindsDirectChildrenIgnoringCaseAndFollowsRenames) {
  TComponent* Owner = TComponent::Create(nullptr);
  for (int I = 0; I < GetParam(); ++I) TComponent::Create(Owner)->SetName("C" + std::to_string(I));
  TComponent* Last = Owner->GetComponents(GetParam() - 1);
  TComponent* Grandchild = TComponent::Create(Last);
  Grandchild->SetName("Deep");
  EXPECT_EQ(Owner->FindComponent("c0"), Owner->GetComponents(0));
  EXPECT_EQ(Owner->FindComponent("C" + std::to_string(GetParam() - 1)), Last);
  EXPECT_EQ(Owner->FindComponent("Deep"), nullptr);
  EXPECT_EQ(Owner->FindComponent(""), nullptr);
  Last->SetName("Renamed");
  EXPECT_EQ(Owner->FindComponent("C" + std::to_string(GetParam() - 1)), nullptr);
  EXPECT_EQ(Owner->FindComponent("RENAMED"), Last);
  Last->Free();
  EXPECT_EQ(Owner->FindComponent("Renamed"), nullptr);
  Owner->Free();
}

TEST(FindComponentIndex, FollowsManyRenamesAndRemovals) {
  TComponent* Owner = TComponent::Create(nullptr);
  std::vector<TComponent*> All;
  for (int I = 0; I < 500; ++I) {
    All.push_back(TComponent::Create(Owner));
    All.back()->SetName("C" + std::to_string(I));
  }
  EXPECT_EQ(Owner->FindComponent("c250"), All[250]);  // builds the index
  std::vector<String> Expected(500);
  for (int I = 0; I < 500; ++I) {
    Expected[I] = "C" + std::to_string(I);
    if (I % 3 == 0) {
      All[I]->Free();
      All[I] = nullptr;
    } else if (I % 5 == 0) {
      All[I]->SetName("R" + std::to_string(I));
      Expected[I] = "r" + std::to_string(I);
    }
  }
  for (int I = 0; I < 500; ++I) {
    EXPECT_EQ(Owner->FindComponent(Expected[I]), All[I]) << Expected[I];
    if (All[I] && I % 5 == 0) {
      EXPECT_EQ(Owner->FindComponent("C" + std::to_string(I)), nullptr);
    }
  }
  EXPECT_THROW(All[1]->SetName("c2"), EComponentError);  // the index still sees clashes
  Owner->Free();
}

INSTANTIATE_TEST_SUITE_P(SmallAndIndexed, FindComponentTest, ::testing::Values(3, 100));

TEST_F(ComponentTest, DesignStateReachesOwnedComponents) {
  TComponent* Root = TComponent::Create(nullptr);
  TComponent* Child = TComponent::Create(Root);
  Root->SetDesigning(true, false);
  EXPECT_TRUE(Root->IsDesigning());
  EXPECT_FALSE(Child->IsDesigning());
  Root->SetDesigning(true);
  EXPECT_TRUE(Child->IsDesigning());
  // A component created under a designing owner is designing from its constructor on.
  TButtonLike* Button = TButtonLike::Create(Root);
  EXPECT_TRUE(Button->DesigningInConstructor);
  // Inserting a component brings what it owns into design state too.
  TComponent* Frame = TComponent::Create(nullptr);
  TComponent* Inner = TComponent::Create(Frame);
  Root->InsertComponent(Frame);
  EXPECT_TRUE(Frame->IsDesigning());
  EXPECT_TRUE(Inner->IsDesigning());
  Root->SetDesigning(false);
  EXPECT_FALSE(Inner->IsDesigning());
  Root->Free();
}

TEST_F(ComponentTest, NoticesPassThroughOwnersThatDoNotListen) {
  // Owner -> Plain (does not override Notification) -> Deep listener: Deep still hears.
  TComponent* Owner = TComponent::Create(nullptr);
  TComponent* Plain = TComponent::Create(Owner);
  TListener* Deep = TListener::Create(Plain);
  Deep->SetName("Deep");
  Log.clear();
  TComponent* X = TButtonLike::Create(Owner);
  X->SetName("X");
  X->Free();
  EXPECT_EQ(Log, "Deep:+:TButtonLike.;Deep:-:TButtonLike.X;");
  // A listener whose Notification is protected is found as well.
  THiddenListener::Create(Owner);
  Log.clear();
  TComponent::Create(Owner)->Free();
  EXPECT_EQ(Log, "hidden+;Deep:+:TComponent.;hidden-;Deep:-:TComponent.;");
  Owner->Free();
}

TEST_F(ComponentTest, NoticesSkipListenersOfWatchedRemovalsOnly) {
  TComponent* Owner = TComponent::Create(nullptr);
  TRemovalListener* Removals = TRemovalListener::Create(Owner);
  Removals->SetName("Removals");
  TAnyListener::Create(Owner)->SetName("Any");
  Log.clear();
  TComponent::Create(Owner)->Free();
  EXPECT_EQ(Log, "Any:+;Any:-;");
  TComponent* Watched = TComponent::Create(Owner);
  Watched->FreeNotification(Removals);
  Log.clear();
  Watched->Free();
  EXPECT_EQ(Log, "Any:-;Removals:-;");
  // Once it owns a listener of everything, it passes every notice on, and hears them itself.
  TListener::Create(Removals)->SetName("Deep");
  Log.clear();
  TComponent::Create(Owner)->Free();
  EXPECT_EQ(Log, "Any:+;Removals:+;Deep:+:TComponent.;Any:-;Removals:-;Deep:-:TComponent.;");
  Owner->Free();
}

TEST_F(ComponentTest, DestroyComponentsSendsRemovalNoticesLastFirst) {
  TListener* Owner = TListener::Create(nullptr);
  Owner->SetName("Owner");
  TListener* A = TListener::Create(Owner);
  A->SetName("A");
  TComponent* B = TComponent::Create(Owner);
  B->SetName("B");
  Log.clear();
  Owner->DestroyComponents();
  // The owner hears each removal and passes it on to what it owns, the leaving one included.
  EXPECT_EQ(Log, "Owner:-:TComponent.B;A:-:TComponent.B;Owner:-:TListener.A;A:-:TListener.A;");
  EXPECT_EQ(Owner->GetComponentCount(), 0);
  Owner->Free();
}

TEST_F(ComponentTest, TeardownStateIsVisibleToListeners) {
  // A listener freed with its owner sees the owner and the leaving sibling as being destroyed.
  class TStateRecorder : public TListener {
   public:
    using TListener::TListener;
    void Notification(TComponent* AComponent, TOperation AOperation) override {
      if (AOperation == opRemove)
        Log += std::string(AComponent->IsDestroying() ? "D" : "-") +
               (GetOwner()->IsDestroying() ? "D" : "-") + (IsDestroying() ? "D;" : "-;");
    }
  };
  TComponent* Root = TComponent::Create(nullptr);
  TComponent* Sibling = TComponent::Create(Root);
  NewObject<TStateRecorder>(Root);
  Sibling->SetComponentIndex(1);
  Log.clear();
  Root->Free();
  // The sibling's removal, then the recorder's own.
  EXPECT_EQ(Log, "DDD;DDD;");
}

TEST_F(ComponentTest, PublishedFieldFollowsTheComponentOfItsName) {
  TFormLike* Form = TFormLike::Create(nullptr);
  TButtonLike* Button = TButtonLike::Create(Form);
  EXPECT_EQ(Form->OkButton, nullptr);
  Button->SetName("OkButton");
  EXPECT_EQ(Form->OkButton, Button);
  EXPECT_EQ(Form->FieldAddress("okbutton"), static_cast<void*>(&Form->OkButton));
  Button->SetName("Other");
  EXPECT_EQ(Form->OkButton, nullptr);
  Button->SetName("OkButton");
  Button->Free();
  EXPECT_EQ(Form->OkButton, nullptr);
  // A component of another class under that name leaves the field alone.
  TComponent::Create(Form)->SetName("OkButton");
  EXPECT_EQ(Form->OkButton, nullptr);
  Form->Free();
}

TEST_F(ComponentTest, VirtualConstructionCreatesTheRegisteredClass) {
  TComponent* Owner = TComponent::Create(nullptr);
  TComponentClass C = FindClass("tbuttonlike");
  TComponent* Made = C.Create(Owner);
  EXPECT_EQ(Made->ClassType(), TButtonLike::StaticClass());
  EXPECT_EQ(Made->GetOwner(), Owner);
  EXPECT_TRUE(Is<TButtonLike>(Made));
  EXPECT_THROW(As<TListener>(Made), EInvalidCast);
  // TComponent keeps its destructor protected and is still made through its class reference.
  TComponent* Plain = TComponentClass(TComponent::StaticClass()).Create(Owner);
  EXPECT_EQ(Plain->ClassType(), TComponent::StaticClass());
  // A class of another family cannot be made as a component.
  TComponentClass NotAComponent = TPersistent::StaticClass();
  EXPECT_THROW(NotAComponent.Create(Owner), EInvalidCast);
  Owner->Free();
}

TEST_F(ComponentTest, FailedConstructionFreesTheObject) {
  TListener* Owner = TListener::Create(nullptr);
  Owner->SetName("Owner");
  TSelfNamed::Create(Owner);
  Log.clear();
  EXPECT_THROW(TSelfNamed::Create(Owner), EComponentError);
  EXPECT_EQ(Owner->GetComponentCount(), 1);
  EXPECT_EQ(Log, "");  // the failed one was never inserted, so nobody heard of it
  Owner->Free();
}
