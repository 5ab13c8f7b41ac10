// The palette in a stored form: what it writes of its published properties, and that a form read
// back gives a palette joined to its provider and watching its image list.

#include "PaletteTestSupport.h"

#include "support/StreamTestText.h"

namespace palette_test {
namespace {

// The lines of AText that mention a property of the palette's record (indented once below it).
String PaletteLines(const String& AText) {
  String Out;
  size_t At = AText.find("object KVXComponentPalette1");
  if (At == String::npos) return "no palette";
  size_t End = AText.find("\n  end", At);
  String Block = AText.substr(At, End - At);
  size_t Pos = Block.find('\n');
  while (Pos != String::npos) {
    size_t Next = Block.find('\n', Pos + 1);
    String Line = Block.substr(Pos + 1, Next == String::npos ? String::npos : Next - Pos - 1);
    size_t First = Line.find_first_not_of(' ');
    if (First != String::npos) Out += (Out.empty() ? "" : "|") + Line.substr(First);
    Pos = Next;
  }
  return Out;
}

TEST(PaletteStreamTest, WritesOnlyWhatDiffersAndReadsBackItsReferences) {
  TForm* Root = NewTestForm(400, 200);
  Root->SetName("PaletteForm");
  TKVXServiceProvider* Provider = TKVXServiceProvider::Create(Root);
  Provider->SetName("KVXServiceProvider1");
  TImageList* Images = TImageList::Create(Root, 24, 24);
  Images->SetName("ImageList1");
  TKVXComponentPalette* P = TKVXComponentPalette::Create(Root);
  P->SetName("KVXComponentPalette1");
  P->SetParent(Root);
  P->SetBounds(0, 0, 400, 61);
  P->SetImages(Images);
  P->SetServiceProvider(Provider);
  EXPECT_EQ(PaletteLines(ComponentToPlainText(Root)),
            "Left = 0|Top = 0|Width = 400|Height = 61|TabOrder = 0|Images = ImageList1|"
            "ServiceProvider = KVXServiceProvider1");
  P->SetStandardPage("Basics");
  P->SetComponentHints(false);
  const String Text = ComponentToPlainText(Root);
  EXPECT_EQ(PaletteLines(Text),
            "Left = 0|Top = 0|Width = 400|Height = 61|TabOrder = 0|StandardPage = 'Basics'|"
            "Images = ImageList1|ServiceProvider = KVXServiceProvider1|ComponentHints = False");
  Root->Free();

  TForm* Back = TForm::CreateNew(nullptr);
  TextToComponent(Text, Back);
  auto* Read = dynamic_cast<TKVXComponentPalette*>(Back->FindComponent("KVXComponentPalette1"));
  ASSERT_NE(Read, nullptr);
  auto* ReadProvider =
      dynamic_cast<TKVXServiceProvider*>(Back->FindComponent("KVXServiceProvider1"));
  ASSERT_NE(ReadProvider, nullptr);
  EXPECT_EQ(Read->GetStandardPage(), "Basics");
  EXPECT_FALSE(Read->GetComponentHints());
  EXPECT_EQ(Read->GetHeight(), 61);
  EXPECT_EQ(Read->GetImages(), Back->FindComponent("ImageList1"));
  EXPECT_TRUE(ReadProvider->GetMembers()->IsMember(Read));
  // The default page was replaced, not kept beside the stored one.
  ASSERT_EQ(Read->PageCount(), 1);
  EXPECT_EQ(Read->GetPages(0)->GetName(), "Basics");
  Back->Free();
}

}  // namespace
}  // namespace palette_test
