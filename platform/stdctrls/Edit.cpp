// Edits: creation, properties, the window, focus, the message switch and the registration of
// TEdit. The editing itself is in EditEngine.cpp, layout and painting in EditLayout.cpp.
//
// [SECTION] Type information
// [SECTION] Creation and the window
// [SECTION] Properties
// [SECTION] Selection through the edit messages
// [SECTION] Messages
// [SECTION] Registration

#include "stdctrls/Edit.h"

#include "controls/Menus.h"
#include "controls/Screen.h"

// [SECTION] Type information ----------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TTextLayout, tlTop, tlCenter, tlBottom)
DEFINE_ENUM_TYPEINFO(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase)
PTypeInfo TypeInfo_TScrollStyle() {
  static const int Values[] = {0, 1, 2, 3};
  // Names pair with Values by position, so 2 is ssVertical. The static pointer is filled on the
  // first call and each later call returns the same type information.
  static const TTypeInfo* Info = ::fw_detail::NewEnumTypeInfo(
      "TScrollStyle", "ssNone, ssHorizontal, ssVertical, ssBoth", Values, 4);
  return Info;
}
DEFINE_ENUM_TYPEINFO(TEllipsisPosition, epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis)

// [SECTION] Creation and the window ---------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  // csFixedHeight goes with FAutoSize being true below; SetAutoSize keeps the two in step
  // afterwards.
  FControlStyle =
      TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
  // DestroyWnd casts FCanvas back to TControlCanvas to free its handle, so the canvas made here
  // has to be of that class.
  auto* C = TControlCanvas::Create();
  C->SetControl(this);
  FCanvas = C;
  FTabStop = true;
  FParentColor = false;
  FAutoSize = true;
  SetBounds(FLeft, FTop, 121, 21);
}

void TCustomEdit::Destroy() {
  // The window goes first, while the canvas can still give back what it borrowed.
  if (HandleAllocated()) DestroyHandle();
  FreeAndNil(FCanvas);
  inherited::Destroy();
}

