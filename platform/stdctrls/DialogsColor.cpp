// TColorDialog: the basic colours grid, the custom colours and the part that "Define Custom
// Colors >>" opens (the spectrum, the luminosity bar and the fields of the colour's values).

#include "controls/Application.h"
#include "graphics/Bitmap.h"
#include "stdctrls/Dialogs.h"
#include "stdctrls/Dialogs_p.h"

#include <algorithm>

// Shows a modal form for picking a colour and copies the result back to the dialog when the form
// is accepted. The form keeps one current colour twice, as a TColor and as hue, luminosity and
// saturation, and the swatch grids, the spectrum, the luminosity bar and the edits are views of
// that pair. A user's action reaches the form through OnSelect, OnPick or OnChange; the handler
// updates both halves and ShowValues pushes them out to the views. Setting a view's value from
// code raises no event, except for the edits, which the FShowing flag guards.
DEFINE_ENUM_TYPEINFO(TColorDialogOption, cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor,
                     cdAnyColor)
DEFINE_SET_TYPEINFO(TColorDialogOptions, TColorDialogOption)

REGISTER_CLASS(TColorDialog, "Dialogs") {
  B.Property("Color", TypeInfo(TColor), &TColorDialog::GetColor, &TColorDialog::SetColor)
      .Default(clBlack);
  B.Property("CustomColors", &TColorDialog::GetCustomColors, &TColorDialog::SetCustomColors);
  B.Property("Options", TypeInfo(TColorDialogOptions), &TColorDialog::GetOptions,
             &TColorDialog::SetOptions)
      .Default(0);
}

namespace {

// The basic colours of the system's colour dialog, row by row (written as RGB, stored as TColor).
constexpr uint32_t BasicRGB[TColorDialog::BasicColorCount] = {
    0xFF8080, 0xFFFF80, 0x80FF80, 0x00FF80, 0x80FFFF, 0x0080FF, 0xFF80C0, 0xFF80FF,
    0xFF0000, 0xFFFF00, 0x80FF00, 0x00FF40, 0x00FFFF, 0x0080C0, 0x8080C0, 0xFF00FF,
    0x804040, 0xFF8040, 0x00FF00, 0x008080, 0x004080, 0x8080FF, 0x800040, 0xFF0080,
    0x800000, 0xFF8000, 0x008000, 0x008040, 0x0000FF, 0x0000A0, 0x800080, 0x8000FF,
    0x400000, 0x804000, 0x004000, 0x004040, 0x000080, 0x000040, 0x400040, 0x400080,
    0x000000, 0x808000, 0x808040, 0x808080, 0x408080, 0xC0C0C0, 0x400040, 0xFFFFFF};

struct TBasicTable {
  // Indexed like BasicRGB, so a swatch's index in the basic grid is also its index here.
  TColor Colors[TColorDialog::BasicColorCount];
  TBasicTable() {
    for (Integer I = 0; I < TColorDialog::BasicColorCount; ++I) {
      uint32_t V = BasicRGB[I];
      // RGB puts red in the lowest byte, the reverse of how the table is written: 0xFF8040 gives
      // R=255, G=128, B=64 and is stored as 0x004080FF.
      Colors[I] = static_cast<TColor>(RGB((V >> 16) & 0xFF, (V >> 8) & 0xFF, V & 0xFF));
    }
  }
};

// The table is built on the first call and lives until the program ends, so the pointer that
// BasicColors hands out stays valid and must not be freed.
const TBasicTable& BasicTable() {
  static const TBasicTable Table;
  return Table;
}

// What the colour dialog's own controls share: the Tab key reaches them, the arrows step them
// (the dialog keeps its hands off the arrows), and they repaint when the focus comes or goes, as
// they show it.
class TColorDialogControl : public TCustomControl {
  DECLARE_CLASS(TColorDialogControl, TCustomControl)
 public:
  explicit TColorDialogControl(TComponent* AOwner) : TCustomControl(AOwner) {
    FTabStop = true;
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csOpaque};
  }

  // The answer to WM_GETDLGCODE asks for the arrow keys alone, so Tab still moves between
  // controls. It returns without the inherited handler, which therefore can't change the result.
  // The focus messages do go on to it after the repaint is requested.
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_GETDLGCODE) {
      Message.Result = DLGC_WANTARROWS;
      return;
    }
    if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) Invalidate();
    inherited::Dispatch(Message);
  }
};

DEFINE_CLASS(TColorDialogControl, "Dialogs") {}

// A grid of colour swatches: arrows move the selection, a click selects, a double click accepts
// the dialog.
class TColorSwatches : public TColorDialogControl {
  DECLARE_CLASS(TColorSwatches, TColorDialogControl)
 public:
  explicit TColorSwatches(TComponent* AOwner) : TColorDialogControl(AOwner) {
    // DblClick below depends on this style; without it a second quick click counts as a plain
    // click.
    FControlStyle.Include(csDoubleClicks);
  }

