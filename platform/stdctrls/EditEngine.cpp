// The edit engine: changes of the text with undo of the last change, the selection, keys and
// characters, the mouse, the clipboard and the edit messages.
//
// Undo keeps the text and selection from before the last change. Characters typed one after
// another, Backspaces in a row and Deletes in a row each count as one change; anything else that
// moves the caret starts a new one. Undo swaps the kept text with the current one, so a second
// Undo takes the first back, as the window system's edits do. Text set from code (Text, Lines,
// SelText) empties the undo buffer.
//
// [SECTION] Helpers
// [SECTION] Changing the text
// [SECTION] Selection and words
// [SECTION] Keys and characters
// [SECTION] Mouse
// [SECTION] Clipboard
// [SECTION] Edit messages

#include "stdctrls/Edit.h"

#include <algorithm>
#include <cstring>

// [SECTION] Helpers -------------------------------------------------------------------------------

namespace {

// UTF-16 keeps a character above U+FFFF as a high unit followed by a low one, as in D83D DE00.
// Positions in FBuffer count units, so code that steps, deletes or cuts tests both halves to keep
// a pair together.
bool IsHigh(Char C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLow(Char C) { return C >= 0xDC00 && C <= 0xDFFF; }

// What a double click and Ctrl+arrows treat as one word: runs of letters and digits (every
// character outside ASCII counts as a letter), runs of punctuation, runs of white space.
enum TCharClass { ccSpace, ccWord, ccPunct };

TCharClass ClassOf(Char C) {
  // The no-break space (00A0) and the ideographic space (3000) must be caught here, since the next
  // test takes anything from 0x80 up as a word character.
  if (C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == 0x00A0 || C == 0x3000)
    return ccSpace;
  if (C >= 0x80 || (C >= u'0' && C <= u'9') || (C >= u'a' && C <= u'z') ||
      (C >= u'A' && C <= u'Z') || C == u'_')
    return ccWord;
  return ccPunct;
}

WideString CaseOf(const WideString& AText, TEditCharCase ACase) {
  if (ACase == ecNormal || AText.empty()) return AText;
  // The case functions work on a UTF-8 String, hence the way there and back.
  String U = WideToUTF8(AText);
  return UTF8ToWide(ACase == ecUpperCase ? AnsiUpperCase(U) : AnsiLowerCase(U));
}

bool PutClipboardText(HWND AOwner, const WideString& AText) {
  if (!OpenClipboard(AOwner)) return false;
  EmptyClipboard();
  // One unit more than the text, for the closing zero that CF_UNICODETEXT needs: "ab" takes three
  // units.
  HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (AText.size() + 1) * sizeof(Char));
  if (H) {
    auto* P = static_cast<Char*>(GlobalLock(H));
    std::memcpy(P, AText.c_str(), (AText.size() + 1) * sizeof(Char));
    GlobalUnlock(H);
    // Once SetClipboardData succeeds the system owns the block and it must not be freed here;
    // after a failure it still belongs to us.
    if (!SetClipboardData(CF_UNICODETEXT, H)) GlobalFree(H);
  }
  CloseClipboard();
  return H != nullptr;
}

// The clipboard's text: the UTF-16 form, else the UTF-8 one; false when it holds none.
bool GetClipboardText(HWND AOwner, WideString& AText) {
  // The formats are asked for before the clipboard is opened, so a clipboard without text is not
  // opened at all. AText keeps its value whenever the result is false.
  bool Wide = IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
  if (!Wide && !IsClipboardFormatAvailable(CF_TEXT)) return false;
  if (!OpenClipboard(AOwner)) return false;
  bool Got = false;
  if (HANDLE H = GetClipboardData(Wide ? CF_UNICODETEXT : CF_TEXT)) {
    SIZE_T Size = GlobalSize(H);
    if (const void* P = GlobalLock(H)) {
      if (Wide) {
        const auto* W = static_cast<const Char*>(P);
        // GlobalSize may report more than the text needs, so the text ends at its first zero. Max
        // keeps the scan inside the block when there is no zero.
        size_t N = 0, Max = Size / sizeof(Char);
        while (N < Max && W[N] != 0) ++N;
        AText.assign(W, N);
      } else {
        const auto* A = static_cast<const char*>(P);
        size_t N = 0;
        while (N < Size && A[N] != 0) ++N;
        AText = UTF8ToWide(String(A, N));
      }
      GlobalUnlock(H);
      Got = true;
    }
  }
  CloseClipboard();
  return Got;
}

}  // namespace

// [SECTION] Changing the text ---------------------------------------------------------------------