// CanAutoSize leaves the height alone while the form file is read, so the height is worked out
// here, once the font and border are known.
void TCustomEdit::Loaded() {
  inherited::Loaded();
  FLayoutValid = false;
  if (FAutoSize) AdjustSize();
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // Both tables are indexed by the property's ordinal and must keep the enum's order: ecUpperCase
  // is 1 and picks ES_UPPERCASE. The bits show the properties as they were when the window was
  // made. SetAlignment, SetCharCase and SetReadOnly do not make it again, so layout and editing
  // have to go by the fields.
  static const DWORD Alignments[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  static const DWORD Cases[] = {0, ES_UPPERCASE, ES_LOWERCASE};
  Params.Style |= ES_AUTOHSCROLL | Alignments[FAlignment] | Cases[FCharCase];
  if (IsMultiLine()) Params.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
  if (FReadOnly) Params.Style |= ES_READONLY;
  if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
  if (FPasswordChar != 0) Params.Style |= ES_PASSWORD;
  if (FNumbersOnly) Params.Style |= ES_NUMBER;
  if (FOEMConvert) Params.Style |= ES_OEMCONVERT;
  if (FBorderStyle == bsSingle) {
    // The client edge is where the themed one-pixel frame is painted (WMNCPaint).
    if (FCtl3D)
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
  Params.WindowClass.hCursor = LoadCursor(nullptr, IDC_IBEAM);
}

void TCustomEdit::CreateWnd() {
  // Line breaks from an earlier window may not fit the new one. The layout is dropped before the
  // window exists, and LayoutChanged runs again once it has its real client area.
  FLayoutValid = false;
  inherited::CreateWnd();
  LayoutChanged();
}

void TCustomEdit::DestroyWnd() {
  // The caret and the canvas handle both belong to the window, so they are given up before the
  // inherited call destroys it.
  if (FCaretMade) {
    DestroyCaret();
    FCaretMade = false;
  }
  static_cast<TControlCanvas*>(FCanvas)->FreeHandle();
  FHot = false;
  FMouseSelecting = false;
  inherited::DestroyWnd();
}

// The height follows the font: its cell height and room for the frame. The framework allows 8
// pixels for a 3-D frame and 6 for a flat one; the window system's fonts are one pixel shorter
// than the desktop's fonts of the same height (Tahoma 8 has a cell of 12 pixels here, 13 there),
// so one more keeps the framework's heights (21 for Tahoma 8, 23 for Segoe UI 9) and the heights
// its form files hold.
bool TCustomEdit::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  (void)NewWidth;
  // Answers true without touching NewHeight, so the height read from the form file stands until
  // Loaded.
  if (IsLoading()) return true;
  // With a cell of 12 pixels, a 3-D frame gives 12 + 8 + 1 = 21, a flat one 12 + 6 + 1 = 19 and no
  // border 12 + 0 + 1 = 13.
  Integer Frame = FBorderStyle == bsSingle ? (FCtl3D ? 8 : 6) : 0;
  NewHeight = GetLineHeight() + Frame + 1;
  return true;
}

void TCustomEdit::SetAutoSize(bool AValue) {
  if (FAutoSize == AValue) return;
  inherited::SetAutoSize(AValue);
  TControlStyle S = FControlStyle;
  AValue ? S.Include(csFixedHeight) : S.Exclude(csFixedHeight);
  FControlStyle = S;
}

// [SECTION] Properties ----------------------------------------------------------------------------

void TCustomEdit::SetAlignment(TAlignment AValue) {
  if (FAlignment == AValue) return;
  FAlignment = AValue;
  LayoutChanged();
}

void TCustomEdit::SetBorderStyle(TBorderStyle AValue) {
  if (FBorderStyle == AValue) return;
  FBorderStyle = AValue;
  // The border is a window style that CreateParams chooses, so a new window is needed. The frame's
  // share of the height changes too, hence AdjustSize.
  RecreateWnd();
  if (FAutoSize) AdjustSize();
}

void TCustomEdit::SetCharCase(TEditCharCase AValue) {
  if (FCharCase == AValue) return;
  FCharCase = AValue;
  if (FCharCase != ecNormal) {
    // NormaliseText reads FCharCase, so the field is set first. Going back to ecNormal leaves the
    // text as it is, since the former case is not kept.
    WideString Cased = NormaliseText(FBuffer);
    if (Cased != FBuffer) {
      // Replace moves the caret to the end of the new text, so both ends of the selection are
      // saved before it and put back after. As a change from code it also empties the undo buffer;
      // text already in the right case skips this and keeps its undo.
      Integer Anchor = FAnchor, Caret = FCaret;
      Replace(0, static_cast<Integer>(FBuffer.size()), Cased, false, esCode);
      SetSelection(Anchor, Caret);
    }
  }
}

void TCustomEdit::SetHideSelection(bool AValue) {
  if (FHideSelection == AValue) return;
  FHideSelection = AValue;
  InvalidateText();
}

void TCustomEdit::SetMaxLength(Integer AValue) {
  // A negative limit counts as 0, no limit. Only the field changes, so text already longer than a
  // new limit stays whole.
  if (AValue < 0) AValue = 0;
  FMaxLength = AValue;
}

void TCustomEdit::SetPasswordChar(Char AValue) {
  if (FPasswordChar == AValue) return;
  FPasswordChar = AValue;
  LayoutChanged();
}

void TCustomEdit::SetReadOnly(bool AValue) {
  if (FReadOnly == AValue) return;
  FReadOnly = AValue;
  // Typing after the switch must not join the undo step that was running before it.
  EndUndoGroup();
  InvalidateText();
  PaintFrame();
}

void TCustomEdit::SetTextHint(const String& AValue) {
  if (FTextHint == AValue) return;
  FTextHint = AValue;
  InvalidateText();
}

void TCustomEdit::Change() {
  if (IsLoading() || IsDestroying()) return;
  FOnChange(this);
}

// [SECTION] Selection through the edit messages ---------------------------------------------------

Integer TCustomEdit::GetSelStart() const {
  DWORD Start = 0, End = 0;
  const_cast<TCustomEdit*>(this)->Perform(EM_GETSEL, reinterpret_cast<WPARAM>(&Start),
                                          reinterpret_cast<LPARAM>(&End));
  return static_cast<Integer>(Start);
}

void TCustomEdit::SetSelStart(Integer AValue) {
  // Start and end are the same, so any selection collapses to a caret. To select a range, set
  // SelStart first and SelLength after it.
  Perform(EM_SETSEL, static_cast<WPARAM>(AValue), static_cast<LPARAM>(AValue));
}

Integer TCustomEdit::GetSelLength() const {
  DWORD Start = 0, End = 0;
  const_cast<TCustomEdit*>(this)->Perform(EM_GETSEL, reinterpret_cast<WPARAM>(&Start),
                                          reinterpret_cast<LPARAM>(&End));
  return static_cast<Integer>(End) - static_cast<Integer>(Start);
}

void TCustomEdit::SetSelLength(Integer AValue) {
  Integer Start = GetSelStart();
  // The start stays and the end moves: with a start of 4, a length of 3 selects positions 4 up to
  // 7.
  Perform(EM_SETSEL, static_cast<WPARAM>(Start), static_cast<LPARAM>(Start + AValue));
}

String TCustomEdit::GetSelText() const {
  Integer Start = GetSelStart(), Length = GetSelLength();
  // substr throws when the start lies beyond the end of the text, so that is ruled out first. A
  // start exactly at the end is allowed and gives an empty string, and a length that runs past the
  // end is cut by substr.
  if (Length <= 0 || Start < 0 || Start > static_cast<Integer>(FBuffer.size())) return String();
  return WideToUTF8(FBuffer.substr(static_cast<size_t>(Start), static_cast<size_t>(Length)));
}

void TCustomEdit::SetSelText(const String& AValue) {
  // The message carries a pointer to the UTF-8 text, which lives until Perform returns. WParam 0
  // asks for a replacement that cannot be undone.
  Perform(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(AValue.c_str()));
}

// An end of -1 stands for the end of the text, so the length need not be known.
void TCustomEdit::SelectAll() { Perform(EM_SETSEL, 0, static_cast<LPARAM>(-1)); }

void TCustomEdit::Clear() { SetText(String()); }

// These commands are sent as messages, so a call from code and a message from elsewhere take the
// same way through Dispatch to HandleEditMessage.
void TCustomEdit::ClearSelection() { Perform(WM_CLEAR); }
void TCustomEdit::CopyToClipboard() { Perform(WM_COPY); }
void TCustomEdit::CutToClipboard() { Perform(WM_CUT); }
void TCustomEdit::PasteFromClipboard() { Perform(WM_PASTE); }
void TCustomEdit::Undo() { Perform(WM_UNDO); }
void TCustomEdit::ClearUndo() { Perform(EM_EMPTYUNDOBUFFER); }

// [SECTION] Messages ------------------------------------------------------------------------------

LRESULT TCustomEdit::DialogCode() const {
  // Arrow keys are claimed so that they move the caret and not the focus. Tab and Enter are not
  // claimed here, which leaves them to the form's navigation; a descendant that wants them
  // overrides this.
  return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
}

void TCustomEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = DialogCode();
      return;
    case WM_SETTEXT: {
      // A null pointer counts as empty text. The UTF-8 is widened and normalised before SetBuffer,
      // which expects line breaks and case in the control's own form.
      const char* Text = reinterpret_cast<const char*>(Message.LParam);
      SetBuffer(NormaliseText(UTF8ToWide(Text ? Text : "")));
      Message.Result = TRUE;
      return;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      // The text lives here, not in the window: TControl answers from it.
      TControl::DefaultHandler(Message);
      return;
    case WM_NCPAINT:
      return WMNCPaint(Message);
    // An edit message has to be in this list to reach HandleEditMessage; one that is missing falls
    // to the inherited dispatch.
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_GETSEL:
    case EM_SETSEL:
    case EM_GETRECT:
    case EM_SCROLL:
    case EM_LINESCROLL:
    case EM_SCROLLCARET:
    case EM_GETMODIFY:
    case EM_SETMODIFY:
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINELENGTH:
    case EM_REPLACESEL:
    case EM_GETLINE:
    case EM_LIMITTEXT:
    case EM_CANUNDO:
    case EM_UNDO:
    case EM_LINEFROMCHAR:
    case EM_SETPASSWORDCHAR:
    case EM_EMPTYUNDOBUFFER:
    case EM_GETFIRSTVISIBLELINE:
    case EM_SETREADONLY:
    case EM_GETPASSWORDCHAR:
    case EM_GETLIMITTEXT:
    case EM_POSFROMCHAR:
    case EM_CHARFROMPOS:
      return HandleEditMessage(Message);
    default:
      return inherited::Dispatch(Message);
  }
}

