// The root of the framework: basic types, TObject with class references and the lifetime
// protocol, method pointers and typed events, and sets.
//
// [SECTION] Basic types
// [SECTION] Class references (TMetaClass, TClass, TClassOf)
// [SECTION] TObject and the creation and freeing protocol
// [SECTION] Checked casts
// [SECTION] Method pointers and typed events
// [SECTION] Sets
// [SECTION] Class declaration macro
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

// [SECTION] Basic types --------------------------------------------------------------------------

using ShortInt = int8_t;
using SmallInt = int16_t;
using Integer = int32_t;
using LongInt = int32_t;
using Int64 = int64_t;
using Byte = uint8_t;
using Word = uint16_t;
using Cardinal = uint32_t;
using LongWord = uint32_t;
using UInt64 = uint64_t;
using NativeInt = intptr_t;
using NativeUInt = uintptr_t;
using Boolean = bool;
using Single = float;
using Double = double;
// g++ on x86-64 keeps long double in the x87 80-bit format, the same as the stream's Extended.
using Extended = long double;
using Pointer = void*;
// UTF-8 text everywhere; the stream forms convert where the format asks for other encodings.
using String = std::string;
using AnsiString = std::string;
using UTF8String = std::string;
// A UTF-16 code unit, as in the framework's key and character events.
using Char = char16_t;
using WideChar = char16_t;
using AnsiChar = char;
using WideString = std::u16string;
using UnicodeString = std::u16string;
using TBytes = std::vector<Byte>;

class TObject;
class TMetaClass;
struct TTypeInfo;
struct TPropInfo;
using PTypeInfo = const TTypeInfo*;
using PPropInfo = const TPropInfo*;

// A class reference: the value that stands for a class at run time. Compared by identity.
using TClass = const TMetaClass*;

// [SECTION] Class references ---------------------------------------------------------------------

// What a metaclass records of one published method: the handler's code part is a thunk that is
// unique to the method, so MethodAddress and MethodName round-trip.
struct TPublishedMethod {
  String Name;
  void* Code = nullptr;
  // The C++ signature of the handler; an event may only point at a method of its own signature.
  const std::type_info* Signature = nullptr;
};
using TMethodTable = std::vector<TPublishedMethod>;

// Reads and writes one published field of an instance.
class TFieldAccessor {
 public:
  virtual ~TFieldAccessor() = default;
  virtual TObject* Get(TObject* AInstance) const = 0;
  // Stores AValue after checking it against the field's class; false when the class does not fit.
  virtual bool Set(TObject* AInstance, TObject* AValue) const = 0;
  // The address of the field, for code that writes it directly (the framework's FieldAddress).
  virtual void* Address(TObject* AInstance) const = 0;
};

// A published field: a component reference of the class that the reader fills by name.
struct TPublishedField {
  String Name;
  TClass FieldClass = nullptr;
  std::shared_ptr<const TFieldAccessor> Access;
};

class TClassDescription;

namespace fw_detail {
// Every framework class befriends this, so that registration can inspect its members whatever
// their access.
struct TClassAccess;
}  // namespace fw_detail

// Run-time description of one class: name, parent, virtual constructor, type information,
// published properties, methods and fields. One object per class, alive for the whole run.
class TMetaClass {
 public:
  using TDescribeProc = void (*)(TMetaClass*);

  TMetaClass(const char* AName, TClass AParent, const char* AUnitName, TDescribeProc ADescribe);
  TMetaClass(const TMetaClass&) = delete;
  TMetaClass& operator=(const TMetaClass&) = delete;

  const String& ClassName() const { return FName; }
  TClass ClassParent() const { return FParent; }
  const String& UnitName() const { return FUnitName; }
  // True for the class itself and every class that descends from it; false for nil.
  bool InheritsFrom(TClass AClass) const;
  // True when this class (not an ancestor) has that name, ignoring case.
  bool ClassNameIs(const String& AName) const;
  // The tkClass type information of the class.
  PTypeInfo ClassInfo() const;

