// TControl: construction and teardown, the parent, bounds, visibility and appearance with their
// change notices, the text, painting requests, z-order, and the message path (WndProc, Dispatch,
// DefaultHandler).
//
// [SECTION] Popup menu watcher
// [SECTION] Construction and teardown
// [SECTION] Parent and streaming
// [SECTION] Bounds and sizing
// [SECTION] Visibility and appearance
// [SECTION] Text
// [SECTION] Painting requests
// [SECTION] Z-order
// [SECTION] Message path
// [SECTION] TControl message handlers
// [SECTION] Events in the extra record
#include "controls/ActnList.h"
#include "controls/Application.h"
#include "controls/Controls.h"
#include "controls/Forms.h"
#include "controls/Menus.h"

#include <algorithm>
#include <cstring>

// The mouse, capture and drag bookkeeping that Control.cpp shares with the other units.
namespace {
// While the reader fills a control, the parent's notices wait until the control is complete.
bool IsReadingComponent(const TComponent* AComponent) {
  return AComponent->GetComponentState().Contains(csReading);
}
}  // namespace

// [SECTION] Popup menu watcher -------------------------------------------------------------------

// Watches a control's PopupMenu through free notification, so that TControl itself declares no
// Notification: a class that does hears every insertion and removal among its owner's
// components, and controls exist by the thousand under one form. Only controls with a popup
// menu have a watcher.
class TPopupMenuLink : public TComponent {
  DECLARE_CLASS(TPopupMenuLink, TComponent)
 public:
  // The link has no owner, so nothing frees it but the control it serves: TControl::Destroy does
  // so. FControl therefore stays valid for as long as the link lives.
  explicit TPopupMenuLink(TControl* AControl) : TComponent(nullptr), FControl(AControl) {}

  // Moves the watch from the old menu to the new one. Passing the same menu again returns at once,
  // so it is not registered twice, and passing nil just ends the watch.
  void Watch(TComponent* AMenu) {
    if (FWatched == AMenu) return;
    if (FWatched) FWatched->RemoveFreeNotification(this);
    FWatched = AMenu;
    if (FWatched) FWatched->FreeNotification(this);
  }

  // Runs when a watched menu is being freed. Both pointers are cleared here, the link's and the
  // one in the control's extra record, so that GetPopupMenu cannot return a dead menu. Removals of
  // other components are ignored by comparing the pointer.
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    inherited::Notification(AComponent, AOperation);
    if (AOperation == opRemove && AComponent == FWatched) {
      FWatched = nullptr;
      FControl->Extra().PopupMenu = nullptr;
    }
  }

 private:
  TControl* FControl;
  TComponent* FWatched = nullptr;
};

DEFINE_CLASS(TPopupMenuLink, "Controls") {}

// [SECTION] Construction and teardown ------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  // Perform sends its messages through this bound method and not straight to WndProc, so it must
  // be set before anything can call Perform. A font change, hooked up below, already ends in one.
  FWindowProc = TWndMethod::Bind<&TControl::WndProc>(this);
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  // The control owns this font object for its whole life. SetFont assigns into it and does not
  // replace it, so the OnChange handler bound here keeps reporting changes, including those made
  // directly on the font.
  FFont = TFont::Create();
  FFont->SetOnChange(TNotifyEvent::Bind<&TControl::FontChanged>(this));
}

TControl::~TControl() = default;

// The order matters: outside references go first, then the parent is left while the font and the
// extra record still exist, so code that runs on the way out meets a whole control. The inherited
// part comes last.
void TControl::Destroy() {
  Destroying();
  // Whoever still points at the control for the mouse, the capture or a drag lets go first.
  fw_detail::ControlGone(this);
  // Leaving the parent tells the form first when the control held the focus.
  SetParent(nullptr);
  // The action link, the menu watcher and the constraints belong to the control and are freed. The
  // popup menu belongs to someone else, so its pointer is merely cleared. The record itself goes
  // with its unique_ptr.
  if (FExtra) {
    if (FExtra->ActionLink) FreeAndNil(FExtra->ActionLink);
    if (FExtra->PopupMenuLink) FreeAndNil(FExtra->PopupMenuLink);
    FExtra->PopupMenu = nullptr;
    if (FExtra->Constraints) FreeAndNil(FExtra->Constraints);
  }
  FreeAndNil(FFont);
  inherited::Destroy();
}

// Makes the record of rarely used properties on first call, even from a const method. Getters test
// FExtra instead of calling this, and setters first check that there is something to store, so a
// control with default values does without the record.
TControlExtra& TControl::Extra() const {
  if (!FExtra) FExtra = std::make_unique<TControlExtra>();
  return *FExtra;
}

// [SECTION] Parent and streaming -----------------------------------------------------------------

void TControl::SetParent(TWinControl* AParent) {
  // The checks run before the old parent is left, so a refused parent leaves the control where it
  // was. The anchor distances are taken after the insertion because they are measured against the
  // new parent's client area.
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // A control cannot live inside its own child either: the chain would never end.
  if (auto* Self = dynamic_cast<TWinControl*>(this);
      Self && AParent && Self->ContainsControl(AParent))
    throw EInvalidOperation(
        Format("Control '%s' cannot be a parent of its own parent", {GetName()}));
  if (FParent) FParent->RemoveControl(this);
  if (AParent) {
    AParent->InsertControl(this);
    UpdateAnchorRules();
  }
}

TComponent* TControl::GetParentComponent() const { return FParent; }

// True even while FParent is nil: the answer concerns the kind of component. GetParentComponent
// tells whether there is a parent at the moment.
bool TControl::HasParent() const { return true; }

