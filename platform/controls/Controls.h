// Controls: TControl, TWinControl, graphic and custom controls, size constraints, the control
// canvas, drag objects, the controls' own messages and the key pre-processing of the message loop.
//
// [SECTION] Types of the controls
// [SECTION] Event types
// [SECTION] Messages of the controls (CM_ and CN_)
// [SECTION] Typed views of the controls' messages
// [SECTION] Drag objects
// [SECTION] TSizeConstraints
// [SECTION] TControlCanvas
// [SECTION] TControl
// [SECTION] TWinControl
// [SECTION] TGraphicControl and TCustomControl
// [SECTION] Free functions: windows to controls, capture, shift states, the key path
// [SECTION] Hooks that later units fill (popup menus)
// [SECTION] Publishing helpers for descendants
// [SECTION] Rarely used data of controls (not part of the API)
#pragma once

#include "classes/BasicAction.h"
#include "classes/Classes.h"
#include "controls/Cursors.h"
#include "graphics/Canvas.h"
#include "graphics/Themes.h"
#include "win/Windows.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;
class IDesignerHook;
class TDragObject;
class TControlActionLink;
using TControlActionLinkClass = TClassOf<TControlActionLink>;

// [SECTION] Types of the controls ---------------------------------------------------------------

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
DECLARE_TYPEINFO(TAlign);
using TAlignSet = TSet<TAlign>;
DECLARE_TYPEINFO(TAlignSet);

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
DECLARE_TYPEINFO(TAnchorKind);
using TAnchors = TSet<TAnchorKind>;
DECLARE_TYPEINFO(TAnchors);

enum TControlStyleItem {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents,
  csNeedsBorderPaint,
  csParentBackground,
  csPannable,
  csAlignWithMargins,
  csGestures,
  csPaintBlackOpaqueOnGlass,
  csOverrideStylePaint
};
DECLARE_TYPEINFO(TControlStyleItem);
using TControlStyle = TSet<TControlStyleItem>;
DECLARE_TYPEINFO(TControlStyle);

enum TControlStateItem {
  csLButtonDown,
  csClicked,
  csPalette,
  csReadingState,
  csAlignmentNeeded,
  csFocusing,
  csCreating,
  csPaintCopy,
  csCustomPaint,
  csDestroyingHandle,
  csDocking,
  csDesignerHide,
  csPanning,
  csRecreating,
  csAligning,
  csGlassPaint,
  csPrintClient
};
DECLARE_TYPEINFO(TControlStateItem);
using TControlState = TSet<TControlStateItem>;
DECLARE_TYPEINFO(TControlState);

enum TShiftStateItem {
  ssShift,
  ssAlt,
  ssCtrl,
  ssLeft,
  ssRight,
  ssMiddle,
  ssDouble,
  ssTouch,
  ssPen,
  ssCommand,
  ssHorizontal
};
DECLARE_TYPEINFO(TShiftStateItem);
using TShiftState = TSet<TShiftStateItem>;
DECLARE_TYPEINFO(TShiftState);

enum TMouseButton { mbLeft, mbRight, mbMiddle };
DECLARE_TYPEINFO(TMouseButton);

// A control's caption or text: its own type information, so that editors can tell it apart.
using TCaption = String;
DECLARE_TYPEINFO(TCaption);
using TImeName = String;
DECLARE_TYPEINFO(TImeName);
enum TImeMode {
  imDisable,
  imClose,
  imOpen,
  imDontCare,
  imSAlpha,
  imAlpha,
  imHira,
  imSKata,
  imKata,
  imChinese,
  imSHanguel,
  imHanguel
};
DECLARE_TYPEINFO(TImeMode);

enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
DECLARE_TYPEINFO(TBiDiMode);

// TStyleElements (seFont, seClient, seBorder) comes with the style services (graphics/Themes.h).

enum TDragMode { dmManual, dmAutomatic };
DECLARE_TYPEINFO(TDragMode);
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
DECLARE_TYPEINFO(TDragState);
enum TDragKind { dkDrag, dkDock };
DECLARE_TYPEINFO(TDragKind);
enum TDragMessage { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };
DECLARE_TYPEINFO(TDragMessage);

enum THelpType { htKeyword, htContext };
DECLARE_TYPEINFO(THelpType);
using THelpContext = Integer;
DECLARE_TYPEINFO(THelpContext);
using THelpString = String;

// 0..MaxInt.
using TBorderWidth = Integer;
DECLARE_TYPEINFO(TBorderWidth);
// -1..32767: a position in the parent's tab list.
using TTabOrder = SmallInt;
DECLARE_TYPEINFO(TTabOrder);
// 0..MaxInt; 0 means no constraint.
using TConstraintSize = Integer;
DECLARE_TYPEINFO(TConstraintSize);

using TModalResult = Integer;
DECLARE_TYPEINFO(TModalResult);
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;
constexpr TModalResult mrHelp = 9;
constexpr TModalResult mrTryAgain = 10;
constexpr TModalResult mrContinue = 11;
constexpr TModalResult mrAll = 12;
constexpr TModalResult mrNoToAll = 13;
constexpr TModalResult mrYesToAll = 14;

// A shortcut: the virtual key in the low byte, scShift, scCtrl and scAlt above it.
using TShortCut = Word;
DECLARE_TYPEINFO(TShortCut);
// The command key of keyboards that have one (ssCommand).
constexpr TShortCut scCommand = 0x1000;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

using TControlClass = TClassOf<TControl>;
using TWinControlClass = TClassOf<TWinControl>;

// The mouse settings the drag code uses (the framework's Mouse object keeps them).
constexpr bool DefaultDragImmediate = true;
constexpr Integer DefaultDragThreshold = 5;

// [SECTION] Event types -------------------------------------------------------------------------

using TWndMethod = TEvent<void(TMessage& Message)>;
using TMouseEvent =
    TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
DECLARE_TYPEINFO(TMouseEvent);
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y)>;
DECLARE_TYPEINFO(TMouseMoveEvent);
using TKeyEvent = TEvent<void(TObject* Sender, Word& Key, TShiftState Shift)>;
DECLARE_TYPEINFO(TKeyEvent);
using TKeyPressEvent = TEvent<void(TObject* Sender, Char& Key)>;
DECLARE_TYPEINFO(TKeyPressEvent);
using TMouseWheelEvent = TEvent<void(TObject* Sender, TShiftState Shift, Integer WheelDelta,
                                     TPoint MousePos, bool& Handled)>;
DECLARE_TYPEINFO(TMouseWheelEvent);
using TMouseWheelUpDownEvent =
    TEvent<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
DECLARE_TYPEINFO(TMouseWheelUpDownEvent);
using TDragOverEvent = TEvent<void(TObject* Sender, TObject* Source, Integer X, Integer Y,
                                   TDragState State, bool& Accept)>;
DECLARE_TYPEINFO(TDragOverEvent);
using TDragDropEvent = TEvent<void(TObject* Sender, TObject* Source, Integer X, Integer Y)>;
DECLARE_TYPEINFO(TDragDropEvent);
using TStartDragEvent = TEvent<void(TObject* Sender, TDragObject*& DragObject)>;
DECLARE_TYPEINFO(TStartDragEvent);
using TEndDragEvent = TEvent<void(TObject* Sender, TObject* Target, Integer X, Integer Y)>;
DECLARE_TYPEINFO(TEndDragEvent);
using TContextPopupEvent = TEvent<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
DECLARE_TYPEINFO(TContextPopupEvent);
using TCanResizeEvent =
    TEvent<void(TObject* Sender, Integer& NewWidth, Integer& NewHeight, bool& Resize)>;
DECLARE_TYPEINFO(TCanResizeEvent);
using TConstrainedResizeEvent = TEvent<void(TObject* Sender, Integer& MinWidth, Integer& MinHeight,
                                            Integer& MaxWidth, Integer& MaxHeight)>;
DECLARE_TYPEINFO(TConstrainedResizeEvent);

// [SECTION] Messages of the controls (CM_ and CN_) ------------------------------------------------

