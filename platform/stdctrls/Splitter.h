// Splitters: TCustomSplitter and TSplitter, a graphic control between an aligned control and the
// rest of its parent that resizes that control when the user drags it.
#pragma once

#include "controls/Controls.h"

// How the new place shows while the splitter is dragged: not at all, an inverted line, the
// neighbour resized at every move, or a dithered inverted line.
enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
DECLARE_TYPEINFO(TResizeStyle);
// 1..MaxInt.
using NaturalNumber = Integer;
DECLARE_TYPEINFO(NaturalNumber);
// OnCanResize of a splitter: the neighbour's new width or height, which the handler may change,
// and whether the move is allowed. Its type information carries the framework's name,
// TCanResizeEvent, which the controls unit's sizing event also has.
using TSplitterCanResizeEvent = TEvent<void(TObject* Sender, Integer& NewSize, bool& Accept)>;
DECLARE_TYPEINFO(TSplitterCanResizeEvent);

// The neighbour is the visible control with the splitter's alignment whose edge touches the
// splitter on the side the alignment points to (for alLeft, the control just left of it). A drag
// with the left button resizes it: never beyond what leaves MinSize to the rest of the parent,
// and never below MinSize: with AutoSnap a smaller size becomes 0 (the neighbour collapses), else
// MinSize. Escape during the drag puts everything back. At design time the splitter does nothing
// with the mouse: the designer moves it.
//
// | Drag state | Mouse                     | Result                                           |
// |------------|---------------------------|--------------------------------------------------|
// | idle       | left press, neighbour     | sizing: limits taken, line shown (rsLine/Pattern)|
// | sizing     | move with the left button | new size (limits, OnCanResize); line or resize    |
// | sizing     | release                   | neighbour gets the new size, OnMoved when changed |
// | sizing     | Escape                    | line gone, neighbour back at its old size         |
class TCustomSplitter : public TGraphicControl {
  DECLARE_CLASS(TCustomSplitter, TGraphicControl)
 public:
  explicit TCustomSplitter(TComponent* AOwner);
  void Destroy() override;

  // The splitter's own Align: the cursor follows a side alignment (crHSplit) or a top or bottom
  // one (crVSplit) unless another cursor was chosen.
  void SetAlign(TAlign AValue);

  bool GetAutoSnap() const { return FAutoSnap; }
  void SetAutoSnap(bool AValue) { FAutoSnap = AValue; }
  bool GetBeveled() const { return FBeveled; }
  void SetBeveled(bool AValue);
  NaturalNumber GetMinSize() const { return FMinSize; }
  // Raises ERangeError for a size below 1 and keeps the old one.
  void SetMinSize(NaturalNumber AValue);
  TResizeStyle GetResizeStyle() const { return FResizeStyle; }
  void SetResizeStyle(TResizeStyle AValue) { FResizeStyle = AValue; }

  // The control that a drag would resize now, or nil.
  TControl* FindNeighbour() const;
  // True between the press that started a drag and its end.
  bool IsSizing() const { return FSizing; }

  TSplitterCanResizeEvent GetOnCanResize() const { return FOnCanResize; }
  void SetOnCanResize(TSplitterCanResizeEvent AValue) { FOnCanResize = AValue; }
  TNotifyEvent GetOnMoved() const { return FOnMoved; }
  void SetOnMoved(TNotifyEvent AValue) { FOnMoved = AValue; }
  TNotifyEvent GetOnPaint() const { return FOnPaint; }
  void SetOnPaint(TNotifyEvent AValue) { FOnPaint = AValue; }

  // TControl overrides
  using TGraphicControl::CanResize;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 protected:
  ~TCustomSplitter() override = default;
  // TGraphicControl overrides
  void Paint() override;

  // Whether the neighbour may take NewSize (which may be changed): OnCanResize.
  virtual bool CanResize(Integer& NewSize);
  // The drag ends: the new size applied, or (ACancel) the old one back.
  void StopSizing(bool ACancel);

 private:
  bool Vertical() const;
  Integer NeighbourSize() const;
  bool NeighbourAlive() const;
  // The size the neighbour gets for the mouse at parent point APos, within the limits.
  Integer SizeAt(TPoint APos) const;
  void ApplySize(Integer ASize);
  void DrawLine();
  static LRESULT KeyHook(int ACode, WPARAM AWParam, LPARAM ALParam);

  TControl* FControl = nullptr;
  TPoint FDownPos;
  Integer FStartSize = 0;
  Integer FNewSize = 0;
  Integer FMaxSize = 0;
  // The inverted line while it shows: the context on the parent, its brush and where it is.
  HDC FLineDC = nullptr;
  HBRUSH FLineBrush = nullptr;
  TRect FLineRect;
  HHOOK FKeyHook = nullptr;
  NaturalNumber FMinSize = 30;
  TResizeStyle FResizeStyle = rsPattern;
  bool FAutoSnap : 1 = true;
  bool FBeveled : 1 = false;
  bool FSizing : 1 = false;
  bool FLineVisible : 1 = false;
  TSplitterCanResizeEvent FOnCanResize;
  TNotifyEvent FOnMoved;
  TNotifyEvent FOnPaint;
};

class TSplitter : public TCustomSplitter {
  DECLARE_CLASS(TSplitter, TCustomSplitter)
 public:
  explicit TSplitter(TComponent* AOwner) : TCustomSplitter(AOwner) {}

 protected:
  ~TSplitter() override = default;
};
