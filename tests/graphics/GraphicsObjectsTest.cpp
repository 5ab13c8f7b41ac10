// Fonts, pens and brushes: defaults, change notification, assignment, the handles made from them
// and shared between equal objects, and what a stream stores of them.

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"

#include <cstring>

namespace {

// Counts OnChange calls of a graphics object.
struct TChangeCounter {
  // The count runs on for the life of the counter and is not set back between steps, so a test
  // either compares it with an earlier reading or checks the running total.
  int Count = 0;
  TObject* LastSender = nullptr;
  void Changed(TObject* Sender) {
    ++Count;
    LastSender = Sender;
  }
  TNotifyEvent Event() {
    // The event carries a plain pointer to this counter, so the counter must stay alive and in
    // place for as long as the object may raise OnChange. The tests free the object before the
    // counter goes out of scope.
    return TNotifyEvent::Bind(
        [](void* AData, TObject* S) { static_cast<TChangeCounter*>(AData)->Changed(S); }, this);
  }
};

}  // namespace

TEST(Font, DefaultsAreTheFrameworksAndPublishedForStreams) {
  TFont* F = TFont::Create();
  EXPECT_EQ(F->GetName(), "Tahoma");
  EXPECT_EQ(F->GetHeight(), -11);
  // Size follows from the height: 11 * 72 / 96 = 8.25, which gives 8 points.
  EXPECT_EQ(F->GetSize(), 8);
  EXPECT_EQ(F->GetColor(), clWindowText);
  EXPECT_EQ(F->GetCharset(), DEFAULT_CHARSET);
  EXPECT_EQ(F->GetPitch(), fpDefault);
  EXPECT_TRUE(F->GetStyle().Empty());
  EXPECT_EQ(F->GetQuality(), fqDefault);
  EXPECT_EQ(F->GetPixelsPerInch(), 96);

  // The properties forms store; Size is derived from Height and never stored.
  const char* Order[] = {"Charset", "Color", "Height", "Name",   "Orientation",
                         "Pitch",   "Size",  "Style",  "Quality"};
  const TPropList& Props = GetPropInfos(TFont::StaticClass());
  // This has to hold before the loop, which uses positions in Props to index Order; a longer
  // property list would read past the end of the array.
  ASSERT_EQ(Props.size(), std::size(Order));
  for (size_t I = 0; I < Props.size(); ++I) EXPECT_EQ(Props[I]->Name, Order[I]);
  // The stream layer looks up its identifier maps by these types, so a stored font says
  // clWindowText or DEFAULT_CHARSET instead of a number.
  EXPECT_EQ(GetPropInfo(F, "Color")->PropType, TypeInfo(TColor));
  EXPECT_EQ(GetPropInfo(F, "Charset")->PropType, TypeInfo(TFontCharset));
  EXPECT_EQ(GetPropInfo(F, "Name")->PropType, TypeInfo(TFontName));
  EXPECT_NE(TypeInfo(TFontName), TypeInfo(String));
  EXPECT_FALSE(IsStoredProp(F, GetPropInfo(F, "Size")));
  // Charset, colour, height, name and style are always written, as forms show them.
  for (const char* Name : {"Charset", "Color", "Height", "Name", "Style"})
    EXPECT_FALSE(IsDefaultPropValue(F, GetPropInfo(F, Name))) << Name;
  // These three do count as defaults on a new font, although the five above hold their initial
  // values just as well.
  for (const char* Name : {"Orientation", "Pitch", "Quality"})
    EXPECT_TRUE(IsDefaultPropValue(F, GetPropInfo(F, Name))) << Name;
  F->Free();
}

