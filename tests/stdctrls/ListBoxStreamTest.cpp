// A form holding list boxes, combo boxes and scroll bars at values other than their defaults goes
// to the text form of the component stream and comes back unchanged, events included.
#include "ListBoxTestSupport.h"
#include "stdctrls/ComboBox.h"
#include "stdctrls/ListBox.h"
#include "stdctrls/ScrollBar.h"

#include <gtest/gtest.h>

namespace {

// The form class of the stream: its handlers are published methods.
class TListsStreamForm : public TForm {
  DECLARE_CLASS(TListsStreamForm, TForm)
 public:
  using TForm::TForm;
  // The bodies are empty because the test needs the handlers' names and signatures and never fires
  // the events. The reference parameters must stay, since a handler has to match the type of the
  // event it is bound to.
  void ItemClick(TObject*) {}
  void DrawItem(TWinControl*, Integer, const TRect&, TOwnerDrawState) {}
  void MeasureItem(TWinControl*, Integer, Integer&) {}
  void BarScroll(TObject*, TScrollCode, Integer&) {}

 protected:
  // A protected destructor keeps instances on the heap: they are made with Create and released
  // with Free, and a local variable or a plain delete in the test would not compile.
  ~TListsStreamForm() override = default;
};

}  // namespace

// The stream stores an event as a method name, so these strings must match the right-hand sides in
// the text below, as in "OnClick = ItemClick".
REGISTER_CLASS(TListsStreamForm, "ListBoxStreamTest") {
  B.Method<&TListsStreamForm::ItemClick>("ItemClick");
  B.Method<&TListsStreamForm::DrawItem>("DrawItem");
  B.Method<&TListsStreamForm::MeasureItem>("MeasureItem");
  B.Method<&TListsStreamForm::BarScroll>("BarScroll");
}