// The controls' own messages, in the framework's order from CM_BASE.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
constexpr UINT CM_CANCELMODE = CM_BASE + 4;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_HITTEST = CM_BASE + 10;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 17;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_MENUCHANGED = CM_BASE + 21;
constexpr UINT CM_APPKEYDOWN = CM_BASE + 22;
constexpr UINT CM_APPSYSCOMMAND = CM_BASE + 23;
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr UINT CM_ENTER = CM_BASE + 26;
constexpr UINT CM_EXIT = CM_BASE + 27;
constexpr UINT CM_DESIGNHITTEST = CM_BASE + 28;
constexpr UINT CM_ICONCHANGED = CM_BASE + 29;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 30;
constexpr UINT CM_INVOKEHELP = CM_BASE + 31;
constexpr UINT CM_WINDOWHOOK = CM_BASE + 32;
constexpr UINT CM_RELEASE = CM_BASE + 33;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
constexpr UINT CM_WININICHANGE = CM_BASE + 37;
constexpr UINT CM_FONTCHANGE = CM_BASE + 38;
constexpr UINT CM_TIMECHANGE = CM_BASE + 39;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
constexpr UINT CM_UIACTIVATE = CM_BASE + 41;
constexpr UINT CM_UIDEACTIVATE = CM_BASE + 42;
constexpr UINT CM_DOCWINDOWACTIVATE = CM_BASE + 43;
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
constexpr UINT CM_GETDATALINK = CM_BASE + 45;
constexpr UINT CM_CHILDKEY = CM_BASE + 46;
constexpr UINT CM_DRAG = CM_BASE + 47;
constexpr UINT CM_HINTSHOW = CM_BASE + 48;
constexpr UINT CM_DIALOGHANDLE = CM_BASE + 49;
constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 50;
constexpr UINT CM_RECREATEWND = CM_BASE + 51;
constexpr UINT CM_INVALIDATE = CM_BASE + 52;
constexpr UINT CM_SYSFONTCHANGED = CM_BASE + 53;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
constexpr UINT CM_CHANGED = CM_BASE + 55;
constexpr UINT CM_DOCKCLIENT = CM_BASE + 56;
constexpr UINT CM_UNDOCKCLIENT = CM_BASE + 57;
constexpr UINT CM_FLOAT = CM_BASE + 58;
constexpr UINT CM_BORDERCHANGED = CM_BASE + 59;
constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
constexpr UINT CM_ALLCHILDRENFLIPPED = CM_BASE + 62;
constexpr UINT CM_ACTIONUPDATE = CM_BASE + 63;
constexpr UINT CM_ACTIONEXECUTE = CM_BASE + 64;
constexpr UINT CM_HINTSHOWPAUSE = CM_BASE + 65;
constexpr UINT CM_DOCKNOTIFICATION = CM_BASE + 66;
constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;
constexpr UINT CM_ISSHORTCUT = CM_BASE + 68;
constexpr UINT CM_INVALIDATEDOCKHOST = CM_BASE + 70;
constexpr UINT CM_SETACTIVECONTROL = CM_BASE + 71;
constexpr UINT CM_POPUPHWNDDESTROY = CM_BASE + 72;
constexpr UINT CM_CREATEPOPUP = CM_BASE + 73;
constexpr UINT CM_DESTROYHANDLE = CM_BASE + 74;
constexpr UINT CM_MOUSEACTIVATE = CM_BASE + 75;
constexpr UINT CM_CONTROLLISTCHANGING = CM_BASE + 76;
constexpr UINT CM_BUFFEREDPRINTCLIENT = CM_BASE + 77;
constexpr UINT CM_UNTHEMECONTROL = CM_BASE + 78;
constexpr UINT CM_DOUBLEBUFFEREDCHANGED = CM_BASE + 79;
constexpr UINT CM_PARENTDOUBLEBUFFEREDCHANGED = CM_BASE + 80;
constexpr UINT CM_STYLECHANGED = CM_BASE + 81;
constexpr UINT CM_PARENTBACKGROUNDCHANGED = CM_BASE + 82;
// The reveal request: a parent makes a child visible to the user (a page control switches to
// the page holding it). LParam is the control to reveal.
constexpr UINT CM_SHOWCONTROL = CM_BASE + 90;

// Notifications reflected to the control that owns a window: CN_BASE + the WM_ number.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_DELETEITEM = CN_BASE + WM_DELETEITEM;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_PARENTNOTIFY = CN_BASE + WM_PARENTNOTIFY;
constexpr UINT CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSKEYUP = CN_BASE + WM_SYSKEYUP;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;

// [SECTION] Typed views of the controls' messages ------------------------------------------------

// What CM_DRAG carries (LParam points at it).
struct TDragRec {
  TPoint Pos;                     // the cursor, screen coordinates
  TDragObject* Source = nullptr;  // the drag object
  TControl* Target = nullptr;     // the control that the message is about
  bool Docking = false;
};

// CM_DRAG: the drag message in WParam, the TDragRec in LParam. dmFindTarget answers the control
// (as an LRESULT) that takes the drop at the point.
struct TCMDrag : TMessageView {
  using TMessageView::TMessageView;
  TDragMessage DragMessage() const { return static_cast<TDragMessage>(Message.WParam); }
  TDragRec* DragRec() const { return reinterpret_cast<TDragRec*>(Message.LParam); }
};

// CM_DESIGNHITTEST: the mouse message's key flags and client point; nonzero: the control wants
// the mouse message at design time.
using TCMDesignHitTest = TWMMouse;
// CM_DIALOGKEY and CM_DIALOGCHAR: the key and key data; nonzero: the key was used.
using TCMDialogKey = TWMKey;
using TCMDialogChar = TWMKey;
using TCMWantSpecialKey = TWMKey;
using TCMChildKey = TWMKey;

// CM_HITTEST: a client point; nonzero: the point belongs to the control.
struct TCMHitTest : TMessageView {
  using TMessageView::TMessageView;
  SmallInt XPos() const { return static_cast<SmallInt>(Message.LParamLo()); }
  SmallInt YPos() const { return static_cast<SmallInt>(Message.LParamHi()); }
  POINT Point() const { return POINT{XPos(), YPos()}; }
};

// CM_MOUSEWHEEL: the shift state in the low word of WParam, the delta in the high word, the
// screen point in LParam.
struct TCMMouseWheel : TMessageView {
  using TMessageView::TMessageView;
  TShiftState ShiftState() const { return TShiftState::FromBits(Message.WParamLo()); }
  SmallInt WheelDelta() const { return static_cast<SmallInt>(Message.WParamHi()); }
  POINT Pos() const {
    return POINT{static_cast<SmallInt>(Message.LParamLo()),
                 static_cast<SmallInt>(Message.LParamHi())};
  }
};

// CM_FOCUSCHANGED: the control that now has the form's focus in LParam. The form sends it to
// itself after every change of its focused control, and every windowed control passes it on to
// its children, so a control anywhere on the form can follow the focus (the default button).
struct TCMFocusChanged : TMessageView {
  using TMessageView::TMessageView;
  TWinControl* Sender() const { return reinterpret_cast<TWinControl*>(Message.LParam); }
};

// Where a scroll request of WM_HSCROLL / WM_VSCROLL (its scroll code) takes a position: a line
// or a page either way from Pos, the thumb's place Track, or Top or Bottom. Nothing for the codes
// that move nothing (SB_ENDSCROLL). Each control gives its own units and its own clamping.
struct TScrollRequest {
  Integer Pos = 0;
  Integer Line = 1;
  Integer Page = 1;
  Integer Track = 0;
  Integer Top = 0;
  Integer Bottom = 0;
};
std::optional<Integer> ScrollRequestPosition(WORD AScrollCode, const TScrollRequest& ARequest);

// CM_CONTROLCHANGE and CM_CONTROLLISTCHANGE: the control in WParam, inserting (nonzero) or
// removing in LParam.
struct TCMControlChange : TMessageView {
  using TMessageView::TMessageView;
  TControl* Control() const { return reinterpret_cast<TControl*>(Message.WParam); }
  bool Inserting() const { return Message.LParam != 0; }
};
using TCMControlListChange = TCMControlChange;

// What a control's hint shows; CM_HINTSHOW's LParam points at it and a control may change it.
struct THintInfo {
  TControl* HintControl = nullptr;
  // The hint window class (a THintWindowClass of the hint unit).
  TClass HintWindowClass = nullptr;
  TPoint HintPos;
  Integer HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect;
  TPoint CursorPos;
  Integer ReshowTimeout = 0;
  Integer HideTimeout = 0;
  String HintStr;
  void* HintData = nullptr;
};

struct TCMHintShow : TMessageView {
  using TMessageView::TMessageView;
  THintInfo* HintInfo() const { return reinterpret_cast<THintInfo*>(Message.LParam); }
};

// [SECTION] Drag objects -----------------------------------------------------------------------

// What a drag carries. The drag code sets the positions and the target as the mouse moves; a
// descendant decides the cursor and hears how the drag ended.
class TDragObject : public TObject {
  DECLARE_CLASS(TDragObject, TObject)
 public:
  TDragObject() = default;

  // The cursor while over a target: crDrag when the target accepts, crNoDrop otherwise.
  virtual TCursor GetDragCursor(bool Accepted, Integer X, Integer Y);
  // Called once when the drag ends: the target (nil when nothing accepted the drop) and the
  // point in the target's client coordinates.
  virtual void Finished(TObject* Target, Integer X, Integer Y, bool Accepted);
  virtual String GetName();
  // Cancels the drag this object belongs to.
  void CancelDrag();

  TPoint GetDragPos() const { return FDragPos; }
  void SetDragPos(TPoint AValue) { FDragPos = AValue; }
  TControl* GetDragTarget() const { return FDragTarget; }
  void SetDragTarget(TControl* AValue) { FDragTarget = AValue; }
  TPoint GetDragTargetPos() const { return FDragTargetPos; }
  void SetDragTargetPos(TPoint AValue) { FDragTargetPos = AValue; }
  bool GetCancelling() const { return FCancelling; }
  void SetCancelling(bool AValue) { FCancelling = AValue; }
  bool GetDropped() const { return FDropped; }

 protected:
  friend class TDragDriver;
  TPoint FDragPos;
  TControl* FDragTarget = nullptr;
  TPoint FDragTargetPos;
  bool FCancelling = false;
  bool FDropped = false;
};

// A drag object that the drag code frees when the drag ends.
class TDragObjectEx : public TDragObject {
  DECLARE_CLASS(TDragObjectEx, TDragObject)
 public:
  TDragObjectEx() = default;
};

