// The service provider: services found by class, member notifications in order and during
// changes of the notifier list, members joining and leaving through their ServiceProvider
// property, and the provider's destruction while members and listeners are attached.

#include <gtest/gtest.h>

#include "model/KVXSvcPvdr.h"
#include "rtl/TypInfo.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// Service kinds: an abstract kind, a class of it, a class derived from that, and another class.
class ITestService : public TObject {
  DECLARE_CLASS(ITestService, TObject)
 public:
  virtual Integer Answer() = 0;
};
class TBaseService : public ITestService {
  DECLARE_CLASS(TBaseService, ITestService)
 public:
  Integer Answer() override { return 1; }
};
class TDerivedService : public TBaseService {
  DECLARE_CLASS(TDerivedService, TBaseService)
 public:
  Integer Answer() override { return 2; }
};
class TOtherService : public ITestService {
  DECLARE_CLASS(TOtherService, ITestService)
 public:
  Integer Answer() override { return 3; }
};
// A service of a kind nobody registers.
class IUnusedService : public TObject {
  DECLARE_CLASS(IUnusedService, TObject)
};

DEFINE_CLASS(ITestService, "SvcPvdrTest") {}
DEFINE_CLASS(TBaseService, "SvcPvdrTest") {}
DEFINE_CLASS(TDerivedService, "SvcPvdrTest") {}
DEFINE_CLASS(TOtherService, "SvcPvdrTest") {}
DEFINE_CLASS(IUnusedService, "SvcPvdrTest") {}

String NameOf(TObject* AObject) {
  if (auto* C = dynamic_cast<TComponent*>(AObject)) return C->GetName();
  return AObject->ClassName();
}

// A member notifier that writes "<name>+<member>" and "<name>-<member>" into a shared trace, and
// then runs an optional action.
class TRecNotifier : public IKVXServicesNotifier {
  DECLARE_CLASS(TRecNotifier, IKVXServicesNotifier)
 public:
  TRecNotifier(String AName, String& ATrace) : FName(std::move(AName)), FTrace(ATrace) {}
  std::function<void(TObject*)> OnAdded, OnRemoving;

  void AfterMemberAddition(TObject* AMember) override {
    FTrace += FName + "+" + NameOf(AMember) + " ";
    if (const auto Action = OnAdded) Action(AMember);  // a copy: the action may replace itself
  }
  void BeforeMemberRemoving(TObject* AMember) override {
    FTrace += FName + "-" + NameOf(AMember) + " ";
    if (const auto Action = OnRemoving) Action(AMember);  // a copy: the action may replace itself
  }

 private:
  String FName;
  String& FTrace;
};
DEFINE_CLASS(TRecNotifier, "SvcPvdrTest") {}

// A design component that takes part through its ServiceProvider property, as every member
// class does.
class TTestMember : public TComponent {
  DECLARE_CLASS(TTestMember, TComponent)
 public:
  explicit TTestMember(TComponent* AOwner) : TComponent(AOwner) {}
  TKVXProviderUse FUse = puMember;

  TKVXServiceProvider* GetServiceProvider() const { return FServiceProvider; }
  void SetServiceProvider(TKVXServiceProvider* AValue) {
    SetComponentServiceProvider(this, FServiceProvider, AValue, FUse);
  }
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    inherited::Notification(AComponent, AOperation);
    if (AOperation == opRemove && AComponent == FServiceProvider) SetServiceProvider(nullptr);
  }
  void Destroy() override {
    SetServiceProvider(nullptr);
    inherited::Destroy();
  }

 private:
  TKVXServiceProvider* FServiceProvider = nullptr;
};
DEFINE_CLASS(TTestMember, "SvcPvdrTest") {}