TEST(Font, EveryChangeIsToldOnceAndSameValuesAreNot) {
  TFont* F = TFont::Create();
  TChangeCounter Counter;
  F->SetOnChange(Counter.Event());
  struct TStep {
    const char* What;
    std::function<void(TFont*)> Change;
  };
  // The steps run in order on one font, so each value must differ from what the earlier steps
  // left. Height -13 is about 10 points, for example, so Size 12 is still a change.
  const TStep Steps[] = {
      {"Name", [](TFont* X) { X->SetName("Arial"); }},
      {"Height", [](TFont* X) { X->SetHeight(-13); }},
      {"Size", [](TFont* X) { X->SetSize(12); }},
      {"Style",
       [](TFont* X) {
         X->SetStyle({fsBold, fsItalic});
       }},
      {"Color", [](TFont* X) { X->SetColor(clRed); }},
      {"Charset", [](TFont* X) { X->SetCharset(SYMBOL_CHARSET); }},
      {"Pitch", [](TFont* X) { X->SetPitch(fpFixed); }},
      {"Quality", [](TFont* X) { X->SetQuality(fqClearType); }},
      {"Orientation", [](TFont* X) { X->SetOrientation(900); }},
  };
  for (const TStep& S : Steps) {
    SCOPED_TRACE(S.What);
    const int Before = Counter.Count;
    S.Change(F);
    // Exactly one call is expected, also from SetSize, which works by changing the height.
    EXPECT_EQ(Counter.Count, Before + 1);
    EXPECT_EQ(Counter.LastSender, F);
    S.Change(F);  // the same value again
    EXPECT_EQ(Counter.Count, Before + 1);
  }
  EXPECT_EQ(F->GetHeight(), -16);  // 12 points at 96 pixels per inch
  // An empty name keeps the face.
  F->SetName("");
  EXPECT_EQ(F->GetName(), "Arial");
  F->Free();
}

TEST(Font, AssignCopiesDescriptionAndColourAndKeepsPointSizeAcrossResolutions) {
  TFont* A = TFont::Create();
  TFont* B = TFont::Create();
  A->SetName("Courier New");
  A->SetHeight(-20);
  A->SetStyle({fsUnderline});
  A->SetColor(clMaroon);
  TChangeCounter Counter;
  B->SetOnChange(Counter.Event());
  B->Assign(A);
  // Name, height, style and colour all differ here, yet the whole assignment is told with a single
  // call.
  EXPECT_EQ(Counter.Count, 1);
  EXPECT_EQ(B->GetFontData(), A->GetFontData());
  EXPECT_EQ(B->GetColor(), clMaroon);
  B->Assign(A);
  // The second Assign finds nothing different, so the count stays where it was.
  EXPECT_EQ(Counter.Count, 1);

  TFont* Print = TFont::Create();
  // The resolution is set first, so that Assign has it when it converts the height: 20 * 72 / 96 =
  // 15 points, and 15 * 192 / 72 = 40 pixels.
  Print->SetPixelsPerInch(192);
  Print->Assign(A);  // 15 points
  EXPECT_EQ(Print->GetSize(), A->GetSize());
  EXPECT_EQ(Print->GetHeight(), -40);

  TPen* P = TPen::Create();
  EXPECT_THROW(B->Assign(P), EConvertError);
  P->Free();
  A->Free();
  B->Free();
  Print->Free();
}