namespace {

// This text is both input and expected output, so indentation, line breaks and property order all
// count. Some orders test the reading: both combo boxes with a drop-down style get their items
// last, so ComboBox1's ItemIndex = 1 arrives while its list is still empty. ScrollBar1 gets its
// bounds before Kind and must still be 17 by 200 afterwards. The items of sorted controls are
// listed in sorted order without regard to case; a case-sensitive sort would move 'bravo' behind
// 'Charlie' and change the text.
const char* const GStream =
    "object ListsForm: TListsStreamForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Caption = 'Lists'\n"
    "  ClientHeight = 300\n"
    "  ClientWidth = 400\n"
    "  Color = clBtnFace\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  Font.Height = -11\n"
    "  Font.Name = 'Tahoma'\n"
    "  Font.Style = []\n"
    "  PixelsPerInch = 96\n"
    "  TextHeight = 13\n"
    "  object ListBox1: TListBox\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 150\n"
    "    Height = 120\n"
    "    Style = lbOwnerDrawVariable\n"
    "    AutoComplete = False\n"
    "    Anchors = [akLeft, akTop, akBottom]\n"
    "    BorderStyle = bsNone\n"
    "    Color = clInfoBk\n"
    "    Columns = 2\n"
    "    ExtendedSelect = False\n"
    "    IntegralHeight = True\n"
    "    ItemHeight = 18\n"
    "    Items.Strings = (\n"
    "      'Alpha'\n"
    "      'bravo'\n"
    "      'Charlie')\n"
    "    MultiSelect = True\n"
    "    ScrollWidth = 400\n"
    "    Sorted = True\n"
    "    TabOrder = 0\n"
    "    TabWidth = 16\n"
    "    OnClick = ItemClick\n"
    "    OnDrawItem = DrawItem\n"
    "    OnMeasureItem = MeasureItem\n"
    "  end\n"
    "  object ListBox2: TListBox\n"
    "    Left = 170\n"
    "    Top = 8\n"
    "    Width = 121\n"
    "    Height = 97\n"
    "    ItemHeight = 14\n"
    "    TabOrder = 1\n"
    "    TabStop = False\n"
    "  end\n"
    "  object ComboBox1: TComboBox\n"
    "    Left = 8\n"
    "    Top = 140\n"
    "    Width = 160\n"
    "    Height = 21\n"
    "    AutoDropDown = True\n"
    "    Style = csDropDownList\n"
    "    DropDownCount = 12\n"
    "    ItemIndex = 1\n"
    "    Sorted = True\n"
    "    TabOrder = 2\n"
    "    Text = 'Mango'\n"
    "    OnClick = ItemClick\n"
    "    Items.Strings = (\n"
    "      'Apple'\n"
    "      'Mango'\n"
    "      'Pear')\n"
    "  end\n"
    "  object ComboBox2: TComboBox\n"
    "    Left = 8\n"
    "    Top = 170\n"
    "    Width = 160\n"
    "    Height = 24\n"
    "    AutoComplete = False\n"
    "    Style = csOwnerDrawFixed\n"
    "    CharCase = ecUpperCase\n"
    "    ItemHeight = 18\n"
    "    MaxLength = 10\n"
    "    TabOrder = 3\n"
    "    TextHint = 'Pick one'\n"
    "    OnDrawItem = DrawItem\n"
    "    Items.Strings = (\n"
    "      'one'\n"
    "      'two')\n"
    "  end\n"
    "  object ComboBox3: TComboBox\n"
    "    Left = 180\n"
    "    Top = 140\n"
    "    Width = 145\n"
    "    Height = 21\n"
    "    TabOrder = 4\n"
    "    Text = 'typed'\n"
    "    Items.Strings = (\n"
    "      'x')\n"
    "  end\n"
    "  object ScrollBar1: TScrollBar\n"
    "    Left = 350\n"
    "    Top = 8\n"
    "    Width = 17\n"
    "    Height = 200\n"
    "    Kind = sbVertical\n"
    "    LargeChange = 20\n"
    "    Max = 500\n"
    "    Min = 10\n"
    "    PageSize = 50\n"
    "    Position = 100\n"
    "    SmallChange = 5\n"
    "    TabOrder = 5\n"
    "    TabStop = False\n"
    "    OnScroll = BarScroll\n"
    "  end\n"
    "end\n";

class ListBoxStreamTest : public ListsTest {};

TEST_F(ListBoxStreamTest, AFormWithTheListControlsComesBackUnchanged) {
  // A form of the class without a stored layout of its own, read into.
  TComponent* Root = ListsReadText(GStream, TListsStreamForm::Create(nullptr, 0));
  // Stops here on a null root, which the lookups below would dereference.
  ASSERT_NE(Root, nullptr);
  auto* F = static_cast<TListsStreamForm*>(Root);
  auto* L1 = static_cast<TListBox*>(F->FindComponent("ListBox1"));
  auto* C1 = static_cast<TComboBox*>(F->FindComponent("ComboBox1"));
  auto* C2 = static_cast<TComboBox*>(F->FindComponent("ComboBox2"));
  auto* S1 = static_cast<TScrollBar*>(F->FindComponent("ScrollBar1"));
  // A name that is not found gives null, and static_cast keeps it null, so this one check covers
  // the four lookups. The casts themselves do not verify the class.
  ASSERT_TRUE(L1 && C1 && C2 && S1);
  // These checks look at the live objects, so a failure here points to reading, whereas a failure
  // of the final text comparison alone points to writing or to a property not checked singly.
  EXPECT_EQ(L1->GetItems()->GetCommaText(), "Alpha,bravo,Charlie");
  EXPECT_EQ(L1->GetStyle(), lbOwnerDrawVariable);
  EXPECT_TRUE(L1->GetOnDrawItem().Assigned());
  EXPECT_EQ(C1->GetItemIndex(), 1);
  EXPECT_EQ(C1->GetText(), "Mango");
  // Height is read before ItemHeight = 18, and the later property must not resize the control.
  EXPECT_EQ(C2->GetHeight(), 24);
  EXPECT_EQ(S1->GetPosition(), 100);
  EXPECT_EQ(S1->GetMin(), 10);
  // Covers the remaining properties and the event names too, including those of ListBox2 and
  // ComboBox3.
  EXPECT_EQ(ListsObjectText(Root), GStream);
  // The fixture frees its own Form and knows nothing of this second root.
  Root->Free();
}

}  // namespace
