// The demonstration program's main window.

#include "shell/d_frmMainUnit.h"

#include "controls/ActnList.h"
#include "designer/KVXDsgDesigner.h"
#include "graphics/ImgList.h"
#include "ide/KVXIdeCompPltte.h"
#include "model/KVXDsgModule.h"
#include "model/KVXDsgObjects.h"
#include "model/KVXSvcPvdr.h"
#include "shell/KVXIdeManager.h"
#include "stdctrls/Button.h"
#include "stdctrls/CheckBox.h"
#include "stdctrls/ComboBox.h"
#include "stdctrls/Edit.h"
#include "stdctrls/GroupBox.h"
#include "stdctrls/Label.h"
#include "stdctrls/ListBox.h"
#include "stdctrls/Memo.h"
#include "stdctrls/PageControl.h"
#include "stdctrls/Panel.h"
#include "stdctrls/Splitter.h"

void TfrmMain::FormCreate(TObject*) {
  // The image list holds twelve pictures: the page control's index 12 names none, so its button
  // stays blank.
  const TComponentClass Standard[] = {
      TLabel::StaticClass(),      TEdit::StaticClass(),     TMemo::StaticClass(),
      TButton::StaticClass(),     TCheckBox::StaticClass(), TRadioButton::StaticClass(),
      TListBox::StaticClass(),    TComboBox::StaticClass(), TGroupBox::StaticClass(),
      TRadioGroup::StaticClass(), TPanel::StaticClass(),    TActionList::StaticClass(),
      TPageControl::StaticClass()};
  Integer ImageIndex = 0;
  for (TComponentClass C : Standard)
    KVXComponentPalette1->RegisterComponent("Standard", C, ImageIndex++);
  // Nobody owns the root: FormDestroy frees it.
  TForm* Root = TForm::CreateNew(nullptr);
  KVXModule1->SetRoot(Root);
  TWinControl* R = KVXModule1->GetRoot();
  R->SetName("DesignForm");
  R->SetWidth(550);
  R->SetHeight(350);
  // It fills whatever hosts it: the design panel, once the designer is active.
  R->SetAlign(alClient);
  KVXDesigner1->SetActive(true);
}

void TfrmMain::FormDestroy(TObject*) {
  // The designer lets go of the root before the root goes, and the root goes while the module
  // and the designer still exist.
  KVXDesigner1->SetActive(false);
  if (TWinControl* Root = KVXModule1->GetRoot()) Root->Free();
}

REGISTER_CLASS(TfrmMain, "d_frmMainUnit") {
  B.Field("Splitter2", &TfrmMain::Splitter2);
  B.Field("KVXComponentPalette1", &TfrmMain::KVXComponentPalette1);
  B.Field("Panel1", &TfrmMain::Panel1);
  B.Field("KVXDesignPanel1", &TfrmMain::KVXDesignPanel1);
  B.Field("ImageList1", &TfrmMain::ImageList1);
  B.Field("KVXServiceProvider1", &TfrmMain::KVXServiceProvider1);
  B.Field("KVXDesigner1", &TfrmMain::KVXDesigner1);
  B.Field("KVXDesignObjects1", &TfrmMain::KVXDesignObjects1);
  B.Field("KVXDesignObjects2", &TfrmMain::KVXDesignObjects2);
  B.Field("KVXModule1", &TfrmMain::KVXModule1);
  B.Field("KVXIdeManager1", &TfrmMain::KVXIdeManager1);
  B.Method<&TfrmMain::FormCreate>("FormCreate");
  B.Method<&TfrmMain::FormDestroy>("FormDestroy");
}