  // Published properties, base class first in declaration order; a property that a descendant
  // publishes again keeps its place.
  const std::vector<PPropInfo>& PropList() const;
  // Only the properties this class itself declares (or publishes again).
  const std::vector<PPropInfo>& OwnProps() const;

  // Published methods of this class and its ancestors; the nearest class wins.
  void* MethodAddress(const String& AName) const;
  String MethodName(void* ACode) const;
  const TPublishedMethod* FindMethod(const String& AName) const;
  // Replaces this class's own method table until the returned table is put back; the writer uses
  // it to make handler ids look like published methods of the root's class. Pass nullptr to
  // restore the table the class was registered with.
  const TMethodTable* SetMethodTable(const TMethodTable* ATable) const;
  const TMethodTable& MethodTable() const;

  const TPublishedField* FindField(const String& AName) const;
  const std::vector<TPublishedField>& Fields() const;

  // The virtual constructor of the class's family (see DECLARE_CLASS), or nullptr when the class
  // is abstract or has no constructor of its family's signature.
  void* VirtualConstructor() const { return FConstructor; }
  const std::type_info* ConstructorSignature() const { return FConstructorSignature; }
  bool IsAbstract() const { return FConstructor == nullptr; }

  // Flags the registration computed from the class's C++ declaration.
  enum TClassFlag : unsigned { cfDeclaresNotification = 1, cfNotificationOfWatchedRemovals = 2 };
  // True when this class itself (not an ancestor) declares the flag's member.
  bool DeclaresOwn(TClassFlag AFlag) const { return (FFlags & AFlag) != 0; }
  void SetFlags(unsigned AFlags) { FFlags = AFlags; }
  // A per-class cache for the layers above: any value they compute once from the class.
  mutable int FUserCache = -1;

  // Filled by the class's registration; not for other callers.
  void SetConstructor(void* ACtor, const std::type_info* ASignature) {
    FConstructor = ACtor;
    FConstructorSignature = ASignature;
  }

 private:
  friend class TClassDescription;
  void EnsureDescribed() const;

  String FName;
  TClass FParent;
  String FUnitName;
  TDescribeProc FDescribe;
  void* FConstructor = nullptr;
  const std::type_info* FConstructorSignature = nullptr;
  unsigned FFlags = 0;
  TTypeInfo* FTypeInfo = nullptr;
  // Built on first use, so that class descriptions never depend on static initialisation order.
  mutable bool FDescribed = false;
  mutable bool FDescribing = false;
  mutable std::vector<PPropInfo> FOwnProps;
  mutable std::vector<PPropInfo> FPropList;
  mutable TMethodTable FMethods;
  mutable const TMethodTable* FActiveMethods = nullptr;
  mutable std::vector<TPublishedField> FFields;
};

// A typed class reference (the framework's `class of T`): a TClass that is known to descend from
// B and can create an instance through the family's virtual constructor.
template <class B>
class TClassOf {
 public:
  TClassOf() = default;
  TClassOf(std::nullptr_t) {}
  TClassOf(TClass AClass) : FClass(AClass) {}
  operator TClass() const { return FClass; }
  TClass operator->() const { return FClass; }
  explicit operator bool() const { return FClass != nullptr; }

  // Virtual construction: creates an instance of the referenced class, not of B.
  template <class... A>
  B* Create(A&&... AArgs) const;

 private:
  TClass FClass = nullptr;
};

// [SECTION] TObject
// --------------------------------------------------------------------------------