// Stands for the IDE manager: registers a member notifier and a service on the provider and takes
// them back when told that the provider goes.
class TTestListener : public TComponent {
  DECLARE_CLASS(TTestListener, TComponent)
 public:
  TTestListener(TComponent* AOwner, TKVXServiceProvider* AProvider, String& ATrace)
      : TComponent(AOwner),
        FProvider(AProvider),
        FNotifier(TRecNotifier::Create("L", ATrace)),
        FService(TBaseService::Create()) {
    FProvider->FreeNotification(this);
    FProvider->GetNotifiers()->RegisterNotifier(FNotifier);
    FProvider->GetServices()->RegisterService(FService);
  }
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    inherited::Notification(AComponent, AOperation);
    if (AOperation == opRemove && AComponent == FProvider) Detach();
  }
  void Destroy() override {
    Detach();
    FNotifier->Free();
    FService->Free();
    inherited::Destroy();
  }

 private:
  void Detach() {
    if (!FProvider) return;
    FProvider->GetNotifiers()->UnregisterNotifier(FNotifier);
    FProvider->GetServices()->UnregisterService(FService);
    FProvider = nullptr;
  }
  TKVXServiceProvider* FProvider;
  TRecNotifier* FNotifier;
  TBaseService* FService;
};
DEFINE_CLASS(TTestListener, "SvcPvdrTest") {}

template <class T>
struct TFree {
  void operator()(T* AObject) const {
    if (AObject) AObject->Free();
  }
};
template <class T>
using TOwned = std::unique_ptr<T, TFree<T>>;

TTestMember* NewMember(TComponent* AOwner, const char* AName) {
  TTestMember* M = TTestMember::Create(AOwner);
  M->SetName(AName);
  return M;
}

String MemberNames(TKVXMembers* AMembers) {
  String S;
  for (Integer I = 0; I < AMembers->Count(); ++I) S += NameOf(AMembers->GetItems(I)) + " ";
  return S;
}

}  // namespace

// [SECTION] Services --------------------------------------------------------------------------

enum TServiceKind { skBase, skDerived, skOther };

TObject* NewService(TServiceKind AKind) {
  switch (AKind) {
    case skBase:
      return TBaseService::Create();
    case skDerived:
      return TDerivedService::Create();
    case skOther:
      return TOtherService::Create();
  }
  return nullptr;
}

TEST(SvcPvdrServices, RegisteringRefusesAServiceWhoseClassOrADescendantIsRegistered) {
  struct TCase {
    std::vector<TServiceKind> Registered;
    TServiceKind New;
    const char* Error;  // nullptr: accepted
  };
  const TCase Cases[] = {
      {{}, skBase, nullptr},
      // A derived-class service after a base-class one is accepted ...
      {{skBase}, skDerived, nullptr},
      // ... but a base-class service after a derived-class one could never be found first.
      {{skDerived}, skBase, "Service TBaseService already registered."},
      {{skBase}, skBase, "Service TBaseService already registered."},
      {{skDerived}, skDerived, "Service TDerivedService already registered."},
      {{skBase, skDerived}, skBase, "Service TBaseService already registered."},
      // Siblings of one kind do not clash.
      {{skBase}, skOther, nullptr},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "new kind " << C.New << " after " << C.Registered.size());
    TOwned<TKVXServiceProvider> P(TKVXServiceProvider::Create(nullptr));
    std::vector<TOwned<TObject>> Keep;
    for (TServiceKind K : C.Registered) {
      Keep.emplace_back(NewService(K));
      P->GetServices()->RegisterService(Keep.back().get());
    }
    Keep.emplace_back(NewService(C.New));
    TObject* New = Keep.back().get();
    const Integer Before = P->GetServices()->Count();
    if (C.Error) {
      try {
        P->GetServices()->RegisterService(New);
        ADD_FAILURE() << "no error";
      } catch (const EKVXServiceProvider& E) {
        EXPECT_EQ(E.Message(), C.Error);
      }
      EXPECT_EQ(P->GetServices()->Count(), Before);
    } else {
      P->GetServices()->RegisterService(New);
      EXPECT_EQ(P->GetServices()->GetItems(Before), New);
    }
  }
}

