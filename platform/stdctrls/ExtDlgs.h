// The picture file dialogs: the open and save dialogs with a preview of the chosen picture,
// offering the graphic formats the picture class knows.
#pragma once

#include "stdctrls/Dialogs.h"

class TOpenPictureDialog : public TOpenDialog {
  DECLARE_CLASS(TOpenPictureDialog, TOpenDialog)
 public:
  // Filter starts as GraphicFilter(TGraphic) and is stored only when it differs.
  explicit TOpenPictureDialog(TComponent* AOwner);
  bool IsFilterStored() const;

 protected:
  TFileDialogForm* CreateDialogForm() override;
};

class TSavePictureDialog : public TOpenPictureDialog {
  DECLARE_CLASS(TSavePictureDialog, TOpenPictureDialog)
 public:
  using TOpenPictureDialog::TOpenPictureDialog;

 protected:
  TFileDialogKind Kind() const override { return fdkSave; }
};
