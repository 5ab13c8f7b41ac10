// The combo box's text field (csDropDown, csSimple): a single line with a caret and a selection,
// typing with MaxLength and CharCase, the editing keys, the clipboard, automatic completion from
// the items, the mouse, and its drawing. Positions count UTF-16 units.
//
// [SECTION] Measuring
// [SECTION] The text and the selection
// [SECTION] Keys and typing
// [SECTION] The clipboard
// [SECTION] Drawing
#include "stdctrls/ComboBox_p.h"

#include <algorithm>
#include <cstring>

namespace {

// The conversion goes through UTF-8 and can change the number of units, so callers must count the
// result and not the text they passed in.
WideString Cased(const WideString& AText, TEditCharCase ACase) {
  if (ACase == ecNormal) return AText;
  String U = WideToUTF8(AText);
  return UTF8ToWide(ACase == ecUpperCase ? AnsiUpperCase(U) : AnsiLowerCase(U));
}

// Every unit from 0x80 up counts as part of a word, so accented letters and surrogate halves never
// stop a word jump. The range test also keeps std::isalnum to ASCII values.
bool IsWordChar(Char C) { return C == u'_' || C >= 0x80 || (C < 0x80 && std::isalnum(C)); }

}  // namespace

// [SECTION] Measuring -----------------------------------------------------------------------------

Integer TCustomCombo::XFromChar(Integer APos) {
  // Out-of-range positions are pulled to the nearest end, so a caller may pass one past either
  // side.
  APos = std::clamp<Integer>(APos, 0, static_cast<Integer>(FEditText.size()));
  if (APos == 0) return 0;
  String Part = WideToUTF8(FEditText.substr(0, static_cast<size_t>(APos)));
  // A memory DC is enough for measuring, so this works before the control has a window. The old
  // font goes back in before DeleteDC, so FFont's handle is not left selected.
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, FFont->GetHandle());
  SIZE S;
  GetTextExtentPoint32(DC, Part.c_str(), static_cast<int>(Part.size()), &S);
  SelectObject(DC, Old);
  DeleteDC(DC);
  return S.cx;
}

// The position nearest a client x (the field's scroll taken into account by the caller).
Integer TCustomCombo::CharFromX(Integer AX) {
  // Measures the text before each position and keeps the closest. With edges at 0, 8 and 16, an x
  // of 5 gives position 1. An x of 4 is a tie and stays at 0, because only a smaller distance
  // replaces the best. A negative x gives 0.
  Integer N = static_cast<Integer>(FEditText.size());
  Integer Best = 0, BestDist = std::abs(AX);
  for (Integer I = 1; I <= N; ++I) {
    Integer D = std::abs(XFromChar(I) - AX);
    if (D < BestDist) {
      Best = I;
      BestDist = D;
    }
  }
  return Best;
}

// [SECTION] The text and the selection ------------------------------------------------------------

Integer TCustomCombo::GetSelStart() const { return std::min(FCaret, FAnchor); }

// The caret may lie on either side of the anchor: caret 2 with anchor 5 gives start 2 and length
// 3, and so does the reverse.
Integer TCustomCombo::GetSelLength() const { return std::abs(FCaret - FAnchor); }

void TCustomCombo::SetSelStart(Integer AValue) {
  AValue = std::clamp<Integer>(AValue, 0, static_cast<Integer>(FEditText.size()));
  FCaret = FAnchor = AValue;
  UpdateCaret();
  Invalidate();
}

void TCustomCombo::SetSelLength(Integer AValue) {
  Integer Start = GetSelStart();
  // The anchor moves to the left end first, so the caret always ends up on the right. In a text of
  // 5 units, start 3 and length 10 put the caret at 5, and the length then reads 2. A negative
  // length selects nothing.
  FAnchor = Start;
  FCaret = std::clamp<Integer>(Start + std::max<Integer>(0, AValue), 0,
                               static_cast<Integer>(FEditText.size()));
  UpdateCaret();
  Invalidate();
}