TEST(SvcPvdrServices, FindAnswersTheFirstServiceOfTheClassOrADescendantInRegistrationOrder) {
  TOwned<TKVXServiceProvider> P(TKVXServiceProvider::Create(nullptr));
  TOwned<TOtherService> Other(TOtherService::Create());
  TOwned<TBaseService> Base(TBaseService::Create());
  TOwned<TDerivedService> Derived(TDerivedService::Create());
  TKVXServices* S = P->GetServices();
  S->RegisterService(Other.get());
  S->RegisterService(Base.get());
  S->RegisterService(Derived.get());

  const struct {
    TClass Asked;
    TObject* Found;
  } Cases[] = {
      // The abstract kind finds the first registered of any of its classes.
      {ITestService::StaticClass(), Other.get()},
      // The base class finds the base service, registered before the derived one.
      {TBaseService::StaticClass(), Base.get()},
      {TDerivedService::StaticClass(), Derived.get()},
      {TOtherService::StaticClass(), Other.get()},
      {IUnusedService::StaticClass(), nullptr},
      {TObject::StaticClass(), Other.get()},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Asked->ClassName());
    EXPECT_EQ(S->Find(C.Asked), C.Found);
    EXPECT_EQ(S->IsRegistered(C.Asked), C.Found != nullptr);
  }
  EXPECT_EQ(S->Find<TBaseService>(), Base.get());
  EXPECT_EQ(S->Get<ITestService>()->Answer(), 3);

  // Unregistering lets the next registered service of the kind answer; an absent one is ignored.
  S->UnregisterService(Other.get());
  S->UnregisterService(Other.get());
  EXPECT_EQ(S->Find(ITestService::StaticClass()), Base.get());
  EXPECT_EQ(S->Count(), 2);
}

TEST(SvcPvdrServices, GetAndLookupServiceWhenTheServiceIsMissing) {
  TOwned<TKVXServiceProvider> P(TKVXServiceProvider::Create(nullptr));
  try {
    P->GetServices()->Get(IUnusedService::StaticClass());
    ADD_FAILURE() << "no error";
  } catch (const EKVXServiceProvider& E) {
    EXPECT_EQ(E.Message(), "Service IUnusedService is not registered.");
  }

  TOwned<TBaseService> Base(TBaseService::Create());
  TObject* Found = Base.get();  // must be reset to nil
  EXPECT_FALSE(LookupService(nullptr, TBaseService::StaticClass(), Found));
  EXPECT_EQ(Found, nullptr);
  Found = Base.get();
  EXPECT_FALSE(LookupService(P.get(), TBaseService::StaticClass(), Found));
  EXPECT_EQ(Found, nullptr);

  P->GetServices()->RegisterService(Base.get());
  EXPECT_TRUE(LookupService(P.get(), ITestService::StaticClass(), Found));
  EXPECT_EQ(Found, Base.get());
  ITestService* Typed = nullptr;
  EXPECT_TRUE(LookupService(P.get(), Typed));
  EXPECT_EQ(Typed, Base.get());
  TOtherService* Absent = reinterpret_cast<TOtherService*>(Base.get());
  EXPECT_FALSE(LookupService(nullptr, Absent));
  EXPECT_EQ(Absent, nullptr);

  // Clear forgets the services without freeing them (the test still owns and frees Base).
  P->GetServices()->Clear();
  EXPECT_FALSE(P->GetServices()->IsRegistered(TBaseService::StaticClass()));
}

// [SECTION] Members and their notifications ---------------------------------------------------

