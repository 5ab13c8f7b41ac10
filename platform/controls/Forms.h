// Forms: scrolling windows with their scroll bars, the form-designer hook, forms and frames, and
// the stored layouts that a form or frame class reads when it is created.
//
// [SECTION] Scroll bars and scrolling windows
// [SECTION] The form-designer hook
// [SECTION] Form types and events
// [SECTION] Shortcut and idle plug-ins
// [SECTION] TCustomForm and TForm
// [SECTION] Frames
// [SECTION] Stored layouts
#pragma once

#include "controls/Controls.h"

class TCustomForm;
class TScrollingWinControl;
// Menus come with the menus unit; a form only keeps the reference and asks the menus unit's
// hooks (TFormMenuHooks) about it.
class TMainMenu;

// [SECTION] Scroll bars and scrolling windows -----------------------------------------------------

enum TScrollBarKind { sbHorizontal, sbVertical };
DECLARE_TYPEINFO(TScrollBarKind);
// 1..32767 pixels a click on an arrow scrolls.
using TScrollBarInc = SmallInt;
DECLARE_TYPEINFO(TScrollBarInc);

// One of the two scroll bars of a scrolling window: the window system's own scroll bar of the
// control's window. Range is the content's extent in pixels; the bar shows when the range is
// larger than the client size and Visible is set; Position is the scrolled distance, from 0 to
// Range minus the client size.
class TControlScrollBar : public TPersistent {
  DECLARE_CLASS(TControlScrollBar, TPersistent)
 public:
  TControlScrollBar(TScrollingWinControl* AControl, TScrollBarKind AKind);

  // TPersistent overrides
  void Assign(TPersistent* ASource) override;

  TScrollBarKind GetKind() const { return FKind; }
  // The bar is showing: Visible and a range larger than the client size.
  bool IsScrollBarVisible() const;
  // The position when the bar shows, else 0.
  Integer GetScrollPos() const;

  Integer GetPosition() const { return FPosition; }
  void SetPosition(Integer AValue);
  Integer GetRange() const { return FRange; }
  void SetRange(Integer AValue);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);
  TScrollBarInc GetIncrement() const { return FIncrement; }
  void SetIncrement(TScrollBarInc AValue);
  // Extra room below (or right of) the lowest child when the range follows the children.
  Word GetMargin() const { return FMargin; }
  void SetMargin(Word AValue);
  // Scroll while the thumb is dragged, not only when it is let go.
  bool GetTracking() const { return FTracking; }
  void SetTracking(bool AValue) { FTracking = AValue; }
  bool GetSmooth() const { return FSmooth; }
  void SetSmooth(bool AValue) { FSmooth = AValue; }
  // The range is written only when it is not the children's (AutoScroll off).
  bool IsRangeStored() const;

 private:
  friend class TScrollingWinControl;
  // The largest position the range allows.
  Integer MaxPosition() const;
  void CalcAutoRange();
  void DoSetRange(Integer AValue);
  void ScrollMessage(TWMScroll& AMessage);

  TScrollingWinControl* FControl;
  TScrollBarKind FKind;
  Integer FPosition = 0;
  Integer FRange = 0;
  Integer FCalcRange = 0;
  // The client extent along the bar, the bars' room taken (UpdateScrollBars sets it).
  Integer FPage = 0;
  TScrollBarInc FIncrement = 8;
  Word FMargin = 0;
  bool FVisible = true;
  bool FTracking = false;
  bool FSmooth = false;
  // The window shows the bar: Visible and a range larger than the page.
  bool FShowing = false;
};

// A windowed control whose children may extend beyond its client area, with scroll bars that
// move them (ScrollBy). With AutoScroll the ranges follow the children's bounds.
class TScrollingWinControl : public TWinControl {
  DECLARE_CLASS(TScrollingWinControl, TWinControl)
 public:
  explicit TScrollingWinControl(TComponent* AOwner);
  void Destroy() override;