String TCustomCombo::GetSelText() const {
  return WideToUTF8(
      FEditText.substr(static_cast<size_t>(GetSelStart()), static_cast<size_t>(GetSelLength())));
}

void TCustomCombo::SetSelText(const String& AValue) {
  if (!HasEdit()) return;
  WideString W = Cased(UTF8ToWide(AValue), CharCase());
  Integer Start = GetSelStart();
  // FEditText is changed in place here, so SetEditText can notice the change only through its
  // comparison with FText. FMaxLength is not applied on this path, unlike in InsertText.
  FEditText.replace(static_cast<size_t>(Start), static_cast<size_t>(GetSelLength()), W);
  FCaret = FAnchor = Start + static_cast<Integer>(W.size());
  SetEditText(FEditText, false, false);
  // Set again because SetEditText, with both flags false, has moved the caret to the end of the
  // text. Replacing "bc" in "abcd" by "X" gives "aXd" with the caret at 2.
  FCaret = FAnchor = Start + static_cast<Integer>(W.size());
  UpdateCaret();
}

// All changes of the text end here. With AUser the caret and anchor set by the caller are kept,
// cut to the new length, so editing methods must set them before the call. Otherwise everything is
// selected (ASelectAll with the focus) or the caret goes to the end. Change runs only for a user
// edit that really altered the text and has AFire set.
void TCustomCombo::SetEditText(const WideString& AText, bool ASelectAll, bool AUser, bool AFire) {
  WideString W = HasEdit() ? Cased(AText, CharCase()) : AText;
  bool Changed = W != FEditText || WideToUTF8(W) != FText;
  Integer Caret = FCaret, Anchor = FAnchor;
  FEditText = W;
  if (AUser) {
    FCaret = std::min<Integer>(Caret, static_cast<Integer>(W.size()));
    FAnchor = std::min<Integer>(Anchor, static_cast<Integer>(W.size()));
  } else if (ASelectAll && Focused()) {
    FAnchor = 0;
    FCaret = static_cast<Integer>(W.size());
  } else {
    FCaret = FAnchor = static_cast<Integer>(W.size());
  }
  if (Changed) {
    String U = WideToUTF8(W);
    // The flag is on only while the two messages run, and is cleared on an exception too, so a
    // handler that throws cannot leave it set.
    FSettingText = true;
    try {
      Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(U.c_str()));
      Perform(CM_TEXTCHANGED);
    } catch (...) {
      FSettingText = false;
      throw;
    }
    FSettingText = false;
  }
  ScrollToCaret();
  UpdateCaret();
  Invalidate();
  if (AUser && AFire && Changed) Change();
}

void TCustomCombo::MoveCaret(Integer APos, bool AExtend) {
  APos = std::clamp<Integer>(APos, 0, static_cast<Integer>(FEditText.size()));
  FCaret = APos;
  if (!AExtend) FAnchor = APos;
  ScrollToCaret();
  UpdateCaret();
  Invalidate();
}

void TCustomCombo::ScrollToCaret() {
  if (!HasEdit()) return;
  TRect T = TextRect();
  // Two pixels on each side are margin, the same 2 that UpdateCaret and PaintEdit add to the left
  // edge.
  Integer Width = std::max<Integer>(1, T.Width() - 4);
  Integer X = XFromChar(FCaret);
  if (X - FScroll > Width) FScroll = X - Width;
  // Going left past the edge leaves a third of the width visible before the caret. With a width of
  // 100, a scroll of 120 and the caret at 90, the scroll becomes 90 - 33 = 57.
  if (X < FScroll) FScroll = std::max<Integer>(0, X - Width / 3);
  // No empty room to the right of the text while it could show more of it.
  Integer All = XFromChar(static_cast<Integer>(FEditText.size()));
  // After a deletion that leaves 120 pixels of text in a width of 100, a scroll of 50 drops to 20.
  // Text that fits goes back to 0.
  FScroll = std::clamp<Integer>(FScroll, 0, std::max<Integer>(0, All - Width));
  if (X - FScroll > Width) FScroll = X - Width;
}

