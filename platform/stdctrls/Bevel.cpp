// Bevels: TCustomBevel and TBevel.

#include "stdctrls/Bevel.h"

#include "stdctrls/Panel.h"

// Draws a bevel as one-pixel lines or rings in two system colours, whose order decides whether it
// looks sunken or raised. The shape and style setters only store a value and request a repaint;
// Paint reads both fields and does all the drawing. The registrations at the end publish those
// setters, so a property write also repaints.
DEFINE_ENUM_TYPEINFO(TBevelStyle, bsLowered, bsRaised)
DEFINE_ENUM_TYPEINFO(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine,
                     bsSpacer)

TCustomBevel::TCustomBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle.Include(csReplicatable);
  FWidth = 50;
  FHeight = 50;
}

void TCustomBevel::SetShape(TBevelShape AValue) {
  // An unchanged value returns early and causes no repaint.
  if (FShape == AValue) return;
  FShape = AValue;
  Invalidate();
}

void TCustomBevel::SetStyle(TBevelStyle AValue) {
  if (FStyle == AValue) return;
  FStyle = AValue;
  Invalidate();
}

void TCustomBevel::Paint() {
  TCanvas* C = GetCanvas();
  TBrush* Brush = C->GetBrush();
  // A lowered line is the shadow above the highlight; a raised one the other way round.
  TColor Dark = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor Light = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  // Each call recolours the canvas's own brush, so nothing may count on its colour afterwards.
  auto Line = [&](TRect R, TColor AColor) {
    Brush->SetColor(AColor);
    C->FillRect(R);
  };
  TRect R = GetClientRect();
  Integer W = R.right, H = R.bottom;
  switch (FShape) {
    case bsBox:
      Frame3D(C, R, Dark, Light, 1);
      break;
    case bsFrame:
      // Etched (lowered) or bumped (raised): two rings of opposite sense.
      Frame3D(C, R, Dark, Light, 1);
      // Works on R as the first call left it, one pixel further in, so the second ring sits inside
      // the first.
      Frame3D(C, R, Light, Dark, 1);
      break;
    case bsTopLine:
      Line(Rect(0, 0, W, 1), Dark);
      Line(Rect(0, 1, W, 2), Light);
      break;
    case bsBottomLine:
      // FillRect leaves out the bottom edge: with H at 50 this fills row 48 and the next call row
      // 49.
      Line(Rect(0, H - 2, W, H - 1), Dark);
      Line(Rect(0, H - 1, W, H), Light);
      break;
    case bsLeftLine:
      Line(Rect(0, 0, 1, H), Dark);
      Line(Rect(1, 0, 2, H), Light);
      break;
    case bsRightLine:
      Line(Rect(W - 2, 0, W - 1, H), Dark);
      Line(Rect(W - 1, 0, W, H), Light);
      break;
    case bsSpacer:
      // A spacer shows only in the designer, as a dotted outline; at run time it paints nothing.
      if (IsDesigning()) {
        TPen* Pen = C->GetPen();
        Pen->SetColor(clBlack);
        Pen->SetStyle(psDot);
        // Rectangle also fills its inside, so the brush is cleared to leave the background
        // visible.
        Brush->SetStyle(bsClear);
        C->Rectangle(0, 0, W, H);
        // Pen and brush return to solid so that later drawing on this canvas does not inherit the
        // dots or the empty fill.
        Pen->SetStyle(psSolid);
        Brush->SetStyle(bsSolid);
      }
      break;
  }
}

REGISTER_CLASS(TCustomBevel, "ExtCtrls") {}

REGISTER_CLASS(TBevel, "ExtCtrls") {
  PublishControlProperties(B, {"Align", "Anchors"});
  PublishControlProperties(B, {"Constraints", "ParentShowHint"});
  B.Property("Shape", TypeInfo(TBevelShape), &TCustomBevel::GetShape, &TCustomBevel::SetShape)
      .Default(bsBox);
  PublishControlProperties(B, {"ShowHint"});
  B.Property("Style", TypeInfo(TBevelStyle), &TCustomBevel::GetStyle, &TCustomBevel::SetStyle)
      .Default(bsLowered);
  PublishControlProperties(B, {"Visible", "StyleElements"});
}
