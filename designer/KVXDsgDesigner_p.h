// The designer's engine and the helpers its source files share.
//
// Not part of the API: only the designer's own sources (KVXDsgDesigner.cpp, KVXDsgEngine.cpp,
// KVXDsgPanel.cpp, KVXDsgSelection.cpp, KVXDsgHandles.cpp, KVXDsgMarkers.cpp, KVXDsgGrid.cpp,
// KVXDsgMouse.cpp and the units that follow them) include this header, and tests that look at
// the engine. It may change without notice.
//
// [SECTION] Engine state
// [SECTION] The selection set
// [SECTION] Non-visual markers
// [SECTION] Drag handlers
// [SECTION] Free-notification receiver and design hint
// [SECTION] TEngine
// [SECTION] Designer helpers
#pragma once

#include "designer/KVXDsgDesigner.h"

#include "model/KVXDsgModule.h"
#include "model/KVXDsgObjects.h"
#include "model/KVXHintHooks.h"
#include "model/KVXInsEditorUtils.h"
#include "model/KVXInsEditorWnds.h"
#include "model/KVXSvcPvdr.h"

#include <vector>

// [SECTION] Engine state --------------------------------------------------------------------------

enum TEngStateItem {
  // The engine is being freed.
  desDestroying,
  // A drag handler runs.
  desDrawMode,
  // The left button went down since the last left-button release.
  desClicked,
  // The engine is writing the designer's Selection list.
  desUpdatingDesSeln,
  // The engine is reading it.
  desUpdatingEngSeln
};
using TEngState = TSet<TEngStateItem>;

// Holds a state flag for the duration of a scope, exceptions included.
class TStateScope {
 public:
  TStateScope(TEngState& AState, TEngStateItem AItem) : FState(AState), FItem(AItem) {
    FState.Include(FItem);
  }
  ~TStateScope() { FState.Exclude(FItem); }
  TStateScope(const TStateScope&) = delete;
  TStateScope& operator=(const TStateScope&) = delete;

 private:
  TEngState& FState;
  TEngStateItem FItem;
};

// [SECTION] The selection set ---------------------------------------------------------------------

enum TMouseHandlesMode { imNone, imSizeable, imMultiSelect };
// Clockwise from the top-left corner; the corners are the even values.
enum TMouseHandlePos {
  ppTopLeft,
  ppTop,
  ppTopRight,
  ppRight,
  ppBottomRight,
  ppBottom,
  ppBottomLeft,
  ppLeft
};
enum TMouseHandleState { mhcActive, mhcInactive, mhcMulti, mhcLocked };

constexpr Integer HandleSize = 6;

// Where a handle of a control with the bounds ABounds sits, in the coordinates of the bounds: a
// single selection straddles the edges, a multiple one keeps its marks inside the corners.
TPoint HandlePlace(const TRect& ABounds, TMouseHandlesMode AMode, TMouseHandlePos APos);
// A control's lock set: the low word of its design information.
TKVXDesignerLockMode LockOf(TControl* AControl);
// The window a control's grab handles live in: that of its design parent (the panel's hosted
// form for the root); nil while that window does not exist.
HWND HandleParentWindow(TEngine* AEngine, TControl* AControl);
// Each RGB channel (100 - APercent)% AFore and APercent% ABack, rounded half to even.
TColor BlendColors(TColor AFore, TColor ABack, Integer APercent);

class TSelCtrls;
class TSelCtrlItem;

// One grab handle: a 6 x 6 window in the window of the control's design parent.
class TMouseHandleBase : public TCustomControl {
  DECLARE_CLASS(TMouseHandleBase, TCustomControl)
 public:
  TMouseHandleBase(TSelCtrlItem* AItem, TMouseHandlePos APos);
  void AfterConstruction() override;
  void Destroy() override;
  void WndProc(TMessage& Message) override;

  TMouseHandlePos GetPos() const { return FPos; }
  TMouseHandleState GetState() const { return FState; }
  TColor GetFillColor() const { return FColor; }
  TColor GetBorderColor() const { return FBorderColor; }
  TControl* GetControl() const;
  // Nil while the handle waits in its parent window's pool.
  TSelCtrlItem* GetItem() const { return FSelCtrl; }
  // Places, colours, shows or hides the handle in AParentWnd, the window of its control's
  // design parent (HandleParentWindow); its position goes into the open batch.
  void UpdateHandle(HWND AParentWnd);
  // The handle serves another selected control, or none (nil: it goes back to the pool).
  void Attach(TSelCtrlItem* AItem, TMouseHandlePos APos);
  // The handle's index in the engine's handle list.
  size_t ListIndex = 0;
  // The parent window whose pool holds the handle while it serves no control.
  HWND PoolParent = nullptr;

