// Tool buttons: styles and states, the check groups, the drop-down menu, the action link and the
// menu item, and their painting.
//
// [SECTION] Registration
// [SECTION] TToolButtonActionLink
// [SECTION] TToolButton: life and place on the tool bar
// [SECTION] TToolButton: properties
// [SECTION] TToolButton: actions and menu items
// [SECTION] TToolButton: mouse and clicks
// [SECTION] TToolButton: painting

#include "stdctrls/ToolBar.h"

#include "controls/Menus.h"

#include <algorithm>

// [SECTION] Registration --------------------------------------------------------------------------

DEFINE_CLASS(TToolButtonActionLink, "ComCtrls") {}

// The framework's published order; what follows the action is not stored with the button, and
// only separators and dividers store a width.
REGISTER_CLASS(TToolButton, "ComCtrls") {
  // Streams are written in this order, so Down comes before Grouped: a button read with both is
  // already down when SetGrouped runs, and SetGrouped then puts the other buttons of the group up.
  PublishControlProperties(B, {"Action"});
  B.Property("AllowAllUp", TypeInfo(Boolean), &TToolButton::GetAllowAllUp,
             &TToolButton::SetAllowAllUp)
      .Default(0);
  PublishControlProperties(B, {"AutoSize"});
  B.Property("Caption", TypeInfo(TCaption), &TToolButton::GetCaption, &TToolButton::SetCaption)
      .Stored(&TToolButton::IsCaptionStored);
  // While the link ties Down to the action's Checked, the value is left out of the stream and
  // comes back from the action in Loaded.
  B.Property("Down", TypeInfo(Boolean), &TToolButton::GetDown, &TToolButton::SetDown)
      .Default(0)
      .Stored(&TToolButton::IsCheckedStored);
  PublishControlProperties(B, {"DragCursor", "DragKind", "DragMode"});
  B.Property("DropdownMenu", &TToolButton::GetDropdownMenu, &TToolButton::SetDropdownMenu);
  B.Property("EnableDropdown", TypeInfo(Boolean), &TToolButton::GetEnableDropdown,
             &TToolButton::SetEnableDropdown)
      .Default(0);
  B.Property("Enabled", TypeInfo(Boolean), &TToolButton::GetEnabled, &TToolButton::SetEnabled)
      .Default(1)
      .Stored(&TToolButton::IsEnabledStored);
  B.Property("Grouped", TypeInfo(Boolean), &TToolButton::GetGrouped, &TToolButton::SetGrouped)
      .Default(0);
  // The height is not stored, since a tool bar sizes its buttons by its ButtonHeight.
  B.Republish("Height").Stored(false);
  B.Property("Hint", TypeInfo(String), &TToolButton::GetHint, &TToolButton::SetHint)
      .Stored(&TToolButton::IsHintStored);
  B.Property("HelpContext", TypeInfo(THelpContext), &TToolButton::GetHelpContext,
             &TToolButton::SetHelpContext)
      .Default(0)
      .Stored(&TToolButton::IsHelpContextStored);
  // -1 means no image; it is also the value ActionChange takes as "not set" while a stream is
  // read.
  B.Property("ImageIndex", TypeInfo(TImageIndex), &TToolButton::GetImageIndex,
             &TToolButton::SetImageIndex)
      .Default(-1)
      .Stored(&TToolButton::IsImageIndexStored);
  B.Property("Indeterminate", TypeInfo(Boolean), &TToolButton::GetIndeterminate,
             &TToolButton::SetIndeterminate)
      .Default(0);
  B.Property("Marked", TypeInfo(Boolean), &TToolButton::GetMarked, &TToolButton::SetMarked)
      .Default(0);
  B.Property("MenuItem", &TToolButton::GetMenuItem, &TToolButton::SetMenuItem);
  PublishControlProperties(B, {"ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  B.Property("Wrap", TypeInfo(Boolean), &TToolButton::GetWrap, &TToolButton::SetWrap).Default(0);
  PublishControlProperties(B, {"ShowHint"});
  B.Property("Style", TypeInfo(TToolButtonStyle), &TToolButton::GetStyle, &TToolButton::SetStyle)
      .Default(tbsButton);
  B.Property("Visible", TypeInfo(Boolean), &TToolButton::GetVisible, &TToolButton::SetVisible)
      .Default(1)
      .Stored(&TToolButton::IsVisibleStored);
  B.Property("Width", TypeInfo(Integer), &TToolButton::GetWidth, &TToolButton::SetWidth)
      .Stored(&TToolButton::IsWidthStored);
  B.Property("OnClick", TypeInfo(TNotifyEvent), &TToolButton::GetOnClick, &TToolButton::SetOnClick)
      .Stored(&TControl::IsOnClickStored);
  PublishControlProperties(B, {"OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDrag",
                               "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
}

// [SECTION] TToolButtonActionLink -----------------------------------------------------------------

std::optional<bool> TToolButtonActionLink::CheckedOf() const {
  // The cast is unchecked and relies on the client being a tool button, which holds because
  // GetActionLinkClass names this link for tool buttons.
  return static_cast<TToolButton*>(FClient)->GetDown();
}

// Goes through SetDown, so a change coming from the action also follows the group rule and
// repaints. SetDown returns early on an equal value, which ends the round trip between button and
// action.
void TToolButtonActionLink::SetCheckedOf(bool AValue) {
  static_cast<TToolButton*>(FClient)->SetDown(AValue);
}

std::optional<TImageIndex> TToolButtonActionLink::ImageIndexOf() const {
  return static_cast<TToolButton*>(FClient)->GetImageIndex();
}

void TToolButtonActionLink::SetImageIndexOf(TImageIndex AValue) {
  static_cast<TToolButton*>(FClient)->SetImageIndex(AValue);
}

// [SECTION] TToolButton: life and place on the tool bar -------------------------------------------

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // csCaptureMouse keeps mouse messages coming while the button is held, so MouseMove and MouseUp
  // still arrive when the pointer has left the button.
  FControlStyle = TControlStyle{csCaptureMouse, csSetCaption, csClickEvents};
  // The same size as a tool bar's default ButtonWidth and ButtonHeight. FToolBar is still nil
  // here, so SetBounds does not touch any order.
  SetBounds(0, 0, 23, 22);
}

// Leaving the parent comes first, so the tool bar drops the button from its order while the button
// is still whole. Clearing the menu and the menu item then takes back the free notifications that
// would otherwise point to a dead button.
void TToolButton::Destroy() {
  SetParent(nullptr);
  SetDropdownMenu(nullptr);
  SetMenuItem(nullptr);
  inherited::Destroy();
}

// The menu and the menu item may be owned elsewhere and go first; clearing the pointers here keeps
// the button from using a freed object. Both tests run, since neither excludes the other.
void TToolButton::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation != opRemove) return;
  if (AComponent == FDropdownMenu) SetDropdownMenu(nullptr);
  if (AComponent == FMenuItem) SetMenuItem(nullptr);
}

// The action is applied again once the stream is read, with ACheckDefaults true, so values the
// stream gave the button win over the action's.
void TToolButton::Loaded() {
  inherited::Loaded();
  if (TBasicAction* A = GetAction()) ActionChange(A, true);
}

// FToolBar is the parent when that is a tool bar and nil for any other parent. It is switched
// before the old bar removes the button and the new one inserts it, so both bars already see the
// new state. Setting the same parent again returns early and keeps the button's place in the
// order.
void TToolButton::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  TToolBar* Old = FToolBar;
  inherited::SetParent(AParent);
  FToolBar = dynamic_cast<TToolBar*>(AParent);
  if (Old) Old->RemoveButton(this);
  if (FToolBar) FToolBar->InsertButton(this);
}