  static constexpr Integer CellWidth = 26, CellHeight = 22, Columns = 8;
  // Filled directly by the form. After adding colours call Fit, and after changing one call
  // Invalidate, as the vector itself triggers neither.
  std::vector<TColor> Colors;
  TNotifyEvent OnSelect;

  Integer GetItemIndex() const { return FItemIndex; }
  // An index out of range becomes -1, meaning no selection. OnSelect is not raised here, which
  // lets the form clear one grid from the other's handler without starting a loop.
  void SetItemIndex(Integer AValue) {
    if (AValue < -1 || AValue >= Integer(Colors.size())) AValue = -1;
    if (FItemIndex == AValue) return;
    FItemIndex = AValue;
    Invalidate();
  }
  void Fit() {
    // Rounds up so that a partly filled last row still gets its height: 17 colours need (17 + 7) /
    // 8 = 3 rows.
    Integer Rows = (Integer(Colors.size()) + Columns - 1) / Columns;
    SetBounds(GetLeft(), GetTop(), Columns * CellWidth, Rows * CellHeight);
  }
  // Cells run left to right, then down: index 10 is column 2, row 1, so its corner is at 52, 22.
  // MouseDown does the reverse calculation and must keep the same layout.
  TRect CellRect(Integer AIndex) const {
    return Bounds((AIndex % Columns) * CellWidth, (AIndex / Columns) * CellHeight, CellWidth,
                  CellHeight);
  }

 protected:
  void Paint() override {
    TCanvas* C = GetCanvas();
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(clBtnFace);
    C->FillRect(GetClientRect());
    for (Integer I = 0; I < Integer(Colors.size()); ++I) {
      TRect Cell = CellRect(I);
      // The swatch is inset by 4 pixels on each side, leaving 18 by 14 of the 26 by 22 cell. The
      // selection takes the rings at 1 and 2 pixels, so a gap of one pixel remains between it and
      // the swatch.
      TRect Swatch = Cell;
      InflateRect(&Swatch, -4, -4);
      if (I == FItemIndex) {
        TRect Sel = Cell;
        InflateRect(&Sel, -1, -1);
        C->GetBrush()->SetColor(clHighlight);
        C->FrameRect(Sel);
        InflateRect(&Sel, -1, -1);
        C->FrameRect(Sel);
      }
      C->GetBrush()->SetColor(clBtnShadow);
      C->FrameRect(Swatch);
      InflateRect(&Swatch, -1, -1);
      C->GetBrush()->SetColor(Colors[I]);
      C->FillRect(Swatch);
    }
    if (Focused()) {
      // With no selection the focus is shown on the first cell, which is also where KeyDown starts
      // counting from.
      TRect F = FItemIndex >= 0 ? CellRect(FItemIndex) : CellRect(0);
      C->DrawFocusRect(F);
    }
  }
  void KeyDown(Word& Key, TShiftState Shift) override {
    Integer N = Integer(Colors.size());
    // No selection counts as cell 0, so Right then selects cell 1 and Space selects cell 0. At an
    // edge the index stays as it is: in a grid of 48, Down from 45 would give 53 and is ignored.
    Integer I = FItemIndex < 0 ? 0 : FItemIndex;
    Integer Next = I;
    switch (Key) {
      case VK_LEFT:
        Next = I > 0 ? I - 1 : I;
        break;
      case VK_RIGHT:
        Next = I + 1 < N ? I + 1 : I;
        break;
      case VK_UP:
        Next = I >= Columns ? I - Columns : I;
        break;
      case VK_DOWN:
        Next = I + Columns < N ? I + Columns : I;
        break;
      case VK_HOME:
        Next = 0;
        break;
      case VK_END:
        Next = N - 1;
        break;
      case VK_SPACE:
        break;
      default:
        inherited::KeyDown(Key, Shift);
        return;
    }
    // Clearing the key marks it as handled. Choose runs even if the index has not changed, so
    // Space picks the current swatch again and raises OnSelect.
    Key = 0;
    Choose(Next);
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
    if (Button == mbLeft) {
      if (CanFocus()) SetFocus();
      Integer Col = X / CellWidth, Row = Y / CellHeight;
      Integer I = Row * Columns + Col;
      // The column has to be checked by itself: a point at X = 210 gives column 8, which would
      // otherwise pass as the first cell of the next row.
      if (Col >= 0 && Col < Columns && I >= 0 && I < Integer(Colors.size())) Choose(I);
    }
    inherited::MouseDown(Button, Shift, X, Y);
  }
  // Accepts the form as the OK button would. With nothing selected the form stays open.
  void DblClick() override {
    inherited::DblClick();
    if (FItemIndex >= 0)
      if (TCustomForm* F = GetParentForm(this)) F->SetModalResult(mrOk);
  }

