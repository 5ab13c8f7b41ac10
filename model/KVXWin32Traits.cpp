// Event references as handler ids in event properties, and their names in component streams.

#include "model/KVXWin32Traits.h"

#include "model/KVXDsgModule_p.h"

DEFINE_CLASS(IModuleTraits, "KVXDsgModule") {}
DEFINE_CLASS(TWin32Traits, "KVXDsgModule") {}

namespace {

// At most 255 bytes, never ending inside a UTF-8 sequence.
String CutClassName(const String& AName) {
  constexpr size_t Max = 255;
  if (AName.size() <= Max) return AName;
  size_t N = Max;
  while (N > 0 && (static_cast<unsigned char>(AName[N]) & 0xC0) == 0x80) --N;
  return AName.substr(0, N);
}

// The code part of an event property that refers to a handler: its id, below the first address
// that real code can have.
bool IsHandlerCode(const TMethod& AMethod) { return AMethod.Code && !AMethod.IsCallable(); }

}  // namespace

TWin32Traits::TWin32Traits(TKVXModule* AModule) : FModule(AModule) {}

void TWin32Traits::Destroy() {
  // A write that never closed its bracket must not leave the class with a table that points
  // into this object.
  if (FTblClass) FTblClass->SetMethodTable(FOldTbl);
  FTblClass = nullptr;
  FMdTbl.reset();
  inherited::Destroy();
}

void TWin32Traits::ClearEventHandlers(TComponent* /*AOwner*/) {}

void TWin32Traits::MarkEventHandlers() {
  TEventIterator::ForEach(FModule->GetRoot(), [this](TPersistent* AInstance, PPropInfo AProp) {
    if (TEventHandler* H = GetEventProp(AInstance, AProp)) H->MarkFlag = true;
  });
}

void TWin32Traits::ReplaceClassName(TClass AClass, const String& ANewName) {
  if (!AClass) return;
  String Name = CutClassName(ANewName);
  bool Known = false;
  for (TWin32ClassNameRepl& R : FClsNameRepls)
    if (R.Class_ == AClass) {
      R.CurName = Name;
      Known = true;
    }
  if (!Known) FClsNameRepls.push_back({AClass, AClass->ClassName(), Name});
  for (TWriter* W : FWriters) W->SetClassNameOverride(AClass, Name);
}

void TWin32Traits::BeforeRead(Integer /*ALevel*/, TReader* AReader) {
  if (AReader)
    AReader->SetOnFindMethod(TFindMethodEvent::Bind<&TWin32Traits::ReaderFindMethod>(this));
}

void TWin32Traits::AfterRead(Integer /*ALevel*/) {}

// A stored name is a published method of the root's class when there is one; any other name is
// a handler of the reading owner, made when first met. Names are never an error here.
void TWin32Traits::ReaderFindMethod(TReader* /*AReader*/, const String& AMethodName,
                                    void*& AAddress, bool& AError) {
  TWinControl* Root = FModule->GetRoot();
  void* Code = Root ? Root->ClassType()->MethodAddress(AMethodName) : nullptr;
  if (Code) {
    AAddress = Code;
  } else {
    TComponent* Owner = FModule->GetReadingEventOwner();
    if (!Owner) Owner = Root;
    TEventHandler* H = FModule->GetOrCreateEventHandler(Owner, AMethodName);
    AAddress = reinterpret_cast<void*>(static_cast<uintptr_t>(H->Id));
  }
  AError = false;
}

void TWin32Traits::BeforeWrite(Integer ALevel, TWriter* AWriter) {
  if (AWriter) {
    FWriters.push_back(AWriter);
    for (const TWin32ClassNameRepl& R : FClsNameRepls)
      AWriter->SetClassNameOverride(R.Class_, R.CurName);
  }
  TWinControl* Root = FModule->GetRoot();
  if (ALevel != 0 || !Root || FTblClass) return;
  // The writer names an event by the root method whose address equals the event's code part;
  // for the duration of the write every root-owned handler is such a method, its id the address.
  TClass Class = Root->ClassType();
  auto Table = std::make_unique<TMethodTable>(Class->MethodTable());
  for (Integer I = 0; I < FModule->GetEventHandlerCount(); ++I) {
    TEventHandler* H = FModule->GetEventHandler(I);
    if (H->Owner != Root) continue;
    TPublishedMethod M;
    M.Name = H->Name;
    M.Code = reinterpret_cast<void*>(static_cast<uintptr_t>(H->Id));
    Table->push_back(std::move(M));
  }
  if (Table->empty()) return;
  FMdTbl = std::move(Table);
  FTblClass = Class;
  FOldTbl = Class->SetMethodTable(FMdTbl.get());
}

void TWin32Traits::AfterWrite(Integer ALevel) {
  TWriter* Writer = nullptr;
  if (!FWriters.empty()) {
    Writer = FWriters.back();
    FWriters.pop_back();
  }
  if (ALevel != 0) return;
  if (FTblClass) FTblClass->SetMethodTable(FOldTbl);
  FTblClass = nullptr;
  FOldTbl = nullptr;
  FMdTbl.reset();
  if (Writer)
    for (const TWin32ClassNameRepl& R : FClsNameRepls) Writer->ClearClassNameOverride(R.Class_);
  FClsNameRepls.clear();
}

TEventHandler* TWin32Traits::GetEventProp(TPersistent* AInstance, PPropInfo APropInfo) {
  if (!AInstance || !APropInfo) return nullptr;
  TMethod M = GetMethodProp(AInstance, APropInfo);
  if (!IsHandlerCode(M)) return nullptr;
  return FModule->FindEventHandlerById(static_cast<Integer>(reinterpret_cast<uintptr_t>(M.Code)));
}

void TWin32Traits::SetEventProp(TPersistent* AInstance, PPropInfo APropInfo,
                                TEventHandler* AEventHandler) {
  TMethod M;
  if (AEventHandler) M.Code = reinterpret_cast<void*>(static_cast<uintptr_t>(AEventHandler->Id));
  SetMethodProp(AInstance, APropInfo, M);
}
