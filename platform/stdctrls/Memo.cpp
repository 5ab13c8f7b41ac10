// Memos: the lines as a TStrings over the memo's text, word wrapping, scroll bars, and the
// registration of TMemo.
//
// [SECTION] TMemoStrings
// [SECTION] TCustomMemo
// [SECTION] Registration

#include "stdctrls/Memo.h"

#include "controls/Menus.h"

#include <algorithm>

// [SECTION] TMemoStrings --------------------------------------------------------------------------

// The memo's paragraphs as a list of strings: every change goes to the memo's text as a change
// from code (not undoable), and the starts of the paragraphs are remembered until the text
// changes.
class TMemoStrings : public TStrings {
  DECLARE_CLASS(TMemoStrings, TStrings)
 public:
  explicit TMemoStrings(TCustomMemo* AMemo) : FMemo(AMemo) {}

  // TStrings overrides
  String Get(Integer AIndex) const override;
  void Put(Integer AIndex, const String& AValue) override;
  Integer GetCount() const override;
  void Insert(Integer AIndex, const String& S) override;
  void Delete(Integer AIndex) override;
  void Clear() override;
  // The text goes to the memo as it is (no line break is added after the last line).
  void SetText(const String& AValue) override;

  // The paragraph AIndex spans [Start, End) of the memo's text.
  void Bounds(Integer AIndex, Integer& AStart, Integer& AEnd) const;
  // The paragraph holding a position.
  Integer ParagraphOf(Integer APos) const;

 protected:
  ~TMemoStrings() override = default;
  void ReplaceAll(const std::vector<String>& AItems) override;

 private:
  const std::vector<Integer>& Starts() const;
  void Change(Integer AStart, Integer ALength, const WideString& AText);

  TCustomMemo* FMemo;
  mutable std::vector<Integer> FStarts;
  mutable UInt64 FVersion = ~UInt64(0);
};

DEFINE_CLASS(TMemoStrings, "StdCtrls") {}

const std::vector<Integer>& TMemoStrings::Starts() const {
  if (FVersion != FMemo->TextVersion()) {
    const WideString& B = FMemo->Buffer();
    FStarts.assign(1, 0);
    for (size_t I = 0; I < B.size(); ++I)
      if (B[I] == u'\n') FStarts.push_back(static_cast<Integer>(I + 1));
    FVersion = FMemo->TextVersion();
  }
  return FStarts;
}

Integer TMemoStrings::GetCount() const {
  const std::vector<Integer>& S = Starts();
  const Integer Len = static_cast<Integer>(FMemo->Buffer().size());
  // An empty paragraph after the last line break is not a line.
  return static_cast<Integer>(S.size()) - (S.back() == Len ? 1 : 0);
}

void TMemoStrings::Bounds(Integer AIndex, Integer& AStart, Integer& AEnd) const {
  const std::vector<Integer>& S = Starts();
  AStart = S[static_cast<size_t>(AIndex)];
  AEnd = static_cast<size_t>(AIndex) + 1 < S.size() ? S[static_cast<size_t>(AIndex) + 1] - 1
                                                    : static_cast<Integer>(FMemo->Buffer().size());
}

Integer TMemoStrings::ParagraphOf(Integer APos) const {
  const std::vector<Integer>& S = Starts();
  auto It = std::upper_bound(S.begin(), S.end(), APos);
  return std::max<Integer>(0, static_cast<Integer>(It - S.begin()) - 1);
}

String TMemoStrings::Get(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) IndexError(AIndex);
  Integer S = 0, E = 0;
  Bounds(AIndex, S, E);
  return WideToUTF8(FMemo->Buffer().substr(static_cast<size_t>(S), static_cast<size_t>(E - S)));
}

void TMemoStrings::Change(Integer AStart, Integer ALength, const WideString& AText) {
  FMemo->Replace(AStart, ALength, AText, false, TCustomEdit::esCode);
}

void TMemoStrings::Put(Integer AIndex, const String& AValue) {
  if (AIndex < 0 || AIndex >= GetCount()) IndexError(AIndex);
  Integer S = 0, E = 0;
  Bounds(AIndex, S, E);
  Change(S, E - S, FMemo->NormaliseText(UTF8ToWide(AValue)));
}

void TMemoStrings::Insert(Integer AIndex, const String& S) {
  const Integer Count = GetCount();
  if (AIndex < 0 || AIndex > Count) IndexError(AIndex);
  WideString Line = FMemo->NormaliseText(UTF8ToWide(S)) + u'\n';
  if (AIndex < Count) {
    Change(Starts()[static_cast<size_t>(AIndex)], 0, Line);
    return;
  }
  const WideString& B = FMemo->Buffer();
  // After a last line without a line break, the new line starts on a line of its own.
  if (!B.empty() && B.back() != u'\n') Line.insert(Line.begin(), u'\n');
  Change(static_cast<Integer>(B.size()), 0, Line);
}