// A value that is not a TWinControl is ignored without an error. Nil fails the cast too, so this
// method cannot take a control out of its parent; SetParent(nullptr) does that.
void TControl::SetParentComponent(TComponent* AValue) {
  if (auto* P = dynamic_cast<TWinControl*>(AValue)) SetParent(P);
}

void TControl::ReadState(TReader* AReader) {
  // csReadingState covers exactly the time of reading. It is taken off on the normal path and in
  // the catch block, which then rethrows, so a failed read does not leave the control marked.
  FControlState.Include(csReadingState);
  // The parent is set before the properties are read, so property setters that run during the read
  // already find it.
  if (auto* P = dynamic_cast<TWinControl*>(AReader->GetParent())) SetParent(P);
  try {
    inherited::ReadState(AReader);
  } catch (...) {
    FControlState.Exclude(csReadingState);
    throw;
  }
  FControlState.Exclude(csReadingState);
  // Inserted while reading, the control skipped the parent's notices: it takes them now.
  if (FParent) {
    // Each of these handlers returns at once if its ParentXxx flag is off, so a colour or font of
    // the control's own that was just read survives. With the flag on, the parent's current value
    // is taken.
    Perform(CM_PARENTCOLORCHANGED);
    Perform(CM_PARENTFONTCHANGED);
    Perform(CM_PARENTSHOWHINTCHANGED);
    Perform(CM_PARENTBIDIMODECHANGED);
  }
}

void TControl::Loaded() {
  // The inherited call has to come first: UpdateAnchorRules does nothing while the control counts
  // as loading. The distances are thus taken once, from the final bounds, and not from half-read
  // ones.
  inherited::Loaded();
  UpdateAnchorRules();
}

// [SECTION] Bounds and sizing --------------------------------------------------------------------

void TControl::SetLeft(Integer AValue) { SetBounds(AValue, FTop, FWidth, FHeight); }
void TControl::SetTop(Integer AValue) { SetBounds(FLeft, AValue, FWidth, FHeight); }
void TControl::SetWidth(Integer AValue) { SetBounds(FLeft, FTop, AValue, FHeight); }
void TControl::SetHeight(Integer AValue) { SetBounds(FLeft, FTop, FWidth, AValue); }

void TControl::SetBoundsRect(const TRect& ARect) {
  SetBounds(ARect.left, ARect.top, ARect.Width(), ARect.Height());
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // CheckNewSize may change the width and height it is given, so the comparison below uses the
  // corrected size. With a minimum width of 50 and a current width of 50, a request for 30 becomes
  // 50 and, if nothing else differs, ends there without messages. A refused size drops the move as
  // well.
  if (!CheckNewSize(AWidth, AHeight)) return;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // The old place is repainted by the parent, the new one by the control.
  InvalidateControl(IsVisibleOrDesigned(), false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // Needs the new bounds in the fields, since it measures from them. During a move made with
  // FAnchorMove set it returns at once and the earlier distances stay.
  UpdateAnchorRules();
  Invalidate();
  // A control without window tells about its new place as a window would (LParam 0: there is no
  // WINDOWPOS); the designer follows moves through it.
  Perform(WM_WINDOWPOSCHANGED, 0, 0);
  // The parent's layout may call SetBounds on this control again from here, so the fields and the
  // anchor distances must be complete before this point.
  RequestAlign();
  if (!IsLoading()) Resize();
}

TRect TControl::GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }

void TControl::SetClientSize(TPoint AValue) {
  // Adds the difference between the outer and the client size to the request. With a width of 100
  // and a client width of 96, asking for 200 gives 100 - 96 + 200 = 204. Where the client area is
  // the whole control, as in GetClientRect above, the request becomes the size itself.
  TRect Client = GetClientRect();
  SetBounds(FLeft, FTop, FWidth - Client.right + AValue.x, FHeight - Client.bottom + AValue.y);
}
void TControl::SetClientWidth(Integer AValue) { SetClientSize(Point(AValue, GetClientHeight())); }
void TControl::SetClientHeight(Integer AValue) { SetClientSize(Point(GetClientWidth(), AValue)); }

TPoint TControl::GetClientOrigin() const {
  // The origin is found by climbing the parents, so a control without a parent has no screen
  // position and throws. ClientToScreen and ScreenToClient rest on this and throw in the same
  // case. With the parent's origin at (100, 50) and the control at (10, 20), the result is (110,
  // 70).
  if (!FParent) throw EInvalidOperation(Format("Control '%s' has no parent window", {GetName()}));
  TPoint P = FParent->GetClientOrigin();
  return Point(P.x + FLeft, P.y + FTop);
}

TPoint TControl::ClientToScreen(TPoint APoint) const {
  TPoint O = GetClientOrigin();
  return Point(APoint.x + O.x, APoint.y + O.y);
}

TPoint TControl::ScreenToClient(TPoint APoint) const {
  TPoint O = GetClientOrigin();
  return Point(APoint.x - O.x, APoint.y - O.y);
}

// Climbs from the direct parent, adding the position of each level passed, until AParent is
// reached; nil stands for the direct parent. For a control at (10, 20) in a panel at (5, 5) on a
// form, point (1, 1) is (11, 21) in the panel and (16, 26) in the form. If the chain ends without
// meeting AParent, it throws.
TPoint TControl::ClientToParent(TPoint APoint, TWinControl* AParent) const {
  if (!AParent) AParent = FParent;
  if (!AParent) throw EInvalidOperation(Format("Control '%s' has no parent window", {GetName()}));
  TPoint R = Point(APoint.x + FLeft, APoint.y + FTop);
  for (TWinControl* P = FParent; P; P = P->GetParent()) {
    if (P == AParent) return R;
    R.x += P->GetLeft();
    R.y += P->GetTop();
  }
  throw EInvalidOperation(Format("'%s' is not a parent of '%s'", {AParent->GetName(), GetName()}));
}