void TToolButton::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // Compared before the inherited call, which overwrites FLeft and FTop. A change of size alone
  // does not count as a move and leaves the order as it is.
  const bool Moved = ALeft != FLeft || ATop != FTop;
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Moving a button on its tool bar (a program or the designer placing it) moves it in the order;
  // the tool bar's own layout only places it.
  if (Moved && FToolBar && !FToolBar->FLayingOut && !IsLoading() && !FToolBar->IsLoading())
    FToolBar->MoveButton(this, ALeft, ATop);
}

void TToolButton::SetAutoSize(bool AValue) {
  if (AValue == GetAutoSize()) return;
  inherited::SetAutoSize(AValue);
  // The width of an AutoSize button depends on its caption, so the whole bar is laid out again.
  if (FToolBar) FToolBar->ButtonsChanged();
}

// Counts tool buttons only: with the children button, edit box, button, the second button has
// index 1. The search is linear.
Integer TToolButton::GetIndex() const {
  if (!FToolBar) return -1;
  for (Integer I = 0; I < FToolBar->GetButtonCount(); ++I)
    if (FToolBar->GetButtons(I) == this) return I;
  return -1;
}

// [SECTION] TToolButton: properties ---------------------------------------------------------------

std::vector<TToolButton*> TToolButton::Group() const {
  std::vector<TToolButton*> Result;
  auto* Self = const_cast<TToolButton*>(this);
  if (!FToolBar || !FGrouped || FStyle != tbsCheck) {
    Result.push_back(Self);
    return Result;
  }
  // The run of grouped check buttons around this one, in the tool bar's order.
  FToolBar->SyncOrder();
  const auto& O = FToolBar->FOrder;
  auto It = std::find(O.begin(), O.end(), static_cast<TControl*>(Self));
  // A button the order does not hold counts as a group of its own, so callers get at least one
  // entry.
  if (It == O.end()) {
    Result.push_back(Self);
    return Result;
  }
  // The dynamic_cast gives nil for children that are no tool buttons, which is what makes them end
  // the run.
  auto InGroup = [](TControl* C) {
    auto* B = dynamic_cast<TToolButton*>(C);
    return B && B->FGrouped && B->FStyle == tbsCheck;
  };
  auto First = It;
  while (First != O.begin() && InGroup(*(First - 1))) --First;
  for (auto J = First; J != O.end() && InGroup(*J); ++J)
    Result.push_back(static_cast<TToolButton*>(*J));
  return Result;
}