 protected:
  // The control, the mode and whether the active colours apply.
  virtual void GetParams(TControl*& AControl, TMouseHandlesMode& AMode, bool& AActive) = 0;
  virtual void MouseInput(TMessage& AMessage) = 0;
  void Paint() override;

  TSelCtrlItem* FSelCtrl;
  TEngine* FDEng;
  TMouseHandlePos FPos;
  TMouseHandleState FState = mhcInactive;
  TColor FBorderColor = clBlack;
  TColor FColor = clBlack;
};

class TSelCtrlMouseHandle : public TMouseHandleBase {
  DECLARE_CLASS(TSelCtrlMouseHandle, TMouseHandleBase)
 public:
  using TMouseHandleBase::TMouseHandleBase;

 protected:
  void GetParams(TControl*& AControl, TMouseHandlesMode& AMode, bool& AActive) override;
  void MouseInput(TMessage& AMessage) override;
};

// The root's handles: the right, bottom-right and bottom ones resize the root directly.
class TRootMouseHandle : public TMouseHandleBase {
  DECLARE_CLASS(TRootMouseHandle, TMouseHandleBase)
 public:
  using TMouseHandleBase::TMouseHandleBase;

 protected:
  void GetParams(TControl*& AControl, TMouseHandlesMode& AMode, bool& AActive) override;
  void MouseInput(TMessage& AMessage) override;

 private:
  TPoint FInitPos{};
  Integer FInitRootWidth = 0;
  Integer FInitRootHeight = 0;
  bool FMouseDown = false;
};

// A selected control with its eight handles, each made the first time it must show (a multiple
// selection shows only the corners).
class TSelCtrlItem : public TObject {
  DECLARE_CLASS(TSelCtrlItem, TObject)
 public:
  TSelCtrlItem(TSelCtrls* AOwner, TControl* AControl);
  void AfterConstruction() override;
  void Destroy() override;

  TSelCtrls* GetSelCtrls() const { return FSelCtrls; }
  TControl* GetControl() const { return FControl; }
  TMouseHandlesMode GetMode() const { return FMode; }
  void SetMode(TMouseHandlesMode AValue, bool AUpdateHandles);
  // Nil for a handle that never had to show.
  TMouseHandleBase* GetHandle(TMouseHandlePos APos) const { return FPoints[APos]; }
  void UpdateHandles();
  // The handle that started the resize under way.
  TMouseHandlePos FActivePos = ppTopLeft;

 private:
  TSelCtrls* FSelCtrls;
  TMouseHandleBase* FPoints[8] = {};
  TControl* FControl;
  TMouseHandlesMode FMode = imNone;
};

// The engine's own selection, mirrored into the designer's Selection list; each control shows
// its grab handles.
class TSelCtrls : public TObject {
  DECLARE_CLASS(TSelCtrls, TObject)
 public:
  explicit TSelCtrls(TEngine* AEngine) : FDEng(AEngine) {}
  void Destroy() override;

  TEngine* GetEngine() const { return FDEng; }
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TControl* Items(Integer AIndex) const { return FItems.at(AIndex)->GetControl(); }
  TSelCtrlItem* Item(Integer AIndex) const { return FItems.at(AIndex); }
  TComponent* GetComp(Integer AIndex) const;
  Integer IndexOf(TControl* AControl) const;
  // The existing index, or appends a selectable control; EKVXDesigner for any other.
  Integer Add(TControl* AControl);
  void Delete(Integer AIndex);
  void Remove(TControl* AControl);
  // Leaves AControl alone selected (nothing selected for nil).
  void ClearExcept(TControl* AControl);
  // Drops every control whose design parent is not AParent.
  void ClearNotChildrensOf(TWinControl* AParent);
  void Clear() { ClearExcept(nullptr); }
  void GetControls(std::vector<TControl*>& AResult) const;
  void GetComps(TList* AResult) const;
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  // The current control: the last one selected.
  TControl* DefControl() const { return FItems.empty() ? nullptr : FItems.back()->GetControl(); }

