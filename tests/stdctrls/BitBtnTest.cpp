// Bitmap buttons: what each Kind gives, how the kind becomes bkCustom, what is stored for a
// standard kind, a Close button closing its form, and the glyph beside the caption.

#include "ButtonTestSupport.h"

#include <gtest/gtest.h>

namespace buttons_test {
namespace {

// Puts bitmap buttons on a test form, drives them through setters, mouse clicks and keys, and
// reads the result back from properties, the event log or screen pixels. The TKindCase rows run
// one by one through the parameterised test; the other tests build their buttons themselves. A
// kind fills in several properties at once, so the tests call SetKind first and change single
// values of the kind after it. Input for a modal dialog is queued before ShowModal, which returns
// only when the loop has ended.
struct TKindCase {
  TBitBtnKind Kind;
  const char* Caption;
  TModalResult Result;
  bool Default;
  bool Cancel;
};

// WithParamInterface adds only the parameter; the form fixture already brings the ::testing::Test
// base, and TestWithParam would add a second one.
class BitBtnKindTest : public ButtonFormTest, public ::testing::WithParamInterface<TKindCase> {};

TEST_P(BitBtnKindTest, AKindGivesItsCaptionResultDefaultCancelAndGlyph) {
  const TKindCase& C = GetParam();
  TBitBtn* B = Add<TBitBtn>("BitBtn1", 10, 10);
  EXPECT_EQ(B->GetCaption(), "BitBtn1");
  B->SetKind(C.Kind);
  EXPECT_EQ(B->GetKind(), C.Kind);
  EXPECT_EQ(B->GetCaption(), C.Caption);
  EXPECT_EQ(B->GetModalResult(), C.Result);
  EXPECT_EQ(B->GetDefault(), C.Default);
  EXPECT_EQ(B->GetCancel(), C.Cancel);
  // Two images share one bitmap, so 32 pixels of width make 16 for each image.
  EXPECT_EQ(B->GetNumGlyphs(), 2);
  EXPECT_EQ(B->GetGlyph()->GetWidth(), 32);
  // The kind's values are not stored; the kind is.
  for (const char* Name : {"Cancel", "Caption", "Default", "Glyph", "ModalResult", "NumGlyphs"})
    EXPECT_FALSE(IsStoredProp(B, GetPropInfo(B->ClassType(), Name))) << Name;
  EXPECT_TRUE(IsStoredProp(B, GetPropInfo(B->ClassType(), "Kind")));
}

INSTANTIATE_TEST_SUITE_P(Table, BitBtnKindTest,
                         ::testing::Values(TKindCase{bkOK, "OK", mrOk, true, false},
                                           TKindCase{bkCancel, "Cancel", mrCancel, false, true},
                                           TKindCase{bkHelp, "&Help", mrNone, false, false},
                                           TKindCase{bkYes, "&Yes", mrYes, true, false},
                                           TKindCase{bkNo, "&No", mrNo, false, true},
                                           TKindCase{bkClose, "&Close", mrNone, false, false},
                                           TKindCase{bkAbort, "Abort", mrAbort, false, false},
                                           TKindCase{bkRetry, "&Retry", mrRetry, false, false},
                                           TKindCase{bkIgnore, "&Ignore", mrIgnore, false, false},
                                           TKindCase{bkAll, "&All", mrAll, false, false}));

TEST_F(ButtonFormTest, ChangingAKindsValuesMakesItCustom) {
  TBitBtn* B = Add<TBitBtn>("BitBtn1", 10, 10);
  // Starting from bkOK (Default true, Cancel false, mrOk, glyph 32 wide), the new value differs in
  // each case, so no setter is a no-op.
  struct {
    const char* Name;
    std::function<void()> Change;
  } Cases[] = {{"Default", [&] { B->SetDefault(false); }},
               {"Cancel", [&] { B->SetCancel(true); }},
               {"ModalResult", [&] { B->SetModalResult(mrRetry); }},
               {"Glyph", [&] { B->GetGlyph()->SetSize(16, 16); }}};
  for (const auto& C : Cases) {
    B->SetKind(bkOK);
    ASSERT_EQ(B->GetKind(), bkOK) << C.Name;
    C.Change();
    EXPECT_EQ(B->GetKind(), bkCustom) << C.Name;
    EXPECT_TRUE(IsStoredProp(B, GetPropInfo(B->ClassType(), "NumGlyphs"))) << C.Name;
  }
  // A caption of its own is stored while the kind stays.
  B->SetKind(bkYes);
  B->SetCaption("&Sure");
  EXPECT_EQ(B->GetKind(), bkYes);
  EXPECT_TRUE(IsStoredProp(B, GetPropInfo(B->ClassType(), "Caption")));
}

TEST_F(ButtonFormTest, ACloseButtonClosesItsFormAfterOnClick) {
  TBitBtn* B = Add<TBitBtn>("Closer", 10, 10);
  B->SetKind(bkClose);
  // Writes to the fixture's log, so click and close land in one list and their order can be
  // checked.
  struct TWatch {
    TEventLog* Log;
    void OnClose(TObject*, TCloseAction&) { Log->Add("close"); }
  } Watch{&Log};
  Form->SetOnClose(TCloseEvent::Bind<&TWatch::OnClose>(&Watch));
  ControlClick(B, Middle(B));
  EXPECT_EQ(Log.Take(), "click(Closer) close");
  EXPECT_FALSE(Form->GetVisible());
}

TEST_F(ButtonFormTest, AnOKButtonEndsTheModalLoopWithOk) {
  TForm* Dialog = NewTestForm(240, 120);
  auto* Ok = TBitBtn::Create(Dialog);
  Ok->SetParent(Dialog);
  Ok->SetKind(bkOK);
  auto* Cancel = TBitBtn::Create(Dialog);
  Cancel->SetParent(Dialog);
  Cancel->SetLeft(100);
  Cancel->SetKind(bkCancel);
  TestScreen().PushStep([&] { ControlKey(VK_RETURN); });
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
  TestScreen().PushStep([&] { ControlKey(VK_ESCAPE); });
  EXPECT_EQ(Dialog->ShowModal(), mrCancel);
  Dialog->Free();
}

TEST_F(ButtonFormTest, TheGlyphStandsBesideTheCaption) {
  TBitBtn* B = Add<TBitBtn>("BitBtn1", 10, 10);
  // The width of 120 puts the middle at 60, the border between left and right in the checks below.
  B->SetBounds(10, 10, 120, 30);
  B->SetKind(bkOK);
  // The green pixels of the check mark: how many, and where they are on average.
  auto Greens = [&](Integer& AMeanX) {
    TWinPicture P = TestScreen().CaptureClient(B->GetHandle());
    int N = 0, SumX = 0;
    for (int Y = 0; Y < P.Height; ++Y)
      for (int X = 0; X < P.Width; ++X) {
        COLORREF C = P.Pixel(X, Y);
        // A pixel like RGB(0, 128, 0) counts; white and mid grey fail on red, 255 and 128 being 60
        // or more.
        if (GetGValue(C) > 120 && GetRValue(C) < 60 && GetBValue(C) < 90) ++N, SumX += X;
      }
    // With no match the mean is -1 instead of a division by zero; that would also pass as left of
    // 60, so the count is checked first.
    AMeanX = N ? SumX / N : -1;
    return N;
  };
  Integer MeanX = 0;
  EXPECT_GT(Greens(MeanX), 5);
  EXPECT_LT(MeanX, 60);
  B->SetLayout(blGlyphRight);
  EXPECT_GT(Greens(MeanX), 5);
  EXPECT_GT(MeanX, 60);
  B->SetMargin(4);
  EXPECT_GT(Greens(MeanX), 5);
  // 120 - 3 - 4 - 16 is 97; 4 is the margin just set and 16 the width of one image.
  EXPECT_GT(MeanX, 120 - 3 - 4 - 16);
  // Disabled, the image is grey.
  B->SetEnabled(false);
  EXPECT_EQ(Greens(MeanX), 0);
}

}  // namespace
}  // namespace buttons_test
