// The clipboard on a big form: copying 1,000 selected buttons of a designed root (both clipboard
// forms) and pasting them back next to themselves (target under 100 ms), without and with the
// painting that follows; and deleting them again.

#include <benchmark/benchmark.h>

#include "controls/Forms.h"
#include "designer/KVXDsgDesigner_p.h"
#include "model/KVXDsgModule.h"
#include "model/KVXDsgObjects.h"
#include "model/KVXSvcPvdr.h"
#include "stdctrls/Button.h"
#include "win/headless/HeadlessScreen.h"

#include <vector>

namespace {

void Pump() {
  MSG M;
  while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&M);
    DispatchMessage(&M);
  }
}

// A host with a design panel designing a form root with AControls buttons of 30 x 14 in rows of
// 25 (36 x 18 apart, from (8, 8)).
struct TDesign {
  explicit TDesign(int AControls) {
    Host = TForm::CreateNew(nullptr);
    Host->SetPosition(poDesigned);
    Host->SetBounds(0, 0, 1000, 800);
    Panel = TKVXDesignPanel::Create(Host);
    Panel->SetParent(Host);
    Panel->SetAlign(alClient);
    Provider = TKVXServiceProvider::Create(Host);
    Module = TKVXModule::Create(Host);
    Selection = TKVXDesignObjects::Create(Host);
    All = TKVXDesignObjects::Create(Host);
    Designer = TKVXDesigner::Create(Host);
    Designer->SetServiceProvider(Provider);
    Designer->SetModule(Module);
    Designer->SetSelection(Selection);
    Designer->SetAllComponents(All);
    Designer->SetDesignPanel(Panel);
    Root = TForm::CreateNew(nullptr);
    Root->SetName("Root");
    Root->SetPosition(poDesigned);
    Root->SetBounds(0, 0, 960, 760);
    for (int I = 0; I < AControls; ++I) {
      TButton* C = TButton::Create(Root);
      C->SetName("Button" + std::to_string(I + 1));
      C->SetParent(Root);
      C->SetBounds(8 + (I % 25) * 36, 8 + (I / 25) * 18, 30, 14);
      Controls.push_back(C);
    }
    Module->SetRoot(Root);
    Host->Show();
    Pump();
    Designer->SetActive(true);
    Designer->GetEngine()->FocusDesignForm();
    Pump();
  }
  ~TDesign() {
    Designer->SetActive(false);
    Root->Free();
    Host->Free();
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    Pump();
  }
  TSelCtrls* Sel() const { return Designer->GetEngine()->GetSelCtrls(); }
  void SelectOriginals() {
    TList* L = TList::Create();
    for (TControl* C : Controls) L->Add(static_cast<TComponent*>(C));
    Selection->SetItems(L);
    L->Free();
    Pump();
  }

  TForm* Host;
  TKVXDesignPanel* Panel;
  TKVXServiceProvider* Provider;
  TKVXModule* Module;
  TKVXDesignObjects* Selection;
  TKVXDesignObjects* All;
  TKVXDesigner* Designer;
  TForm* Root;
  std::vector<TControl*> Controls;
};

void BM_Copy1000(benchmark::State& State) {
  TDesign D(1000);
  D.SelectOriginals();
  for (auto _ : State) {
    D.Designer->CopyToClipboard();
    Pump();
  }
  if (!IsClipboardFormatAvailable(D.Designer->ClipboardFormatId()))
    State.SkipWithError("nothing was copied");
}
BENCHMARK(BM_Copy1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);

// Each paste makes 1,000 new buttons, each stepped off its original, and selects them (4,000
// corner handles); with APainted the painting that follows is timed too. They are deleted
// again outside the timing.
void Paste1000(benchmark::State& State, bool APainted) {
  TDesign D(1000);
  D.SelectOriginals();
  D.Designer->CopyToClipboard();
  for (auto _ : State) {
    State.PauseTiming();
    D.Selection->SetOne(D.Root);
    Pump();
    State.ResumeTiming();
    D.Designer->PasteFromClipboard();
    if (APainted) Pump();
    State.PauseTiming();
    Pump();
    if (D.Sel()->Count() != 1000) {
      State.SkipWithError(("pasted " + std::to_string(D.Sel()->Count())).c_str());
      break;
    }
    D.Designer->DeleteSelectedComponents();
    Pump();
    State.ResumeTiming();
  }
}
void BM_Paste1000(benchmark::State& State) { Paste1000(State, false); }
void BM_Paste1000Painted(benchmark::State& State) { Paste1000(State, true); }
BENCHMARK(BM_Paste1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(7);
BENCHMARK(BM_Paste1000Painted)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(7);

// Deleting 1,000 selected buttons (pasted outside the timing) from a form of 2,000.
void BM_Delete1000(benchmark::State& State) {
  TDesign D(1000);
  D.SelectOriginals();
  D.Designer->CopyToClipboard();
  for (auto _ : State) {
    State.PauseTiming();
    D.Selection->SetOne(D.Root);
    Pump();
    D.Designer->PasteFromClipboard();
    Pump();
    if (D.Sel()->Count() != 1000) {
      State.SkipWithError(("pasted " + std::to_string(D.Sel()->Count())).c_str());
      break;
    }
    State.ResumeTiming();
    D.Designer->DeleteSelectedComponents();
    Pump();
  }
  if (D.Root->GetControlCount() != 1000) State.SkipWithError("the pasted buttons stayed");
}
BENCHMARK(BM_Delete1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(7);

}  // namespace
