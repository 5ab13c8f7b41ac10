// Saving and loading the whole root, and the designer's clipboard fragments.

#include "model/KVXDsgModule.h"

#include "model/KVXDsgModule_p.h"

// FIXME: stand-ins until the streaming unit lands; each refuses what it cannot do yet.
void TKVXModule::SaveToStream(TStream*, TStreamOriginalFormat) {
  throw EKVXModule("Saving is not available yet.");
}
void TKVXModule::LoadFromStream(TStream*) { throw EKVXModule("Loading is not available yet."); }
void TKVXModule::SaveToFile(const String&, TStreamOriginalFormat) {
  throw EKVXModule("Saving is not available yet.");
}
void TKVXModule::LoadFromFile(const String&) { throw EKVXModule("Loading is not available yet."); }
void TKVXModule::ClipboardSave(TStream*, TList*) {
  throw EKVXModule("Copying is not available yet.");
}
void TKVXModule::ClipboardLoad(TStream*, TComponent*, TReadComponentsProc) {
  throw EKVXModule("Pasting is not available yet.");
}