WideString TCustomEdit::NormaliseText(WideString AText) const {
  // In a multi-line edit lines are parted by a single \n: "a\r\nb\rc" becomes "a\nb\nc". A
  // single-line edit gets its text back with only the letter case applied.
  if (IsMultiLine() && AText.find(u'\r') != WideString::npos) {
    WideString Out;
    Out.reserve(AText.size());
    for (size_t I = 0; I < AText.size(); ++I) {
      if (AText[I] == u'\r') {
        Out += u'\n';
        // Skips the \n of a \r\n pair, which would otherwise count as a second line break.
        if (I + 1 < AText.size() && AText[I + 1] == u'\n') ++I;
      } else {
        Out += AText[I];
      }
    }
    AText = std::move(Out);
  }
  return CaseOf(AText, FCharCase);
}

// FText is the UTF-8 copy of FBuffer. Replace, SetBuffer and DoUndo call this after they change
// FBuffer, and a new way to change it must do the same or the two drift apart.
void TCustomEdit::SyncText() {
  FText = WideToUTF8(FBuffer);
  ++FTextVersion;
}

// The common step under user edits and EM_REPLACESEL. It clamps the range to the text, swaps in
// AText and leaves the caret behind it; false means the text was already the same. Saving the undo
// state is the caller's job (see UserEdit), as AUndoable only decides whether the kept state
// survives.
bool TCustomEdit::Replace(Integer AStart, Integer ALength, const WideString& AText, bool AUndoable,
                          TEditSource ASource) {
  const Integer Len = static_cast<Integer>(FBuffer.size());
  AStart = std::clamp(AStart, 0, Len);
  ALength = std::clamp(ALength, 0, Len - AStart);
  // Putting "ab" over "ab" is no change: the caret goes behind it, but the undo text, FModified
  // and Change are left alone.
  if (FBuffer.compare(static_cast<size_t>(AStart), static_cast<size_t>(ALength), AText) == 0) {
    SetSelection(AStart + static_cast<Integer>(AText.size()),
                 AStart + static_cast<Integer>(AText.size()));
    return false;
  }
  if (!AUndoable) {
    // The kept text belongs to the state before this change, so an Undo after it would also throw
    // away what code has put in.
    FCanUndo = false;
    FUndoText.clear();
    FUndoGroup = ugNone;
  }
  FBuffer.replace(static_cast<size_t>(AStart), static_cast<size_t>(ALength), AText);
  // Both ends meet behind the new text: "xyz" put at 3 leaves the caret at 6, whatever length it
  // replaced.
  FAnchor = FCaret = AStart + static_cast<Integer>(AText.size());
  // A negative value means that no column is kept; the next Up or Down measures it afresh in
  // MoveVertically.
  FDesiredX = -1;
  if (ASource == esUser) FModified = true;
  SyncText();
  FLayoutValid = false;
  InvalidateText();
  ScrollCaret();
  // Comes last, so that whatever Change sets off finds buffer, FText and caret in agreement.
  Change();
  return true;
}

// Takes a whole new text from code. The undo state and FModified are reset even when the text is
// the same; caret and scroll position go back to the start only when it differs.
void TCustomEdit::SetBuffer(const WideString& AText) {
  FCanUndo = false;
  FUndoText.clear();
  FUndoGroup = ugNone;
  FModified = false;
  if (AText == FBuffer) return;
  FBuffer = AText;
  FAnchor = FCaret = 0;
  FDesiredX = -1;
  FTopLine = 0;
  FScrollX = 0;
  SyncText();
  FLayoutValid = false;
  InvalidateText();
  ScrollCaret();
  Change();
}

// Must run before FBuffer changes, as it copies the text and selection as they are now. One state
// is kept, so the earlier one is overwritten.
void TCustomEdit::SaveUndo() {
  FUndoText = FBuffer;
  FUndoAnchor = FAnchor;
  FUndoCaret = FCaret;
  FCanUndo = true;
}

// A change the user made: kept for Undo unless it goes on with the running group.
void TCustomEdit::UserEdit(Integer AStart, Integer ALength, const WideString& AText,
                           TUndoGroup AGroup) {
  // A running group goes on only where its last change ended. Typing at 5 leaves FUndoGroupPos at
  // 6, so the next character must go in at 6. A Backspace over 4..5 leaves 4, and the next must
  // end at 4. Deletes stay at the same start. When the group goes on, the state saved at its
  // beginning is kept, so one Undo takes back the whole run.
  bool GoesOn = FCanUndo && AGroup != ugNone && AGroup == FUndoGroup &&
                ((AGroup == ugTyping && ALength == 0 && AStart == FUndoGroupPos) ||
                 (AGroup == ugBackspace && AText.empty() && AStart + ALength == FUndoGroupPos) ||
                 (AGroup == ugDelete && AText.empty() && AStart == FUndoGroupPos));
  WideString OldUndo;
  Integer OldAnchor = FUndoAnchor, OldCaret = FUndoCaret;
  bool OldCan = FCanUndo;
  if (!GoesOn) {
    // Set aside because SaveUndo overwrites it, while only Replace finds out whether the text
    // really changes.
    OldUndo = std::move(FUndoText);
    SaveUndo();
  }
  FUndoGroup = AGroup;
  // Typing moves on behind the inserted text; both kinds of deletion leave the caret at the start
  // of the range.
  FUndoGroupPos = AGroup == ugTyping ? AStart + static_cast<Integer>(AText.size()) : AStart;
  if (!Replace(AStart, ALength, AText, true, esUser) && !GoesOn) {
    // Nothing changed: the previous change stays the one to undo.
    FUndoText = std::move(OldUndo);
    FUndoAnchor = OldAnchor;
    FUndoCaret = OldCaret;
    FCanUndo = OldCan;
    FUndoGroup = ugNone;
  }
}

