// Memos: TCustomMemo, a multi-line edit with its lines as a TStrings, word wrapping, the window
// system's scroll bars, and the published TMemo.
//
// Lines are the paragraphs of the text (what lies between line breaks), also when the memo wraps
// them. Adding a line ends it with a line break, so a memo filled through Lines has Text ==
// Lines.Text; a last line without a break counts as a line, an empty one after the last break
// does not.
#pragma once

#include "stdctrls/Edit.h"

class TMemoStrings;

class TCustomMemo : public TCustomEdit {
  DECLARE_CLASS(TCustomMemo, TCustomEdit)
 public:
  explicit TCustomMemo(TComponent* AOwner);
  void Destroy() override;

  // TControl overrides
  void Dispatch(TMessage& Message) override;
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;

  // The paragraphs; changing them changes the text (OnChange runs for each change).
  TStrings* GetLines() const;
  void SetLines(TStrings* AValue);
  // The caret as a column in its line (X) and the line (Y), both counted from 0.
  TPoint GetCaretPos();
  void SetCaretPos(TPoint AValue);

  TScrollStyle GetScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle AValue);
  // Enter puts a line break; without, Enter reaches the form (its default button) and
  // Ctrl+Enter puts one.
  bool GetWantReturns() const { return FWantReturns; }
  void SetWantReturns(bool AValue) { FWantReturns = AValue; }
  // Tab puts a tab; without, Tab moves the focus and Ctrl+Tab puts one.
  bool GetWantTabs() const { return FWantTabs; }
  void SetWantTabs(bool AValue) { FWantTabs = AValue; }
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);

 protected:
  ~TCustomMemo() override = default;

  // TWinControl overrides
  void CreateParams(TCreateParams& Params) override;

  // TCustomEdit overrides
  bool IsMultiLine() const override { return true; }
  bool WrapsLines() const override { return FWordWrap; }
  bool WantsTabs() const override { return FWantTabs; }
  bool WantsReturns() const override { return FWantReturns; }
  void UpdateScrollBars() override;
  LRESULT DialogCode() const override;

 private:
  friend class TMemoStrings;
  void Scroll(TWMScroll& AMessage, int ABar);

  TMemoStrings* FLines = nullptr;
  TScrollStyle FScrollBars = ssNone;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FWordWrap = true;
  bool FUpdatingBars = false;
};

// A memo of 185 x 89 whose text follows its name when it is placed.
class TMemo : public TCustomMemo {
  DECLARE_CLASS(TMemo, TCustomMemo)
 public:
  using TCustomMemo::TCustomMemo;

 protected:
  ~TMemo() override = default;
};
