// The button family in streams: each class's published properties in the framework's order with
// their defaults and stored tests, the sizes and captions on creation, and a form holding every
// control at values other than the defaults, written as text and read back unchanged.

#include "ButtonTestSupport.h"
#include "support/StreamTestText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace buttons_test {

// A form class whose handlers the stream names.
class TButtonStreamForm : public TForm {
  DECLARE_CLASS(TButtonStreamForm, TForm)
 public:
  using TForm::TForm;
  // The body stays empty: the test needs a method the stream can name, and fires no click.
  void ButtonClick(TObject*) {}
};

// The stream holds an event as a method name. This entry ties "ButtonClick" to the method, so the
// writer can put OnClick = ButtonClick and the reader can bind it again on the new form.
REGISTER_CLASS(TButtonStreamForm, "ButtonStreamTest") {
  B.Method<&TButtonStreamForm::ButtonClick>("ButtonClick");
}

namespace {

// "Name" for each published property in stream order, "=default" when it has one, "?" when a
// stored test decides and "!" when it is never stored.
String PublishedList(TClass AClass) {
  String S;
  for (PPropInfo P : GetPropInfos(AClass)) {
    if (!S.empty()) S += " ";
    S += P->Name;
    // Default and mark can stand together: Enabled with default 1 and a stored test gives
    // Enabled=1?, while Left with neither stays bare.
    if (P->Default != NoDefault) S += "=" + std::to_string(P->Default);
    if (P->StoredKind == skFunction) S += "?";
    if (P->StoredKind == skNever) S += "!";
  }
  return S;
}

// What TControl and TComponent publish first, in every class.
const String Head =
    "Name! Tag=0 Left Top Width Height Cursor=0 Hint? HelpType=1 HelpKeyword HelpContext=0? ";
// Head ends in a blank and this list has none at either end, so a row adds its own blank before or
// after it. Classes whose events differ, such as TRadioButton with OnDblClick after
// OnContextPopup, spell the list out.
const String WinEvents =
    "OnContextPopup OnDragDrop OnDragOver OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp "
    "OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnStartDrag";

struct TPublishedCase {
  TClass Class;
  String Expected;
};

class ButtonPublishedTest : public ::testing::TestWithParam<TPublishedCase> {};

TEST_P(ButtonPublishedTest, PropertiesComeInTheFrameworksOrderWithItsDefaults) {
  EXPECT_EQ(PublishedList(GetParam().Class), GetParam().Expected) << GetParam().Class->ClassName();
}

// The order counts as much as the names, so TBitBtn shows its own Glyph to Spacing after the
// events it shares with TButton. Cancel, Default and ModalResult carry no mark for TButton but a
// "?" for TBitBtn, where the kind decides whether they are stored.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonPublishedTest,
    ::testing::Values(
        TPublishedCase{
            TButton::StaticClass(),
            Head +
                "Action Align=0 Anchors=3? BiDiMode? Cancel=0 Caption? Constraints Default=0 "
                "DoubleBuffered=0 DragCursor=-12 DragKind=0 DragMode=0 Enabled=1? Font? "
                "ModalResult=0 ParentBiDiMode=1 ParentFont=1 ParentShowHint=1 PopupMenu ShowHint? "
                "TabOrder=-1 TabStop=1 Visible=1? WordWrap=0 StyleElements=7 OnClick? " +
                WinEvents},
        TPublishedCase{
            TCheckBox::StaticClass(),
            Head +
                "Action Align=0 Alignment=1 AllowGrayed=0 Anchors=3? BiDiMode? Caption? Checked=0? "
                "Color=-16777211? Constraints Ctl3D? DoubleBuffered=0 DragCursor=-12 DragKind=0 "
                "DragMode=0 Enabled=1? Font? ParentBiDiMode=1 ParentColor=1 ParentCtl3D=1 "
                "ParentFont=1 ParentShowHint=1 PopupMenu ShowHint? State=0 TabOrder=-1 TabStop=1 "
                "Visible=1? WordWrap=0 StyleElements=7 OnClick? " +
                WinEvents},
        TPublishedCase{
            TRadioButton::StaticClass(),
            Head + "Action Align=0 Alignment=1 Anchors=3? BiDiMode? Caption? Checked=0? "
                   "Color=-16777211? Constraints Ctl3D? DoubleBuffered=0 DragCursor=-12 DragKind=0 "
                   "DragMode=0 Enabled=1? Font? ParentBiDiMode=1 ParentColor=1 ParentCtl3D=1 "
                   "ParentFont=1 ParentShowHint=1 PopupMenu ShowHint? TabOrder=-1 TabStop=0 "
                   "Visible=1? WordWrap=0 StyleElements=7 OnClick? OnContextPopup OnDblClick "
                   "OnDragDrop OnDragOver OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp "
                   "OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnStartDrag"},
        TPublishedCase{
            TGroupBox::StaticClass(),
            Head + "Align=0 Anchors=3? BiDiMode? Caption? Color=-16777211? Constraints Ctl3D? "
                   "DoubleBuffered=0 DragCursor=-12 DragKind=0 DragMode=0 Enabled=1? Font? "
                   "ParentBackground=1? ParentBiDiMode=1 ParentColor=1 ParentCtl3D=1 ParentFont=1 "
                   "ParentShowHint=1 PopupMenu ShowHint? TabOrder=-1 TabStop=0 Visible=1? "
                   "StyleElements=7 OnClick? OnContextPopup OnDblClick OnDragDrop OnDragOver "
                   "OnEndDrag "
                   "OnEnter OnExit OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp "
                   "OnStartDrag"},
        TPublishedCase{
            TRadioGroup::StaticClass(),
            Head + "Align=0 Anchors=3? BiDiMode? Caption? Color=-16777211? Columns=1 Constraints "
                   "Ctl3D? "
                   "DoubleBuffered=0 DragCursor=-12 DragKind=0 DragMode=0 Enabled=1? Font? "
                   "ItemIndex=-1 Items ParentBackground=1? ParentBiDiMode=1 ParentColor=1 "
                   "ParentCtl3D=1 ParentFont=1 ParentShowHint=1 PopupMenu ShowHint? TabOrder=-1 "
                   "TabStop=0 Visible=1? WordWrap=0 StyleElements=7 OnClick? OnContextPopup "
                   "OnDragDrop "
                   "OnDragOver OnEndDrag OnEnter OnExit OnStartDrag"},
        TPublishedCase{
            TSpeedButton::StaticClass(),
            Head + "Action Align=0 AllowAllUp=0 Anchors=3? BiDiMode? Constraints GroupIndex=0? "
                   "Down=0? Caption? Enabled=1? Flat=0 Font? Glyph Layout=0 Margin=-1 NumGlyphs=1 "
                   "ParentFont=1 ParentShowHint=1 ParentBiDiMode=1 PopupMenu ShowHint? Spacing=4 "
                   "Transparent=1 Visible=1? StyleElements=7 OnClick? OnDblClick OnMouseDown "
                   "OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp"},
        TPublishedCase{
            TBitBtn::StaticClass(),
            Head +
                "Action Align=0 Anchors=3? BiDiMode? Cancel=0? Caption? Constraints Default=0? "
                "DoubleBuffered=0 DragCursor=-12 DragKind=0 DragMode=0 Enabled=1? Font? "
                "ModalResult=0? ParentBiDiMode=1 ParentFont=1 ParentShowHint=1 PopupMenu "
                "ShowHint? TabOrder=-1 TabStop=1 Visible=1? WordWrap=0 StyleElements=7 OnClick? " +
                WinEvents + " Glyph? Kind=0 Layout=0 Margin=-1 NumGlyphs=1? Style=0 Spacing=4"}));

