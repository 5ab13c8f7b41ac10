// TCanvas: drawing objects selected on demand into the context, each drawing operation framed by
// Changing and Changed.

#include "graphics/Canvas.h"

#include "graphics/Bitmap.h"
#include "graphics/Graphic.h"

#include <algorithm>

// Wraps a GDI device context and keeps its pen, brush and font in step with the canvas's own
// objects. FState records what the context currently holds; RequiredState compares it with what an
// operation asks for, obtains a context if there is none, then selects only what is absent. A
// change to the font, pen or brush returns through an OnChange handler that clears its flag, so
// the next operation selects it afresh. Changing comes before RequiredState, so adjustments made
// by its handler still apply to the drawing about to happen.
DEFINE_CLASS(TCanvas, "Graphics") {
  B.Property("Brush", &TCanvas::GetBrush, &TCanvas::SetBrush);
  B.Property("CopyMode", TypeInfo(Integer), &TCanvas::GetCopyMode, &TCanvas::SetCopyMode)
      .Default(cmSrcCopy);
  B.Property("Font", &TCanvas::GetFont, &TCanvas::SetFont);
  B.Property("Pen", &TCanvas::GetPen, &TCanvas::SetPen);
}

// The set's members are used as indexes, so the table must keep the order of TTextFormats. For
// example, tfCenter and tfSingleLine give DT_CENTER | DT_SINGLELINE, 0x21. tfComposited has no
// DrawText counterpart and adds 0.
UINT TextFormatToDrawTextFlags(TTextFormat AFormat) {
  static const UINT Flags[] = {
      DT_BOTTOM,       DT_CALCRECT,      DT_CENTER,        DT_EDITCONTROL,
      DT_END_ELLIPSIS, DT_PATH_ELLIPSIS, DT_EXPANDTABS,    DT_EXTERNALLEADING,
      DT_LEFT,         DT_MODIFYSTRING,  DT_NOCLIP,        DT_NOPREFIX,
      DT_RIGHT,        DT_RTLREADING,    DT_SINGLELINE,    DT_TOP,
      DT_VCENTER,      DT_WORDBREAK,     DT_HIDEPREFIX,    DT_NOFULLWIDTHCHARBREAK,
      DT_PREFIXONLY,   DT_TABSTOP,       DT_WORD_ELLIPSIS, 0};
  UINT Result = 0;
  for (int I = 0; I <= static_cast<int>(tfComposited); ++I)
    if (AFormat.Contains(static_cast<TTextFormats>(I))) Result |= Flags[I];
  return Result;
}

// The handlers are bound before anyone can reach the objects, so no later change to them goes
// unnoticed by FState.
TCanvas::TCanvas() {
  FFont = TFont::Create();
  FFont->SetOnChange(TNotifyEvent::Bind<&TCanvas::FontChanged>(this));
  FPen = TPen::Create();
  FPen->SetOnChange(TNotifyEvent::Bind<&TCanvas::PenChanged>(this));
  FBrush = TBrush::Create();
  FBrush->SetOnChange(TNotifyEvent::Bind<&TCanvas::BrushChanged>(this));
}

TCanvas::~TCanvas() = default;

void TCanvas::Destroy() {
  // Goes first, while the three objects still exist: it puts stock objects back into the context,
  // which may outlive the canvas and must not keep a freed pen, brush or font selected.
  SetHandle(nullptr);
  FreeAndNil(FFont);
  FreeAndNil(FPen);
  FreeAndNil(FBrush);
  inherited::Destroy();
}

// [SECTION] The context and its drawing objects ---------------------------------------------------

HDC TCanvas::GetHandle() {
  RequiredState({csHandleValid});
  return FHandle;
}

void TCanvas::SetHandle(HDC AValue) {
  // Setting the same context again keeps its selections and flags.
  if (FHandle == AValue) return;
  if (FHandle) {
    // Must run before FHandle is replaced, since it restores the stock objects through the old
    // handle. It also clears the selection flags, so nothing counts as selected in the new
    // context.
    DeselectHandles();
    FState.Exclude(csHandleValid);
  }
  FHandle = AValue;
  if (FHandle) FState.Include(csHandleValid);
}