// A drag that stands for a control: the drag events see the control as Source.
class TBaseDragControlObject : public TDragObject {
  DECLARE_CLASS(TBaseDragControlObject, TDragObject)
 public:
  explicit TBaseDragControlObject(TControl* AControl) : FControl(AControl) {}
  // Tells the control through DoEndDrag (OnEndDrag); the target is nil unless accepted.
  void Finished(TObject* Target, Integer X, Integer Y, bool Accepted) override;
  TControl* GetControl() const { return FControl; }
  void SetControl(TControl* AValue) { FControl = AValue; }

 protected:
  TControl* FControl;
};

// The standard drag of a control: the control's DragCursor while accepted.
class TDragControlObject : public TBaseDragControlObject {
  DECLARE_CLASS(TDragControlObject, TBaseDragControlObject)
 public:
  using TBaseDragControlObject::TBaseDragControlObject;
  TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) override;
};

// TDragControlObject freed by the drag code: what an automatic drag without OnStartDrag uses.
class TDragControlObjectEx : public TDragControlObject {
  DECLARE_CLASS(TDragControlObjectEx, TDragControlObject)
 public:
  using TDragControlObject::TDragControlObject;
};

// [SECTION] TSizeConstraints ---------------------------------------------------------------------

// Minimum and maximum size of a control; 0 means no limit. A change lets the control resize.
class TSizeConstraints : public TPersistent {
  DECLARE_CLASS(TSizeConstraints, TPersistent)
 public:
  explicit TSizeConstraints(TControl* AControl);
  void Assign(TPersistent* ASource) override;

  TControl* GetControl() const { return FControl; }
  TConstraintSize GetMaxHeight() const { return FMaxHeight; }
  void SetMaxHeight(TConstraintSize AValue);
  TConstraintSize GetMaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(TConstraintSize AValue);
  TConstraintSize GetMinHeight() const { return FMinHeight; }
  void SetMinHeight(TConstraintSize AValue);
  TConstraintSize GetMinWidth() const { return FMinWidth; }
  void SetMinWidth(TConstraintSize AValue);
  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }

 protected:
  virtual void Change();
  void AssignTo(TPersistent* ADest) override;

 private:
  TControl* FControl;
  TConstraintSize FMaxHeight = 0;
  TConstraintSize FMaxWidth = 0;
  TConstraintSize FMinHeight = 0;
  TConstraintSize FMinWidth = 0;
  TNotifyEvent FOnChange;
};

// [SECTION] TControlCanvas ---------------------------------------------------------------------

// A canvas on a control: outside painting it gets its context from the control
// (GetDeviceContext) and gives it back after the current message of a windowed control has been
// handled, or when the window goes.
class TControlCanvas : public TCanvas {
  DECLARE_CLASS(TControlCanvas, TCanvas)
 public:
  TControlCanvas() = default;
  void Destroy() override;

  // Releases the context the canvas got from the control.
  void FreeHandle();
  void UpdateTextFlags();
  TControl* GetControl() const { return FControl; }
  void SetControl(TControl* AControl);
  // The window the borrowed context belongs to (nil when none is borrowed).
  HWND GetWindowHandle() const { return FWindowHandle; }

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl = nullptr;
  HDC FDeviceContext = nullptr;
  HWND FWindowHandle = nullptr;
};

// Releases every context that control canvases took outside painting (all of them, or only
// those on AWnd).
void FreeDeviceContexts(HWND AWnd = nullptr);

// [SECTION] TControl -----------------------------------------------------------------------------

// The parameters a windowed control's window is made with.
struct TCreateParams {
  String Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  Integer X = 0;
  Integer Y = 0;
  Integer Width = 0;
  Integer Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASS WindowClass;
  String WinClassName;
};

struct TControlExtra;

// The base of every visual component. A control lives in a parent control (Parent) whose client
// area holds it; it receives messages through Perform, WindowProc and WndProc, which offers each
// one to the form designer first when the control is in design state and then dispatches it.
class TControl : public TComponent {
  DECLARE_CLASS(TControl, TComponent)
 public:
  explicit TControl(TComponent* AOwner);
  void Destroy() override;

  // TComponent overrides
  TComponent* GetParentComponent() const override;
  bool HasParent() const override;
  void SetParentComponent(TComponent* AValue) override;
  void Loaded() override;
  void ReadState(TReader* AReader) override;

  // -- Messages ----------------------------------------------------------------------------------
  // Sends a message to the control at once, through WindowProc.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  // The message entry that Perform and the window procedure call: WndProc by default. Consumers
  // swap it to watch or filter a control's messages and call the old value on.
  TWndMethod GetWindowProc() const { return FWindowProc; }
  void SetWindowProc(TWndMethod AValue) { FWindowProc = AValue; }
  // The control's message processing: the designer hook in design state, mouse and key
  // bookkeeping, then Dispatch.
  virtual void WndProc(TMessage& Message);
  // Calls the handler of the message (one switch per class), else DefaultHandler.
  virtual void Dispatch(TMessage& Message);
  // What happens to a message no handler took: text messages for graphic controls; the window's
  // class procedure for windowed ones.
  virtual void DefaultHandler(TMessage& Message);