// Maps the control's corner into the parent and subtracts it. With the control at (10, 20) in a
// panel at (5, 5), the corner is (15, 25) in the form, so the form's (16, 26) comes back as (1,
// 1).
TPoint TControl::ParentToClient(TPoint APoint, TWinControl* AParent) const {
  TPoint Origin = ClientToParent(Point(0, 0), AParent);
  return Point(APoint.x - Origin.x, APoint.y - Origin.y);
}

// Keeps the parent's count of children it must lay out in step with this control. The caller reads
// LaidOutByParent before changing the alignment or anchors and passes that answer here afterwards.
// A new setter that changes either field must do the same, or the count drifts.
void TControl::LayoutKindChanged(bool AWas) {
  const bool Now = LaidOutByParent();
  if (FParent && Now != AWas) FParent->FLaidOutChildren += Now ? 1 : -1;
}

void TControl::SetAlign(TAlign AValue) {
  TAlign Old = GetAlign();
  if (Old == AValue) return;
  const bool Was = LaidOutByParent();
  FAlign = AValue;
  // Setting the alignment overwrites the anchors with the set that belongs to it. Whoever wants
  // other anchors on an aligned control has to set them after the alignment.
  FAnchors = AnchorsOfAlign(AValue);
  LayoutKindChanged(Was);
  if (!IsLoading() && (!IsDesigning() || FParent) && AValue != alCustom && Old != alCustom) {
    // The two flags are equal exactly when the bar turns: top to left gives true and true, left to
    // top gives false and false, while top to bottom gives true and false. A 300 by 25 bar moved
    // from the top to the left is thus set to 25 by 300. The tests for alNone and alClient are
    // needed because neither has a thickness to keep, yet both would read as false here.
    bool OldVertical = Old == alTop || Old == alBottom;
    bool NewHorizontal = AValue == alLeft || AValue == alRight;
    // Turning a bar at the top into one at the side keeps its thickness.
    if (OldVertical == NewHorizontal && Old != alNone && Old != alClient && AValue != alNone &&
        AValue != alClient)
      SetBounds(FLeft, FTop, FHeight, FWidth);
  }
  RequestAlign();
}

// While loading, the new anchors are stored without measuring; Loaded takes the distances once the
// bounds are final.
void TControl::SetAnchors(TAnchors AValue) {
  if (FAnchors == AValue) return;
  const bool Was = LaidOutByParent();
  FAnchors = AValue;
  LayoutKindChanged(Was);
  if (!IsLoading()) UpdateAnchorRules();
}

// Made on first request and owned by the control. The change handler is bound after creation, and
// from then on a new limit reaches ConstraintsChanged, which applies it to the present size.
TSizeConstraints* TControl::GetConstraints() const {
  TControlExtra& E = Extra();
  if (!E.Constraints) {
    auto* Self = const_cast<TControl*>(this);
    E.Constraints = TSizeConstraints::Create(Self);
    E.Constraints->SetOnChange(TNotifyEvent::Bind<&TControl::DoConstraintsChange>(Self));
  }
  return E.Constraints;
}

void TControl::SetConstraints(TSizeConstraints* AValue) { GetConstraints()->Assign(AValue); }

void TControl::DoConstraintsChange(TObject*) { ConstraintsChanged(); }

void TControl::ConstraintsChanged() { AdjustSize(); }

void TControl::SetAutoSize(bool AValue) {
  if (FAutoSize == AValue) return;
  FAutoSize = AValue;
  if (AValue) AdjustSize();
}

// Setting the bounds to themselves looks idle, but SetBounds passes the size through CheckNewSize.
// With a width of 40 and a new minimum of 60, the width comes back as 60 and the control grows.
// While loading nothing is done.
void TControl::AdjustSize() {
  if (!IsLoading()) SetBounds(FLeft, FTop, FWidth, FHeight);
}

bool TControl::CanResize(Integer& NewWidth, Integer& NewHeight) {
  bool Result = true;
  if (FExtra) FExtra->OnCanResize(this, NewWidth, NewHeight, Result);
  return Result;
}

bool TControl::CanAutoSize(Integer&, Integer&) { return true; }

