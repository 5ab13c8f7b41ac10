// The design surface on a big form: a root with 2,000 controls in a panel. Select all (16,000
// handle windows, target under 100 ms), one mouse move of a 500-control drag (outlines and
// alignment lines, under 16 ms), one move of a rubber band over 1,000 controls and its release
// (under 16 ms), deselecting those 1,000 again, and painting the grid over the whole form, where a
// 10,000 x 10,000 scroll range must cost no more than the visible window (ratio below 1.5).

#include "DesignBench.h"
#include "Ratios.h"

#include <benchmark/benchmark.h>

#include "win/headless/HeadlessScreen.h"

#include <vector>

namespace {

void Pump() { BenchPump(); }

// A design of AControls controls of 14 x 10 in rows of 50 (18 x 14 apart, from (8, 8)), all within
// the visible part of the panel.
struct TDesign : TBenchDesign {
  explicit TDesign(int AControls)
      : TBenchDesign(SIZE{1000, 740}, SIZE{960, 620}, AControls, [](TForm* ARoot, int I) {
          TCustomControl* C = TCustomControl::Create(ARoot);
          C->SetName("C" + std::to_string(I + 1));
          C->SetParent(ARoot);
          C->SetBounds(8 + (I % 50) * 18, 8 + (I / 50) * 14, 14, 10);
          return static_cast<TControl*>(C);
        }) {}
};

THeadlessScreen& Scr() { return THeadlessScreen::Get(); }

void BM_SelectAll2000(benchmark::State& State) {
  TDesign D(2000);
  for (auto _ : State) {
    D.Designer->SelectAll();
    Pump();
    State.PauseTiming();
    if (D.Eng()->GetSelCtrls()->Count() < 2000) {
      State.SkipWithError(("selected " + std::to_string(D.Eng()->GetSelCtrls()->Count())).c_str());
      break;
    }
    D.Selection->Clear();
    Pump();
    State.ResumeTiming();
  }
  State.counters["handles"] = 16000;
}
// Select all without the painting that follows, to tell the two apart.
void BM_SelectAll2000NoPaint(benchmark::State& State) {
  TDesign D(2000);
  for (auto _ : State) {
    D.Designer->SelectAll();
    State.PauseTiming();
    Pump();
    D.Selection->Clear();
    Pump();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_SelectAll2000NoPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SelectAll2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// One mouse move while 500 selected controls are dragged: their outlines are erased and drawn
// again, with the alignment lines against the 1,500 others.
void BM_MoveDrag500(benchmark::State& State) {
  TDesign D(2000);
  D.SelectFirst(500);
  Scr().AdvanceClock(1000);
  // Between the corner marks of the first control.
  Scr().MoveMouse(D.Screen(15, 13));
  Scr().PressButton(wmbLeft);
  Pump();
  if (!D.Eng()->GetDrawHandler()) State.SkipWithError("no drag started");
  int Step = 0;
  for (auto _ : State) {
    ++Step;
    Scr().MoveMouse(D.Screen(15 + 18 * (Step % 2) + 1, 13 + 14 * (Step % 2)));
    Pump();
  }
  Scr().ReleaseButton(wmbLeft);
  Pump();
}
BENCHMARK(BM_MoveDrag500)->Unit(benchmark::kMillisecond)->UseRealTime();

// The band is dragged over 1,000 controls and back a little (each move redraws the band); the
// release selects the 1,000 controls it touches.
void BM_RubberBandMove1000(benchmark::State& State) {
  TDesign D(2000);
  Scr().AdvanceClock(1000);
  Scr().MoveMouse(D.Screen(940, 4));
  Scr().PressButton(wmbLeft);
  Pump();
  int Step = 0;
  for (auto _ : State) {
    ++Step;
    // 20 rows of 50: controls 0 .. 999.
    Scr().MoveMouse(D.Screen(4 + Step % 2, 8 + 19 * 14 + 5));
    Pump();
  }
  Scr().ReleaseButton(wmbLeft);
  Pump();
  if (D.Eng()->GetSelCtrls()->Count() != 1000) State.SkipWithError("the band did not select 1,000");
}
BENCHMARK(BM_RubberBandMove1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RubberBandRelease1000(benchmark::State& State) {
  TDesign D(2000);
  for (auto _ : State) {
    State.PauseTiming();
    D.Selection->SetOne(D.Root);
    Pump();
    Scr().AdvanceClock(1000);
    Scr().MoveMouse(D.Screen(940, 4));
    Scr().PressButton(wmbLeft);
    Pump();
    Scr().MoveMouse(D.Screen(4, 8 + 19 * 14 + 5));
    Pump();
    State.ResumeTiming();
    Scr().ReleaseButton(wmbLeft);
    Pump();
  }
  if (D.Eng()->GetSelCtrls()->Count() != 1000) State.SkipWithError("the band did not select 1,000");
}
BENCHMARK(BM_RubberBandRelease1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Deselecting those 1,000 controls through the Selection list: their 4,000 handles hide in one
// batch and stay for the next selection.
void BM_Deselect1000(benchmark::State& State) {
  TDesign D(2000);
  for (auto _ : State) {
    State.PauseTiming();
    D.SelectFirst(1000);
    State.ResumeTiming();
    D.Selection->SetOne(D.Root);
    Pump();
  }
  if (D.Eng()->GetSelCtrls()->Count() != 1) State.SkipWithError("the root is not selected alone");
}
BENCHMARK(BM_Deselect1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The grid over the whole form, without the controls: a root the size of the visible window,
// and one with a 10,000 x 10,000 scroll range scrolled to its middle.
void BM_GridPaint(benchmark::State& State) {
  TDesign D(0);
  if (State.range(0) == 1) {
    D.Root->SetAutoScroll(false);
    D.Root->GetHorzScrollBar()->SetRange(10000);
    D.Root->GetVertScrollBar()->SetRange(10000);
    D.Root->GetHorzScrollBar()->SetPosition(5003);
    D.Root->GetVertScrollBar()->SetPosition(4997);
    Pump();
  }
  HWND W = D.Root->GetHandle();
  for (auto _ : State) {
    RedrawWindow(W, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}
BENCHMARK(BM_GridPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

[[maybe_unused]] const bool GRatios = [] {
  AddRatio("grid paint with a 10,000 x 10,000 scroll range / the visible window only",
           "BM_GridPaint/1/real_time", "BM_GridPaint/0/real_time", 1.5);
  return true;
}();

}  // namespace