  // -- Parent and geometry -----------------------------------------------------------------------
  TWinControl* GetParent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  Integer GetLeft() const { return FLeft; }
  void SetLeft(Integer AValue);
  Integer GetTop() const { return FTop; }
  void SetTop(Integer AValue);
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer AValue);
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer AValue);
  // Moves and sizes the control: constraints, CanResize and AutoSize may change the size first.
  virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  TRect GetBoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& ARect);
  // The client area in client coordinates: the whole control for graphic controls.
  virtual TRect GetClientRect() const;
  Integer GetClientWidth() const { return GetClientRect().Width(); }
  void SetClientWidth(Integer AValue);
  Integer GetClientHeight() const { return GetClientRect().Height(); }
  void SetClientHeight(Integer AValue);
  void SetClientSize(TPoint AValue);
  // The screen point of the client area's top left corner; windowed controls ask the window
  // system, graphic controls their parent. Raises EInvalidOperation without either.
  virtual TPoint GetClientOrigin() const;
  TPoint ClientToScreen(TPoint APoint) const;
  TPoint ScreenToClient(TPoint APoint) const;
  TPoint ClientToParent(TPoint APoint, TWinControl* AParent = nullptr) const;
  TPoint ParentToClient(TPoint APoint, TWinControl* AParent = nullptr) const;

  TAlign GetAlign() const { return static_cast<TAlign>(FAlign); }
  // Virtual so that a control whose look or cursor depends on its side can follow (a splitter).
  virtual void SetAlign(TAlign AValue);
  TAnchors GetAnchors() const { return FAnchors; }
  void SetAnchors(TAnchors AValue);
  TSizeConstraints* GetConstraints() const;
  void SetConstraints(TSizeConstraints* AValue);
  bool GetAutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool AValue);
  // Asks the parent to lay its children out again (this control first among its kind).
  void RequestAlign();
  // Remembers the distances to the anchored sides of the parent (its current client size).
  void UpdateAnchorRules();
  // Applies AutoSize and the constraints to the current size.
  virtual void AdjustSize();
  // Sizing hooks: CanResize (OnCanResize) may veto or change a size, CanAutoSize gives the size
  // AutoSize wants, ConstrainedResize (OnConstrainedResize) may change the limits.
  virtual bool CanResize(Integer& NewWidth, Integer& NewHeight);
  virtual bool CanAutoSize(Integer& NewWidth, Integer& NewHeight);
  virtual void ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth,
                                 Integer& MaxHeight);
  // After any change of the bounds (not while loading): OnResize.
  virtual void Resize();
  // No scaling with the screen resolution: the default does nothing.
  virtual void ChangeScale(Integer M, Integer D);

  // -- Visibility and state ----------------------------------------------------------------------
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);
  void Show();
  void Hide();
  // Visible, or in design state and shown there (not csNoDesignVisible, not hidden by the
  // designer): what alignment, painting and hit tests count.
  bool IsVisibleOrDesigned() const;
  // Called before Visible changes.
  virtual void VisibleChanging();
  virtual bool GetEnabled() const { return FEnabled; }
  virtual void SetEnabled(bool AValue);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AValue);
  bool GetParentColor() const { return FParentColor; }
  void SetParentColor(bool AValue);
  bool IsColorStored() const { return !FParentColor; }
  TFont* GetFont() const { return FFont; }
  void SetFont(TFont* AValue);
  bool GetParentFont() const { return FParentFont; }
  void SetParentFont(bool AValue);
  bool IsFontStored() const { return !FParentFont; }
  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor AValue);
  TCursor GetDragCursor() const;
  void SetDragCursor(TCursor AValue);
  String GetHint() const;
  void SetHint(const String& AValue);
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool AValue);
  bool GetParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool AValue);
  bool IsShowHintStored() const { return !FParentShowHint; }
  THelpType GetHelpType() const;
  void SetHelpType(THelpType AValue);
  String GetHelpKeyword() const;
  void SetHelpKeyword(const String& AValue);
  THelpContext GetHelpContext() const;
  void SetHelpContext(THelpContext AValue);

  // The popup menu; a virtual reader so that a control can offer another one (or none) while
  // it is used. The reference is watched: freeing the menu clears it.
  // Anchors are written to a form file only when they differ from what Align gives them.
  bool IsAnchorsStored() const;
  TPopupMenu* GetPopupMenuProp() const;
  void SetPopupMenu(TPopupMenu* AValue);
  // The published PopupMenu as a component: the menus unit's class is not known here, and its
  // type information comes from PopupMenuTypeInfo. A component that is no popup menu is refused
  // with EInvalidCast.
  TComponent* GetPopupMenuComponent() const;
  void SetPopupMenuComponent(TComponent* AValue);
  virtual TPopupMenu* GetPopupMenu() const;

  // -- Action ----------------------------------------------------------------------------------
  // The action the control follows (nil: none). Linking takes the action's values at once (while
  // the control or the action is being read only where the control still has its defaults) and
  // follows its changes through the link (GetActionLinkClass); a click runs the action unless the
  // control has an OnClick of its own. Descendants publish it ("Action") where the framework does.
  TBasicAction* GetAction() const;
  void SetAction(TBasicAction* AValue);
  TControlActionLink* GetActionLink() const;
  // The stored tests of the properties an action can supply: a property that follows the action
  // is not written with the control.
  bool IsCaptionStored() const;
  bool IsEnabledStored() const;
  bool IsHintStored() const;
  bool IsHelpContextStored() const;
  bool IsVisibleStored() const;
  bool IsOnClickStored() const;

  // Caption and Text are the same text (WM_SETTEXT / WM_GETTEXT underneath).
  TCaption GetText() const;
  void SetText(const TCaption& AValue);
  TCaption GetCaption() const { return GetText(); }
  void SetCaption(const TCaption& AValue) { SetText(AValue); }
  Integer GetTextLen() const;

  TBiDiMode GetBiDiMode() const { return static_cast<TBiDiMode>(FBiDiMode); }
  void SetBiDiMode(TBiDiMode AValue);
  bool GetParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool AValue);
  bool IsBiDiModeStored() const { return !FParentBiDiMode; }
  bool IsRightToLeft() const;
  bool UseRightToLeftAlignment() const;
  bool UseRightToLeftReading() const;
  bool UseRightToLeftScrollBar() const;
  TStyleElements GetStyleElements() const { return FStyleElements; }
  void SetStyleElements(TStyleElements AValue);

  TControlStyle GetControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle AValue) { FControlStyle = AValue; }
  TControlState GetControlState() const { return FControlState; }
  void SetControlState(TControlState AValue) { FControlState = AValue; }
  // The designer's "is a control" flag of the root.
  bool GetIsControl() const { return FIsControl; }
  void SetIsControl(bool AValue) { FIsControl = AValue; }
  // The mouse is captured for this control (windowed: its window; graphic: through its parent).
  bool GetMouseCapture() const;
  void SetMouseCapture(bool AValue);
  // True between CM_MOUSEENTER and CM_MOUSELEAVE.
  bool GetMouseInClient() const { return FMouseInClient; }

  // -- Painting ----------------------------------------------------------------------------------
  virtual void Invalidate();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  virtual void Update();
  // A drawing context on the control (client coordinates, clipped to the control) and the window
  // it belongs to; the caller releases it with ReleaseDC(AWindowHandle, ...).
  virtual HDC GetDeviceContext(HWND& AWindowHandle);
  // Invalidates the control's rectangle in its parent.
  void InvalidateControl(bool IsVisible, bool IsOpaque);

  // -- Z-order -----------------------------------------------------------------------------------
  void BringToFront();
  void SendToBack();
  virtual void SetZOrder(bool TopMost);
  // Moves the control to a position among its siblings of its kind (0 = back).
  virtual void SetZOrderPosition(Integer APosition);

  // -- Mouse, keys and commands ------------------------------------------------------------------
  // OnClick of the control's own (not the action's OnExecute) wins; otherwise the action runs
  // (not in design state); without an action OnClick runs.
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // OnMouseWheel, then OnMouseWheelDown / OnMouseWheelUp per notch; true when handled.
  virtual bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos);
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
  // Hands WM_MOUSEWHEEL on: the parent form chooses the control (its focused one), else
  // CM_MOUSEWHEEL to this control, which passes it to its parent while nobody handles it.
  virtual void MouseWheelHandler(TMessage& Message);
  // OnContextPopup; MousePos in client coordinates ((-1, -1) from the keyboard).
  virtual void DoContextPopup(TPoint MousePos, bool& Handled);

  // -- Drag and drop -----------------------------------------------------------------------------
  TDragMode GetDragMode() const { return static_cast<TDragMode>(FDragMode); }
  virtual void SetDragMode(TDragMode AValue);
  // Docking is not supported: every drag is dkDrag and setting DragKind changes nothing.
  TDragKind GetDragKind() const { return dkDrag; }
  void SetDragKind(TDragKind) {}
  // Starts a drag of this control: at once, or after the mouse moved Threshold pixels (-1: the
  // default threshold).
  void BeginDrag(bool Immediate, Integer Threshold = -1);
  void EndDrag(bool Drop);
  bool Dragging() const;
  // The drop target's questions and the drop: OnDragOver (Accept) and OnDragDrop.
  virtual void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, Integer X, Integer Y);
  virtual void DoStartDrag(TDragObject*& DragObject);
  virtual void DoEndDrag(TObject* Target, Integer X, Integer Y);

  // -- Events ------------------------------------------------------------------------------------
  TNotifyEvent GetOnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent AValue) { FOnClick = AValue; }
  TNotifyEvent GetOnDblClick() const;
  void SetOnDblClick(TNotifyEvent AValue);
  TMouseEvent GetOnMouseDown() const;
  void SetOnMouseDown(TMouseEvent AValue);
  TMouseMoveEvent GetOnMouseMove() const;
  void SetOnMouseMove(TMouseMoveEvent AValue);
  TMouseEvent GetOnMouseUp() const;
  void SetOnMouseUp(TMouseEvent AValue);
  TNotifyEvent GetOnMouseEnter() const;
  void SetOnMouseEnter(TNotifyEvent AValue);
  TNotifyEvent GetOnMouseLeave() const;
  void SetOnMouseLeave(TNotifyEvent AValue);
  TMouseWheelEvent GetOnMouseWheel() const;
  void SetOnMouseWheel(TMouseWheelEvent AValue);
  TMouseWheelUpDownEvent GetOnMouseWheelDown() const;
  void SetOnMouseWheelDown(TMouseWheelUpDownEvent AValue);
  TMouseWheelUpDownEvent GetOnMouseWheelUp() const;
  void SetOnMouseWheelUp(TMouseWheelUpDownEvent AValue);
  TDragOverEvent GetOnDragOver() const;
  void SetOnDragOver(TDragOverEvent AValue);
  TDragDropEvent GetOnDragDrop() const;
  void SetOnDragDrop(TDragDropEvent AValue);
  TStartDragEvent GetOnStartDrag() const;
  void SetOnStartDrag(TStartDragEvent AValue);
  TEndDragEvent GetOnEndDrag() const;
  void SetOnEndDrag(TEndDragEvent AValue);
  TNotifyEvent GetOnResize() const;
  void SetOnResize(TNotifyEvent AValue);
  TCanResizeEvent GetOnCanResize() const;
  void SetOnCanResize(TCanResizeEvent AValue);
  TConstrainedResizeEvent GetOnConstrainedResize() const;
  void SetOnConstrainedResize(TConstrainedResizeEvent AValue);
  TContextPopupEvent GetOnContextPopup() const;
  void SetOnContextPopup(TContextPopupEvent AValue);

 protected:
  ~TControl() override;

  // TComponent overrides
  // The caption follows the name while they are the same (csSetCaption), not while the control
  // or its owner is being read: the stream brings its own text.
  void ChangeName(const String& ANewName) override;

  // -- Action ----------------------------------------------------------------------------------
  // The class of link SetAction makes: descendants whose state an action also drives (checked,
  // group index, image index) give a link class that maps it.
  virtual TControlActionLinkClass GetActionLinkClass() const;
  // The action (Sender) changed or was just linked: Caption, Enabled, Hint, HelpContext, Visible
  // and OnClick take its values; with ACheckDefaults only where the control has its default.
  virtual void ActionChange(TObject* Sender, bool ACheckDefaults);

  // -- Message handlers (TControl's switch in Dispatch) ------------------------------------------
  virtual void WMLButtonDown(TWMMouse& Message);
  virtual void WMLButtonDblClk(TWMMouse& Message);
  virtual void WMLButtonUp(TWMMouse& Message);
  virtual void WMRButtonDown(TWMMouse& Message);
  virtual void WMRButtonDblClk(TWMMouse& Message);
  virtual void WMRButtonUp(TWMMouse& Message);
  virtual void WMMButtonDown(TWMMouse& Message);
  virtual void WMMButtonDblClk(TWMMouse& Message);
  virtual void WMMButtonUp(TWMMouse& Message);
  virtual void WMMouseMove(TWMMouse& Message);
  virtual void WMMouseWheel(TWMMouseWheel& Message);
  virtual void WMContextMenu(TWMContextMenu& Message);
  virtual void WMCancelMode(TWMCancelMode& Message);
  virtual void WMWindowPosChanged(TWMWindowPosChanged& Message);
  virtual void CMEnabledChanged(TMessage& Message);
  virtual void CMVisibleChanged(TMessage& Message);
  virtual void CMColorChanged(TMessage& Message);
  virtual void CMFontChanged(TMessage& Message);
  virtual void CMParentColorChanged(TMessage& Message);
  virtual void CMParentFontChanged(TMessage& Message);
  virtual void CMParentShowHintChanged(TMessage& Message);
  virtual void CMParentBiDiModeChanged(TMessage& Message);
  virtual void CMBiDiModeChanged(TMessage& Message);
  virtual void CMShowHintChanged(TMessage& Message);
  virtual void CMTextChanged(TMessage& Message);
  virtual void CMCursorChanged(TMessage& Message);
  virtual void CMHitTest(TCMHitTest& Message);
  virtual void CMDesignHitTest(TCMDesignHitTest& Message);
  virtual void CMMouseEnter(TMessage& Message);
  virtual void CMMouseLeave(TMessage& Message);
  virtual void CMMouseWheel(TCMMouseWheel& Message);
  virtual void CMDrag(TCMDrag& Message);
  virtual void CMHintShow(TCMHintShow& Message);
  virtual void CMStyleChanged(TMessage& Message);

  // Runs MouseDown when the control takes standard events.
  void DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift);
  void DoMouseUp(TWMMouse& Message, TMouseButton Button);
  // The drop target's side of CM_DRAG: DragOver / DragDrop with client coordinates.
  void DoDragMsg(TCMDrag& Message);
  // Size checks of SetBounds: CanResize, constraints and AutoSize.
  bool CheckNewSize(Integer& NewWidth, Integer& NewHeight);
  bool DoCanResize(Integer& NewWidth, Integer& NewHeight);
  bool DoCanAutoSize(Integer& NewWidth, Integer& NewHeight);
  void DoConstrainedResize(Integer& NewWidth, Integer& NewHeight);
  virtual void ConstraintsChanged();
  // The font's OnChange: the font is the control's own from now on.
  virtual void FontChanged(TObject* Sender);
  void DoConstraintsChange(TObject* Sender);
  TControlExtra& Extra() const;

  // Fields every control has; rarely used data lives in the extra record (Extra()).
  TWinControl* FParent = nullptr;
  TWndMethod FWindowProc;
  Integer FLeft = 0;
  Integer FTop = 0;
  Integer FWidth = 0;
  Integer FHeight = 0;
  TControlStyle FControlStyle;
  TControlState FControlState;
  TAnchors FAnchors{akLeft, akTop};
  TStyleElements FStyleElements{seFont, seClient, seBorder};
  TColor FColor = clWindow;
  TCursor FCursor = crDefault;
  TFont* FFont = nullptr;
  String FText;
  TNotifyEvent FOnClick;
  mutable std::unique_ptr<TControlExtra> FExtra;
  // Whether its parent's layout may move it (aligned, or anchored otherwise than left and top).
  bool LaidOutByParent() const {
    return GetAlign() != alNone || !(FAnchors == TAnchors{akLeft, akTop});
  }
  // Keeps the parent's count of such children right around a change of Align or Anchors.
  void LayoutKindChanged(bool AWas);
  unsigned FAlign : 3 = 0;
  unsigned FBiDiMode : 2 = 0;
  unsigned FDragMode : 1 = 0;
  bool FVisible : 1 = true;
  bool FEnabled : 1 = true;
  bool FParentColor : 1 = true;
  bool FParentFont : 1 = true;
  bool FShowHint : 1 = false;
  bool FParentShowHint : 1 = true;
  bool FParentBiDiMode : 1 = true;
  bool FIsControl : 1 = false;
  bool FAutoSize : 1 = false;
  bool FMouseInClient : 1 = false;
  bool FAnchorMove : 1 = false;

 private:
  friend class TWinControl;
  friend class TDragDriver;
  friend class TPopupMenuLink;
  void DoActionChange(TObject* Sender);
};