  TWinControl* GetRootControl() const { return FRootWinControl; }
  void SetRootControl(TWinControl* AValue);
  bool GetActive() const { return FActive; }
  void SetActive(bool AValue);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);
  // The handle mode every item has now.
  TMouseHandlesMode ItemMode() const;
  // Re-positions the grab handles of one selected control (by index) or of all of them.
  void UpdateHandles(Integer AIndex);
  void UpdateAllHandles();
  // The leaving items' handles hide in one batch, then the items go.
  void FreeItems(const std::vector<TSelCtrlItem*>& AGone);
  // The hidden handles kept for reuse in AParent's window (all windows for nil).
  size_t PooledHandles(HWND AParent = nullptr) const;

  // -- Edit commands (KVXDsgEdit.cpp) ------------------------------------------------------------
  void Align(TKVXDesignerAlignType AHorzAlign, TKVXDesignerAlignType AVertAlign);
  void AlignToGrid();
  void BringToFront();
  void SendToBack();

  // -- Window-position batches, one per parent window --------------------------------------------
  void BeginDefer();
  void DeferPos(HWND AParent, HWND AWnd, Integer AX, Integer AY, UINT AFlags,
                HWND AAfter = HWND_TOP);
  void EndDefer();

 private:
  friend class TSelCtrlItem;
  friend class TMouseHandleBase;
  void Changed();
  void UpdateModes(bool AUpdateHandles);
  // -- The handle pool: hidden handle windows kept per parent window, so that selecting again
  // makes no windows. A pool goes with its parent window.
  TMouseHandleBase* TakeHandle(TSelCtrlItem* AItem, TMouseHandlePos APos, HWND AParent);
  void ReleaseHandle(TMouseHandleBase* AHandle);
  // A pooled handle's window is being destroyed: so are the others of its parent window.
  void PooledWindowGone(TMouseHandleBase* AHandle);
  void FreeRetiredHandles(bool AAll);
  void EmptyPool();
  struct TDeferItem {
    HWND Parent;
    HDWP DWP;
  };

  TEngine* FDEng;
  std::vector<TSelCtrlItem*> FItems;
  // The selected controls sorted by address: a control that is not selected is found out without
  // a walk through thousands of items.
  std::vector<TControl*> FMembers;
  std::vector<TDeferItem> FDefers;
  bool FDeferOpen = false;
  struct TPoolItem {
    HWND Parent;
    std::vector<TMouseHandleBase*> Handles;
  };
  // Few parent windows: a list is enough.
  std::vector<TPoolItem> FPool;
  // Pooled handles whose windows are going; freed once they are gone.
  std::vector<TMouseHandleBase*> FRetired;
  // Handles given back inside an update bracket, still to hide (by window: a pooled handle may
  // be freed meanwhile).
  struct TPendingHide {
    HWND Parent;
    HWND Wnd;
  };
  std::vector<TPendingHide> FPendingHides;
  TWinControl* FRootWinControl = nullptr;
  Integer FUpdateCount = 0;
  bool FChanged = false;
  bool FActive = false;
  bool FVisible = false;
  bool FDestroying = false;
};

// [SECTION] Non-visual markers --------------------------------------------------------------------

class TNonvisualControl;

// The caption under a marker: the component's name.
class TNonvisualControlLabel : public TCustomControl {
  DECLARE_CLASS(TNonvisualControlLabel, TCustomControl)
 public:
  TNonvisualControlLabel(TComponent* AOwner, TNonvisualControl* AControl);
  void WndProc(TMessage& Message) override;
  TNonvisualControl* GetMarker() const { return FControl; }
  // Measures AText with the captions font and centres the label under its marker.
  void UpdateLabel(const String& AText);

 protected:
  void Paint() override;

 private:
  TNonvisualControl* FControl;
};

