// Labels: TCustomLabel, a graphic control that shows its caption (aligned, laid out vertically,
// wrapped or shortened with an ellipsis, with its accelerator underlined), sizes itself to it
// and hands its accelerator's focus to FocusControl; and the published TLabel.
#pragma once

#include "stdctrls/EditTypes.h"

class TCustomLabel : public TGraphicControl {
  DECLARE_CLASS(TCustomLabel, TGraphicControl)
  NOTIFICATION_OF_WATCHED_REMOVALS(TCustomLabel)
 public:
  explicit TCustomLabel(TComponent* AOwner);

  // TComponent overrides
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void Loaded() override;

  // TControl overrides
  void Dispatch(TMessage& Message) override;
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  void SetAutoSize(bool AValue) override;

  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  TEllipsisPosition GetEllipsisPosition() const { return FEllipsisPosition; }
  void SetEllipsisPosition(TEllipsisPosition AValue);
  // The control an Alt+accelerator of the caption focuses; watched, nil when it goes.
  TWinControl* GetFocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* AValue);
  // Kept for the stream: no glow is drawn.
  Integer GetGlowSize() const { return FGlowSize; }
  void SetGlowSize(Integer AValue);
  TTextLayout GetLayout() const { return FLayout; }
  void SetLayout(TTextLayout AValue);
  bool GetShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool AValue);
  // Without csOpaque: what lies below shows through. Themed, labels start transparent; the
  // value is stored once it was set.
  bool GetTransparent() const { return !FControlStyle.Contains(csOpaque); }
  void SetTransparent(bool AValue);
  bool IsTransparentStored() const { return FTransparentSet; }
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);

 protected:
  ~TCustomLabel() override = default;

  // TGraphicControl overrides
  void Paint() override;

  // The text shown: the caption.
  virtual String GetLabelText();
  // Draws the text into ARect of the canvas (or measures it, with DT_CALCRECT).
  virtual void DoDrawText(HDC ADC, TRect& ARect, UINT AFlags);
  // Sizes the label to its text (when AutoSize), keeping the right edge of right-aligned text.
  void AdjustBounds();
  UINT DrawTextFlags() const;

  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  virtual void CMDialogChar(TCMDialogChar& Message);

 private:
  // The text's extent at a width (only a wrapping label uses it).
  TRect TextExtent(Integer AWidth);

  TWinControl* FFocusControl = nullptr;
  Integer FGlowSize = 0;
  TAlignment FAlignment = taLeftJustify;
  TEllipsisPosition FEllipsisPosition = epNone;
  TTextLayout FLayout = tlTop;
  bool FShowAccelChar = true;
  bool FWordWrap = false;
  bool FTransparentSet = false;
};

// A label sized to its caption, whose caption follows its name when it is placed.
class TLabel : public TCustomLabel {
  DECLARE_CLASS(TLabel, TCustomLabel)
 public:
  using TCustomLabel::TCustomLabel;

 protected:
  ~TLabel() override = default;
};