// The caret follows the position while the field has the focus.
void TCustomCombo::UpdateCaret() {
  if (!HandleAllocated() || !HasEdit() || !Focused() || IsDesigning()) return;
  TRect T = TextRect();
  Integer TextH = RowHeight() - 1;
  // The system caret is created once and then only moved. A new caret starts hidden, hence
  // ShowCaret.
  if (!FCaretMade) {
    CreateCaret(FHandle, nullptr, 1, TextH);
    FCaretMade = true;
    ShowCaret(FHandle);
  }
  Integer Y = T.top + (T.Height() - TextH) / 2;
  SetCaretPos(T.left + 2 + XFromChar(FCaret) - FScroll, Y);
}

void TCustomCombo::DeleteSelection(bool AUser) {
  if (FCaret == FAnchor) return;
  Integer Start = GetSelStart();
  WideString W = FEditText;
  W.erase(static_cast<size_t>(Start), static_cast<size_t>(GetSelLength()));
  // Collapsed only after the erase, which needs both ends, and before SetEditText, which keeps
  // this position for a user edit.
  FCaret = FAnchor = Start;
  SetEditText(W, false, AUser);
}

bool TCustomCombo::InsertText(const WideString& AText, bool AFire) {
  WideString W = Cased(AText, CharCase());
  Integer Start = GetSelStart();
  // The selection is about to be replaced, so its units count as free. With a limit of 10, 9 units
  // of text and 3 selected, Room is 10 - (9 - 3) = 4. A limit of 0 means none.
  Integer Room = FMaxLength > 0
                     ? FMaxLength - (static_cast<Integer>(FEditText.size()) - GetSelLength())
                     : static_cast<Integer>(W.size());
  if (Room <= 0) {
    MessageBeep(0);
    return false;
  }
  if (static_cast<Integer>(W.size()) > Room) W.resize(static_cast<size_t>(Room));
  WideString Text = FEditText;
  Text.replace(static_cast<size_t>(Start), static_cast<size_t>(GetSelLength()), W);
  FCaret = FAnchor = Start + static_cast<Integer>(W.size());
  SetEditText(Text, false, true, AFire);
  return true;
}

// The typed text completed with the first item that starts with it; the completion is selected,
// so that the next key replaces it.
void TCustomCombo::AutoComplete() {
  // Completes only with the caret at the end, so typing in the middle of the text is left alone.
  if (!AutoCompletes() || FCaret != static_cast<Integer>(FEditText.size()) || FEditText.empty())
    return;
  String Typed = WideToUTF8(FEditText);
  Integer Found = FindPrefix(Typed, 0);
  if (Found < 0) return;
  WideString Item = UTF8ToWide(FItems->Get(Found));
  Integer TypedLen = static_cast<Integer>(FEditText.size());
  FItemIndex = Found;
  if (FDroppedDown) {
    FList->SetItemIndex(Found);
    FList->ScrollIntoView(Found);
  }
  if (Item.size() > FEditText.size()) {
    // Typing "Ap" with an item "Apple" makes the text "Apple" with units 2 to 5 selected, and a
    // following "r" gives "Apr". The selection is set after SetEditText, which would otherwise cut
    // it to the ends given before. No Change is fired here, as EditChar does that.
    FCaret = FAnchor = TypedLen;
    SetEditText(Item, false, true, false);
    FAnchor = TypedLen;
    FCaret = static_cast<Integer>(FEditText.size());
    UpdateCaret();
    Invalidate();
  }
}

// [SECTION] Keys and typing -----------------------------------------------------------------------