void TCustomEdit::DoUndo() {
  if (!FCanUndo) return;
  // The length of the text that is about to become the buffer, taken before the swap; the saved
  // positions are clamped to it.
  const Integer Len = static_cast<Integer>(FUndoText.size());
  std::swap(FBuffer, FUndoText);
  // The present selection is kept along with the present text, and FCanUndo stays true, so that
  // the next call brings both back.
  Integer A = FAnchor, C = FCaret;
  FAnchor = std::clamp(FUndoAnchor, 0, Len);
  FCaret = std::clamp(FUndoCaret, 0, Len);
  FUndoAnchor = A;
  FUndoCaret = C;
  // Ends the running group, so the next typed character saves a state of its own instead of
  // joining the change just undone.
  FUndoGroup = ugNone;
  FDesiredX = -1;
  FModified = true;
  SyncText();
  FLayoutValid = false;
  InvalidateText();
  ScrollCaret();
  Change();
}

// Cuts the text to what MaxLength leaves room for; false (with a beep) when nothing fits or the
// control is read-only.
bool TCustomEdit::FitText(WideString& AText) {
  if (FReadOnly) {
    MessageBeep(0);
    return false;
  }
  if (FMaxLength > 0) {
    // The selection will be replaced, so it does not count: with FMaxLength 10, 9 units of text
    // and 3 selected, 6 are kept and there is room for 4.
    Integer Kept = static_cast<Integer>(FBuffer.size()) - std::abs(FCaret - FAnchor);
    Integer Room = std::max(0, FMaxLength - Kept);
    // Empty text passes even with no room left, which lets an empty paste remove the selection.
    if (static_cast<Integer>(AText.size()) > Room) {
      AText.resize(static_cast<size_t>(Room));
      // The cut may fall inside a surrogate pair; the high half left at the end is dropped as
      // well.
      if (!AText.empty() && IsHigh(AText.back())) AText.pop_back();
      if (AText.empty()) {
        MessageBeep(0);
        return false;
      }
    }
  }
  return true;
}

// Replaces the selection, or inserts at the caret when there is none. FitText works on a copy,
// since it may shorten the text.
void TCustomEdit::InsertText(const WideString& AText, TUndoGroup AGroup) {
  WideString T = AText;
  if (!FitText(T)) return;
  Integer S = std::min(FAnchor, FCaret), L = std::abs(FCaret - FAnchor);
  // Typing over a selection is a change of its own, and the character typed after it starts a new
  // group.
  if (L > 0) AGroup = ugNone;
  UserEdit(S, L, T, AGroup);
}

void TCustomEdit::DeleteRange(Integer AStart, Integer AEnd, TUndoGroup AGroup) {
  if (FReadOnly) {
    MessageBeep(0);
    return;
  }
  // The ends may come in either order, so callers can pass FAnchor and FCaret as they are.
  if (AEnd < AStart) std::swap(AStart, AEnd);
  // Leaves before UserEdit, so that an empty range does not disturb the running undo group.
  if (AEnd == AStart) return;
  UserEdit(AStart, AEnd - AStart, WideString(), AGroup);
}

// [SECTION] Selection and words -------------------------------------------------------------------

void TCustomEdit::SetSelection(Integer AAnchor, Integer ACaret) {
  const Integer Len = static_cast<Integer>(FBuffer.size());
  auto Fix = [&](Integer P) {
    P = std::clamp(P, 0, Len);
    // Never between the halves of a surrogate pair.
    if (P > 0 && P < Len && IsLow(FBuffer[static_cast<size_t>(P)]) &&
        IsHigh(FBuffer[static_cast<size_t>(P - 1)]))
      --P;
    return P;
  };
  AAnchor = Fix(AAnchor);
  ACaret = Fix(ACaret);
  // Done before the test for an unchanged selection, so even setting the same selection again ends
  // a run of typing.
  EndUndoGroup();
  if (AAnchor == FAnchor && ACaret == FCaret) {
    ScrollCaret();
    return;
  }
  // The text needs repainting only if a selection was shown or will be; a bare caret move does
  // without.
  bool Repaint = AAnchor != ACaret || FAnchor != FCaret;
  FAnchor = AAnchor;
  FCaret = ACaret;
  if (Repaint) InvalidateText();
  ScrollCaret();
}

// Leaves FDesiredX alone: callers that move sideways reset it first, while Up, Down and paging
// rely on it staying.
void TCustomEdit::MoveCaret(Integer APos, bool AExtend) {
  SetSelection(AExtend ? FAnchor : APos, APos);
}