  bool GetAutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool AValue);
  TControlScrollBar* GetHorzScrollBar() const { return FHorzScrollBar; }
  void SetHorzScrollBar(TControlScrollBar* AValue) { FHorzScrollBar->Assign(AValue); }
  TControlScrollBar* GetVertScrollBar() const { return FVertScrollBar; }
  void SetVertScrollBar(TControlScrollBar* AValue) { FVertScrollBar->Assign(AValue); }

  // Scrolls so that the control (a child or deeper descendant) lies in the client area.
  void ScrollInView(TControl* AControl);
  // Applies both bars' ranges and positions to the window (the ranges from the children first
  // when AutoScroll).
  void UpdateScrollBars();

  // TControl overrides
  void Dispatch(TMessage& Message) override;
  // TWinControl overrides
  void AlignControls(TControl* AControl, TRect& ARect) override;
  void AdjustClientRect(TRect& ARect) override;

 protected:
  // TWinControl overrides
  void CreateWnd() override;
  void CreateParams(TCreateParams& Params) override;
  void WMSize(TWMSize& Message) override;

  virtual bool AutoScrollEnabled() const;
  // Called when the focus moves onto a control inside: scrolls it into view when AutoScroll.
  virtual void AutoScrollInView(TControl* AControl);
  void CalcAutoRange();

 private:
  friend class TControlScrollBar;
  friend class TCustomForm;

  TControlScrollBar* FHorzScrollBar = nullptr;
  TControlScrollBar* FVertScrollBar = nullptr;
  Integer FUpdatingScrollBars = 0;
  bool FAutoScroll = true;
};

// [SECTION] The form-designer hook ----------------------------------------------------------------

// What a form asks of its designer. A form in design state with a designer hands every message
// of its controls to IsDesignMsg first, tells Notification about every insertion and removal of
// a component it owns, asks ValidateRename before any of them or the form itself (AComponent nil)
// is renamed, and lets PaintGrid paint its background. Not reference counted; the form never
// deletes it.
class IDesignerHook {
 public:
  virtual void Modified() = 0;
  virtual void Notification(TPersistent* AnObject, TOperation Operation) = 0;
  // A notice about one component; the framework's designers leave it empty.
  virtual void ComponentNotify(TComponent* AComponent) = 0;
  virtual TCustomForm* GetCustomForm() = 0;
  virtual void SetCustomForm(TCustomForm* AValue) = 0;
  virtual bool GetIsControl() = 0;
  virtual void SetIsControl(bool AValue) = 0;
  virtual bool IsDesignMsg(TControl* Sender, TMessage& Message) = 0;
  virtual void PaintGrid() = 0;
  virtual void PaintMenu() = 0;
  virtual void ValidateRename(TComponent* AComponent, const String& CurName,
                              const String& NewName) = 0;
  virtual String UniqueName(const String& BaseName) = 0;
  virtual TComponent* GetRoot() = 0;

 protected:
  ~IDesignerHook() = default;
};

// The form a control sits on: with ATopForm the top control of its parent chain when that is a
// form, else nil; without, the nearest form on the way up.
TCustomForm* GetParentForm(TControl* AControl, bool ATopForm = true);
// As GetParentForm, but raises EInvalidOperation ("Control '%s' has no parent window") for a
// control on no form.
TCustomForm* ValidParentForm(TControl* AControl, bool ATopForm = true);

// [SECTION] Form types and events -----------------------------------------------------------------

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
DECLARE_TYPEINFO(TFormBorderStyle);
// The subrange bsNone..bsSingle that bordered controls publish; its own type information.
using TBorderStyle = TFormBorderStyle;
DECLARE_TYPEINFO(TBorderStyle);

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
DECLARE_TYPEINFO(TBorderIcon);
DECLARE_TYPEINFO(TBorderIcons);

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
DECLARE_TYPEINFO(TFormStyle);

enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
DECLARE_TYPEINFO(TPosition);

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
DECLARE_TYPEINFO(TWindowState);

enum TCloseAction { caNone, caHide, caFree, caMinimize };
DECLARE_TYPEINFO(TCloseAction);

enum TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateItem>;

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;
using TShortCutEvent = TEvent<void(TWMKey& Msg, bool& Handled)>;
DECLARE_TYPEINFO(TCloseEvent);
DECLARE_TYPEINFO(TCloseQueryEvent);
DECLARE_TYPEINFO(TShortCutEvent);

// [SECTION] Shortcut and idle plug-ins ------------------------------------------------------------