TEST(SvcPvdrMembers, EachNotifierHearsAdditionsAndRemovalsInRegistrationOrder) {
  String Trace;
  TOwned<TKVXServiceProvider> P(TKVXServiceProvider::Create(nullptr));
  TOwned<TRecNotifier> N1(TRecNotifier::Create("n1", Trace));
  TOwned<TRecNotifier> N2(TRecNotifier::Create("n2", Trace));
  TOwned<TTestMember> A(NewMember(nullptr, "A"));
  TOwned<TTestMember> B(NewMember(nullptr, "B"));
  TKVXMembers* M = P->GetMembers();
  P->GetNotifiers()->RegisterNotifier(N1.get());
  P->GetNotifiers()->RegisterNotifier(N2.get());
  P->GetNotifiers()->RegisterNotifier(N1.get());  // listed once
  EXPECT_EQ(P->GetNotifiers()->Count(), 2);

  // The notifiers see the member already listed on addition and still listed on removal.
  String Seen;
  N1->OnAdded = [&](TObject* X) { Seen += M->IsMember(X) ? "in " : "out "; };
  N1->OnRemoving = [&](TObject* X) { Seen += M->IsMember(X) ? "in " : "out "; };

  M->RegisterMember(A.get());
  M->RegisterMember(B.get());
  M->RegisterMember(A.get());  // already a member: nothing
  M->UnregisterMember(A.get());
  M->UnregisterMember(A.get());  // no longer a member: nothing
  EXPECT_EQ(Trace, "n1+A n2+A n1+B n2+B n1-A n2-A ");
  EXPECT_EQ(Seen, "in in in ");
  EXPECT_FALSE(M->IsMember(A.get()));
  EXPECT_EQ(MemberNames(M), "B ");
  M->UnregisterMember(B.get());
}

TEST(SvcPvdrMembers, MembersAreFoundByClassInRegistrationOrder) {
  TOwned<TKVXServiceProvider> P(TKVXServiceProvider::Create(nullptr));
  TOwned<TComponent> Plain(TComponent::Create(nullptr));
  Plain->SetName("Plain");
  TOwned<TTestMember> A(NewMember(nullptr, "A"));
  TOwned<TTestMember> B(NewMember(nullptr, "B"));
  TKVXMembers* M = P->GetMembers();
  M->RegisterMember(Plain.get());
  M->RegisterMember(A.get());
  M->RegisterMember(B.get());

  EXPECT_EQ(M->FindFirst(TTestMember::StaticClass()), A.get());
  EXPECT_EQ(M->FindFirst<TTestMember>(), A.get());
  EXPECT_EQ(M->FindFirst(TComponent::StaticClass()), Plain.get());
  EXPECT_EQ(M->FindFirst(TKVXServiceProvider::StaticClass()), nullptr);

  // GetList hands out a new list of its own each time.
  TOwned<TList> L(M->GetList(TTestMember::StaticClass()));
  ASSERT_EQ(L->Count(), 2);
  EXPECT_EQ(L->Items(0), A.get());
  EXPECT_EQ(L->Items(1), B.get());
  TOwned<TList> All(M->GetList(TComponent::StaticClass()));
  EXPECT_EQ(All->Count(), 3);
  M->UnregisterMember(A.get());
  EXPECT_EQ(L->Count(), 2);

  EXPECT_EQ(M->GetItems(0), Plain.get());
  try {
    M->GetItems(2);
    ADD_FAILURE() << "no error";
  } catch (const EListError& E) {
    EXPECT_EQ(E.Message(), "List index out of bounds (2)");
  }
  EXPECT_THROW(M->GetItems(-1), EListError);
  M->Clear();
  EXPECT_EQ(M->Count(), 0);
}

TEST(SvcPvdrMembers, ANotifierThatRaisesLeavesTheMemberRegistered) {
  String Trace;
  TOwned<TKVXServiceProvider> P(TKVXServiceProvider::Create(nullptr));
  TOwned<TRecNotifier> N1(TRecNotifier::Create("n1", Trace));
  TOwned<TRecNotifier> N2(TRecNotifier::Create("n2", Trace));
  TOwned<TTestMember> A(NewMember(nullptr, "A"));
  P->GetNotifiers()->RegisterNotifier(N1.get());
  P->GetNotifiers()->RegisterNotifier(N2.get());
  TKVXMembers* M = P->GetMembers();

  N1->OnAdded = [](TObject*) { throw EAbort("refused"); };
  EXPECT_THROW(M->RegisterMember(A.get()), EAbort);
  EXPECT_TRUE(M->IsMember(A.get()));
  N1->OnRemoving = [](TObject*) { throw EAbort("refused"); };
  EXPECT_THROW(M->UnregisterMember(A.get()), EAbort);
  EXPECT_TRUE(M->IsMember(A.get()));
  // The error ends the pass: n2 heard neither.
  EXPECT_EQ(Trace, "n1+A n1-A ");

  N1->OnRemoving = nullptr;
  M->UnregisterMember(A.get());
  EXPECT_FALSE(M->IsMember(A.get()));
}

