// The demonstration program's main window: every designer component of the program, wired to one
// service provider, with the form being designed in its design panel.
#pragma once

#include "controls/Forms.h"

class TSplitter;
class TPanel;
class TKVXCustomDesignPanel;
class TKVXDesignPanel;
class TKVXServiceProvider;
class TKVXDesigner;
class TKVXDesignObjects;
class TKVXModule;
class TKVXComponentPalette;
class TImageList;
class TKVXIdeManager;

// Its layout is the stored form TFRMMAIN; the window has no code of its own beyond putting the
// standard classes on the palette and creating the design root at start-up, and freeing the root
// at shut-down.
class TfrmMain : public TForm {
  DECLARE_CLASS(TfrmMain, TForm)
 public:
  using TForm::TForm;

  TSplitter* Splitter2 = nullptr;
  TKVXComponentPalette* KVXComponentPalette1 = nullptr;
  TPanel* Panel1 = nullptr;
  TKVXDesignPanel* KVXDesignPanel1 = nullptr;
  // The palette's pictures.
  TImageList* ImageList1 = nullptr;
  TKVXServiceProvider* KVXServiceProvider1 = nullptr;
  TKVXDesigner* KVXDesigner1 = nullptr;
  // The designer's list of all components.
  TKVXDesignObjects* KVXDesignObjects1 = nullptr;
  // The designer's selection.
  TKVXDesignObjects* KVXDesignObjects2 = nullptr;
  TKVXModule* KVXModule1 = nullptr;
  TKVXIdeManager* KVXIdeManager1 = nullptr;

  // Puts the thirteen standard classes on the palette's "Standard" page, makes the empty root form
  // "DesignForm", hands it to the module and switches the designer on.
  void FormCreate(TObject* Sender);
  // Switches the designer off, then frees the root with everything placed on it.
  void FormDestroy(TObject* Sender);

 protected:
  ~TfrmMain() override = default;
};
