// Edits: TCustomEdit, the edit engine that single-line edits and memos share (text, caret,
// selection by mouse and keys, clipboard, undo of the last change, layout, scrolling and
// painting), and the published TEdit.
//
// The text is kept as UTF-16 (positions at the interface count UTF-16 units); Text and the
// window's text are its UTF-8 form. A memo breaks lines at "\n" (a "\r\n" or "\r" it is given
// becomes "\n").
//
// Keys (after OnKeyDown and OnKeyPress, which may use them up):
//
//   | Key                     | Does                                                              |
//   |-------------------------|-------------------------------------------------------------------|
//   | Left, Right             | a character (Ctrl: a word); with a selection and no Shift, to its |
//   |                         | left or right end                                                 |
//   | Up, Down                | memo: a line, keeping the column; edit: as Left and Right         |
//   | Home, End               | the line's start or end (Ctrl: the text's)                        |
//   | Page Up, Page Down      | memo: a page of lines                                             |
//   | Shift with any of these | extends the selection from its anchor                             |
//   | Backspace, Delete       | the selection, else the character before or after (Ctrl: to the   |
//   |                         | start of the word before or the next word)                        |
//   | Ctrl+A                  | selects everything                                                |
//   | Ctrl+C, Ctrl+Insert     | copy (not with a password character)                              |
//   | Ctrl+X, Shift+Delete    | cut (not with a password character)                               |
//   | Ctrl+V, Shift+Insert    | paste                                                             |
//   | Ctrl+Z                  | undo (again: redo)                                                |
//   | Enter                   | memo with WantReturns: a line break; Ctrl+Enter always            |
//   | Tab                     | memo with WantTabs: a tab; Ctrl+Tab always                        |
//
// Mouse: a press puts the caret (Shift: extends the selection), dragging selects, a double click
// selects the word (and dragging on extends by words).
//
// [SECTION] TCustomEdit
// [SECTION] TEdit
#pragma once

#include "controls/Forms.h"
#include "stdctrls/EditTypes.h"

#include <initializer_list>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

// [SECTION] TCustomEdit ---------------------------------------------------------------------------

class TCustomEdit : public TWinControl {
  DECLARE_CLASS(TCustomEdit, TWinControl)
 public:
  explicit TCustomEdit(TComponent* AOwner);
  void Destroy() override;

  // TComponent overrides
  void Loaded() override;

  // TControl overrides
  void Dispatch(TMessage& Message) override;
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  void SetAutoSize(bool AValue) override;

  // -- Editing commands --------------------------------------------------------------------------
  void Clear();
  void ClearSelection();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  // Takes back the last change; a second Undo takes back the first.
  void Undo();
  void ClearUndo();
  bool GetCanUndo() const { return FCanUndo; }
  bool CanUndo() const { return FCanUndo; }
  void SelectAll();

  // -- Selection (through EM_GETSEL, EM_SETSEL and EM_REPLACESEL) ------------------------------
  Integer GetSelStart() const;
  void SetSelStart(Integer AValue);
  Integer GetSelLength() const;
  void SetSelLength(Integer AValue);
  String GetSelText() const;
  // Replaces the selection and puts the caret after the new text; as a change from code it
  // empties the undo buffer.
  void SetSelText(const String& AValue);
  // The caret's position: the moving end of the selection.
  Integer CaretIndex() const { return FCaret; }
  // True while the user's edits have not been saved: typing sets it, setting Text clears it.
  bool GetModified() const { return FModified; }
  void SetModified(bool AValue) { FModified = AValue; }