// A canvas drawing on a paint's context for the length of a scope: locked and given the context,
// then given it back and unlocked on leaving, also by an exception:
// `TCanvasPaintScope Painting(FCanvas, DC);`.
class TCanvasPaintScope {
 public:
  TCanvasPaintScope(TCanvas* ACanvas, HDC ADC) : FCanvas(ACanvas) {
    FCanvas->Lock();
    FCanvas->SetHandle(ADC);
  }
  ~TCanvasPaintScope() {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
  }
  TCanvasPaintScope(const TCanvasPaintScope&) = delete;
  TCanvasPaintScope& operator=(const TCanvasPaintScope&) = delete;

 private:
  TCanvas* FCanvas;
};

// Holds a control-state flag for the length of a scope, also when the scope is left by an
// exception: `TControlStateScope Painting(this, csCustomPaint);`.
class TControlStateScope {
 public:
  TControlStateScope(TControl* AControl, TControlStateItem AFlag)
      : FControl(AControl), FFlag(AFlag) {
    TControlState S = AControl->GetControlState();
    S.Include(AFlag);
    AControl->SetControlState(S);
  }
  ~TControlStateScope() {
    TControlState S = FControl->GetControlState();
    S.Exclude(FFlag);
    FControl->SetControlState(S);
  }
  TControlStateScope(const TControlStateScope&) = delete;
  TControlStateScope& operator=(const TControlStateScope&) = delete;

 private:
  TControl* FControl;
  TControlStateItem FFlag;
};

// [SECTION] TWinControl --------------------------------------------------------------------------

struct TWinControlExtra;

// A control with its own window. The window is made when first needed (HandleNeeded, or when
// the control is shown in a showing parent), its parent window first; its window procedure
// builds a TMessage and calls WindowProc. Graphic children receive their mouse messages and
// their painting through this control.
class TWinControl : public TControl {
  DECLARE_CLASS(TWinControl, TControl)
 public:
  explicit TWinControl(TComponent* AOwner);
  // Made as a child of a foreign window, without parent control (and without owner):
  // `TMyHandle::CreateParented<TMyHandle>(Wnd)`.
  template <class T = TWinControl>
  static T* CreateParented(HWND AParentWindow) {
    T* Result = T::Create(nullptr);
    Result->SetParentWindow(AParentWindow);
    return Result;
  }
  void BeforeDestruction() override;
  void Destroy() override;

  // TComponent overrides
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;
  void SetChildOrder(TComponent* AChild, Integer AOrder) override;
  void Loaded() override;
  void ReadState(TReader* AReader) override;

  // TControl overrides
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void SetParent(TWinControl* AParent) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  TRect GetClientRect() const override;
  TPoint GetClientOrigin() const override;
  void Invalidate() override;
  void Repaint() override;
  void Update() override;
  HDC GetDeviceContext(HWND& AWindowHandle) override;
  void SetZOrder(bool TopMost) override;
  void SetZOrderPosition(Integer APosition) override;
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  void AdjustSize() override;

