// The scroll-bar control: a horizontal or vertical bar with arrows, a track and a thumb, drawn as
// the window system draws its windows' scroll bars, driven by the mouse and, when focused, by the
// keyboard.
#pragma once

#include "controls/Controls.h"
#include "controls/Forms.h"
#include "controls/Menus.h"

// What moved the bar (the order of the window system's SB_ codes).
enum TScrollCode {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};
DECLARE_TYPEINFO(TScrollCode);

// ScrollPos is where the bar goes; a handler may change it.
using TScrollEvent = TEvent<void(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos)>;
DECLARE_TYPEINFO(TScrollEvent);

// Position runs from Min to Max less PageSize - 1 (a page shows PageSize positions). Every move
// the user makes is told to OnScroll with its code (OnScroll may change where it goes), then the
// position changes (OnChange). Arrows and the track repeat while held; dragging the thumb reports
// scTrack, its release scPosition; scEndScroll ends each move. Setting a range where Max < Min
// or a page larger than the range raises EInvalidOperation and changes nothing.
class TScrollBar : public TWinControl {
  DECLARE_CLASS(TScrollBar, TWinControl)
 public:
  explicit TScrollBar(TComponent* AOwner);
  void Destroy() override;

  TScrollBarKind GetKind() const { return FKind; }
  // Turning the bar swaps its width and height (not while it is being read).
  void SetKind(TScrollBarKind AValue);
  Integer GetMin() const { return FMin; }
  void SetMin(Integer AValue);
  Integer GetMax() const { return FMax; }
  void SetMax(Integer AValue);
  Integer GetPosition() const { return FPosition; }
  void SetPosition(Integer AValue);
  Integer GetPageSize() const { return FPageSize; }
  void SetPageSize(Integer AValue);
  TScrollBarInc GetSmallChange() const { return FSmallChange; }
  void SetSmallChange(TScrollBarInc AValue) { FSmallChange = AValue; }
  TScrollBarInc GetLargeChange() const { return FLargeChange; }
  void SetLargeChange(TScrollBarInc AValue) { FLargeChange = AValue; }
  // Sets the three at once, checked together.
  void SetParams(Integer APosition, Integer AMin, Integer AMax);
  // The largest position the page allows.
  Integer MaxPosition() const;

  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }
  TScrollEvent GetOnScroll() const { return FOnScroll; }
  void SetOnScroll(TScrollEvent AValue) { FOnScroll = AValue; }

  // The parts in client coordinates (an empty thumb when the bar cannot move).
  TRect ArrowRect(bool ASecond) const;
  TRect ThumbRect() const;

 protected:
  ~TScrollBar() override = default;

  virtual void Change();
  virtual void Scroll(TScrollCode AScrollCode, Integer& AScrollPos);
  // A move the user made: OnScroll, then the position.
  void DoScroll(TScrollCode ACode, Integer APos);
  void Paint(HDC DC);

  // TControl overrides
  void Loaded() override;
  void Dispatch(TMessage& Message) override;
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  void WMMouseMove(TWMMouse& Message) override;
  void WMCancelMode(TWMCancelMode& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  // TWinControl overrides
  void CreateParams(TCreateParams& Params) override;
  void WMPaint(TWMPaint& Message) override;
  void WMEraseBkgnd(TWMEraseBkgnd& Message) override;
  void WMSize(TWMSize& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMKeyDown(TWMKey& Message) override;
  void WMKeyUp(TWMKey& Message) override;
  void WMCaptureChanged(TMessage& Message) override;

 private:
  enum TPart { spNone, spArrow1, spArrow2, spPage1, spPage2, spThumb };
  TRect TrackRect() const;
  TPart PartAt(TPoint APoint) const;
  Integer PosFromThumb(Integer AThumbStart) const;
  // One step of a held arrow or page part.
  void StepPressed();
  void EndTracking(bool AReport);
  void CheckRange(Integer AMin, Integer AMax, Integer APage) const;

  TScrollBarKind FKind = sbHorizontal;
  Integer FMin = 0;
  Integer FMax = 100;
  Integer FPosition = 0;
  Integer FPageSize = 0;
  TScrollBarInc FSmallChange = 1;
  TScrollBarInc FLargeChange = 1;
  // The mouse's part while a press holds it, where the thumb was grabbed, the thumb's position
  // while it is dragged.
  TPart FPressed = spNone;
  TPoint FMouse;
  Integer FGrabOffset = 0;
  Integer FTrackPos = 0;
  bool FMouseOver = false;
  TNotifyEvent FOnChange;
  TScrollEvent FOnScroll;
};
