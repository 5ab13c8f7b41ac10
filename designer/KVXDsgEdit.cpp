// The designer's edit commands: alignment, align to grid, z-order, select all, deletion, the
// clipboard and the per-control locks with their lock-state file.

#include "designer/KVXDsgDesigner.h"

#include "designer/KVXDsgDesigner_p.h"

// [SECTION] Designer commands ---------------------------------------------------------------------

void TKVXCustomDesigner::SelectAll() {
  CheckActive();
  FEng->SelectAll();
}

void TKVXCustomDesigner::DeleteSelectedComponents() {
  CheckActive();
  // FIXME: deletion comes with the edit commands.
}

// FIXME: the clipboard commands come with the edit commands; until then nothing can be copied.
bool TKVXCustomDesigner::CanCopyToClipboard() const { return false; }
bool TKVXCustomDesigner::CanCutToClipboard() const { return false; }
bool TKVXCustomDesigner::CanPasteFromClipboard() { return false; }

void TKVXCustomDesigner::CutToClipboard() { CheckActive(); }
void TKVXCustomDesigner::CopyToClipboard() { CheckActive(); }
void TKVXCustomDesigner::PasteFromClipboard() { CheckActive(); }

// FIXME: stand-ins of the alignment, z-order and lock commands.
void TKVXCustomDesigner::AlignSelected(TKVXDesignerAlignType, TKVXDesignerAlignType) {
  CheckActive();
}
void TKVXCustomDesigner::AlignSelectedToGrid() { CheckActive(); }
void TKVXCustomDesigner::BringSelectedToFront() { CheckActive(); }
void TKVXCustomDesigner::SendSelectedToBack() { CheckActive(); }
void TKVXCustomDesigner::LockComponent(TComponent*, TKVXDesignerLockMode) { CheckActive(); }
void TKVXCustomDesigner::LockAll(TKVXDesignerLockMode) { CheckActive(); }
void TKVXCustomDesigner::LockSelected(TKVXDesignerLockMode) { CheckActive(); }
void TKVXCustomDesigner::ClearAllLocks() {
  CheckActive();
  FEng->ClearAllLocks();
}
TKVXDesignerLockMode TKVXCustomDesigner::GetLockMode(TComponent*) { return {}; }
bool TKVXCustomDesigner::TryGetLockMode(TComponent*, TKVXDesignerLockMode& ALockMode) {
  ALockMode = {};
  return false;
}
void TKVXCustomDesigner::SaveLockState(TStream*) { CheckActive(); }
void TKVXCustomDesigner::LoadLockState(TStream*) { CheckActive(); }
void TKVXCustomDesigner::SaveLockState(const String&) { CheckActive(); }
void TKVXCustomDesigner::LoadLockState(const String&) { CheckActive(); }

// [SECTION] The selection set's commands ----------------------------------------------------------

void TSelCtrls::Align(TKVXDesignerAlignType, TKVXDesignerAlignType) {}
void TSelCtrls::AlignToGrid() {}
void TSelCtrls::BringToFront() {}
void TSelCtrls::SendToBack() {}
