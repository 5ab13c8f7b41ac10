// The module unit's private surface, shared by its source files. Not part of the API.
#pragma once

#include "model/KVXDsgModule.h"

// The stored names of a clipboard fragment that were given new names while it was read, in
// order of renaming.
class TNameReplaces {
 public:
  void Add(const String& ASourceName, const String& ADestName);
  // Ignoring case, as a string list compares by default; -1 when absent.
  Integer IndexOf(const String& ASourceName) const;
  const String& DestName(Integer AI) const { return FDestNames[static_cast<size_t>(AI)]; }
  void Clear();
  bool Empty() const { return FSourceNames.empty(); }

 private:
  std::vector<String> FSourceNames;
  std::vector<String> FDestNames;
};

// Handed to the reader in place of a stored class it does not know, so that the creation hook
// can ask the host for a frame of that name. Never instantiated.
class TReaderUnknownMark : public TComponent {
  DECLARE_CLASS(TReaderUnknownMark, TComponent)
 public:
  using TComponent::TComponent;
};

// The empty ancestor that embedded frames without a frame module are written against.
class TWriterDummyAncestor : public TComponent {
  DECLARE_CLASS(TWriterDummyAncestor, TComponent)
 public:
  using TComponent::TComponent;
};

// The one shared writing ancestor, made on first use and freed when the program ends.
TComponent* WriterDummyAncestor();

// Raises the assertion error of the unit, naming it as the module unit whichever file raised.
[[noreturn]] void ModuleAssertionFailed(const char* AText, Integer ALine);

// The default handler name of an event of an instance.
String MakeEventHandlerName(TKVXModule* AModule, TPersistent* AInstance, const String& AEventName);