// Only the absent states cost work. A caller that wants a font, pen or brush must name
// csHandleValid too, because the Select methods use FHandle directly.
void TCanvas::RequiredState(TCanvasState AState) {
  const TCanvasState Needed = AState - FState;
  if (Needed.Empty()) return;
  if (Needed.Contains(csHandleValid)) {
    // An override is expected to leave its context in FHandle, normally through SetHandle. The
    // default makes none, so a plain canvas without a handle ends in the exception below.
    CreateHandle();
    if (!FHandle) throw ECanvasError("Canvas does not allow drawing");
    FState.Include(csHandleValid);
  }
  if (Needed.Contains(csFontValid)) SelectFont();
  if (Needed.Contains(csPenValid)) SelectPen();
  if (Needed.Contains(csBrushValid)) SelectBrush();
}

void TCanvas::SelectFont() {
  SelectObject(FHandle, FFont->GetHandle());
  // The text colour belongs to the context, not to the GDI font, so it is applied with each
  // selection. The mask leaves the 24-bit RGB value with a zero top byte.
  SetTextColor(FHandle, static_cast<COLORREF>(ColorToRGB(FFont->GetColor())) & 0xFFFFFF);
  FState.Include(csFontValid);
}

void TCanvas::SelectPen() {
  SelectObject(FHandle, FPen->GetHandle());
  // The drawing mode is also context state that a GDI pen does not carry, so it is set again
  // whenever the pen is selected.
  SetROP2(FHandle, PenModeToROP2(FPen->GetMode()));
  FState.Include(csPenValid);
}

void TCanvas::SelectBrush() {
  SelectObject(FHandle, FBrush->GetHandle());
  const COLORREF C = static_cast<COLORREF>(ColorToRGB(FBrush->GetColor())) & 0xFFFFFF;
  // Text and hatches are opaque over a solid brush and transparent otherwise, as the framework
  // draws them.
  if (FBrush->GetStyle() == bsSolid) {
    SetBkColor(FHandle, C);
    SetBkMode(FHandle, OPAQUE);
  } else {
    // The background becomes the inverse of the brush colour: 0x0000FF gives 0xFFFF00. The mask is
    // needed because ~ also sets the top byte.
    SetBkColor(FHandle, ~C & 0xFFFFFF);
    SetBkMode(FHandle, TRANSPARENT);
  }
  FState.Include(csBrushValid);
}

// Replaces just the objects whose flags are set, so a second call does nothing. csHandleValid
// stays, and so do the colours and modes set on the context.
void TCanvas::DeselectHandles() {
  if (!FHandle) return;
  if (FState.Contains(csPenValid)) SelectObject(FHandle, GetStockObject(BLACK_PEN));
  if (FState.Contains(csBrushValid)) SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
  if (FState.Contains(csFontValid)) SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
  FState -= TCanvasState{csPenValid, csBrushValid, csFontValid};
}

void TCanvas::Refresh() { DeselectHandles(); }

// Takes the old font out at once but leaves selecting the new one to the next RequiredState, so
// several changes in a row cost one selection. FHandle needs no test: SetHandle clears the flag
// before it drops a context. PenChanged and BrushChanged work the same way.
void TCanvas::FontChanged(TObject*) {
  if (FState.Contains(csFontValid)) {
    FState.Exclude(csFontValid);
    SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
  }
}

void TCanvas::PenChanged(TObject*) {
  if (FState.Contains(csPenValid)) {
    FState.Exclude(csPenValid);
    SelectObject(FHandle, GetStockObject(BLACK_PEN));
  }
}

void TCanvas::BrushChanged(TObject*) {
  if (FState.Contains(csBrushValid)) {
    FState.Exclude(csBrushValid);
    SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
  }
}