void TControl::ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth,
                                 Integer& MaxHeight) {
  if (FExtra) FExtra->OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

// A control with neither constraints nor an OnConstrainedResize handler leaves here, before
// GetConstraints would create an object for it. With a handler alone the limits start from that
// new object's values, and the handler can change them for this one call without altering the
// stored ones.
void TControl::DoConstrainedResize(Integer& NewWidth, Integer& NewHeight) {
  if (!FExtra || !FExtra->Constraints) {
    if (!FExtra || !FExtra->OnConstrainedResize.Assigned()) return;
  }
  TSizeConstraints* C = GetConstraints();
  Integer MinW = C->GetMinWidth(), MinH = C->GetMinHeight();
  Integer MaxW = C->GetMaxWidth(), MaxH = C->GetMaxHeight();
  ConstrainedResize(MinW, MinH, MaxW, MaxH);
  // 0 is no limit; the minimum wins over a smaller maximum.
  if (MinW > 0 && NewWidth < MinW)
    NewWidth = MinW;
  else if (MaxW > 0 && NewWidth > MaxW)
    NewWidth = MaxW;
  if (MinH > 0 && NewHeight < MinH)
    NewHeight = MinH;
  else if (MaxH > 0 && NewHeight > MaxH)
    NewHeight = MaxH;
}

// The handler of OnCanResize comes first and may alter the size; the limits are applied
// afterwards, so they also bind what the handler chose. After a refusal the limits are not looked
// at.
bool TControl::DoCanResize(Integer& NewWidth, Integer& NewHeight) {
  bool Result = CanResize(NewWidth, NewHeight);
  if (Result) DoConstrainedResize(NewWidth, NewHeight);
  return Result;
}

// CanAutoSize works on copies, so that its answer can be taken for one side and dropped for the
// other. If an alTop control is 300 by 20 and 120 by 24 is wanted, the result is 300 by 24. With
// alClient both sides belong to the layout and CanAutoSize is not asked.
bool TControl::DoCanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  if (GetAlign() == alClient) return true;
  Integer W = NewWidth, H = NewHeight;
  bool Result = CanAutoSize(W, H);
  // A side the alignment fixes keeps the size the alignment gave.
  TAlign A = GetAlign();
  if (A == alNone || A == alLeft || A == alRight) NewWidth = W;
  if (A == alNone || A == alTop || A == alBottom) NewHeight = H;
  return Result;
}

// Settles a size in up to three steps: limits, auto-size, and limits again if auto-size changed
// something. With a minimum height of 30, a request for 100 by 20 first becomes 100 by 30; if
// auto-size then wants 80 by 24, the second pass gives 80 by 30. The caller's variables are
// written on success alone.
bool TControl::CheckNewSize(Integer& NewWidth, Integer& NewHeight) {
  Integer W = NewWidth, H = NewHeight;
  if (!DoCanResize(W, H)) return false;
  Integer W2 = W, H2 = H;
  bool Result = !FAutoSize || (DoCanAutoSize(W2, H2) && W2 == W && H2 == H) || DoCanResize(W2, H2);
  if (Result) {
    NewWidth = W2;
    NewHeight = H2;
  }
  return Result;
}

void TControl::Resize() {
  if (FExtra) FExtra->OnResize(this);
}

void TControl::ChangeScale(Integer, Integer) {}

void TControl::RequestAlign() {
  if (FParent) {
    FParent->AlignControl(this);
    return;
  }
  // A control in a foreign window: the control owning that window lays out its foreign children.
  if (auto* W = dynamic_cast<TWinControl*>(this); W && W->GetParentWindow() && GetAlign() != alNone)
    if (TWinControl* Owner = FindControl(W->GetParentWindow())) Owner->AlignForeignChildren();
}

void TControl::UpdateAnchorRules() {
  // FAnchorMove blocks the measuring during a move that follows the anchors. Otherwise each such
  // move would replace the distances it was computed from.
  if (FAnchorMove || IsLoading()) return;
  TAnchors A = FAnchors;
  // Left and top anchors need no stored distance, so this usual case creates no extra record. In
  // an existing record the parent size is zeroed, so that distances from earlier anchors do not
  // linger as current.
  if (A == TAnchors{akLeft, akTop}) {
    if (FExtra) FExtra->OriginalParentSize = Point(0, 0);
    return;
  }
  TControlExtra& E = Extra();
  // What is stored depends on the anchors: both sides keep the width, the right side alone keeps
  // the left edge, and without the right side it is the middle. A control at 30 with a width of
  // 101 has its middle at 30 + 50 = 80, as the halving rounds down. The vertical rule below works
  // the same way.
  if (A.Contains(akRight))
    E.AnchorRules.x = A.Contains(akLeft) ? FWidth : FLeft;
  else
    E.AnchorRules.x = FLeft + FWidth / 2;
  if (A.Contains(akBottom))
    E.AnchorRules.y = A.Contains(akTop) ? FHeight : FTop;
  else
    E.AnchorRules.y = FTop + FHeight / 2;
  // The parent's size at this moment is what the distances are kept against.
  if (FParent) {
    TRect R = FParent->GetClientRect();
    E.OriginalParentSize = Point(R.right, R.bottom);
  } else if (auto* W = dynamic_cast<TWinControl*>(this); W && W->GetParentWindow()) {
    // Under a foreign window there is no parent control to ask, so the size comes from the system.
    // If that call fails, the earlier parent size stays.
    RECT R;
    if (::GetClientRect(W->GetParentWindow(), &R)) E.OriginalParentSize = Point(R.right, R.bottom);
  }
}

// [SECTION] Visibility and appearance ------------------------------------------------------------

bool TControl::IsVisibleOrDesigned() const {
  // csDesignerHide outranks everything else. Apart from that, a control with Visible off still
  // counts as shown at design time, so that it can be worked on, unless its style has
  // csNoDesignVisible.
  if (FControlState.Contains(csDesignerHide)) return false;
  return FVisible || (IsDesigning() && !FControlStyle.Contains(csNoDesignVisible));
}

void TControl::VisibleChanging() {}

void TControl::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  // Runs while FVisible still has the old value, and an exception from it leaves the control as it
  // was. The message and the layout request come after the change and see the new value.
  VisibleChanging();
  FVisible = AValue;
  Perform(CM_VISIBLECHANGED, AValue ? 1 : 0, 0);
  RequestAlign();
}

void TControl::Show() {
  // The reveal request: the parent makes the control visible to the user (a page control
  // switches to its page); at design time the control's own Visible stays as it is.
  if (FParent) FParent->ShowControl(this);
  if (!IsDesigning() || FControlStyle.Contains(csNoDesignVisible)) SetVisible(true);
}

void TControl::Hide() { SetVisible(false); }