void TCustomEdit::WMSetFocus(TWMSetFocus& Message) {
  inherited::WMSetFocus(Message);
  // Handlers run by the inherited call can move the focus on. A caret made then would belong to a
  // window that no longer has the focus.
  if (!FHandle || ::GetFocus() != FHandle) return;
  // A caret's size is fixed when it is created, so an old one is replaced to get the current line
  // height. FCaretMade records whether creation succeeded, and the later DestroyCaret calls depend
  // on it.
  if (FCaretMade) DestroyCaret();
  FCaretMade = CreateCaret(FHandle, nullptr, 1, GetLineHeight()) != FALSE;
  UpdateCaret();
  PaintFrame();
  InvalidateText();
}

void TCustomEdit::WMKillFocus(TWMKillFocus& Message) {
  if (FCaretMade) {
    DestroyCaret();
    FCaretMade = false;
  }
  FMouseSelecting = false;
  // Half a surrogate pair typed before the focus left must not join a character typed after it
  // returns. Ending the undo group likewise makes later typing a step of its own.
  FPendingHigh = 0;
  EndUndoGroup();
  inherited::WMKillFocus(Message);
  PaintFrame();
  InvalidateText();
}

// Tabbing into the control selects everything; a click places the caret instead.
void TCustomEdit::DoEnter() {
  // FFocusByMouse is true only while WMLButtonDown calls SetFocus. Selecting before the inherited
  // call lets an OnEnter handler set a selection of its own.
  if (FAutoSelect && !FFocusByMouse && !IsMultiLine()) SelectAll();
  inherited::DoEnter();
}

