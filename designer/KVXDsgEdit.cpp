// The designer's edit commands: alignment, align to grid, z-order, select all, deletion, the
// clipboard and the per-control locks with their lock-state file.
//
// [SECTION] Arithmetic and small helpers
// [SECTION] The selection set's commands
// [SECTION] Alignment, z-order, select all and deletion
// [SECTION] Locks
// [SECTION] The lock-state file
// [SECTION] The clipboard

#include "designer/KVXDsgDesigner.h"

#include "designer/KVXDsgDesigner_p.h"

#include "classes/StreamFormat.h"
#include "xml/XMLDoc.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

// [SECTION] Arithmetic and small helpers ----------------------------------------------------------

namespace {

// ANum / ADen (ADen > 0) rounded to the nearest integer, a tie going to the even neighbour.
Integer RoundDivEven(Int64 ANum, Int64 ADen) {
  Int64 Q = ANum / ADen;
  Int64 R = ANum % ADen;
  // C++ division truncates toward zero: put the remainder on the positive side first.
  if (R < 0) {
    R += ADen;
    --Q;
  }
  if (2 * R > ADen || (2 * R == ADen && Q % 2 != 0)) ++Q;
  return static_cast<Integer>(Q);
}

// Position and extent along one axis: Left and Width horizontally, Top and Height vertically.
Integer PosOf(TControl* AControl, bool AHorz) {
  return AHorz ? AControl->GetLeft() : AControl->GetTop();
}
Integer ExtentOf(TControl* AControl, bool AHorz) {
  return AHorz ? AControl->GetWidth() : AControl->GetHeight();
}
// Moves the control along one axis, size kept; true when it moved.
bool SetPosOf(TControl* AControl, bool AHorz, Integer AValue) {
  if (PosOf(AControl, AHorz) == AValue) return false;
  if (AHorz)
    AControl->SetBounds(AValue, AControl->GetTop(), AControl->GetWidth(), AControl->GetHeight());
  else
    AControl->SetBounds(AControl->GetLeft(), AValue, AControl->GetWidth(), AControl->GetHeight());
  return true;
}

// A control's lock joined with those of its direct child controls.
TKVXDesignerLockMode CombinedLockOf(TControl* AControl) {
  TKVXDesignerLockMode Result = LockOf(AControl);
  if (auto* W = dynamic_cast<TWinControl*>(AControl))
    for (Integer I = 0; I < W->GetControlCount(); ++I) Result += LockOf(W->GetControls(I));
  return Result;
}

// Closes a selection-set update bracket when the scope ends, exceptions included.
class TSelUpdate {
 public:
  explicit TSelUpdate(TSelCtrls* ASel) : FSel(ASel) { FSel->BeginUpdate(); }
  ~TSelUpdate() { FSel->EndUpdate(); }
  TSelUpdate(const TSelUpdate&) = delete;
  TSelUpdate& operator=(const TSelUpdate&) = delete;