// Something that answers a form's shortcuts and updates its actions when the application is
// idle: the action lists of the actions unit implement it. A component owned by a form that
// implements it joins the form's list when it is inserted and leaves it when it is removed;
// anything else joins with TCustomForm::AddActionHandler. Handlers are asked in the order they
// joined, after OnShortCut and the main menu.
class IFormActionHandler {
 public:
  // True when the key ran a shortcut; the key then goes no further.
  virtual bool FormShortCut(TCustomForm* AForm, TWMKey& AMessage) = 0;
  // The application is idle: bring actions up to date.
  virtual void FormUpdateActions(TCustomForm* AForm) = 0;

 protected:
  ~IFormActionHandler() = default;
};

// The menus unit fills these at start-up (the menu class is not known here). Each may stay nil.
struct TFormMenuHooks {
  // The component of a main menu, so that the form can watch it with free notification.
  TComponent* (*AsComponent)(TMainMenu* AMenu) = nullptr;
  // The menu's shortcuts: true when one ran.
  bool (*IsShortCut)(TMainMenu* AMenu, TWMKey& AMessage) = nullptr;
  // The form's Menu changed (or its window was made): attach the menu bar to the window.
  void (*MenuChanged)(TCustomForm* AForm) = nullptr;
  // A menu message of the form's window (WM_COMMAND, WM_INITMENUPOPUP, WM_MENUSELECT,
  // WM_MEASUREITEM, WM_DRAWITEM) outside design state: true when the menu answered it (Result
  // set).
  bool (*MenuMessage)(TMainMenu* AMenu, TMessage& AMessage) = nullptr;
};
extern TFormMenuHooks FormMenuHooks;

// [SECTION] TCustomForm and TForm -----------------------------------------------------------------

// A top-level window (or, with a ParentWindow, a child window of a foreign window) that owns the
// components of one layout. A form class whose stored layout exists (RCDATA named after the class)
// reads it when it is created; CreateNew makes one without a layout.
//
// Lifetime: OnCreate runs after every stored component was read, its references resolved and
// Loaded called. OnDestroy runs first when the form is freed: before anything it owns is
// destroyed and before csDestroying is set on the form or on what it owns, so OnDestroy can still
// work with a complete, live form. (A form freed by an owner that is being destroyed reports the
// owner's state; the application frees its forms before it marks itself.)
class TCustomForm : public TScrollingWinControl {
  DECLARE_CLASS(TCustomForm, TScrollingWinControl)
 public:
  // Reads the stored layout of the form's class (and of its form ancestors) in
  // AfterConstruction; a descendant of TForm without any layout raises EResNotFound.
  explicit TCustomForm(TComponent* AOwner);
  // The framework's CreateNew: a form that reads no layout. ADummy only tells the constructors
  // apart.
  TCustomForm(TComponent* AOwner, Integer ADummy);

  // TObject overrides
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void Destroy() override;

  // TComponent overrides
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void ValidateRename(TComponent* AComponent, const String& ACurName,
                      const String& ANewName) override;
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;

  // [Designer]
  IDesignerHook* GetDesigner() const { return FDesigner; }
  void SetDesigner(IDesignerHook* AValue);

  // [Focus]
  // The form's record of its focused control: WM_SETFOCUS of a control calls it. Sends CM_EXIT
  // and CM_ENTER along the chain from the old to the new control, updates ActiveControl and the
  // screen's active form and control. False when a handler moved the focus on.
  virtual bool SetFocusedControl(TWinControl* AControl);
  // A control that is or holds the active control is hidden, disabled or (ARemoving) leaves.
  void DefocusControl(TWinControl* AControl, bool ARemoving);
  // Makes the control active and focuses the form when it is not active.
  void FocusControl(TWinControl* AControl);
  TWinControl* GetActiveControl() const { return FActiveControl; }
  // Raises EInvalidOperation ("Cannot focus a disabled or invisible window") for a control that
  // is not on this form or cannot take the focus (not checked while the form loads).
  void SetActiveControl(TWinControl* AValue);
  // The control that holds the focus in this form (the active control or one of its parents).
  TWinControl* GetFocusedControl() const { return FFocusedControl; }
  // The form is the active window of the application.
  bool GetActive() const { return FActive; }
  void SetFocus() override;

