// How a module stores event references: a handler's id in the code part of the event property,
// names resolved through the reader's method lookup, and root-owned handlers made writable by
// name through a published-method table of the root's class installed for the write.
#pragma once

#include "model/KVXDsgModule.h"

// A class written under another name until the outermost write ends.
struct TWin32ClassNameRepl {
  TClass Class_ = nullptr;
  String OriginName;
  // At most 255 characters.
  String CurName;
};

class TWin32Traits : public IModuleTraits {
  DECLARE_CLASS(TWin32Traits, IModuleTraits)
 public:
  explicit TWin32Traits(TKVXModule* AModule);

  // TObject overrides
  void Destroy() override;

  // IModuleTraits overrides
  void ClearEventHandlers(TComponent* AOwner) override;
  void MarkEventHandlers() override;
  void ReplaceClassName(TClass AClass, const String& ANewName) override;
  void BeforeRead(Integer ALevel, TReader* AReader) override;
  void AfterRead(Integer ALevel) override;
  void BeforeWrite(Integer ALevel, TWriter* AWriter) override;
  void AfterWrite(Integer ALevel) override;
  TEventHandler* GetEventProp(TPersistent* AInstance, PPropInfo APropInfo) override;
  void SetEventProp(TPersistent* AInstance, PPropInfo APropInfo,
                    TEventHandler* AEventHandler) override;

  TKVXModule* GetModule() const { return FModule; }
  // The replacements of the write in progress, in the order they were made.
  const std::vector<TWin32ClassNameRepl>& GetClassNameRepls() const { return FClsNameRepls; }

 private:
  void ReaderFindMethod(TReader* AReader, const String& AMethodName, void*& AAddress, bool& AError);

  TKVXModule* FModule;
  // The class whose table was replaced, the table it had, and the one installed for the write.
  TClass FTblClass = nullptr;
  const TMethodTable* FOldTbl = nullptr;
  std::unique_ptr<TMethodTable> FMdTbl;
  std::vector<TWin32ClassNameRepl> FClsNameRepls;
  // The writers of the open write brackets, outermost first: a replacement holds for all.
  std::vector<TWriter*> FWriters;
};