 private:
  TSelCtrls* FSel;
};

// Frees a TList when the scope ends.
struct TListHolder {
  TList* List = TList::Create();
  ~TListHolder() { List->Free(); }
};

// Frees a stream when the scope ends.
template <class T>
struct TStreamHolder {
  T* Stream;
  explicit TStreamHolder(T* AStream) : Stream(AStream) {}
  ~TStreamHolder() { Stream->Free(); }
  TStreamHolder(const TStreamHolder&) = delete;
  TStreamHolder& operator=(const TStreamHolder&) = delete;
};

// Turns a window's redrawing off for a scope and repaints all of it afterwards. Worth it only
// for many windows at once: every window made, moved or destroyed in a visible parent paints and
// works out the visible parts of all its siblings (1,000 buttons pasted onto a form of 1,000 took
// 11 s instead of 0.15 s), while the repaint afterwards covers the whole window (about 0.5 ms a
// control), which a single control's change would not need.
class TRedrawOff {
 public:
  TRedrawOff(TWinControl* AControl, bool AEnabled)
      : FWnd(AEnabled && AControl && AControl->HandleAllocated() &&
                     IsWindowVisible(AControl->GetHandle())
                 ? AControl->GetHandle()
                 : nullptr) {
    if (FWnd) SendMessage(FWnd, WM_SETREDRAW, FALSE, 0);
  }
  ~TRedrawOff() {
    if (!FWnd) return;
    SendMessage(FWnd, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(FWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  TRedrawOff(const TRedrawOff&) = delete;
  TRedrawOff& operator=(const TRedrawOff&) = delete;

 private:
  HWND FWnd;
};

// A control's alignment held off while many of its children go: each removal would lay out all
// the others again (quadratic in their number); one layout runs at the end, when anything asked
// for it. The controls that stay keep their order, so the layout ends as it would have.
class TAlignOff {
 public:
  explicit TAlignOff(TWinControl* AControl) : FControl(AControl) {
    if (FControl) FControl->DisableAlign();
  }
  // Ends the bracket, laying out once; the destructor only balances the level when unwinding.
  void Done() {
    TWinControl* C = FControl;
    FControl = nullptr;
    if (C) C->EnableAlign();
  }
  ~TAlignOff() {
    if (!FControl) return;
    try {
      FControl->EnableAlign();
    } catch (...) {
      // The error that unwinds is the one to report.
    }
  }
  TAlignOff(const TAlignOff&) = delete;
  TAlignOff& operator=(const TAlignOff&) = delete;

 private:
  TWinControl* FControl;
};

// From this many controls on, a command changes them with redrawing off.
constexpr Integer ManyControls = 100;
// A clipboard fragment of this many bytes holds about that many controls (a button takes 65).
constexpr Int64 ManyControlsBytes = 6144;

}  // namespace

// [SECTION] The selection set's commands ----------------------------------------------------------

void TSelCtrls::Align(TKVXDesignerAlignType AHorzAlign, TKVXDesignerAlignType AVertAlign) {
  TControl* Current = DefControl();
  if (!Current || Current == FRootWinControl) return;
  TWinControl* Container = FDEng->DesignParent(Current);
  ClearNotChildrensOf(Container);
  TSelUpdate Bracket(this);
  for (bool Horz : {true, false}) {
    const TKVXDesignerAlignType Kind = Horz ? AHorzAlign : AVertAlign;
    std::vector<TControl*> L;
    GetControls(L);
    const size_t N = L.size();
    bool Changed = false;
    switch (Kind) {
      case atNoChanges:
        break;
      case atLeftTop: {
        if (N < 2) break;
        Integer V = PosOf(L[0], Horz);
        for (TControl* C : L) V = std::min(V, PosOf(C, Horz));
        for (TControl* C : L) Changed |= SetPosOf(C, Horz, V);
        break;
      }
      case atRightBottom: {
        if (N < 2) break;
        Integer V = PosOf(L[0], Horz) + ExtentOf(L[0], Horz);
        for (TControl* C : L) V = std::max(V, PosOf(C, Horz) + ExtentOf(C, Horz));
        for (TControl* C : L) Changed |= SetPosOf(C, Horz, V - ExtentOf(C, Horz));
        break;
      }
      case atSpaceEqually: {
        if (N < 3) break;
        // Only the positions become equidistant: the far edges are not considered.
        std::stable_sort(L.begin(), L.end(), [Horz](TControl* A, TControl* B) {
          return PosOf(A, Horz) > PosOf(B, Horz);
        });
        const Int64 First = PosOf(L.front(), Horz);
        const Int64 Last = PosOf(L.back(), Horz);
        for (size_t I = 1; I + 1 < N; ++I) {
          const Integer Step =
              RoundDivEven(static_cast<Int64>(I) * (Last - First), static_cast<Int64>(N - 1));
          Changed |= SetPosOf(L[I], Horz, static_cast<Integer>(First) + Step);
        }
        break;
      }
      case atCenter: {
        if (N < 2) break;
        // The earliest selected control is the reference.
        const Integer Mid = PosOf(L[0], Horz) + ExtentOf(L[0], Horz) / 2;
        for (TControl* C : L) Changed |= SetPosOf(C, Horz, Mid - ExtentOf(C, Horz) / 2);
        break;
      }
      case atCenterInWindow: {
        if (N < 1 || !Container) break;
        // The container's outer size, not its client size.
        const Integer Mid = (Horz ? Container->GetWidth() : Container->GetHeight()) / 2;
        for (TControl* C : L) Changed |= SetPosOf(C, Horz, Mid - ExtentOf(C, Horz) / 2);
        break;
      }
    }
    if (Changed) FDEng->Modified();
  }
  UpdateAllHandles();
}

void TSelCtrls::AlignToGrid() {
  TKVXDesignerGrid* Grid = FDEng->GetDesigner()->GetGrid();
  const Integer XStep = Grid->GetXStep();
  const Integer YStep = Grid->GetYStep();
  std::vector<TControl*> L;
  GetControls(L);
  for (TControl* C : L) {
    if (C == FRootWinControl || !FDEng->IsSelectable(C)) continue;
    const Integer Left = XStep * RoundDivEven(C->GetLeft(), XStep);
    const Integer Top = YStep * RoundDivEven(C->GetTop(), YStep);
    C->SetBounds(Left, Top, C->GetWidth(), C->GetHeight());
    FDEng->Modified();
  }
}

void TSelCtrls::BringToFront() {
  std::vector<TControl*> L;
  GetControls(L);
  for (TControl* C : L)
    if (C != FRootWinControl) C->BringToFront();
  // A marker has no parent control: its window goes to the top with the markers' update.
  FDEng->UpdateAllMarkers();
  FDEng->Modified();
}

void TSelCtrls::SendToBack() {
  std::vector<TControl*> L;
  GetControls(L);
  for (TControl* C : L)
    if (C != FRootWinControl && !FDEng->IsMarker(C)) C->SendToBack();
  // Markers stay above the controls.
  FDEng->UpdateAllMarkers();
  FDEng->Modified();
}

// [SECTION] Alignment, z-order, select all and deletion -------------------------------------------

void TKVXCustomDesigner::AlignSelected(TKVXDesignerAlignType AHorzAlign,
                                       TKVXDesignerAlignType AVertAlign) {
  CheckActive();
  FEng->GetSelCtrls()->Align(AHorzAlign, AVertAlign);
}

void TKVXCustomDesigner::AlignSelectedToGrid() {
  CheckActive();
  FEng->GetSelCtrls()->AlignToGrid();
}

void TKVXCustomDesigner::BringSelectedToFront() {
  CheckActive();
  FEng->GetSelCtrls()->BringToFront();
}

void TKVXCustomDesigner::SendSelectedToBack() {
  CheckActive();
  FEng->GetSelCtrls()->SendToBack();
}

void TKVXCustomDesigner::SelectAll() {
  CheckActive();
  FEng->SelectAll();
}

void TKVXCustomDesigner::DeleteSelectedComponents() {
  CheckActive();
  FEng->CancelDrag();
  TSelCtrls* Sel = FEng->GetSelCtrls();
  TWinControl* Root = FEng->GetRootControl();
  if (Sel->Count() == 0 || (Sel->Count() == 1 && Sel->Items(0) == Root)) return;
  {
    TSelUpdate Bracket(Sel);
    std::vector<TControl*> Locked;
    for (Integer I = 0; I < Sel->Count(); ++I) {
      TControl* C = Sel->Items(I);
      if (C != Root && CombinedLockOf(C).Contains(lmNoDelete)) Locked.push_back(C);
    }
    if (Locked.size() == 1)
      throw EKVXDesigner(Format(
          "Component '%s' or one of its childrens can not\r\nbe deleted because they are locked",
          {FEng->ComponentOf(Locked[0])->GetName()}));
    if (Locked.size() > 1)
      throw EKVXDesigner("Some components are locked. Can not delete components");
    TRedrawOff Quiet(Root, Sel->Count() >= ManyControls);
    TAlignOff Layout(Root);
    // Freeing a component takes it, its children and its marker out of the set through the
    // removal notices, so the index is brought back inside the set after each one.
    for (Integer I = Sel->Count() - 1; I >= 0;) {
      TControl* C = Sel->Items(I);
      if (C != Root) FEng->ComponentOf(C)->Free();
      --I;
      if (I > Sel->Count() - 1) I = Sel->Count() - 1;
    }
    Layout.Done();
  }
  FEng->Modified();
}

// [SECTION] Locks ---------------------------------------------------------------------------------

namespace {

// The lock set of a control (its design information's low word; the high word is left alone).
void StoreLock(TEngine* AEng, TControl* AControl, TKVXDesignerLockMode ALockMode) {
  if (AControl == AEng->GetRootControl() || !AEng->IsSelectable(AControl)) return;
  const auto Info = static_cast<uint32_t>(AControl->GetDesignInfo());
  AControl->SetDesignInfo(static_cast<LongInt>((Info & 0xFFFF0000u) |
                                               static_cast<uint32_t>(ALockMode.Bits() & 0xFFFF)));
  TSelCtrls* Sel = AEng->GetSelCtrls();
  const Integer I = Sel->IndexOf(AControl);
  if (I >= 0) Sel->UpdateHandles(I);
}

// Every component P owns, and those of its inline frames, loses its lock.
void ClearLocksOf(TEngine* AEng, TComponent* AOwner) {
  for (Integer I = 0; I < AOwner->GetComponentCount(); ++I) {
    TComponent* C = AOwner->GetComponents(I);
    if (TControl* D = AEng->ControlOf(C)) StoreLock(AEng, D, {});
    if (IsInlineFrame(C)) ClearLocksOf(AEng, C);
  }
}

}  // namespace

void TKVXCustomDesigner::LockComponent(TComponent* AComponent, TKVXDesignerLockMode ALockMode) {
  CheckActive();
  StoreLock(FEng, FEng->RequireControlOf(AComponent), ALockMode);
}

void TKVXCustomDesigner::LockAll(TKVXDesignerLockMode ALockMode) {
  CheckActive();
  TWinControl* Root = FEng->GetRootControl();
  for (Integer I = 0; I < Root->GetComponentCount(); ++I) {
    TComponent* C = Root->GetComponents(I);
    if (FEng->ControlOf(C)) LockComponent(C, ALockMode);
  }
}

void TKVXCustomDesigner::LockSelected(TKVXDesignerLockMode ALockMode) {
  CheckActive();
  TListHolder L;
  FSelection->GetComps(L.List);
  for (Integer I = 0; I < L.List->GetCount(); ++I)
    LockComponent(static_cast<TComponent*>(static_cast<TPersistent*>(L.List->Get(I))), ALockMode);
}

void TKVXCustomDesigner::ClearAllLocks() {
  CheckActive();
  FEng->ClearAllLocks();
}

// Markers and the components of inline frames included, at activation as on request.
void TEngine::ClearAllLocks() { ClearLocksOf(this, FRoot); }

TKVXDesignerLockMode TKVXCustomDesigner::GetLockMode(TComponent* AComponent) {
  if (!FActive) return {};
  return LockOf(FEng->RequireControlOf(AComponent));
}

bool TKVXCustomDesigner::TryGetLockMode(TComponent* AComponent, TKVXDesignerLockMode& ALockMode) {
  ALockMode = {};
  if (!FActive) return false;
  TControl* C = FEng->ControlOf(AComponent);
  if (!C) return false;
  ALockMode = LockOf(C);
  return true;
}

// [SECTION] The lock-state file -------------------------------------------------------------------

namespace {

// The attribute of each lock item, in item order.
constexpr const char* LockItemNames[] = {"nomove",  "noresize", "nodelete", "noinsertin", "nocopy",
                                         "custom1", "custom2",  "custom3",  "custom4",    "custom5",
                                         "custom6", "custom7",  "custom8"};
constexpr Integer LockItemCount = sizeof(LockItemNames) / sizeof(LockItemNames[0]);

// Some component owned by AOwner, directly or through nested inline frames, has a lock.
bool HasLockedIn(TEngine* AEng, TComponent* AOwner) {
  for (Integer I = 0; I < AOwner->GetComponentCount(); ++I) {
    TComponent* C = AOwner->GetComponents(I);
    TControl* D = AEng->ControlOf(C);
    if (D && !LockOf(D).Empty()) return true;
    if (IsInlineFrame(C) && HasLockedIn(AEng, C)) return true;
  }
  return false;
}

void SaveLocksOf(TKVXCustomDesigner* ADesigner, TEngine* AEng, TComponent* AOwner, TXMLNode AElem) {
  for (Integer I = 0; I < AOwner->GetComponentCount(); ++I) {
    TComponent* C = AOwner->GetComponents(I);
    const bool HasLocked = IsInlineFrame(C) && HasLockedIn(AEng, C);
    TKVXDesignerLockMode Mode;
    const bool Own = ADesigner->TryGetLockMode(C, Mode) && !Mode.Empty();
    if (!Own && !HasLocked) continue;
    TXMLNode E = AElem.AddChild("component");
    E.SetAttribute("name", C->GetName());
    for (Integer K = 0; K < LockItemCount; ++K)
      if (Mode.Contains(static_cast<TKVXDesignerLockModeItem>(K)))
        E.SetAttribute(LockItemNames[K], "true");
    if (HasLocked) SaveLocksOf(ADesigner, AEng, C, E);
  }
}

struct TLockEntry {
  TComponent* Component;
  TKVXDesignerLockMode Mode;
};

// Reads the whole tree into entries first, so that a fault anywhere in the file changes no lock.
void ReadLocksOf(TEngine* AEng, TComponent* AOwner, TXMLNode AElem,
                 std::vector<TLockEntry>& AResult) {
  for (int I = 0; I < AElem.ChildCount(); ++I) {
    TXMLNode E = AElem.Child(I);
    if (E.NodeName() != "component" || !E.HasAttribute("name")) continue;
    TComponent* C = AOwner->FindComponent(E.GetAttribute("name"));
    if (!C) continue;
    TKVXDesignerLockMode Mode;
    for (Integer K = 0; K < LockItemCount; ++K)
      if (E.GetBoolAttribute(LockItemNames[K], false))
        Mode.Include(static_cast<TKVXDesignerLockModeItem>(K));
    // A component without a visual representation is refused here, before any lock changes.
    AEng->RequireControlOf(C);
    AResult.push_back({C, Mode});
    if (IsInlineFrame(C)) ReadLocksOf(AEng, C, E, AResult);
  }
}

}  // namespace

void TKVXCustomDesigner::SaveLockState(TStream* AStream) {
  CheckActive();
  TXMLDocument* Doc = TXMLDocument::Create();
  try {
    Doc->CreateDocument("locklist");
    SaveLocksOf(this, FEng, FEng->GetRootControl(), Doc->DocumentElement());
    Doc->SaveToStream(*AStream);
  } catch (...) {
    Doc->Free();
    throw;
  }
  Doc->Free();
}

void TKVXCustomDesigner::LoadLockState(TStream* AStream) {
  CheckActive();
  std::vector<TLockEntry> Entries;
  TXMLDocument* Doc = TXMLDocument::Create();
  try {
    Doc->LoadFromStream(*AStream);
    // The document element's name is not examined.
    ReadLocksOf(FEng, FEng->GetRootControl(), Doc->DocumentElement(), Entries);
  } catch (...) {
    Doc->Free();
    throw;
  }
  Doc->Free();
  for (const TLockEntry& E : Entries) LockComponent(E.Component, E.Mode);
}

void TKVXCustomDesigner::SaveLockState(const String& AFileName) {
  CheckActive();
  // A new file replaces the old one only once it is complete.
  SaveStreamToFileSafely(AFileName, [this](TStream& ADest) { SaveLockState(&ADest); });
}

void TKVXCustomDesigner::LoadLockState(const String& AFileName) {
  CheckActive();
  TStreamHolder<TFileStream> F(TFileStream::Create(AFileName, fmOpenRead | fmShareDenyWrite));
  LoadLockState(F.Stream);
}

// [SECTION] The clipboard -------------------------------------------------------------------------

namespace {

// Holds the clipboard open for a scope.
class TClipboardScope {
 public:
  explicit TClipboardScope(HWND AOwner) : FOpen(OpenClipboard(AOwner) != FALSE) {}
  ~TClipboardScope() {
    if (FOpen) CloseClipboard();
  }
  TClipboardScope(const TClipboardScope&) = delete;
  TClipboardScope& operator=(const TClipboardScope&) = delete;
  bool IsOpen() const { return FOpen; }

 private:
  bool FOpen;
};

HWND ClipboardOwnerWnd(TEngine* AEng) {
  TCustomForm* F = AEng->GetForm();
  return F && F->HandleAllocated() ? F->GetHandle() : nullptr;
}

// A movable, shareable block holding exactly ASize bytes of AData; freed again on failure.
HGLOBAL MakeBlock(const void* AData, size_t ASize) {
  HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, ASize);
  if (!H) throw EKVXDesigner("Out of memory while copying to the clipboard");
  void* P = GlobalLock(H);
  if (!P) {
    GlobalFree(H);
    throw EKVXDesigner("Out of memory while copying to the clipboard");
  }
  if (ASize) std::memcpy(P, AData, ASize);
  GlobalUnlock(H);
  return H;
}

// The whole block of AFormat (its size as the block reports it); false when there is none.
bool ReadBlock(UINT AFormat, String& AResult) {
  HANDLE H = GetClipboardData(AFormat);
  if (!H) return false;
  const SIZE_T Size = GlobalSize(H);
  const void* P = GlobalLock(H);
  if (!P && Size) return false;
  AResult.assign(static_cast<const char*>(P), Size);
  GlobalUnlock(H);
  return true;
}

// The plain text of the clipboard up to its terminating zero; false when it holds none.
bool ReadClipboardText(String& AText) {
  if (!IsClipboardFormatAvailable(CF_TEXT) || !ReadBlock(CF_TEXT, AText)) return false;
  const size_t Zero = AText.find('\0');
  if (Zero != String::npos) AText.resize(Zero);
  return true;
}

bool IsTextForm(const String& AText) {
  TStreamHolder<TMemoryStream> M(TMemoryStream::Create());
  M.Stream->Write(AText.data(), static_cast<Int64>(AText.size()));
  M.Stream->SetPosition(0);
  const TStreamOriginalFormat F = TestStreamFormat(M.Stream);
  return F == sofText || F == sofUTF8Text;
}

// The text form of a fragment: each component record converted, one after another.
String FragmentToText(TMemoryStream* AFragment) {
  TStreamHolder<TMemoryStream> Out(TMemoryStream::Create());
  AFragment->SetPosition(0);
  const Int64 Size = AFragment->GetSize();
  while (AFragment->GetPosition() < Size) {
    const auto* Bytes = static_cast<const Byte*>(AFragment->GetMemory());
    // The end-of-list byte closes the fragment.
    if (Bytes[AFragment->GetPosition()] == 0) break;
    ObjectBinaryToText(AFragment, Out.Stream);
  }
  return String(static_cast<const char*>(Out.Stream->GetMemory()),
                static_cast<size_t>(Out.Stream->GetSize()));
}

// A fragment from its text form: each object converted back, then the end-of-list byte.
void TextToFragment(const String& AText, TMemoryStream* AFragment) {
  TStreamHolder<TMemoryStream> In(TMemoryStream::Create());
  In.Stream->Write(AText.data(), static_cast<Int64>(AText.size()));
  In.Stream->SetPosition(0);
  const auto AtEnd = [&]() {
    const Int64 Size = In.Stream->GetSize();
    const auto* Bytes = static_cast<const Byte*>(In.Stream->GetMemory());
    Int64 P = In.Stream->GetPosition();
    while (P < Size && (Bytes[P] == ' ' || Bytes[P] == '\t' || Bytes[P] == '\r' ||
                        Bytes[P] == '\n' || Bytes[P] == 0))
      ++P;
    return P >= Size;
  };
  while (!AtEnd()) ObjectTextToBinary(In.Stream, AFragment);
  const Byte EndOfList = 0;
  AFragment->Write(&EndOfList, 1);
}

// A reading error says what the user was doing: "Stream read error" alone names no command.
String PasteErrorMessage(const Exception& AError) {
  return "Cannot paste from the clipboard: " + AError.Message();
}

// Places each top-level component a paste reads and selects it.
class TPastePlacer {
 public:
  explicit TPastePlacer(TEngine* AEng) : FEng(AEng) {}
  void Placed(TComponent* AComponent);

 private:
  using TPlace = std::pair<Integer, Integer>;
  struct TPlaceHash {
    size_t operator()(const TPlace& A) const {
      return std::hash<Int64>()(static_cast<Int64>(A.first) << 32 ^
                                static_cast<uint32_t>(A.second));
    }
  };
  // The places taken in one container: its child controls (the root's markers too) as they
  // were when the paste first came to it, and the pasted ones as they are placed. A thousand
  // pasted controls would otherwise each look through all their siblings at every step.
  struct TTaken {
    std::unordered_map<TPlace, Integer, TPlaceHash> Count;
  };
  TTaken& TakenIn(TWinControl* AParent, TControl* AExcept);
  TEngine* FEng;
  std::unordered_map<TWinControl*, TTaken> FTaken;
};

TPastePlacer::TTaken& TPastePlacer::TakenIn(TWinControl* AParent, TControl* AExcept) {
  auto It = FTaken.find(AParent);
  if (It != FTaken.end()) return It->second;
  TTaken& T = FTaken[AParent];
  for (Integer I = 0; I < AParent->GetControlCount(); ++I) {
    TControl* C = AParent->GetControls(I);
    if (C != AExcept) ++T.Count[{C->GetLeft(), C->GetTop()}];
  }
  if (AParent == FEng->GetRootControl())
    for (TNonvisualControl* M : FEng->GetMarkers())
      if (M != AExcept) ++T.Count[{M->GetLeft(), M->GetTop()}];
  return T;
}

void TPastePlacer::Placed(TComponent* AComponent) {
  TControl* D = FEng->ControlOf(AComponent);
  if (!D || !FEng->IsSelectable(D)) return;
  auto* Marker = FEng->IsMarker(D) ? static_cast<TNonvisualControl*>(D) : nullptr;
  if (Marker) Marker->UpdateMarker();
  Integer X = D->GetLeft();
  Integer Y = D->GetTop();
  if (TWinControl* K = FEng->DesignParent(D)) {
    const Integer MaxX = K->GetWidth() - D->GetWidth();
    const Integer MaxY = K->GetHeight() - D->GetHeight();
    X = std::min(X, MaxX);
    Y = std::min(Y, MaxY);
    TTaken& Taken = TakenIn(K, D);
    const auto Occupied = [&Taken](Integer AX, Integer AY) {
      auto It = Taken.Count.find({AX, AY});
      return It != Taken.Count.end() && It->second > 0;
    };
    // A copy steps diagonally away from what sits at its place, inside the container.
    while (Occupied(X, Y)) {
      const Integer NX = std::min(X + FEng->GetDesigner()->GetGrid()->GetXStep(), MaxX);
      const Integer NY = std::min(Y + FEng->GetDesigner()->GetGrid()->GetYStep(), MaxY);
      if (NX == X && NY == Y) break;
      X = NX;
      Y = NY;
    }
    ++Taken.Count[{X, Y}];
  }
  D->SetBounds(X, Y, D->GetWidth(), D->GetHeight());
  if (Marker) Marker->UpdateMarker();
  FEng->GetSelCtrls()->Add(D);
}

// Whether the selection holds something besides the root, and none of the current control's
// selected siblings has an item of AForbidden in its combined lock.
bool SelectionMayLeave(TEngine* AEng, TKVXDesignerLockMode AForbidden) {
  TSelCtrls* Sel = AEng->GetSelCtrls();
  TWinControl* Root = AEng->GetRootControl();
  if (Sel->Count() == 0 || (Sel->Count() == 1 && Sel->Items(0) == Root)) return false;
  TWinControl* Parent = AEng->DesignParent(Sel->DefControl());
  for (Integer I = 0; I < Sel->Count(); ++I) {
    TControl* C = Sel->Items(I);
    if (C == Root || AEng->DesignParent(C) != Parent) continue;
    if (!(CombinedLockOf(C) * AForbidden).Empty()) return false;
  }
  return true;
}

}  // namespace

bool TKVXCustomDesigner::CanCopyToClipboard() const {
  return FActive && FClipboardOptions.Contains(dcoCopy) && SelectionMayLeave(FEng, {lmNoCopy});
}

bool TKVXCustomDesigner::CanCutToClipboard() const {
  return FActive && FClipboardOptions.Contains(dcoCut) &&
         SelectionMayLeave(FEng, {lmNoCopy, lmNoDelete});
}

namespace {

// Where a paste puts its components: the current container or the root; nil when the current
// component has none.
TWinControl* PasteTarget(TEngine* AEng) {
  TComponent* Current = AEng->DefComp();
  if (!Current) return AEng->GetRootControl();
  if (auto* W = dynamic_cast<TWinControl*>(Current))
    if (!AEng->IsMarker(W) && W->GetControlStyle().Contains(csAcceptsControls)) return W;
  return AEng->FindContainer(AEng->RequireControlOf(Current), true);
}

}  // namespace

bool TKVXCustomDesigner::CanPasteFromClipboard() {
  if (!FActive || !FClipboardOptions.Contains(dcoPaste)) return false;
  if (FEng->DefComp()) {
    TWinControl* Target = PasteTarget(FEng);
    if (!Target || LockOf(Target).Contains(lmNoInsertIn)) return false;
  }
  if (IsClipboardFormatAvailable(ClipboardFormatId())) return true;
  // Plain text counts only when it is the text form of a component stream.
  if (!IsClipboardFormatAvailable(CF_TEXT)) return false;
  TClipboardScope Clip(ClipboardOwnerWnd(FEng));
  String Text;
  return Clip.IsOpen() && ReadClipboardText(Text) && IsTextForm(Text);
}

namespace {

// Writes the current control's selected siblings to the clipboard in both forms; false when no
// control was left to copy.
bool CopySelection(TKVXCustomDesigner* ADesigner, TEngine* AEng) {
  const UINT Format = ADesigner->ClipboardFormatId();
  TSelCtrls* Sel = AEng->GetSelCtrls();
  Sel->ClearNotChildrensOf(AEng->DesignParent(AEng->ControlOf(AEng->DefComp())));
  if (Sel->Count() == 0) return false;
  TStreamHolder<TMemoryStream> M(TMemoryStream::Create());
  {
    TListHolder L;
    Sel->GetComps(L.List);
    ADesigner->GetModule()->ClipboardSave(M.Stream, L.List);
  }
  // Both forms are made before the clipboard is touched: a failure leaves it as it was.
  const String Text = FragmentToText(M.Stream);
  TClipboardScope Clip(ClipboardOwnerWnd(AEng));
  if (!Clip.IsOpen()) throw EKVXDesigner("Cannot open clipboard");
  EmptyClipboard();
  HGLOBAL Block = MakeBlock(M.Stream->GetMemory(), static_cast<size_t>(M.Stream->GetSize()));
  if (!SetClipboardData(Format, Block)) {
    GlobalFree(Block);
    throw EKVXDesigner("Cannot put the components on the clipboard");
  }
  // The same components as plain text, for text editors; the registered format stays primary.
  HGLOBAL TextBlock = MakeBlock(Text.c_str(), Text.size() + 1);
  if (!SetClipboardData(CF_TEXT, TextBlock)) GlobalFree(TextBlock);
  return true;
}

}  // namespace

void TKVXCustomDesigner::CopyToClipboard() {
  CheckActive();
  if (CanCopyToClipboard()) CopySelection(this, FEng);
}

void TKVXCustomDesigner::CutToClipboard() {
  CheckActive();
  if (!CanCutToClipboard()) return;
  // The cut copies whether or not copying is offered on its own: deleting what did not reach the
  // clipboard would lose it.
  if (CopySelection(this, FEng)) DeleteSelectedComponents();
}

void TKVXCustomDesigner::PasteFromClipboard() {
  CheckActive();
  if (!CanPasteFromClipboard()) return;
  const UINT Format = ClipboardFormatId();
  String Data;
  String Text;
  bool Binary = false;
  {
    TClipboardScope Clip(ClipboardOwnerWnd(FEng));
    if (!Clip.IsOpen()) throw EKVXDesigner("Cannot open clipboard");
    Binary = ReadBlock(Format, Data);
    if (!Binary && !ReadClipboardText(Text)) return;
  }
  TStreamHolder<TMemoryStream> M(TMemoryStream::Create());
  if (Binary) {
    M.Stream->Write(Data.data(), static_cast<Int64>(Data.size()));
  } else {
    if (!IsTextForm(Text)) return;
    // Converted in full before the root is touched: damaged text changes nothing.
    try {
      TextToFragment(Text, M.Stream);
    } catch (const Exception& E) {
      throw EKVXDesigner(PasteErrorMessage(E));
    }
  }
  M.Stream->SetPosition(0);
  TWinControl* Target = PasteTarget(FEng);
  if (!Target) Target = FEng->GetRootControl();
  TSelCtrls* Sel = FEng->GetSelCtrls();
  std::vector<TControl*> Before;
  Sel->GetControls(Before);
  TPastePlacer Placer(FEng);
  try {
    // A big paste fills the target with its redrawing off; the handles are made before it shows
    // again, for the same reason.
    TRedrawOff Quiet(Target, M.Stream->GetSize() >= ManyControlsBytes);
    TSelUpdate Bracket(Sel);
    Sel->Clear();
    FModule->ClipboardLoad(M.Stream, Target,
                           TReadComponentsProc::Bind<&TPastePlacer::Placed>(&Placer));
  } catch (const Exception& E) {
    // The module freed what it had read; the selection is given back as it was.
    {
      TSelUpdate Bracket(Sel);
      Sel->Clear();
      for (TControl* C : Before)
        if (FEng->IsSelectable(C)) Sel->Add(C);
    }
    FEng->UpdateAllComponents();
    throw EKVXDesigner(PasteErrorMessage(E));
  }
  FEng->UpdateAllComponents();
  FEng->Modified();
}
