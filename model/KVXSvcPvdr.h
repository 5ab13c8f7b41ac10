// The service provider: the meeting point of the design components of one window, with its
// registries of members, services and notifiers, all found by class.
//
// A notifier or service kind is an abstract TObject descendant declared with DECLARE_CLASS and
// described with DEFINE_CLASS, so that it has a class reference to be found by. The provider
// never looks inside what it stores: any class works.
#pragma once

#include "classes/Classes.h"
#include "rtl/Lists.h"

#include <vector>

class TKVXServiceProvider;

DECLARE_EXCEPTION(EKVXServiceProvider, Exception);

// Hears the member list of a provider change.
class IKVXServicesNotifier : public TObject {
  DECLARE_CLASS(IKVXServicesNotifier, TObject)
 public:
  // The member is already listed.
  virtual void AfterMemberAddition(TObject* AMember) = 0;
  // The member is still listed and alive; it is deleted from the list afterwards.
  virtual void BeforeMemberRemoving(TObject* AMember) = 0;
};

// What the three registries share: registered objects in registration order (not owned), the
// back pointer, and the search by class. Not used on its own.
class TKVXRegistryList : public TObject {
  DECLARE_CLASS(TKVXRegistryList, TObject)
 public:
  explicit TKVXRegistryList(TKVXServiceProvider* AProvider) : FProvider(AProvider) {}

  TKVXServiceProvider* GetProvider() const { return FProvider; }
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  // The item at a 0-based index; out of range raises EListError.
  TObject* GetItems(Integer AIndex) const;
  // Empties the list; nothing is freed and nobody is told.
  void Clear() { FItems.clear(); }

 protected:
  // The first item whose class is AClass or descends from it; nil when none (or AClass is nil).
  TObject* FindByClass(TClass AClass) const;
  // A new list, owned by the caller, of every such item in registration order.
  TList* ListByClass(TClass AClass) const;
  bool Contains(const TObject* AObject) const;
  void Append(TObject* AObject) { FItems.push_back(AObject); }
  void Delete(const TObject* AObject);

 private:
  std::vector<TObject*> FItems;
  TKVXServiceProvider* FProvider;
};

// Services: objects that answer requests of a kind, found by the kind's class.
class TKVXServices : public TKVXRegistryList {
  DECLARE_CLASS(TKVXServices, TKVXRegistryList)
 public:
  explicit TKVXServices(TKVXServiceProvider* AProvider) : TKVXRegistryList(AProvider) {}

  TObject* Find(TClass AClass) const { return FindByClass(AClass); }
  // Find, or EKVXServiceProvider "Service %s is not registered." naming AClass.
  TObject* Get(TClass AClass) const;
  bool IsRegistered(TClass AClass) const { return Find(AClass) != nullptr; }
  // Refuses a service when one of its class or a class derived from it is registered
  // ("Service %s already registered." naming the new service's class); the list is unchanged.
  void RegisterService(TObject* AService);
  void UnregisterService(TObject* AService) { Delete(AService); }

  template <class T>
  T* Find() const {
    return dynamic_cast<T*>(Find(T::StaticClass()));
  }
  template <class T>
  T* Get() const {
    return dynamic_cast<T*>(Get(T::StaticClass()));
  }
};

// Notifiers: objects that want to hear about events of a kind, found by the kind's class.
class TKVXNotifiers : public TKVXRegistryList {
  DECLARE_CLASS(TKVXNotifiers, TKVXRegistryList)
 public:
  explicit TKVXNotifiers(TKVXServiceProvider* AProvider) : TKVXRegistryList(AProvider) {}

  // A notifier is listed at most once; registering it again does nothing.
  void RegisterNotifier(TObject* ANotifier);
  void UnregisterNotifier(TObject* ANotifier) { Delete(ANotifier); }
  bool IsRegistered(const TObject* ANotifier) const { return Contains(ANotifier); }
  // A snapshot for one notification pass, owned and freed by the caller.
  TList* GetList(TClass AClass) const { return ListByClass(AClass); }
};

// Members: the components that take part. Additions and removals are told to every
// IKVXServicesNotifier of the provider.
class TKVXMembers : public TKVXRegistryList {
  DECLARE_CLASS(TKVXMembers, TKVXRegistryList)
 public:
  explicit TKVXMembers(TKVXServiceProvider* AProvider) : TKVXRegistryList(AProvider) {}

  // Appends, then calls AfterMemberAddition on each member notifier; a raising notifier's error
  // goes to the caller and the member stays registered.
  void RegisterMember(TObject* AMember);
  // Calls BeforeMemberRemoving on each member notifier, then deletes; a raising notifier's error
  // goes to the caller and the member stays registered.
  void UnregisterMember(TObject* AMember);
  bool IsMember(const TObject* AObject) const { return Contains(AObject); }
  // A new list, owned by the caller, of the members of that class or a descendant.
  TList* GetList(TClass AClass) const { return ListByClass(AClass); }
  TObject* FindFirst(TClass AClass) const { return FindByClass(AClass); }

  template <class T>
  T* FindFirst() const {
    return dynamic_cast<T*>(FindFirst(T::StaticClass()));
  }

  // TObject overrides
  // Ends the notification passes still running (a notifier freed the provider).
  void Destroy() override;

 private:
  // Running passes, innermost first.
  struct TPass {
    bool Alive = true;
    TPass* Outer = nullptr;
  };
  // False when the registries went during the pass.
  bool NotifyMemberChange(TObject* AMember, bool AAdded);
  TPass* FPass = nullptr;
};

class TKVXServiceProvider : public TComponent {
  DECLARE_CLASS(TKVXServiceProvider, TComponent)
 public:
  explicit TKVXServiceProvider(TComponent* AOwner);

  TKVXServices* GetServices() const { return FServices; }
  TKVXNotifiers* GetNotifiers() const { return FNotifiers; }
  TKVXMembers* GetMembers() const { return FMembers; }

  // TObject overrides
  // The component teardown comes first, so that members and listeners leave while the
  // registries still work; only then are the registries emptied and freed.
  void Destroy() override;

 private:
  TKVXServices* FServices;
  TKVXNotifiers* FNotifiers;
  TKVXMembers* FMembers;
};

// Never raises: false and nil without a provider or without the service.
bool LookupService(TKVXServiceProvider* AProvider, TClass AServiceClass, TObject*& AService);

template <class T>
bool LookupService(TKVXServiceProvider* AProvider, T*& AService) {
  TObject* Found = nullptr;
  LookupService(AProvider, T::StaticClass(), Found);
  AService = dynamic_cast<T*>(Found);
  return AService != nullptr;
}

// How a component takes part: a member registers with the provider; a client (the designer
// actions) only keeps the reference and watches the provider's destruction.
enum TKVXProviderUse { puMember, puClient };

// The ServiceProvider setter every member and client class runs: nothing when unchanged; stop
// watching the old provider and leave it; store; watch the new one and join it. When leaving
// the old provider raises, the component keeps it, still watched. A component calls this with
// nil from its Notification when the provider is removed, and from its Destroy.
void SetComponentServiceProvider(TComponent* AComponent, TKVXServiceProvider*& AField,
                                 TKVXServiceProvider* AValue, TKVXProviderUse AUse = puMember);
