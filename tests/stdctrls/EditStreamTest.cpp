// The text controls' published properties (names in the framework's order, types, defaults and
// stored tests), their defaults on creation, and a form holding them at values that are not the
// defaults written to a text stream and read back unchanged.

#include "EditTestSupport.h"

#include "classes/Reader.h"
#include "classes/StreamFormat.h"
#include "classes/Writer.h"

namespace text_test {

// Compares type information and streamed text with literal expectations. The TextPublished tests
// need no form: DescribeProperties turns a class's property list into strings, which are compared
// with lists put together from shared pieces, so the order counts as much as the content. The
// TextStreamTest cases fill the fixture's form, write it with WriteAsText and either check the
// text itself or read it into a second form and compare the two. The definitions at the top belong
// to declarations in the shared header that are not inline, so a test program must contain them
// exactly once.
DEFINE_CLASS(TDialogKeyCatcher, "EditTest") {}

String WriteAsText(TComponent* ARoot) { return ComponentToPlainText(ARoot); }

void ReadFromText(const String& AText, TComponent* ARoot) { TextToComponent(AText, ARoot); }

}  // namespace text_test

using namespace text_test;

namespace {

// What TControl publishes comes first in every list.
const std::vector<String> ControlHead = {
    "Name: TComponentName, stored never",
    "Tag: Integer = 0",
    "Left: Integer",
    "Top: Integer",
    "Width: Integer",
    "Height: Integer",
    "Cursor: TCursor = 0",
    "Hint: string, stored fn",
    "HelpType: THelpType = 1",
    "HelpKeyword: string",
    "HelpContext: THelpContext = 0, stored fn",
};

// Takes the tail by value, so callers can pass a braced list or a vector; ControlHead itself is
// copied and stays unchanged.
std::vector<String> WithHead(std::vector<String> ATail) {
  std::vector<String> R = ControlHead;
  R.insert(R.end(), ATail.begin(), ATail.end());
  return R;
}

TEST(TextPublished, TLabelPublishesTheFrameworksPropertiesInItsOrder) {
  // Defaults are printed as numbers, so True reads as 1. An entry without "=" has no default,
  // which is why Left, Top, Width and Height turn up in the streamed text below even for a new
  // control.
  std::vector<String> Expect = WithHead({
      "Align: TAlign = 0",
      "Alignment: TAlignment = 0",
      "Anchors: TAnchors = 3, stored fn",
      "AutoSize: Boolean = 1",
      "BiDiMode: TBiDiMode, stored fn",
      "Caption: TCaption, stored fn",
      "Color: TColor, stored fn",
      "Constraints: TSizeConstraints",
      "DragCursor: TCursor = -12",
      "DragKind: TDragKind = 0",
      "DragMode: TDragMode = 0",
      "EllipsisPosition: TEllipsisPosition = 0",
      "Enabled: Boolean = 1, stored fn",
      "FocusControl: TWinControl",
      "Font: TFont, stored fn",
      "GlowSize: Integer = 0",
      "ParentBiDiMode: Boolean = 1",
      "ParentColor: Boolean = 1",
      "ParentFont: Boolean = 1",
      "ParentShowHint: Boolean = 1",
      "PopupMenu: TPopupMenu",
      "ShowAccelChar: Boolean = 1",
      "ShowHint: Boolean, stored fn",
      "StyleElements: TStyleElements = 7",
      "Transparent: Boolean, stored fn",
      "Layout: TTextLayout = 0",
      "Visible: Boolean = 1, stored fn",
      "WordWrap: Boolean = 0",
      "OnClick: TNotifyEvent, stored fn",
      "OnContextPopup: TContextPopupEvent",
      "OnDblClick: TNotifyEvent",
      "OnDragDrop: TDragDropEvent",
      "OnDragOver: TDragOverEvent",
      "OnEndDrag: TEndDragEvent",
      "OnMouseDown: TMouseEvent",
      "OnMouseMove: TMouseMoveEvent",
      "OnMouseUp: TMouseEvent",
      "OnMouseEnter: TNotifyEvent",
      "OnMouseLeave: TNotifyEvent",
      "OnStartDrag: TStartDragEvent",
  });
  // The vectors are compared whole: a property that is missing, added or out of place fails the
  // test.
  EXPECT_EQ(DescribeProperties(TLabel::StaticClass()), Expect);
}

// The properties TEdit and TMemo share, up to Font.
std::vector<String> EditUpToFont(bool AMemo) {
  // Builds the stretch from Align to ImeName in published order; the caller adds its class's own
  // properties after it and then WinEvents.
  std::vector<String> R = {"Align: TAlign = 0", "Alignment: TAlignment = 0",
                           "Anchors: TAnchors = 3, stored fn"};
  // TEdit has these two between Anchors and BiDiMode; TMemo publishes neither.
  if (!AMemo) {
    R.push_back("AutoSelect: Boolean = 1");
    R.push_back("AutoSize: Boolean = 1");
  }
  for (const char* S :
       {"BiDiMode: TBiDiMode, stored fn", "BorderStyle: TBorderStyle = 1",
        "CharCase: TEditCharCase = 0", "Color: TColor = -16777211, stored fn",
        "Constraints: TSizeConstraints", "Ctl3D: Boolean, stored fn", "DoubleBuffered: Boolean = 0",
        "DragCursor: TCursor = -12", "DragKind: TDragKind = 0", "DragMode: TDragMode = 0",
        "Enabled: Boolean = 1, stored fn", "Font: TFont, stored fn", "HideSelection: Boolean = 1",
        "ImeMode: TImeMode = 3", "ImeName: TImeName"})
    R.push_back(S);
  return R;
}

// Used for TEdit and TMemo alike. TLabel keeps its own list, because it has no change, focus or
// key events and puts OnMouseMove and OnMouseUp before OnMouseEnter.
const std::vector<String> WinEvents = {
    "OnChange: TNotifyEvent",
    "OnClick: TNotifyEvent, stored fn",
    "OnContextPopup: TContextPopupEvent",
    "OnDblClick: TNotifyEvent",
    "OnDragDrop: TDragDropEvent",
    "OnDragOver: TDragOverEvent",
    "OnEndDrag: TEndDragEvent",
    "OnEnter: TNotifyEvent",
    "OnExit: TNotifyEvent",
    "OnKeyDown: TKeyEvent",
    "OnKeyPress: TKeyPressEvent",
    "OnKeyUp: TKeyEvent",
    "OnMouseDown: TMouseEvent",
    "OnMouseEnter: TNotifyEvent",
    "OnMouseLeave: TNotifyEvent",
    "OnMouseMove: TMouseMoveEvent",
    "OnMouseUp: TMouseEvent",
    "OnStartDrag: TStartDragEvent",
};

TEST(TextPublished, TEditPublishesTheFrameworksPropertiesInItsOrder) {
  // Unlike the label, an edit has ParentColor off by default and a default Color of its own, so
  // both values are part of the expectation.
  std::vector<String> Tail = EditUpToFont(false);
  for (const char* S :
       {"MaxLength: Integer = 0", "NumbersOnly: Boolean = 0", "OEMConvert: Boolean = 0",
        "ParentBiDiMode: Boolean = 1", "ParentColor: Boolean = 0", "ParentCtl3D: Boolean = 1",
        "ParentFont: Boolean = 1", "ParentShowHint: Boolean = 1", "PasswordChar: Char = 0",
        "PopupMenu: TPopupMenu", "ReadOnly: Boolean = 0", "ShowHint: Boolean, stored fn",
        "StyleElements: TStyleElements = 7", "TabOrder: TTabOrder = -1", "TabStop: Boolean = 1",
        "Text: TCaption", "TextHint: string", "Visible: Boolean = 1, stored fn"})
    Tail.push_back(S);
  Tail.insert(Tail.end(), WinEvents.begin(), WinEvents.end());
  EXPECT_EQ(DescribeProperties(TEdit::StaticClass()), WithHead(Tail));
}

TEST(TextPublished, TMemoPublishesTheFrameworksPropertiesInItsOrder) {
  // The memo publishes Lines where the edit has Text near its end, and it has no NumbersOnly,
  // PasswordChar or TextHint.
  std::vector<String> Tail = EditUpToFont(true);
  for (const char* S :
       {"Lines: TStrings", "MaxLength: Integer = 0", "OEMConvert: Boolean = 0",
        "ParentBiDiMode: Boolean = 1", "ParentColor: Boolean = 0", "ParentCtl3D: Boolean = 1",
        "ParentFont: Boolean = 1", "ParentShowHint: Boolean = 1", "PopupMenu: TPopupMenu",
        "ReadOnly: Boolean = 0", "ScrollBars: TScrollStyle = 0", "ShowHint: Boolean, stored fn",
        "StyleElements: TStyleElements = 7", "TabOrder: TTabOrder = -1", "TabStop: Boolean = 1",
        "Visible: Boolean = 1, stored fn", "WantReturns: Boolean = 1", "WantTabs: Boolean = 0",
        "WordWrap: Boolean = 1"})
    Tail.push_back(S);
  Tail.insert(Tail.end(), WinEvents.begin(), WinEvents.end());
  EXPECT_EQ(DescribeProperties(TMemo::StaticClass()), WithHead(Tail));
}

// Adds nothing to the fixture; it gives these tests a suite name of their own, as a suite must
// keep to one fixture class.
class TextStreamTest : public TextControlTest {};

// A control created in code (as a designer creates one) writes nothing but what differs from the
// defaults: its place, and the text that follows its name.
TEST_F(TextStreamTest, NewControlsMatchTheirDefaults) {
  // Make sets the name before the parent, and the expectations below show the name arriving as the
  // text: "Edit1" as Text, "Memo1" as the one line, "Label1" as the caption.
  TEdit* E = Make<TEdit>(8, 8, "Edit1");
  TMemo* M = Make<TMemo>(8, 40, "Memo1");
  TLabel* L = Make<TLabel>(8, 140, "Label1");
  EXPECT_EQ(E->GetWidth(), 121);
  EXPECT_EQ(E->GetHeight(), 21);
  EXPECT_TRUE(E->GetTabStop());
  EXPECT_FALSE(E->GetParentColor());
  EXPECT_EQ(E->GetColor(), clWindow);
  EXPECT_EQ(E->GetText(), "Edit1");
  EXPECT_EQ(M->GetWidth(), 185);
  EXPECT_EQ(M->GetHeight(), 89);
  EXPECT_EQ(M->GetLines()->GetCount(), 1);
  EXPECT_EQ(M->GetLines()->Get(0), "Memo1");
  EXPECT_EQ(L->GetCaption(), "Label1");
  EXPECT_TRUE(L->GetTransparent());
  // Transparent is on but not stored, so the label's text below has no line for it.
  EXPECT_FALSE(L->IsTransparentStored());
  // Sized to its caption.
  EXPECT_GT(L->GetWidth(), 20);
  // A range and not a number, as the exact width depends on how the font measures "Label1".
  EXPECT_LT(L->GetWidth(), 45);
  EXPECT_EQ(L->GetHeight(), E->GetLineHeight());
  Form->SetName("Form1");
  String Text = WriteAsText(Form);
  // Cuts one child out of the form's text, from "object Edit1" up to but not including its "  end"
  // line. The search for the end starts at the object found, so the end of an earlier child is not
  // taken.
  auto Body = [&](const String& AName) {
    size_t S = Text.find("object " + AName);
    size_t End = Text.find("  end\n", S);
    return Text.substr(S, End - S);
  };
  // TabOrder is written even as 0, because its default is -1; the memo, made second, gets 1. Width
  // and Height appear although they were never set, as they have no default.
  EXPECT_EQ(Body("Edit1"),
            "object Edit1: TEdit\n    Left = 8\n    Top = 8\n    Width = 121\n    Height = 21\n"
            "    TabOrder = 0\n    Text = 'Edit1'\n");
  EXPECT_EQ(Body("Memo1"),
            "object Memo1: TMemo\n    Left = 8\n    Top = 40\n    Width = 185\n    Height = 89\n"
            "    Lines.Strings = (\n      'Memo1')\n    TabOrder = 1\n");
  // The sizes are taken from the label itself, because AutoSize derives them from the font.
  EXPECT_EQ(
      Body("Label1"),
      "object Label1: TLabel\n    Left = 8\n    Top = 140\n    Width = " + IntToStr(L->GetWidth()) +
          "\n    Height = " + IntToStr(L->GetHeight()) + "\n    Caption = 'Label1'\n");
}

TEST_F(TextStreamTest, AFormOfTextControlsComesBackUnchanged) {
  Form->SetName("Form1");
  TEdit* E = Make<TEdit>(8, 8, "Edit1");
  E->SetAlignment(taRightJustify);
  E->SetAutoSelect(false);
  // Turns the text set below into capitals, which is why "SECRET" is expected from the copy.
  E->SetCharCase(ecUpperCase);
  E->SetColor(clInfoBk);
  E->SetHideSelection(false);
  // Longer than the six characters of "secret", so the limit is written without cutting the text.
  E->SetMaxLength(12);
  E->SetPasswordChar(u'*');
  E->SetReadOnly(true);
  E->SetText("secret");
  E->SetTextHint("Password");
  TEdit* Plain = Make<TEdit>(8, 40, "Edit2");
  Plain->SetBorderStyle(bsNone);
  // Must come before SetHeight: with AutoSize on, the height follows the font.
  Plain->SetAutoSize(false);
  Plain->SetHeight(30);
  Plain->SetNumbersOnly(true);
  Plain->SetTabStop(false);
  TMemo* M = Make<TMemo>(150, 8, "Memo1");
  // The quotes test the escaping in the stream, and the empty third line must survive as a line,
  // which gives a count of 4.
  M->GetLines()->SetText("first line\nsecond 'quoted'\n\nfourth");
  M->SetAlignment(taCenter);
  M->SetScrollBars(ssBoth);
  M->SetWantReturns(false);
  M->SetWantTabs(true);
  M->SetWordWrap(false);
  M->SetMaxLength(500);
  TLabel* L = Make<TLabel>(8, 100, "Label1");
  L->SetCaption("&Name:");
  L->SetAutoSize(false);
  L->SetBounds(8, 100, 120, 40);
  L->SetAlignment(taCenter);
  L->SetLayout(tlCenter);
  L->SetTransparent(false);
  // Giving the label its own colour also switches ParentColor off, which the list at the end looks
  // for.
  L->SetColor(clYellow);
  L->SetWordWrap(true);
  L->SetShowAccelChar(false);
  L->SetEllipsisPosition(epEndEllipsis);
  // Written as a name, "FocusControl = Edit2", so reading has to turn it back into a component.
  L->SetFocusControl(Plain);
  // Empty texts are not written; reading must not give them their names.
  Make<TLabel>(8, 150, "Label2")->SetCaption(String());
  Make<TEdit>(8, 170, "Edit3")->SetText(String());

  const String Text = WriteAsText(Form);
  TForm* Copy = TForm::CreateNew(nullptr);
  // The text already holds the name Form1, which the copy takes on reading; clearing it here
  // leaves just one form of that name.
  Form->SetName(String());
  ReadFromText(Text, Copy);
  // The children come back unchanged (the copy, shown by its stored Visible, picks an active
  // control of its own).
  auto Children = [](const String& AText) { return AText.substr(AText.find("\n  object ")); };
  // Children drops everything before the first "object" line indented by two blanks, which is the
  // form's own name and properties. Writing the copy again and comparing texts covers every
  // streamed property of the children at once.
  EXPECT_EQ(Children(WriteAsText(Copy)), Children(Text));
  auto* E2 = dynamic_cast<TEdit*>(Copy->FindComponent("Edit1"));
  auto* M2 = dynamic_cast<TMemo*>(Copy->FindComponent("Memo1"));
  auto* L2 = dynamic_cast<TLabel*>(Copy->FindComponent("Label1"));
  // Stops here if a child is missing or of the wrong class, since the lines below use the
  // pointers.
  ASSERT_TRUE(E2 && M2 && L2);
  EXPECT_EQ(E2->GetText(), "SECRET");
  EXPECT_EQ(E2->GetPasswordChar(), u'*');
  EXPECT_EQ(M2->GetLines()->GetCount(), 4);
  EXPECT_EQ(M2->GetLines()->Get(1), "second 'quoted'");
  EXPECT_EQ(M2->GetScrollBars(), ssBoth);
  // The reference must lead to the copy's Edit2, not to the one on the original form.
  EXPECT_EQ(L2->GetFocusControl(), Copy->FindComponent("Edit2"));
  EXPECT_FALSE(L2->GetTransparent());
  EXPECT_EQ(L2->GetWidth(), 120);
  EXPECT_EQ(dynamic_cast<TLabel*>(Copy->FindComponent("Label2"))->GetCaption(), "");
  EXPECT_EQ(dynamic_cast<TEdit*>(Copy->FindComponent("Edit3"))->GetText(), "");
  // The values that are not defaults are all in the text, the defaults are not.
  for (const char* Part : {"Alignment = taRightJustify",
                           "AutoSelect = False",
                           "CharCase = ecUpperCase",
                           "HideSelection = False",
                           "MaxLength = 12",
                           "PasswordChar = '*'",
                           "ReadOnly = True",
                           "TextHint = 'Password'",
                           "BorderStyle = bsNone",
                           "NumbersOnly = True",
                           "TabStop = False",
                           "ScrollBars = ssBoth",
                           "WantReturns = False",
                           "WantTabs = True",
                           "WordWrap = False",
                           "Layout = tlCenter",
                           "Transparent = False",
                           "ShowAccelChar = False",
                           "EllipsisPosition = epEndEllipsis",
                           "FocusControl = Edit2",
                           "Color = clYellow",
                           "ParentColor = False"})
    EXPECT_NE(Text.find(Part), String::npos) << Part << "\n" << Text;
  // True is the default for edits and labels, so it must not be written for those that kept it.
  EXPECT_EQ(Text.find("AutoSize = True"), String::npos) << Text;
  // The copy was created without an owner and TearDown frees just the fixture's form, so it is
  // freed by hand.
  Copy->Free();
}

}  // namespace