// Goes to the start of the run before APos, passing white space first: in "ab  cd", 4 gives 0 and
// 6 gives 4. Line breaks count as white space, so it crosses lines.
Integer TCustomEdit::WordLeft(Integer APos) const {
  Integer P = std::clamp(APos, 0, static_cast<Integer>(FBuffer.size()));
  while (P > 0 && ClassOf(FBuffer[static_cast<size_t>(P - 1)]) == ccSpace) --P;
  if (P == 0) return 0;
  TCharClass C = ClassOf(FBuffer[static_cast<size_t>(P - 1)]);
  while (P > 0 && ClassOf(FBuffer[static_cast<size_t>(P - 1)]) == C) --P;
  return P;
}

// Goes to the start of the next run: in "ab  cd", 0 passes "ab" and then the spaces, and gives 4.
// From within white space only the white space is passed.
Integer TCustomEdit::WordRight(Integer APos) const {
  const Integer Len = static_cast<Integer>(FBuffer.size());
  Integer P = std::clamp(APos, 0, Len);
  if (P >= Len) return Len;
  TCharClass C = ClassOf(FBuffer[static_cast<size_t>(P)]);
  if (C != ccSpace)
    while (P < Len && ClassOf(FBuffer[static_cast<size_t>(P)]) == C) ++P;
  while (P < Len && ClassOf(FBuffer[static_cast<size_t>(P)]) == ccSpace) ++P;
  return P;
}

// The run of one class around a position (a password is one word).
void TCustomEdit::WordAt(Integer APos, Integer& AStart, Integer& AEnd) const {
  const Integer Len = static_cast<Integer>(FBuffer.size());
  if (FPasswordChar != 0 || Len == 0) {
    AStart = 0;
    AEnd = Len;
    return;
  }
  Integer P = std::clamp(APos, 0, Len);
  // At the end of the text or on a line break the character before is taken: in "ab\ncd", position
  // 2 gives the word 0..2. Len is above 0 here, so P cannot fall below 0.
  if (P == Len || (FBuffer[static_cast<size_t>(P)] == u'\n' && P > 0)) --P;
  TCharClass C = ClassOf(FBuffer[static_cast<size_t>(P)]);
  AStart = P;
  AEnd = P + 1;
  // A line break is white space to ClassOf, but is shut out here so that a run of spaces stays
  // within its line.
  auto Same = [&](Integer I) {
    Char Ch = FBuffer[static_cast<size_t>(I)];
    return Ch != u'\n' && ClassOf(Ch) == C;
  };
  // A line break stands alone as a run of one unit, as for the second break in "a\n\nb".
  if (FBuffer[static_cast<size_t>(P)] == u'\n') return;
  while (AStart > 0 && Same(AStart - 1)) --AStart;
  while (AEnd < Len && Same(AEnd)) ++AEnd;
}

// The position APos lines up or down from the caret's line, in the column Up and Down keep.
Integer TCustomEdit::MoveVertically(Integer ALines) {
  // FLines is indexed below, so the layout must be current first.
  EnsureLayout();
  Integer Line = LineIndexOf(FCaret);
  // Measured on the first vertical move and then kept, so passing through a short line does not
  // lose the column.
  if (FDesiredX < 0) FDesiredX = XOfPos(FLines[static_cast<size_t>(Line)], FCaret);
  Integer Target = std::clamp(Line + ALines, 0, static_cast<Integer>(FLines.size()) - 1);
  // Already at the first or last line: the caret stays where it is instead of jumping to the kept
  // column.
  if (Target == Line) return FCaret;
  return PosOfX(FLines[static_cast<size_t>(Target)], FDesiredX);
}

// [SECTION] Keys and characters -------------------------------------------------------------------