// AllowAllUp is not tested here but in Click, so a program or an action may put the last button of
// a group up.
void TToolButton::SetDown(bool AValue) {
  if (FDown == AValue) return;
  // Read before FDown changes, because the link can look at the button's Down through CheckedOf,
  // and the answer could differ afterwards.
  const bool Linked = GetActionLink() && GetActionLink()->IsCheckedLinked();
  // Set before the others and the action are told, so a call coming back with the same value stops
  // at the test above.
  FDown = AValue;
  // The nested calls pass false and so do not walk the group again; each one also carries the
  // change to that button's own linked action.
  if (AValue && FGrouped && FStyle == tbsCheck)
    for (TToolButton* B : Group())
      if (B != this && B->FDown) B->SetDown(false);
  RefreshButton();
  if (Linked)
    if (auto* A = dynamic_cast<TCustomAction*>(GetAction())) A->SetChecked(AValue);
}

void TToolButton::SetGrouped(bool AValue) {
  if (FGrouped == AValue) return;
  FGrouped = AValue;
  // Joining a group with a button down leaves only one down.
  if (FGrouped && FDown && FStyle == tbsCheck)
    for (TToolButton* B : Group())
      if (B != this && B->FDown) B->SetDown(false);
}

// The free notification moves along with the pointer: the old menu stops telling this button, and
// the new one tells it through Notification when it is destroyed.
void TToolButton::SetDropdownMenu(TPopupMenu* AValue) {
  if (FDropdownMenu == AValue) return;
  if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
  FDropdownMenu = AValue;
  if (FDropdownMenu) FDropdownMenu->FreeNotification(this);
}

void TToolButton::SetImageIndex(TImageIndex AValue) {
  if (FImageIndex == AValue) return;
  FImageIndex = AValue;
  RefreshButton();
}