void TMemoStrings::Delete(Integer AIndex) {
  if (AIndex < 0 || AIndex >= GetCount()) IndexError(AIndex);
  const std::vector<Integer>& St = Starts();
  Integer S = St[static_cast<size_t>(AIndex)];
  Integer E = static_cast<size_t>(AIndex) + 1 < St.size()
                  ? St[static_cast<size_t>(AIndex) + 1]
                  : static_cast<Integer>(FMemo->Buffer().size());
  // The last line has no break of its own: the one before it goes with it.
  if (static_cast<size_t>(AIndex) + 1 >= St.size() && S > 0) --S;
  Change(S, E - S, WideString());
}

void TMemoStrings::Clear() {
  Change(0, static_cast<Integer>(FMemo->Buffer().size()), WideString());
}

void TMemoStrings::SetText(const String& AValue) { FMemo->SetText(AValue); }

// Bulk changes: one change of the whole text, every line ended by a line break.
void TMemoStrings::ReplaceAll(const std::vector<String>& AItems) {
  CheckBulkAdd(AItems, true);
  WideString Text;
  for (const String& S : AItems) {
    Text += FMemo->NormaliseText(UTF8ToWide(S));
    Text += u'\n';
  }
  Change(0, static_cast<Integer>(FMemo->Buffer().size()), Text);
}

// [SECTION] TCustomMemo ---------------------------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FAutoSize = false;
  SetBounds(FLeft, FTop, 185, 89);
  FLines = TMemoStrings::Create(this);
}

void TCustomMemo::Destroy() {
  FreeAndNil(FLines);
  inherited::Destroy();
}

TStrings* TCustomMemo::GetLines() const { return FLines; }

void TCustomMemo::SetLines(TStrings* AValue) { FLines->Assign(AValue); }

TPoint TCustomMemo::GetCaretPos() {
  const Integer Pos = CaretIndex();
  const Integer Line = FLines->ParagraphOf(Pos);
  Integer S = 0, E = 0;
  FLines->Bounds(Line, S, E);
  return Point(Pos - S, Line);
}

void TCustomMemo::SetCaretPos(TPoint AValue) {
  const Integer Paragraphs = FLines->ParagraphOf(static_cast<Integer>(Buffer().size())) + 1;
  const Integer Line = std::clamp<Integer>(AValue.y, 0, Paragraphs - 1);
  Integer S = 0, E = 0;
  FLines->Bounds(Line, S, E);
  const Integer Pos = S + std::clamp<Integer>(AValue.x, 0, E - S);
  SetSelection(Pos, Pos);
}

void TCustomMemo::SetScrollBars(TScrollStyle AValue) {
  if (FScrollBars == AValue) return;
  FScrollBars = AValue;
  RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool AValue) {
  if (FWordWrap == AValue) return;
  FWordWrap = AValue;
  LayoutChanged();
  UpdateScrollBars();
}

void TCustomMemo::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  if (FScrollBars == ssBoth || FScrollBars == TScrollStyle::ssHorizontal)
    Params.Style |= WS_HSCROLL;
  if (FScrollBars == ssBoth || FScrollBars == ssVertical) Params.Style |= WS_VSCROLL;
  if (FWordWrap) Params.Style &= ~ES_AUTOHSCROLL;
  if (FWantReturns) Params.Style |= ES_WANTRETURN;
}

LRESULT TCustomMemo::DialogCode() const {
  LRESULT Code = inherited::DialogCode();
  if (FWantTabs) Code |= DLGC_WANTTAB;
  if (FWantReturns) Code |= DLGC_WANTALLKEYS;
  return Code;
}

// The window's own bars show the lines and the widest line; a bar the text does not need is
// shown disabled, as the window system's memos do.
void TCustomMemo::UpdateScrollBars() {
  if (!FHandle || FUpdatingBars) return;
  FUpdatingBars = true;
  try {
    const DWORD Style = static_cast<DWORD>(GetWindowLong(FHandle, GWL_STYLE));
    if (Style & WS_VSCROLL) {
      SCROLLINFO SI;
      SI.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
      SI.nMin = 0;
      SI.nMax = std::max(0, GetLineCount() - 1);
      SI.nPage = static_cast<UINT>(VisibleLineCount());
      SI.nPos = GetTopLine();
      SetScrollInfo(FHandle, SB_VERT, &SI, TRUE);
    }
    if (Style & WS_HSCROLL) {
      SCROLLINFO SI;
      SI.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
      SI.nMin = 0;
      SI.nMax = FWordWrap ? 0 : MaxLineWidth();
      SI.nPage = FWordWrap ? 0 : static_cast<UINT>(TextRect().Width());
      SI.nPos = GetScrollX();
      SetScrollInfo(FHandle, SB_HORZ, &SI, TRUE);
    }
  } catch (...) {
    FUpdatingBars = false;
    throw;
  }
  FUpdatingBars = false;
}