// The root of every framework class. Objects live on the heap: they are made by a class's Create
// (the C++ constructor, then AfterConstruction) and ended by Free (BeforeDestruction, the Destroy
// chain, then the memory). Teardown that talks to other objects belongs in Destroy overrides, so
// that virtual calls reach the final class for the whole teardown.
class TObject {
 public:
  using inherited = void;
  // Family constructor signature for virtual construction (see DECLARE_CLASS).
  using TVirtualCtor = TObject* (*)();

  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  static TClass StaticClass();
  static PTypeInfo ClassInfo();
  virtual TClass ClassType() const { return StaticClass(); }
  const String& ClassName() const;
  TClass ClassParent() const;
  bool InheritsFrom(TClass AClass) const;
  bool ClassNameIs(const String& AName) const;

  void* MethodAddress(const String& AName) const;
  String MethodName(void* ACode) const;
  void* FieldAddress(const String& AName);

  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}
  // The framework's destructor. Overrides end with inherited::Destroy().
  virtual void Destroy() {}
  // Ends the object: BeforeDestruction, Destroy, then the memory. Call on a live object only;
  // for a pointer that may be nil use FreeAndNil or `if (p) p->Free()`.
  void Free();

  template <class T, class... A>
  friend T* NewObject(A&&... AArgs);

 protected:
  virtual ~TObject() = default;

 private:
  void FailedConstruction();
};

// Creates a T: the C++ constructor, then AfterConstruction. If AfterConstruction raises, the
// object is freed through the normal protocol and the exception goes on.
template <class T, class... A>
T* NewObject(A&&... AArgs) {
  T* Obj = new T(std::forward<A>(AArgs)...);
  try {
    Obj->AfterConstruction();
  } catch (...) {
    static_cast<TObject*>(Obj)->FailedConstruction();
    throw;
  }
  return Obj;
}

// Sets the reference to nil first, then frees what it pointed at.
template <class T>
void FreeAndNil(T*& AObject) {
  T* Obj = AObject;
  AObject = nullptr;
  if (Obj) static_cast<TObject*>(Obj)->Free();
}

// [SECTION] Checked casts
// --------------------------------------------------------------------------

[[noreturn]] void RaiseInvalidCast();

// The framework's `is`: false for nil.
template <class T, class O>
bool Is(const O* AObject) {
  return dynamic_cast<const T*>(AObject) != nullptr;
}

// The framework's `as`: nil stays nil, an object of another class raises EInvalidCast.
template <class T, class O>
T* As(O* AObject) {
  if (!AObject) return nullptr;
  T* Result = dynamic_cast<T*>(AObject);
  if (!Result) RaiseInvalidCast();
  return Result;
}

// [SECTION] Method pointers and typed events
// -------------------------------------------------------

// A method pointer: a code part and a data part. Code values below 65536 are not code: the
// designer keeps handler ids there, and they are never called.
struct TMethod {
  void* Code = nullptr;
  void* Data = nullptr;

  static constexpr uintptr_t MinCodeAddress = 65536;
  bool IsCallable() const { return reinterpret_cast<uintptr_t>(Code) >= MinCodeAddress; }
  friend bool operator==(const TMethod& A, const TMethod& B) {
    return A.Code == B.Code && A.Data == B.Data;
  }
};

namespace fw_detail {

// Events store their object as it converts to TObject*, so that code and data agree however the
// handler's class was reached.
template <class C>
void* DataOf(C* AObject) {
  if constexpr (std::is_base_of_v<TObject, C>)
    return static_cast<void*>(static_cast<TObject*>(AObject));
  else
    return static_cast<void*>(AObject);
}

template <class C>
C* ObjectOf(void* AData) {
  if constexpr (std::is_base_of_v<TObject, C>)
    return static_cast<C*>(static_cast<TObject*>(AData));
  else
    return static_cast<C*>(AData);
}

template <class F>
struct TMemFn;

template <class C, class R, class... A>
struct TMemFn<R (C::*)(A...)> {
  using Class = C;
  using Sig = R(A...);
  template <auto M>
  static R Call(void* AData, A... AArgs) {
    return (ObjectOf<C>(AData)->*M)(std::forward<A>(AArgs)...);
  }
};

template <class C, class R, class... A>
struct TMemFn<R (C::*)(A...) const> {
  using Class = C;
  using Sig = R(A...);
  template <auto M>
  static R Call(void* AData, A... AArgs) {
    return (ObjectOf<C>(AData)->*M)(std::forward<A>(AArgs)...);
  }
};

}  // namespace fw_detail

