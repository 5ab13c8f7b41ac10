// Component stream figures: a text form of 100,000 components (about 20 MB) to the binary form
// and back, and reading binary forms of 10,000 and 100,000 components of a registered class with
// ten published properties (one a reference) into live components.
//
// The reading benchmark reads 100,000 components per iteration in both sizes (ten forms of
// 10,000, or one of 100,000), so the ratio of their times is the ratio of the time per component.

#include "Ratios.h"

#include <benchmark/benchmark.h>

#include "classes/Classes.h"
#include "classes/Reader.h"
#include "classes/StreamFormat.h"
#include "classes/Writer.h"
#include "rtl/Streams.h"

#include <map>
#include <string>

// Measures how fast a component tree goes to and from a stream. MakeForm builds a form of linked
// TBenchItem components, and Forms writes it once per size through TWriter, converts the result to
// text and caches both byte images. The two conversion benchmarks and the reading one take their
// input from that cache, so building the tree stays out of their loops; the writing benchmark
// builds its own live form. The two class registrations must list whatever the streams are to
// carry, since reader and writer find properties through them.
enum TBenchKind { bkAlpha, bkBeta, bkGamma };
DECLARE_TYPEINFO(TBenchKind);
DEFINE_ENUM_TYPEINFO(TBenchKind, bkAlpha, bkBeta, bkGamma)

// A component of ten published properties, as a control of a designed form has.
class TBenchItem : public TComponent {
  DECLARE_CLASS(TBenchItem, TComponent)
 public:
  explicit TBenchItem(TComponent* AOwner) : TComponent(AOwner) {}
  Integer GetLeft() const { return FLeft; }
  void SetLeft(Integer AValue) { FLeft = AValue; }
  Integer GetTop() const { return FTop; }
  void SetTop(Integer AValue) { FTop = AValue; }
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer AValue) { FWidth = AValue; }
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer AValue) { FHeight = AValue; }
  String GetCaption() const { return FCaption; }
  void SetCaption(const String& AValue) { FCaption = AValue; }
  String GetHint() const { return FHint; }
  void SetHint(const String& AValue) { FHint = AValue; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue) { FEnabled = AValue; }
  TBenchKind GetKind() const { return FKind; }
  void SetKind(TBenchKind AValue) { FKind = AValue; }
  Double GetRatio() const { return FRatio; }
  void SetRatio(Double AValue) { FRatio = AValue; }
  TComponent* GetBuddy() const { return FBuddy; }
  // Keeps a bare pointer and takes no ownership: the form owns both items, so they live and go
  // together.
  void SetBuddy(TComponent* AValue) { FBuddy = AValue; }

 private:
  Integer FLeft = 0;
  Integer FTop = 0;
  Integer FWidth = 0;
  Integer FHeight = 0;
  String FCaption;
  String FHint;
  bool FEnabled = true;
  TBenchKind FKind = bkAlpha;
  Double FRatio = 0;
  TComponent* FBuddy = nullptr;
};

// Each Default repeats the initialiser of its field: 0 for the four integers, 1 for FEnabled,
// bkAlpha for FKind. Change the two together, or a value left out of a stream for being the
// default would come back as something else.
REGISTER_CLASS(TBenchItem, "BenchStreams") {
  B.Property("Left", &TBenchItem::GetLeft, &TBenchItem::SetLeft).Default(0);
  B.Property("Top", &TBenchItem::GetTop, &TBenchItem::SetTop).Default(0);
  B.Property("Width", &TBenchItem::GetWidth, &TBenchItem::SetWidth).Default(0);
  B.Property("Height", &TBenchItem::GetHeight, &TBenchItem::SetHeight).Default(0);
  B.Property("Caption", &TBenchItem::GetCaption, &TBenchItem::SetCaption);
  B.Property("Hint", &TBenchItem::GetHint, &TBenchItem::SetHint);
  B.Property("Enabled", &TBenchItem::GetEnabled, &TBenchItem::SetEnabled).Default(1);
  B.Property("Kind", TypeInfo(TBenchKind), &TBenchItem::GetKind, &TBenchItem::SetKind)
      .Default(bkAlpha);
  B.Property("Ratio", &TBenchItem::GetRatio, &TBenchItem::SetRatio);
  B.Property("Buddy", &TBenchItem::GetBuddy, &TBenchItem::SetBuddy);
}