  // [Keys]
  bool GetKeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool AValue) { FKeyPreview = AValue; }
  // OnShortCut, then the main menu, then the action handlers; true (and no further processing)
  // when one of them took the key.
  virtual bool IsShortCut(TWMKey& AMessage);
  void AddActionHandler(IFormActionHandler* AHandler);
  void RemoveActionHandler(IFormActionHandler* AHandler);
  // Idle action updates: every action handler's FormUpdateActions (not in design state).
  virtual void UpdateActions();

  // [Showing and closing]
  TModalResult GetModalResult() const { return FModalResult; }
  // While the form is modal, a nonzero result also wakes its loop.
  void SetModalResult(TModalResult AValue);
  // Shows the form and runs a message loop until ModalResult is nonzero; the other windows of the
  // application are disabled meanwhile. Raises EInvalidOperation ("Cannot make a visible window
  // modal") for a visible or disabled form.
  virtual TModalResult ShowModal();
  void Show();
  void Hide();
  // OnCloseQuery, then OnClose with its action; closing the main form ends the application, a
  // modal form ends its loop with mrCancel.
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages already in the queue are handled (a posted CM_RELEASE).
  void Release();
  // While the form is being created a stored Visible waits until OnCreate has run.
  void SetVisible(bool AValue);
  TFormState GetFormState() const { return FFormState; }

  // [Appearance]
  TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle AValue);
  TBorderIcons GetBorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons AValue);
  TFormStyle GetFormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle AValue);
  TPosition GetPosition() const { return FPosition; }
  void SetPosition(TPosition AValue);
  TWindowState GetWindowState() const;
  void SetWindowState(TWindowState AValue);
  TMainMenu* GetMenu() const { return FMenu; }
  void SetMenu(TMainMenu* AValue);
  // Forms are never scaled: the value is kept for the stream only.
  bool GetScaled() const { return FScaled; }
  void SetScaled(bool AValue) { FScaled = AValue; }
  // Which size a form file holds: the outer one when the form scrolls, else the client size.
  bool IsFormSizeStored() const;
  bool IsClientSizeStored() const;
  Integer GetPixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer AValue) { FPixelsPerInch = AValue; }
  bool GetOldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool AValue) { FOldCreateOrder = AValue; }
  TCanvas* GetCanvas();
  // A client size read from a stream before the window exists is applied once it does, when the
  // window system's frame (a menu bar, scroll bars) is known.
  void SetClientWidth(Integer AValue);
  void SetClientHeight(Integer AValue);

  // TControl overrides
  void Dispatch(TMessage& Message) override;
  void VisibleChanging() override;
  // The wheel goes to the focused control first (it climbs to the form from there while nobody
  // takes it); without one, to the form.
  void MouseWheelHandler(TMessage& Message) override;

  // [Events]
  TNotifyEvent GetOnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent AValue) { FOnCreate = AValue; }
  TNotifyEvent GetOnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(TNotifyEvent AValue) { FOnDestroy = AValue; }
  TNotifyEvent GetOnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent AValue) { FOnShow = AValue; }
  TNotifyEvent GetOnHide() const { return FOnHide; }
  void SetOnHide(TNotifyEvent AValue) { FOnHide = AValue; }
  TNotifyEvent GetOnActivate() const { return FOnActivate; }
  void SetOnActivate(TNotifyEvent AValue) { FOnActivate = AValue; }
  TNotifyEvent GetOnDeactivate() const { return FOnDeactivate; }
  void SetOnDeactivate(TNotifyEvent AValue) { FOnDeactivate = AValue; }
  TNotifyEvent GetOnPaint() const { return FOnPaint; }
  void SetOnPaint(TNotifyEvent AValue) { FOnPaint = AValue; }
  TCloseEvent GetOnClose() const { return FOnClose; }
  void SetOnClose(TCloseEvent AValue) { FOnClose = AValue; }
  TCloseQueryEvent GetOnCloseQuery() const { return FOnCloseQuery; }
  void SetOnCloseQuery(TCloseQueryEvent AValue) { FOnCloseQuery = AValue; }
  TShortCutEvent GetOnShortCut() const { return FOnShortCut; }
  void SetOnShortCut(TShortCutEvent AValue) { FOnShortCut = AValue; }

 protected:
  // TPersistent overrides
  // PixelsPerInch and TextHeight, after the published properties.
  void DefineProperties(TFiler* AFiler) override;
  // TComponent overrides
  void Loaded() override;
  void ChangeName(const String& ANewName) override;
  // TWinControl overrides
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void PaintWindow(HDC DC) override;
  void WMPaint(TWMPaint& Message) override;
  void CMShowingChanged(TMessage& Message) override;

  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& AAction);
  virtual void Activate();
  virtual void Deactivate();
  virtual void Paint();

 private:
  void InitForm();
  void ReadStoredLayout();
  void SetActive(bool AValue);
  void SetWindowFocus();
  void PlaceOnShow();
  void CloseModal();
  bool SendFocusMessage(TControl* AControl, UINT AMsg);
  void ReadTextHeight(TReader* AReader);
  void WriteTextHeight(TWriter* AWriter);
  void ReadPixelsPerInch(TReader* AReader);
  void WritePixelsPerInch(TWriter* AWriter);
  // Message handlers (TCustomForm's switch in Dispatch)
  void WMActivate(TWMActivate& Message);
  void WMClose(TMessage& Message);
  void WMSysCommand(TWMSysCommand& Message);
  void CMActivate(TMessage& Message);
  void CMDeactivate(TMessage& Message);
  void CMRelease(TMessage& Message);

  IDesignerHook* FDesigner = nullptr;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  TMainMenu* FMenu = nullptr;
  TCanvas* FCanvas = nullptr;
  std::vector<IFormActionHandler*> FActionHandlers;
  // Cleared when the form is freed inside its own modal loop.
  bool* FModalAlive = nullptr;
  // One flag per run over the action handlers on the stack: a handler may free the form.
  std::vector<bool*> FHandlerRuns;
  template <class F>
  bool ForEachActionHandler(F AFunc);
  TModalResult FModalResult = mrNone;
  TFormState FFormState;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TFormStyle FFormStyle = fsNormal;
  TPosition FPosition = poDefaultPosOnly;
  TWindowState FWindowState = wsNormal;
  Integer FPixelsPerInch = 96;
  // The text height a form file gave (0: none; the font's own is written).
  Integer FTextHeight = 0;
  Integer FFocusCount = 0;
  bool FActive = false;
  bool FKeyPreview = false;
  bool FScaled = true;
  bool FOldCreateOrder = false;
  bool FCreateNew = false;
  // Placed by Position once (the first show); later shows keep where the user moved it.
  bool FPlaced = false;
  Integer FClientWidth = 0;
  Integer FClientHeight = 0;
  TNotifyEvent FOnCreate;
  TNotifyEvent FOnDestroy;
  TNotifyEvent FOnShow;
  TNotifyEvent FOnHide;
  TNotifyEvent FOnActivate;
  TNotifyEvent FOnDeactivate;
  TNotifyEvent FOnPaint;
  TCloseEvent FOnClose;
  TCloseQueryEvent FOnCloseQuery;
  TShortCutEvent FOnShortCut;
};