 private:
  // The path for the user's own choices: the index is set first, because the form's handler reads
  // it back from the grid.
  void Choose(Integer AIndex) {
    SetItemIndex(AIndex);
    OnSelect(this);
  }
  Integer FItemIndex = -1;
};

DEFINE_CLASS(TColorSwatches, "Dialogs") {}

// A plain swatch of the colour being defined.
class TColorPreview : public TGraphicControl {
  DECLARE_CLASS(TColorPreview, TGraphicControl)
 public:
  using TGraphicControl::TGraphicControl;
  // Assigning this does not repaint; the form calls Invalidate after it.
  TColor Value = clBlack;

 protected:
  void Paint() override {
    TCanvas* C = GetCanvas();
    TRect R = GetClientRect();
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(clBtnShadow);
    C->FrameRect(R);
    InflateRect(&R, -1, -1);
    C->GetBrush()->SetColor(Value);
    C->FillRect(R);
  }
};

DEFINE_CLASS(TColorPreview, "Dialogs") {}

// Hue, saturation and luminosity on the colour dialog's scale: hue 0..239, saturation and
// luminosity 0..240. A grey has no hue; it reads as 160, as the system's dialog shows it.
constexpr Integer HLSMax = 240, RGBMax = 255, UndefinedHue = HLSMax * 2 / 3;

// The field order is hue, luminosity, saturation, and TColorSpectrum::Field relies on it in a
// braced initializer. The edits in the form are ordered differently: hue, saturation, luminosity.
struct THLS {
  Integer H = UndefinedHue, L = 0, S = 0;
};

// Works in whole numbers, adding half of each divisor before dividing so that results are rounded.
// AColor must be a plain RGB value, not a system colour index; the form passes it through
// ColorToRGB first. Pure red gives L = 61455 / 510 = 120, S = 240 and H = 0.
THLS RGBToHLS(TColor AColor) {
  Integer R = GetRValue(AColor), G = GetGValue(AColor), B = GetBValue(AColor);
  Integer Max = std::max({R, G, B}), Min = std::min({R, G, B});
  THLS Result;
  Result.L = ((Max + Min) * HLSMax + RGBMax) / (2 * RGBMax);
  // A grey leaves here with the default hue and saturation 0. This also protects the divisions
  // below, where Delta, Sum and 2 * RGBMax - Sum would be zero for some greys.
  if (Max == Min) return Result;
  Integer Sum = Max + Min, Delta = Max - Min;
  Result.S = Result.L <= HLSMax / 2
                 ? (Delta * HLSMax + Sum / 2) / Sum
                 : (Delta * HLSMax + (2 * RGBMax - Sum) / 2) / (2 * RGBMax - Sum);
  // Measures how far a channel lies below the largest one, from 0 to 40, a sixth of the hue
  // circle. For 255, 128, 0 the parts are 0, 20 and 40, and as red is the largest, the hue is 40 -
  // 20 = 20.
  auto Part = [&](Integer C) { return ((Max - C) * (HLSMax / 6) + Delta / 2) / Delta; };
  Integer Rd = Part(R), Gd = Part(G), Bd = Part(B);
  Integer H = R == Max ? Bd - Gd : G == Max ? HLSMax / 3 + Rd - Bd : 2 * HLSMax / 3 + Gd - Rd;
  // Red as the largest channel with more blue than green gives a negative hue: magenta yields 0 -
  // 40 = -40, which wraps to 200.
  if (H < 0) H += HLSMax;
  if (H >= HLSMax) H -= HLSMax;
  Result.H = H;
  return Result;
}

// Gives one channel's level between N1 and N2 for a hue: it rises over the first sixth of the
// circle, stays at N2 up to the half, falls until two thirds and is N1 for the rest. The caller
// shifts the hue by a third either way, so one wrap in each direction is enough.
Integer HueToRGB(Integer N1, Integer N2, Integer AHue) {
  if (AHue < 0) AHue += HLSMax;
  if (AHue > HLSMax) AHue -= HLSMax;
  if (AHue < HLSMax / 6) return N1 + ((N2 - N1) * AHue + HLSMax / 12) / (HLSMax / 6);
  if (AHue < HLSMax / 2) return N2;
  if (AHue < HLSMax * 2 / 3)
    return N1 + ((N2 - N1) * (HLSMax * 2 / 3 - AHue) + HLSMax / 12) / (HLSMax / 6);
  return N1;
}

TColor HLSToRGB(const THLS& A) {
  if (A.S == 0) {
    Integer V = A.L * RGBMax / HLSMax;
    return static_cast<TColor>(RGB(V, V, V));
  }
  // M2 is the highest channel level and M1 the lowest, placed evenly around the luminosity. For H
  // = 0, L = 120, S = 240 they are 240 and 0; red is then read at hue 80 and gives 255, while
  // green at 0 and blue at 160 give 0.
  Integer M2 = A.L <= HLSMax / 2 ? (A.L * (HLSMax + A.S) + HLSMax / 2) / HLSMax
                                 : A.L + A.S - (A.L * A.S + HLSMax / 2) / HLSMax;
  Integer M1 = 2 * A.L - M2;
  auto C = [&](Integer AHue) {
    return std::clamp<Integer>((HueToRGB(M1, M2, AHue) * RGBMax + HLSMax / 2) / HLSMax, 0, 255);
  };
  return static_cast<TColor>(RGB(C(A.H + HLSMax / 3), C(A.H), C(A.H - HLSMax / 3)));
}

