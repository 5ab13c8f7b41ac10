// Shapes: TCustomShape and TShape, a graphic control that draws a rectangle, square, rounded
// rectangle or square, ellipse or circle with its own pen and brush.
#pragma once

#include "controls/Controls.h"

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
DECLARE_TYPEINFO(TShapeType);

// The outline follows the middle of the pen, so a wide pen stays inside the control. Squares,
// rounded squares and circles take the shorter side and are centred. Any change of the pen or
// the brush repaints the shape.
class TCustomShape : public TGraphicControl {
  DECLARE_CLASS(TCustomShape, TGraphicControl)
 public:
  explicit TCustomShape(TComponent* AOwner);
  void Destroy() override;

  TShapeType GetShape() const { return FShape; }
  void SetShape(TShapeType AValue);
  TPen* GetPen() const { return FPen; }
  void SetPen(TPen* AValue) { FPen->Assign(AValue); }
  TBrush* GetBrush() const { return FBrush; }
  void SetBrush(TBrush* AValue) { FBrush->Assign(AValue); }
  // The rectangle the outline is drawn in (the square for the square kinds).
  TRect GetShapeRect() const;

 protected:
  ~TCustomShape() override = default;
  // TGraphicControl overrides
  void Paint() override;
  // The pen or the brush changed.
  void StyleChanged(TObject* Sender);

 private:
  TPen* FPen = nullptr;
  TBrush* FBrush = nullptr;
  TShapeType FShape = stRectangle;
};

class TShape : public TCustomShape {
  DECLARE_CLASS(TShape, TCustomShape)
 public:
  explicit TShape(TComponent* AOwner) : TCustomShape(AOwner) {}

 protected:
  ~TShape() override = default;
};
