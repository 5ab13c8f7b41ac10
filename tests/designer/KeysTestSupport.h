// What the key and hint tests share: a designed form root with a panel holding two boxes, the
// design form focused, and helpers for the selection, the locks and the designer's changes.
#pragma once

#include "DesignerTestSupport.h"

#include "designer/KVXDsgDesigner_p.h"
#include "stdctrls/Panel.h"

#include <vector>

class KeysFixture : public DesignerFixture {
 public:
  void SetUp() override {
    DesignerFixture::SetUp();
    MakeFormRoot();
    Panel1 = AddControl<TPanel>("Panel1", nullptr, 40, 150, 200, 120);
    Inner1 = AddControl<TRecBox>("Inner1", Panel1, 10, 10, 40, 30);
    Inner2 = AddControl<TRecBox>("Inner2", Panel1, 120, 70, 40, 30);
    Designer->SetOnChange(TNotifyEvent::Bind<&KeysFixture::Changed>(this));
    ShowHost();
    Designer->SetActive(true);
    Eng()->FocusDesignForm();
    TestPump();
    Changes = 0;
  }

  TEngine* Eng() const { return Designer->GetEngine(); }
  TSelCtrls* Sel() const { return Eng()->GetSelCtrls(); }
  HWND RootWnd() const { return Root->GetHandle(); }
  std::vector<TControl*> Selected() const {
    std::vector<TControl*> L;
    Sel()->GetControls(L);
    return L;
  }
  // The selection becomes exactly AControls, the last one current.
  void SelectOnly(std::initializer_list<TControl*> AControls) {
    Sel()->Clear();
    for (TControl* C : AControls) Sel()->Add(C);
    TestPump();
  }
  static void Lock(TControl* AControl, TKVXDesignerLockMode ALocks) {
    AControl->SetDesignInfo(static_cast<LongInt>(ALocks.Bits()));
  }
  // A box of the root (or of AParent) with the bounds (L, T) - (R, B).
  TRecBox* AddBox(const String& AName, TRect ABounds, TWinControl* AParent = nullptr) {
    auto* B = TRecBox::Create(Root);
    B->SetName(AName);
    B->SetParent(AParent ? AParent : Root);
    B->SetBounds(ABounds.left, ABounds.top, ABounds.Width(), ABounds.Height());
    return B;
  }
  void Changed(TObject*) { ++Changes; }

  TPanel* Panel1 = nullptr;
  TRecBox* Inner1 = nullptr;
  TRecBox* Inner2 = nullptr;
  Integer Changes = 0;
};
