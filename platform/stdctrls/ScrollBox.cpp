// Scroll boxes: TCustomScrollBox and TScrollBox.

#include "stdctrls/ScrollBox.h"

#include "stdctrls/Panel.h"

#include "controls/Menus.h"

// Gives a scrolling container an optional border and mouse-wheel scrolling, and registers the box
// classes with their published properties. The border exists only as window styles that
// CreateParams picks from FBorderStyle and Ctl3D, so a change to either has to recreate the window
// to show. The wheel moves the position of one of the inherited scroll bars.
TCustomScrollBox::TCustomScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents,
                                csDoubleClicks,    csPannable,     csGestures};
  FWidth = 185;
  FHeight = 41;
}

void TCustomScrollBox::SetBorderStyle(TBorderStyle AValue) {
  // Checked before anything is stored, so a refused value leaves the old border in place.
  if (AValue != bsNone && AValue != bsSingle)
    throw ERangeError("A scroll box's border style is bsNone or bsSingle");
  if (FBorderStyle == AValue) return;
  FBorderStyle = AValue;
  RecreateWnd();
}

void TCustomScrollBox::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  if (FBorderStyle == bsSingle) {
    if (GetCtl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
}

void TCustomScrollBox::CMCtl3DChanged(TMessage& Message) {
  inherited::CMCtl3DChanged(Message);
  // Ctl3D only chooses between the two kinds of single border; without a border the window can
  // stay.
  if (FBorderStyle == bsSingle) RecreateWnd();
}

bool TCustomScrollBox::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (inherited::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  TControlScrollBar* Bar = GetVertScrollBar();
  // Shift asks for the horizontal bar, which also stands in for a hidden vertical one. If the bar
  // chosen is hidden, the result is false and nothing scrolls.
  if (Shift.Contains(ssShift) || !Bar->IsScrollBarVisible()) Bar = GetHorzScrollBar();
  if (!Bar->IsScrollBarVisible()) return false;
  UINT Lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
  // Away from the user (a positive delta) shows what lies above or to the left.
  Integer Step = static_cast<Integer>(Lines) * Bar->GetIncrement();
  // Multiplying before dividing keeps partial notches: with 3 lines and an increment of 8 a full
  // notch of 120 moves 24, and a delta of 30 still moves 6.
  Bar->SetPosition(Bar->GetPosition() - WheelDelta * Step / WHEEL_DELTA);
  return true;
}

REGISTER_CLASS(TCustomScrollBox, "Forms") {}

REGISTER_CLASS(TScrollBox, "Forms") {
  // The framework publishes the bars with the scrolling window, ahead of everything the box adds.
  B.Property("HorzScrollBar", &TScrollBox::GetHorzScrollBar, &TScrollBox::SetHorzScrollBar);
  B.Property("VertScrollBar", &TScrollBox::GetVertScrollBar, &TScrollBox::SetVertScrollBar);
  PublishControlProperties(B, {"Align", "Anchors"});
  B.Property("AutoScroll", TypeInfo(Boolean), &TScrollBox::GetAutoScroll,
             &TScrollBox::SetAutoScroll)
      .Default(1);
  PublishControlProperties(B, {"AutoSize", "BiDiMode"});
  B.Property("BorderStyle", TypeInfo(TBorderStyle), &TCustomScrollBox::GetBorderStyle,
             &TCustomScrollBox::SetBorderStyle)
      .Default(bsSingle);
  PublishControlProperties(
      B, {"Constraints", "DragCursor", "DragKind", "DragMode", "Enabled", "Color"});
  // Applies to Color, the last property published above.
  B.NoDefaultValue();
  PublishControlProperties(B, {"Ctl3D", "Font", "ParentBiDiMode", "ParentBackground"});
  B.Default(0);
  PublishControlProperties(B, {"ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  PublishControlProperties(
      B, {"ShowHint",       "TabOrder",         "TabStop",        "Visible",
          "StyleElements",  "OnCanResize",      "OnClick",        "OnConstrainedResize",
          "OnContextPopup", "OnDblClick",       "OnDragDrop",     "OnDragOver",
          "OnEndDrag",      "OnEnter",          "OnExit",         "OnMouseDown",
          "OnMouseEnter",   "OnMouseLeave",     "OnMouseMove",    "OnMouseUp",
          "OnMouseWheel",   "OnMouseWheelDown", "OnMouseWheelUp", "OnResize",
          "OnStartDrag"});
}