// Stands in for a component without a visual representation: a small square with the icon of
// its class, at the place kept in the component's design information.
class TNonvisualControl : public TCustomControl {
  DECLARE_CLASS(TNonvisualControl, TCustomControl)
 public:
  TNonvisualControl(TEngine* ADEng, TComponent* AComponent);
  void AfterConstruction() override;
  void Destroy() override;
  void WndProc(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  // The size is the designer's marker size whatever is asked; the place is written back into
  // the component's design information.
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void SetParentHandle(HWND AHandle);
  // Front, caption, place and picture follow the component and the designer's settings.
  void UpdateMarker();
  void Renaming(const String& ANewName);
  TComponent* GetComponent() const { return FComponent; }
  TNonvisualControlLabel* GetLabel() const { return FLabel; }
  TEngine* GetEngine() const { return FDEng; }

 protected:
  void Paint() override;

 private:
  void PlaceCaption();
  TEngine* FDEng;
  TComponent* FComponent;
  TNonvisualControlLabel* FLabel = nullptr;
  bool FSettingBounds = false;
};

// [SECTION] Drag handlers -------------------------------------------------------------------------

struct TEngAlignLine {
  bool IsVertical;
  // x of a vertical line, y of a horizontal one; Min and Max run along the line.
  Integer Origin;
  Integer Min;
  Integer Max;
};

// Draws XOR feedback over a container and all its children, in the container's client
// coordinates, through a hidden window at the container's client origin.
class TEngCanvas : public TObject {
  DECLARE_CLASS(TEngCanvas, TObject)
 public:
  explicit TEngCanvas(TEngine* AEngine) : FEng(AEngine) {}
  void Destroy() override;
  TWinControl* GetWinControl() const { return FWinControl; }
  void SetWinControl(TWinControl* AValue);
  TPoint ScreenToClient(TPoint AScreen) const;
  // Every drawing between Lock and Unlock shares one context.
  void Lock();
  void Unlock();
  void DrawBand(const TRect& ARect);
  void DrawOutline(const TRect& ARect);
  void DrawLine(const TEngAlignLine& ALine);

 private:
  void UsePen(UINT AStyle, Integer AWidth);
  TEngine* FEng;
  TWinControl* FWinControl = nullptr;
  TWinControl* FHiddenControl = nullptr;
  HDC FDC = nullptr;
  HPEN FPen = nullptr;
  HGDIOBJ FOldPen = nullptr;
  HGDIOBJ FOldBrush = nullptr;
  Integer FLocks = 0;
};

// A drag under way: snaps the cursor to the grid and to sibling edges, draws its feedback and
// applies the result when the button goes up.
class TEngDrawHandler : public TObject {
  DECLARE_CLASS(TEngDrawHandler, TObject)
 public:
  TEngDrawHandler(TEngine* ADEng, TWinControl* AControlToDrawOn, bool ASkipXCursorMoving,
                  bool ASkipYCursorMoving);
  void AfterConstruction() override;
  void Destroy() override;

  virtual void GetGridOptions(bool& ASnap, bool& ASnapStart);
  virtual bool GetAlignRect(TRect& ARect, TPoint ACursor);
  virtual void GetAlignEdges(bool& ALeft, bool& ATop, bool& ABottom, bool& ARight);
  virtual void StartDraw() = 0;
  virtual void UpdateDraw() = 0;
  virtual void StopDraw() = 0;
  virtual void Apply() = 0;

  // Draws the feedback as it stands once more (XOR: shows it or takes it away).
  virtual void XorFeedback() = 0;

  void InitDraw();
  void MoveDraw();
  void FinDraw(bool AApply);
  // The feedback is on the screen.
  bool FeedbackShown() const { return FFeedbackShown; }

  const std::vector<TEngAlignLine>& GetAlignLines() const { return FAlignLines; }
  TEngCanvas* GetCanvas() const { return FCanvas; }
  TPoint GetVirtCursor() const { return FVirtCursor; }

 protected:
  TPoint ClientCursor(TPoint AScreen) const { return FCanvas->ScreenToClient(AScreen); }
  void ProcessCursor(TPoint& APos);
  void ComputeLines();
  void DrawLines();

  TEngine* FDEng;
  TWinControl* FControlToDrawOn;
  TEngCanvas* FCanvas = nullptr;
  std::vector<TControl*> FAlignToList;
  std::vector<TEngAlignLine> FAlignLines;
  bool FSnapToGrid = false;
  bool FSkipXCursorMoving;
  bool FSkipYCursorMoving;
  TPoint FInitCursorPos{};
  // Where the button went down, before any snapping.
  TPoint FPressCursorPos{};
  TPoint FVirtCursor{};
  TPoint FLastVirtCursorPos{};
  bool FDrawInited = false;
  TRect FInitRectForAlign{};
  bool FHasInitRectForAlign = false;
  bool FAlignEnabled = false;
  bool FCaptured = false;
  bool FFeedbackShown = false;
};

class TEngSelectHandler : public TEngDrawHandler {
  DECLARE_CLASS(TEngSelectHandler, TEngDrawHandler)
 public:
  using TEngDrawHandler::TEngDrawHandler;
  void StartDraw() override;
  void UpdateDraw() override;
  void StopDraw() override;
  void Apply() override;
  void XorFeedback() override;