// The key's editing; false for keys the engine leaves alone.
bool TCustomEdit::HandleKey(Word AKey, TShiftState AShift) {
  const bool Ctrl = AShift.Contains(ssCtrl), Shift = AShift.Contains(ssShift);
  const bool Multi = IsMultiLine();
  const Integer Len = static_cast<Integer>(FBuffer.size());
  // Next and Prev step over one character, two units for a surrogate pair, and stop at the ends of
  // the text.
  auto Next = [&](Integer P) {
    if (P >= Len) return Len;
    return (IsHigh(FBuffer[static_cast<size_t>(P)]) && P + 1 < Len) ? P + 2 : P + 1;
  };
  auto Prev = [&](Integer P) {
    if (P <= 0) return 0;
    return (P >= 2 && IsLow(FBuffer[static_cast<size_t>(P - 1)]) &&
            IsHigh(FBuffer[static_cast<size_t>(P - 2)]))
               ? P - 2
               : P - 1;
  };
  switch (AKey) {
    case VK_UP:
    case VK_DOWN:
      // In a single line, Up and Down fall through and act as Left and Right.
      if (Multi) {
        MoveCaret(MoveVertically(AKey == VK_UP ? -1 : 1), Shift);
        return true;
      }
      [[fallthrough]];
    case VK_LEFT:
    case VK_RIGHT: {
      const bool Forward = AKey == VK_RIGHT || AKey == VK_DOWN;
      Integer P;
      // Ctrl goes by words. Without Shift, a selection first collapses to its edge: with 2..5
      // selected, Left gives 2 and Right gives 5. Otherwise the caret moves one character.
      if (Ctrl)
        P = Forward ? WordRight(FCaret) : WordLeft(FCaret);
      else if (!Shift && FAnchor != FCaret)
        P = Forward ? std::max(FAnchor, FCaret) : std::min(FAnchor, FCaret);
      else
        P = Forward ? Next(FCaret) : Prev(FCaret);
      FDesiredX = -1;
      MoveCaret(P, Shift);
      return true;
    }
    case VK_PRIOR:
    case VK_NEXT:
      if (!Multi) return false;
      {
        // A page is one line less than what is visible, so a line of the old page stays in view:
        // 10 visible lines move by 9. It is at least 1, so that a very low control still moves.
        Integer Page = std::max(1, VisibleLineCount() - 1);
        if (AKey == VK_PRIOR) Page = -Page;
        Integer Target = MoveVertically(Page);
        // The view moves by the page before the caret does, so the caret keeps roughly its row;
        // MoveCaret's ScrollCaret then has the last word.
        ScrollTo(FTopLine + Page, FScrollX);
        MoveCaret(Target, Shift);
      }
      return true;
    case VK_HOME:
    case VK_END: {
      Integer P;
      if (Ctrl || !Multi) {
        P = AKey == VK_HOME ? 0 : Len;
      } else {
        EnsureLayout();
        const TLine& L = FLines[static_cast<size_t>(LineIndexOf(FCaret))];
        P = L.Start;
        if (AKey == VK_END) {
          P = L.Start + L.Length;
          // A wrapped line ends before its last space: its end is the next line's start.
          if (!L.ParaEnd && L.Length > 0) P = Prev(P);
        }
      }
      FDesiredX = -1;
      MoveCaret(P, Shift);
      return true;
    }
    case VK_DELETE:
      if (Shift) {
        DoCut();
      } else if (FAnchor != FCaret) {
        DeleteRange(FAnchor, FCaret, ugNone);
      } else if (FCaret < Len) {
        // ugDelete makes a row of Deletes one undo step, while removing a selection above stands
        // alone.
        DeleteRange(FCaret, Ctrl ? WordRight(FCaret) : Next(FCaret), ugDelete);
      }
      return true;
    case VK_INSERT:
      if (Shift)
        DoPaste();
      else if (Ctrl)
        DoCopy();
      else
        return false;
      return true;
    case VK_ESCAPE:
      // A memo that wants every key still lets Escape reach a cancel button.
      if (Multi && (DialogCode() & DLGC_WANTALLKEYS)) {
        ForwardDialogKey(VK_ESCAPE);
        return true;
      }
      return false;
    case VK_TAB:
      // Ctrl+Tab puts a tab into a memo that leaves Tab to the form.
      if (Multi && Ctrl && !WantsTabs() && !AShift.Contains(ssAlt)) {
        InsertText(WideString(1, u'\t'), ugTyping);
        return true;
      }
      return false;
    default:
      return false;
  }
}

// Hands the key to the form or, where there is none, to the topmost parent.
void TCustomEdit::ForwardDialogKey(Word AKey) {
  TWinControl* Scope = GetParentForm(this);
  if (!Scope) {
    Scope = this;
    while (Scope->GetParent()) Scope = Scope->GetParent();
  }
  // With neither form nor parent, Scope is this control itself, and the key is not sent back to
  // it.
  if (Scope != this) Scope->Perform(CM_DIALOGKEY, AKey, 0);
}

