// Markers of the components that have no visual representation of their own: a small square
// with the icon of the component's class and, optionally, its name underneath. A marker stands in
// for its component everywhere on the design surface.
//
// [SECTION] The marker's caption
// [SECTION] TNonvisualControl
// [SECTION] The engine's markers

#include "designer/KVXDsgDesigner_p.h"

#include "graphics/Bitmap.h"
#include "graphics/ImgList.h"

// [SECTION] The marker's caption ------------------------------------------------------------------

TNonvisualControlLabel::TNonvisualControlLabel(TComponent* AOwner, TNonvisualControl* AControl)
    : TCustomControl(AOwner), FControl(AControl) {
  // Paint fills the whole client area itself, so the label can declare itself opaque.
  FControlStyle = TControlStyle{csOpaque};
  SetBounds(0, 0, 30, 12);
}

void TNonvisualControlLabel::WndProc(TMessage& Message) {
  TEngine* Eng = FControl ? FControl->GetEngine() : nullptr;
  if (Eng && Eng->IsDesignMsg(this, Message)) return;
  inherited::WndProc(Message);
}

// Measures the text on the canvas of a temporary bitmap, so the label needs no window of its own
// yet. The text is a parameter because Renaming passes a name that may differ from the one the
// component still reports.
void TNonvisualControlLabel::UpdateLabel(const String& AText) {
  TEngine* Eng = FControl->GetEngine();
  if (!Eng) return;
  TKVXCustomDesigner* D = Eng->GetDesigner();
  TBitmap* Measure = TBitmap::Create();
  TSize Size{};
  try {
    Measure->GetCanvas()->GetFont()->Assign(D->GetComponentCaptionsFont());
    Size = Measure->GetCanvas()->TextExtent(AText);
  } catch (...) {
    Measure->Free();
    throw;
  }
  Measure->Free();
  // Centres the caption under the marker. A caption 80 wide below a marker 28 wide at Left 100
  // starts at 100 - (80 - 28) / 2 = 74 and ends at 154, so both have their middle at 114.
  SetBounds(FControl->GetLeft() - (Size.cx - FControl->GetWidth()) / 2,
            FControl->GetTop() + D->GetNonvisualComponentHeight(), Size.cx, Size.cy);
  Invalidate();
}

void TNonvisualControlLabel::Paint() {
  TCanvas* C = GetCanvas();
  C->GetBrush()->SetColor(clBtnFace);
  C->GetBrush()->SetStyle(bsSolid);
  TRect R = GetClientRect();
  C->FillRect(R);
  if (TEngine* Eng = FControl->GetEngine())
    C->GetFont()->Assign(Eng->GetDesigner()->GetComponentCaptionsFont());
  C->GetBrush()->SetStyle(bsClear);
  C->TextRect(R, 0, 0, FControl->GetComponent() ? FControl->GetComponent()->GetName() : String());
}

// [SECTION] TNonvisualControl ---------------------------------------------------------------------

TNonvisualControl::TNonvisualControl(TEngine* ADEng, TComponent* AComponent)
    : TCustomControl(nullptr), FDEng(ADEng), FComponent(AComponent) {
  SetColor(clBtnFace);
  // FindContainer looks for this style when it picks the control that takes children, and a marker
  // must not be picked.
  FControlStyle.Exclude(csAcceptsControls);
  FControlStyle.Include(csOpaque);
}

// The label has to exist before UpdateMarker runs, because PlaceCaption uses it without a test.
// FreeNotification makes the component report its own destruction to Notification, and the entry
// in FNonvisualControls is what FindMarker searches.
void TNonvisualControl::AfterConstruction() {
  inherited::AfterConstruction();
  FLabel = TNonvisualControlLabel::Create(nullptr, this);
  FComponent->FreeNotification(this);
  FDEng->FNonvisualControls.push_back(this);
  UpdateMarker();
}

void TNonvisualControl::Destroy() {
  if (FComponent) FComponent->RemoveFreeNotification(this);
  if (FDEng) {
    // DestroyAllMarkers loops until this list is empty, so it ends because a marker takes itself
    // out here.
    auto& L = FDEng->FNonvisualControls;
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
    // A selected marker leaves the selection with its component.
    if (TSelCtrls* Sel = FDEng->GetSelCtrls()) Sel->Remove(this);
  }
  // The label was created without an owner, so the marker has to free it.
  FreeAndNil(FLabel);
  inherited::Destroy();
}

void TNonvisualControl::WndProc(TMessage& Message) {
  if (FDEng && FDEng->IsDesignMsg(this, Message)) return;
  inherited::WndProc(Message);
}