void TControl::SetEnabled(bool AValue) {
  if (FEnabled == AValue) return;
  FEnabled = AValue;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor AValue) {
  // Setting the colour the control already has changes nothing, ParentColor included. A different
  // colour ends the following of the parent; CMParentColorChanged, which uses this setter, turns
  // it on again afterwards.
  if (FColor == AValue) return;
  FColor = AValue;
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool AValue) {
  if (FParentColor == AValue) return;
  FParentColor = AValue;
  // Turning the flag on makes the message fetch the parent's colour; turning it off lets the
  // handler return early, so the present colour stays. During reading the message is held back and
  // ReadState sends it at the end.
  if (FParent && !IsReadingComponent(this)) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetFont(TFont* AValue) { FFont->Assign(AValue); }

// Reached through the font's OnChange, so altering a single property of the font also ends the
// following of the parent's font.
void TControl::FontChanged(TObject*) {
  FParentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool AValue) {
  if (FParentFont == AValue) return;
  FParentFont = AValue;
  if (FParent && !IsReadingComponent(this)) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetCursor(TCursor AValue) {
  if (FCursor == AValue) return;
  FCursor = AValue;
  Perform(CM_CURSORCHANGED);
}

// Without an extra record the getter answers with a fixed default, and the setter creates the
// record just for a different value. That default must match the record's initial value, or the
// property would change as soon as some other setter made the record. The other properties kept
// there follow the same rule.
TCursor TControl::GetDragCursor() const { return FExtra ? FExtra->DragCursor : crDrag; }
void TControl::SetDragCursor(TCursor AValue) {
  if (GetDragCursor() != AValue) Extra().DragCursor = AValue;
}

String TControl::GetHint() const { return FExtra ? FExtra->Hint : String(); }
void TControl::SetHint(const String& AValue) {
  // Clearing the hint of a control without an extra record has nothing to store, so none is made.
  // With a record the empty text must be written to replace the old one.
  if (FExtra || !AValue.empty()) Extra().Hint = AValue;
}

void TControl::SetShowHint(bool AValue) {
  if (FShowHint == AValue) return;
  FShowHint = AValue;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool AValue) {
  if (FParentShowHint == AValue) return;
  FParentShowHint = AValue;
  if (FParent && !IsReadingComponent(this)) Perform(CM_PARENTSHOWHINTCHANGED);
}

THelpType TControl::GetHelpType() const { return FExtra ? FExtra->HelpType : htContext; }
void TControl::SetHelpType(THelpType AValue) {
  if (GetHelpType() != AValue) Extra().HelpType = AValue;
}
String TControl::GetHelpKeyword() const { return FExtra ? FExtra->HelpKeyword : String(); }
void TControl::SetHelpKeyword(const String& AValue) {
  if (FExtra || !AValue.empty()) Extra().HelpKeyword = AValue;
  // The keyword and the context each select their own help type, so the one set last to a real
  // value wins. Clearing the keyword or setting the context to 0 leaves the type as it is.
  if (!AValue.empty()) SetHelpType(htKeyword);
}
THelpContext TControl::GetHelpContext() const { return FExtra ? FExtra->HelpContext : 0; }
void TControl::SetHelpContext(THelpContext AValue) {
  if (GetHelpContext() != AValue) Extra().HelpContext = AValue;
  if (AValue != 0) SetHelpType(htContext);
}

TPopupMenu* TControl::GetPopupMenuProp() const { return FExtra ? FExtra->PopupMenu : nullptr; }

TPopupMenu* TControl::GetPopupMenu() const { return GetPopupMenuProp(); }

TAnchors AnchorsOfAlign(TAlign AAlign) {
  switch (AAlign) {
    case alTop:
      return {akLeft, akTop, akRight};
    case alBottom:
      return {akLeft, akRight, akBottom};
    case alLeft:
      return {akLeft, akTop, akBottom};
    case alRight:
      return {akRight, akTop, akBottom};
    case alClient:
      return {akLeft, akTop, akRight, akBottom};
    default:
      return {akLeft, akTop};
  }
}

// SetAlign already derives the anchors, so they need storing only if they differ from that set. An
// alTop control with left, top and right answers false; without akRight it answers true.
bool TControl::IsAnchorsStored() const { return GetAnchors() != AnchorsOfAlign(GetAlign()); }

TComponent* TControl::GetPopupMenuComponent() const {
  TPopupMenu* Menu = GetPopupMenuProp();
  return Menu ? static_cast<TComponent*>(Menu) : nullptr;
}

void TControl::SetPopupMenuComponent(TComponent* AValue) {
  // The type is checked here because the cast below does not check it. Nil passes and clears the
  // menu.
  if (AValue && !dynamic_cast<TPopupMenu*>(AValue)) throw EInvalidCast("Invalid class typecast");
  SetPopupMenu(static_cast<TPopupMenu*>(AValue));
}

void TControl::SetPopupMenu(TPopupMenu* AValue) {
  if (GetPopupMenuProp() == AValue) return;
  TControlExtra& E = Extra();
  E.PopupMenu = AValue;
  TComponent* AsComponent = nullptr;
  if (AValue) {
    Assert(PopupMenuHooks.AsComponent != nullptr,
           "Popup menus need the menus unit (PopupMenuHooks.AsComponent).");
    AsComponent = PopupMenuHooks.AsComponent(AValue);
  }
  // The watcher is made with the first menu and then reused. Clearing the menu leaves AsComponent
  // nil, so Watch(nullptr) ends the registration at the old menu while the watcher itself stays
  // for the next one.
  if (AsComponent && !E.PopupMenuLink) E.PopupMenuLink = TPopupMenuLink::Create(this);
  if (E.PopupMenuLink) E.PopupMenuLink->Watch(AsComponent);
}

void TControl::SetBiDiMode(TBiDiMode AValue) {
  if (GetBiDiMode() == AValue) return;
  FBiDiMode = AValue;
  FParentBiDiMode = false;
  Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool AValue) {
  if (FParentBiDiMode == AValue) return;
  FParentBiDiMode = AValue;
  if (FParent && !IsReadingComponent(this)) Perform(CM_PARENTBIDIMODECHANGED);
}

// Right-to-left answers as on a right-to-left system: the mode alone decides.
bool TControl::IsRightToLeft() const { return GetBiDiMode() != bdLeftToRight; }
// Alignment is mirrored in bdRightToLeft alone, the scroll bar also in bdRightToLeftNoAlign, and
// the reading order in any mode but bdLeftToRight.
bool TControl::UseRightToLeftAlignment() const { return GetBiDiMode() == bdRightToLeft; }
bool TControl::UseRightToLeftReading() const { return GetBiDiMode() != bdLeftToRight; }
bool TControl::UseRightToLeftScrollBar() const {
  return GetBiDiMode() == bdRightToLeft || GetBiDiMode() == bdRightToLeftNoAlign;
}

void TControl::SetStyleElements(TStyleElements AValue) {
  if (FStyleElements == AValue) return;
  FStyleElements = AValue;
  Perform(CM_STYLECHANGED);
}

// [SECTION] Text ---------------------------------------------------------------------------------

TCaption TControl::GetText() const { return FText; }

Integer TControl::GetTextLen() const { return static_cast<Integer>(FText.size()); }

void TControl::SetText(const TCaption& AValue) {
  if (FText == AValue) return;
  // Through the message, so that a window and the designer see the change as Win32 shows it.
  String Copy = AValue;
  // The text is lent for the length of the call, and DefaultHandler copies it into FText. It
  // travels as a null-terminated string, so characters after an embedded null would be lost.
  // CM_TEXTCHANGED follows so that its handlers read the new text.
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Copy.c_str()));
  Perform(CM_TEXTCHANGED);
}

