// TOpenPictureDialog and TSavePictureDialog: the formats they offer, the preview of the picture
// under the selection, and the name they report.

#include "DialogTestSupport.h"

#include "graphics/Bitmap.h"
#include "graphics/Graphic.h"
#include "stdctrls/ExtDlgs.h"
#include "stdctrls/Image.h"

using namespace dialogs_test;

namespace {

// Finds the entry by name, so the caller need not know the list's order. A missing list and a
// missing name both end as index -1 and a failure that does not throw, and the steps queued after
// this one still get their turn.
void ClickEntry(const String& AName) {
  auto* L = DialogControl<TListBox>("FileList");
  Integer I = L ? L->GetItems()->IndexOf(AName) : -1;
  if (I < 0) {
    ADD_FAILURE() << "the list has no " << AName;
    return;
  }
  ClickListItem(L, I);
}

// A folder with a real bitmap, a file that only has a picture's extension, and a text file.
struct TPictureFolder {
  TTempFolder Temp;
  TPictureFolder() {
    // The 40 by 30 size is what the preview label must later show as "40 x 30".
    TBitmap* B = TBitmap::Create();
    B->SetSize(40, 30);
    B->GetCanvas()->GetBrush()->SetColor(clRed);
    B->GetCanvas()->FillRect(Rect(0, 0, 40, 30));
    B->SaveToFile(Temp.Path() + "/red.bmp");
    B->Free();
    Temp.File("broken.bmp", "not a picture");
    Temp.File("notes.txt");
  }
};

TEST(PictureDialogTest, OffersThePictureFormatsAndPreviewsTheSelectedFile) {
  TPictureFolder Dir;
  TStepGuard Guard;
  TOpenPictureDialog* D = TOpenPictureDialog::Create(nullptr);
  EXPECT_EQ(D->GetFilter(), GraphicFilter(TGraphic::StaticClass()));
  EXPECT_FALSE(D->IsFilterStored());
  D->SetInitialDir(Dir.Temp.Path());
  struct TSeen {
    String Listed, Size;
    bool Shown = false;
  };
  TSeen Start, Good, Broken;
  // Reads the dialog's state into S. A control that is not found leaves its field at the default,
  // so a missing size label gives an empty Size and fails the "(None)" checks.
  auto Look = [](TSeen& S) {
    auto* L = DialogControl<TListBox>("FileList");
    for (Integer I = 0; L && I < L->GetItems()->GetCount(); ++I)
      S.Listed += (S.Listed.empty() ? "" : " ") + L->GetItems()->Get(I);
    if (auto* Size = DialogControl<TLabel>("PreviewSize")) S.Size = Size->GetCaption();
    if (auto* Image = DialogControl<TImage>("PreviewImage"))
      S.Shown = Image->GetPicture()->GetGraphic() != nullptr;
  };
  // The steps are queued before Execute because it returns only once the dialog closes. Each step
  // first looks at what the previous step's click did, then makes the next click.
  TestScreen().PushStep([&] {
    Look(Start);
    ClickEntry("red.bmp");
  });
  TestScreen().PushStep([&] {
    Look(Good);
    SaveDialogPicture("look-dialog-open-picture.png");
    ClickEntry("broken.bmp");
  });
  // red.bmp is selected again so that Return accepts it and not the broken file.
  TestScreen().PushStep([&] {
    Look(Broken);
    ClickEntry("red.bmp");
  });
  TestScreen().PushStep([&] { TestKey(VK_RETURN); });
  ASSERT_TRUE(D->Execute());
  // The first filter holds every picture format: the text file is not listed.
  EXPECT_EQ(Start.Listed, "broken.bmp red.bmp");
  EXPECT_EQ(Start.Size, "(None)");
  EXPECT_FALSE(Start.Shown);
  EXPECT_EQ(Good.Size, "40 x 30");
  EXPECT_TRUE(Good.Shown);
  EXPECT_EQ(Broken.Size, "(None)");
  EXPECT_FALSE(Broken.Shown);
  EXPECT_EQ(D->GetFileName(), Dir.Temp.Path() + "/red.bmp");
  // A filter that differs from the one set at creation has to be stored.
  D->SetFilter("Bitmaps (*.bmp)|*.bmp");
  EXPECT_TRUE(D->IsFilterStored());
  D->Free();
}

TEST(PictureDialogTest, TheSaveDialogSavesUnderATypedNameAndCancelReportsNothing) {
  TPictureFolder Dir;
  for (bool Accept : {true, false}) {
    SCOPED_TRACE(Accept);
    TStepGuard Guard;
    TSavePictureDialog* D = TSavePictureDialog::Create(nullptr);
    D->SetInitialDir(Dir.Temp.Path());
    // The typed "copy" has no extension, so this supplies the ".bmp" expected in the reported
    // name.
    D->SetDefaultExt("bmp");
    D->SetOptions({ofHideReadOnly, ofOverwritePrompt});
    String Caption;
    // One step is enough with ofOverwritePrompt on, since the folder starts without a copy.bmp to
    // ask about.
    TestScreen().PushStep([&] {
      Caption = ActiveDialog()->GetCaption();
      if (!Accept) SaveDialogPicture("look-dialog-save-picture.png");
      TestType("copy");
      TestKey(Accept ? VK_RETURN : VK_ESCAPE);
    });
    EXPECT_EQ(D->Execute(), Accept);
    EXPECT_EQ(Caption, "Save As");
    // The cancelled pass typed the same name, yet must leave the file name empty.
    EXPECT_EQ(D->GetFileName(), Accept ? Dir.Temp.Path() + "/copy.bmp" : String());
    D->Free();
  }
}

}  // namespace