  // -- The window --------------------------------------------------------------------------------
  // The window, made (with its parents' windows) when there is none.
  HWND GetHandle();
  HWND GetHandle() const { return const_cast<TWinControl*>(this)->GetHandle(); }
  // True when the window exists; never makes one.
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  // The window of a control without parent control: this control is a child window of it and
  // its Left and Top are in that window's client coordinates.
  HWND GetParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND AValue);
  // Destroys the window and the children's windows (children first); the control keeps its
  // children, bounds and text, and makes a new window when next needed.
  virtual void DestroyHandle();
  // A new window with the current parameters: children, bounds, text and (when possible) the
  // focus survive.
  void RecreateWnd();
  // The control's window is shown (its own Visible or design visibility, and every parent's).
  bool GetShowing() const { return FShowing; }
  // Shows or hides the window to match Visible, design state and the parents.
  void UpdateControlState();
  // The window procedure of every window the controls make (registered as the class procedure).
  static LRESULT ControlWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);

  // -- Children ----------------------------------------------------------------------------------
  // The children: graphic controls first, then windowed ones, each back to front.
  Integer GetControlCount() const;
  TControl* GetControls(Integer AIndex) const;
  Integer GetWinControlCount() const { return static_cast<Integer>(FWinControls.size()); }
  TWinControl* GetWinControls(Integer AIndex) const { return FWinControls.at(AIndex); }
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  // The child at a client point, front-most first: windowed children before graphic ones
  // (AllowWinControls), disabled ones only with AllowDisabled, in design state the hidden ones
  // that the designer shows; AllLevels descends into the windowed child found.
  TControl* ControlAtPos(const TPoint& APos, bool AllowDisabled, bool AllowWinControls = false,
                         bool AllLevels = false) const;
  bool ContainsControl(const TControl* AControl) const;
  // Sends a message to every child until one answers nonzero.
  void Broadcast(TMessage& Message);
  void NotifyControls(UINT Msg);
  // Reveals AControl, a child: a parent shows it (a page control switches to its page) and asks
  // its own parent in turn. Sends CM_SHOWCONTROL, whose default handling chains upward.
  virtual void ShowControl(TControl* AControl);
  void PaintControls(HDC DC, TControl* First);
  // Draws the control and its children into a context at (X, Y).
  void PaintTo(HDC DC, Integer X, Integer Y);
  // Moves the window's contents and the children.
  virtual void ScrollBy(Integer DeltaX, Integer DeltaY);

  // -- Alignment ---------------------------------------------------------------------------------
  void DisableAlign();
  void EnableAlign();
  bool AlignDisabled() const { return FAlignLevel != 0; }
  void Realign();
  // Lays the children out inside ARect: alTop, alBottom, alLeft, alRight, alClient, alCustom in
  // that order (AControl first among its kind, the others by position), then the anchors.
  virtual void AlignControls(TControl* AControl, TRect& ARect);
  // The part of the client area that aligned children share.
  virtual void AdjustClientRect(TRect& ARect);
  virtual bool CustomAlignInsertBefore(TControl* C1, TControl* C2);
  virtual void CustomAlignPosition(TControl* Control, Integer& NewLeft, Integer& NewTop,
                                   Integer& NewWidth, Integer& NewHeight);
  // Keeps the bounds in step with the window after it was moved or sized from outside.
  void UpdateBounds();

  // -- Focus and tab order -----------------------------------------------------------------------
  bool GetTabStop() const { return FTabStop; }
  void SetTabStop(bool AValue);
  // The position in the parent's tab list; writing moves the control there (-1 or beyond the
  // end: last) and renumbers the siblings.
  TTabOrder GetTabOrder() const;
  void SetTabOrder(TTabOrder AValue);
  // Every windowed child and grandchild, in tab order.
  void GetTabOrderList(std::vector<TWinControl*>& AList);
  // The next (or previous) control after CurControl that can take the focus, wrapping around;
  // with CheckTabStop only TabStop controls, with CheckParent only direct children.
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                               bool CheckParent);
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  // This control and every parent are visible and enabled (the parent form too).
  virtual bool CanFocus();
  // Raises EInvalidOperation ("Cannot focus a disabled or invisible window") when it cannot.
  virtual void SetFocus();
  // The control's own window has the input focus.
  virtual bool Focused() const;
  virtual void DoEnter();
  virtual void DoExit();
  // The key events' entries (the form's KeyPreview runs first); true when the key was used up.
  bool DoKeyDown(TWMKey& Message);
  bool DoKeyPress(TWMKey& Message);
  bool DoKeyUp(TWMKey& Message);
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyPress(Char& Key);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  // The shortcut search of a key: the popup menus of this control and its parents, then the
  // parent form's IsShortCut. Not in design state.
  bool IsMenuKey(TWMKey& Message);

  // -- Appearance --------------------------------------------------------------------------------
  TBrush* GetBrush() const { return FBrush; }
  bool GetCtl3D() const { return FCtl3D; }
  void SetCtl3D(bool AValue);
  bool GetParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool AValue);
  bool IsCtl3DStored() const { return !FParentCtl3D; }
  bool GetDoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool AValue) { FDoubleBuffered = AValue; }
  bool GetParentBackground() const { return FControlStyle.Contains(csParentBackground); }
  // Virtual so that a control can follow the change; a value set (from code or a stream) is
  // written to a form file, the control style's value is not.
  virtual void SetParentBackground(bool AValue);
  bool IsParentBackgroundStored() const { return FParentBackgroundSet; }
  TBorderWidth GetBorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(TBorderWidth AValue);
  TImeName GetImeName() const;
  void SetImeName(const TImeName& AValue);
  TImeMode GetImeMode() const;
  void SetImeMode(TImeMode AValue);

  // -- Events ------------------------------------------------------------------------------------
  TNotifyEvent GetOnEnter() const;
  void SetOnEnter(TNotifyEvent AValue);
  TNotifyEvent GetOnExit() const;
  void SetOnExit(TNotifyEvent AValue);
  TKeyEvent GetOnKeyDown() const;
  void SetOnKeyDown(TKeyEvent AValue);
  TKeyPressEvent GetOnKeyPress() const;
  void SetOnKeyPress(TKeyPressEvent AValue);
  TKeyEvent GetOnKeyUp() const;
  void SetOnKeyUp(TKeyEvent AValue);

 protected:
  ~TWinControl() override;

  // -- Window life -------------------------------------------------------------------------------
  virtual void CreateParams(TCreateParams& Params);
  // Makes the window (CreateWnd), places it in the z-order and remembers the anchors.
  virtual void CreateHandle();
  // Registers the window class and makes the window; overrides run after the window exists.
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  // Saves what the window holds and destroys it; overrides run before the window goes.
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  // Paints the client area into DC (WM_PAINT with the context): the window's class procedure
  // by default; custom controls paint with their canvas.
  virtual void PaintWindow(HDC DC);
  // WM_PAINT: the control's own painting (where no opaque graphic child covers it), then the
  // graphic children.
  void PaintHandler(TWMPaint& Message);
  // Makes the window shown or hidden to match Visible and creates the windows of showing
  // children.
  void UpdateShowing();
  // Tells the parent form that this control is no longer where the focus can be.
  void RemoveFocus(bool Removing);
  // The window just in front of a child in the window z-order (HWND_TOP when none has a window).
  HWND PrecedingWindow(TWinControl* AControl) const;
  // Hands a mouse message over a graphic child (or the capture control) to that child; true
  // when one took it.
  bool IsControlMouseMsg(TWMMouse& Message);
  // Puts the tab list in the order the stream gave (TabOrder read while loading).
  void FixupTabList();

  // -- Message handlers (TWinControl's switch in Dispatch) ---------------------------------------
  virtual void WMPaint(TWMPaint& Message);
  virtual void WMEraseBkgnd(TWMEraseBkgnd& Message);
  virtual void WMWindowPosChanging(TWMWindowPosChanging& Message);
  void WMWindowPosChanged(TWMWindowPosChanged& Message) override;
  virtual void WMSize(TWMSize& Message);
  virtual void WMMove(TWMMove& Message);
  virtual void WMSetFocus(TWMSetFocus& Message);
  virtual void WMKillFocus(TWMKillFocus& Message);
  virtual void WMKeyDown(TWMKey& Message);
  virtual void WMSysKeyDown(TWMKey& Message);
  virtual void WMKeyUp(TWMKey& Message);
  virtual void WMSysKeyUp(TWMKey& Message);
  virtual void WMChar(TWMKey& Message);
  virtual void WMSetCursor(TWMSetCursor& Message);
  virtual void WMMouseLeave(TMessage& Message);
  virtual void WMNCDestroy(TMessage& Message);
  void WMContextMenu(TWMContextMenu& Message) override;
  virtual void WMCaptureChanged(TMessage& Message);
  virtual void CNKeyDown(TWMKey& Message);
  virtual void CNKeyUp(TWMKey& Message);
  virtual void CNChar(TWMKey& Message);
  virtual void CNSysKeyDown(TWMKey& Message);
  virtual void CNSysChar(TWMKey& Message);
  virtual void CMDialogKey(TCMDialogKey& Message);
  virtual void CMDialogChar(TCMDialogChar& Message);
  virtual void CMEnter(TMessage& Message);
  virtual void CMExit(TMessage& Message);
  virtual void CMShowingChanged(TMessage& Message);
  virtual void CMRecreateWnd(TMessage& Message);
  virtual void CMInvalidate(TMessage& Message);
  virtual void CMCtl3DChanged(TMessage& Message);
  virtual void CMParentCtl3DChanged(TMessage& Message);
  virtual void CMShowControl(TMessage& Message);
  virtual void CMTabStopChanged(TMessage& Message);
  // Passes the news to every child (a child answering nonzero stops it).
  virtual void CMFocusChanged(TCMFocusChanged& Message);
  void CMEnabledChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMBiDiModeChanged(TMessage& Message) override;
  void CMShowHintChanged(TMessage& Message) override;
  void CMCursorChanged(TMessage& Message) override;
  TWinControlExtra& WinExtra() const;

  HWND FHandle = nullptr;
  HWND FParentWindow = nullptr;
  WNDPROC FDefWndProc = nullptr;
  // Graphic children and windowed children, each back to front; the tab list of the windowed.
  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FWinControls;
  std::vector<TWinControl*> FTabList;
  TBrush* FBrush = nullptr;
  Integer FAlignLevel = 0;
  // The children its layout may move (TControl::LaidOutByParent): without any, the layout
  // leaves them all where they are and need not look at them.
  Integer FLaidOutChildren = 0;
  TBorderWidth FBorderWidth = 0;
  // The tab order read from a stream, applied by FixupTabList.
  TTabOrder FTabOrder = -1;
  mutable std::unique_ptr<TWinControlExtra> FWinExtra;
  bool FTabStop : 1 = false;
  bool FShowing : 1 = false;
  bool FCtl3D : 1 = true;
  bool FParentCtl3D : 1 = true;
  bool FDoubleBuffered : 1 = false;
  bool FTrackingMouse : 1 = false;
  bool FParentBackgroundSet : 1 = false;

 private:
  friend class TControl;
  void Insert(TControl* AControl);
  void Remove(TControl* AControl);
  void AlignControl(TControl* AControl);
  // Aligns the parentless controls whose parent window is this control's window.
  void AlignForeignChildren();
  void DoAlignList(std::vector<TControl*>& AList, TControl* AControl, TRect& ARect,
                   TPoint AParentSize);
  void SetMouseGraphic(TControl* AControl);
  void UpdateTabOrder(TTabOrder AValue);
  void DestroyForeignHandles();
  void UpdateShowingAs(bool AParentShowing);
  void TrackMouse(const TWMMouse& Message);
};

// [SECTION] TGraphicControl and TCustomControl ---------------------------------------------------

// A control without a window: it paints in its parent's WM_PAINT (clipped to its bounds, in
// z-order after the parent's own painting) and gets its mouse messages from the parent.
class TGraphicControl : public TControl {
  DECLARE_CLASS(TGraphicControl, TControl)
 public:
  explicit TGraphicControl(TComponent* AOwner);
  void Destroy() override;

  TCanvas* GetCanvas() const { return FCanvas; }
  void Dispatch(TMessage& Message) override;

 protected:
  ~TGraphicControl() override = default;
  // Draws the control on Canvas; the default draws nothing.
  virtual void Paint();
  virtual void WMPaint(TWMPaint& Message);

 private:
  TCanvas* FCanvas = nullptr;
};