// [SECTION] Painting requests --------------------------------------------------------------------

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  if (!IsVisible || !FParent || !FParent->HandleAllocated()) return;
  TRect R = GetBoundsRect();
  // The background is erased unless the control or the parent paints its whole area, which saves
  // flicker. The rectangle is in the parent's client coordinates because the control has no window
  // of its own here.
  bool Erase = !(IsOpaque || FParent->GetControlStyle().Contains(csOpaque));
  InvalidateRect(FParent->FHandle, &R, Erase ? TRUE : FALSE);
}

void TControl::Invalidate() {
  InvalidateControl(IsVisibleOrDesigned(), FControlStyle.Contains(csOpaque));
}

// Invalidate merely marks the area; Update has the pending painting done at once. Update is passed
// up through the parents, as a control without a window has nothing to update itself.
void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

HDC TControl::GetDeviceContext(HWND& AWindowHandle) {
  if (!FParent) throw EInvalidOperation(Format("Control '%s' has no parent window", {GetName()}));
  HDC DC = FParent->GetDeviceContext(AWindowHandle);
  // The device context is the parent's, so its origin is moved to make (0, 0) the control's
  // corner. This has to precede the clipping, because IntersectClipRect takes logical coordinates
  // and would otherwise cut at the parent's corner.
  SetViewportOrgEx(DC, FLeft, FTop, nullptr);
  IntersectClipRect(DC, 0, 0, FWidth, FHeight);
  return DC;
}

// [SECTION] Z-order ------------------------------------------------------------------------------

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

void TControl::SetZOrder(bool TopMost) {
  if (!FParent) return;
  // The end of the parent's list is the front and index 0 is the back.
  SetZOrderPosition(TopMost ? static_cast<Integer>(FParent->FControls.size()) - 1 : 0);
}

void TControl::SetZOrderPosition(Integer APosition) {
  if (!FParent) return;
  auto& L = FParent->FControls;
  auto It = std::find(L.begin(), L.end(), this);
  // A control that is not in this list is left alone. Past this point the list holds at least one
  // entry, so the range given to clamp is valid.
  if (It == L.end()) return;
  Integer Count = static_cast<Integer>(L.size());
  APosition = std::clamp(APosition, 0, Count - 1);
  Integer Current = static_cast<Integer>(It - L.begin());
  if (APosition == Current) return;
  // Current was computed beforehand because erasing invalidates the iterator. The target index
  // needs no correction: in A, B, C, D, moving B from 1 to 2 leaves A, C, D after the erase, and
  // inserting at 2 gives A, C, B, D.
  L.erase(It);
  L.insert(L.begin() + APosition, this);
  InvalidateControl(IsVisibleOrDesigned(), true);
}

// [SECTION] Message path -------------------------------------------------------------------------

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage M;
  M.Msg = Msg;
  M.WParam = WParam;
  M.LParam = LParam;
  FWindowProc(M);
  return M.Result;
}