 private:
  TRect Band() const;
  TPoint FPointA{};
  TPoint FPointB{};
};

class TEngMoveHandler : public TEngDrawHandler {
  DECLARE_CLASS(TEngMoveHandler, TEngDrawHandler)
 public:
  TEngMoveHandler(TEngine* ADEng, TWinControl* AControlToDrawOn, bool ASkipX, bool ASkipY);
  void GetGridOptions(bool& ASnap, bool& ASnapStart) override;
  bool GetAlignRect(TRect& ARect, TPoint ACursor) override;
  void StartDraw() override;
  void UpdateDraw() override;
  void StopDraw() override;
  void Apply() override;
  void XorFeedback() override;

 private:
  void DrawAll();
  std::vector<TControl*> FControlList;
  TPoint FStartClientCursorPos{};
  TPoint FOffset{};
  TPoint FMinLeftTop{};
};

class TEngResizeHandler : public TEngDrawHandler {
  DECLARE_CLASS(TEngResizeHandler, TEngDrawHandler)
 public:
  TEngResizeHandler(TEngine* ADEng, TWinControl* AControlToDrawOn, bool ASkipX, bool ASkipY);
  void GetGridOptions(bool& ASnap, bool& ASnapStart) override;
  bool GetAlignRect(TRect& ARect, TPoint ACursor) override;
  void GetAlignEdges(bool& ALeft, bool& ATop, bool& ABottom, bool& ARight) override;
  void StartDraw() override;
  void UpdateDraw() override;
  void StopDraw() override;
  void Apply() override;
  void XorFeedback() override;

 private:
  TRect Resized(TPoint AOffset) const;
  void DrawAll();
  TControl* FControl = nullptr;
  TMouseHandlePos FPointPosition = ppBottomRight;
  TPoint FStartClientCursorPos{};
  TPoint FOffset{};
};

class TEngInsertHandler : public TEngDrawHandler {
  DECLARE_CLASS(TEngInsertHandler, TEngDrawHandler)
 public:
  using TEngDrawHandler::TEngDrawHandler;
  void GetGridOptions(bool& ASnap, bool& ASnapStart) override;
  void StartDraw() override;
  void UpdateDraw() override;
  void StopDraw() override;
  void Apply() override;
  void XorFeedback() override;

 private:
  TRect Rect(TPoint AOffset) const;
  TPoint FStartClientCursorPos{};
  TPoint FOffset{};
  bool FDrawn = false;
};

// [SECTION] Free-notification receiver and design hint --------------------------------------------

// Watches the design components that the root does not own (and those it does, for the
// all-components list) and hands their removal to the engine.
class TEngCompNotifier : public TComponent {
  DECLARE_CLASS(TEngCompNotifier, TComponent)
 public:
  TEngCompNotifier(TComponent* AOwner, TEngine* AEngine);

  // TComponent overrides
  void Notification(TComponent* AComponent, TOperation AOperation) override;

 private:
  TEngine* FEngine;
};

class THintWindow;
class TTimer;

enum TEngHintTimerMode { tmShow, tmHide };

// The design hint: a tooltip that names the component under the cursor after the hint pause, and
// shows positions and sizes while a drag runs. While a component hint is shown the thread's
// message hook offers it every retrieved message, so typing or clicking anywhere closes it.
class TEngHint : public TObject {
  DECLARE_CLASS(TEngHint, TObject)
 public:
  explicit TEngHint(TEngine* AEng) : FEng(AEng) {}
  void AfterConstruction() override;
  void Destroy() override;

