// The editor-utilities service: reference counting and the base unique-name rule.

#include "model/KVXInsEditorUtils.h"

#include "rtl/TypInfo.h"

#include <memory>

DEFINE_CLASS(TKVXEditorUtils, "KVXInsEditorUtils") {}

void TKVXEditorUtils::SetObjects(const std::vector<TPersistent*>& AObjects) {
  struct TListFree {
    void operator()(TList* AList) const { AList->Free(); }
  };
  const std::unique_ptr<TList, TListFree> List(TList::Create());
  List->SetCapacity(static_cast<Integer>(AObjects.size()));
  for (TPersistent* Obj : AObjects) List->Add(Obj);
  SetObjects(List.get());
}

String TKVXEditorUtils::GetUniqueCompName(TComponent* AComp) {
  Assert(AComp != nullptr && AComp->GetOwner() != nullptr, "Component has no owner.");
  TComponent* Owner = AComp->GetOwner();
  String Base = AComp->ClassName();
  if (Base.size() > 1 && (Base[0] == 'T' || Base[0] == 't')) Base.erase(0, 1);
  // The owner's name index makes each probe cheap; editor windows name one component at a time.
  for (Integer N = 1;; ++N) {
    String Name = Format("%s%d", {Base, N});
    if (!Owner->FindComponent(Name)) return Name;
  }
}

TKVXEditorUtils* TKVXEditorUtils::AddRef() {
  ++FRefCounter;
  return this;
}

void TKVXEditorUtils::Release(bool AReset) {
  if (AReset) FIsReset = true;
  if (--FRefCounter <= 0) Free();
}