// Every message of a control passes here, whether it came from its window, from its parent (a
// graphic control's mouse messages and painting) or from Perform.
void TControl::WndProc(TMessage& Message) {
  // 1. In design state the parent form's designer sees every message first; a message it
  //    consumes never reaches the control.
  if (IsDesigning()) {
    TCustomForm* Form = GetParentForm(this);
    if (Form && Form->GetDesigner() && Form->GetDesigner()->IsDesignMsg(this, Message)) return;
  }
  // 2. Mouse bookkeeping before the handlers.
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
      Message.Msg != WM_MOUSEHWHEEL) {
    // A control without csDoubleClicks gets a second press instead of a double click.
    if (!FControlStyle.Contains(csDoubleClicks) &&
        (Message.Msg == WM_LBUTTONDBLCLK || Message.Msg == WM_RBUTTONDBLCLK ||
         Message.Msg == WM_MBUTTONDBLCLK))
      Message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    // The switch sees the message after the replacement above. Win32 places each button's double
    // click two above its press, so 0x203, 0x206 and 0x209 become 0x201, 0x204 and 0x207, and one
    // subtraction serves all three buttons.
    switch (Message.Msg) {
      case WM_MOUSEMOVE:
        // The application's hints follow the mouse.
        if (Application) Application->HintMouseMessage(this, Message);
        break;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        // dmAutomatic: a left press starts a drag instead of reaching the control.
        if (GetDragMode() == dmAutomatic && !IsDesigning()) {
          // Returning here keeps the press from its handler and leaves csLButtonDown unset, since
          // the drag now has the mouse.
          BeginDrag(DefaultDragImmediate, DefaultDragThreshold);
          return;
        }
        // The flag changes before Dispatch runs, so handlers of the press find it set and handlers
        // of the release find it cleared.
        FControlState.Include(csLButtonDown);
        break;
      case WM_LBUTTONUP:
        FControlState.Exclude(csLButtonDown);
        break;
    }
  }
  // 3. The handler of the message.
  Dispatch(Message);
}

// Picks the handler by message number. Where a message has fields of its own, V presents them by
// name; nothing is copied back after the call, so V has to work on Message itself for the result
// to reach Perform. Numbers not listed go to DefaultHandler.
void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: {
      TWMMouse V(Message);
      return WMLButtonDown(V);
    }
    case WM_LBUTTONDBLCLK: {
      TWMMouse V(Message);
      return WMLButtonDblClk(V);
    }
    case WM_LBUTTONUP: {
      TWMMouse V(Message);
      return WMLButtonUp(V);
    }
    case WM_RBUTTONDOWN: {
      TWMMouse V(Message);
      return WMRButtonDown(V);
    }
    case WM_RBUTTONDBLCLK: {
      TWMMouse V(Message);
      return WMRButtonDblClk(V);
    }
    case WM_RBUTTONUP: {
      TWMMouse V(Message);
      return WMRButtonUp(V);
    }
    case WM_MBUTTONDOWN: {
      TWMMouse V(Message);
      return WMMButtonDown(V);
    }
    case WM_MBUTTONDBLCLK: {
      TWMMouse V(Message);
      return WMMButtonDblClk(V);
    }
    case WM_MBUTTONUP: {
      TWMMouse V(Message);
      return WMMButtonUp(V);
    }
    case WM_MOUSEMOVE: {
      TWMMouse V(Message);
      return WMMouseMove(V);
    }
    case WM_MOUSEWHEEL: {
      TWMMouseWheel V(Message);
      return WMMouseWheel(V);
    }
    case WM_CONTEXTMENU: {
      TWMContextMenu V(Message);
      return WMContextMenu(V);
    }
    case WM_CANCELMODE: {
      TWMCancelMode V(Message);
      return WMCancelMode(V);
    }
    case WM_WINDOWPOSCHANGED: {
      TWMWindowPosChanged V(Message);
      return WMWindowPosChanged(V);
    }
    case CM_ENABLEDCHANGED:
      return CMEnabledChanged(Message);
    case CM_VISIBLECHANGED:
      return CMVisibleChanged(Message);
    case CM_COLORCHANGED:
      return CMColorChanged(Message);
    case CM_FONTCHANGED:
      return CMFontChanged(Message);
    case CM_PARENTCOLORCHANGED:
      return CMParentColorChanged(Message);
    case CM_PARENTFONTCHANGED:
      return CMParentFontChanged(Message);
    case CM_PARENTSHOWHINTCHANGED:
      return CMParentShowHintChanged(Message);
    case CM_PARENTBIDIMODECHANGED:
      return CMParentBiDiModeChanged(Message);
    case CM_BIDIMODECHANGED:
      return CMBiDiModeChanged(Message);
    case CM_SHOWHINTCHANGED:
      return CMShowHintChanged(Message);
    case CM_TEXTCHANGED:
      return CMTextChanged(Message);
    case CM_CURSORCHANGED:
      return CMCursorChanged(Message);
    case CM_HITTEST: {
      TCMHitTest V(Message);
      return CMHitTest(V);
    }
    case CM_DESIGNHITTEST: {
      TCMDesignHitTest V(Message);
      return CMDesignHitTest(V);
    }
    case CM_MOUSEENTER:
      return CMMouseEnter(Message);
    case CM_MOUSELEAVE:
      return CMMouseLeave(Message);
    case CM_MOUSEWHEEL: {
      TCMMouseWheel V(Message);
      return CMMouseWheel(V);
    }
    case CM_DRAG: {
      TCMDrag V(Message);
      return CMDrag(V);
    }
    case CM_HINTSHOW: {
      TCMHintShow V(Message);
      return CMHintShow(V);
    }
    case CM_STYLECHANGED:
      return CMStyleChanged(Message);
    default:
      return DefaultHandler(Message);
  }
}