// The one code part of member function M: every event bound to M holds this address.
template <auto M>
void* MethodCode() {
  using Traits = fw_detail::TMemFn<decltype(M)>;
  return reinterpret_cast<void*>(&Traits::template Call<M>);
}

template <class Sig>
class TEvent;

// A typed event (`procedure(...) of object`): a TMethod whose code part, when callable, is a
// function taking the data part and the event's arguments.
template <class R, class... A>
class TEvent<R(A...)> : public TMethod {
 public:
  using TSignature = R(A...);
  using TCode = R (*)(void*, A...);

  TEvent() = default;
  TEvent(std::nullptr_t) {}
  explicit TEvent(const TMethod& AMethod) : TMethod(AMethod) {}

  // Binds member function M of AObject: `TNotifyEvent::Bind<&TMyForm::ButtonClick>(this)`.
  template <auto M, class C>
  static TEvent Bind(C* AObject) {
    static_assert(std::is_same_v<typename fw_detail::TMemFn<decltype(M)>::Sig, R(A...)>,
                  "the handler's signature differs from the event's");
    TEvent E;
    E.Code = MethodCode<M>();
    E.Data =
        fw_detail::DataOf(static_cast<typename fw_detail::TMemFn<decltype(M)>::Class*>(AObject));
    return E;
  }
  // Binds a plain function that takes the data pointer first.
  static TEvent Bind(TCode AFunc, void* AData) {
    TEvent E;
    E.Code = reinterpret_cast<void*>(AFunc);
    E.Data = AData;
    return E;
  }

  // The framework's Assigned(Event): a code part is present (a handler id counts).
  bool Assigned() const { return Code != nullptr; }
  explicit operator bool() const { return Code != nullptr; }

