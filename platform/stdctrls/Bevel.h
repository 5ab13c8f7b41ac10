// Bevels: TCustomBevel and TBevel, a graphic control that draws a raised or lowered box, frame or
// line, or nothing (a spacer), in the parent's colours.
#pragma once

#include "controls/Controls.h"

enum TBevelStyle { bsLowered, bsRaised };
DECLARE_TYPEINFO(TBevelStyle);
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
DECLARE_TYPEINFO(TBevelShape);

// The shape is drawn along the control's edges: a box (the whole rectangle sunk or raised), a
// frame (an etched outline), or a two-pixel line along one side. A spacer draws nothing at run
// time and a dashed outline at design time, so that it can be found.
class TCustomBevel : public TGraphicControl {
  DECLARE_CLASS(TCustomBevel, TGraphicControl)
 public:
  explicit TCustomBevel(TComponent* AOwner);

  TBevelShape GetShape() const { return FShape; }
  void SetShape(TBevelShape AValue);
  TBevelStyle GetStyle() const { return FStyle; }
  void SetStyle(TBevelStyle AValue);

 protected:
  ~TCustomBevel() override = default;
  // TGraphicControl overrides
  void Paint() override;

 private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

class TBevel : public TCustomBevel {
  DECLARE_CLASS(TBevel, TCustomBevel)
 public:
  explicit TBevel(TComponent* AOwner) : TCustomBevel(AOwner) {}

 protected:
  ~TBevel() override = default;
};
