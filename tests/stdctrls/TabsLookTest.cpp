// The look of the tab family on one form: a flat tool bar with images (a check button down, a
// separator, a divider, a drop-down button, a disabled button, the mouse over a button), page
// controls with tabs on top (images, a highlighted tab) and at the bottom, a multi-line tab
// control, a tab control of flat buttons, a row of tabs that scrolls, and a tool bar with
// captions beside the images. The picture is checked at the pixels that matter and saved for
// people to look at (FW_TEST_ARTIFACTS, stdctrls/look-tabs.png).

#include <gtest/gtest.h>

#include "controls/FormsTestSupport.h"
#include "stdctrls/PageControl.h"
#include "stdctrls/TabControl.h"
#include "stdctrls/ToolBar.h"

#include <iostream>

namespace {

// A plain windowed control with a frame, standing for a sheet's contents.
class TLookBox : public TCustomControl {
  DECLARE_CLASS(TLookBox, TCustomControl)
 public:
  explicit TLookBox(TComponent* AOwner) : TCustomControl(AOwner) {}

 protected:
  void Paint() override {
    TCanvas* C = GetCanvas();
    C->GetBrush()->SetColor(clWindow);
    C->FillRect(GetClientRect());
    C->GetBrush()->SetColor(static_cast<TColor>(RGB(0x7A, 0x7A, 0x7A)));
    C->FrameRect(GetClientRect());
    C->GetBrush()->SetStyle(bsClear);
    C->TextOut(6, 4, GetCaption());
  }
};

TBitmap* Icon(TColor AFill, TColor AEdge, Integer AShape) {
  TBitmap* B = TBitmap::Create(16, 16);
  TCanvas* C = B->GetCanvas();
  C->GetBrush()->SetColor(clFuchsia);
  C->FillRect(Rect(0, 0, 16, 16));
  C->GetBrush()->SetColor(AFill);
  C->GetPen()->SetColor(AEdge);
  switch (AShape) {
    case 0:
      C->Rectangle(2, 1, 14, 15);
      break;
    case 1:
      C->Ellipse(1, 1, 15, 15);
      break;
    default:
      C->Polygon({Point(8, 1), Point(15, 14), Point(1, 14)});
      break;
  }
  return B;
}

void AddIcons(TImageList* AImages) {
  const TColor Colors[][2] = {{static_cast<TColor>(RGB(0x2F, 0x6F, 0xD0)), clNavy},
                              {static_cast<TColor>(RGB(0x3C, 0xB0, 0x4A)), clGreen},
                              {static_cast<TColor>(RGB(0xF2, 0xC1, 0x4E)), clOlive},
                              {static_cast<TColor>(RGB(0xD0, 0x40, 0x40)), clMaroon}};
  for (Integer I = 0; I < 6; ++I) {
    TBitmap* B = Icon(Colors[I % 4][0], Colors[I % 4][1], I % 3);
    AImages->AddMasked(B, clFuchsia);
    B->Free();
  }
}

class TabsLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = NewTestForm(660, 470);
    Form->SetCaption("Tabs");
    Images = TImageList::Create(Form);
    AddIcons(Images);
  }
  void TearDown() override { Form->Free(); }

  TPageControl* NewPages(Integer X, Integer Y, Integer W, Integer H,
                         std::initializer_list<const char*> ACaptions) {
    TPageControl* P = TPageControl::Create(Form);
    P->SetBounds(X, Y, W, H);
    P->SetParent(Form);
    for (const char* C : ACaptions) {
      TTabSheet* S = TTabSheet::Create(Form);
      S->SetCaption(C);
      S->SetPageControl(P);
    }
    P->SetActivePageIndex(0);
    return P;
  }
  TToolButton* AddButton(TToolBar* T, const char* ACaption, Integer AImage,
                         TToolButtonStyle AStyle = tbsButton) {
    TToolButton* B = TToolButton::Create(Form);
    B->SetLeft(10000);
    B->SetParent(T);
    B->SetCaption(ACaption);
    B->SetImageIndex(AImage);
    B->SetStyle(AStyle);
    return B;
  }
  // A control's client point in the form's client coordinates (the picture's).
  POINT At(TControl* AControl, POINT APoint) {
    POINT S = AControl->ClientToScreen(APoint);
    POINT O = Form->ClientToScreen(Point(0, 0));
    return Point(S.x - O.x, S.y - O.y);
  }

  TForm* Form = nullptr;
  TImageList* Images = nullptr;
};