  // Shows AStr at the cursor, at once or after the hint pause; with AHideAfterPause it goes after
  // the hint hide pause, with AUseHooks on hint-ending messages, and with ACheckControl only while
  // that design control is under the cursor.
  void ActivateHint(bool APauseBeforeShow, bool AHideAfterPause, bool AUseHooks,
                    TControl* ACheckControl, const String& AStr);
  void CancelHint();
  // A message the thread retrieved: hint-ending ones close a hint that listens for them.
  void IsHintMsg(TMsg& AMsg);
  // A message the design surface receives, offered as the retrieved ones are.
  void CheckMessage(const TMessage& AMessage);
  bool GetActive() const { return FActive; }
  // The pending or shown hint's text and check control.
  const String& GetStr() const { return FStr; }
  TControl* GetCheckControl() const { return FCheckControl; }
  TEngHintTimerMode GetTimerMode() const { return FTimerMode; }
  bool TimerEnabled() const;
  THintWindow* GetHintWindow() const { return FHintWindow; }
  // A control is going: a hint waiting for it or shown for it goes too.
  void ControlRemoved(TControl* AControl);

 private:
  void StartTimer(Integer AInterval, TEngHintTimerMode AMode);
  void TimerTick(TObject* Sender);
  void Show();
  TKVXMessageHook Hook();
  THintWindow* Window();

  TTimer* FTimer = nullptr;
  TEngHintTimerMode FTimerMode = tmShow;
  bool FNeedStartHideTimer = false;
  String FStr;
  bool FActive = false;
  TControl* FCheckControl = nullptr;
  bool FUseHooks = false;
  TEngine* FEng;
  THintWindow* FHintWindow = nullptr;
  // The hook holds exactly one entry for this hint while it is shown, however often it is
  // replaced.
  bool FHooked = false;
};

// [SECTION] TEngine -------------------------------------------------------------------------------

// Works on the root while its designer is active: the form-designer hook of the design form. The
// designer owns it; the form never frees it.
class TEngine : public TObject, public IDesignerHook {
  DECLARE_CLASS(TEngine, TObject)
 public:
  TEngine(TKVXCustomDesigner* ADesigner, TKVXCustomDesignPanel* APanel, TWinControl* ARoot);
  // Places the root and installs the hook (the creation steps that talk to other objects).
  void AfterConstruction() override;
  void Destroy() override;

  // IDesignerHook
  void Modified() override;
  void Notification(TPersistent* AnObject, TOperation Operation) override;
  void ComponentNotify(TComponent* AComponent) override;
  TCustomForm* GetCustomForm() override;
  void SetCustomForm(TCustomForm* AValue) override;
  bool GetIsControl() override;
  void SetIsControl(bool AValue) override;
  bool IsDesignMsg(TControl* Sender, TMessage& Message) override;
  void PaintGrid() override;
  void PaintMenu() override;
  void ValidateRename(TComponent* AComponent, const String& CurName,
                      const String& NewName) override;
  String UniqueName(const String& BaseName) override;
  TComponent* GetRoot() override { return FRoot; }

  TKVXCustomDesigner* GetDesigner() const { return FDesigner; }
  TWinControl* GetRootControl() const { return FRoot; }
  TCustomForm* GetForm() const { return FForm; }
  TKVXCustomDesignPanel* GetDesignPanel() const { return FDesignPanel; }
  TSelCtrls* GetSelCtrls() const { return FSelCtrls; }
  TEngState GetState() const { return FState; }

  // The hosted form's window was made (AWnd) or is going (nil): the root follows it.
  void AttachRootWindow(HWND AWnd);
  // Gives the input focus to the design form's window.
  void FocusDesignForm();
  // The design form's window has the input focus.
  bool DesignFormFocused() const;
  // Aborts the drag under way.
  void CancelDrag();
  // The engine's key commands: every keyboard message that reaches them is used up; key-downs
  // move, resize, navigate, select and run the edit commands.
  void KeyCommand(TMessage& AMessage);
  // The mouse processing of the messages WM_MOUSEMOVE to 526 and the engine's own sizing and
  // cancel messages; true when the message is used up.
  bool MouseProcessing(TControl* ASender, TMessage& AMessage);
  // The first windowed control from AControl up that takes children (for an insertion, none in
  // or of an inline frame); nil when none.
  TWinControl* FindContainer(TControl* AControl, bool AForInsert);
  TEngDrawHandler* GetDrawHandler() const { return FDrawHandler; }
  // A design window's paint while a drag shows its feedback; true when it was done.
  bool PaintUnderFeedback(TControl* ASender, TMessage& AMessage);
  TComponentClass GetInsertingComponentClass() const { return FInsertingComponentClass; }
  // The design component under a point of the root's client area; nil when none.
  TComponent* ComponentAtPos(TPoint APos);
  // The current component: that of the last selected control.
  TComponent* DefComp() const;
  // Every selectable component the root owns joins the selection.
  void SelectAll();
  // No component under the root keeps a lock.
  void ClearAllLocks();
  // The root's client point of a point in ASender's client area.
  TPoint RootClientPoint(TControl* ASender, TPoint APoint) const;

