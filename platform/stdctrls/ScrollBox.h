// Scroll boxes: TCustomScrollBox and TScrollBox, a bordered container whose children may reach
// beyond its client area, with the scroll bars of a scrolling window and the mouse wheel.
#pragma once

#include "controls/Forms.h"

// With AutoScroll the bars follow the children's extent. The wheel scrolls vertically (with Shift,
// or when only the horizontal bar shows, horizontally) by three increments a notch, once the
// wheel events of the box itself have had their say.
class TCustomScrollBox : public TScrollingWinControl {
  DECLARE_CLASS(TCustomScrollBox, TScrollingWinControl)
 public:
  explicit TCustomScrollBox(TComponent* AOwner);

  // bsSingle: the client edge (a plain border without Ctl3D).
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);

  // TControl overrides
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;

 protected:
  ~TCustomScrollBox() override = default;
  // TWinControl overrides
  void CreateParams(TCreateParams& Params) override;
  void CMCtl3DChanged(TMessage& Message) override;

 private:
  TBorderStyle FBorderStyle = bsSingle;
};

class TScrollBox : public TCustomScrollBox {
  DECLARE_CLASS(TScrollBox, TCustomScrollBox)
 public:
  explicit TScrollBox(TComponent* AOwner) : TCustomScrollBox(AOwner) {}

 protected:
  ~TScrollBox() override = default;
};