void TToolButton::SetIndeterminate(bool AValue) {
  if (FIndeterminate == AValue) return;
  FIndeterminate = AValue;
  RefreshButton();
}

void TToolButton::SetMarked(bool AValue) {
  if (FMarked == AValue) return;
  FMarked = AValue;
  RefreshButton();
}

void TToolButton::SetStyle(TToolButtonStyle AValue) {
  if (FStyle == AValue) return;
  // Changing between separator and divider keeps the width; only the step from a button style to
  // one of these two sets it to 8.
  const bool WasSpace = FStyle == tbsSeparator || FStyle == tbsDivider;
  FStyle = AValue;
  const bool IsSpace = FStyle == tbsSeparator || FStyle == tbsDivider;
  // A new separator takes the separator width; a stream gives its own after the style.
  if (IsSpace && !WasSpace && !IsLoading()) SetWidth(SeparatorWidth);
  // The style affects the width a child takes in its row, so on a tool bar the whole bar must
  // react, not just this button.
  if (FToolBar)
    FToolBar->ButtonsChanged();
  else
    RefreshButton();
}

void TToolButton::SetWrap(bool AValue) {
  if (FWrap == AValue) return;
  FWrap = AValue;
  // Wrap only has a meaning for the bar's rows; off a tool bar the value is just kept.
  if (FToolBar) FToolBar->ButtonsChanged();
}

// Setters run many times while a stream is read, so repainting is left out until loading is over.
void TToolButton::RefreshButton() {
  if (!IsLoading()) Invalidate();
}

TRect TToolButton::DropDownRect() const {
  if (FStyle != tbsDropDown) return TRect();
  // At the default width of 23 the arrow covers x from 8 up to 23. A button narrower than 15 is
  // arrow all over, as the left side is held at 0.
  return Rect(std::max<Integer>(0, FWidth - DropDownWidth), 0, FWidth, FHeight);
}

// The control's tests (the action's part), and nothing the menu item supplies.
bool TToolButton::IsCaptionStored() const { return TControl::IsCaptionStored() && !FMenuItem; }
// The menu item plays no part here, unlike in the tests around it, because MenuItemChanged does
// not set Down.
bool TToolButton::IsCheckedStored() const {
  return !GetActionLink() || !GetActionLink()->IsCheckedLinked();
}
bool TToolButton::IsEnabledStored() const { return TControl::IsEnabledStored() && !FMenuItem; }
bool TToolButton::IsHintStored() const { return TControl::IsHintStored() && !FMenuItem; }
bool TToolButton::IsImageIndexStored() const {
  return (!GetActionLink() || !GetActionLink()->IsImageIndexLinked()) && !FMenuItem;
}
bool TToolButton::IsVisibleStored() const { return TControl::IsVisibleStored() && !FMenuItem; }
bool TToolButton::IsHelpContextStored() const {
  return TControl::IsHelpContextStored() && !FMenuItem;
}
bool TToolButton::IsWidthStored() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }

// [SECTION] TToolButton: actions and menu items ---------------------------------------------------

TControlActionLinkClass TToolButton::GetActionLinkClass() const {
  // The control makes its link from this class, which is what lets Checked and ImageIndex reach
  // the button.
  return TToolButtonActionLink::StaticClass();
}

// While a stream is read only an empty caption takes the action's: a caption that shows the
// button's name is its own.
void TToolButton::ActionChange(TObject* Sender, bool ACheckDefaults) {
  // Senders that are no TCustomAction have none of these properties and are ignored.
  auto* A = dynamic_cast<TCustomAction*>(Sender);
  if (!A) return;
  if (!ACheckDefaults || GetCaption().empty()) SetCaption(A->GetCaption());
  // With ACheckDefaults a button already down stays down; one that is up takes the action's
  // Checked. The lines below work the same way: a value that differs from its default is taken as
  // the button's own.
  if (!ACheckDefaults || !FDown) SetDown(A->GetChecked());
  if (!ACheckDefaults || GetEnabled()) SetEnabled(A->GetEnabled());
  if (!ACheckDefaults || GetHelpContext() == 0) SetHelpContext(A->GetHelpContext());
  if (!ACheckDefaults || GetHint().empty()) SetHint(A->GetHint());
  if (!ACheckDefaults || FImageIndex == -1) SetImageIndex(A->GetImageIndex());
  if (!ACheckDefaults || GetVisible()) SetVisible(A->GetVisible());
  // The action's OnExecute becomes the button's OnClick unless, while loading, the stream has
  // already given it a handler.
  if (!ACheckDefaults || !FOnClick.Assigned()) SetOnClick(A->GetOnExecute());
}