void TCanvas::Changing() { FOnChanging(this); }
void TCanvas::Changed() { FOnChange(this); }

TCanvasOrientation TCanvas::GetCanvasOrientation() {
  RequiredState({csHandleValid});
  return (GetTextAlign(FHandle) & TA_RTLREADING) != 0 ? coRightToLeft : coLeftToRight;
}

// The position lives in the context, so it does not follow the canvas to another handle.
TPoint TCanvas::GetPenPos() {
  TPoint P;
  GetCurrentPositionEx(GetHandle(), &P);
  return P;
}

TRect TCanvas::GetClipRect() {
  TRect R;
  GetClipBox(GetHandle(), &R);
  return R;
}

TColor TCanvas::GetPixel(Integer AX, Integer AY) {
  const COLORREF C = ::GetPixel(GetHandle(), AX, AY);
  // GDI reports CLR_INVALID for a point outside the clipping region; callers see clNone.
  return C == CLR_INVALID ? clNone : static_cast<TColor>(C);
}

void TCanvas::SetPixel(Integer AX, Integer AY, TColor AColor) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  ::SetPixel(FHandle, AX, AY, static_cast<COLORREF>(ColorToRGB(AColor)) & 0xFFFFFF);
  Changed();
}

// [SECTION] Lines and shapes ----------------------------------------------------------------------

void TCanvas::MoveTo(Integer AX, Integer AY) { MoveToEx(GetHandle(), AX, AY, nullptr); }

void TCanvas::LineTo(Integer AX, Integer AY) {
  Changing();
  // The brush is needed although a line has no interior: SelectBrush sets the background mode and
  // colour, which decide how the gaps of a dashed or dotted pen look.
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::LineTo(FHandle, AX, AY);
  Changed();
}

// TCount is deduced from the GDI function, since Polyline and Polygon take an int count and
// PolyBezier a DWORD. An empty list returns before Changing, so it sends no notices.
template <class TCount>
void TCanvas::DrawPoints(const std::vector<TPoint>& APoints,
                         BOOL (*ADraw)(HDC, const POINT*, TCount)) {
  if (APoints.empty()) return;
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ADraw(FHandle, APoints.data(), static_cast<TCount>(APoints.size()));
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& APoints) { DrawPoints(APoints, &::Polyline); }
// GDI joins the last point to the first and fills the inside with the brush; Polyline leaves the
// figure open.
void TCanvas::Polygon(const std::vector<TPoint>& APoints) { DrawPoints(APoints, &::Polygon); }
// Takes a start point and three more for each curve: 4 points make one curve, 7 make two.
void TCanvas::PolyBezier(const std::vector<TPoint>& APoints) { DrawPoints(APoints, &::PolyBezier); }

void TCanvas::Rectangle(Integer AX1, Integer AY1, Integer AX2, Integer AY2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Rectangle(FHandle, AX1, AY1, AX2, AY2);
  Changed();
}

// AX3 and AY3 are the width and height of the ellipse that rounds the corners, so 10 gives a
// radius of about 5.
void TCanvas::RoundRect(Integer AX1, Integer AY1, Integer AX2, Integer AY2, Integer AX3,
                        Integer AY3) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::RoundRect(FHandle, AX1, AY1, AX2, AY2, AX3, AY3);
  Changed();
}

void TCanvas::Ellipse(Integer AX1, Integer AY1, Integer AX2, Integer AY2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Ellipse(FHandle, AX1, AY1, AX2, AY2);
  Changed();
}

// The first two points bound the ellipse. The other two only give directions from its centre, so
// they need not lie on the curve; the arc runs from the third point's direction to the fourth's,
// counterclockwise unless the context's arc direction was changed.
void TCanvas::Arc(Integer AX1, Integer AY1, Integer AX2, Integer AY2, Integer AX3, Integer AY3,
                  Integer AX4, Integer AY4) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Arc(FHandle, AX1, AY1, AX2, AY2, AX3, AY3, AX4, AY4);
  Changed();
}