  // -- Properties --------------------------------------------------------------------------------
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  bool GetAutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool AValue) { FAutoSelect = AValue; }
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  TEditCharCase GetCharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase AValue);
  bool GetHideSelection() const { return FHideSelection; }
  void SetHideSelection(bool AValue);
  // 0: no limit. Typing, pasting and SelText stop at the limit; Text set from code is not cut.
  Integer GetMaxLength() const { return FMaxLength; }
  void SetMaxLength(Integer AValue);
  bool GetNumbersOnly() const { return FNumbersOnly; }
  void SetNumbersOnly(bool AValue) { FNumbersOnly = AValue; }
  bool GetOEMConvert() const { return FOEMConvert; }
  void SetOEMConvert(bool AValue) { FOEMConvert = AValue; }
  // 0: the text shows; otherwise every character shows as this one.
  Char GetPasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(Char AValue);
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue);
  // Shown in grey while the text is empty and the control has no focus.
  String GetTextHint() const { return FTextHint; }
  void SetTextHint(const String& AValue);
  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }

  // -- Layout queries (client coordinates) -------------------------------------------------------
  // The laid-out lines: a memo's wrapped lines, one for an edit.
  Integer GetLineCount();
  // The position a line starts at, and the line holding a position.
  Integer LineStart(Integer ALine);
  Integer LineLength(Integer ALine);
  Integer LineFromPos(Integer APos);
  // The client point of a position's caret (top of the line) and the position nearest a point.
  TPoint PosToPoint(Integer APos);
  Integer PointToPos(TPoint APoint);
  // The first line shown and the horizontal scroll offset in pixels.
  Integer GetTopLine() const { return FTopLine; }
  Integer GetScrollX() const { return FScrollX; }
  // The height of a line (the font's cell height), and how many lines the text area shows.
  Integer GetLineHeight();
  Integer VisibleLineCount();
  // The part of the client area text is laid out in.
  TRect TextRect();

 protected:
  ~TCustomEdit() override = default;

  // TWinControl overrides
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void PaintWindow(HDC DC) override;
  void DoEnter() override;

  // OnChange; runs after every change of the text (not while loading).
  virtual void Change();

  // -- What a memo changes -----------------------------------------------------------------------
  virtual bool IsMultiLine() const { return false; }
  virtual bool WrapsLines() const { return false; }
  virtual bool WantsTabs() const { return false; }
  virtual bool WantsReturns() const { return false; }
  // The scroll bars the window has (WS_HSCROLL, WS_VSCROLL); an edit has none.
  virtual void UpdateScrollBars() {}
  // WM_GETDLGCODE's answer.
  virtual LRESULT DialogCode() const;

  // -- The engine for descendants ----------------------------------------------------------------
  const WideString& Buffer() const { return FBuffer; }
  // Counts the changes of the text, for caches built on it.
  UInt64 TextVersion() const { return FTextVersion; }
  Integer AveCharWidth() {
    GetLineHeight();
    return FAveCharWidth;
  }
  // Replaces [AStart, AStart + ALength) by AText (normalised and cased already) and puts the
  // caret after it. Without AUndoable the undo buffer is emptied; esUser marks the text modified.
  // Returns false when nothing changed.
  enum TEditSource { esCode, esUser };
  bool Replace(Integer AStart, Integer ALength, const WideString& AText, bool AUndoable,
               TEditSource ASource);
  // The whole text from code: undo and Modified are cleared, the caret goes to the start.
  void SetBuffer(const WideString& AText);
  // Line breaks and case as this control keeps them.
  WideString NormaliseText(WideString AText) const;
  // Moves the selection: the anchor stays where it is unless AExtend is false.
  void MoveCaret(Integer APos, bool AExtend);
  void SetSelection(Integer AAnchor, Integer ACaret);
  // Lays out again (after a change of size, font, wrapping) and repaints.
  void LayoutChanged();
  void InvalidateText();
  // Scrolls so that the caret is visible; updates the caret and the scroll bars.
  void ScrollCaret();
  // Scrolls to a first line / horizontal offset (clamped).
  void ScrollTo(Integer ATopLine, Integer AScrollX);
  Integer MaxLineWidth();

  // -- Message handlers --------------------------------------------------------------------------
  void WMPaint(TWMPaint& Message) override;
  void WMEraseBkgnd(TWMEraseBkgnd& Message) override;
  void WMSize(TWMSize& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMKeyDown(TWMKey& Message) override;
  void WMChar(TWMKey& Message) override;
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  void WMMouseMove(TWMMouse& Message) override;
  void WMSetCursor(TWMSetCursor& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMCtl3DChanged(TMessage& Message) override;
  void WMContextMenu(TWMContextMenu& Message) override;
  virtual void WMNCPaint(TMessage& Message);
  // Without a PopupMenu a right click shows the edit menu (Undo, Cut, Copy, Paste, Delete,
  // Select All), as the window system's edits do.
  void DefaultHandler(TMessage& Message) override;
  void ShowEditMenu(TPoint AScreenPos);

 private:
  // A laid-out line: [Start, Start + Length) of the buffer (a wrapped line keeps its trailing
  // spaces), its paragraph and where in the paragraph's extents it starts.
  struct TLine {
    Integer Start = 0;
    Integer Length = 0;
    Integer Para = 0;
    Integer ParaStart = 0;
    Integer XBase = 0;
    // The width of the visible text (without the trailing spaces of a wrapped line).
    Integer Width = 0;
    bool ParaEnd = true;
  };
  enum TUndoGroup { ugNone, ugTyping, ugBackspace, ugDelete };

  // Layout (EditLayout.cpp)
  void EnsureLayout();
  void BuildLayout();
  const std::vector<Integer>& ParaExtents(
      HDC DC, const WideString& APara, std::unordered_map<WideString, std::vector<Integer>>& ANext);
  void MeasureInto(HDC DC, const WideString& AText, std::vector<Integer>& AX);
  Integer LineOffset(const TLine& ALine);
  Integer XOfPos(const TLine& ALine, Integer APos);
  Integer PosOfX(const TLine& ALine, Integer AX);
  Integer LineIndexOf(Integer APos);
  void UpdateCaret();
  void PaintLine(TCanvas* ACanvas, const TLine& ALine, Integer AY, Integer ASelStart,
                 Integer ASelEnd, bool AShowSel);
  void PaintFrame();
  bool SelectionShown() const;
  void ClampScroll();

  // Editing (EditEngine.cpp)
  void InsertText(const WideString& AText, TUndoGroup AGroup);
  void DeleteRange(Integer AStart, Integer AEnd, TUndoGroup AGroup);
  bool FitText(WideString& AText);
  void HandleChar(Char AChar);
  bool HandleKey(Word AKey, TShiftState AShift);
  Integer WordLeft(Integer APos) const;
  Integer WordRight(Integer APos) const;
  void WordAt(Integer APos, Integer& AStart, Integer& AEnd) const;
  Integer MoveVertically(Integer ALines);
  void UserEdit(Integer AStart, Integer ALength, const WideString& AText, TUndoGroup AGroup);
  void SaveUndo();
  void DoUndo();
  void DoCopy();
  void DoCut();
  void DoPaste();
  void DoClear();
  void ForwardDialogKey(Word AKey);
  void EndUndoGroup() { FUndoGroup = ugNone; }
  void SyncText();
  void MouseSelect(TPoint APoint, bool AExtend);
  void HandleEditMessage(TMessage& Message);

  // Text and selection
  WideString FBuffer;
  Integer FAnchor = 0;
  Integer FCaret = 0;
  // The column that Up and Down keep (pixels from the text's left edge), -1 when none.
  Integer FDesiredX = -1;
  Integer FMaxLength = 0;
  UInt64 FTextVersion = 0;
  Char FPasswordChar = 0;
  // A high surrogate typed, waiting for its low half.
  Char FPendingHigh = 0;
  TEditCharCase FCharCase = ecNormal;
  TAlignment FAlignment = taLeftJustify;
  TBorderStyle FBorderStyle = bsSingle;
  String FTextHint;
  TNotifyEvent FOnChange;

  // Undo: the text and selection before the last change
  WideString FUndoText;
  Integer FUndoAnchor = 0;
  Integer FUndoCaret = 0;
  TUndoGroup FUndoGroup = ugNone;
  // Where the running group goes on (the caret after its last step).
  Integer FUndoGroupPos = 0;

  // Layout
  std::vector<TLine> FLines;
  std::vector<const std::vector<Integer>*> FParaX;
  std::unordered_map<WideString, std::vector<Integer>> FMeasured;
  // The extents of a password's stand-in characters (never cached by text).
  std::vector<Integer> FMaskX;
  Integer FLineHeight = 0;
  Integer FAveCharWidth = 0;
  Integer FLayoutWidth = -1;
  Integer FTopLine = 0;
  Integer FScrollX = 0;
  Integer FMaxWidth = 0;
  // Word selection by a double click: the word the drag started on.
  Integer FWordAnchorStart = 0;
  Integer FWordAnchorEnd = 0;

  TCanvas* FCanvas = nullptr;

  bool FLayoutValid : 1 = false;
  bool FCanUndo : 1 = false;
  bool FModified : 1 = false;
  bool FAutoSelect : 1 = true;
  bool FHideSelection : 1 = true;
  bool FReadOnly : 1 = false;
  bool FNumbersOnly : 1 = false;
  bool FOEMConvert : 1 = false;
  bool FCaretMade : 1 = false;
  bool FCaretShown : 1 = false;
  bool FMouseSelecting : 1 = false;
  bool FWordSelecting : 1 = false;
  bool FInContextMenu : 1 = false;
  bool FFocusByMouse : 1 = false;
  bool FHot : 1 = false;
};

// Publishes TCustomEdit's own properties by name with their defaults, in the order given, for the
// published classes of edits and memos (as PublishControlProperties does for the control's):
// Alignment, BorderStyle, CharCase, HideSelection, MaxLength, OEMConvert, ReadOnly. An unknown
// name raises EPropertyError.
template <class C>
void PublishEditProperties(TClassBuilder<C>& B, std::initializer_list<const char*> ANames) {
  for (const char* N : ANames) {
    auto Is = [N](const char* AName) { return std::string_view(N) == AName; };
    if (Is("Alignment"))
      B.Property("Alignment", TypeInfo(TAlignment), &TCustomEdit::GetAlignment,
                 &TCustomEdit::SetAlignment)
          .Default(taLeftJustify);
    else if (Is("BorderStyle"))
      B.Property("BorderStyle", TypeInfo(TBorderStyle), &TCustomEdit::GetBorderStyle,
                 &TCustomEdit::SetBorderStyle)
          .Default(bsSingle);
    else if (Is("CharCase"))
      B.Property("CharCase", TypeInfo(TEditCharCase), &TCustomEdit::GetCharCase,
                 &TCustomEdit::SetCharCase)
          .Default(ecNormal);
    else if (Is("HideSelection"))
      B.Property("HideSelection", TypeInfo(Boolean), &TCustomEdit::GetHideSelection,
                 &TCustomEdit::SetHideSelection)
          .Default(1);
    else if (Is("MaxLength"))
      B.Property("MaxLength", TypeInfo(Integer), &TCustomEdit::GetMaxLength,
                 &TCustomEdit::SetMaxLength)
          .Default(0);
    else if (Is("OEMConvert"))
      B.Property("OEMConvert", TypeInfo(Boolean), &TCustomEdit::GetOEMConvert,
                 &TCustomEdit::SetOEMConvert)
          .Default(0);
    else if (Is("ReadOnly"))
      B.Property("ReadOnly", TypeInfo(Boolean), &TCustomEdit::GetReadOnly,
                 &TCustomEdit::SetReadOnly)
          .Default(0);
    else
      fw_detail::RaiseUnknownControlProperty(N);
  }
}

// [SECTION] TEdit ---------------------------------------------------------------------------------

// A single-line edit: 121 x 21, TabStop, AutoSize (its height follows its font).
class TEdit : public TCustomEdit {
  DECLARE_CLASS(TEdit, TCustomEdit)
 public:
  using TCustomEdit::TCustomEdit;

 protected:
  ~TEdit() override = default;
};
