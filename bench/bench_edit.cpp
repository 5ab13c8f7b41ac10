// The clipboard on a big form: copying 1,000 selected buttons of a designed root (both clipboard
// forms) and pasting them back next to themselves (target under 100 ms), without and with the
// painting that follows; and deleting them again.

#include "DesignBench.h"

#include <benchmark/benchmark.h>

#include "stdctrls/Button.h"
#include "win/headless/HeadlessScreen.h"

#include <vector>

namespace {

void Pump() { BenchPump(); }

// A design of AControls buttons of 30 x 14 in rows of 25 (36 x 18 apart, from (8, 8)).
struct TDesign : TBenchDesign {
  explicit TDesign(int AControls)
      : TBenchDesign(SIZE{1000, 800}, SIZE{960, 760}, AControls, [](TForm* ARoot, int I) {
          TButton* C = TButton::Create(ARoot);
          C->SetName("Button" + std::to_string(I + 1));
          C->SetParent(ARoot);
          C->SetBounds(8 + (I % 25) * 36, 8 + (I / 25) * 18, 30, 14);
          return static_cast<TControl*>(C);
        }) {}
  void SelectOriginals() { SelectFirst(Controls.size()); }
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