// What the spectrum and the luminosity bar share: they pick a value where the left button goes
// down and follow the mouse while the button is held.
class TColorPickControl : public TColorDialogControl {
  DECLARE_CLASS(TColorPickControl, TColorDialogControl)
 public:
  using TColorDialogControl::TColorDialogControl;

  // The form writes this to show a colour and reads it in its OnPick handler. Writing it neither
  // repaints nor raises OnPick.
  THLS Value;
  TNotifyEvent OnPick;

 protected:
  // Picks the value at a client point.
  virtual void Pick(Integer /*X*/, Integer /*Y*/) {}

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
    if (Button == mbLeft) {
      if (CanFocus()) SetFocus();
      FTracking = true;
      Pick(X, Y);
    }
    inherited::MouseDown(Button, Shift, X, Y);
  }
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override {
    // The mouse is captured while the button is held, so points outside the control arrive here
    // too; each Pick has to clamp them.
    if (FTracking) Pick(X, Y);
    inherited::MouseMove(Shift, X, Y);
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
    FTracking = false;
    inherited::MouseUp(Button, Shift, X, Y);
  }

 private:
  bool FTracking = false;
};

DEFINE_CLASS(TColorPickControl, "Dialogs") {}

// The field of hues (left to right) and saturations (top to bottom) at middle luminosity, with a
// cross at the current pair. The mouse picks (and drags), the arrows step.
class TColorSpectrum : public TColorPickControl {
  DECLARE_CLASS(TColorSpectrum, TColorPickControl)
 public:
  using TColorPickControl::TColorPickControl;
  void Destroy() override {
    // The bitmap belongs to this control and is still null if the spectrum was never painted.
    if (FField) FField->Free();
    inherited::Destroy();
  }

 protected:
  void Paint() override {
    TCanvas* C = GetCanvas();
    TRect R = GetClientRect();
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(clBtnShadow);
    C->FrameRect(R);
    C->Draw(1, 1, Field());
    // The cross: four short strokes around the point, leaving the point itself visible.
    TPoint P = PointOf(Value);
    C->GetPen()->SetStyle(psSolid);
    C->GetPen()->SetWidth(2);
    C->GetPen()->SetColor(clBlack);
    for (auto [DX, DY] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
      C->MoveTo(P.x + DX * 4, P.y + DY * 4);
      C->LineTo(P.x + DX * 9, P.y + DY * 9);
    }
    C->GetPen()->SetWidth(1);
    if (Focused()) C->DrawFocusRect(R);
  }
  void KeyDown(Word& Key, TShiftState Shift) override {
    THLS V = Value;
    switch (Key) {
      case VK_LEFT:
        V.H = std::max<Integer>(0, V.H - 1);
        break;
      case VK_RIGHT:
        // Hue stops at both ends instead of wrapping round. Up raises saturation because the top
        // row of the field is the fully saturated one.
        V.H = std::min<Integer>(HLSMax - 1, V.H + 1);
        break;
      case VK_UP:
        V.S = std::min<Integer>(HLSMax, V.S + 1);
        break;
      case VK_DOWN:
        V.S = std::max<Integer>(0, V.S - 1);
        break;
      default:
        inherited::KeyDown(Key, Shift);
        return;
    }
    Key = 0;
    Set(V);
  }

