// The picture file dialogs: a preview panel beside the file list shows the picture under the
// selection and its size.

#include "stdctrls/ExtDlgs.h"

#include "graphics/Graphic.h"
#include "stdctrls/Dialogs_p.h"
#include "stdctrls/Image.h"
#include "stdctrls/Panel.h"

// Adds a picture preview to the file dialogs. CreateDialogForm makes a TPictureDialogForm, and
// BuildPreview lays out the base form with extra width before it creates the panel, the image and
// the size label. FileSelected then loads the selected path into the image and writes its
// dimensions underneath. The open dialog's constructor and IsFilterStored build the default filter
// with the same expression, so an untouched Filter compares equal and is not stored.
REGISTER_CLASS(TOpenPictureDialog, "ExtDlgs") {
  B.Property("Filter", &TOpenDialog::GetFilter, &TOpenDialog::SetFilter)
      .Stored(&TOpenPictureDialog::IsFilterStored);
}

REGISTER_CLASS(TSavePictureDialog, "ExtDlgs") {}

namespace {

class TPictureDialogForm : public TFileDialogForm {
  DECLARE_CLASS(TPictureDialogForm, TFileDialogForm)
 public:
  using TFileDialogForm::TFileDialogForm;

  static constexpr Integer PreviewWidth = 200;

  void BuildPreview() {
    Build(PreviewWidth);
    constexpr Integer Top = 42, Height = 226;
    FPanel = TPanel::Create(this);
    FPanel->SetName("PreviewPanel");
    FPanel->SetParent(this);
    FPanel->SetCaption("");
    FPanel->SetBevelOuter(bvNone);
    FPanel->SetBorderStyle(bsSingle);
    FPanel->SetParentBackground(false);
    FPanel->SetColor(clWindow);
    FPanel->SetBounds(GetPreviewLeft(), Top, PreviewWidth, Height);
    FImage = TImage::Create(this);
    FImage->SetName("PreviewImage");
    FImage->SetParent(FPanel);
    FImage->SetAlign(alClient);
    FImage->SetCenter(true);
    FImage->SetProportional(true);
    FSize = AddLabel("PreviewSize", "(None)", GetPreviewLeft(), Top + Height + 8);
    // The label starts at 42 + 226 + 8 = 276, eight pixels below the panel. Without AutoSize it
    // keeps the full preview width, so text of any length stays centred under the picture.
    FSize->SetAutoSize(false);
    FSize->SetAlignment(taCenter);
    FSize->SetBounds(GetPreviewLeft(), Top + Height + 8, PreviewWidth, 17);
  }

 protected:
  void FileSelected(const String& APath) override {
    // FImage is null until BuildPreview has created it; a selection reported before that is
    // ignored.
    if (!FImage) return;
    // A file that is no picture (or not readable) shows nothing, as the framework's preview does.
    bool Shown = false;
    // The extension is checked first, so a file without a matching graphic class is never opened.
    if (!APath.empty() && GraphicClassOfExtension(ExtractFileExt(APath))) {
      try {
        FImage->GetPicture()->LoadFromFile(APath);
        Shown = FImage->GetPicture()->GetGraphic() != nullptr;
      } catch (const Exception&) {
        Shown = false;
      }
    }
    // This also removes the previous file's picture, which would otherwise stay above the "(None)"
    // caption.
    if (!Shown) FImage->GetPicture()->SetGraphic(nullptr);
    FSize->SetCaption(Shown ? Format("%d x %d", {FImage->GetPicture()->GetWidth(),
                                                 FImage->GetPicture()->GetHeight()})
                            : String("(None)"));
  }

 private:
  TPanel* FPanel = nullptr;
  TImage* FImage = nullptr;
  TLabel* FSize = nullptr;
};

DEFINE_CLASS(TPictureDialogForm, "ExtDlgs") {}

}  // namespace

TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TOpenDialog(AOwner) {
  SetFilter(GraphicFilter(TGraphic::StaticClass()));
}

bool TOpenPictureDialog::IsFilterStored() const {
  return GetFilter() != GraphicFilter(TGraphic::StaticClass());
}

TFileDialogForm* TOpenPictureDialog::CreateDialogForm() {
  TPictureDialogForm* F = TPictureDialogForm::Create(nullptr, this);
  try {
    F->BuildPreview();
  } catch (...) {
    // The form was created without an owner, so it has to be freed here when the preview cannot be
    // built.
    F->Free();
    throw;
  }
  return F;
}