// Takes its points as Arc does, but closes the curve with a straight line between its ends and
// fills it.
void TCanvas::Chord(Integer AX1, Integer AY1, Integer AX2, Integer AY2, Integer AX3, Integer AY3,
                    Integer AX4, Integer AY4) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Chord(FHandle, AX1, AY1, AX2, AY2, AX3, AY3, AX4, AY4);
  Changed();
}

// Takes its points as Arc does, but closes the curve with two lines to the centre and fills the
// wedge.
void TCanvas::Pie(Integer AX1, Integer AY1, Integer AX2, Integer AY2, Integer AX3, Integer AY3,
                  Integer AX4, Integer AY4) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Pie(FHandle, AX1, AY1, AX2, AY2, AX3, AY3, AX4, AY4);
  Changed();
}

void TCanvas::FillRect(const TRect& ARect) {
  Changing();
  // The brush is passed to GDI explicitly, yet selecting it still matters: it sets the background
  // mode and colour that show between the lines of a hatched brush.
  RequiredState({csHandleValid, csBrushValid});
  ::FillRect(FHandle, &ARect, FBrush->GetHandle());
  Changed();
}

// The border is one unit wide and drawn with the brush; the pen plays no part.
void TCanvas::FrameRect(const TRect& ARect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FrameRect(FHandle, &ARect, FBrush->GetHandle());
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& ARect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::DrawFocusRect(FHandle, &ARect);
  Changed();
}

// With fsSurface the fill spreads while pixels have AColor; with fsBorder it spreads until it
// meets AColor.
void TCanvas::FloodFill(Integer AX, Integer AY, TColor AColor, TFillStyle AFillStyle) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ExtFloodFill(FHandle, AX, AY, static_cast<COLORREF>(ColorToRGB(AColor)) & 0xFFFFFF,
               AFillStyle == fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER);
  Changed();
}

// [SECTION] Text ----------------------------------------------------------------------------------

void TCanvas::TextOut(Integer AX, Integer AY, const String& AText) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  const Integer Width = TextExtent(AText).cx;
  // In a right-to-left context the drawing position moves by the text width plus one: x 10 with a
  // width of 40 becomes 51.
  if (GetCanvasOrientation() == coRightToLeft) AX += Width + 1;
  // No rectangle is given, so the background mode from SelectBrush decides whether the brush
  // colour shows behind the characters.
  ExtTextOut(FHandle, AX, AY, static_cast<UINT>(FTextFlags), nullptr, AText.data(),
             static_cast<UINT>(AText.size()), nullptr);
  // Done before Changed, so an OnChange handler already sees the new pen position.
  MoveTo(AX + Width, AY);
  Changed();
}

void TCanvas::TextRect(const TRect& ARect, Integer AX, Integer AY, const String& AText) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  UINT Options = ETO_CLIPPED | static_cast<UINT>(FTextFlags);
  // ETO_OPAQUE fills ARect with the context's background colour, which SelectBrush has set to the
  // brush colour for a solid brush.
  if (FBrush->GetStyle() != bsClear) Options |= ETO_OPAQUE;
  if ((static_cast<UINT>(FTextFlags) & ETO_RTLREADING) != 0 &&
      GetCanvasOrientation() == coRightToLeft)
    AX += TextExtent(AText).cx + 1;
  ExtTextOut(FHandle, AX, AY, Options, &ARect, AText.data(), static_cast<UINT>(AText.size()),
             nullptr);
  Changed();
}