void TCustomMemo::Scroll(TWMScroll& AMessage, int ABar) {
  const bool Vertical = ABar == SB_VERT;
  const Integer Step = Vertical ? 1 : std::max(1, AveCharWidth());
  SCROLLINFO SI;
  SI.fMask = SIF_TRACKPOS;
  std::optional<Integer> Pos = ScrollRequestPosition(
      AMessage.ScrollCode(),
      {.Pos = Vertical ? GetTopLine() : GetScrollX(),
       .Line = Step,
       .Page =
           Vertical ? std::max(1, VisibleLineCount() - 1) : std::max(1, TextRect().Width() - Step),
       .Track = GetScrollInfo(FHandle, ABar, &SI) ? SI.nTrackPos : AMessage.Pos(),
       .Top = 0,
       .Bottom = Vertical ? GetLineCount() : MaxLineWidth()});
  if (!Pos) return;
  if (Vertical)
    ScrollTo(*Pos, GetScrollX());
  else
    ScrollTo(GetTopLine(), *Pos);
  AMessage.SetResult(0);
}

void TCustomMemo::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_VSCROLL:
    case WM_HSCROLL: {
      if (IsDesigning()) break;
      TWMScroll V(Message);
      Scroll(V, Message.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ);
      return;
    }
    case CM_WANTSPECIALKEY:
      // Ctrl+Enter is the memo's line break even where Enter belongs to the form.
      if (Message.WParam == VK_RETURN && GetKeyState(VK_CONTROL) < 0) {
        Message.Result = 1;
        return;
      }
      break;
    default:
      break;
  }
  inherited::Dispatch(Message);
}

// The wheel scrolls three lines a notch once the control's own events leave it.
bool TCustomMemo::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (inherited::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (IsDesigning()) return false;
  ScrollTo(GetTopLine() - WheelDelta * 3 / WHEEL_DELTA, GetScrollX());
  return true;
}

// [SECTION] Registration --------------------------------------------------------------------------

REGISTER_CLASS(TCustomMemo, "StdCtrls") {}

// The framework's published order of TMemo.
REGISTER_CLASS(TMemo, "StdCtrls") {
  PublishControlProperties(B, {"Align"});
  PublishEditProperties(B, {"Alignment"});
  PublishControlProperties(B, {"Anchors", "BiDiMode"});
  PublishEditProperties(B, {"BorderStyle", "CharCase"});
  PublishControlProperties(B, {"Color", "Constraints", "Ctl3D", "DoubleBuffered", "DragCursor",
                               "DragKind", "DragMode", "Enabled", "Font"});
  PublishEditProperties(B, {"HideSelection"});
  PublishControlProperties(B, {"ImeMode", "ImeName"});
  B.Property("Lines", &TCustomMemo::GetLines, &TCustomMemo::SetLines);
  PublishEditProperties(B, {"MaxLength", "OEMConvert"});
  PublishControlProperties(B, {"ParentBiDiMode", "ParentColor"});
  B.Default(0);
  PublishControlProperties(B, {"ParentCtl3D", "ParentFont", "ParentShowHint"});
  PublishControlProperties(B, {"PopupMenu"});
  PublishEditProperties(B, {"ReadOnly"});
  B.Property("ScrollBars", TypeInfo(TScrollStyle), &TCustomMemo::GetScrollBars,
             &TCustomMemo::SetScrollBars)
      .Default(static_cast<Integer>(ssNone));
  PublishControlProperties(B, {"ShowHint", "StyleElements", "TabOrder", "TabStop"});
  B.Default(1);
  PublishControlProperties(B, {"Visible"});
  B.Property("WantReturns", TypeInfo(Boolean), &TCustomMemo::GetWantReturns,
             &TCustomMemo::SetWantReturns)
      .Default(1);
  B.Property("WantTabs", TypeInfo(Boolean), &TCustomMemo::GetWantTabs, &TCustomMemo::SetWantTabs)
      .Default(0);
  B.Property("WordWrap", TypeInfo(Boolean), &TCustomMemo::GetWordWrap, &TCustomMemo::SetWordWrap)
      .Default(1);
  B.Property("OnChange", TypeInfo(TNotifyEvent), &TCustomEdit::GetOnChange,
             &TCustomEdit::SetOnChange);
  PublishControlProperties(
      B, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
          "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseEnter",
          "OnMouseLeave", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
}
