// Helpers of the palette tests: a shown form holding a palette with the thirteen classes of the
// main window, its image list of the twelve palette pictures, and a way to give the strip an
// exact width.
#pragma once

#include "controls/ActnList.h"
#include "controls/Application.h"
#include "controls/ControlsTestSupport.h"
#include "controls/Forms.h"
#include "controls/FormsTestSupport.h"
#include "controls/HintWindow.h"
#include "graphics/Bitmap.h"
#include "graphics/ImgList.h"
#include "ide/KVXIdeCompPltte.h"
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
#include "support/WinTest.h"

#include <gtest/gtest.h>

namespace palette_test {

// The classes of the main window, in its order (image index = position).
inline std::vector<TComponentClass> ThirteenClasses() {
  return {TLabel::StaticClass(),      TEdit::StaticClass(),     TMemo::StaticClass(),
          TButton::StaticClass(),     TCheckBox::StaticClass(), TRadioButton::StaticClass(),
          TListBox::StaticClass(),    TComboBox::StaticClass(), TGroupBox::StaticClass(),
          TRadioGroup::StaticClass(), TPanel::StaticClass(),    TActionList::StaticClass(),
          TPageControl::StaticClass()};
}

inline const char* const PictureNames[] = {
    "KVXPAL_TLABEL",    "KVXPAL_TEDIT",        "KVXPAL_TMEMO",    "KVXPAL_TBUTTON",
    "KVXPAL_TCHECKBOX", "KVXPAL_TRADIOBUTTON", "KVXPAL_TLISTBOX", "KVXPAL_TCOMBOBOX",
    "KVXPAL_TGROUPBOX", "KVXPAL_TRADIOGROUP",  "KVXPAL_TPANEL",   "KVXPAL_TACTIONLIST"};

// The twelve 24 x 24 palette pictures, as the main window loads them.
inline TImageList* MakePaletteImages(TComponent* AOwner) {
  TImageList* L = TImageList::Create(AOwner, 24, 24);
  for (const char* N : PictureNames) {
    TBitmap* B = TBitmap::Create();
    B->LoadFromResourceName(N);
    L->AddMasked(B, clDefault);
    B->Free();
  }
  return L;
}

class PaletteTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Form = NewTestForm(640, 240);
    Form->SetName("PaletteForm");
    Palette = TKVXComponentPalette::Create(Form);
    Palette->SetName("Palette1");
    Palette->SetParent(Form);
    Palette->SetAlign(alTop);
    Palette->SetHeight(61);
    Form->Show();
    ControlPump();
  }
  void TearDown() override {
    TestScreen().MoveMouse(POINT{1900, 1060});
    if (Form) Form->Free();
    Form = nullptr;
    ControlTest::TearDown();
  }

  void RegisterThirteen(bool AWithImages = true) {
    if (AWithImages) Palette->SetImages(MakePaletteImages(Form));
    Integer I = 0;
    for (TComponentClass C : ThirteenClasses()) Palette->RegisterComponent(C, I++);
    ControlPump();
  }
  // Gives the component buttons exactly AWidth pixels (the A of the layout rule).
  void SetStripRoom(Integer AWidth) {
    Palette->SetAlign(alNone);
    for (int Pass = 0; Pass < 3; ++Pass) {
      TRect D = Palette->GetDisplayRect();
      Integer Room = D.right - (D.left + 43);
      Palette->SetWidth(Palette->GetWidth() + AWidth - Room);
    }
    ControlPump();
  }
  TRect Display() { return Palette->GetDisplayRect(); }
  HWND PaletteWnd() { return Palette->GetHandle(); }
  POINT CenterOf(Integer AButton) {
    const TRect& R = Palette->GetButtons()[static_cast<size_t>(AButton)].Bounds;
    return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
  }
  void Press(Integer AButton) {
    TestMouseDown(PaletteWnd(), CenterOf(AButton));
    TestMouseUp(PaletteWnd(), CenterOf(AButton));
  }
  // The index of the button drawn down (its item is the chosen one), -1 for none.
  Integer DownButton() {
    const auto& B = Palette->GetButtons();
    for (size_t I = 0; I < B.size(); ++I)
      if (B[I].Kind != pbkDropDown && B[I].PageItem == Palette->GetSelectedItem())
        return static_cast<Integer>(I);
    return -1;
  }

  TForm* Form = nullptr;
  TKVXComponentPalette* Palette = nullptr;
};

}  // namespace palette_test