 private:
  Integer FieldWidth() const { return GetWidth() - 2; }
  Integer FieldHeight() const { return GetHeight() - 2; }
  // Maps a value to a client point inside the one-pixel frame. With the form's width of 182 the
  // field is 180 wide, and hues 0 and 239 land on X = 1 and X = 180.
  TPoint PointOf(const THLS& A) const {
    return Point(1 + A.H * (FieldWidth() - 1) / (HLSMax - 1),
                 1 + (HLSMax - A.S) * (FieldHeight() - 1) / HLSMax);
  }
  void Pick(Integer X, Integer Y) override {
    Integer FX = std::clamp<Integer>(X - 1, 0, FieldWidth() - 1);
    Integer FY = std::clamp<Integer>(Y - 1, 0, FieldHeight() - 1);
    THLS V = Value;
    // Whole-number division means that Pick and PointOf don't undo each other exactly: hue 120 is
    // drawn at field column 89, and a click there gives 118. Keep Value as the source and don't
    // derive it from the cross.
    V.H = FX * (HLSMax - 1) / std::max<Integer>(1, FieldWidth() - 1);
    V.S = HLSMax - FY * HLSMax / std::max<Integer>(1, FieldHeight() - 1);
    Set(V);
  }
  void Set(const THLS& A) {
    Value = A;
    // A pick on a black or white colour shows the hue: luminosity goes to the middle.
    if (Value.L == 0 || Value.L == HLSMax) Value.L = HLSMax / 2;
    Invalidate();
    OnPick(this);
  }
  // Built at the first paint and then reused, as the picture depends on the control's size and not
  // on Value. The bounds must therefore be set before the first paint.
  TBitmap* Field() {
    if (FField) return FField;
    FField = TBitmap::Create();
    FField->SetPixelFormat(pf32bit);
    Integer W = FieldWidth(), H = FieldHeight();
    FField->SetSize(W, H);
    for (Integer Y = 0; Y < H; ++Y) {
      auto* Row = static_cast<uint32_t*>(FField->GetScanLine(Y));
      for (Integer X = 0; X < W; ++X) {
        THLS A{X * (HLSMax - 1) / std::max<Integer>(1, W - 1), HLSMax / 2,
               HLSMax - Y * HLSMax / std::max<Integer>(1, H - 1)};
        TColor C = HLSToRGB(A);
        // The pixel wants red in the third byte, whereas a TColor has it in the lowest, so the
        // channels are moved one by one. The top byte makes the pixel opaque.
        Row[X] = 0xFF000000u | (uint32_t(GetRValue(C)) << 16) | (uint32_t(GetGValue(C)) << 8) |
                 GetBValue(C);
      }
    }
    FField->SetModified(true);
    return FField;
  }
  TBitmap* FField = nullptr;
};

DEFINE_CLASS(TColorSpectrum, "Dialogs") {}

// The luminosity bar of the current hue and saturation (white at the top, black at the bottom)
// with a pointer at the current luminosity on its right.
class TLuminosityBar : public TColorPickControl {
  DECLARE_CLASS(TLuminosityBar, TColorPickControl)
 public:
  using TColorPickControl::TColorPickControl;

  static constexpr Integer BarWidth = 12, PointerWidth = 8;

 protected:
  void Paint() override {
    TCanvas* C = GetCanvas();
    TRect R = GetClientRect();
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(clBtnFace);
    C->FillRect(R);
    TRect Bar = Rect(0, Inset, BarWidth, R.bottom - Inset);
    C->GetBrush()->SetColor(clBtnShadow);
    C->FrameRect(Bar);
    Integer H = Bar.Height() - 2;
    for (Integer Y = 0; Y < H; Y += 2) {
      THLS A = Value;
      // Rows are drawn in bands of two pixels, from 240 at the top downwards. In a bar with H =
      // 160, row 80 gets 240 - 19200 / 159 = 120. The min below keeps the last band inside the
      // frame when H is odd.
      A.L = HLSMax - Y * HLSMax / std::max<Integer>(1, H - 1);
      C->GetBrush()->SetColor(HLSToRGB(A));
      C->FillRect(
          Rect(1, Bar.top + 1 + Y, BarWidth - 1, std::min(Bar.top + 3 + Y, Bar.bottom - 1)));
    }
    Integer PY = YOf(Value.L);
    C->GetBrush()->SetColor(Focused() ? clHighlight : clWindowText);
    C->GetPen()->SetColor(Focused() ? clHighlight : clWindowText);
    C->Polygon({Point(BarWidth + 1, PY), Point(BarWidth + 1 + PointerWidth, PY - 5),
                Point(BarWidth + 1 + PointerWidth, PY + 5)});
  }
  void KeyDown(Word& Key, TShiftState Shift) override {
    if (Key != VK_UP && Key != VK_DOWN) {
      inherited::KeyDown(Key, Shift);
      return;
    }
    // Set must come before the key is cleared, because its argument still reads Key to choose the
    // direction.
    Set(std::clamp<Integer>(Value.L + (Key == VK_UP ? 1 : -1), 0, HLSMax));
    Key = 0;
  }

 private:
  // Room above and below the bar for the pointer, which reaches 5 pixels either side of its tip.
  static constexpr Integer Inset = 6;
  // The reverse of Pick: at the form's height of 174, H is 160, so luminosity 240 is at Y = 7 and
  // 0 at Y = 166. Paint, YOf and Pick must agree on the inset and on H.
  Integer YOf(Integer ALum) const {
    Integer H = GetHeight() - 2 * Inset - 2;
    return Inset + 1 + (HLSMax - ALum) * (H - 1) / HLSMax;
  }
  void Pick(Integer /*X*/, Integer Y) override {
    Integer H = GetHeight() - 2 * Inset - 2;
    Integer FY = std::clamp<Integer>(Y - Inset - 1, 0, H - 1);
    Set(HLSMax - FY * HLSMax / std::max<Integer>(1, H - 1));
  }
  void Set(Integer ALum) {
    Value.L = ALum;
    Invalidate();
    OnPick(this);
  }
};