TEST(SvcPvdrMembers, NotifiersChangingDuringAPassNeitherSkipNorRepeatOthers) {
  // n1 acts on the notifier list while it is being notified of member A's addition.
  enum TAction { aRemoveSelf, aFreeSelfAfterRemoving, aRemoveNext, aFreeNext, aAddNew, aAddSelf };
  struct TCase {
    TAction Action;
    const char* FirstPass;
    const char* SecondPass;
  };
  const TCase Cases[] = {
      {aRemoveSelf, "n1+A n2+A n3+A ", "n2+B n3+B "},
      {aFreeSelfAfterRemoving, "n1+A n2+A n3+A ", "n2+B n3+B "},
      // A notifier taken out during the pass is not called any more: its listener may free it.
      {aRemoveNext, "n1+A n3+A ", "n1+B n3+B "},
      {aFreeNext, "n1+A n3+A ", "n1+B n3+B "},
      // One added during the pass hears from the next pass on.
      {aAddNew, "n1+A n2+A n3+A ", "n1+B n2+B n3+B n4+B "},
      {aAddSelf, "n1+A n2+A n3+A ", "n1+B n2+B n3+B "},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "action " << C.Action);
    String Trace;
    TOwned<TKVXServiceProvider> P(TKVXServiceProvider::Create(nullptr));
    TKVXNotifiers* Ns = P->GetNotifiers();
    TRecNotifier* N1 = TRecNotifier::Create("n1", Trace);
    TRecNotifier* N2 = TRecNotifier::Create("n2", Trace);
    TOwned<TRecNotifier> N3(TRecNotifier::Create("n3", Trace));
    TOwned<TRecNotifier> N4(TRecNotifier::Create("n4", Trace));
    bool N1Freed = false, N2Freed = false;
    Ns->RegisterNotifier(N1);
    Ns->RegisterNotifier(N2);
    Ns->RegisterNotifier(N3.get());
    N1->OnAdded = [&](TObject*) {
      N1->OnAdded = nullptr;  // act once
      switch (C.Action) {
        case aRemoveSelf:
          Ns->UnregisterNotifier(N1);
          break;
        case aFreeSelfAfterRemoving:
          Ns->UnregisterNotifier(N1);
          N1->Free();
          N1Freed = true;
          break;
        case aRemoveNext:
          Ns->UnregisterNotifier(N2);
          break;
        case aFreeNext:
          Ns->UnregisterNotifier(N2);
          N2->Free();
          N2Freed = true;
          break;
        case aAddNew:
          Ns->RegisterNotifier(N4.get());
          break;
        case aAddSelf:
          Ns->RegisterNotifier(N1);
          break;
      }
    };
    TOwned<TTestMember> A(NewMember(nullptr, "A"));
    TOwned<TTestMember> B(NewMember(nullptr, "B"));
    P->GetMembers()->RegisterMember(A.get());
    EXPECT_EQ(Trace, C.FirstPass);
    Trace.clear();
    P->GetMembers()->RegisterMember(B.get());
    EXPECT_EQ(Trace, C.SecondPass);
    Ns->Clear();
    if (!N1Freed) N1->Free();
    if (!N2Freed) N2->Free();
  }
}

// [SECTION] The ServiceProvider property -------------------------------------------------------