// The form class that programs derive from; it publishes the form's properties.
class TForm : public TCustomForm {
  DECLARE_CLASS(TForm, TCustomForm)
 public:
  using TCustomForm::TCustomForm;
  // A TForm without a stored layout.
  static TForm* CreateNew(TComponent* AOwner) { return Create(AOwner, 0); }
};

using TFormClass = TClassOf<TCustomForm>;

// [SECTION] Frames --------------------------------------------------------------------------------

// A root that is not a form: it owns the components of its layout and sits on a form (or, inline,
// inside another root). A descendant of TFrame reads its stored layout when it is created.
class TCustomFrame : public TScrollingWinControl {
  DECLARE_CLASS(TCustomFrame, TScrollingWinControl)
 public:
  explicit TCustomFrame(TComponent* AOwner);

  // TObject overrides
  void AfterConstruction() override;

  // TComponent overrides
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;
};

class TFrame : public TCustomFrame {
  DECLARE_CLASS(TFrame, TCustomFrame)
 public:
  using TCustomFrame::TCustomFrame;
};

// [SECTION] Stored layouts ------------------------------------------------------------------------

// Reads the stored layouts of AInstance's class chain down from (not including) ARootAncestor:
// each class's layout is the RCDATA resource named after the class, upper-cased, in the text or
// binary form; ancestors' layouts first. Returns false when no class of the chain has one.
bool InitInheritedComponent(TComponent* AInstance, TClass ARootAncestor);
// Reads one layout, by resource name, into AInstance.
void ReadComponentRes(const String& AResName, TComponent* AInstance);