TEST(Font, HandlesAreMadeLazilySharedByEqualFontsAndDescribeTheFont) {
  // Read before this test makes a font, so that the last check can tell whether a shared handle
  // stays behind after both fonts are freed.
  const size_t Before = GraphicsResourceCount();
  TFont* A = TFont::Create();
  TFont* B = TFont::Create();
  A->SetName("Segoe UI");
  A->SetStyle({fsBold});
  B->SetName("Segoe UI");
  B->SetStyle({fsBold});
  // Setting properties does not make a handle; the first GetHandle does.
  EXPECT_FALSE(A->HandleAllocated());
  HFONT H = A->GetHandle();
  ASSERT_NE(H, nullptr);
  // Both fonts have the same description, so they get the very same handle and not just an equal
  // one.
  EXPECT_EQ(B->GetHandle(), H);
  LOGFONT LF;
  ASSERT_EQ(GetObject(H, sizeof(LF), &LF), int(sizeof(LF)));
  EXPECT_EQ(LF.lfHeight, -11);
  EXPECT_EQ(LF.lfWeight, FW_BOLD);
  EXPECT_STREQ(LF.lfFaceName, "Segoe UI");
  EXPECT_EQ(LF.lfCharSet, DEFAULT_CHARSET);

  // B moves on to another handle while A goes on using H, so a change to one font must leave the
  // shared handle intact for the other.
  B->SetStyle({});
  EXPECT_NE(B->GetHandle(), H);
  EXPECT_EQ(A->GetHandle(), H);

  // A font handle from elsewhere gives its description; the handle stays the caller's.
  LOGFONT Other;
  Other.lfHeight = -15;
  Other.lfItalic = 1;
  std::strcpy(Other.lfFaceName, "Arial");
  HFONT Foreign = CreateFontIndirect(&Other);
  B->SetHandle(Foreign);
  EXPECT_EQ(B->GetName(), "Arial");
  EXPECT_EQ(B->GetHeight(), -15);
  EXPECT_EQ(B->GetStyle(), TFontStyles{fsItalic});
  // B makes its own handle from the description it read, so Foreign can be deleted below while B
  // is still in use.
  EXPECT_NE(B->GetHandle(), Foreign);
  EXPECT_TRUE(DeleteObject(Foreign));
  A->Free();
  B->Free();
  EXPECT_EQ(GraphicsResourceCount(), Before);
}

TEST(PenAndBrush, DefaultsNotificationAndHandles) {
  TPen* P = TPen::Create();
  EXPECT_EQ(P->GetColor(), clBlack);
  EXPECT_EQ(P->GetWidth(), 1);
  EXPECT_EQ(P->GetStyle(), psSolid);
  EXPECT_EQ(P->GetMode(), pmCopy);
  for (const char* Name : {"Color", "Mode", "Style", "Width"})
    EXPECT_TRUE(IsDefaultPropValue(P, GetPropInfo(P, Name))) << Name;
  TChangeCounter PenChanges;
  P->SetOnChange(PenChanges.Event());
  P->SetColor(clRed);
  P->SetWidth(3);
  P->SetStyle(psDot);
  P->SetMode(pmXor);
  P->SetWidth(-1);  // ignored
  // The four calls come from colour, width, style and mode; the rejected width of -1 adds none.
  EXPECT_EQ(PenChanges.Count, 4);
  EXPECT_EQ(P->GetWidth(), 3);
  LOGPEN LP;
  ASSERT_EQ(GetObject(P->GetHandle(), sizeof(LP), &LP), int(sizeof(LP)));
  EXPECT_EQ(LP.lopnWidth.x, 3);
  EXPECT_EQ(LP.lopnColor, COLORREF(clRed));
  // Win32 draws styled pens wider than one pixel solid; a thin one keeps its dots.
  EXPECT_EQ(LP.lopnStyle & PS_STYLE_MASK, PS_SOLID);
  // The pen itself kept psDot all along and only its handle was solid, so going back to one pixel
  // brings the dots back without setting the style again.
  P->SetWidth(1);
  ASSERT_EQ(GetObject(P->GetHandle(), sizeof(LP), &LP), int(sizeof(LP)));
  EXPECT_EQ(LP.lopnStyle & PS_STYLE_MASK, PS_DOT);
  // A LOGPEN has no field for the mode, so the mode is checked through the raster operation it
  // maps to.
  EXPECT_EQ(PenModeToROP2(pmXor), R2_XORPEN);
  EXPECT_EQ(PenModeToROP2(pmNotXor), R2_NOTXORPEN);
  P->SetStyle(psClear);
  ASSERT_EQ(GetObject(P->GetHandle(), sizeof(LP), &LP), int(sizeof(LP)));
  EXPECT_EQ(LP.lopnStyle & PS_STYLE_MASK, PS_NULL);

  TBrush* B = TBrush::Create();
  EXPECT_EQ(B->GetColor(), clWhite);
  EXPECT_EQ(B->GetStyle(), bsSolid);
  TChangeCounter BrushChanges;
  B->SetOnChange(BrushChanges.Event());
  B->SetStyle(bsClear);
  // Giving a clear brush a colour makes it solid again.
  B->SetColor(clBtnFace);
  EXPECT_EQ(B->GetStyle(), bsSolid);
  // SetStyle makes one call and SetColor the other, although SetColor changes both the colour and
  // the style.
  EXPECT_EQ(BrushChanges.Count, 2);
  LOGBRUSH LB;
  ASSERT_EQ(GetObject(B->GetHandle(), sizeof(LB), &LB), int(sizeof(LB)));
  EXPECT_EQ(LB.lbStyle, BS_SOLID);
  // clBtnFace is a system colour, so the handle is made with the RGB value behind it.
  EXPECT_EQ(LB.lbColor, GetSysColor(COLOR_BTNFACE));
  B->SetStyle(bsDiagCross);
  ASSERT_EQ(GetObject(B->GetHandle(), sizeof(LB), &LB), int(sizeof(LB)));
  EXPECT_EQ(LB.lbStyle, BS_HATCHED);
  EXPECT_EQ(LB.lbHatch, ULONG_PTR(HS_DIAGCROSS));

  // A pattern brush paints the bitmap; the bitmap stays the caller's.
  TBitmap* Pattern = TBitmap::Create(8, 8);
  B->SetBitmap(Pattern);
  ASSERT_EQ(GetObject(B->GetHandle(), sizeof(LB), &LB), int(sizeof(LB)));
  EXPECT_EQ(LB.lbStyle, BS_PATTERN);
  // The brush does not own the bitmap, so the bitmap is taken off the brush before it is freed.
  B->SetBitmap(nullptr);
  Pattern->Free();

  TPen* Copy = TPen::Create();
  Copy->Assign(P);
  EXPECT_EQ(Copy->GetMode(), pmXor);
  // Pens share handles as fonts do: the copy has the same description and so gets the same handle.
  EXPECT_EQ(Copy->GetHandle(), P->GetHandle());
  Copy->Free();
  P->Free();
  B->Free();
}