TEST(SvcPvdrMembers, TheServiceProviderPropertyMovesAMemberBetweenProviders) {
  String Trace;
  TOwned<TKVXServiceProvider> P1(TKVXServiceProvider::Create(nullptr));
  TOwned<TKVXServiceProvider> P2(TKVXServiceProvider::Create(nullptr));
  TOwned<TRecNotifier> N1(TRecNotifier::Create("p1", Trace));
  TOwned<TRecNotifier> N2(TRecNotifier::Create("p2", Trace));
  P1->GetNotifiers()->RegisterNotifier(N1.get());
  P2->GetNotifiers()->RegisterNotifier(N2.get());
  TOwned<TTestMember> A(NewMember(nullptr, "A"));

  A->SetServiceProvider(P1.get());
  A->SetServiceProvider(P1.get());  // unchanged: nothing
  A->SetServiceProvider(P2.get());
  EXPECT_EQ(Trace, "p1+A p1-A p2+A ");
  EXPECT_FALSE(P1->GetMembers()->IsMember(A.get()));
  EXPECT_TRUE(P2->GetMembers()->IsMember(A.get()));

  // P1 is no longer watched: freeing it does not touch A. P2 is: A drops it.
  P1.reset();
  EXPECT_EQ(A->GetServiceProvider(), P2.get());
  Trace.clear();
  P2.reset();
  EXPECT_EQ(A->GetServiceProvider(), nullptr);
  EXPECT_EQ(Trace, "p2-A ");
}

TEST(SvcPvdrMembers, AClientKeepsTheProviderWithoutJoining) {
  String Trace;
  TOwned<TKVXServiceProvider> P(TKVXServiceProvider::Create(nullptr));
  TOwned<TRecNotifier> N(TRecNotifier::Create("n", Trace));
  P->GetNotifiers()->RegisterNotifier(N.get());
  TOwned<TTestMember> Client(NewMember(nullptr, "Client"));
  Client->FUse = puClient;
  Client->SetServiceProvider(P.get());
  EXPECT_FALSE(P->GetMembers()->IsMember(Client.get()));
  P.reset();
  EXPECT_EQ(Client->GetServiceProvider(), nullptr);
  EXPECT_EQ(Trace, "");
}

TEST(SvcPvdrMembers, AMemberThatCannotLeaveKeepsWatchingItsProvider) {
  String Trace;
  TOwned<TKVXServiceProvider> P(TKVXServiceProvider::Create(nullptr));
  TOwned<TRecNotifier> N(TRecNotifier::Create("n", Trace));
  P->GetNotifiers()->RegisterNotifier(N.get());
  TOwned<TTestMember> A(NewMember(nullptr, "A"));
  A->SetServiceProvider(P.get());

  N->OnRemoving = [&](TObject*) {
    N->OnRemoving = nullptr;
    throw EAbort("refused");
  };
  EXPECT_THROW(A->SetServiceProvider(nullptr), EAbort);
  EXPECT_EQ(A->GetServiceProvider(), P.get());
  EXPECT_TRUE(P->GetMembers()->IsMember(A.get()));
  // Still watched: the provider's destruction clears the reference (else it would dangle).
  P.reset();
  EXPECT_EQ(A->GetServiceProvider(), nullptr);
}

// [SECTION] Destroying the provider -------------------------------------------------------------

TEST(SvcPvdrLifetime, DestroyingTheProviderLetsEveryMemberLeaveAndFreesNothingElse) {
  // Removal notices go newest link first: a listener that watched the provider before the
  // members joined still hears every member leave; one that came later has left by then.
  struct TCase {
    bool ListenerFirst;
    const char* Trace;
  };
  const TCase Cases[] = {
      {true, "L-B n-B L-A n-A "},
      {false, ""},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.ListenerFirst ? "listener first" : "listener last");
    String Trace;
    TKVXServiceProvider* P = TKVXServiceProvider::Create(nullptr);
    TOwned<TTestListener> Listener;
    if (C.ListenerFirst) Listener.reset(TTestListener::Create(nullptr, P, Trace));
    TOwned<TRecNotifier> Own(TRecNotifier::Create("n", Trace));
    TOwned<TTestMember> A(NewMember(nullptr, "A"));
    TOwned<TTestMember> B(NewMember(nullptr, "B"));
    A->SetServiceProvider(P);
    B->SetServiceProvider(P);
    if (!C.ListenerFirst) Listener.reset(TTestListener::Create(nullptr, P, Trace));
    // A notifier nobody takes back: the provider must not free it.
    if (C.ListenerFirst) P->GetNotifiers()->RegisterNotifier(Own.get());
    Trace.clear();

    P->Free();
    EXPECT_EQ(Trace, C.Trace);
    EXPECT_EQ(A->GetServiceProvider(), nullptr);
    EXPECT_EQ(B->GetServiceProvider(), nullptr);
    // Members, notifiers and services are alive (the sanitizer checks the frees below).
  }
}