void TCustomEdit::WMKeyDown(TWMKey& Message) {
  if (DoKeyDown(Message)) return;
  // In the designer HandleKey is not even called. Otherwise its false answer means the key is not
  // an editing key and goes on to the default handling.
  if (IsDesigning() || !HandleKey(Message.CharCode(), KeyDataToShiftState(Message.KeyData())))
    DefaultHandler(Message.Message);
}

void TCustomEdit::WMChar(TWMKey& Message) {
  if (DoKeyPress(Message)) return;
  if (IsDesigning()) {
    DefaultHandler(Message.Message);
    return;
  }
  // A Char is one UTF-16 unit, so a character outside the basic plane arrives as two messages;
  // FPendingHigh holds the first half between them.
  HandleChar(static_cast<Char>(Message.CharCode()));
}

void TCustomEdit::WMLButtonDown(TWMMouse& Message) {
  if (!IsDesigning()) {
    if (!Focused() && CanFocus()) {
      // SetFocus runs DoEnter before it returns, so the flag must be up around the call, and it is
      // cleared on an exception too. Otherwise a later Tab into the control would not select the
      // text.
      FFocusByMouse = true;
      try {
        SetFocus();
      } catch (...) {
        FFocusByMouse = false;
        throw;
      }
      FFocusByMouse = false;
    }
    FWordSelecting = false;
    // The caret is placed after the focus has been taken and before the inherited call, so an
    // OnMouseDown handler sees the new selection.
    MouseSelect(Message.Point(), (Message.Keys() & MK_SHIFT) != 0);
    FMouseSelecting = true;
  }
  inherited::WMLButtonDown(Message);
}

void TCustomEdit::WMLButtonDblClk(TWMMouse& Message) {
  if (!IsDesigning()) {
    Integer Pos = PointToPos(Message.Point());
    // The word's two ends are kept as the anchor for a drag that follows; WMMouseMove extends from
    // them by whole words.
    WordAt(Pos, FWordAnchorStart, FWordAnchorEnd);
    EndUndoGroup();
    SetSelection(FWordAnchorStart, FWordAnchorEnd);
    FWordSelecting = true;
    FMouseSelecting = true;
  }
  inherited::WMLButtonDblClk(Message);
}