void TCanvas::TextRect(TRect& ARect, String& AText, TTextFormat ATextFormat) {
  const UINT Flags = TextFormatToDrawTextFlags(ATextFormat);
  const bool Calc = ATextFormat.Contains(tfCalcRect);
  // With tfCalcRect DrawText only measures and paints nothing, so the change notices are left out.
  if (!Calc) Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  if (ATextFormat.Contains(tfModifyString)) {
    // DrawText may write the shortened text and four more bytes into the buffer.
    std::vector<char> Buffer(AText.begin(), AText.end());
    // Four bytes for DrawText's additions and one for a closing zero: a text of 20 bytes gets a
    // buffer of 25.
    Buffer.resize(AText.size() + 5, '\0');
    DrawText(FHandle, Buffer.data(), static_cast<int>(AText.size()), &ARect, Flags);
    // Reads up to the first zero byte, so a shortened text comes back at its new length without
    // the padding.
    AText.assign(Buffer.data());
  } else {
    DrawText(FHandle, AText.data(), static_cast<int>(AText.size()), &ARect, Flags);
  }
  if (!Calc) Changed();
}

// Measures with the selected font as a single line; line breaks do not add height. It sends no
// change notices, but may create the context.
TSize TCanvas::TextExtent(const String& AText) {
  RequiredState({csHandleValid, csFontValid});
  TSize Size;
  GetTextExtentPoint32(FHandle, AText.data(), static_cast<int>(AText.size()), &Size);
  return Size;
}

// [SECTION] Pictures and copies -------------------------------------------------------------------

void TCanvas::Draw(Integer AX, Integer AY, TGraphic* AGraphic) {
  if (!AGraphic || AGraphic->GetEmpty()) return;
  Changing();
  RequiredState({csHandleValid});
  // The target keeps the picture's own size: a 30 x 40 picture at (10, 20) gets the rectangle (10,
  // 20, 40, 60).
  AGraphic->Draw(this, Bounds(AX, AY, AGraphic->GetWidth(), AGraphic->GetHeight()));
  Changed();
}

void TCanvas::Draw(Integer AX, Integer AY, TGraphic* AGraphic, Byte AOpacity) {
  if (!AGraphic || AGraphic->GetEmpty()) return;
  if (AOpacity == 255) return Draw(AX, AY, AGraphic);
  // A fully transparent picture changes nothing, so no layer is made and no notices are sent.
  if (AOpacity == 0) return;
  // The picture is drawn over a copy of the destination, which is then blended back.
  const Integer W = AGraphic->GetWidth(), H = AGraphic->GetHeight();
  TBitmap* Layer = TBitmap::Create(W, H);
  try {
    Layer->SetPixelFormat(pf32bit);
    // The copy makes see-through parts of the picture come out right: there the layer equals the
    // destination, and blending equal values changes nothing. Where the picture has 200 over 100,
    // an opacity of 128 gives about 150.
    Layer->GetCanvas()->CopyRect(Rect(0, 0, W, H), this, Bounds(AX, AY, W, H));
    Layer->GetCanvas()->Draw(0, 0, AGraphic);
    // Sent only once the layer is complete, so a failure while building it raises no notice on
    // this canvas.
    Changing();
    RequiredState({csHandleValid});
    BLENDFUNCTION Blend;
    Blend.SourceConstantAlpha = AOpacity;
    AlphaBlend(FHandle, AX, AY, W, H, Layer->GetCanvas()->GetHandle(), 0, 0, W, H, Blend);
    Changed();
  } catch (...) {
    // The layer belongs to this method and is freed on the failing path as well as the normal one.
    Layer->Free();
    throw;
  }
  Layer->Free();
}

void TCanvas::StretchDraw(const TRect& ARect, TGraphic* AGraphic) {
  if (!AGraphic || AGraphic->GetEmpty()) return;
  Changing();
  RequiredState({csHandleValid});
  AGraphic->Draw(this, ARect);
  Changed();
}

void TCanvas::CopyRect(const TRect& ADest, TCanvas* ACanvas, const TRect& ASource) {
  Changing();
  // The brush must be selected because some copy modes, such as cmPatCopy and cmMergeCopy, combine
  // its pattern with the pixels.
  RequiredState({csHandleValid, csBrushValid});
  HDC Src = ACanvas->GetHandle();
  StretchBlt(FHandle, ADest.left, ADest.top, ADest.Width(), ADest.Height(), Src, ASource.left,
             ASource.top, ASource.Width(), ASource.Height(), static_cast<DWORD>(FCopyMode));
  Changed();
}

