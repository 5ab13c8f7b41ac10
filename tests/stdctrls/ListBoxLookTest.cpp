// The look of the LISTS family: a form with list boxes, combo boxes and scroll bars in their
// usual states, captured as a picture for people to look at (lists/look.png), with a few pixels
// that must hold.
#include "ListBoxTestSupport.h"
#include "stdctrls/ComboBox.h"
#include "stdctrls/ListBox.h"
#include "stdctrls/ScrollBar.h"

#include <gtest/gtest.h>

namespace {

// One test fills a form with controls, lets them paint, saves a capture of the form and then
// checks a single pixel of the focused list. ColourItem draws an item for list boxes and combo
// boxes alike; the controls reach it through TColourDrawer, because an event is bound to a method
// of an object. The two drawers are locals of the test and are called during painting, so they
// must outlive the pump and the captures.
class ListBoxLookTest : public ListsTest {};

void ColourItem(TWinControl* AControl, Integer AIndex, const TRect& ARect, TOwnerDrawState AState) {
  static const TColor Colours[] = {clRed, clGreen, clBlue, clYellow, clFuchsia, clAqua, clMaroon};
  TCanvas* C;
  TStrings* Items;
  if (auto* L = dynamic_cast<TCustomListBox*>(AControl)) {
    C = L->GetCanvas();
    Items = L->GetItems();
  } else {
    // Whatever is not a list box is taken for a combo box without a check, so this drawing may be
    // attached only to those two kinds.
    auto* B = static_cast<TCustomCombo*>(AControl);
    C = B->GetCanvas();
    Items = B->GetItems();
  }
  // A negative index means that there is no item to draw. Only the background is filled, and
  // neither the colour table nor the item list is read.
  if (AIndex < 0) {
    C->FillRect(ARect);
    return;
  }
  // The background goes first, while the brush still has the colour that the control gave it for
  // this item.
  C->FillRect(ARect);
  // The swatch is 18 pixels wide with a margin of 3: a row from 40 to 60 with its left at 0 gives
  // (3, 43, 21, 57).
  TRect Swatch = Rect(ARect.left + 3, ARect.top + 3, ARect.left + 21, ARect.bottom - 3);
  // The remainder keeps the index inside the table, so item 7 would be red again.
  C->GetBrush()->SetColor(Colours[AIndex % 7]);
  C->FillRect(Swatch);
  // With a solid brush, TextOut would fill the box behind the letters with the swatch's colour.
  C->GetBrush()->SetStyle(bsClear);
  // "Wg" has a tall letter and one that reaches below the line, so the text sits at the same
  // height whatever letters an item has. A text height of 13 in a row of 20 starts 3 pixels down.
  C->TextOut(ARect.left + 26, ARect.top + (ARect.Height() - C->TextHeight("Wg")) / 2,
             Items->Get(AIndex));
  // A clear brush would make later FillRect calls on this canvas paint nothing.
  C->GetBrush()->SetStyle(bsSolid);
  (void)AState;
}

struct TColourDrawer {
  void Draw(TWinControl* AControl, Integer AIndex, const TRect& ARect, TOwnerDrawState AState) {
    ColourItem(AControl, AIndex, ARect, AState);
  }
};

TEST_F(ListBoxLookTest, AFormWithTheListControls) {
  Form->SetClientWidth(560);
  Form->SetClientHeight(330);
  Form->SetCaption("Lists");
  const char* Fruit = "Apples,Bananas,Cherries,Dates,Elderberries,Figs,Grapes,Honeydew,Kiwis";
  TListBox* Plain = Put<TListBox>("Plain", 10, 10);
  Plain->GetItems()->SetCommaText(Fruit);
  Plain->SetItemIndex(2);
  Plain->SetFocus();
  TListBox* Multi = Put<TListBox>("Multi", 140, 10);
  Multi->GetItems()->SetCommaText(Fruit);
  // Several items can be selected only in this mode, so it is switched on before the three
  // selections.
  Multi->SetMultiSelect(true);
  Multi->SetSelected(1, true);
  Multi->SetSelected(2, true);
  Multi->SetSelected(5, true);
  TListBox* Drawn = Put<TListBox>("Drawn", 270, 10);
  TColourDrawer Drawer;
  Drawn->SetStyle(lbOwnerDrawFixed);
  Drawn->SetItemHeight(20);
  Drawn->SetOnDrawItem(MakeEvent<&TColourDrawer::Draw>(&Drawer));
  Drawn->GetItems()->SetCommaText("Red,Green,Blue,Yellow,Fuchsia,Aqua");
  Drawn->SetItemIndex(1);
  TListBox* Columns = Put<TListBox>("Columns", 10, 120);
  Columns->SetWidth(250);
  Columns->SetColumns(3);
  for (Integer I = 1; I <= 30; ++I) Columns->GetItems()->Add("Entry " + IntToStr(I));
  Columns->SetItemIndex(8);
  TListBox* Disabled = Put<TListBox>("Disabled", 270, 120);
  Disabled->GetItems()->SetCommaText(Fruit);
  Disabled->SetItemIndex(0);
  Disabled->SetEnabled(false);
  // Combo boxes: a text field, a selection field, owner-drawn, disabled, simple.
  const char* Sizes = "Small,Medium,Large,\"Extra large\"";
  TComboBox* Edit = Put<TComboBox>("Edit", 400, 10);
  Edit->GetItems()->SetCommaText(Fruit);
  Edit->SetItemIndex(4);
  TComboBox* List = Put<TComboBox>("List", 400, 40);
  List->SetStyle(csDropDownList);
  // The quotes around "Extra large" in Sizes keep it one item, since comma text is also split at
  // spaces.
  List->GetItems()->SetCommaText(Sizes);
  List->SetItemIndex(1);
  TComboBox* Hint = Put<TComboBox>("Hint", 400, 70);
  Hint->SetText("");
  // The hint shows only while the text is empty.
  Hint->SetTextHint("Search...");
  TComboBox* Colours = Put<TComboBox>("Colours", 400, 100);
  Colours->SetStyle(csOwnerDrawFixed);
  Colours->SetItemHeight(18);
  TColourDrawer ComboDrawer;
  Colours->SetOnDrawItem(MakeEvent<&TColourDrawer::Draw>(&ComboDrawer));
  Colours->GetItems()->SetCommaText("Red,Green,Blue");
  Colours->SetItemIndex(2);
  TComboBox* Off = Put<TComboBox>("Off", 400, 135);
  Off->GetItems()->SetCommaText(Sizes);
  Off->SetItemIndex(0);
  Off->SetEnabled(false);
  TComboBox* Simple = Put<TComboBox>("Simple", 400, 165);
  Simple->SetStyle(csSimple);
  // A simple combo box keeps its list open below the edit field, so its height has to cover both.
  Simple->SetHeight(100);
  Simple->GetItems()->SetCommaText(Sizes);
  Simple->SetItemIndex(2);
  // Scroll bars.
  TScrollBar* HBar = Put<TScrollBar>("HBar", 10, 230);
  HBar->SetWidth(250);
  HBar->SetPageSize(20);
  HBar->SetPosition(30);
  TScrollBar* VBar = Put<TScrollBar>("VBar", 270, 230);
  VBar->SetKind(sbVertical);
  VBar->SetHeight(90);
  VBar->SetPosition(80);
  TScrollBar* Dead = Put<TScrollBar>("Dead", 10, 260);
  Dead->SetEnabled(false);
  // Set again now that all the controls exist, so that the capture shows this list with the focus.
  Plain->SetFocus();
  ListsPump();
  TWinPicture P = TestScreen().Capture(Form->GetHandle());
  TestScreen().SaveArtifact(P, "lists/look.png");
  // The focused plain list: its selected row is highlighted.
  TWinPicture Client = TestScreen().CaptureClient(Plain->GetHandle());
  // Rows are 13 pixels high, so row 2 covers 26 to 38 and y = 32 lies in its middle. The point is
  // near the right edge, clear of the text.
  EXPECT_EQ(Client.Pixel(Client.Width - 4, 2 * 13 + 6), ColorToRGB(clHighlight));
}

}  // namespace