TEST(GraphicsObjects, StreamsStoreWhatDiffersFromTheDefaults) {
  TGtHolder* A = TGtHolder::Create(nullptr);
  A->SetName("Holder");
  String Text = ComponentToText(A);
  EXPECT_NE(Text.find("Font.Charset = DEFAULT_CHARSET"), String::npos) << Text;
  EXPECT_NE(Text.find("Font.Color = clWindowText"), String::npos) << Text;
  EXPECT_NE(Text.find("Font.Height = -11"), String::npos) << Text;
  EXPECT_NE(Text.find("Font.Name = 'Tahoma'"), String::npos) << Text;
  EXPECT_NE(Text.find("Font.Style = []"), String::npos) << Text;
  // An untouched pen or brush leaves no line at all, because its properties hold their defaults,
  // whereas the five font properties above are written regardless.
  EXPECT_EQ(Text.find("Pen."), String::npos) << Text;
  EXPECT_EQ(Text.find("Brush."), String::npos) << Text;
  EXPECT_EQ(Text.find("Font.Size"), String::npos) << Text;

  A->GetFont()->SetName("Segoe UI");
  A->GetFont()->SetStyle({fsBold});
  A->GetPen()->SetMode(pmXor);
  A->GetPen()->SetStyle(psDot);
  A->GetBrush()->SetStyle(bsClear);
  Text = ComponentToText(A);
  EXPECT_NE(Text.find("Font.Style = [fsBold]"), String::npos) << Text;
  EXPECT_NE(Text.find("Pen.Mode = pmXor"), String::npos) << Text;
  EXPECT_NE(Text.find("Pen.Style = psDot"), String::npos) << Text;
  EXPECT_NE(Text.find("Brush.Style = bsClear"), String::npos) << Text;
  TGtHolder* B = TGtHolder::Create(nullptr);
  TextToComponent(Text, B);
  // B started with a default font, so equal font data means that the face and the bold style came
  // through the text.
  EXPECT_EQ(B->GetFont()->GetFontData(), A->GetFont()->GetFontData());
  EXPECT_EQ(B->GetPen()->GetMode(), pmXor);
  EXPECT_EQ(B->GetBrush()->GetStyle(), bsClear);
  A->Free();
  B->Free();
}