// Setting a new item copies its values at once; setting nil only ends the watch, and the button
// keeps the caption, hint, image and states it last took.
void TToolButton::SetMenuItem(TMenuItem* AValue) {
  if (FMenuItem == AValue) return;
  if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
  FMenuItem = AValue;
  if (FMenuItem) {
    FMenuItem->FreeNotification(this);
    MenuItemChanged();
  }
}

// The button shows what its menu item shows.
void TToolButton::MenuItemChanged() {
  // Each value goes through its setter, so layout, repainting and notices happen as if a program
  // had set them.
  if (!FMenuItem) return;
  SetCaption(FMenuItem->GetCaption());
  SetHint(FMenuItem->GetHint());
  SetImageIndex(FMenuItem->GetImageIndex());
  SetEnabled(FMenuItem->GetEnabled());
  SetVisible(FMenuItem->GetVisible());
}

// [SECTION] TToolButton: mouse and clicks ---------------------------------------------------------

bool TToolButton::CheckMenuDropdown() {
  // The caller learns from false that nothing was shown; at design time the menu stays closed so
  // the button can be selected and moved.
  if (!FDropdownMenu || IsDesigning()) return false;
  // Client point (0, height), for example (0, 22) on a button of default height, is the bottom
  // left corner, where the menu's top left goes.
  TPoint At = ClientToScreen(Point(0, FHeight));
  // The press ends here: the menu takes the mouse until it closes, and no click follows.
  SetMouseCapture(false);
  FControlState.Exclude(csClicked);
  FPressed = false;
  FDroppingDown = true;
  // Painted at once, not just invalidated, so the button shows its dropped-down look before Popup
  // takes over.
  Repaint();
  // Tells the menu's handlers which button opened it, which matters when several buttons share one
  // menu.
  FDropdownMenu->SetPopupComponent(this);
  try {
    FDropdownMenu->Popup(At.x, At.y);
  } catch (...) {
    // Without this reset a failing Popup would leave the button painted as dropped down.
    FDroppingDown = false;
    Invalidate();
    throw;
  }
  FDroppingDown = false;
  // The mouse may be anywhere once the menu has closed; the next CMMouseEnter makes the button hot
  // again.
  FHot = false;
  Invalidate();
  return true;
}

void TToolButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft && GetEnabled() && !IsDesigning() && FStyle != tbsSeparator &&
      FStyle != tbsDivider) {
    // On a button 23 wide, x from 8 on is the arrow, matching DropDownRect.
    const bool OnArrow = FStyle == tbsDropDown && X >= FWidth - DropDownWidth;
    // A drop-down button drops its menu from the arrow (or anywhere with EnableDropdown); any
    // other button with a drop-down menu drops it when pressed.
    const bool Drops =
        FDropdownMenu && (FStyle == tbsDropDown ? (OnArrow || FEnableDropdown) : true);
    if (Drops) {
      // The inherited handling runs before the menu opens, because CheckMenuDropdown returns only
      // after the menu is done and has by then cancelled the click.
      inherited::MouseDown(Button, Shift, X, Y);
      CheckMenuDropdown();
      return;
    }
    if (OnArrow) {
      // An arrow without a menu to drop is no button: no click follows.
      FControlState.Exclude(csClicked);
    } else {
      FPressed = true;
      FPressedInside = true;
      Repaint();
    }
  }
  inherited::MouseDown(Button, Shift, X, Y);
}

void TToolButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (FPressed) {
    TRect R = GetClientRect();
    // PtInRect leaves out the right and bottom edges: at a width of 23, x 22 is inside and 23
    // outside.
    const bool Inside = PtInRect(&R, Point(X, Y)) != 0;
    // Repaints only when the pointer crosses the edge. Dragging off the button lifts it and
    // dragging back presses it again, while FPressed stays set throughout.
    if (Inside != FPressedInside) {
      FPressedInside = Inside;
      Repaint();
    }
  }
  inherited::MouseMove(Shift, X, Y);
}

// Ends the pressed look only; the click is not raised here.
void TToolButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft && FPressed) {
    FPressed = false;
    Invalidate();
  }
  inherited::MouseUp(Button, Shift, X, Y);
}

void TToolButton::Click() {
  if (FStyle == tbsSeparator || FStyle == tbsDivider) return;
  if (FStyle == tbsCheck) {
    // If both this method and an AutoCheck action toggled, the two would cancel out: Down would go
    // from false to true here and set Checked through the link, and the action would then turn it
    // back to false.
    auto* A = dynamic_cast<TCustomAction*>(GetAction());
    // An action that checks itself when it runs brings Down along through the link.
    const bool ActionChecks = A && A->GetAutoCheck() && GetActionLink()->IsCheckedLinked();
    if (!ActionChecks) {
      // The last button down of a group without AllowAllUp stays down.
      bool NewDown = !FDown;
      // In a group of A and B with A down, a click on A keeps it down, and SetDown returns early;
      // a click on B puts B down and A up. A click on a kept button still runs the code below.
      if (FDown && FGrouped && !FAllowAllUp) NewDown = true;
      SetDown(NewDown);
    }
  }
  // With a menu item the click ends in the item's Click; the button's own OnClick and action are
  // not run from here.
  if (FMenuItem) {
    FMenuItem->Click();
    return;
  }
  // As a control runs its action: an OnClick of its own wins over the action.
  inherited::Click();
}

void TToolButton::CMMouseEnter(TMessage& Message) {
  inherited::CMMouseEnter(Message);
  if (!FHot) {
    // Kept even while the button is disabled, without a repaint, so a button enabled under the
    // mouse shows as hot when CMEnabledChanged repaints it.
    FHot = true;
    if (GetEnabled()) Invalidate();
  }
}

void TToolButton::CMMouseLeave(TMessage& Message) {
  inherited::CMMouseLeave(Message);
  if (FHot) {
    FHot = false;
    Invalidate();
  }
}

void TToolButton::CMEnabledChanged(TMessage& Message) {
  inherited::CMEnabledChanged(Message);
  RefreshButton();
}

void TToolButton::CMTextChanged(TMessage& Message) {
  inherited::CMTextChanged(Message);
  // A caption on show can change the size of the buttons, so the bar is laid out again; a hidden
  // one needs at most a repaint.
  if (FToolBar && FToolBar->GetShowCaptions())
    FToolBar->ButtonsChanged();
  else
    RefreshButton();
}

void TToolButton::CMVisibleChanged(TMessage& Message) {
  inherited::CMVisibleChanged(Message);
  // The children after this one move up or make room.
  if (FToolBar) FToolBar->ButtonsChanged();
}

// Each point of the button counts as a hit, whatever is painted there, for separators and dividers
// too; those ignore the press in MouseDown and Click.
void TToolButton::CMHitTest(TCMHitTest& Message) { Message.SetResult(1); }

// [SECTION] TToolButton: painting -----------------------------------------------------------------

namespace {

// The context with the canvas's font, colours and brush style selected, for DrawText.
HDC TextDC(TCanvas* C) {
  // DrawText works on the bare handle and bypasses the canvas, so the canvas must select its
  // objects first. Call this again after changing the font or brush, as PaintContents does before
  // drawing.
  C->RequiredState({csHandleValid, csFontValid, csBrushValid});
  return C->GetHandle();
}

// A small arrow pointing down, centred in ARect.
void DrawDownArrow(TCanvas* ACanvas, const TRect& ARect, TColor AColor) {
  // For an arrow part from x 8 to 23 and y 0 to 22 the centre is (15, 11), giving the points (12,
  // 10), (18, 10) and (15, 13).
  const Integer CX = (ARect.left + ARect.right) / 2, CY = (ARect.top + ARect.bottom) / 2;
  ACanvas->GetPen()->SetColor(AColor);
  ACanvas->GetBrush()->SetColor(AColor);
  ACanvas->GetBrush()->SetStyle(bsSolid);
  ACanvas->Polygon({Point(CX - 3, CY - 1), Point(CX + 3, CY - 1), Point(CX, CY + 2)});
}

}  // namespace

