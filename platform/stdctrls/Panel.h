// Panels: TCustomPanel and TPanel, a container with an outer and an inner bevel, a border between
// them and a caption; the bevel types and Frame3D, the framework's helper that draws bevel frames.
#pragma once

#include "controls/Alignments.h"
#include "controls/Controls.h"
#include "controls/Forms.h"

// [SECTION] Shared types ------------------------------------------------------------------------

// How a bevel looks: none, sunk into the surface, raised from it, or a flat space of its width.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
DECLARE_TYPEINFO(TBevelCut);
// The framework's name for the panel's bevels: the same type.
using TPanelBevel = TBevelCut;
// 1..MaxInt pixels.
using TBevelWidth = Integer;
DECLARE_TYPEINFO(TBevelWidth);

// Draws AWidth rings just inside ARect: the top and left sides in ATopColor, the bottom and right
// sides (and the corners between them) in ABottomColor; ARect comes back inside the rings.
void Frame3D(TCanvas* ACanvas, TRect& ARect, TColor ATopColor, TColor ABottomColor, Integer AWidth);

// [SECTION] TCustomPanel ------------------------------------------------------------------------

// A container that paints, from the outside in: the outer bevel, the border (BorderWidth pixels
// of the panel's colour), the inner bevel, and its caption in what is left. Aligned children
// share the part inside both bevels and the border. With ParentBackground (themes on) the panel
// shows its parent's background instead of its Color.
class TCustomPanel : public TCustomControl {
  DECLARE_CLASS(TCustomPanel, TCustomControl)
 public:
  explicit TCustomPanel(TComponent* AOwner);

  // TWinControl overrides
  // The client area less both bevels and the border.
  void AdjustClientRect(TRect& ARect) override;
  void Dispatch(TMessage& Message) override;

  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  TVerticalAlignment GetVerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment AValue);
  TBevelCut GetBevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut AValue);
  TBevelCut GetBevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut AValue);
  TBevelWidth GetBevelWidth() const { return FBevelWidth; }
  // Raises ERangeError for a width below 1 and keeps the old one.
  void SetBevelWidth(TBevelWidth AValue);
  // bsSingle: a window border (the client edge when Ctl3D) around everything.
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  bool GetShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool AValue);
  // Kept for the stream: the window class always repaints the whole panel when it is resized.
  bool GetFullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool AValue) { FFullRepaint = AValue; }
  // Kept for the stream (the framework's OLE tool-bar replacement does not exist here).
  bool GetLocked() const { return FLocked; }
  void SetLocked(bool AValue) { FLocked = AValue; }
  // The parent's background shows through: ParentBackground with themes on.
  bool UsesParentBackground() const;
  // The part of the client area inside both bevels and the border, where the caption goes.
  TRect GetInnerRect() const;

 protected:
  ~TCustomPanel() override = default;
  // TWinControl overrides
  void CreateParams(TCreateParams& Params) override;
  // TCustomControl overrides
  void Paint() override;

  // Fills ARect of the canvas with the parent's background (the first parent that does not show
  // its own parent's background).
  void PaintParentBackground(const TRect& ARect);
  void CMTextChanged(TMessage& Message) override;
  void CMParentColorChanged(TMessage& Message) override;
  void CMCtl3DChanged(TMessage& Message) override;

 private:
  // A bevel or border change: the children move inside and everything repaints.
  void FrameChanged();

  TAlignment FAlignment = taCenter;
  TVerticalAlignment FVerticalAlignment = taVerticalCenter;
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  TBevelWidth FBevelWidth = 1;
  TBorderStyle FBorderStyle = bsNone;
  bool FShowCaption : 1 = true;
  bool FFullRepaint : 1 = true;
  bool FLocked : 1 = false;
};

// [SECTION] TPanel ------------------------------------------------------------------------------

class TPanel : public TCustomPanel {
  DECLARE_CLASS(TPanel, TCustomPanel)
 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}

 protected:
  ~TPanel() override = default;
};