// A control without window keeps its text itself and answers the text messages.
void TControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETTEXT: {
      auto* Buffer = reinterpret_cast<char*>(Message.LParam);
      size_t Max = Message.WParam;
      // A zero size has to leave here: Max - 1 below is unsigned and would wrap round to a huge
      // count.
      if (!Buffer || Max == 0) {
        Message.Result = 0;
        return;
      }
      // WParam counts the terminating null as well. With the text "Hello" and a size of 4, N is 3,
      // the buffer receives "Hel" and a null, and the result is 3.
      size_t N = std::min(FText.size(), Max - 1);
      std::memcpy(Buffer, FText.data(), N);
      Buffer[N] = '\0';
      Message.Result = static_cast<LRESULT>(N);
      return;
    }
    // The length leaves out the terminating null, so a caller needs a buffer one larger to get the
    // whole text with WM_GETTEXT.
    case WM_GETTEXTLENGTH:
      Message.Result = static_cast<LRESULT>(FText.size());
      return;
    case WM_SETTEXT: {
      const char* Text = reinterpret_cast<const char*>(Message.LParam);
      FText = Text ? Text : "";
      Message.Result = TRUE;
      return;
    }
    default:
      return;
  }
}

// [SECTION] TControl message handlers ------------------------------------------------------------

void TControl::WMWindowPosChanged(TWMWindowPosChanged& Message) { DefaultHandler(Message.Message); }

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMVisibleChanged(TMessage& Message) {
  // When hiding, the control already counts as not visible and Invalidate would do nothing, so
  // true is passed outright to have the parent repaint the place. Opacity counts only when
  // showing; a hidden control's background must be erased.
  InvalidateControl(true, Message.WParam != 0 && FControlStyle.Contains(csOpaque));
}

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

// A control that follows its parent takes the parent's value, and keeps following it.
void TControl::CMParentColorChanged(TMessage& Message) {
  if (!FParentColor || !FParent) return;
  // A sender can put the colour in LParam with a non-zero WParam; otherwise the parent is asked.
  // SetColor clears FParentColor as for any colour set by hand, so the flag is put back below.
  // Without that, the control would follow the parent just once.
  SetColor(Message.WParam != 0 ? static_cast<TColor>(Message.LParam) : FParent->GetColor());
  FParentColor = true;
}

void TControl::CMParentFontChanged(TMessage& Message) {
  if (!FParentFont || !FParent) return;
  // LParam can carry a font in the same way. SetFont assigns it to the control's own font, whose
  // change notice clears FParentFont, hence the line after it.
  SetFont(Message.WParam != 0 ? reinterpret_cast<TFont*>(Message.LParam) : FParent->GetFont());
  FParentFont = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (!FParentShowHint || !FParent) return;
  // This message carries no value, so the parent is asked each time. The setter clears the flag if
  // the value changes, and it is restored below.
  SetShowHint(FParent->GetShowHint());
  FParentShowHint = true;
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (!FParentBiDiMode || !FParent) return;
  SetBiDiMode(FParent->GetBiDiMode());
  FParentBiDiMode = true;
}

void TControl::CMBiDiModeChanged(TMessage&) { Invalidate(); }

void TControl::CMShowHintChanged(TMessage&) {}

void TControl::CMTextChanged(TMessage&) {}

void TControl::CMCursorChanged(TMessage&) {}

// Every point of the client area belongs to the control.
void TControl::CMHitTest(TCMHitTest& Message) { Message.SetResult(HTCLIENT); }

// At design time the designer keeps the mouse unless the control asks for it.
void TControl::CMDesignHitTest(TCMDesignHitTest& Message) { Message.SetResult(0); }

void TControl::CMHintShow(TCMHintShow&) {}

void TControl::CMStyleChanged(TMessage&) { Invalidate(); }

// [SECTION] Events in the extra record -----------------------------------------------------------

#define FW_EXTRA_EVENT(Type, Name)                                            \
  Type TControl::Get##Name() const { return FExtra ? FExtra->Name : Type(); } \
  void TControl::Set##Name(Type AValue) {                                     \
    if (FExtra || AValue.Assigned()) Extra().Name = AValue;                   \
  }

// Each use defines one getter and setter pair. Without an extra record the getter returns an
// unassigned event, and setting an unassigned event creates no record, while with a record it
// clears the old handler. A new event needs a field of the same name in TControlExtra and both
// methods declared in TControl.
FW_EXTRA_EVENT(TNotifyEvent, OnDblClick)
FW_EXTRA_EVENT(TMouseEvent, OnMouseDown)
FW_EXTRA_EVENT(TMouseMoveEvent, OnMouseMove)
FW_EXTRA_EVENT(TMouseEvent, OnMouseUp)
FW_EXTRA_EVENT(TNotifyEvent, OnMouseEnter)
FW_EXTRA_EVENT(TNotifyEvent, OnMouseLeave)
FW_EXTRA_EVENT(TMouseWheelEvent, OnMouseWheel)
FW_EXTRA_EVENT(TMouseWheelUpDownEvent, OnMouseWheelDown)
FW_EXTRA_EVENT(TMouseWheelUpDownEvent, OnMouseWheelUp)
FW_EXTRA_EVENT(TDragOverEvent, OnDragOver)
FW_EXTRA_EVENT(TDragDropEvent, OnDragDrop)
FW_EXTRA_EVENT(TStartDragEvent, OnStartDrag)
FW_EXTRA_EVENT(TEndDragEvent, OnEndDrag)
FW_EXTRA_EVENT(TNotifyEvent, OnResize)
FW_EXTRA_EVENT(TCanResizeEvent, OnCanResize)
FW_EXTRA_EVENT(TConstrainedResizeEvent, OnConstrainedResize)
FW_EXTRA_EVENT(TContextPopupEvent, OnContextPopup)

#undef FW_EXTRA_EVENT
