// Component model figures: name lookups on a large owner, and creating and freeing many
// components linked by free notification.

#include "Ratios.h"

#include <benchmark/benchmark.h>

#include "classes/Classes.h"

#include <string>
#include <vector>

namespace {

TComponent* MakeOwner(int ACount, const char* AStem) {
  TComponent* Owner = TComponent::Create(nullptr);
  for (int I = 1; I <= ACount; ++I) TComponent::Create(Owner)->SetName(AStem + std::to_string(I));
  return Owner;
}

// The first free name "<stem><n>", as a module names a new component.
String UniqueName(TComponent* AOwner, const String& AStem) {
  for (int N = 1;; ++N) {
    String Candidate = AStem + std::to_string(N);
    if (!AOwner->FindComponent(Candidate)) return Candidate;
  }
}

void BM_FindComponent(benchmark::State& State) {
  const int Count = static_cast<int>(State.range(0));
  TComponent* Owner = MakeOwner(Count, "Button");
  std::vector<String> Probes;
  for (int I = 0; I < 1000; ++I)
    Probes.push_back("button" + std::to_string((I * 7919) % Count + 1));
  size_t Found = 0;
  for (auto _ : State)
    for (const String& P : Probes) Found += Owner->FindComponent(P) != nullptr;
  benchmark::DoNotOptimize(Found);
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Probes.size()));
  Owner->Free();
}
BENCHMARK(BM_FindComponent)->Arg(10000);

void BM_UniqueName(benchmark::State& State) {
  const int Count = static_cast<int>(State.range(0));
  TComponent* Owner = MakeOwner(Count, "Button");
  for (auto _ : State) benchmark::DoNotOptimize(UniqueName(Owner, "Button"));
  Owner->Free();
}
BENCHMARK(BM_UniqueName)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creates ACount components in each of two owners; each watches its neighbour in its own owner
// and its partner in the other owner, so both kinds of notice are exercised.
void Populate(TComponent* AOwnerA, TComponent* AOwnerB, int ACount) {
  TComponent* PrevA = nullptr;
  TComponent* PrevB = nullptr;
  for (int I = 0; I < ACount; ++I) {
    TComponent* A = TComponent::Create(AOwnerA);
    TComponent* B = TComponent::Create(AOwnerB);
    A->FreeNotification(B);
    B->FreeNotification(A);
    if (PrevA) PrevA->FreeNotification(A);
    if (PrevB) B->FreeNotification(PrevB);
    PrevA = A;
    PrevB = B;
  }
}

void BM_CreateAndFree(benchmark::State& State) {
  const int Count = static_cast<int>(State.range(0));
  for (auto _ : State) {
    TComponent* OwnerA = TComponent::Create(nullptr);
    TComponent* OwnerB = TComponent::Create(nullptr);
    Populate(OwnerA, OwnerB, Count / 2);
    OwnerA->Free();
    OwnerB->Free();
  }
  State.SetItemsProcessed(State.iterations() * Count);
}
// Repeated: the ratio of medians is steadier than one of single runs on a shared machine.
BENCHMARK(BM_CreateAndFree)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FreeOwner(benchmark::State& State) {
  const int Count = static_cast<int>(State.range(0));
  for (auto _ : State) {
    State.PauseTiming();
    TComponent* OwnerA = TComponent::Create(nullptr);
    TComponent* OwnerB = TComponent::Create(nullptr);
    Populate(OwnerA, OwnerB, Count / 2);
    State.ResumeTiming();
    OwnerA->Free();
    OwnerB->Free();
  }
  State.SetItemsProcessed(State.iterations() * Count);
}
BENCHMARK(BM_FreeOwner)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

const bool RatiosAdded = [] {
  AddRatio("free owners of 100,000 / of 10,000 linked components", "BM_FreeOwner/100000/repeats:5",
           "BM_FreeOwner/10000/repeats:5", 15);
  AddRatio("create and free 100,000 / 10,000 linked components",
           "BM_CreateAndFree/100000/repeats:5", "BM_CreateAndFree/10000/repeats:5", 15);
  return true;
}();

}  // namespace