// FComponent is cleared before Free so that Destroy does not call back into a component that is
// already going away. Nothing may touch the marker after Free.
void TNonvisualControl::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FComponent) {
    FComponent = nullptr;
    Free();
  }
}

// Ignores the requested size: a marker has the designer's fixed dimensions. The position is also
// the component's stored design position, so moving the marker is what updates DesignInfo.
void TNonvisualControl::SetBounds(Integer ALeft, Integer ATop, Integer, Integer) {
  // Called by the control's own construction before the marker is complete.
  if (!FDEng || !FLabel) {
    inherited::SetBounds(ALeft, ATop, 28, 28);
    return;
  }
  TKVXCustomDesigner* D = FDEng->GetDesigner();
  // DesignInfo keeps 16 bits per coordinate. A negative value becomes 0 and a larger one keeps its
  // low 16 bits, so 65546 becomes 10.
  const Integer L = std::max(0, ALeft) & 0xFFFF;
  const Integer T = std::max(0, ATop) & 0xFFFF;
  inherited::SetBounds(L, T, D->GetNonvisualComponentWidth(), D->GetNonvisualComponentHeight());
  if (FComponent) {
    FLabel->UpdateLabel(FComponent->GetName());
    // Left goes into the low word and Top into the high word: Left 40 and Top 24 give 24 * 65536 +
    // 40 = 1572904. UpdateMarker unpacks the same layout.
    FComponent->SetDesignInfo(
        static_cast<LongInt>(static_cast<uint32_t>(T) << 16 | static_cast<uint32_t>(L)));
  }
  if (TWinControl* Root = FDEng->GetRootControl()) Root->Invalidate();
}