  // -- Design controls ---------------------------------------------------------------------------
  bool IsDesignControl(TControl* AControl, bool ASelectable);
  bool IsSelectable(TControl* AControl) { return IsDesignControl(AControl, true); }
  TControl* ControlOf(TComponent* AComponent) const;
  TControl* RequireControlOf(TComponent* AComponent) const;
  TComponent* ComponentOf(TControl* AControl) const;
  bool IsMarker(TControl* AControl) const;
  TWinControl* DesignParent(TControl* AControl) const;
  TControl* FindDesignControl(TControl* AControl);

  // -- Grab handles ------------------------------------------------------------------------------
  void AddMouseHandle(TMouseHandleBase* AHandle);
  void RemoveMouseHandle(TMouseHandleBase* AHandle);
  const std::vector<TMouseHandleBase*>& GetMouseHandles() const { return FMouseHandles; }
  // Asks for AComponent's removal notice.
  void WatchComponent(TComponent* AComponent);

  // -- Selection and lists -----------------------------------------------------------------------
  // The selection set's change goes to the designer's Selection list.
  void PushSelection();
  // The designer's Selection list changed: the set follows it.
  void PullSelection();
  // Rebuilds the designer's AllComponents list.
  void UpdateAllComponents();
  // The root and every design component (the all-components walk, root always included).
  void CollectDesignComponents(TList* AResult, bool AIncludeRoot);

  // -- Non-visual markers ------------------------------------------------------------------------
  TNonvisualControl* FindMarker(TComponent* AComponent) const;
  // The control whose window holds a component's marker.
  TWinControl* MarkerParent(TComponent* AComponent) const;
  void CreateMarker(TComponent* AComponent);
  void DestroyMarker(TComponent* AComponent);
  void CreateAllMarkers();
  void DestroyAllMarkers();
  void UpdateAllMarkers();
  void RepaintAllMarkers();
  const std::vector<TNonvisualControl*>& GetMarkers() const { return FNonvisualControls; }
  // The icon of a marker whose class has no image; nil when the program lacks it.
  TBitmap* DefNonVisibleBitmap();

  // -- Grid ---------------------------------------------------------------------------------------
  // Builds the grid's pattern brush for the current colours and scroll positions.
  void BuildGridPattern();
  HBRUSH GetGridBrush() const { return FGridBrush; }
  TBitmap* GetGridBitmap() const { return FGridBitmap; }
  // The colours the grid is painted with: background and dots.
  void GridColors(TColor& ABack, TColor& AFore) const;
  // The grid pattern follows the designer's grid and style elements.
  void GridChanged();

  // -- Keys and hints ----------------------------------------------------------------------------
  TEngHint* GetHint() const { return FHint; }
  TControl* GetHintControl() const { return FHintControl; }
  // A drag's position or size hint of AKind at the cursor; cancelled when the designer's Hints
  // lack AKind.
  void DragHint(TKVXDesignerHint AKind, const String& AText);

 private:
  friend class TEngCompNotifier;
  friend class TNonvisualControl;
  void CreateMarkersOf(TComponent* AOwner);
  template <class T>
  void StartHandler(TWinControl* AContainer, bool ASkipX = false, bool ASkipY = false);
  void FinishHandler(bool AApply);
  void MousePress(TControl* ASender, TMessage& AMessage, bool AConsumed);
  // The selection becomes exactly AList, in its order.
  void SelectExactly(const std::vector<TControl*>& AList);
  void RedrawDesignForm();
  void CloseRoot();
  void DragMessage(TMessage& AMessage);
  bool ParentFormKey(TMessage& AMessage);
  void CollectOwned(TComponent* AOwner, TList* AResult);