void TCustomEdit::WMMouseMove(TWMMouse& Message) {
  // The button state is checked as well as the flag, so a release that never reached the control
  // does not leave it selecting as the mouse moves.
  if (FMouseSelecting && !IsDesigning() && (Message.Keys() & MK_LBUTTON)) {
    if (FWordSelecting) {
      Integer Pos = PointToPos(Message.Point());
      Integer S = 0, E = 0;
      WordAt(Pos, S, E);
      // The anchor changes sides so that the first word stays selected. If that word is 4 to 7,
      // dragging left to a word at 0 to 3 selects from 7 back to 0, and dragging right to one at 8
      // to 13 selects from 4 to 13.
      if (Pos < FWordAnchorStart)
        SetSelection(FWordAnchorEnd, S);
      else
        SetSelection(FWordAnchorStart, std::max(E, FWordAnchorEnd));
    } else {
      MouseSelect(Message.Point(), true);
    }
  }
  inherited::WMMouseMove(Message);
}

void TCustomEdit::WMLButtonUp(TWMMouse& Message) {
  FMouseSelecting = false;
  FWordSelecting = false;
  inherited::WMLButtonUp(Message);
}

// The text cursor over the field. The edit sets it itself: the window system's default handling
// asks the parent first, whose answer is the parent's own class cursor.
void TCustomEdit::WMSetCursor(TWMSetCursor& Message) {
  // The I-beam is only the default: a cursor set on the control or on Screen wins, and points
  // outside the client area go to the inherited handling.
  if (Message.CursorWnd() == FHandle && Message.HitTest() == HTCLIENT && !IsDesigning() &&
      FCursor == crDefault && Screen->GetCursor() == crDefault) {
    ::SetCursor(LoadCursor(nullptr, IDC_IBEAM));
    Message.SetResult(1);
    return;
  }
  inherited::WMSetCursor(Message);
}

void TCustomEdit::WMSize(TWMSize& Message) {
  inherited::WMSize(Message);
  // A new width can change the line breaks, the alignment offsets and the scroll range.
  LayoutChanged();
}

void TCustomEdit::WMEraseBkgnd(TWMEraseBkgnd& Message) {
  // PaintWindow fills the whole client area.
  Message.SetResult(1);
}

void TCustomEdit::WMPaint(TWMPaint& Message) {
  // The flag makes the inherited handler paint through PaintWindow and not leave the client area
  // to the window's own painting. It is removed on an exception as well.
  FControlState.Include(csCustomPaint);
  try {
    inherited::WMPaint(Message);
  } catch (...) {
    FControlState.Exclude(csCustomPaint);
    throw;
  }
  FControlState.Exclude(csCustomPaint);
}

void TCustomEdit::WMNCPaint(TMessage& Message) {
  // The default drawing covers the non-client area, so the control's own frame has to be painted
  // after it.
  DefaultHandler(Message);
  PaintFrame();
}

void TCustomEdit::WMContextMenu(TWMContextMenu& Message) {
  // Tells DefaultHandler that a WM_CONTEXTMENU reaching it comes from this call, after the
  // control's own handling has had its turn.
  FInContextMenu = true;
  try {
    inherited::WMContextMenu(Message);
  } catch (...) {
    FInContextMenu = false;
    throw;
  }
  FInContextMenu = false;
}

// What TControl leaves of a right click (no OnContextPopup took it, no PopupMenu) would go on to
// the parent: an edit shows its own menu instead.
void TCustomEdit::DefaultHandler(TMessage& Message) {
  if (Message.Msg == WM_CONTEXTMENU && FInContextMenu && FHandle && !IsDesigning() &&
      Message.Result == 0) {
    // The macros keep the sign, which matters on a monitor left of or above the primary one, where
    // screen coordinates are negative.
    TPoint Pt = Point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    // Both coordinates are -1 when the menu was called from the keyboard. It then opens one line
    // below the top of the caret, converted to the screen coordinates ShowEditMenu takes.
    if (Pt.x == -1 && Pt.y == -1) {
      Pt = PosToPoint(FCaret);
      Pt.y += GetLineHeight();
      Pt = ClientToScreen(Pt);
    }
    ShowEditMenu(Pt);
    Message.Result = 1;
    return;
  }
  inherited::DefaultHandler(Message);
}

void TCustomEdit::CMEnabledChanged(TMessage& Message) {
  inherited::CMEnabledChanged(Message);
  InvalidateText();
  PaintFrame();
}

