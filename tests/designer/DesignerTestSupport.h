// Helpers of the designer tests: a host window with a design panel, the spine of objects a
// designer needs (provider, module, two lists), a control that records the messages it processes,
// and a designer notifier that records what it hears.
#pragma once

#include "controls/Application.h"
#include "controls/Forms.h"
#include "designer/KVXDsgDesigner.h"
#include "model/KVXDsgModule.h"
#include "model/KVXDsgObjects.h"
#include "model/KVXSvcPvdr.h"
#include "support/WinTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// A focusable windowed control that writes every message it processes itself into Seen.
class TRecBox : public TCustomControl {
  DECLARE_CLASS(TRecBox, TCustomControl)
 public:
  explicit TRecBox(TComponent* AOwner) : TCustomControl(AOwner) {
    FTabStop = true;
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  }
  std::vector<UINT> Seen;
  bool Saw(UINT AMsg) const { return std::find(Seen.begin(), Seen.end(), AMsg) != Seen.end(); }
  void Dispatch(TMessage& Message) override {
    Seen.push_back(Message.Msg);
    inherited::Dispatch(Message);
  }
};

// A form that writes every message it processes itself into Seen; made without a layout.
class TRecForm : public TForm {
  DECLARE_CLASS(TRecForm, TForm)
 public:
  explicit TRecForm(TComponent* AOwner) : TForm(AOwner, 0) {}
  std::vector<UINT> Seen;
  bool Saw(UINT AMsg) const { return std::find(Seen.begin(), Seen.end(), AMsg) != Seen.end(); }
  void Dispatch(TMessage& Message) override {
    Seen.push_back(Message.Msg);
    inherited::Dispatch(Message);
  }
};

// Records the designer notices of its provider: "active", "inactive", "focus".
class TDesignerSpy : public IKVXDesignerNotifier {
  DECLARE_CLASS(TDesignerSpy, IKVXDesignerNotifier)
 public:
  String Trace;
  // Called after the trace was written, for tests that look at the designer at that moment.
  std::function<void(TKVXCustomDesigner*)> OnActiveChanged;
  void Add(const String& A) {
    if (!Trace.empty()) Trace += " ";
    Trace += A;
  }
  void Focus(TKVXCustomDesigner*) override { Add("focus"); }
  void ActiveChanged(TKVXCustomDesigner* ASender) override {
    Add(ASender->GetActive() ? "active" : "inactive");
    if (OnActiveChanged) OnActiveChanged(ASender);
  }
};

// The objects of one design: a host form holding a design panel, a provider with a notifier spy,
// a module with a root, the two lists and the designer. The host is made without a layout.
class DesignerFixture : public ::testing::Test {
 public:
  void SetUp() override {
    Host = TForm::CreateNew(nullptr);
    Host->SetName("Host");
    Host->SetPosition(poDesigned);
    Host->SetBounds(50, 50, 640, 480);
    Panel = TKVXDesignPanel::Create(Host);
    Panel->SetName("DesignPanel1");
    Panel->SetParent(Host);
    Panel->SetAlign(alClient);
    Provider = TKVXServiceProvider::Create(Host);
    Spy = TDesignerSpy::Create();
    Provider->GetNotifiers()->RegisterNotifier(Spy);
    Module = TKVXModule::Create(Host);
    Selection = TKVXDesignObjects::Create(Host);
    All = TKVXDesignObjects::Create(Host);
    Designer = TKVXDesigner::Create(Host);
    Designer->SetName("Designer1");
    Designer->SetServiceProvider(Provider);
    Designer->SetModule(Module);
    Designer->SetSelection(Selection);
    Designer->SetAllComponents(All);
    Designer->SetDesignPanel(Panel);
  }
  void TearDown() override {
    if (Designer) Designer->SetActive(false);
    FreeRoot();
    if (Spy) {
      Provider->GetNotifiers()->UnregisterNotifier(Spy);
      Spy->Free();
    }
    Host->Free();
  }

  // A control of class T owned by the root, on AParent (the root when nil).
  template <class T>
  T* AddControl(const String& AName, TWinControl* AParent, Integer ALeft, Integer ATop,
                Integer AWidth, Integer AHeight) {
    T* C = T::Create(Root);
    C->SetName(AName);
    C->SetParent(AParent ? AParent : Root);
    C->SetBounds(ALeft, ATop, AWidth, AHeight);
    return C;
  }

  // A form root with a box and a plain button-sized box, not shown yet.
  TRecForm* MakeFormRoot() {
    auto* F = TRecForm::Create(nullptr);
    F->SetName("Root");
    F->SetPosition(poDesigned);
    F->SetBounds(30, 40, 400, 300);
    Root = F;
    Box = AddControl<TRecBox>("Box1", nullptr, 10, 10, 100, 50);
    Module->SetRoot(F);
    return F;
  }
  TFrame* MakeFrameRoot() {
    auto* F = TFrame::Create(nullptr);
    F->SetName("Frame1");
    F->SetBounds(20, 30, 300, 200);
    Root = F;
    Box = AddControl<TRecBox>("Box1", nullptr, 10, 10, 100, 50);
    Module->SetRoot(F);
    return F;
  }
  void FreeRoot() {
    if (!Root) return;
    TWinControl* R = Root;
    Root = nullptr;
    Box = nullptr;
    R->Free();
  }
  // Shows the host and runs what is due, so every window exists.
  void ShowHost() {
    Host->Show();
    TestPump();
  }

  TForm* Host = nullptr;
  TKVXDesignPanel* Panel = nullptr;
  TKVXServiceProvider* Provider = nullptr;
  TDesignerSpy* Spy = nullptr;
  TKVXModule* Module = nullptr;
  TKVXDesignObjects* Selection = nullptr;
  TKVXDesignObjects* All = nullptr;
  TKVXDesigner* Designer = nullptr;
  TWinControl* Root = nullptr;
  TRecBox* Box = nullptr;
};