DEFINE_CLASS(TLuminosityBar, "Dialogs") {}

// Makes the key of a custom colour, "ColorA" for index 0. The form reads the list by these names
// and Execute writes it by them, so both must go through here.
String CustomColorName(Integer AIndex) { return String("Color") + char('A' + AIndex); }

class TColorDialogForm : public TDialogForm {
  DECLARE_CLASS(TColorDialogForm, TDialogForm)
 public:
  TColorDialogForm(TComponent* AOwner, TColorDialog* ADialog) : TDialogForm(AOwner) {
    SetCaption("Color");
    // A system colour such as clBtnFace is resolved to its actual RGB value, as the channel
    // functions and the search in the grids need one.
    FCurrent = ColorToRGB(ADialog->GetColor());
    TColorDialogOptions Options = ADialog->GetOptions();

    constexpr Integer L = 10;
    FBasic = Swatches("BasicColors", Bounds(L, 28, 0, 0));
    for (Integer I = 0; I < TColorDialog::BasicColorCount; ++I)
      FBasic->Colors.push_back(TColorDialog::BasicColors()[I]);
    FBasic->Fit();
    AddLabel("BasicLabel", "&Basic colors:", L, 10, FBasic);

    FCustom = Swatches("CustomColors", Bounds(L, 192, 0, 0));
    for (Integer I = 0; I < TColorDialog::CustomColorCount; ++I) {
      String V = ADialog->GetCustomColors()->GetValues(CustomColorName(I));
      // The stored text is hexadecimal in TColor order, and "$" makes the conversion read it so:
      // "0000FF" is red. A missing or unreadable entry gives -1 and shows as white.
      Integer C = V.empty() ? -1 : StrToIntDef("$" + V, -1);
      FCustom->Colors.push_back(C < 0 ? clWhite : static_cast<TColor>(C));
    }
    FCustom->Fit();
    AddLabel("CustomLabel", "&Custom colors:", L, 174, FCustom);

    const Integer GridWidth = FBasic->GetWidth();
    FDefine = AddButton("DefineButton", "&Define Custom Colors >>", Bounds(L, 244, GridWidth, 25));
    FDefine->SetOnClick(TNotifyEvent::Bind<&TColorDialogForm::DefineClick>(this));
    FDefine->SetEnabled(!Options.Contains(cdPreventFullOpen));

    TButton* Ok = AddButton("OK", "OK", Bounds(L, 282, 75, 25), mrOk);
    Ok->SetDefault(true);
    TButton* Cancel = AddButton("Cancel", "Cancel", Bounds(L + 83, 282, 75, 25), mrCancel);
    Cancel->SetCancel(true);
    if (Options.Contains(cdShowHelp)) AddButton("Help", "&Help", Bounds(L + 166, 282, 42, 25));
    FCollapsedWidth = L + GridWidth + L;
    FClientHeight = 282 + 25 + L;

    // The part that "Define Custom Colors >>" opens: the spectrum and the luminosity bar, the
    // colour, and its values as hue, saturation and luminosity and as red, green and blue.
    const Integer X = FCollapsedWidth + 8;
    FSpectrum = TColorSpectrum::Create(this);
    FSpectrum->SetName("Spectrum");
    FSpectrum->SetParent(this);
    FSpectrum->SetBounds(X, 10, 182, 162);
    FSpectrum->OnPick = TNotifyEvent::Bind<&TColorDialogForm::SpectrumPick>(this);
    FLum = TLuminosityBar::Create(this);
    FLum->SetName("LuminosityBar");
    FLum->SetParent(this);
    // Starts 6 pixels higher than the spectrum and is 12 taller, so that after the bar's inset its
    // frame lines up with the spectrum's, from 10 to 172.
    FLum->SetBounds(X + 188, 4, TLuminosityBar::BarWidth + TLuminosityBar::PointerWidth + 2, 174);
    FLum->OnPick = TNotifyEvent::Bind<&TColorDialogForm::LumPick>(this);
    FPreview = TColorPreview::Create(this);
    FPreview->SetName("Preview");
    FPreview->SetParent(this);
    FPreview->SetBounds(X, 184, 64, 44);
    AddLabel("PreviewLabel", "Color|S&olid", X, 232);
    struct TField {
      const char* Name;
      const char* Caption;
      Integer Left;
    };
    const TField Fields[6] = {{"HueEdit", "Hu&e:", X + 72},      {"SatEdit", "&Sat:", X + 72},
                              {"LumEdit", "&Lum:", X + 72},      {"RedEdit", "&Red:", X + 148},
                              {"GreenEdit", "&Green:", X + 148}, {"BlueEdit", "Bl&ue:", X + 148}};
    for (Integer I = 0; I < 6; ++I) {
      // The first three fields form the left column and the last three the right one, both at 184,
      // 210 and 236. The order in Fields decides which edit each index of FHLSEdits and FRGB
      // means.
      Integer Top = 184 + (I % 3) * 26;
      TEdit* E = AddEdit(Fields[I].Name, Bounds(Fields[I].Left + (I < 3 ? 36 : 42), Top, 34, 23));
      E->SetMaxLength(3);
      E->SetOnChange(I < 3 ? TNotifyEvent::Bind<&TColorDialogForm::HLSChange>(this)
                           : TNotifyEvent::Bind<&TColorDialogForm::RGBChange>(this));
      AddLabel((String(Fields[I].Name) + "Label").c_str(), Fields[I].Caption, Fields[I].Left,
               Top + 3, E);
      (I < 3 ? FHLSEdits[I] : FRGB[I - 3]) = E;
    }
    FAdd = AddButton("AddButton", "&Add to Custom Colors", Bounds(X, 282, 224, 25));
    FAdd->SetOnClick(TNotifyEvent::Bind<&TColorDialogForm::AddClick>(this));
    FFullWidth = X + 224 + L;

    FBasic->OnSelect = TNotifyEvent::Bind<&TColorDialogForm::SwatchSelect>(this);
    FCustom->OnSelect = TNotifyEvent::Bind<&TColorDialogForm::SwatchSelect>(this);

    // The given colour is selected where the grids hold it.
    auto Find = [this](TColorSwatches* G) {
      auto It = std::find(G->Colors.begin(), G->Colors.end(), FCurrent);
      return It == G->Colors.end() ? -1 : Integer(It - G->Colors.begin());
    };
    FBasic->SetItemIndex(Find(FBasic));
    // The custom grid is searched only if the basic one lacks the colour, so at most one grid
    // shows a selection. If a grid holds the colour twice, the first one is taken.
    if (FBasic->GetItemIndex() < 0) FCustom->SetItemIndex(Find(FCustom));
    FHLS = RGBToHLS(FCurrent);
    ShowRGB();
    // Has to follow the creation of the controls, since it goes through them all.
    // cdPreventFullOpen wins over cdFullOpen.
    SetFullOpen(Options.Contains(cdFullOpen) && !Options.Contains(cdPreventFullOpen));
    SetInitialFocus(FBasic);
  }