  // Calls the handler when the code part is real code; handler ids and nil do nothing.
  R operator()(A... AArgs) const {
    if (IsCallable()) return reinterpret_cast<TCode>(Code)(Data, std::forward<A>(AArgs)...);
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

// Deduces the event type from the handler: `MakeEvent<&TMyForm::ButtonClick>(this)`.
template <auto M, class C>
auto MakeEvent(C* AObject) {
  using Traits = fw_detail::TMemFn<decltype(M)>;
  return TEvent<typename Traits::Sig>::template Bind<M>(AObject);
}

using TNotifyEvent = TEvent<void(TObject* Sender)>;

// [SECTION] Sets ---------------------------------------------------------------------------------

// A set over an enumeration with at most 64 elements: bit n is element n.
template <class E>
class TSet {
 public:
  using TElement = E;
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> AElements) {
    for (E El : AElements) FBits |= Bit(El);
  }
  static constexpr TSet FromBits(UInt64 ABits) {
    TSet S;
    S.FBits = ABits;
    return S;
  }
  constexpr UInt64 Bits() const { return FBits; }

  constexpr bool Contains(E AElement) const { return (FBits & Bit(AElement)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E AElement) {
    FBits |= Bit(AElement);
    return *this;
  }
  constexpr TSet& Exclude(E AElement) {
    FBits &= ~Bit(AElement);
    return *this;
  }

  constexpr TSet& operator<<(E AElement) { return Include(AElement); }
  constexpr TSet& operator>>(E AElement) { return Exclude(AElement); }
  friend constexpr TSet operator+(TSet A, TSet B) { return FromBits(A.FBits | B.FBits); }
  friend constexpr TSet operator-(TSet A, TSet B) { return FromBits(A.FBits & ~B.FBits); }
  friend constexpr TSet operator*(TSet A, TSet B) { return FromBits(A.FBits & B.FBits); }
  constexpr TSet& operator+=(TSet B) {
    FBits |= B.FBits;
    return *this;
  }
  constexpr TSet& operator-=(TSet B) {
    FBits &= ~B.FBits;
    return *this;
  }
  constexpr TSet& operator*=(TSet B) {
    FBits &= B.FBits;
    return *this;
  }
  friend constexpr bool operator==(TSet A, TSet B) { return A.FBits == B.FBits; }
  // A <= B: every element of A is in B.
  friend constexpr bool operator<=(TSet A, TSet B) { return (A.FBits & ~B.FBits) == 0; }

 private:
  static constexpr UInt64 Bit(E AElement) {
    return UInt64(1) << static_cast<unsigned>(static_cast<int>(AElement));
  }
  UInt64 FBits = 0;
};

template <class T>
struct IsTSet : std::false_type {};
template <class E>
struct IsTSet<TSet<E>> : std::true_type {};

template <class T>
struct IsTEvent : std::false_type {};
template <class S>
struct IsTEvent<TEvent<S>> : std::true_type {};

// [SECTION] Class declaration macro
// ----------------------------------------------------------------

// Every framework class names itself and its base at the top of its body:
//
//   class TButton : public TButtonControl {
//     DECLARE_CLASS(TButton, TButtonControl)
//    public:
//     explicit TButton(TComponent* AOwner);
//   };
//
// This gives `inherited`, the class reference `TButton::StaticClass()`, `ClassInfo()`, the
// virtual ClassType and the creation function `TButton::Create(...)`, which takes the arguments
// of the C++ constructor. The class's source file defines StaticClass with REGISTER_CLASS or
// DEFINE_CLASS (TypInfo.h), which also records its published members.
#define DECLARE_CLASS(T, Base)                                   \
  friend struct ::fw_detail::TClassAccess;                       \
                                                                 \
 public:                                                         \
  using inherited = Base;                                        \
  static TClass StaticClass();                                   \
  static PTypeInfo ClassInfo();                                  \
  TClass ClassType() const override { return T::StaticClass(); } \
  template <class... FwArgs>                                     \
  static T* Create(FwArgs&&... AArgs) {                          \
    return NewObject<T>(std::forward<FwArgs>(AArgs)...);         \
  }                                                              \
                                                                 \
 private:

// In the body of a component class whose Notification reacts only to the removal of components it
// watches with FreeNotification (besides passing every notice on): owners then spare it the
// notices of insertions and of other removals, which would otherwise reach every such component
// of a form for each component added or freed. Descendants that declare Notification again get
// every notice unless they state the same.
#define NOTIFICATION_OF_WATCHED_REMOVALS(T) using TFwNotificationOfWatchedRemovals = T;

// A family root declares the signature that virtual construction uses for all its descendants,
// e.g. TComponent: `using TVirtualCtor = TComponent* (*)(TComponent* AOwner);`.

[[noreturn]] void RaiseAbstractClass(TClass AClass);
[[noreturn]] void RaiseConstructorMismatch(TClass AClass, TClass AFamily);

template <class B>
template <class... A>
B* TClassOf<B>::Create(A&&... AArgs) const {
  if (!FClass) RaiseInvalidCast();
  if (!FClass->InheritsFrom(B::StaticClass())) RaiseInvalidCast();
  if (FClass->IsAbstract()) RaiseAbstractClass(FClass);
  using Ctor = typename B::TVirtualCtor;
  if (!FClass->ConstructorSignature() || *FClass->ConstructorSignature() != typeid(Ctor))
    RaiseConstructorMismatch(FClass, B::StaticClass());
  return static_cast<B*>(
      reinterpret_cast<Ctor>(FClass->VirtualConstructor())(std::forward<A>(AArgs)...));
}