struct TCreationCase {
  TClass Class;
  const char* Name;
  Integer Width, Height;
  bool TabStop;
  const char* Caption;
};

class ButtonCreationTest : public ButtonFormTest,
                           public ::testing::WithParamInterface<TCreationCase> {};

TEST_P(ButtonCreationTest, ANewControlHasTheFrameworksSizeTabStopAndCaption) {
  const TCreationCase& C = GetParam();
  // The class is a run-time value, so the object comes from its class reference; the cast holds
  // because the rows name controls only. Form is the owner and frees it with itself, and no parent
  // is needed to read sizes.
  auto* Control = static_cast<TControl*>(TComponentClass(C.Class).Create(Form));
  // The name is set before the caption is read, because the caption takes it over: CheckBox1 in
  // both. The speed button is the exception and keeps an empty caption.
  Control->SetName(C.Name);
  EXPECT_EQ(Control->GetWidth(), C.Width) << C.Name;
  EXPECT_EQ(Control->GetHeight(), C.Height) << C.Name;
  EXPECT_EQ(Control->GetCaption(), C.Caption) << C.Name;
  // The TSpeedButton list above has no TabStop, so its false in the table says nothing; only a
  // TWinControl is asked for one.
  if (auto* W = dynamic_cast<TWinControl*>(Control)) {
    EXPECT_EQ(W->GetTabStop(), C.TabStop) << C.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonCreationTest,
    ::testing::Values(
        TCreationCase{TButton::StaticClass(), "Button1", 75, 25, true, "Button1"},
        TCreationCase{TCheckBox::StaticClass(), "CheckBox1", 97, 17, true, "CheckBox1"},
        TCreationCase{TRadioButton::StaticClass(), "RadioButton1", 113, 17, false, "RadioButton1"},
        TCreationCase{TGroupBox::StaticClass(), "GroupBox1", 185, 105, false, "GroupBox1"},
        TCreationCase{TRadioGroup::StaticClass(), "RadioGroup1", 185, 105, false, "RadioGroup1"},
        TCreationCase{TSpeedButton::StaticClass(), "SpeedButton1", 23, 22, false, ""},
        TCreationCase{TBitBtn::StaticClass(), "BitBtn1", 75, 25, true, "BitBtn1"}));

// [SECTION] A form in a text stream and back
// -------------------------------------------------------

String WriteText(TComponent* ARoot) { return ComponentToText(ARoot); }

void ReadText(const String& AText, TComponent* ARoot) { TextToComponent(AText, ARoot); }

// The form is the owner even when the parent is a group box, so FindComponent on the form finds
// each control by name. The parent decides where the control is shown and how deep its record lies
// in the text.
template <class T>
T* Put(TForm* AForm, const String& AName, Integer ALeft, Integer ATop, TWinControl* AParent) {
  T* C = T::Create(AForm);
  C->SetName(AName);
  C->SetLeft(ALeft);
  C->SetTop(ATop);
  C->SetParent(AParent);
  return C;
}

// Builds a form, writes it, checks single lines and records, frees it, reads the text into a new
// form and writes that again. Equal texts show that the second form writes what the first one did;
// the checks at the end look at live values.
TEST(ButtonStreamTest, AFormOfEveryButtonControlComesBackUnchanged) {
  auto* Form = TButtonStreamForm::Create(nullptr, 0);
  Form->SetName("StreamForm");
  Form->SetPosition(poDesigned);
  Form->SetBounds(10, 10, 500, 400);
  TNotifyEvent Handler = TNotifyEvent::Bind<&TButtonStreamForm::ButtonClick>(Form);

  auto* List = TActionList::Create(Form);
  List->SetName("Actions");
  auto* Act = TAction::Create(Form);
  Act->SetName("actSave");
  Act->SetCaption("&Save");
  Act->SetHint("Save it");
  Act->SetActionList(List);

  auto* Go = Put<TButton>(Form, "Go", 8, 8, Form);
  Go->SetCaption("&Go on");
  Go->SetDefault(true);
  Go->SetCancel(true);
  Go->SetModalResult(mrOk);
  Go->SetWordWrap(true);
  Go->SetAnchors({akLeft, akBottom});
  Go->SetHint("Goes on");
  Go->SetShowHint(true);
  Go->SetTabStop(false);
  Go->SetOnClick(Handler);
  auto* Bottom = Put<TButton>(Form, "Bottom", 8, 40, Form);
  // Aligning changes the anchors too, yet they are not written, since Align alone brings them
  // back; a check below looks for that.
  Bottom->SetAlign(alBottom);
  Bottom->SetEnabled(false);
  auto* Save = Put<TButton>(Form, "Save", 90, 8, Form);
  // Put has named the button Save, so its caption follows the name and the action can replace it
  // with "&Save".
  Save->SetAction(Act);

  auto* Gray = Put<TCheckBox>(Form, "Gray", 8, 80, Form);
  Gray->SetAllowGrayed(true);
  Gray->SetState(cbGrayed);
  Gray->SetAlignment(taLeftJustify);
  Gray->SetWordWrap(true);
  auto* Ticked = Put<TCheckBox>(Form, "Ticked", 8, 100, Form);
  Ticked->SetChecked(true);
  Ticked->SetColor(clYellow);

  auto* First = Put<TRadioButton>(Form, "First", 8, 130, Form);
  auto* Second = Put<TRadioButton>(Form, "Second", 8, 150, Form);
  Second->SetChecked(true);
  Second->SetAlignment(taLeftJustify);
  First->SetOnClick(Handler);

  auto* Group = Put<TGroupBox>(Form, "Group", 200, 8, Form);
  Group->SetCaption("&Options");
  Group->SetParentBackground(false);
  // Group is the parent, so the record stands inside that of Group and its lines are indented by
  // six blanks instead of four.
  auto* Inside = Put<TButton>(Form, "Inside", 10, 20, Group);
  Inside->SetCaption("In");

  auto* Colours = Put<TRadioGroup>(Form, "Colours", 200, 120, Form);
  Colours->SetColumns(2);
  // The items come before the index: 1 stands for Green and needs the lines to be there.
  Colours->GetItems()->SetText("Red\nGreen\nBlue\n");
  Colours->SetItemIndex(1);
  Colours->SetWordWrap(true);

  auto* Speed = Put<TSpeedButton>(Form, "Speed", 8, 200, Form);
  // GroupIndex goes before Down, as Down belongs to a button in a group; the stream order is the
  // same.
  Speed->SetGroupIndex(2);
  Speed->SetDown(true);
  Speed->SetAllowAllUp(true);
  Speed->SetFlat(true);
  Speed->SetCaption("Sp");
  Speed->SetLayout(blGlyphTop);
  Speed->SetMargin(2);
  Speed->SetSpacing(1);
  Speed->SetTransparent(false);
  // NumGlyphs is not set anywhere here. A width of 32 by a height of 16 makes SetGlyph count 32 /
  // 16 = 2 images, and the text has to say NumGlyphs = 2.
  TBitmap* Picture = TBitmap::Create(32, 16);
  Picture->GetCanvas()->GetBrush()->SetColor(clRed);
  Picture->GetCanvas()->FillRect(Rect(2, 2, 10, 10));
  Speed->SetGlyph(Picture);
  // The button keeps a copy of its own, so the picture can go before the form is written.
  Picture->Free();

  auto* Ok = Put<TBitBtn>(Form, "Ok", 100, 200, Form);
  Ok->SetKind(bkOK);
  Ok->SetCaption("&Done");
  auto* Again = Put<TBitBtn>(Form, "Again", 100, 240, Form);
  Again->SetKind(bkRetry);
  // A result other than mrRetry turns the kind into bkCustom. From then on the kind's values are
  // the button's own, which is why the caption '&Retry', the glyph and ModalResult = 5 (mrIgnore)
  // are expected in the text.
  Again->SetModalResult(mrIgnore);
  Again->SetLayout(blGlyphRight);
  Again->SetMargin(3);
  Again->SetSpacing(-1);
  Again->SetStyle(bsNew);

  String Text = WriteText(Form);
  // Lines end in CR LF in the text form; the checks read them as plain lines.
  String Lines = Text;
  // remove only moves the kept characters forward; erase cuts off the rest. Text itself keeps its
  // CR LF for the comparison after reading.
  Lines.erase(std::remove(Lines.begin(), Lines.end(), '\r'), Lines.end());
  // What the framework writes, and what it leaves out.
  for (const char* Line : {"    Caption = '&Go on'\n",
                           "    Default = True\n",
                           "    ModalResult = 1\n",
                           "    Anchors = [akLeft, akBottom]\n",
                           "    OnClick = ButtonClick\n",
                           "    Align = alBottom\n",
                           "    Action = actSave\n",
                           "    Alignment = taLeftJustify\n",
                           "    State = cbGrayed\n",
                           "    Checked = True\n",
                           "    Columns = 2\n",
                           "    ItemIndex = 1\n",
                           "    Items.Strings = (\n",
                           "    GroupIndex = 2\n",
                           "    Down = True\n",
                           "    Glyph.Data = {\n",
                           "    NumGlyphs = 2\n",
                           "    Kind = bkOK\n",
                           "    Caption = '&Done'\n",
                           "    Caption = '&Retry'\n",
                           "    ModalResult = 5\n",
                           "    Style = bsNew\n",
                           "    ParentBackground = False\n",
                           "      Caption = 'In'\n"})
    EXPECT_NE(Lines.find(Line), String::npos) << Line << Lines;
  size_t SaveAt = Text.find("object Save: TButton");
  ASSERT_NE(SaveAt, String::npos);
  // A control of the form closes with "  end" and this one has no children, so the first "  end"
  // after its start is its own.
  String SaveRecord = Text.substr(SaveAt, Text.find("  end", SaveAt) - SaveAt);
  // Caption and hint follow the action, so the link to it is enough.
  EXPECT_EQ(SaveRecord.find("Caption"), String::npos) << SaveRecord;
  EXPECT_EQ(SaveRecord.find("Hint"), String::npos) << SaveRecord;
  size_t BottomAt = Text.find("object Bottom: TButton");
  String BottomRecord = Text.substr(BottomAt, Text.find("  end", BottomAt) - BottomAt);
  EXPECT_EQ(BottomRecord.find("Anchors"), String::npos) << BottomRecord;
  // The radio group makes its buttons from Items; written as well, they would come up twice on
  // reading.
  EXPECT_EQ(Text.find("TGroupButton"), String::npos) << Text;
  size_t OkAt = Text.find("object Ok: TBitBtn");
  String OkRecord = Text.substr(OkAt, Text.find("  end", OkAt) - OkAt);
  EXPECT_EQ(OkRecord.find("Default"), String::npos) << OkRecord;
  // The search also catches NumGlyphs, which has Glyph in its name.
  EXPECT_EQ(OkRecord.find("Glyph"), String::npos) << OkRecord;

  // The reader names a root after the stream, so the original goes first.
  Form->Free();
  auto* Copy = TButtonStreamForm::Create(nullptr, 0);
  ReadText(Text, Copy);
  EXPECT_EQ(WriteText(Copy), Text);

  // The values arrived, not only their text.
  auto* CopyColours = dynamic_cast<TRadioGroup*>(Copy->FindComponent("Colours"));
  ASSERT_NE(CopyColours, nullptr);
  // ItemIndex stands before Items in the stream, so the index is read when the group has no
  // buttons yet and still has to hold at the end.
  EXPECT_EQ(CopyColours->GetItemIndex(), 1);
  EXPECT_TRUE(CopyColours->GetButtons(1)->GetChecked());
  auto* CopySpeed = dynamic_cast<TSpeedButton*>(Copy->FindComponent("Speed"));
  ASSERT_NE(CopySpeed, nullptr);
  EXPECT_TRUE(CopySpeed->GetDown());
  EXPECT_EQ(CopySpeed->GetNumGlyphs(), 2);
  EXPECT_EQ(CopySpeed->GetGlyph()->GetWidth(), 32);
  auto* CopyOk = dynamic_cast<TBitBtn*>(Copy->FindComponent("Ok"));
  ASSERT_NE(CopyOk, nullptr);
  EXPECT_EQ(CopyOk->GetKind(), bkOK);
  // Kind is read after Caption, and must not put "OK" over the caption already there.
  EXPECT_EQ(CopyOk->GetCaption(), "&Done");
  // Default was not in the record; it comes from the kind.
  EXPECT_TRUE(CopyOk->GetDefault());
  auto* CopySave = dynamic_cast<TButton*>(Copy->FindComponent("Save"));
  ASSERT_NE(CopySave, nullptr);
  EXPECT_EQ(CopySave->GetCaption(), "&Save");
  // The link leads to the action of the new form, as the old one is gone.
  EXPECT_EQ(CopySave->GetAction(), Copy->FindComponent("actSave"));
  auto* CopySecond = dynamic_cast<TRadioButton*>(Copy->FindComponent("Second"));
  ASSERT_NE(CopySecond, nullptr);
  EXPECT_TRUE(CopySecond->GetChecked());
  // The test never sets TabStop and its default is 0 for a radio button; it comes with the check.
  EXPECT_TRUE(CopySecond->GetTabStop());
  Copy->Free();
}

}  // namespace
}  // namespace buttons_test