// A root whose children are the components it owns, as a form's or data module's are.
class TBenchForm : public TComponent {
  DECLARE_CLASS(TBenchForm, TComponent)
 public:
  explicit TBenchForm(TComponent* AOwner) : TComponent(AOwner) {}
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override {
    // Hands over the owned components only when this form is itself the root being walked; for
    // another root it reports none.
    if (ARoot == this)
      for (Integer I = 0; I < GetComponentCount(); ++I) AProc(GetComponents(I));
  }
};

REGISTER_CLASS(TBenchForm, "BenchStreams") {}

namespace {

// The caller frees the form, and the items go with it as their owner. Buddies are set in a second
// pass because an even item refers to the next one, which does not exist yet while the first pass
// runs. Items 0 and 1 name each other, then 2 and 3; with an odd count the last item wraps round,
// so of 5 items number 4 refers to (4 + 1) % 5 = 0.
TBenchForm* MakeForm(int ACount) {
  TBenchForm* Form = TBenchForm::Create(nullptr);
  Form->SetName("BenchForm");
  std::vector<TBenchItem*> Items;
  Items.reserve(static_cast<size_t>(ACount));
  for (int I = 0; I < ACount; ++I) {
    TBenchItem* Item = TBenchItem::Create(Form);
    Item->SetName("Item" + std::to_string(I + 1));
    // Values differ from item to item: I = 2500 gives Left 500, Top 2 * 8 + 1 = 17, kind bkBeta
    // and ratio 1250.25.
    Item->SetLeft(I % 1000);
    Item->SetTop(I / 1000 * 8 + 1);
    Item->SetWidth(75);
    Item->SetHeight(25);
    Item->SetCaption("Item " + std::to_string(I + 1));
    Item->SetHint("The hint of item number " + std::to_string(I + 1));
    Item->SetEnabled(I % 2 == 0);
    // The divisor is the number of TBenchKind values; a kind added to the enum is not produced
    // until it grows too.
    Item->SetKind(static_cast<TBenchKind>(I % 3));
    // Multiples of a quarter are exact in binary floating point, so no rounding enters the stored
    // ratio.
    Item->SetRatio(I * 0.5 + 0.25);
    Items.push_back(Item);
  }
  // Every reference points forward or backward by one: half of them are forward references.
  for (int I = 0; I < ACount; ++I)
    Items[static_cast<size_t>(I)]->SetBuddy(
        Items[static_cast<size_t>(I % 2 == 0 ? (I + 1) % ACount : I - 1)]);
  return Form;
}

// Copies the whole stream whatever its position was, and leaves it at the end.
TBytes Bytes(TStream* AStream) {
  TBytes R(static_cast<size_t>(AStream->GetSize()));
  AStream->SetPosition(0);
  AStream->ReadBuffer(R.data(), static_cast<Int64>(R.size()));
  return R;
}

// The binary and text forms of a form of ACount components, made once.
struct TForms {
  TBytes Binary;
  TBytes Text;
};

// The reference stays valid while other sizes are added, because a std::map does not move its
// elements. The cache also matters within one benchmark: the library may call the function several
// times while it settles the iteration count.
const TForms& Forms(int ACount) {
  static std::map<int, TForms> Cache;
  auto It = Cache.find(ACount);
  if (It != Cache.end()) return It->second;
  TForms F;
  TBenchForm* Form = MakeForm(ACount);
  TMemoryStream* S = TMemoryStream::Create();
  TWriter* W = TWriter::Create(S, 4096);
  W->WriteRootComponent(Form);
  // Freed before the bytes are taken, so that nothing is still held in the writer's 4,096 byte
  // buffer.
  W->Free();
  F.Binary = Bytes(S);
  // Bytes left the stream at its end, and the conversion reads from the current position.
  S->SetPosition(0);
  TMemoryStream* T = TMemoryStream::Create();
  ObjectBinaryToText(S, T);
  F.Text = Bytes(T);
  T->Free();
  S->Free();
  Form->Free();
  return Cache.emplace(ACount, std::move(F)).first->second;
}

void BM_TextToBinary(benchmark::State& State) {
  const TForms& F = Forms(static_cast<int>(State.range(0)));
  TBytesStream* In = TBytesStream::Create(F.Text);
  TMemoryStream* Out = TMemoryStream::Create();
  // Room for the full result is reserved up front, which keeps buffer growth out of the timing.
  Out->SetCapacity(static_cast<Int64>(F.Binary.size()));
  for (auto _ : State) {
    In->SetPosition(0);
    // Rewinding does not truncate: each pass writes the same bytes over those of the last.
    Out->SetPosition(0);
    ObjectTextToBinary(In, Out);
  }
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(F.Text.size()));
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.counters["text_MB"] = static_cast<double>(F.Text.size()) / 1e6;
  In->Free();
  Out->Free();
}
BENCHMARK(BM_TextToBinary)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BinaryToText(benchmark::State& State) {
  const TForms& F = Forms(static_cast<int>(State.range(0)));
  TBytesStream* In = TBytesStream::Create(F.Binary);
  TMemoryStream* Out = TMemoryStream::Create();
  Out->SetCapacity(static_cast<Int64>(F.Text.size()));
  for (auto _ : State) {
    In->SetPosition(0);
    Out->SetPosition(0);
    ObjectBinaryToText(In, Out);
  }
  // MB/s of the text made, the same measure as the other direction.
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(F.Text.size()));
  State.SetItemsProcessed(State.iterations() * State.range(0));
  In->Free();
  Out->Free();
}
BENCHMARK(BM_BinaryToText)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteRoot(benchmark::State& State) {
  const int Count = static_cast<int>(State.range(0));
  TBenchForm* Form = MakeForm(Count);
  TMemoryStream* Out = TMemoryStream::Create();
  for (auto _ : State) {
    Out->SetPosition(0);
    // The writer is made and freed inside the timing, as flushing its buffer is part of the write.
    TWriter* W = TWriter::Create(Out, 4096);
    W->WriteRootComponent(Form);
    W->Free();
  }
  // Every pass overwrites the same range, so the size after the loop is that of one form, not of
  // all passes.
  State.SetBytesProcessed(State.iterations() * Out->GetSize());
  State.SetItemsProcessed(State.iterations() * Count);
  Out->Free();
  Form->Free();
}
BENCHMARK(BM_WriteRoot)->Arg(100000)->Unit(benchmark::kMillisecond);

