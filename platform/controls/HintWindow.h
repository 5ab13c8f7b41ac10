// THintWindow: the pop-up window that shows a hint (a tooltip) at a screen rectangle without
// taking the activation or the focus, and the test that says which messages end a hint.
#pragma once

#include "controls/Controls.h"

// Layout of a hint window, in pixels: a 1-pixel frame and the text inset by HintTextMarginX /
// HintTextMarginY from the window's outer edge on each side (frame included). The text rectangle
// of a hint therefore starts at (3, 3) of the window, which lets callers lay a hint exactly over
// text they drew themselves (a tooltip placed 2 pixels up and left of text drawn 1 pixel into a
// cell shows its text on top of the cell's).
constexpr Integer HintTextMarginX = 3;
constexpr Integer HintTextMarginY = 3;

class THintWindow : public TCustomControl {
  DECLARE_CLASS(THintWindow, TCustomControl)
 public:
  explicit THintWindow(TComponent* AOwner);

  // The window's rectangle (at 0, 0) for a hint text wrapped to AMaxWidth pixels: the text's
  // DrawText rectangle (DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX in the hint font)
  // grown by the margins, 2 * HintTextMarginX wider and 2 * HintTextMarginY higher. A word
  // longer than AMaxWidth makes the rectangle wider. Makes no window.
  virtual TRect CalcHintRect(Integer MaxWidth, const String& AHint, void* AData);
  // Shows the hint at a screen rectangle: moved left and up as far as needed to stay on the
  // desktop (never past its left or top edge), the text as Caption, top-most, without taking the
  // activation, painted at once.
  virtual void ActivateHint(TRect Rect, const String& AHint);
  // The same with caller's data (which this class does not use).
  virtual void ActivateHintData(TRect Rect, const String& AHint, void* AData);
  // True for a message that ends a hint: a key, a mouse button or the wheel (client or
  // non-client), a non-client mouse move, an activation change, a command (see HintWindow.cpp
  // for the table). A plain client-area mouse move does not end it.
  virtual bool IsHintMsg(MSG& Msg);
  // Hides the hint by destroying its window; the next ActivateHint makes a new one.
  void ReleaseHandle();
  // True while the hint's window is shown.
  bool IsHintShowing() const;

 protected:
  ~THintWindow() override = default;
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void Paint() override;
  // Applies the screen's hint font (Screen->HintFont) to Font.
  void UseHintFont();
};

using THintWindowClass = TClassOf<THintWindow>;

// The colour of a hint window's frame: a darker tone of its background.
TColor HintFrameColor(TColor ABackground);