// The field's keys; false for keys it leaves to the list.
bool TCustomCombo::EditKeyDown(Word AKey, TShiftState AShift) {
  const bool Shift = AShift.Contains(ssShift), Ctrl = AShift.Contains(ssCtrl);
  const Integer N = static_cast<Integer>(FEditText.size());
  // Skips separators, then the word before them: in "foo bar", position 7 goes to 4 and then to 0.
  // WordRight skips the word first, so 0 goes to 4 and then to 7.
  auto WordLeft = [&](Integer P) {
    while (P > 0 && !IsWordChar(FEditText[static_cast<size_t>(P - 1)])) --P;
    while (P > 0 && IsWordChar(FEditText[static_cast<size_t>(P - 1)])) --P;
    return P;
  };
  auto WordRight = [&](Integer P) {
    while (P < N && IsWordChar(FEditText[static_cast<size_t>(P)])) ++P;
    while (P < N && !IsWordChar(FEditText[static_cast<size_t>(P)])) ++P;
    return P;
  };
  switch (AKey) {
    case VK_LEFT:
      // A plain arrow with a selection only collapses it to the edge on that side. Otherwise the
      // caret moves on, and MoveCaret clamps a step past the end.
      if (!Shift && FCaret != FAnchor && !Ctrl)
        MoveCaret(GetSelStart(), false);
      else
        MoveCaret(Ctrl ? WordLeft(FCaret) : FCaret - 1, Shift);
      return true;
    case VK_RIGHT:
      if (!Shift && FCaret != FAnchor && !Ctrl)
        MoveCaret(GetSelStart() + GetSelLength(), false);
      else
        MoveCaret(Ctrl ? WordRight(FCaret) : FCaret + 1, Shift);
      return true;
    case VK_HOME:
      MoveCaret(0, Shift);
      return true;
    case VK_END:
      MoveCaret(N, Shift);
      return true;
    case VK_DELETE:
      if (Shift) {
        CopyToClipboard();
        DeleteSelection(true);
      } else if (FCaret != FAnchor) {
        DeleteSelection(true);
      } else if (FCaret < N) {
        // Selects the next unit, or up to the next word with Ctrl, so that DeleteSelection can
        // remove it.
        FAnchor = Ctrl ? WordRight(FCaret) : FCaret + 1;
        DeleteSelection(true);
      }
      return true;
    case VK_INSERT:
      if (Ctrl)
        CopyToClipboard();
      else if (Shift)
        PasteFromClipboard();
      return true;
    case 'A':
      // Without Ctrl the letter is not a command. It is typed later, when WMChar hands it to
      // EditChar.
      if (!Ctrl) return false;
      SelectAll();
      return true;
    case 'C':
      if (!Ctrl) return false;
      CopyToClipboard();
      return true;
    case 'X':
      if (!Ctrl) return false;
      CopyToClipboard();
      DeleteSelection(true);
      return true;
    case 'V':
      if (!Ctrl) return false;
      PasteFromClipboard();
      return true;
    default:
      return false;
  }
}

void TCustomCombo::EditChar(Char AKey) {
  if (AKey == u'\b') {
    // Backspace without a selection selects the unit before the caret and deletes it; at position
    // 0 nothing happens. It returns before AutoComplete, so a completion just deleted does not
    // come straight back.
    if (FCaret == FAnchor && FCaret > 0) FAnchor = FCaret - 1;
    DeleteSelection(true);
    return;
  }
  // Control characters (Ctrl+letters, Enter, Escape, Tab) type nothing.
  if (AKey < u' ' || AKey == 0x7F) return;
  // One OnChange a key, after the completion.
  if (!InsertText(WideString(1, AKey), false)) return;
  // Opened before completing, so that AutoComplete can already highlight its match in the list.
  if (AutoDropsDown() && !FDroppedDown) OpenList();
  AutoComplete();
  // The item index follows the text: the item of exactly that text, else none.
  Integer Exact = FItems->IndexOf(GetText());
  FItemIndex = Exact;
  if (FDroppedDown || IsSimple()) {
    if (Exact >= 0) {
      FList->SetItemIndex(Exact);
      FList->ScrollIntoView(Exact);
    }
  }
  // Runs even if the text ends up the same, as when "p" is typed over the selected "ple" of
  // "Apple" and completion restores it.
  Change();
}

// [SECTION] The clipboard -------------------------------------------------------------------------