// Reads 100,000 components per iteration: 100,000 / N forms of N components.
void BM_ReadRoot(benchmark::State& State) {
  const int Count = static_cast<int>(State.range(0));
  // Gives 10 forms for 10,000 and 1 for 100,000. A new size should divide 100,000 evenly: 30,000
  // would read only 90,000 components and spoil the comparison. The underscore keeps the local
  // from hiding the function Forms, called next.
  const int Forms_ = 100000 / Count;
  const TForms& F = Forms(Count);
  TBytesStream* In = TBytesStream::Create(F.Binary);
  std::vector<TBenchForm*> Roots;
  for (auto _ : State) {
    State.PauseTiming();
    // Each iteration gets fresh, empty roots, made while the clock is stopped.
    for (int I = 0; I < Forms_; ++I) Roots.push_back(TBenchForm::Create(nullptr));
    State.ResumeTiming();
    for (TBenchForm* Root : Roots) {
      // All roots are read from the same bytes, so the input goes back to its start for each.
      In->SetPosition(0);
      TReader* R = TReader::Create(In, 4096);
      R->ReadRootComponent(Root);
      R->Free();
    }
    State.PauseTiming();
    for (TBenchForm* Root : Roots) Root->Free();
    // The pointers are dead after Free; the next iteration must not read into them.
    Roots.clear();
    State.ResumeTiming();
  }
  State.SetBytesProcessed(State.iterations() * Forms_ * static_cast<int64_t>(F.Binary.size()));
  State.SetItemsProcessed(State.iterations() * Forms_ * static_cast<int64_t>(Count));
  In->Free();
}
BENCHMARK(BM_ReadRoot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The names must match the registered ones exactly. Adding Repetitions to BM_ReadRoot would append
// a "/repeats:N" part and these two strings would have to follow. Linear reading gives a ratio
// near 1.
const bool RatiosAdded = [] {
  AddRatio("read: time per component, 100,000 / 10,000 components", "BM_ReadRoot/100000",
           "BM_ReadRoot/10000", 1.5);
  return true;
}();

}  // namespace
