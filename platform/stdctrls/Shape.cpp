// Shapes: TCustomShape and TShape.

#include "stdctrls/Shape.h"

#include "stdctrls/Panel.h"

#include <algorithm>

// Draws a geometric figure from the control's size, a shape kind and an owned pen and brush. A new
// kind, or a change that the pen or brush reports through OnChange, only invalidates the control.
// The next Paint works the outline out afresh through GetShapeRect, so no geometry is kept that
// could go stale.
DEFINE_ENUM_TYPEINFO(TShapeType, stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse,
                     stCircle)

TCustomShape::TCustomShape(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle.Include(csReplicatable);
  FWidth = 65;
  FHeight = 65;
  FPen = TPen::Create();
  FPen->SetOnChange(TNotifyEvent::Bind<&TCustomShape::StyleChanged>(this));
  FBrush = TBrush::Create();
  FBrush->SetOnChange(TNotifyEvent::Bind<&TCustomShape::StyleChanged>(this));
}

void TCustomShape::Destroy() {
  // The pen and the brush are owned here and outlive the inherited teardown.
  inherited::Destroy();
  FreeAndNil(FPen);
  FreeAndNil(FBrush);
}

void TCustomShape::SetShape(TShapeType AValue) {
  if (FShape == AValue) return;
  FShape = AValue;
  Invalidate();
}

void TCustomShape::StyleChanged(TObject*) { Invalidate(); }

TRect TCustomShape::GetShapeRect() const {
  // The outline runs along the middle of the pen: half of it inside, half outside the line.
  Integer PenWidth = std::max(1, FPen->GetWidth());
  Integer X = PenWidth / 2, Y = X;
  // A 65 by 65 control with a pen of 5 gives X = 2 and W = 61: the line runs from 2 to 62 and the
  // pen covers 0 to 64. The max keeps a pen wider than the control from giving a negative size.
  Integer W = std::max(0, FWidth - PenWidth + 1);
  Integer H = std::max(0, FHeight - PenWidth + 1);
  if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
    // A circle in 100 by 60 with a pen of 1 gets S = 60 and X = 20.
    Integer S = std::min(W, H);
    X += (W - S) / 2;
    Y += (H - S) / 2;
    W = H = S;
  }
  return Bounds(X, Y, W, H);
}

void TCustomShape::Paint() {
  TCanvas* C = GetCanvas();
  C->SetPen(FPen);
  C->SetBrush(FBrush);
  TRect R = GetShapeRect();
  switch (FShape) {
    case stRectangle:
    case stSquare:
      C->Rectangle(R);
      break;
    case stRoundRect:
    case stRoundSquare: {
      // A quarter of the shorter side: 16 for a side of 65.
      Integer Corner = std::min(R.Width(), R.Height()) / 4;
      C->RoundRect(R.left, R.top, R.right, R.bottom, Corner, Corner);
      break;
    }
    case stEllipse:
    case stCircle:
      C->Ellipse(R);
      break;
  }
}

REGISTER_CLASS(TCustomShape, "ExtCtrls") {}

REGISTER_CLASS(TShape, "ExtCtrls") {
  PublishControlProperties(B, {"Align", "Anchors"});
  B.Property("Brush", &TCustomShape::GetBrush, &TCustomShape::SetBrush);
  PublishControlProperties(
      B, {"DragCursor", "DragKind", "DragMode", "Enabled", "Constraints", "ParentShowHint"});
  B.Property("Pen", &TCustomShape::GetPen, &TCustomShape::SetPen);
  B.Property("Shape", TypeInfo(TShapeType), &TCustomShape::GetShape, &TCustomShape::SetShape)
      .Default(stRectangle);
  PublishControlProperties(
      B, {"ShowHint", "Visible", "StyleElements", "OnContextPopup", "OnDragDrop", "OnDragOver",
          "OnEndDrag", "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp",
          "OnStartDrag"});
}
