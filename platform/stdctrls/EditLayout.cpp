// The edit's layout and painting: measuring the text, breaking a memo's paragraphs into lines,
// positions and points, scrolling the caret into view, and painting the text, the selection and
// the themed frame.
//
// Each paragraph (the text between line breaks; an edit's whole text) is measured once into the
// extent of every position from its start; the extents are kept by paragraph text, so a change
// measures only the paragraphs it touched. A tab advances to the next multiple of eight average
// character widths. Word wrapping breaks after spaces (they stay at the end of their line), and
// inside a word only when it is wider than the line.
//
// [SECTION] Helpers
// [SECTION] Metrics and measuring
// [SECTION] Lines
// [SECTION] Positions and points
// [SECTION] Scrolling and the caret
// [SECTION] Painting

#include "stdctrls/Edit.h"

#include <algorithm>

// [SECTION] Helpers -------------------------------------------------------------------------------

namespace {

bool IsHigh(Char C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLow(Char C) { return C >= 0xDC00 && C <= 0xDFFF; }
bool IsBreakSpace(Char C) { return C == u' ' || C == u'\t' || C == 0x3000; }

// The longest run measured in one call: the window system measures every prefix of a run.
constexpr size_t MeasureChunk = 64;

// A context for measuring with a font (a memory context: no window is needed).
class TMeasureDC {
 public:
  explicit TMeasureDC(TFont* AFont) {
    FDC = CreateCompatibleDC(nullptr);
    if (FDC) FOld = SelectObject(FDC, AFont->GetHandle());
  }
  ~TMeasureDC() {
    if (FDC) {
      SelectObject(FDC, FOld);
      DeleteDC(FDC);
    }
  }
  TMeasureDC(const TMeasureDC&) = delete;
  TMeasureDC& operator=(const TMeasureDC&) = delete;
  HDC Handle() const { return FDC; }

 private:
  HDC FDC = nullptr;
  HGDIOBJ FOld = nullptr;
};

}  // namespace

// [SECTION] Metrics and measuring -----------------------------------------------------------------

Integer TCustomEdit::GetLineHeight() {
  if (FLineHeight <= 0) {
    TMeasureDC DC(FFont);
    TEXTMETRIC TM;
    if (DC.Handle() && GetTextMetrics(DC.Handle(), &TM)) {
      FLineHeight = std::max<Integer>(1, TM.tmHeight);
      FAveCharWidth = std::max<Integer>(1, TM.tmAveCharWidth);
    } else {
      FLineHeight = 13;
      FAveCharWidth = 5;
    }
  }
  return FLineHeight;
}

// AX[i]: the extent of the first i units of AText (the same for both halves of a pair).
void TCustomEdit::MeasureInto(HDC DC, const WideString& AText, std::vector<Integer>& AX) {
  const size_t N = AText.size();
  AX.assign(N + 1, 0);
  const bool Tabs = IsMultiLine();
  const Integer TabWidth = std::max(1, 8 * FAveCharWidth);
  Integer X = 0;
  size_t I = 0;
  std::vector<int> Dx;
  while (I < N) {
    if (Tabs && AText[I] == u'\t') {
      X = (X / TabWidth + 1) * TabWidth;
      AX[++I] = X;
      continue;
    }
    size_t J = I;
    while (J < N && J - I < MeasureChunk && !(Tabs && AText[J] == u'\t')) ++J;
    // Keep a pair in one chunk.
    if (J < N && J > I + 1 && IsLow(AText[J]) && IsHigh(AText[J - 1])) --J;
    String U = WideToUTF8(AText.substr(I, J - I));
    Dx.assign(J - I, 0);
    SIZE Size;
    GetTextExtentExPoint(DC, U.data(), static_cast<int>(U.size()), -1, nullptr, Dx.data(), &Size);
    size_t K = 0;
    for (size_t P = I; P < J;) {
      const int Advance = Dx[std::min(K++, Dx.size() - 1)];
      if (IsHigh(AText[P]) && P + 1 < J && IsLow(AText[P + 1])) {
        AX[P + 1] = AX[P + 2] = X + Advance;
        P += 2;
      } else {
        AX[P + 1] = X + Advance;
        ++P;
      }
    }
    X = AX[J];
    I = J;
  }
}

const std::vector<Integer>& TCustomEdit::ParaExtents(
    HDC DC, const WideString& APara, std::unordered_map<WideString, std::vector<Integer>>& ANext) {
  if (auto It = ANext.find(APara); It != ANext.end()) return It->second;
  auto Node = FMeasured.extract(APara);
  if (!Node.empty()) return ANext.insert(std::move(Node)).position->second;
  std::vector<Integer> X;
  MeasureInto(DC, APara, X);
  return ANext.emplace(APara, std::move(X)).first->second;
}

// [SECTION] Lines ---------------------------------------------------------------------------------

TRect TCustomEdit::TextRect() {
  TRect R = GetClientRect();
  TRect T = R;
  T.left += 2;
  T.right = std::max(T.left, T.right - 2);
  if (IsMultiLine()) {
    T.top += 1;
  } else {
    // One line sits in the middle of an edit of its automatic height and keeps near the top of
    // a taller one.
    T.top += std::clamp((R.Height() - GetLineHeight()) / 2, 0, 2);
  }
  return T;
}

void TCustomEdit::EnsureLayout() {
  if (FLayoutValid && (!WrapsLines() || FLayoutWidth == TextRect().Width())) return;
  BuildLayout();
}

void TCustomEdit::BuildLayout() {
  GetLineHeight();
  TMeasureDC DC(FFont);
  std::unordered_map<WideString, std::vector<Integer>> Next;
  FLines.clear();
  FParaX.clear();
  FMaxWidth = 0;
  const Integer W = TextRect().Width();
  FLayoutWidth = W;
  if (FPasswordChar != 0) {
    // Every character shows as the password character: equal steps, nothing cached by text.
    SIZE S{};
    String Mask = WideToUTF8(WideString(1, FPasswordChar));
    GetTextExtentPoint32(DC.Handle(), Mask.data(), static_cast<int>(Mask.size()), &S);
    FMaskX.resize(FBuffer.size() + 1);
    for (size_t I = 0; I < FMaskX.size(); ++I) FMaskX[I] = static_cast<Integer>(I) * S.cx;
  } else {
    FMaskX.clear();
  }

  auto AddPara = [&](Integer AStart, Integer AEnd) {
    const Integer N = AEnd - AStart;
    const std::vector<Integer>* Xp =
        FPasswordChar != 0
            ? &FMaskX
            : &ParaExtents(DC.Handle(),
                           FBuffer.substr(static_cast<size_t>(AStart), static_cast<size_t>(N)),
                           Next);
    const std::vector<Integer>& X = *Xp;
    const Integer Base = FPasswordChar != 0 ? AStart : 0;
    const Integer Para = static_cast<Integer>(FParaX.size());
    FParaX.push_back(Xp);
    auto At = [&](Integer I) { return X[static_cast<size_t>(Base + I)]; };
    auto Emit = [&](Integer A, Integer B, bool AEnd) {
      Integer Visible = B;
      if (!AEnd)
        while (Visible > A && IsBreakSpace(FBuffer[static_cast<size_t>(AStart + Visible - 1)]))
          --Visible;
      TLine L;
      L.Start = AStart + A;
      L.Length = B - A;
      L.Para = Para;
      L.ParaStart = AStart - Base;
      L.XBase = At(A);
      L.Width = At(Visible) - At(A);
      L.ParaEnd = AEnd;
      FMaxWidth = std::max(FMaxWidth, At(B) - At(A));
      FLines.push_back(L);
    };
    if (!WrapsLines() || W <= 0) {
      Emit(0, N, true);
      return;
    }
    const Char* P = FBuffer.data() + AStart;
    Integer S = 0;
    while (true) {
      if (At(N) - At(S) <= W) {
        Emit(S, N, true);
        return;
      }
      // The last position that still fits, at least one character on.
      Integer E = S + 1;
      {
        Integer Lo = S + 1, Hi = N;
        while (Lo <= Hi) {
          Integer Mid = (Lo + Hi) / 2;
          if (At(Mid) - At(S) <= W) {
            E = Mid;
            Lo = Mid + 1;
          } else {
            Hi = Mid - 1;
          }
        }
      }
      if (E < N && IsLow(P[E]) && IsHigh(P[E - 1])) E = E - 1 > S ? E - 1 : E + 1;
      Integer B;
      if (E < N && IsBreakSpace(P[E])) {
        // Spaces after the last word that fits hang at the end of the line.
        B = E;
        while (B < N && IsBreakSpace(P[B])) ++B;
      } else {
        B = E;
        while (B > S && !IsBreakSpace(P[B - 1])) --B;
        if (B == S) B = E;
      }
      Emit(S, B, B == N);
      if (B == N) return;
      S = B;
    }
  };

  const Integer Len = static_cast<Integer>(FBuffer.size());
  if (!IsMultiLine()) {
    AddPara(0, Len);
  } else {
    Integer Start = 0;
    for (Integer I = 0; I < Len; ++I)
      if (FBuffer[static_cast<size_t>(I)] == u'\n') {
        AddPara(Start, I);
        Start = I + 1;
      }
    AddPara(Start, Len);
  }
  FMeasured = std::move(Next);
  FLayoutValid = true;
  ClampScroll();
}

Integer TCustomEdit::GetLineCount() {
  EnsureLayout();
  return static_cast<Integer>(FLines.size());
}

Integer TCustomEdit::LineStart(Integer ALine) {
  EnsureLayout();
  if (ALine < 0 || ALine >= static_cast<Integer>(FLines.size())) return -1;
  return FLines[static_cast<size_t>(ALine)].Start;
}

Integer TCustomEdit::LineLength(Integer ALine) {
  EnsureLayout();
  if (ALine < 0 || ALine >= static_cast<Integer>(FLines.size())) return 0;
  return FLines[static_cast<size_t>(ALine)].Length;
}

Integer TCustomEdit::LineFromPos(Integer APos) {
  EnsureLayout();
  return LineIndexOf(APos);
}

// The last line starting at or before the position: at a wrap the position belongs to the next
// line, at a line break to the line before it.
Integer TCustomEdit::LineIndexOf(Integer APos) {
  auto It = std::upper_bound(FLines.begin(), FLines.end(), APos,
                             [](Integer P, const TLine& L) { return P < L.Start; });
  return std::max<Integer>(0, static_cast<Integer>(It - FLines.begin()) - 1);
}

Integer TCustomEdit::VisibleLineCount() {
  return std::max<Integer>(1, TextRect().Height() / GetLineHeight());
}

Integer TCustomEdit::MaxLineWidth() {
  EnsureLayout();
  return FMaxWidth;
}

// [SECTION] Positions and points ------------------------------------------------------------------

// Where the line's text starts inside the text rectangle.
Integer TCustomEdit::LineOffset(const TLine& ALine) {
  const Integer W = TextRect().Width();
  switch (FAlignment) {
    case taCenter:
      return std::max(0, (W - ALine.Width) / 2);
    case taRightJustify:
      return std::max(0, W - ALine.Width - 1);
    default:
      return 0;
  }
}

Integer TCustomEdit::XOfPos(const TLine& ALine, Integer APos) {
  APos = std::clamp(APos, ALine.Start, ALine.Start + ALine.Length);
  const std::vector<Integer>& X = *FParaX[static_cast<size_t>(ALine.Para)];
  return X[static_cast<size_t>(APos - ALine.ParaStart)] - ALine.XBase + LineOffset(ALine);
}

Integer TCustomEdit::PosOfX(const TLine& ALine, Integer AX) {
  const std::vector<Integer>& X = *FParaX[static_cast<size_t>(ALine.Para)];
  const Integer XR = AX - LineOffset(ALine) + ALine.XBase;
  const Integer A = ALine.Start - ALine.ParaStart;
  Integer B = A + ALine.Length;
  // The end of a wrapped line is the start of the next one.
  if (!ALine.ParaEnd && ALine.Length > 0) --B;
  auto It = std::lower_bound(X.begin() + A, X.begin() + B + 1, XR);
  Integer I = static_cast<Integer>(It - X.begin());
  if (I > B)
    I = B;
  else if (I > A && XR - X[static_cast<size_t>(I - 1)] < X[static_cast<size_t>(I)] - XR)
    --I;
  Integer Pos = ALine.ParaStart + I;
  if (Pos > 0 && Pos < static_cast<Integer>(FBuffer.size()) &&
      IsLow(FBuffer[static_cast<size_t>(Pos)]) && IsHigh(FBuffer[static_cast<size_t>(Pos - 1)]))
    --Pos;
  return Pos;
}

TPoint TCustomEdit::PosToPoint(Integer APos) {
  EnsureLayout();
  APos = std::clamp(APos, 0, static_cast<Integer>(FBuffer.size()));
  const Integer Line = LineIndexOf(APos);
  const TRect T = TextRect();
  return Point(T.left + XOfPos(FLines[static_cast<size_t>(Line)], APos) - FScrollX,
               T.top + (Line - FTopLine) * GetLineHeight());
}

Integer TCustomEdit::PointToPos(TPoint APoint) {
  EnsureLayout();
  const TRect T = TextRect();
  Integer Line = 0;
  if (IsMultiLine()) {
    Integer DY = APoint.y - T.top;
    Integer Rows =
        DY >= 0 ? DY / GetLineHeight() : -((-DY + GetLineHeight() - 1) / GetLineHeight());
    Line = std::clamp(FTopLine + Rows, 0, static_cast<Integer>(FLines.size()) - 1);
  }
  return PosOfX(FLines[static_cast<size_t>(Line)], APoint.x - T.left + FScrollX);
}

// [SECTION] Scrolling and the caret ---------------------------------------------------------------

void TCustomEdit::ClampScroll() {
  const TRect T = TextRect();
  const Integer MaxX = WrapsLines() ? 0 : std::max(0, FMaxWidth + 1 - T.Width());
  FScrollX = std::clamp(FScrollX, 0, MaxX);
  const Integer MaxTop =
      std::max(0, static_cast<Integer>(FLines.size()) - (IsMultiLine() ? VisibleLineCount() : 1));
  FTopLine = std::clamp(FTopLine, 0, MaxTop);
}

void TCustomEdit::ScrollCaret() {
  // Without a window the layout waits until it is needed.
  if (!FHandle) return;
  EnsureLayout();
  const Integer OldTop = FTopLine, OldX = FScrollX;
  const Integer Line = LineIndexOf(FCaret);
  if (IsMultiLine()) {
    const Integer Visible = VisibleLineCount();
    if (Line < FTopLine) FTopLine = Line;
    if (Line >= FTopLine + Visible) FTopLine = Line - Visible + 1;
  }
  if (!WrapsLines()) {
    // The window system's edits jump a quarter of the width when the caret leaves the view.
    const Integer W = TextRect().Width();
    const Integer X = XOfPos(FLines[static_cast<size_t>(Line)], FCaret);
    if (X < FScrollX) FScrollX = X - W / 4;
    if (X >= FScrollX + W) FScrollX = X - W + 1 + W / 4;
  }
  ClampScroll();
  if (FTopLine != OldTop || FScrollX != OldX) InvalidateText();
  UpdateCaret();
  UpdateScrollBars();
}

void TCustomEdit::ScrollTo(Integer ATopLine, Integer AScrollX) {
  EnsureLayout();
  const Integer OldTop = FTopLine, OldX = FScrollX;
  FTopLine = ATopLine;
  FScrollX = AScrollX;
  ClampScroll();
  if (FTopLine == OldTop && FScrollX == OldX) return;
  InvalidateText();
  UpdateCaret();
  UpdateScrollBars();
}

void TCustomEdit::LayoutChanged() {
  FLayoutValid = false;
  InvalidateText();
  if (HandleAllocated()) ScrollCaret();
}

void TCustomEdit::InvalidateText() {
  if (FHandle) InvalidateRect(FHandle, nullptr, FALSE);
}

bool TCustomEdit::SelectionShown() const {
  return FAnchor != FCaret && (!FHideSelection || (FHandle && ::GetFocus() == FHandle));
}

// The caret shows at the moving end while nothing is selected and its line is in view.
void TCustomEdit::UpdateCaret() {
  if (!FCaretMade || !FHandle) return;
  const TPoint P = PosToPoint(FCaret);
  SetCaretPos(P.x, P.y);
  const TRect C = GetClientRect();
  const bool Show = FAnchor == FCaret && P.y + GetLineHeight() > C.top && P.y < C.bottom;
  if (Show != FCaretShown) {
    Show ? ShowCaret(FHandle) : HideCaret(FHandle);
    FCaretShown = Show;
  }
}

// [SECTION] Painting ------------------------------------------------------------------------------

void TCustomEdit::PaintWindow(HDC DC) {
  if (!FCanvas) return;
  TCanvasPaintScope Painting(FCanvas, DC);
  EnsureLayout();
  const TRect Client = GetClientRect();
  const bool Enabled = GetEnabled() || IsDesigning();
  TCanvas* C = FCanvas;
  C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(Enabled || FColor != clWindow ? FColor : clBtnFace);
  C->FillRect(Client);
  C->SetFont(FFont);
  if (!Enabled) C->GetFont()->SetColor(clGrayText);
  const TRect T = TextRect();
  IntersectClipRect(DC, T.left, Client.top, T.right, Client.bottom);
  const Integer LH = GetLineHeight();
  if (FBuffer.empty() && !FTextHint.empty() && !(FHandle && ::GetFocus() == FHandle)) {
    C->GetBrush()->SetStyle(bsClear);
    C->GetFont()->SetColor(clGrayText);
    C->TextOut(T.left, T.top, FTextHint);
  } else {
    const bool Show = Enabled && SelectionShown();
    const Integer S = std::min(FAnchor, FCaret), E = std::max(FAnchor, FCaret);
    const Integer Last =
        std::min<Integer>(static_cast<Integer>(FLines.size()), FTopLine + VisibleLineCount() + 1);
    for (Integer I = FTopLine; I < Last; ++I)
      PaintLine(C, FLines[static_cast<size_t>(I)], T.top + (I - FTopLine) * LH, S, E, Show);
  }
}

void TCustomEdit::PaintLine(TCanvas* ACanvas, const TLine& ALine, Integer AY, Integer ASelStart,
                            Integer ASelEnd, bool AShowSel) {
  const TRect T = TextRect();
  const std::vector<Integer>& X = *FParaX[static_cast<size_t>(ALine.Para)];
  const Integer Origin = T.left + LineOffset(ALine) - ALine.XBase - FScrollX;
  const Integer LH = GetLineHeight();
  const TColor TextColor = ACanvas->GetFont()->GetColor();
  auto XAt = [&](Integer P) { return Origin + X[static_cast<size_t>(P - ALine.ParaStart)]; };
  auto Draw = [&](Integer A, Integer B, bool ASelected) {
    if (A >= B) return;
    if (ASelected) {
      ACanvas->GetBrush()->SetStyle(bsSolid);
      ACanvas->GetBrush()->SetColor(clHighlight);
      ACanvas->FillRect(Rect(XAt(A), AY, XAt(B), AY + LH));
    }
    ACanvas->GetBrush()->SetStyle(bsClear);
    ACanvas->GetFont()->SetColor(ASelected ? clHighlightText : TextColor);
    // Runs between tabs; a tab itself shows nothing but its place.
    Integer R = A;
    while (R < B) {
      Integer Q = R;
      while (Q < B && !(FPasswordChar == 0 && FBuffer[static_cast<size_t>(Q)] == u'\t')) ++Q;
      if (Q > R) {
        const Integer Left = XAt(R), Right = XAt(Q);
        if (Right >= T.left && Left < T.right) {
          WideString Run = FPasswordChar != 0
                               ? WideString(static_cast<size_t>(Q - R), FPasswordChar)
                               : FBuffer.substr(static_cast<size_t>(R), static_cast<size_t>(Q - R));
          ACanvas->TextOut(Left, AY, WideToUTF8(Run));
        }
      }
      R = Q < B ? Q + 1 : Q;
    }
  };
  const Integer A = ALine.Start, B = ALine.Start + ALine.Length;
  if (!AShowSel || ASelEnd <= A || ASelStart >= B) {
    Draw(A, B, false);
  } else {
    const Integer S = std::max(A, ASelStart), E = std::min(B, ASelEnd);
    Draw(A, S, false);
    Draw(S, E, true);
    Draw(E, B, false);
  }
  ACanvas->GetFont()->SetColor(TextColor);
}

// The themed one-pixel frame over the client edge: grey, darker under the mouse, the accent
// colour with the focus, and the disabled look.
void TCustomEdit::PaintFrame() {
  if (!FHandle || FBorderStyle != bsSingle || !FCtl3D || !StyleServices()->Enabled()) return;
  if (!(GetWindowLong(FHandle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) return;
  RECT W;
  GetWindowRect(FHandle, &W);
  const TRect R = Rect(0, 0, W.right - W.left, W.bottom - W.top);
  const Integer Edge = GetSystemMetrics(SM_CXEDGE);
  if (R.Width() <= 2 * Edge || R.Height() <= 2 * Edge) return;
  HDC DC = GetWindowDC(FHandle);
  if (!DC) return;
  ExcludeClipRect(DC, Edge, Edge, R.right - Edge, R.bottom - Edge);
  HBRUSH Back = CreateSolidBrush(ColorToRGB(FParent ? FParent->GetColor() : clBtnFace));
  FillRect(DC, &R, Back);
  DeleteObject(Back);
  const bool Enabled = GetEnabled() || IsDesigning();
  TThemedEdit State = !Enabled                  ? teEditTextDisabled
                      : ::GetFocus() == FHandle ? teEditTextFocused
                      : FHot                    ? teEditTextHot
                      : FReadOnly               ? teEditTextReadOnly
                                                : teEditTextNormal;
  // The inside of the frame is the field's own colour.
  HBRUSH Field = CreateSolidBrush(ColorToRGB(Enabled || FColor != clWindow ? FColor : clBtnFace));
  RECT Inner = Rect(1, 1, R.right - 1, R.bottom - 1);
  FillRect(DC, &Inner, Field);
  DeleteObject(Field);
  StyleServices()->DrawElement(DC, StyleServices()->GetElementDetails(State), R);
  ReleaseDC(FHandle, DC);
}
