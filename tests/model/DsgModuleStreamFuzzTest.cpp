// Random damage to a large form and a large fragment (a fixed seed, so that a failure repeats):
// every load and paste either works or raises, and one that raises leaves the form as it was.
// The sanitizers watch for the rest.

#include "DsgModuleStreamTestSupport.h"

#include <cstdlib>
#include <random>

namespace {

class DsgModuleStreamFuzzTest : public DsgModuleStreamFixture {
 protected:
  // Rounds per target; FW_STREAM_FUZZ_ROUNDS asks for more in a longer local run.
  static int Rounds() {
    // A value that is not a number reads as 0 and is raised to 1, so at least one round runs.
    const char* Env = std::getenv("FW_STREAM_FUZZ_ROUNDS");
    return Env ? std::max(1, std::atoi(Env)) : 150;
  }

  // Mixes the kinds of data a stream can hold: nested containers, references between siblings, a
  // shared action, event names, string lists and a tab sheet that is owned by the root but sits in
  // the page control.
  void BuildForm() {
    Root->SetCaption("Fuzzed");
    auto* Actions = Add<TActionList>("ActionList1");
    auto* A = TAction::Create(Root);
    A->SetName("Action1");
    A->SetActionList(Actions);
    A->SetCaption("Act");
    for (int P = 1; P <= 3; ++P) {
      auto* Panel = Add<TPanel>("Panel" + std::to_string(P));
      auto* E = Add<TEdit>("Edit" + std::to_string(P), Panel);
      E->SetText("text " + std::to_string(P));
      auto* L = Add<TLabel>("Label" + std::to_string(P), Panel);
      L->SetFocusControl(E);
      auto* B = Add<TButton>("Button" + std::to_string(P), Panel);
      B->SetAction(A);
      Module->SetEventProp(B, GetPropInfo(B, "OnClick"), {nullptr, "Click" + std::to_string(P)});
      Add<TListBox>("ListBox" + std::to_string(P), Panel)->GetItems()->Add("item");
    }
    auto* Pages = Add<TPageControl>("PageControl1");
    auto* Sheet = TTabSheet::Create(Root);
    Sheet->SetName("TabSheet1");
    Sheet->SetPageControl(Pages);
    Add<TMemo>("Memo1", Sheet)->GetLines()->Add("line");
  }

  String SaveText() {
    TStringStream* S = TStringStream::Create();
    Module->SaveToStream(S, sofText);
    String Result = S->DataString();
    S->Free();
    return Result;
  }
  String SaveBinary() {
    TStringStream* S = TStringStream::Create();
    Module->SaveToStream(S, sofBinary);
    String Result = S->DataString();
    S->Free();
    return Result;
  }

  // ABytes with one to four bytes changed, cut short, or a run repeated.
  static String Damage(const String& ABytes, std::mt19937& ARandom) {
    String Result = ABytes;
    auto Pick = [&](size_t AUpTo) {
      // The distribution includes both ends, so Pick(n) yields 0 to n - 1. It needs n of at least
      // 1, as 0 would wrap around.
      return std::uniform_int_distribution<size_t>(0, AUpTo - 1)(ARandom);
    };
    // Of the four outcomes 0 cuts and 1 repeats, while 2 and 3 both change bytes, which makes that
    // the case half of the time.
    switch (Pick(4)) {
      case 0:
        Result.resize(Pick(Result.size()));
        break;
      case 1: {
        size_t At = Pick(Result.size());
        // The run stays within the text: with 100 bytes and At at 90, 10 are left and Count is 1
        // to 10.
        size_t Count = 1 + Pick(std::min<size_t>(64, Result.size() - At));
        Result.insert(At, Result.substr(At, Count));
        break;
      }
      default:
        // Two picks may hit the same place or write the value already there, so a round can come
        // out undamaged; the tests accept a load that works.
        for (size_t N = 1 + Pick(4); N > 0; --N)
          Result[Pick(Result.size())] = static_cast<char>(Pick(256));
        break;
    }
    return Result;
  }
};

TEST_F(DsgModuleStreamFuzzTest, DamagedFormsLoadOrLeaveTheFormAsItWas) {
  BuildForm();
  const String Before = SaveText();
  // Both stored forms go through the same LoadFromStream call, which is not told which one it
  // gets.
  const String Forms[] = {SaveBinary(), Before};
  std::mt19937 Random(14);
  for (int Round = 0; Round < Rounds(); ++Round)
    for (const String& Form : Forms) {
      String Bytes = Damage(Form, Random);
      TStringStream* S = TStringStream::Create(Bytes);
      bool Failed = false;
      try {
        Module->LoadFromStream(S);
      } catch (const Exception&) {
        Failed = true;
      }
      S->Free();
      ASSERT_EQ(Module->GetReadLevel(), 0);
      ASSERT_EQ(Module->GetWriteLevel(), 0);
      if (Failed) {
        ASSERT_EQ(SaveText(), Before) << "round " << Round;
      } else {
        // A load that worked may have replaced the form with a damaged variant, so the original is
        // loaded again; later rounds compare against Before.
        TStringStream* Again = TStringStream::Create(Before);
        Module->LoadFromStream(Again);
        Again->Free();
      }
    }
}

TEST_F(DsgModuleStreamFuzzTest, DamagedFragmentsPasteOrChangeNothing) {
  BuildForm();
  const String Before = SaveText();
  std::vector<TComponent*> All;
  // Picks the three panels and the page control. Their children travel inside them, and the action
  // list, not being a control, stays behind for the pasted buttons to find.
  for (Integer I = 0; I < Root->GetComponentCount(); ++I)
    if (Is<TControl>(Root->GetComponents(I)) &&
        static_cast<TControl*>(Root->GetComponents(I))->GetParent() == Root)
      All.push_back(Root->GetComponents(I));
  const String Fragment = Copy(All);
  const Integer Count = Root->GetComponentCount();
  std::mt19937 Random(41);
  for (int Round = 0; Round < Rounds(); ++Round) {
    String Bytes = Damage(Fragment, Random);
    bool Failed = false;
    try {
      Paste(Bytes);
    } catch (const Exception&) {
      Failed = true;
    }
    ASSERT_EQ(Module->GetReadLevel(), 0);
    if (Failed) {
      ASSERT_EQ(Root->GetComponentCount(), Count) << "round " << Round;
    } else {
      // New components stand at the end of the list, so freeing from the back spares the
      // originals. The count is read afresh each time because a freed component may take others
      // with it.
      while (Root->GetComponentCount() > Count)
        Root->GetComponents(Root->GetComponentCount() - 1)->Free();
    }
  }
  // The counts above would miss a changed property on an original component; comparing the whole
  // saved text after the last round catches it.
  EXPECT_EQ(SaveText(), Before);
}

}  // namespace