// A windowed control that paints itself on its own canvas.
class TCustomControl : public TWinControl {
  DECLARE_CLASS(TCustomControl, TWinControl)
 public:
  explicit TCustomControl(TComponent* AOwner);
  void Destroy() override;

  TCanvas* GetCanvas() const { return FCanvas; }

 protected:
  ~TCustomControl() override = default;
  // Draws the client area on Canvas; the default draws nothing.
  virtual void Paint();
  void PaintWindow(HDC DC) override;
  void DestroyWnd() override;
  void WMPaint(TWMPaint& Message) override;

 private:
  TCanvas* FCanvas = nullptr;
};

// [SECTION] Free functions -----------------------------------------------------------------------

// The windowed control of a window the controls made, else nil.
TWinControl* FindControl(HWND AHandle);
// The controls' window, or the nearest parent window that is one, under a screen point.
TWinControl* FindVCLWindow(const TPoint& APos);
// The control under a screen point: a graphic child of the window's control when one is there.
TControl* FindDragTarget(const TPoint& APos, bool AllowDisabled);
// The control that holds the mouse capture (a graphic control through its parent's window).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* AControl);
// The drag in progress: its object and the control being dragged (nil when none).
TDragObject* GetDragObject();
TControl* GetDragControl();
void CancelDrag();

TShiftState KeysToShiftState(Word AKeys);
TShiftState KeyDataToShiftState(LONG AKeyData);
TShiftState KeyboardStateToShiftState();
TShiftState KeyboardStateToShiftState(const BYTE* AKeyboardState);

// The key pre-processing of the message loop, before TranslateMessage: a key or character
// message is first sent as its CN_ form to the control owning the focused window (shortcuts,
// dialog keys); true when that used the key, and the message must not be dispatched. During a
// drag every key is taken and Escape cancels the drag.
bool IsKeyMsg(MSG& AMsg);

// [SECTION] Hooks that later units fill (popup menus) --------------------------------------------

// The menus unit fills these when it starts; until then popup menus neither pop up nor answer
// shortcuts (and, TPopupMenu not being defined yet, none can be assigned). Popup: pop AMenu up for
// AControl at a screen point (the menu decides about AutoPopup and PopupComponent); true when it
// popped up. IsShortCut: true when AMenu ran the key as one of its shortcuts.
struct TPopupMenuHooks {
  // The menu as a component (for the free notification that watches a control's PopupMenu).
  TComponent* (*AsComponent)(TPopupMenu* AMenu) = nullptr;
  bool (*Popup)(TPopupMenu* AMenu, TControl* AControl, TPoint AScreenPos) = nullptr;
  bool (*IsShortCut)(TPopupMenu* AMenu, TWMKey& AMessage) = nullptr;
};
extern TPopupMenuHooks PopupMenuHooks;

// [SECTION] Publishing helpers for descendants ----------------------------------------------------

// TControl and TWinControl publish only Left, Top, Width, Height, Cursor and the hint and help
// properties; descendants publish the others in their own registration block, with the
// framework's types, defaults and stored tests:
//
//   REGISTER_CLASS(TMyPanel, "StdCtrls") {
//     PublishControlProperties(B, {"Align", "Anchors", "Color", "Font", "ParentFont", "Visible"});
//   }
//
// Known names: Action, Align, Anchors, AutoSize, BiDiMode, Caption, Color, Constraints,
// DragCursor, DragKind, DragMode, Enabled, Font, HelpContext, Hint, ParentBiDiMode, ParentColor,
// ParentFont, ParentShowHint, PopupMenu, ShowHint, StyleElements, Text, Visible, OnClick,
// OnContextPopup, OnDblClick, OnDragDrop, OnDragOver, OnEndDrag, OnMouseDown, OnMouseEnter,
// OnMouseLeave, OnMouseMove, OnMouseUp, OnMouseWheel, OnMouseWheelDown, OnMouseWheelUp, OnResize,
// OnCanResize, OnConstrainedResize, OnStartDrag; for windowed controls also TabStop, TabOrder,
// Ctl3D, ParentCtl3D, DoubleBuffered, ParentBackground, BorderWidth, ImeMode, ImeName, OnEnter,
// OnExit, OnKeyDown, OnKeyPress, OnKeyUp. An unknown name raises EPropertyError.
//
// Stored rules: Anchors are written only when they differ from what Align gives them; Caption,
// Enabled, Hint, HelpContext, Visible and OnClick not while they follow the control's action;
// ParentBackground (default True: the containers' control style has csParentBackground) only
// once it was set, from code or a stream; a class whose style lacks it follows with
// `B.Default(0)`. Hint and HelpContext, which TControl publishes itself, are published again in
// their places with the action's stored tests.
namespace fw_detail {
[[noreturn]] void RaiseUnknownControlProperty(const char* AName);
}  // namespace fw_detail

// The anchors an alignment implies: the sides a control aligned that way follows.
TAnchors AnchorsOfAlign(TAlign AAlign);

// TPopupMenu's type information (the menus unit defines it).
PTypeInfo PopupMenuTypeInfo();