TEST_F(TabsLookTest, AFormWithToolBarsPageControlsAndTabControls) {
  TToolBar* Tools = TToolBar::Create(Form);
  Tools->SetParent(Form);
  Tools->SetImages(Images);
  Tools->SetEdgeBorders({ebTop, ebBottom});
  Tools->SetAutoSize(true);
  AddButton(Tools, "New", 0);
  TToolButton* Open = AddButton(Tools, "Open", 1);
  AddButton(Tools, "Save", 2);
  AddButton(Tools, "", -1, tbsSeparator);
  TToolButton* Bold = AddButton(Tools, "Bold", 3, tbsCheck);
  Bold->SetDown(true);
  AddButton(Tools, "Italic", 4, tbsCheck);
  AddButton(Tools, "", -1, tbsDivider);
  AddButton(Tools, "Run", 5, tbsDropDown);
  AddButton(Tools, "Off", 1)->SetEnabled(false);

  TPageControl* Top = NewPages(8, 36, 300, 200, {"General", "&Layout", "Events", "Advanced"});
  Top->SetImages(Images);
  for (Integer I = 0; I < Top->GetPageCount(); ++I) Top->GetPages(I)->SetImageIndex(I);
  Top->SetActivePageIndex(1);
  Top->GetPages(2)->SetHighlighted(true);
  TLookBox* Inside = TLookBox::Create(Form);
  Inside->SetBounds(10, 10, 140, 60);
  Inside->SetCaption("Sheet contents");
  Inside->SetParent(Top->GetPages(1));

  TPageControl* Bottom = NewPages(320, 36, 330, 200, {"Output", "Messages", "Find results"});
  Bottom->SetTabPosition(tpBottom);
  Bottom->SetHotTrack(true);

  TTabControl* Multi = TTabControl::Create(Form);
  Multi->SetBounds(8, 246, 300, 130);
  Multi->SetParent(Form);
  Multi->SetMultiLine(true);
  for (const char* C : {"Standard", "Additional", "Win32", "System", "Data Access", "Dialogs",
                        "Samples", "Internet"})
    Multi->GetTabs()->Add(C);
  Multi->SetTabIndex(5);

  TTabControl* Flat = TTabControl::Create(Form);
  Flat->SetBounds(320, 246, 330, 40);
  Flat->SetParent(Form);
  Flat->SetStyle(tsFlatButtons);
  for (const char* C : {"Day", "Week", "Month", "Year"}) Flat->GetTabs()->Add(C);
  Flat->SetTabIndex(1);

  TTabControl* Scroll = TTabControl::Create(Form);
  Scroll->SetBounds(320, 296, 220, 80);
  Scroll->SetParent(Form);
  for (const char* C : {"One", "Two", "Three", "Four", "Five", "Six"}) Scroll->GetTabs()->Add(C);
  Scroll->SetTabIndex(0);

  TToolBar* Captions = TToolBar::Create(Form);
  Captions->SetAlign(alBottom);
  Captions->SetParent(Form);
  Captions->SetImages(Images);
  Captions->SetShowCaptions(true);
  Captions->SetList(true);
  Captions->SetAutoSize(true);
  Captions->SetEdgeBorders({ebTop});
  AddButton(Captions, "Back", 0);
  AddButton(Captions, "Forward", 1);
  AddButton(Captions, "", -1, tbsSeparator);
  AddButton(Captions, "Refresh", 2);
  AddButton(Captions, "Views", 3, tbsDropDown);

  Form->Show();
  AppPump();
  // The mouse rests on the Open button.
  TestScreen().MoveMouse(Open->ClientToScreen(Point(5, 5)));
  AppPump();
  TWinPicture Shot = TestScreen().CaptureClient(Form->GetHandle());
  String Saved = TestScreen().SaveArtifact(Shot, "stdctrls/look-tabs");
  EXPECT_FALSE(Saved.empty());
  std::cout << "The picture: " << Saved << "\n";

  auto Pixel = [&](TControl* C, POINT P) {
    POINT F = At(C, P);
    return Shot.Pixel(F.x, F.y);
  };
  const COLORREF White = RGB(0xFF, 0xFF, 0xFF);
  // The selected tab is white and open onto the white pane; the others are light grey, the
  // highlighted one light blue, each with a grey outline.
  TRect Sel = Top->TabRect(1), Other = Top->TabRect(0), Hot = Top->TabRect(2);
  const Integer Pane = Top->GetDisplayRect().top - 2;
  EXPECT_EQ(Pixel(Top, Point(Sel.left + 2, Sel.top)), White);
  EXPECT_EQ(Pixel(Top, Point(Sel.left + 2, Pane)), White);
  EXPECT_EQ(Pixel(Top, Point(Other.left + 2, Other.top + 3)), RGB(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(Pixel(Top, Point(Other.left + 2, Pane)), RGB(0xD9, 0xD9, 0xD9));
  EXPECT_EQ(Pixel(Top, Point(Hot.left + 3, Hot.top + 3)), RGB(0xD8, 0xEA, 0xF9));
  // The selected tab stands 2 pixels higher than the others.
  EXPECT_EQ(Pixel(Top, Point(Sel.left + 2, Sel.top - 2)), RGB(0xD9, 0xD9, 0xD9));
  EXPECT_NE(Pixel(Top, Point(Other.left + 2, Other.top - 2)), RGB(0xD9, 0xD9, 0xD9));
  // The sheet is the white page.
  EXPECT_EQ(Pixel(Top->GetPages(1), Point(200, 120)), White);
  // Tabs at the bottom hang under the pane.
  TRect BSel = Bottom->TabRect(0);
  EXPECT_EQ(Pixel(Bottom, Point(BSel.left + 2, BSel.bottom)), White);
  // The down check button is filled with the pressed blue, the hot one with the light blue, a
  // plain one not at all.
  EXPECT_EQ(Pixel(Bold, Point(2, 2)), RGB(0xCC, 0xE8, 0xFF));
  EXPECT_EQ(Pixel(Open, Point(2, 2)), RGB(0xE5, 0xF3, 0xFF));
  EXPECT_EQ(Pixel(Tools->GetButtons(0), Point(2, 2)), ColorToRGB(clBtnFace));
}

}  // namespace

DEFINE_CLASS(TLookBox, "TabsLookTest") {}