void TCustomEdit::CMFontChanged(TMessage& Message) {
  inherited::CMFontChanged(Message);
  // Cached widths and the line height belong to the old font. They are cleared before
  // GetLineHeight is asked for the new caret's height, and the layout and the control's height
  // follow from the new measurements.
  FMeasured.clear();
  FLineHeight = 0;
  if (FCaretMade && FHandle) {
    DestroyCaret();
    FCaretMade = CreateCaret(FHandle, nullptr, 1, GetLineHeight()) != FALSE;
  }
  LayoutChanged();
  if (FAutoSize) AdjustSize();
}

void TCustomEdit::CMColorChanged(TMessage& Message) {
  inherited::CMColorChanged(Message);
  InvalidateText();
}

void TCustomEdit::CMMouseEnter(TMessage& Message) {
  inherited::CMMouseEnter(Message);
  FHot = true;
  PaintFrame();
}

void TCustomEdit::CMMouseLeave(TMessage& Message) {
  inherited::CMMouseLeave(Message);
  FHot = false;
  PaintFrame();
}

void TCustomEdit::CMCtl3DChanged(TMessage& Message) {
  inherited::CMCtl3DChanged(Message);
  // FCtl3D decides between WS_EX_CLIENTEDGE and WS_BORDER in CreateParams, and between 8 and 6
  // pixels of frame in CanAutoSize.
  RecreateWnd();
  if (FAutoSize) AdjustSize();
}

// [SECTION] Registration --------------------------------------------------------------------------

REGISTER_CLASS(TCustomEdit, "StdCtrls") {}

// The framework's published order of TEdit (its form files write the properties in it).
REGISTER_CLASS(TEdit, "StdCtrls") {
  // The calls are split up to keep the published order, as control and edit properties alternate
  // in it.
  PublishControlProperties(B, {"Align"});
  PublishEditProperties(B, {"Alignment"});
  PublishControlProperties(B, {"Anchors"});
  B.Property("AutoSelect", TypeInfo(Boolean), &TCustomEdit::GetAutoSelect,
             &TCustomEdit::SetAutoSelect)
      .Default(1);
  PublishControlProperties(B, {"AutoSize"});
  // Applies to the property published last, here AutoSize. Defaults must match what the
  // constructor sets, because a form file leaves out a property that has its default value.
  B.Default(1);
  PublishControlProperties(B, {"BiDiMode"});
  PublishEditProperties(B, {"BorderStyle", "CharCase"});
  PublishControlProperties(B, {"Color", "Constraints", "Ctl3D", "DoubleBuffered", "DragCursor",
                               "DragKind", "DragMode", "Enabled", "Font"});
  PublishEditProperties(B, {"HideSelection"});
  PublishControlProperties(B, {"ImeMode", "ImeName"});
  PublishEditProperties(B, {"MaxLength"});
  B.Property("NumbersOnly", TypeInfo(Boolean), &TCustomEdit::GetNumbersOnly,
             &TCustomEdit::SetNumbersOnly)
      .Default(0);
  PublishEditProperties(B, {"OEMConvert"});
  PublishControlProperties(B, {"ParentBiDiMode", "ParentColor"});
  // ParentColor has to stay last in the call above, or this default would land on another
  // property; 0 matches the constructor's FParentColor.
  B.Default(0);
  PublishControlProperties(B, {"ParentCtl3D", "ParentFont", "ParentShowHint"});
  B.Property("PasswordChar", TypeInfo(Char), &TCustomEdit::GetPasswordChar,
             &TCustomEdit::SetPasswordChar)
      .Default(0);
  PublishControlProperties(B, {"PopupMenu"});
  PublishEditProperties(B, {"ReadOnly"});
  PublishControlProperties(B, {"ShowHint", "StyleElements", "TabOrder", "TabStop"});
  // For TabStop, which the constructor turns on.
  B.Default(1);
  PublishControlProperties(B, {"Text"});
  B.Property("TextHint", TypeInfo(String), &TCustomEdit::GetTextHint, &TCustomEdit::SetTextHint);
  PublishControlProperties(B, {"Visible"});
  B.Property("OnChange", TypeInfo(TNotifyEvent), &TCustomEdit::GetOnChange,
             &TCustomEdit::SetOnChange);
  PublishControlProperties(
      B, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
          "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseEnter",
          "OnMouseLeave", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
}
