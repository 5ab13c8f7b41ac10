// The panels family in a component stream: a form holding a panel, a bevel, a shape, an image, a
// splitter, a scroll box and a status bar, each at values other than its defaults, is written to
// text, read into a new form and written again unchanged; and in design state none of the
// controls takes any input that the designer's hook consumes.
#include "PanelTestSupport.h"
#include "graphics/Bitmap.h"
#include "stdctrls/Bevel.h"
#include "stdctrls/Image.h"
#include "stdctrls/Panel.h"
#include "stdctrls/ScrollBox.h"
#include "stdctrls/Shape.h"
#include "stdctrls/Splitter.h"
#include "stdctrls/StatusBar.h"

#include <gtest/gtest.h>

using namespace panels_test;

namespace {

class PanelStreamTest : public PanelsTest {
 protected:
  void Populate() {
    auto* Header = Put<TPanel>("Header", Bounds(0, 0, 300, 60));
    Header->SetAlign(alTop);
    Header->SetAlignment(taLeftJustify);
    Header->SetVerticalAlignment(taAlignTop);
    Header->SetBevelInner(bvLowered);
    Header->SetBevelWidth(2);
    Header->SetBorderWidth(3);
    Header->SetBorderStyle(bsSingle);
    Header->SetCaption("Header text");
    Header->SetColor(clWhite);
    Header->SetParentBackground(false);
    Header->SetShowCaption(false);
    Header->SetFullRepaint(false);
    Header->SetLocked(true);
    auto* Bevel = Put<TBevel>("Bevel1", Bounds(10, 10, 80, 30), Header);
    Bevel->SetShape(bsFrame);
    Bevel->SetStyle(bsRaised);
    auto* Shape = Put<TShape>("Shape1", Bounds(100, 8, 40, 40), Header);
    Shape->SetShape(stCircle);
    Shape->GetBrush()->SetColor(clYellow);
    Shape->GetPen()->SetWidth(2);
    Shape->GetPen()->SetColor(clNavy);

    auto* Bar = Put<TStatusBar>("StatusBar1", Bounds(0, 0, 300, 19));
    TStatusPanel* P0 = Bar->GetPanels()->Add();
    P0->SetText("Ready");
    P0->SetWidth(120);
    P0->SetAlignment(taCenter);
    P0->SetBevel(pbRaised);
    TStatusPanel* P1 = Bar->GetPanels()->Add();
    P1->SetStyle(psOwnerDraw);
    P1->SetBiDiMode(bdRightToLeft);
    Bar->SetSimpleText("Simple");
    Bar->SetSizeGrip(false);
    Bar->SetAutoHint(true);

    auto* Side = Put<TPanel>("Side", Bounds(0, 60, 120, 200));
    Side->SetAlign(alLeft);
    Side->SetBevelOuter(bvLowered);
    auto* Split = Put<TSplitter>("Splitter1", Bounds(120, 60, 5, 200));
    Split->SetMinSize(50);
    Split->SetResizeStyle(rsUpdate);
    Split->SetBeveled(true);
    Split->SetAutoSnap(false);
    Split->SetColor(clSilver);

    auto* Box = Put<TScrollBox>("ScrollBox1", Bounds(125, 60, 200, 200));
    Box->SetAlign(alClient);
    Box->SetBorderStyle(bsNone);
    Box->SetColor(clWindow);
    Box->GetVertScrollBar()->SetIncrement(16);
    auto* Img = Put<TImage>("Image1", Bounds(4, 4, 60, 50), Box);
    TBitmap* B = TBitmap::Create();
    B->SetSize(4, 3);
    B->GetCanvas()->GetBrush()->SetColor(clRed);
    B->GetCanvas()->FillRect(Rect(0, 0, 4, 3));
    Img->GetPicture()->SetGraphic(B);
    B->Free();
    Img->SetStretch(true);
    Img->SetCenter(true);
    Img->SetProportional(true);
    Img->SetTransparent(true);
    Img->SetIncrementalDisplay(true);
    Pump();
  }
};

TEST_F(PanelStreamTest, AFormOfTheFamilyAtOtherValuesComesBackUnchanged) {
  Populate();
  String Text = ObjectText(Form);
  for (const char* Line : {
           "  object Header: TPanel\n",
           "    Align = alTop\n",
           "    Locked = True\n",
           "    FullRepaint = False\n",
           "    object Bevel1: TBevel\n",
           "      Shape = bsFrame\n",
           "      Shape = stCircle\n",
           "      Pen.Width = 2\n",
           "    Panels = <\n      item\n        Alignment = taCenter\n        Bevel = pbRaised\n"
           "        Text = 'Ready'\n        Width = 120\n      end\n      item\n"
           "        BiDiMode = bdRightToLeft\n        ParentBiDiMode = False\n"
           "        Style = psOwnerDraw\n        Width = 50\n      end>\n",
           "    SimpleText = 'Simple'\n    SizeGrip = False\n",
           "    AutoHint = True\n",
           "    AutoSnap = False\n    Beveled = True\n    Color = clSilver\n",
           "    MinSize = 50\n",
           "    ResizeStyle = rsUpdate\n",
           "    VertScrollBar.Increment = 16\n",
           "      Picture.Data = {\n",
           "      Transparent = True\n",
       })
    EXPECT_NE(Text.find(Line), String::npos) << Line << "\n" << Text;
  // Aligned controls write no anchors of their own.
  EXPECT_EQ(Text.find("Anchors"), String::npos) << Text;

  // Names are unique among the roots: the original steps aside for the copy.
  Form->SetName("Original");
  TForm* Copy = TForm::CreateNew(nullptr);
  ReadText(Text, Copy);
  EXPECT_EQ(ObjectText(Copy), Text);
  auto* Img = dynamic_cast<TImage*>(Copy->FindComponent("Image1"));
  ASSERT_NE(Img, nullptr);
  EXPECT_EQ(Img->GetPicture()->GetWidth(), 4);
  EXPECT_EQ(Img->GetParent(), Copy->FindComponent("ScrollBox1"));
  auto* Bar = dynamic_cast<TStatusBar*>(Copy->FindComponent("StatusBar1"));
  ASSERT_NE(Bar, nullptr);
  EXPECT_EQ(Bar->GetPanels()->GetItem(0)->GetNamePath(), "StatusBar1.Panels[0]");
  // The caption was read, not taken from the name.
  EXPECT_EQ(static_cast<TPanel*>(Copy->FindComponent("Header"))->GetCaption(), "Header text");
  Copy->Free();
}

// Every control of the family, in design state with a hook that takes every message: the mouse,
// the wheel and the keys change nothing and reach none of the control's events.
TEST_F(PanelStreamTest, InDesignStateNoControlTakesInputTheHookConsumes) {
  Populate();
  Integer Events = 0;
  auto Count = [](void* D, TObject*, TMouseButton, TShiftState, Integer, Integer) {
    ++*static_cast<Integer*>(D);
  };
  auto CountClick = [](void* D, TObject*) { ++*static_cast<Integer*>(D); };
  const char* Names[] = {"Header", "Bevel1",    "Shape1",     "StatusBar1",
                         "Side",   "Splitter1", "ScrollBox1", "Image1"};
  for (const char* N : Names) {
    auto* C = static_cast<TControl*>(Form->FindComponent(N));
    ASSERT_NE(C, nullptr) << N;
    C->SetOnMouseDown(TMouseEvent::Bind(Count, &Events));
    C->SetOnClick(TNotifyEvent::Bind(CountClick, &Events));
  }
  // At run time each of them hears the mouse.
  for (const char* N : Names) {
    Integer Before = Events;
    auto* C = static_cast<TControl*>(Form->FindComponent(N));
    Click(C, Point(C->GetWidth() / 2, C->GetHeight() / 2));
    EXPECT_GT(Events, Before) << N;
  }
  String Before = ObjectText(Form);
  Events = 0;
  Design(true);
  for (const char* N : Names) {
    SCOPED_TRACE(N);
    auto* C = static_cast<TControl*>(Form->FindComponent(N));
    POINT Mid = Point(C->GetWidth() / 2, C->GetHeight() / 2);
    Click(C, Mid);
    // A drag across the control, as a splitter or a size grip would take it.
    Press(C, Mid);
    MoveTo(C, Point(Mid.x + 30, Mid.y + 20));
    Release(C, Point(Mid.x + 30, Mid.y + 20));
    if (auto* W = dynamic_cast<TWinControl*>(C)) ::SetFocus(W->GetHandle());
    Wheel(-2);
    Key('A');
    Key(VK_TAB);
    Key(VK_ESCAPE);
  }
  EXPECT_EQ(Events, 0);
  EXPECT_EQ(ObjectText(Form), Before);
}

}  // namespace