  TColor GetCurrent() const { return FCurrent; }
  TColorSwatches* GetCustom() const { return FCustom; }

 private:
  TColorSwatches* Swatches(const char* AName, TRect ABounds) {
    TColorSwatches* G = TColorSwatches::Create(this);
    G->SetName(AName);
    G->SetParent(this);
    G->SetBoundsRect(ABounds);
    return G;
  }
  void SetFullOpen(bool AValue) {
    FFullOpen = AValue;
    for (Integer I = 0; I < GetControlCount(); ++I) {
      TControl* C = GetControls(I);
      // A control belongs to the extra part purely by its position: the collapsed width is 10 +
      // 208 + 10 = 228 and the part starts at 236. A new control placed at 228 or beyond is hidden
      // and shown with it.
      if (C->GetLeft() >= FCollapsedWidth) C->SetVisible(AValue);
    }
    if (AValue) FDefine->SetEnabled(false);
    SetClientWidth(AValue ? FFullWidth : FCollapsedWidth);
    SetClientHeight(FClientHeight);
  }
  void DefineClick(TObject*) {
    SetFullOpen(true);
    // The focus moves after the part is opened, as a hidden edit can't take it.
    FRGB[0]->SetFocus();
  }
  void SwatchSelect(TObject* Sender) {
    TColorSwatches* G = static_cast<TColorSwatches*>(Sender);
    if (G->GetItemIndex() < 0) return;
    (G == FBasic ? FCustom : FBasic)->SetItemIndex(-1);
    FCurrent = G->Colors[G->GetItemIndex()];
    FHLS = RGBToHLS(FCurrent);
    ShowRGB();
  }
  // Puts the current colour into every field (AExcept's group keeps what the user typed).
  void ShowValues(TEdit* const* AExcept = nullptr) {
    FShowing = true;
    // AExcept is compared by address with the two arrays, so callers must pass FRGB or FHLSEdits
    // itself. Rewriting the group being typed in would replace an empty or unfinished number under
    // the caret.
    if (AExcept != FRGB) {
      FRGB[0]->SetText(IntToStr(Integer(GetRValue(FCurrent))));
      FRGB[1]->SetText(IntToStr(Integer(GetGValue(FCurrent))));
      FRGB[2]->SetText(IntToStr(Integer(GetBValue(FCurrent))));
    }
    if (AExcept != FHLSEdits) {
      FHLSEdits[0]->SetText(IntToStr(FHLS.H));
      FHLSEdits[1]->SetText(IntToStr(FHLS.S));
      FHLSEdits[2]->SetText(IntToStr(FHLS.L));
    }
    FShowing = false;
    FSpectrum->Value = FHLS;
    FSpectrum->Invalidate();
    FLum->Value = FHLS;
    FLum->Invalidate();
    FPreview->Value = FCurrent;
    FPreview->Invalidate();
  }
  void ShowRGB() { ShowValues(); }
  void Defined() {
    FBasic->SetItemIndex(-1);
    FCustom->SetItemIndex(-1);
  }
  void RGBChange(TObject*) {
    if (FShowing) return;
    Integer V[3];
    // Empty or unreadable text counts as 0 and larger numbers are limited, so "300" is used as 255
    // while the edit still shows 300.
    for (Integer I = 0; I < 3; ++I) V[I] = std::clamp(StrToIntDef(FRGB[I]->GetText(), 0), 0, 255);
    FCurrent = static_cast<TColor>(RGB(V[0], V[1], V[2]));
    FHLS = RGBToHLS(FCurrent);
    Defined();
    ShowValues(FRGB);
  }
  void HLSChange(TObject*) {
    if (FShowing) return;
    FHLS.H = std::clamp(StrToIntDef(FHLSEdits[0]->GetText(), 0), 0, HLSMax - 1);
    FHLS.S = std::clamp(StrToIntDef(FHLSEdits[1]->GetText(), 0), 0, HLSMax);
    FHLS.L = std::clamp(StrToIntDef(FHLSEdits[2]->GetText(), 0), 0, HLSMax);
    // FHLS keeps what was typed and is not recalculated from the rounded RGB value, which would
    // shift the other two numbers.
    FCurrent = HLSToRGB(FHLS);
    Defined();
    ShowValues(FHLSEdits);
  }
  void SpectrumPick(TObject*) {
    FHLS = FSpectrum->Value;
    FCurrent = HLSToRGB(FHLS);
    Defined();
    ShowValues();
  }
  void LumPick(TObject*) {
    // Takes just the luminosity and keeps hue and saturation. Dragging down to black and back up
    // thus returns to the same colour, which a conversion from black would lose.
    FHLS.L = FLum->Value.L;
    FCurrent = HLSToRGB(FHLS);
    Defined();
    ShowValues();
  }
  // The colour goes into the selected custom box (the first one when none is), and the
  // selection moves on to the next box, as the system's dialog does.
  void AddClick(TObject*) {
    Integer I = std::max<Integer>(FNextCustom, 0);
    if (FCustom->GetItemIndex() >= 0) I = FCustom->GetItemIndex();
    FCustom->Colors[I] = FCurrent;
    FNextCustom = (I + 1) % TColorDialog::CustomColorCount;
    FCustom->SetItemIndex(-1);
    // Needed even after SetItemIndex, which returns early when nothing was selected, while the
    // box's colour has been changed directly in the vector.
    FCustom->Invalidate();
  }

