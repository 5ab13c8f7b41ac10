// Design model figures: naming many new components of one class in a row on a root that owns
// them, as the designer names each component it inserts; saving and loading a large form.

#include "Ratios.h"

#include <benchmark/benchmark.h>

#include "classes/StreamFormat.h"
#include "controls/Forms.h"
#include "model/KVXDsgModule.h"
#include "rtl/Streams.h"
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

// A designed form of 10,000 components: 1,000 panels, each holding three buttons, three labels
// (focusing an edit) and three edits; every button has one of 50 click handlers.
struct TBigForm {
  static constexpr int Panels = 1000;
  TForm* Root = TForm::CreateNew(nullptr);
  TKVXModule* Module = TKVXModule::Create(nullptr);

  explicit TBigForm(bool AFill) {
    Root->SetName("BigForm");
    Module->SetRoot(Root);
    if (!AFill) return;
    int N = 0;
    for (int P = 0; P < Panels; ++P) {
      auto* Panel = TPanel::Create(Root);
      Panel->SetName("Panel" + std::to_string(P + 1));
      Panel->SetParent(Root);
      for (int I = 0; I < 3; ++I, ++N) {
        const std::string K = std::to_string(N + 1);
        auto* B = TButton::Create(Root);
        B->SetName("Button" + K);
        B->SetParent(Panel);
        B->SetBounds(8, 8 + I * 30, 75, 25);
        Module->SetEventProp(B, GetPropInfo(B, "OnClick"),
                             {nullptr, "Click" + std::to_string(N % 50)});
        auto* E = TEdit::Create(Root);
        E->SetName("Edit" + K);
        E->SetParent(Panel);
        E->SetBounds(180, 8 + I * 30, 120, 21);
        auto* L = TLabel::Create(Root);
        L->SetName("Label" + K);
        L->SetParent(Panel);
        L->SetBounds(90, 8 + I * 30, 80, 13);
        L->SetFocusControl(E);
      }
    }
  }
  ~TBigForm() {
    Module->Free();
    Root->Free();
  }
  String Save(TStreamOriginalFormat AFormat) {
    TStringStream* S = TStringStream::Create();
    Module->SaveToStream(S, AFormat);
    String Result = S->DataString();
    S->Free();
    return Result;
  }
};

TStreamOriginalFormat FormatOf(const benchmark::State& AState) {
  return AState.range(0) ? sofBinary : sofText;
}

void BM_SaveForm(benchmark::State& State) {
  TBigForm Form(true);
  size_t Bytes = 0;
  for (auto _ : State) {
    TMemoryStream* S = TMemoryStream::Create();
    Form.Module->SaveToStream(S, FormatOf(State));
    Bytes = static_cast<size_t>(S->GetSize());
    S->Free();
  }
  State.SetItemsProcessed(State.iterations() * Form.Root->GetComponentCount());
  State.counters["bytes"] = static_cast<double>(Bytes);
}

// AReplace: the root already holds the form, which the load replaces (its snapshot is written
// and its components freed first); otherwise the root is empty.
void LoadForm(benchmark::State& State, bool AReplace) {
  String Stored;
  {
    TBigForm Source(true);
    Stored = Source.Save(FormatOf(State));
  }
  for (auto _ : State) {
    State.PauseTiming();
    auto* Form = new TBigForm(false);
    TStringStream* S = TStringStream::Create(Stored);
    if (AReplace) {
      Form->Module->LoadFromStream(S);
      S->SetPosition(0);
    }
    State.ResumeTiming();

    Form->Module->LoadFromStream(S);

    State.PauseTiming();
    if (Form->Root->GetComponentCount() != TBigForm::Panels * 10)
      State.SkipWithError("the form read is not the one saved");
    S->Free();
    delete Form;
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * TBigForm::Panels * 10);
}
void BM_LoadForm(benchmark::State& State) { LoadForm(State, false); }
void BM_ReloadForm(benchmark::State& State) { LoadForm(State, true); }

// The same form made in code: what creating, naming and parenting the components costs without
// any stream (the floor under a load).
void BM_BuildForm(benchmark::State& State) {
  for (auto _ : State) {
    auto* Form = new TBigForm(true);
    State.PauseTiming();
    delete Form;
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * TBigForm::Panels * 10);
}
BENCHMARK(BM_BuildForm)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Copying 1,000 components (100 panels with three buttons, three labels focusing three edits)
// and pasting them into the same root, where every name is taken: each pasted component is
// renamed and the labels follow their edits' new names.
constexpr int FragmentPanels = 100;

void FillFragmentForm(TBigForm& AForm, std::vector<TComponent*>& ATop) {
  for (int P = 0; P < FragmentPanels; ++P) {
    auto* Panel = TPanel::Create(AForm.Root);
    Panel->SetName("Panel" + std::to_string(P + 1));
    Panel->SetParent(AForm.Root);
    ATop.push_back(Panel);
    for (int I = 0; I < 3; ++I) {
      const std::string K = std::to_string(P * 3 + I + 1);
      auto* B = TButton::Create(AForm.Root);
      B->SetName("Button" + K);
      B->SetParent(Panel);
      auto* E = TEdit::Create(AForm.Root);
      E->SetName("Edit" + K);
      E->SetParent(Panel);
      auto* L = TLabel::Create(AForm.Root);
      L->SetName("Label" + K);
      L->SetParent(Panel);
      L->SetFocusControl(E);
    }
  }
}

String CopyFragment(TBigForm& AForm, const std::vector<TComponent*>& ATop) {
  TList* List = TList::Create();
  for (TComponent* C : ATop) List->Add(C);
  TStringStream* S = TStringStream::Create();
  AForm.Module->ClipboardSave(S, List);
  String Result = S->DataString();
  S->Free();
  List->Free();
  return Result;
}

void BM_CopyFragment(benchmark::State& State) {
  TBigForm Form(false);
  std::vector<TComponent*> Top;
  FillFragmentForm(Form, Top);
  for (auto _ : State) benchmark::DoNotOptimize(CopyFragment(Form, Top));
  State.SetItemsProcessed(State.iterations() * FragmentPanels * 10);
}

void BM_PasteFragment(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto* Form = new TBigForm(false);
    std::vector<TComponent*> Top;
    FillFragmentForm(*Form, Top);
    TStringStream* S = TStringStream::Create(CopyFragment(*Form, Top));
    struct TCounter {
      int Pasted = 0;
      void Take(TComponent*) { ++Pasted; }
    } Counter;
    State.ResumeTiming();

    Form->Module->ClipboardLoad(S, Form->Root,
                                TReadComponentsProc::Bind<&TCounter::Take>(&Counter));

    State.PauseTiming();
    if (Counter.Pasted != FragmentPanels || Form->Root->GetComponentCount() != FragmentPanels * 20)
      State.SkipWithError("the paste is not the fragment");
    S->Free();
    delete Form;
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * FragmentPanels * 10);
}
BENCHMARK(BM_CopyFragment)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PasteFragment)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Argument 0: text form; 1: binary form behind a resource header.
BENCHMARK(BM_SaveForm)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadForm)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReloadForm)
    ->Arg(0)
    ->Arg(1)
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