void TCustomEdit::HandleChar(Char AChar) {
  const bool Multi = IsMultiLine();
  switch (AChar) {
    case 0x01:  // Ctrl+A
      SelectAll();
      return;
    case 0x03:  // Ctrl+C
      DoCopy();
      return;
    case 0x16:  // Ctrl+V
      DoPaste();
      return;
    case 0x18:  // Ctrl+X
      DoCut();
      return;
    case 0x1A:  // Ctrl+Z
      // DoUndo itself does not look at FReadOnly, so the key tests it here.
      if (FReadOnly)
        MessageBeep(0);
      else
        DoUndo();
      return;
    case u'\b':
    case 0x7F: {  // Backspace, Ctrl+Backspace
      if (FAnchor != FCaret) {
        DeleteRange(FAnchor, FCaret, ugNone);
      } else if (FCaret > 0) {
        // Plain Backspace takes one character, both units of a surrogate pair; Ctrl+Backspace
        // takes everything back to WordLeft.
        Integer From = FCaret - 1;
        if (AChar == 0x7F)
          From = WordLeft(FCaret);
        else if (From > 0 && IsLow(FBuffer[static_cast<size_t>(From)]) &&
                 IsHigh(FBuffer[static_cast<size_t>(From - 1)]))
          --From;
        DeleteRange(From, FCaret, ugBackspace);
      }
      return;
    }
    case u'\r':  // Enter
      // With ugNone a line break is an undo step of its own and parts the typing before it from
      // the typing after.
      if (Multi && WantsReturns()) InsertText(WideString(1, u'\n'), ugNone);
      return;
    case u'\n':  // Ctrl+Enter
      if (Multi) InsertText(WideString(1, u'\n'), ugNone);
      return;
    case u'\t':
      if (Multi && WantsTabs()) InsertText(WideString(1, u'\t'), ugTyping);
      return;
    default:
      break;
  }
  // The control characters not handled above are dropped rather than inserted.
  if (AChar < 0x20) return;
  WideString T;
  // A character above U+FFFF arrives as two calls. The high half waits in FPendingHigh until the
  // low half completes it; a low half with none waiting is dropped.
  if (IsHigh(AChar)) {
    FPendingHigh = AChar;
    return;
  }
  if (IsLow(AChar)) {
    if (!FPendingHigh) return;
    T = {FPendingHigh, AChar};
  } else {
    T = WideString(1, AChar);
  }
  // Also cleared by an ordinary character, so a high half left waiting is not joined to a later
  // low one.
  FPendingHigh = 0;
  if (FNumbersOnly && !(AChar >= u'0' && AChar <= u'9')) {
    MessageBeep(0);
    return;
  }
  InsertText(NormaliseText(T), ugTyping);
}

// [SECTION] Mouse ---------------------------------------------------------------------------------

void TCustomEdit::MouseSelect(TPoint APoint, bool AExtend) {
  // The click sets a new column, so the one kept for Up and Down is given up.
  FDesiredX = -1;
  MoveCaret(PointToPos(APoint), AExtend);
}

// [SECTION] Clipboard -----------------------------------------------------------------------------

void TCustomEdit::DoCopy() {
  // A password does not go to the clipboard, and without a selection the clipboard keeps what it
  // has.
  if (FPasswordChar != 0 || FAnchor == FCaret) return;
  Integer S = std::min(FAnchor, FCaret), L = std::abs(FCaret - FAnchor);
  PutClipboardText(FHandle, FBuffer.substr(static_cast<size_t>(S), static_cast<size_t>(L)));
}

void TCustomEdit::DoCut() {
  if (FPasswordChar != 0 || FAnchor == FCaret) return;
  if (FReadOnly) {
    MessageBeep(0);
    return;
  }
  // The copy must come first, as the deletion takes the selection away.
  DoCopy();
  DeleteRange(FAnchor, FCaret, ugNone);
}

void TCustomEdit::DoPaste() {
  WideString T;
  if (!GetClipboardText(FHandle, T)) return;
  if (IsMultiLine()) {
    T = NormaliseText(T);
  } else {
    // A single line takes the clipboard's text up to its first line break.
    size_t Break = T.find_first_of(u"\r\n");
    // "one\r\ntwo" pastes as "one".
    if (Break != WideString::npos) T.resize(Break);
    T = NormaliseText(T);
  }
  // An empty text still goes on when there is a selection, and InsertText then removes it.
  if (T.empty() && FAnchor == FCaret) return;
  // All or nothing: "12a" is refused as a whole, not reduced to its digits.
  if (FNumbersOnly &&
      std::any_of(T.begin(), T.end(), [](Char C) { return C < u'0' || C > u'9'; })) {
    MessageBeep(0);
    return;
  }
  InsertText(T, ugNone);
}

void TCustomEdit::DoClear() {
  if (FAnchor == FCaret) return;
  DeleteRange(FAnchor, FCaret, ugNone);
}