  TColorSwatches* FBasic = nullptr;
  TColorSwatches* FCustom = nullptr;
  TButton* FDefine = nullptr;
  TButton* FAdd = nullptr;
  TColorPreview* FPreview = nullptr;
  TColorSpectrum* FSpectrum = nullptr;
  TLuminosityBar* FLum = nullptr;
  TEdit* FRGB[3] = {};
  TEdit* FHLSEdits[3] = {};
  // Must describe the same colour as FCurrent; each handler sets both before it calls ShowValues.
  THLS FHLS;
  TColor FCurrent = clBlack;
  Integer FCollapsedWidth = 0;
  Integer FFullWidth = 0;
  Integer FClientHeight = 0;
  Integer FNextCustom = 0;
  bool FFullOpen = false;
  // True while ShowValues writes the edits. Their OnChange handlers return at once then; otherwise
  // they would read a half-updated group and overwrite the current colour.
  bool FShowing = false;
};

DEFINE_CLASS(TColorDialogForm, "Dialogs") {}

}  // namespace

const TColor* TColorDialog::BasicColors() { return BasicTable().Colors; }

TColorDialog::TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner) {
  FCustomColors = TStringList::Create();
}

void TColorDialog::Destroy() {
  FreeAndNil(FCustomColors);
  inherited::Destroy();
}

// Copies the strings, so the caller keeps its own list and the dialog's list object stays the
// same.
void TColorDialog::SetCustomColors(TStrings* AValue) { FCustomColors->Assign(AValue); }

bool TColorDialog::Execute() {
  TColorDialogForm* F = TColorDialogForm::Create(nullptr, this);
  // The lambda reads the result from F, so the form must still exist when it runs.
  return RunForm(F, [&] {
    FColor = F->GetCurrent();
    // The framework writes all sixteen boxes back.
    FCustomColors->BeginUpdate();
    // The whole list is replaced, so other entries in it are lost. A box that had no entry comes
    // back as an explicit "FFFFFF".
    FCustomColors->Clear();
    for (Integer I = 0; I < CustomColorCount; ++I)
      FCustomColors->Add(CustomColorName(I) + "=" +
                         IntToHex(static_cast<Integer>(F->GetCustom()->Colors[I]), 6));
    FCustomColors->EndUpdate();
  });
}