void TCanvas::BrushCopy(const TRect& ADest, TBitmap* ABitmap, const TRect& ASource, TColor AColor) {
  if (!ABitmap || ABitmap->GetEmpty()) return;
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  // The brush shows wherever the bitmap has AColor: fill first, then copy the other pixels.
  ::FillRect(FHandle, &ADest, FBrush->GetHandle());
  HDC Src = ABitmap->GetCanvas()->GetHandle();
  // Skips source pixels equal to AColor, leaving the fill visible there. CopyMode has no influence
  // here, unlike in CopyRect.
  TransparentBlt(FHandle, ADest.left, ADest.top, ADest.Width(), ADest.Height(), Src, ASource.left,
                 ASource.top, ASource.Width(), ASource.Height(),
                 static_cast<UINT>(ColorToRGB(AColor)) & 0xFFFFFF);
  Changed();
}

// [SECTION] Drawing helpers ---------------------------------------------------------------------

void GradientFillCanvas(TCanvas* ACanvas, TColor AStartColor, TColor AEndColor, const TRect& ARect,
                        TGradientDirection ADirection) {
  // An empty or inverted rectangle ends here, before any notice is sent.
  if (!ACanvas || ARect.Width() <= 0 || ARect.Height() <= 0) return;
  auto Vertex = [](LONG AX, LONG AY, TColor AColor) {
    const COLORREF C = static_cast<COLORREF>(ColorToRGB(AColor));
    TRIVERTEX V;
    V.x = AX;
    V.y = AY;
    // GDI wants 16-bit channels, so each 8-bit value moves to the high byte: 0x80 becomes 0x8000
    // and 255 becomes 0xFF00.
    V.Red = static_cast<COLOR16>(GetRValue(C) << 8);
    V.Green = static_cast<COLOR16>(GetGValue(C) << 8);
    V.Blue = static_cast<COLOR16>(GetBValue(C) << 8);
    return V;
  };
  TRIVERTEX V[2] = {Vertex(ARect.left, ARect.top, AStartColor),
                    Vertex(ARect.right, ARect.bottom, AEndColor)};
  // Indexes into V: the top-left vertex, then the bottom-right one. The fill mode chooses the axis
  // along which their colours blend.
  GRADIENT_RECT Mesh{0, 1};
  ACanvas->Changing();
  // GetHandle is enough here, as the colours come from the vertices and neither pen nor brush is
  // used.
  GradientFill(ACanvas->GetHandle(), V, 2, &Mesh, 1,
               ADirection == gdHorizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
  ACanvas->Changed();
}

TBitmap* AllocPatternBitmap(TColor ABkColor, TColor AFgColor) {
  struct TEntry {
    TColor Bk, Fg;
    TBitmap* Bitmap;
  };
  // Kept for the whole run: callers hold on to the bitmaps (as brush patterns) freely.
  static auto* Cache = new std::vector<TEntry>();
  // Entries are keyed by resolved colours, so a system colour and an equal RGB value share one
  // bitmap. If the system colour later changes, a new entry is made and the old bitmap stays
  // valid. Swapping the two colours gives a separate entry, because the checkerboard is shifted by
  // one pixel.
  const TColor Bk = ColorToRGB(ABkColor), Fg = ColorToRGB(AFgColor);
  for (const TEntry& E : *Cache)
    if (E.Bk == Bk && E.Fg == Fg) return E.Bitmap;
  TBitmap* B = TBitmap::Create(8, 8);
  // The parity of X + Y picks the colour: (0, 0) gets Bk, (1, 0) and (0, 1) get Fg, (1, 1) gets
  // Bk. As 8 is even, the pattern continues without a seam when tiled.
  for (int Y = 0; Y < 8; ++Y)
    for (int X = 0; X < 8; ++X) B->SetPixel(X, Y, ((X + Y) & 1) ? Fg : Bk);
  Cache->push_back({Bk, Fg, B});
  return B;
}