void TToolButton::Paint() {
  TCanvas* C = GetCanvas();
  TCustomStyleServices* S = StyleServices();
  HDC DC = C->GetHandle();
  const TRect R = GetClientRect();
  const bool Flat = !FToolBar || FToolBar->GetFlat();
  // A disabled tool bar makes its buttons look disabled although their own Enabled stays true.
  const bool Enabled = GetEnabled() && (!FToolBar || FToolBar->GetEnabled());

  if (FStyle == tbsSeparator || FStyle == tbsDivider) {
    // Flat bars draw their separators as lines, as dividers always are.
    if (FStyle == tbsDivider || Flat) {
      TRect L = R;
      // Leaves 2 pixels free above and below: at a height of 22 the line runs from 2 to 20.
      InflateRect(&L, 0, -2);
      S->DrawElement(DC, S->GetElementDetails(ttbSeparatorNormal), L);
    }
    // The frame makes the otherwise empty space visible in the designer.
    if (IsDesigning()) {
      C->GetBrush()->SetColor(clBtnShadow);
      C->FrameRect(R);
    }
    return;
  }

  const bool Hot = FHot && Enabled && !IsDesigning();
  // While the menu is open a plain button looks pressed as a whole; a tbsDropDown button shows
  // only its arrow pressed, drawn separately below.
  const bool Pressed = GetPressed() || (FDroppingDown && FStyle != tbsDropDown);
  const bool Checked = FDown || FMarked;
  TRect Face = R;
  TRect Arrow;
  if (FStyle == tbsDropDown) {
    Arrow = DropDownRect();
    Face.right = Arrow.left;
  }
  auto DrawPart = [&](const TRect& APart, bool APressed) {
    if (Flat) {
      // The first match wins: disabled beats pressed, and pressed beats checked, so a button that
      // is down shows the pressed look while held and the checked look once released. An open menu
      // keeps the part hot.
      TThemedToolBar Part = !Enabled               ? ttbButtonDisabled
                            : APressed             ? ttbButtonPressed
                            : Checked && Hot       ? ttbButtonCheckedHot
                            : Checked              ? ttbButtonChecked
                            : Hot || FDroppingDown ? ttbButtonHot
                                                   : ttbButtonNormal;
      S->DrawElement(DC, S->GetElementDetails(Part), APart);
    } else {
      TThemedButton Part = !Enabled              ? tbPushButtonDisabled
                           : APressed || Checked ? tbPushButtonPressed
                           : Hot                 ? tbPushButtonHot
                                                 : tbPushButtonNormal;
      S->DrawElement(DC, S->GetElementDetails(Part), APart);
    }
  };
  DrawPart(Face, Pressed);
  if (FStyle == tbsDropDown) {
    DrawPart(Arrow, FDroppingDown);
    DrawDownArrow(C, Arrow, Enabled ? clBtnText : clGrayText);
  }
  TRect Contents = Face;
  // A raised button's picture and text move 1 pixel right and down with its pressed face.
  if (!Flat && (Pressed || Checked)) OffsetRect(&Contents, 1, 1);
  // An indeterminate button gets the contents of a disabled one, but its face and clicks stay
  // those of an enabled button.
  PaintContents(C, Contents, Enabled && !FIndeterminate, Hot);
}