// A null handle just detaches the marker, and PlaceCaption then detaches the caption as well. With
// a real handle the window is created, shown and raised without taking the activation.
void TNonvisualControl::SetParentHandle(HWND AHandle) {
  SetParentWindow(AHandle);
  if (AHandle) {
    HandleNeeded();
    SetWindowPos(GetHandle(), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  PlaceCaption();
}

// The caption's window becomes a sibling of the marker's, not its child, because it lies below the
// marker and may be wider, and a child would be clipped to the marker's area.
void TNonvisualControl::PlaceCaption() {
  if (FDEng->GetDesigner()->GetShowComponentCaptions() && GetParentWindow()) {
    FLabel->SetParentWindow(GetParentWindow());
    FLabel->HandleNeeded();
    SetWindowPos(FLabel->GetHandle(), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else {
    FLabel->SetParentWindow(nullptr);
  }
}

// Puts the marker where DesignInfo says. The unsigned cast keeps the shift from spreading a sign
// bit when Top is above 32767, and the two zeros are sizes that SetBounds ignores.
void TNonvisualControl::UpdateMarker() {
  if (GetParentWindow() && HandleAllocated())
    SetWindowPos(GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  PlaceCaption();
  const auto Info = static_cast<uint32_t>(FComponent->GetDesignInfo());
  SetBounds(static_cast<Integer>(Info & 0xFFFF), static_cast<Integer>(Info >> 16), 0, 0);
  if (HandleAllocated()) Repaint();
}

void TNonvisualControl::Renaming(const String& ANewName) { FLabel->UpdateLabel(ANewName); }

void TNonvisualControl::Paint() {
  TCanvas* C = GetCanvas();
  const Integer W = GetWidth();
  const Integer H = GetHeight();
  C->GetBrush()->SetColor(GetColor());
  C->GetBrush()->SetStyle(bsSolid);
  C->FillRect(TRect{0, 0, W, H});
  TCustomImageList* List = nullptr;
  // These defaults stand when the designer supplies no image. The index is checked against the
  // list, then the default bitmap is tried, and without that the marker is just a framed square.
  Integer Index = -1;
  if (FComponent) FDEng->GetDesigner()->DoGetImageParams(FComponent->ClassType(), List, Index);
  if (List && Index >= 0 && Index < List->GetCount()) {
    List->Draw(C, (W - List->GetWidth()) / 2, (H - List->GetHeight()) / 2, Index, true);
  } else if (TBitmap* Icon = FDEng->DefNonVisibleBitmap()) {
    C->Draw((W - Icon->GetWidth()) / 2, (H - Icon->GetHeight()) / 2, Icon);
  }
  C->GetPen()->SetStyle(psSolid);
  C->GetPen()->SetWidth(1);
  C->GetPen()->SetColor(clBtnHighlight);
  C->Polyline({TPoint{0, H}, TPoint{0, 0}, TPoint{W, 0}});
  // Drawn after the highlight, so the shadow wins the bottom left corner that both lines cover.
  C->GetPen()->SetColor(clBtnShadow);
  C->Polyline({TPoint{0, H - 1}, TPoint{W - 1, H - 1}, TPoint{W - 1, 0}});
}

// [SECTION] The engine's markers ------------------------------------------------------------------

bool TEngine::IsMarker(TControl* AControl) const {
  // Markers of another engine do not count as markers here.
  return AControl && dynamic_cast<TNonvisualControl*>(AControl) &&
         static_cast<TNonvisualControl*>(AControl)->GetEngine() == this;
}

// Controls other than markers stand for themselves. The result is null for a null control and for
// a marker whose component has gone.
TComponent* TEngine::ComponentOf(TControl* AControl) const {
  if (auto* M = dynamic_cast<TNonvisualControl*>(AControl)) return M->GetComponent();
  return AControl;
}

TNonvisualControl* TEngine::FindMarker(TComponent* AComponent) const {
  for (TNonvisualControl* M : FNonvisualControls)
    if (M->GetComponent() == AComponent) return M;
  return nullptr;
}

// A component owned by a windowed control, such as a frame, gets its marker on that control. Other
// owners, or none, lead to the root.
TWinControl* TEngine::MarkerParent(TComponent* AComponent) const {
  if (auto* W = dynamic_cast<TWinControl*>(AComponent->GetOwner())) return W;
  return FRoot;
}

// A second call for the same component does nothing, so it has at most one marker. The new marker
// enters itself in the list, which is why the pointer is not stored here.
void TEngine::CreateMarker(TComponent* AComponent) {
  if (FindMarker(AComponent)) return;
  TWinControl* Parent = MarkerParent(AComponent);
  TNonvisualControl* M = TNonvisualControl::Create(this, AComponent);
  M->SetParentHandle(Parent->HandleAllocated() ? Parent->GetHandle() : nullptr);
}

void TEngine::DestroyMarker(TComponent* AComponent) {
  if (TNonvisualControl* M = FindMarker(AComponent)) M->Free();
}

// Freeing a marker changes the list, so the loop takes the front entry afresh instead of holding
// an iterator.
void TEngine::DestroyAllMarkers() {
  while (!FNonvisualControls.empty()) FNonvisualControls.front()->Free();
}

// Controls are visible by themselves and get no marker. The recursion reaches components owned by
// an inline frame, which are missing from the outer owner's component list.
void TEngine::CreateMarkersOf(TComponent* AOwner) {
  for (Integer I = 0; I < AOwner->GetComponentCount(); ++I) {
    TComponent* C = AOwner->GetComponents(I);
    if (!dynamic_cast<TControl*>(C) && FDesigner->IsNonvisualComponentShown(C)) CreateMarker(C);
    if (IsInlineFrame(C)) CreateMarkersOf(C);
  }
}

void TEngine::CreateAllMarkers() {
  DestroyAllMarkers();
  CreateMarkersOf(FRoot);
}

void TEngine::UpdateAllMarkers() {
  // A copy, so that a change to FNonvisualControls during an update cannot invalidate the loop.
  std::vector<TNonvisualControl*> Markers = FNonvisualControls;
  for (TNonvisualControl* M : Markers) M->UpdateMarker();
}

void TEngine::RepaintAllMarkers() {
  for (TNonvisualControl* M : FNonvisualControls) M->Invalidate();
}

// Loads the picture on first use. After a failure the missing flag stops further attempts, so
// later calls return null at once and Paint has to allow for it.
TBitmap* TEngine::DefNonVisibleBitmap() {
  if (!FDefNonVisibleBitmap && !FDefNonVisibleBitmapMissing) {
    FDefNonVisibleBitmap = TBitmap::Create();
    try {
      FDefNonVisibleBitmap->LoadFromResourceName("KVXDSGNONVISIBLE");
      FDefNonVisibleBitmap->SetTransparent(true);
    } catch (const Exception&) {
      // A program without the picture shows empty markers rather than failing to paint.
      FreeAndNil(FDefNonVisibleBitmap);
      FDefNonVisibleBitmapMissing = true;
    }
  }
  return FDefNonVisibleBitmap;
}

DEFINE_CLASS(TNonvisualControlLabel, "KVXDsgDesigner") {}
DEFINE_CLASS(TNonvisualControl, "KVXDsgDesigner") {}
