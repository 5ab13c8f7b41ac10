// Helpers of the edit-command tests: a designed form root of 400 x 300 with buttons and a panel,
// selection by real mouse clicks, and direct access to the system clipboard.
#pragma once

#include "DesignerTestSupport.h"

#include "controls/Timer.h"
#include "designer/KVXDsgDesigner_p.h"
#include "stdctrls/Button.h"
#include "stdctrls/Label.h"
#include "stdctrls/Panel.h"
#include "support/ErrorTestSupport.h"

#include <cstring>
#include <vector>

class EditFixture : public DesignerFixture {
 public:
  // The root "Root" (400 x 300 at (30, 40)) is made empty; the test adds what it needs, then
  // calls Activate.
  void SetUp() override {
    DesignerFixture::SetUp();
    auto* F = TForm::CreateNew(nullptr);
    F->SetName("Root");
    F->SetPosition(poDesigned);
    F->SetBounds(30, 40, 400, 300);
    Root = F;
    Module->SetRoot(F);
    Designer->SetOnChange(TNotifyEvent::Bind<&EditFixture::Changed>(this));
  }
  void Activate() {
    ShowHost();
    Designer->SetActive(true);
    TestPump();
    Changes = 0;
  }

  TButton* AddButton(const String& AName, TWinControl* AParent, Integer ALeft, Integer ATop,
                     Integer AWidth = 75, Integer AHeight = 25) {
    return AddControl<TButton>(AName, AParent, ALeft, ATop, AWidth, AHeight);
  }
  TPanel* AddPanel(const String& AName, TWinControl* AParent, Integer ALeft, Integer ATop,
                   Integer AWidth, Integer AHeight) {
    return AddControl<TPanel>(AName, AParent, ALeft, ATop, AWidth, AHeight);
  }

  TEngine* Eng() const { return Designer->GetEngine(); }
  TSelCtrls* Sel() const { return Eng()->GetSelCtrls(); }
  std::vector<TControl*> Selected() const {
    std::vector<TControl*> L;
    Sel()->GetControls(L);
    return L;
  }
  // A real left click on a control (Shift held to add it), a second after the one before so that
  // no two clicks make a double click.
  void ClickOn(TControl* AControl, bool AShift = false) {
    HWND Wnd;
    POINT At;
    if (auto* W = dynamic_cast<TWinControl*>(AControl)) {
      Wnd = W->GetHandle();
      At = POINT{3, 3};
    } else {
      Wnd = AControl->GetParent()->GetHandle();
      At = POINT{AControl->GetLeft() + 2, AControl->GetTop() + 2};
    }
    TestScreen().AdvanceClock(1000);
    if (AShift) TestScreen().KeyDown(VK_SHIFT);
    TestMouseDown(Wnd, At);
    TestMouseUp(Wnd, At);
    if (AShift) TestScreen().KeyUp(VK_SHIFT);
    TestPump();
  }
  // Clicks the first control, then Shift-clicks the others: the last one is the current one.
  void SelectByMouse(std::initializer_list<TControl*> AControls) {
    bool First = true;
    for (TControl* C : AControls) {
      ClickOn(C, !First);
      First = false;
    }
  }
  // A click on an empty place of the root selects it alone.
  void ClickRoot(POINT AAt = POINT{390, 250}) {
    TestScreen().AdvanceClock(1000);
    TestMouseDown(Root->GetHandle(), AAt);
    TestMouseUp(Root->GetHandle(), AAt);
    TestPump();
  }

  // The names of the components the root owns, in owner order.
  std::vector<String> OwnedNames() const {
    std::vector<String> L;
    for (Integer I = 0; I < Root->GetComponentCount(); ++I)
      L.push_back(Root->GetComponents(I)->GetName());
    return L;
  }

  // -- The system clipboard ----------------------------------------------------------------------
  static void PutClipboard(std::initializer_list<std::pair<UINT, String>> AItems) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    for (const auto& [Format, Data] : AItems) {
      HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE, Data.size());
      if (!Data.empty()) std::memcpy(GlobalLock(H), Data.data(), Data.size());
      GlobalUnlock(H);
      SetClipboardData(Format, H);
    }
    CloseClipboard();
  }
  static void PutClipboardText(const String& AText) {
    PutClipboard({{CF_TEXT, String(AText.c_str(), AText.size() + 1)}});
  }
  // The whole block of AFormat; empty when there is none.
  static String ReadClipboard(UINT AFormat) {
    String Result;
    if (!OpenClipboard(nullptr)) return Result;
    if (HANDLE H = GetClipboardData(AFormat)) {
      const SIZE_T Size = GlobalSize(H);
      if (const void* P = GlobalLock(H)) {
        Result.assign(static_cast<const char*>(P), Size);
        GlobalUnlock(H);
      }
    }
    CloseClipboard();
    return Result;
  }
  static String ReadClipboardText() {
    String T = ReadClipboard(CF_TEXT);
    const size_t Zero = T.find('\0');
    if (Zero != String::npos) T.resize(Zero);
    return T;
  }
  static void EmptyTheClipboard() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }

  void Changed(TObject*) { ++Changes; }
  Integer Changes = 0;
};