// The edit menu: the commands' states as the text allows them, the chosen command run at once.
void TCustomEdit::ShowEditMenu(TPoint AScreenPos) {
  // Numbering starts at 1 because TrackPopupMenu returns 0 when the menu is closed without a
  // choice.
  enum { cmUndo = 1, cmCut, cmCopy, cmPaste, cmDelete, cmSelectAll };
  if (!Focused() && CanFocus()) {
    FFocusByMouse = true;
    SetFocus();
    FFocusByMouse = false;
  }
  const bool Sel = FAnchor != FCaret;
  const bool Hidden = FPasswordChar != 0;
  // The same two formats that GetClipboardText can read.
  const bool Text =
      IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
  auto State = [](bool AEnabled) { return MF_STRING | (AEnabled ? 0u : MF_GRAYED); };
  HMENU Menu = CreatePopupMenu();
  if (!Menu) return;
  AppendMenu(Menu, State(FCanUndo && !FReadOnly), cmUndo, "&Undo");
  AppendMenu(Menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(Menu, State(Sel && !FReadOnly && !Hidden), cmCut, "Cu&t");
  AppendMenu(Menu, State(Sel && !Hidden), cmCopy, "&Copy");
  AppendMenu(Menu, State(Text && !FReadOnly), cmPaste, "&Paste");
  AppendMenu(Menu, State(Sel && !FReadOnly), cmDelete, "&Delete");
  AppendMenu(Menu, MF_SEPARATOR, 0, nullptr);
  // Greyed when all is selected already, and also for an empty text, where 0 < 0 fails.
  AppendMenu(Menu, State(std::abs(FCaret - FAnchor) < static_cast<Integer>(FBuffer.size())),
             cmSelectAll, "Select &All");
  // TPM_RETURNCMD gives the choice back as the result instead of posting a command message, so it
  // can be run below.
  const int Command = TrackPopupMenu(Menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                     AScreenPos.x, AScreenPos.y, 0, FHandle, nullptr);
  DestroyMenu(Menu);
  switch (Command) {
    case cmUndo:
      DoUndo();
      break;
    case cmCut:
      DoCut();
      break;
    case cmCopy:
      DoCopy();
      break;
    case cmPaste:
      DoPaste();
      break;
    case cmDelete:
      DoClear();
      break;
    case cmSelectAll:
      SetSelection(0, static_cast<Integer>(FBuffer.size()));
      break;
    default:
      break;
  }
}

// [SECTION] Edit messages -------------------------------------------------------------------------

void TCustomEdit::HandleEditMessage(TMessage& Message) {
  const Integer Len = static_cast<Integer>(FBuffer.size());
  const Integer SelS = std::min(FAnchor, FCaret), SelE = std::max(FAnchor, FCaret);
  auto Line = [&](WPARAM AValue) {
    // -1 (all bits) is the caret's line.
    Integer L = static_cast<Integer>(static_cast<intptr_t>(AValue));
    return L < 0 ? LineFromPos(FCaret) : L;
  };
  // The result for messages that set none of their own, including those not known here.
  Message.Result = 0;
  switch (Message.Msg) {
    case WM_CUT:
      DoCut();
      return;
    case WM_COPY:
      DoCopy();
      return;
    case WM_PASTE:
      DoPaste();
      return;
    case WM_CLEAR:
      DoClear();
      return;
    case WM_UNDO:
    case EM_UNDO:
      Message.Result = FCanUndo ? TRUE : FALSE;
      DoUndo();
      return;
    case EM_GETSEL:
      // The two pointers are optional and receive the full positions.
      if (Message.WParam) *reinterpret_cast<DWORD*>(Message.WParam) = static_cast<DWORD>(SelS);
      if (Message.LParam) *reinterpret_cast<DWORD*>(Message.LParam) = static_cast<DWORD>(SelE);
      // The packed result has 16 bits for each end, so larger positions are capped: 70000 is
      // reported as 65535.
      Message.Result = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min(SelS, 0xFFFF)),
                                                     static_cast<WORD>(std::min(SelE, 0xFFFF))));
      return;
    case EM_SETSEL: {
      Integer S = static_cast<Integer>(static_cast<intptr_t>(Message.WParam));
      Integer E = static_cast<Integer>(static_cast<intptr_t>(Message.LParam));
      // A start of -1 drops the selection and leaves the caret where it is.
      if (S < 0) {
        SetSelection(FCaret, FCaret);
        return;
      }
      // An end of -1 stands for the end of the text, so 0 and -1 select everything.
      if (E < 0) E = Len;
      FDesiredX = -1;
      SetSelection(S, E);
      return;
    }
    case EM_REPLACESEL: {
      const char* Text = reinterpret_cast<const char*>(Message.LParam);
      // The message carries UTF-8; a null pointer counts as empty text and so deletes the
      // selection.
      WideString T = NormaliseText(UTF8ToWide(Text ? Text : ""));
      // The same sum as in FitText, but without a beep or a read-only test, as the message comes
      // from code.
      if (FMaxLength > 0) {
        Integer Room = std::max(0, FMaxLength - (Len - (SelE - SelS)));
        if (static_cast<Integer>(T.size()) > Room) T.resize(static_cast<size_t>(Room));
      }
      // WParam tells whether the change can be undone. If so it goes through UserEdit, which saves
      // the state and sets FModified; otherwise Replace empties the undo buffer and leaves
      // FModified alone.
      if (Message.WParam)
        UserEdit(SelS, SelE - SelS, T, ugNone);
      else
        Replace(SelS, SelE - SelS, T, false, esCode);
      return;
    }
    case EM_CANUNDO:
      Message.Result = FCanUndo ? TRUE : FALSE;
      return;
    case EM_EMPTYUNDOBUFFER:
      FCanUndo = false;
      FUndoText.clear();
      FUndoGroup = ugNone;
      return;
    case EM_LIMITTEXT:
      SetMaxLength(static_cast<Integer>(Message.WParam));
      return;
    case EM_GETLIMITTEXT:
      // No limit is reported as a very large number, since a 0 would read as no room at all.
      Message.Result = FMaxLength > 0 ? FMaxLength : 0x7FFFFFFE;
      return;
    case EM_SETREADONLY:
      SetReadOnly(Message.WParam != 0);
      Message.Result = TRUE;
      return;
    case EM_SETPASSWORDCHAR:
      SetPasswordChar(static_cast<Char>(Message.WParam));
      return;
    case EM_GETPASSWORDCHAR:
      Message.Result = FPasswordChar;
      return;
    case EM_GETMODIFY:
      Message.Result = FModified ? TRUE : FALSE;
      return;
    case EM_SETMODIFY:
      FModified = Message.WParam != 0;
      return;
    case EM_GETLINECOUNT:
      Message.Result = GetLineCount();
      return;
    case EM_LINEINDEX: {
      Integer L = Line(Message.WParam);
      // A line past the last gives -1, which cannot be mistaken for a position.
      Message.Result = L < GetLineCount() ? LineStart(L) : -1;
      return;
    }
    case EM_LINELENGTH: {
      Integer P = static_cast<Integer>(static_cast<intptr_t>(Message.WParam));
      // WParam is a character position, not a line number; the result is the length of the line
      // that holds it.
      Message.Result = LineLength(LineFromPos(P < 0 ? FCaret : P));
      return;
    }
    case EM_LINEFROMCHAR: {
      Integer P = static_cast<Integer>(static_cast<intptr_t>(Message.WParam));
      Message.Result = LineFromPos(P < 0 ? FCaret : P);
      return;
    }
    case EM_GETLINE: {
      Integer L = static_cast<Integer>(Message.WParam);
      auto* Buffer = reinterpret_cast<char*>(Message.LParam);
      if (!Buffer || L < 0 || L >= GetLineCount()) return;
      WORD Size = 0;
      // The caller puts the buffer's size into its first word, which must be read before the text
      // overwrites it. memcpy makes no demand on the buffer's alignment.
      std::memcpy(&Size, Buffer, sizeof(Size));
      String U = WideToUTF8(
          FBuffer.substr(static_cast<size_t>(LineStart(L)), static_cast<size_t>(LineLength(L))));
      size_t N = std::min<size_t>(U.size(), Size);
      // No closing zero is written, so the caller must go by the count in Result, which is in
      // bytes of UTF-8.
      std::memcpy(Buffer, U.data(), N);
      Message.Result = static_cast<LRESULT>(N);
      return;
    }
    case EM_GETFIRSTVISIBLELINE:
      Message.Result = FTopLine;
      return;
    case EM_LINESCROLL:
      EnsureLayout();
      // LParam counts lines and WParam counts characters, the latter turned into a distance by the
      // average width, taken as at least 1.
      ScrollTo(FTopLine + static_cast<Integer>(Message.LParam),
               FScrollX + static_cast<Integer>(static_cast<intptr_t>(Message.WParam)) *
                              std::max(1, FAveCharWidth));
      Message.Result = TRUE;
      return;
    case EM_SCROLL: {
      Integer Lines = 0;
      switch (Message.WParam) {
        case SB_LINEUP:
          Lines = -1;
          break;
        case SB_LINEDOWN:
          Lines = 1;
          break;
        case SB_PAGEUP:
          Lines = -std::max(1, VisibleLineCount() - 1);
          break;
        case SB_PAGEDOWN:
          Lines = std::max(1, VisibleLineCount() - 1);
          break;
        default:
          break;
      }
      // ScrollTo may not go the whole way, so the result is worked out from how far FTopLine
      // really moved.
      Integer Old = FTopLine;
      ScrollTo(FTopLine + Lines, FScrollX);
      Message.Result = MAKELONG(static_cast<WORD>(FTopLine - Old), TRUE);
      return;
    }
    case EM_SCROLLCARET:
      ScrollCaret();
      return;
    case EM_POSFROMCHAR: {
      TPoint P = PosToPoint(static_cast<Integer>(Message.WParam));
      Message.Result = MAKELONG(static_cast<WORD>(P.x), static_cast<WORD>(P.y));
      return;
    }
    case EM_CHARFROMPOS: {
      // The coordinates are signed 16-bit values: without the SmallInt cast, a point at -1 would
      // come out as 65535.
      TPoint P = Point(static_cast<SmallInt>(LOWORD(static_cast<uintptr_t>(Message.LParam))),
                       static_cast<SmallInt>(HIWORD(static_cast<uintptr_t>(Message.LParam))));
      Integer Pos = PointToPos(P);
      // The position goes into the low word and its line into the high word, 16 bits each.
      Message.Result = MAKELONG(static_cast<WORD>(Pos), static_cast<WORD>(LineFromPos(Pos)));
      return;
    }
    case EM_GETRECT:
      if (Message.LParam) *reinterpret_cast<RECT*>(Message.LParam) = TextRect();
      return;
    default:
      return;
  }
}