void TCustomCombo::CopyToClipboard() {
  if (FCaret == FAnchor || !HandleAllocated()) return;
  WideString W =
      FEditText.substr(static_cast<size_t>(GetSelStart()), static_cast<size_t>(GetSelLength()));
  if (!OpenClipboard(FHandle)) return;
  EmptyClipboard();
  // CF_UNICODETEXT data ends with a null, hence the extra unit. Once SetClipboardData has taken
  // the block the system owns it, so it must not be freed here.
  HGLOBAL Mem = GlobalAlloc(GMEM_MOVEABLE, (W.size() + 1) * sizeof(Char));
  if (Mem) {
    auto* P = static_cast<Char*>(GlobalLock(Mem));
    std::memcpy(P, W.c_str(), (W.size() + 1) * sizeof(Char));
    GlobalUnlock(Mem);
    SetClipboardData(CF_UNICODETEXT, Mem);
  }
  CloseClipboard();
}

void TCustomCombo::PasteFromClipboard() {
  if (!HandleAllocated() || !OpenClipboard(FHandle)) return;
  WideString W;
  if (HANDLE Mem = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* P = static_cast<const Char*>(GlobalLock(Mem))) {
      // Copied while locked, because the block belongs to the clipboard and may not be used after
      // it is closed.
      W = P;
      GlobalUnlock(Mem);
    }
  }
  // Closed before InsertText, so that the clipboard is not held while change handlers run.
  CloseClipboard();
  // One line: the text up to the first line break.
  size_t Break = W.find_first_of(u"\r\n");
  if (Break != WideString::npos) W.resize(Break);
  // Text that begins with a line break is empty by now, and the selection then stays as it was.
  if (!W.empty()) InsertText(W);
}

// [SECTION] Drawing -------------------------------------------------------------------------------

// The text with its selection (shown only with the focus), or the grey hint when the field is
// empty and unfocused.
void TCustomCombo::PaintEdit(const TRect& ARect, bool AFocused) {
  const bool Enabled = GetEnabled() || IsDesigning();
  HDC DC = FCanvas->GetHandle();
  FCanvas->GetFont()->Assign(GetFont());
  if (!Enabled) FCanvas->GetFont()->SetColor(clGrayText);
  FCanvas->GetBrush()->SetStyle(bsClear);
  FCanvas->RequiredState(TCanvasState{csHandleValid, csFontValid, csBrushValid});
  // The clip region and text colours below are set directly on the DC, and RestoreDC takes them
  // back.
  int Saved = SaveDC(DC);
  IntersectClipRect(DC, ARect.left, ARect.top, ARect.right, ARect.bottom);
  TEXTMETRIC TM;
  GetTextMetrics(DC, &TM);
  const Integer X0 = ARect.left + 2 - FScroll;
  const Integer Y = ARect.top + (ARect.Height() - TM.tmHeight) / 2;
  if (FEditText.empty()) {
    String Hint = TextHintText();
    if (!AFocused && !Hint.empty()) {
      SetTextColor(DC, ColorToRGB(clGrayText));
      TextOut(DC, X0, Y, Hint.c_str(), static_cast<int>(Hint.size()));
    }
  } else {
    String All = WideToUTF8(FEditText);
    SetBkMode(DC, TRANSPARENT);
    TextOut(DC, X0, Y, All.c_str(), static_cast<int>(All.size()));
    if (AFocused && FCaret != FAnchor) {
      // XFromChar measures from the start of the text, and X0 already holds the margin and scroll.
      // With a left edge of 0 and a scroll of 10, a selection from 30 to 50 is drawn from 22 to
      // 42, over the text already painted.
      Integer X1 = X0 + XFromChar(GetSelStart());
      Integer X2 = X0 + XFromChar(GetSelStart() + GetSelLength());
      TRect Sel = Rect(X1, Y, X2, Y + TM.tmHeight);
      HBRUSH Br = CreateSolidBrush(ColorToRGB(clHighlight));
      FillRect(DC, &Sel, Br);
      DeleteObject(Br);
      SetTextColor(DC, ColorToRGB(clHighlightText));
      String Part = GetSelText();
      TextOut(DC, X1, Y, Part.c_str(), static_cast<int>(Part.size()));
    }
  }
  RestoreDC(DC, Saved);
  FCanvas->Refresh();
  FCanvas->GetBrush()->SetStyle(bsSolid);
}
