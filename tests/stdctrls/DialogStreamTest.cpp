// The dialog components on a form in a text stream: values that are not the defaults are written
// and read back, the defaults (a picture dialog's filter included) are left out.

#include "DialogTestSupport.h"

#include "stdctrls/ExtDlgs.h"
#include "support/StreamTestText.h"

using namespace dialogs_test;

namespace {

// Makes a component owned by AOwner, so freeing the form frees it too. The name set here is what
// the stream writes after "object" and what FindComponent looks up in the copy.
template <class T>
T* Make(TComponent* AOwner, const char* AName) {
  T* C = T::Create(AOwner);
  C->SetName(AName);
  return C;
}

TEST(DialogStreamTest, DialogsOnAFormKeepTheirSettingsThroughATextStream) {
  TForm* Form = TForm::CreateNew(nullptr);
  Form->SetName("DialogForm");
  auto* Color = Make<TColorDialog>(Form, "ColorDialog1");
  Color->SetColor(clRed);
  Color->SetOptions({cdFullOpen});
  Color->GetCustomColors()->Add("ColorA=00FF00");
  auto* Font = Make<TFontDialog>(Form, "FontDialog1");
  Font->GetFont()->SetName("Courier New");
  Font->GetFont()->SetSize(14);
  Font->SetOptions({fdEffects, fdForceFontExist});
  Font->SetMaxFontSize(48);
  auto* Open = Make<TOpenDialog>(Form, "OpenDialog1");
  Open->SetFilter("Text files (*.txt)|*.txt");
  // The filter has a single description and mask pair, yet 2 is expected back: the index is stored
  // as given, not clamped to the entries.
  Open->SetFilterIndex(2);
  // Given with its dot, but both the text and the copy are expected to hold it as txt.
  Open->SetDefaultExt(".txt");
  Open->SetTitle("Choose a text");
  Open->SetOptions({ofHideReadOnly, ofFileMustExist});
  Make<TSaveDialog>(Form, "SaveDialog1");
  Make<TSavePictureDialog>(Form, "SavePictureDialog1");

  // Taken before Form is freed; Color, Font and Open dangle after that, so later checks use only
  // this text and the copy.
  const String Text = ComponentToPlainText(Form);
  for (const char* Part :
       {"object ColorDialog1: TColorDialog", "Color = clRed", "Options = [cdFullOpen]",
        "'ColorA=00FF00'", "object FontDialog1: TFontDialog", "Font.Name = 'Courier New'",
        "Options = [fdEffects, fdForceFontExist]", "MaxFontSize = 48",
        "object OpenDialog1: TOpenDialog", "DefaultExt = 'txt'",
        "Filter = 'Text files (*.txt)|*.txt'", "FilterIndex = 2", "Title = 'Choose a text'",
        "Options = [ofHideReadOnly, ofFileMustExist]", "object SaveDialog1: TSaveDialog",
        "object SavePictureDialog1: TSavePictureDialog"})
    EXPECT_NE(Text.find(Part), String::npos) << Part << "\n" << Text;
  // The defaults stay out: the save dialogs write nothing but their place.
  for (const char* Part :
       {"Ctl3D", "HelpContext", "MinFontSize", "Device", "OptionsEx",
        "Options = [ofHideReadOnly, ofEnableSizing]", "GraphicFilter", "Bitmaps"})
    EXPECT_EQ(Text.find(Part), String::npos) << Part << "\n" << Text;

  TForm* Copy = TForm::CreateNew(nullptr);
  Form->Free();
  TextToComponent(Text, Copy);
  // Writing the copy again must give the same text, which also covers the properties that have no
  // check of their own below.
  EXPECT_EQ(ComponentToPlainText(Copy), Text);
  // The cast gives null for a missing component as well as for one of another class, so the
  // assertion below covers both before any pointer is used.
  auto* Color2 = dynamic_cast<TColorDialog*>(Copy->FindComponent("ColorDialog1"));
  auto* Font2 = dynamic_cast<TFontDialog*>(Copy->FindComponent("FontDialog1"));
  auto* Open2 = dynamic_cast<TOpenDialog*>(Copy->FindComponent("OpenDialog1"));
  auto* Picture2 = dynamic_cast<TSavePictureDialog*>(Copy->FindComponent("SavePictureDialog1"));
  ASSERT_TRUE(Color2 && Font2 && Open2 && Picture2);
  EXPECT_EQ(Color2->GetColor(), clRed);
  EXPECT_EQ(Color2->GetCustomColors()->GetValues("ColorA"), "00FF00");
  EXPECT_EQ(Font2->GetFont()->GetSize(), 14);
  EXPECT_TRUE(Font2->GetOptions().Contains(fdForceFontExist));
  EXPECT_EQ(Open2->GetFilterIndex(), 2);
  EXPECT_EQ(Open2->GetDefaultExt(), "txt");
  // The filter was left out of the text, so the copy can only have it from its own construction.
  EXPECT_EQ(Picture2->GetFilter(), GraphicFilter(TGraphic::StaticClass()));
  Copy->Free();
}

}  // namespace