void TToolButton::PaintContents(TCanvas* ACanvas, const TRect& AFace, bool AEnabled, bool AHot) {
  TCustomImageList* Images = FToolBar ? FToolBar->GetImages() : nullptr;
  if (FToolBar) {
    // DisabledImages and HotImages replace the normal list only if set; the same ImageIndex is
    // used in whichever list is chosen.
    if (!AEnabled && FToolBar->GetDisabledImages())
      Images = FToolBar->GetDisabledImages();
    else if (AHot && FToolBar->GetHotImages())
      Images = FToolBar->GetHotImages();
  }
  // Tested against the chosen list, so an index beyond its end simply draws no image, and the
  // sizes below become 0.
  const bool HasImage = Images && FImageIndex >= 0 && FImageIndex < Images->GetCount();
  const String Caption = GetCaption();
  // Captions show when the tool bar shows them, and on a button without image off a tool bar.
  const bool ShowText = !Caption.empty() && (FToolBar ? FToolBar->GetShowCaptions() : !HasImage);
  const bool List = FToolBar && FToolBar->GetList();
  const Integer IW = HasImage ? Images->GetWidth() : 0;
  const Integer IH = HasImage ? Images->GetHeight() : 0;

  // Assigned afresh on each paint, which also undoes the grey text colour a former paint may have
  // left.
  ACanvas->GetFont()->Assign(FToolBar ? FToolBar->GetFont() : GetFont());
  RECT T{0, 0, 0, 0};
  // DT_CALCRECT only measures: T receives the size and nothing is drawn. Without text T stays
  // empty.
  if (ShowText) DrawText(TextDC(ACanvas), Caption.c_str(), -1, &T, DT_CALCRECT | DT_SINGLELINE);
  const Integer TW = T.right - T.left, TH = T.bottom - T.top;
  // A disabled image of the normal list is drawn faded, unless DisabledImages has its own.
  const bool Faded = !AEnabled && !(FToolBar && FToolBar->GetDisabledImages());

  Integer IX, IY;
  RECT TextRect = AFace;
  if (!ShowText) {
    IX = AFace.left + (AFace.Width() - IW) / 2;
    IY = AFace.top + (AFace.Height() - IH) / 2;
  } else if (List) {
    // Image, a gap of 4 and text are centred as one block. With a face 100 wide, an image of 16
    // and text of 40, Total is 60, the image starts at 20 and the text at 40. When the block is
    // too wide it starts 3 pixels in and the text is cut at the right.
    const Integer Total = IW + (HasImage ? 4 : 0) + TW;
    IX = AFace.left + std::max<Integer>(3, (AFace.Width() - Total) / 2);
    IY = AFace.top + (AFace.Height() - IH) / 2;
    TextRect.left = IX + IW + (HasImage ? 4 : 0);
  } else {
    // The same from top to bottom with a gap of 2. With a face 40 high, an image of 16 and text of
    // 13, Total is 31, the image starts at 4 and the text runs from 22 to 35.
    const Integer Total = IH + (HasImage ? 2 : 0) + TH;
    IY = AFace.top + std::max<Integer>(2, (AFace.Height() - Total) / 2);
    IX = AFace.left + (AFace.Width() - IW) / 2;
    TextRect.top = IY + IH + (HasImage ? 2 : 0);
    TextRect.bottom = TextRect.top + TH;
  }
  if (HasImage) Images->Draw(ACanvas, IX, IY, FImageIndex, !Faded);
  if (ShowText) {
    // A clear brush keeps DrawText from filling a box behind the letters; the solid style is put
    // back afterwards for later drawing.
    ACanvas->GetBrush()->SetStyle(bsClear);
    ACanvas->GetFont()->SetColor(AEnabled ? ACanvas->GetFont()->GetColor() : clGrayText);
    // In a list the text starts right after the image and is centred in height; below an image
    // TextRect already has the right top, so only the width is centred.
    UINT Flags = DT_SINGLELINE | DT_END_ELLIPSIS | (List ? DT_LEFT | DT_VCENTER : DT_CENTER);
    DrawText(TextDC(ACanvas), Caption.c_str(), -1, &TextRect, Flags);
    ACanvas->GetBrush()->SetStyle(bsSolid);
  }
}