  TKVXCustomDesigner* FDesigner;
  std::vector<TMouseHandleBase*> FMouseHandles;
  TKVXDesignerGrid* FGrid;
  TEngState FState;
  TSelCtrls* FSelCtrls = nullptr;
  TEngCompNotifier* FCompNotifier = nullptr;
  TEngHint* FHint = nullptr;
  TControl* FHintControl = nullptr;
  TWinControl* FRoot;
  TCustomForm* FForm = nullptr;
  TKVXCustomDesignPanel* FDesignPanel;
  TEngDrawHandler* FDrawHandler = nullptr;
  // A design window paints under the drag feedback: the feedback is off meanwhile.
  bool FPaintUnderFeedback = false;
  TComponentClass FInsertingComponentClass;
  TColor FGridBkColor = clNone;
  TColor FGridFgColor = clNone;
  Integer FOldRootLeft = 0;
  Integer FOldRootTop = 0;
  std::vector<TNonvisualControl*> FNonvisualControls;
  TBitmap* FDefNonVisibleBitmap = nullptr;
  bool FDefNonVisibleBitmapMissing = false;
  // The all-components list holds what a rebuild would give: no component was inserted since the
  // last rebuild, and no inline frame (whose insertions the engine does not hear) was met.
  bool FAllComponentsCurrent = false;
  TBitmap* FGridBitmap = nullptr;
  HBRUSH FGridBrush = nullptr;
  Integer FGridHScrollPos = 0;
  Integer FGridVScrollPos = 0;

  // -- Keys and hints ----------------------------------------------------------------------------
  // The component hint of a mouse move that no drag takes.
  void ComponentHint(TControl* ASender, bool AConsumed);
  // The control Tab (forward) or Shift+Tab selects next; nil when none.
  TControl* TabTarget(bool AForward);
  // Shift (AResize) or Ctrl with an arrow: the selected siblings of the current control grow or
  // move by one pixel.
  void MoveOrResizeByKey(Word AKey, bool AResize);
  // A plain arrow: the nearest control in its direction becomes the selection.
  void NavigateByKey(Word AKey);
};

// [SECTION] Designer helpers ----------------------------------------------------------------------

// The designer's module notifier: a new root deactivates it, a reloaded one rebuilds its list.
class TDesignerModuleNotifier : public TObject, public IKVXModuleNotifier {
  DECLARE_CLASS(TDesignerModuleNotifier, TObject)
 public:
  explicit TDesignerModuleNotifier(TKVXCustomDesigner* ADesigner) : FDesigner(ADesigner) {}
  void RootChange(TKVXModule* AModule) override;
  void RootReloaded(TKVXModule* AModule) override;

 private:
  TKVXCustomDesigner* FDesigner;
};

// The designer's selection notifier: a change of the Selection list reaches the engine.
class TDesignerSelnNotifier : public TObject, public IKVXDsgObjsNotifier {
  DECLARE_CLASS(TDesignerSelnNotifier, TObject)
 public:
  explicit TDesignerSelnNotifier(TKVXCustomDesigner* ADesigner) : FDesigner(ADesigner) {}
  void Changed(TKVXDesignObjects* ASender) override;

 private:
  TKVXCustomDesigner* FDesigner;
};

// The designer's editor utilities: editor windows read and write its selection through them.
class TEditorUtils : public TKVXEditorUtils {
  DECLARE_CLASS(TEditorUtils, TKVXEditorUtils)
 public:
  explicit TEditorUtils(TKVXCustomDesigner* ADesigner) : FDesigner(ADesigner) {}
  void GetObjects(TList* AResult) override;
  using TKVXEditorUtils::SetObjects;
  void SetObjects(TList* AObjects) override;
  void MarkModified() override;
  String GetUniqueCompName(TComponent* AComp) override;

 private:
  bool CanAct() const;
  TKVXCustomDesigner* FDesigner;
};

// The items the designer adds to a context menu.
enum TDesignerMenuItemAction { miaNone, miaCut, miaCopy, miaPaste, miaSelectAll };

class TDesignerMenuItem : public TMenuItem {
  DECLARE_CLASS(TDesignerMenuItem, TMenuItem)
 public:
  TDesignerMenuItem(TComponent* AOwner, TKVXCustomDesigner* ADesigner,
                    TDesignerMenuItemAction AAction);
  void Click() override;

  TKVXCustomDesigner* Designer;
  TDesignerMenuItemAction Action;
};
