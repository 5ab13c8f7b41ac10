// Design model figures: naming many new components of one class in a row on a root that owns
// them, as the designer names each component it inserts.

#include "Ratios.h"

#include <benchmark/benchmark.h>

#include "controls/Forms.h"
#include "model/KVXDsgModule.h"
#include "stdctrls/StdCtrls.h"

#include <vector>

namespace {

// Each new button asks for a unique name, checks it and takes it, with every earlier button
// already named: the naive search from 1 upward would make this quadratic.
void BM_NameNewComponents(benchmark::State& State) {
  const int Count = static_cast<int>(State.range(0));
  for (auto _ : State) {
    State.PauseTiming();
    TForm* Root = TForm::CreateNew(nullptr);
    TKVXModule* Module = TKVXModule::Create(nullptr);
    Module->SetRoot(Root);
    std::vector<TButton*> Buttons;
    Buttons.reserve(static_cast<size_t>(Count));
    for (int I = 0; I < Count; ++I) Buttons.push_back(TButton::Create(Root));
    State.ResumeTiming();

    for (TButton* B : Buttons) {
      String Name = Module->GetUniqueCompName(B->ClassName());
      if (!Module->IsUniqueCompName(Name)) State.SkipWithError("a name given was not unique");
      B->SetName(Name);
    }

    State.PauseTiming();
    if (Buttons.back()->GetName() != "Button" + std::to_string(Count))
      State.SkipWithError("the names are not the documented ones");
    Module->Free();
    Root->Free();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * Count);
}
BENCHMARK(BM_NameNewComponents)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Linear naming gives about 10; the naive search from 1 upward gives about 100. The limit leaves
// room for a loaded machine.
const bool RatiosAdded = [] {
  AddRatio("naming 10,000 / 1,000 new components in a row", "BM_NameNewComponents/10000/repeats:5",
           "BM_NameNewComponents/1000/repeats:5", 30);
  return true;
}();

}  // namespace