template <class C>
void PublishControlProperty(TClassBuilder<C>& B, const char* N) {
  auto Is = [N](const char* AName) { return std::string_view(N) == AName; };
  if (Is("Action"))
    B.Property("Action", &TControl::GetAction, &TControl::SetAction);
  else if (Is("PopupMenu"))
    B.Property("PopupMenu", PopupMenuTypeInfo(), &TControl::GetPopupMenuComponent,
               &TControl::SetPopupMenuComponent);
  else if (Is("Align"))
    B.Property("Align", TypeInfo(TAlign), &TControl::GetAlign, &TControl::SetAlign).Default(alNone);
  else if (Is("Anchors"))
    B.Property("Anchors", TypeInfo(TAnchors), &TControl::GetAnchors, &TControl::SetAnchors)
        .Default(static_cast<Integer>(TAnchors{akLeft, akTop}.Bits()))
        .Stored(&TControl::IsAnchorsStored);
  else if (Is("AutoSize"))
    B.Property("AutoSize", TypeInfo(Boolean), &TControl::GetAutoSize, &TControl::SetAutoSize)
        .Default(0);
  else if (Is("BiDiMode"))
    B.Property("BiDiMode", TypeInfo(TBiDiMode), &TControl::GetBiDiMode, &TControl::SetBiDiMode)
        .Stored(&TControl::IsBiDiModeStored);
  else if (Is("Caption"))
    B.Property("Caption", TypeInfo(TCaption), &TControl::GetCaption, &TControl::SetCaption)
        .Stored(&TControl::IsCaptionStored);
  else if (Is("Text"))
    B.Property("Text", TypeInfo(TCaption), &TControl::GetText, &TControl::SetText);
  else if (Is("Color"))
    B.Property("Color", TypeInfo(TColor), &TControl::GetColor, &TControl::SetColor)
        .Default(clWindow)
        .Stored(&TControl::IsColorStored);
  else if (Is("Constraints"))
    B.Property("Constraints", &TControl::GetConstraints, &TControl::SetConstraints);
  else if (Is("DragCursor"))
    B.Property("DragCursor", TypeInfo(TCursor), &TControl::GetDragCursor, &TControl::SetDragCursor)
        .Default(crDrag);
  else if (Is("DragKind"))
    B.Property("DragKind", TypeInfo(TDragKind), &TControl::GetDragKind, &TControl::SetDragKind)
        .Default(dkDrag);
  else if (Is("DragMode"))
    B.Property("DragMode", TypeInfo(TDragMode), &TControl::GetDragMode, &TControl::SetDragMode)
        .Default(dmManual);
  else if (Is("Enabled"))
    B.Property("Enabled", TypeInfo(Boolean), &TControl::GetEnabled, &TControl::SetEnabled)
        .Default(1)
        .Stored(&TControl::IsEnabledStored);
  else if (Is("Hint"))
    B.Property("Hint", TypeInfo(String), &TControl::GetHint, &TControl::SetHint)
        .Stored(&TControl::IsHintStored);
  else if (Is("HelpContext"))
    B.Property("HelpContext", TypeInfo(THelpContext), &TControl::GetHelpContext,
               &TControl::SetHelpContext)
        .Default(0)
        .Stored(&TControl::IsHelpContextStored);
  else if (Is("Font"))
    B.Property("Font", &TControl::GetFont, &TControl::SetFont).Stored(&TControl::IsFontStored);
  else if (Is("ParentBiDiMode"))
    B.Property("ParentBiDiMode", TypeInfo(Boolean), &TControl::GetParentBiDiMode,
               &TControl::SetParentBiDiMode)
        .Default(1);
  else if (Is("ParentColor"))
    B.Property("ParentColor", TypeInfo(Boolean), &TControl::GetParentColor,
               &TControl::SetParentColor)
        .Default(1);
  else if (Is("ParentFont"))
    B.Property("ParentFont", TypeInfo(Boolean), &TControl::GetParentFont, &TControl::SetParentFont)
        .Default(1);
  else if (Is("ParentShowHint"))
    B.Property("ParentShowHint", TypeInfo(Boolean), &TControl::GetParentShowHint,
               &TControl::SetParentShowHint)
        .Default(1);
  else if (Is("ShowHint"))
    B.Property("ShowHint", TypeInfo(Boolean), &TControl::GetShowHint, &TControl::SetShowHint)
        .Stored(&TControl::IsShowHintStored);
  else if (Is("StyleElements"))
    B.Property("StyleElements", TypeInfo(TStyleElements), &TControl::GetStyleElements,
               &TControl::SetStyleElements)
        .Default(static_cast<Integer>(TStyleElements{seFont, seClient, seBorder}.Bits()));
  else if (Is("Visible"))
    B.Property("Visible", TypeInfo(Boolean), &TControl::GetVisible, &TControl::SetVisible)
        .Default(1)
        .Stored(&TControl::IsVisibleStored);
  else if (Is("OnClick"))
    B.Property("OnClick", TypeInfo(TNotifyEvent), &TControl::GetOnClick, &TControl::SetOnClick)
        .Stored(&TControl::IsOnClickStored);
  else if (Is("OnContextPopup"))
    B.Property("OnContextPopup", TypeInfo(TContextPopupEvent), &TControl::GetOnContextPopup,
               &TControl::SetOnContextPopup);
  else if (Is("OnDblClick"))
    B.Property("OnDblClick", TypeInfo(TNotifyEvent), &TControl::GetOnDblClick,
               &TControl::SetOnDblClick);
  else if (Is("OnDragDrop"))
    B.Property("OnDragDrop", TypeInfo(TDragDropEvent), &TControl::GetOnDragDrop,
               &TControl::SetOnDragDrop);
  else if (Is("OnDragOver"))
    B.Property("OnDragOver", TypeInfo(TDragOverEvent), &TControl::GetOnDragOver,
               &TControl::SetOnDragOver);
  else if (Is("OnEndDrag"))
    B.Property("OnEndDrag", TypeInfo(TEndDragEvent), &TControl::GetOnEndDrag,
               &TControl::SetOnEndDrag);
  else if (Is("OnMouseDown"))
    B.Property("OnMouseDown", TypeInfo(TMouseEvent), &TControl::GetOnMouseDown,
               &TControl::SetOnMouseDown);
  else if (Is("OnMouseEnter"))
    B.Property("OnMouseEnter", TypeInfo(TNotifyEvent), &TControl::GetOnMouseEnter,
               &TControl::SetOnMouseEnter);
  else if (Is("OnMouseLeave"))
    B.Property("OnMouseLeave", TypeInfo(TNotifyEvent), &TControl::GetOnMouseLeave,
               &TControl::SetOnMouseLeave);
  else if (Is("OnMouseMove"))
    B.Property("OnMouseMove", TypeInfo(TMouseMoveEvent), &TControl::GetOnMouseMove,
               &TControl::SetOnMouseMove);
  else if (Is("OnMouseUp"))
    B.Property("OnMouseUp", TypeInfo(TMouseEvent), &TControl::GetOnMouseUp,
               &TControl::SetOnMouseUp);
  else if (Is("OnMouseWheel"))
    B.Property("OnMouseWheel", TypeInfo(TMouseWheelEvent), &TControl::GetOnMouseWheel,
               &TControl::SetOnMouseWheel);
  else if (Is("OnMouseWheelDown"))
    B.Property("OnMouseWheelDown", TypeInfo(TMouseWheelUpDownEvent), &TControl::GetOnMouseWheelDown,
               &TControl::SetOnMouseWheelDown);
  else if (Is("OnMouseWheelUp"))
    B.Property("OnMouseWheelUp", TypeInfo(TMouseWheelUpDownEvent), &TControl::GetOnMouseWheelUp,
               &TControl::SetOnMouseWheelUp);
  else if (Is("OnResize"))
    B.Property("OnResize", TypeInfo(TNotifyEvent), &TControl::GetOnResize, &TControl::SetOnResize);
  else if (Is("OnCanResize"))
    B.Property("OnCanResize", TypeInfo(TCanResizeEvent), &TControl::GetOnCanResize,
               &TControl::SetOnCanResize);
  else if (Is("OnConstrainedResize"))
    B.Property("OnConstrainedResize", TypeInfo(TConstrainedResizeEvent),
               &TControl::GetOnConstrainedResize, &TControl::SetOnConstrainedResize);
  else if (Is("OnStartDrag"))
    B.Property("OnStartDrag", TypeInfo(TStartDragEvent), &TControl::GetOnStartDrag,
               &TControl::SetOnStartDrag);
  else if constexpr (std::is_base_of_v<TWinControl, C>) {
    if (Is("TabStop"))
      B.Property("TabStop", TypeInfo(Boolean), &TWinControl::GetTabStop, &TWinControl::SetTabStop)
          .Default(0);
    else if (Is("TabOrder"))
      B.Property("TabOrder", TypeInfo(TTabOrder), &TWinControl::GetTabOrder,
                 &TWinControl::SetTabOrder)
          .Default(-1);
    else if (Is("Ctl3D"))
      B.Property("Ctl3D", TypeInfo(Boolean), &TWinControl::GetCtl3D, &TWinControl::SetCtl3D)
          .Stored(&TWinControl::IsCtl3DStored);
    else if (Is("ParentCtl3D"))
      B.Property("ParentCtl3D", TypeInfo(Boolean), &TWinControl::GetParentCtl3D,
                 &TWinControl::SetParentCtl3D)
          .Default(1);
    else if (Is("DoubleBuffered"))
      B.Property("DoubleBuffered", TypeInfo(Boolean), &TWinControl::GetDoubleBuffered,
                 &TWinControl::SetDoubleBuffered)
          .Default(0);
    else if (Is("ParentBackground"))
      B.Property("ParentBackground", TypeInfo(Boolean), &TWinControl::GetParentBackground,
                 &TWinControl::SetParentBackground)
          .Default(1)
          .Stored(&TWinControl::IsParentBackgroundStored);
    else if (Is("BorderWidth"))
      B.Property("BorderWidth", TypeInfo(TBorderWidth), &TWinControl::GetBorderWidth,
                 &TWinControl::SetBorderWidth)
          .Default(0);
    else if (Is("ImeMode"))
      B.Property("ImeMode", TypeInfo(TImeMode), &TWinControl::GetImeMode, &TWinControl::SetImeMode)
          .Default(imDontCare);
    else if (Is("ImeName"))
      B.Property("ImeName", TypeInfo(TImeName), &TWinControl::GetImeName, &TWinControl::SetImeName);
    else if (Is("OnEnter"))
      B.Property("OnEnter", TypeInfo(TNotifyEvent), &TWinControl::GetOnEnter,
                 &TWinControl::SetOnEnter);
    else if (Is("OnExit"))
      B.Property("OnExit", TypeInfo(TNotifyEvent), &TWinControl::GetOnExit,
                 &TWinControl::SetOnExit);
    else if (Is("OnKeyDown"))
      B.Property("OnKeyDown", TypeInfo(TKeyEvent), &TWinControl::GetOnKeyDown,
                 &TWinControl::SetOnKeyDown);
    else if (Is("OnKeyPress"))
      B.Property("OnKeyPress", TypeInfo(TKeyPressEvent), &TWinControl::GetOnKeyPress,
                 &TWinControl::SetOnKeyPress);
    else if (Is("OnKeyUp"))
      B.Property("OnKeyUp", TypeInfo(TKeyEvent), &TWinControl::GetOnKeyUp,
                 &TWinControl::SetOnKeyUp);
    else
      fw_detail::RaiseUnknownControlProperty(N);
  } else {
    fw_detail::RaiseUnknownControlProperty(N);
  }
}

template <class C>
void PublishControlProperties(TClassBuilder<C>& B, std::initializer_list<const char*> ANames) {
  for (const char* N : ANames) PublishControlProperty(B, N);
}

// [SECTION] Rarely used data of controls (not part of the API) -----------------------------------

class TPopupMenuLink;

// What the controls' source files share (ControlMouse.cpp, ControlDrag.cpp).
namespace fw_detail {
// ControlMouse.cpp: a control that goes lets go of the capture, the mouse and the drag.
void ControlGone(TControl* AControl);
// ControlMouse.cpp: AParent's window lost the capture; a graphic capture control loses it too.
void CaptureLost(TWinControl* AParent);
// ControlMouse.cpp: the graphic control holding the capture through its parent, or nil.
TControl* CaptureGraphic();
// ControlDrag.cpp: the drag forgets a control that goes.
void DragControlGone(TControl* AControl);
// ControlDrag.cpp: a key message during a drag (all are taken; Escape cancels); false when no
// drag runs.
bool DragKeyMessage(const MSG& AMsg);
}  // namespace fw_detail

// What most controls never set: made on first use, so that thousands of plain controls stay small.
struct TControlExtra {
  String Hint;
  String HelpKeyword;
  THelpContext HelpContext = 0;
  THelpType HelpType = htContext;
  TCursor DragCursor = crDrag;
  Integer WheelAccumulator = 0;
  TSizeConstraints* Constraints = nullptr;
  TPopupMenu* PopupMenu = nullptr;
  // The link to the action (Action), made by SetAction.
  TControlActionLink* ActionLink = nullptr;
  // Watches PopupMenu through free notification.
  TPopupMenuLink* PopupMenuLink = nullptr;
  // The anchors: the remembered distances and the parent size they were taken at.
  TPoint AnchorRules;
  TPoint OriginalParentSize;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;
  TNotifyEvent OnResize;
  TCanResizeEvent OnCanResize;
  TConstrainedResizeEvent OnConstrainedResize;
  TContextPopupEvent OnContextPopup;
};

struct TWinControlExtra {
  TImeName ImeName;
  TImeMode ImeMode = imDontCare;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
};