TEST(SvcPvdrLifetime, ProviderAndMembersOfOneOwnerGoInEitherOrder) {
  // Components of one owner hear each other's removal through that owner, not through links of
  // their own: whichever goes first, no member keeps a freed provider.
  enum TOrder { oProviderFirst, oMembersFirst };
  enum TEnd { eFreeOwner, eFreeProvider, eFreeMember };
  for (TOrder Order : {oProviderFirst, oMembersFirst}) {
    for (TEnd End : {eFreeOwner, eFreeProvider, eFreeMember}) {
      SCOPED_TRACE(testing::Message() << "order " << Order << " end " << End);
      String Trace;
      TOwned<TComponent> Form(TComponent::Create(nullptr));
      TRecNotifier* N = TRecNotifier::Create("n", Trace);
      TKVXServiceProvider* P = nullptr;
      if (Order == oProviderFirst) P = TKVXServiceProvider::Create(Form.get());
      TTestMember* A = NewMember(Form.get(), "A");
      TTestMember* B = NewMember(Form.get(), "B");
      if (Order == oMembersFirst) P = TKVXServiceProvider::Create(Form.get());
      P->SetName("Provider");
      A->SetServiceProvider(P);
      B->SetServiceProvider(P);
      P->GetNotifiers()->RegisterNotifier(N);
      Trace.clear();
      switch (End) {
        case eFreeOwner:
          Form.reset();
          EXPECT_NE(Trace.find("n-A"), String::npos);
          EXPECT_NE(Trace.find("n-B"), String::npos);
          break;
        case eFreeProvider:
          P->Free();
          EXPECT_EQ(A->GetServiceProvider(), nullptr);
          EXPECT_EQ(B->GetServiceProvider(), nullptr);
          EXPECT_EQ(Trace, "n-B n-A ");
          break;
        case eFreeMember:
          A->Free();
          EXPECT_EQ(Trace, "n-A ");
          EXPECT_EQ(MemberNames(P->GetMembers()), "B ");
          // The provider outlives N here: N leaves before it is freed, as every listener does.
          P->GetNotifiers()->UnregisterNotifier(N);
          break;
      }
      N->Free();
    }
  }
}

TEST(SvcPvdrLifetime, ANotifierThatFreesTheProviderEndsThePass) {
  // The first member notifier frees the provider while it hears member A join or leave.
  struct TCase {
    bool Joining;
    const char* Trace;
  };
  const TCase Cases[] = {
      // A still watches the provider and leaves it in its teardown; n2 never hears A join.
      {true, "n1+A n1-A n2-A "},
      // A already stopped watching; nobody hears more.
      {false, "n1-A "},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Joining ? "joining" : "leaving");
    String Trace;
    TKVXServiceProvider* P = TKVXServiceProvider::Create(nullptr);
    TOwned<TRecNotifier> N1(TRecNotifier::Create("n1", Trace));
    TOwned<TRecNotifier> N2(TRecNotifier::Create("n2", Trace));
    P->GetNotifiers()->RegisterNotifier(N1.get());
    P->GetNotifiers()->RegisterNotifier(N2.get());
    TOwned<TTestMember> A(NewMember(nullptr, "A"));
    auto FreeProvider = [&](TObject*) {
      N1->OnAdded = nullptr;
      N1->OnRemoving = nullptr;
      P->Free();
    };
    if (C.Joining) {
      N1->OnAdded = FreeProvider;
      A->SetServiceProvider(P);
    } else {
      A->SetServiceProvider(P);
      Trace.clear();
      N1->OnRemoving = FreeProvider;
      A->SetServiceProvider(nullptr);
    }
    EXPECT_EQ(Trace, C.Trace);
    EXPECT_EQ(A->GetServiceProvider(), nullptr);
  }
}
