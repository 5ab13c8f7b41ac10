// Cut, copy and paste through the system clipboard: a panel with its buttons copied and pasted
// with new names and references that follow them, the paste targets, locks and options, the plain
// text form both ways, and damaged clipboard blocks that must change nothing.

#include "EditTestSupport.h"

#include <set>

namespace {

class ClipboardTest : public EditFixture {
 public:
  void SetUp() override {
    EditFixture::SetUp();
    EmptyTheClipboard();
    P1 = AddPanel("Panel1", nullptr, 40, 40, 200, 120);
    B1 = AddButton("Button1", P1, 10, 10);
    B2 = AddButton("Button2", P1, 100, 10);
    L1 = TLabel::Create(Root);
    L1->SetName("Label1");
    L1->SetParent(P1);
    L1->SetBounds(10, 60, 60, 15);
    L1->SetFocusControl(B2);
    B3 = AddButton("Button3", nullptr, 280, 200);
    L2 = TLabel::Create(Root);
    L2->SetName("Label2");
    L2->SetParent(P1);
    L2->SetBounds(10, 90, 60, 15);
    L2->SetFocusControl(B3);
  }
  void TearDown() override {
    EditFixture::TearDown();
    EmptyTheClipboard();
  }
  UINT Format() { return Designer->ClipboardFormatId(); }
  // The single selected control, which must be a windowed control of class T.
  template <class T>
  T* PastedOne() {
    EXPECT_EQ(Selected().size(), 1u);
    return Selected().empty() ? nullptr : dynamic_cast<T*>(Selected()[0]);
  }

  TPanel* P1 = nullptr;
  TButton* B1 = nullptr;
  TButton* B2 = nullptr;
  TButton* B3 = nullptr;
  TLabel* L1 = nullptr;
  TLabel* L2 = nullptr;
};

TEST_F(ClipboardTest, APastedPanelBringsItsButtonsWithNewNames) {
  Activate();
  ClickOn(P1);
  ASSERT_TRUE(Designer->CanCopyToClipboard());
  Designer->CopyToClipboard();
  EXPECT_EQ(Changes, 0);
  // The registered format first, the plain text after it.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(EnumClipboardFormats(0), Format());
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  const String Fragment = ReadClipboard(Format());
  EXPECT_EQ(Fragment.substr(0, 4), "TPF0");
  EXPECT_EQ(Fragment.back(), '\0');

  ClickRoot();
  const Integer AllBefore = All->GetCount();
  ASSERT_TRUE(Designer->CanPasteFromClipboard());
  Designer->PasteFromClipboard();
  auto* P = PastedOne<TPanel>();
  ASSERT_NE(P, nullptr);
  EXPECT_NE(P, P1);
  EXPECT_EQ(P->GetParent(), Root);
  EXPECT_EQ(P->GetOwner(), Root);
  // The copy sits one grid step away from the panel it was copied from.
  EXPECT_EQ(P->GetBoundsRect(), (TRect{48, 48, 248, 168}));
  ASSERT_EQ(P->GetControlCount(), 4);
  std::set<String> Names;
  for (Integer I = 0; I < Root->GetComponentCount(); ++I)
    Names.insert(Root->GetComponents(I)->GetName());
  EXPECT_EQ(Names.size(), 11u);
  EXPECT_EQ(All->GetCount(), AllBefore + 5);
  TButton* Copies[2] = {};
  TLabel* Labels[2] = {};
  for (Integer I = 0, B = 0, L = 0; I < P->GetControlCount(); ++I) {
    TControl* C = P->GetControls(I);
    EXPECT_EQ(C->GetOwner(), Root);
    if (auto* Btn = dynamic_cast<TButton*>(C)) Copies[B++] = Btn;
    if (auto* Lbl = dynamic_cast<TLabel*>(C)) Labels[L++] = Lbl;
  }
  ASSERT_TRUE(Copies[0] && Copies[1] && Labels[0] && Labels[1]);
  EXPECT_EQ(Copies[0]->GetBoundsRect(), B1->GetBoundsRect());
  EXPECT_EQ(Copies[1]->GetBoundsRect(), B2->GetBoundsRect());
  // A reference inside the fragment follows the rename; one to a component outside it stays.
  const TLabel* ToButton2 = Labels[0]->GetTop() == 60 ? Labels[0] : Labels[1];
  const TLabel* ToButton3 = ToButton2 == Labels[0] ? Labels[1] : Labels[0];
  EXPECT_EQ(ToButton2->GetFocusControl(), Copies[1]);
  EXPECT_EQ(ToButton3->GetFocusControl(), B3);
  EXPECT_EQ(L1->GetFocusControl(), B2);
  EXPECT_EQ(Changes, 1);

  // A second paste steps once more.
  ClickRoot();
  Designer->PasteFromClipboard();
  auto* Second = PastedOne<TPanel>();
  ASSERT_NE(Second, nullptr);
  EXPECT_EQ(Second->GetLeft(), 56);
  EXPECT_EQ(Second->GetTop(), 56);
}

TEST_F(ClipboardTest, PasteGoesToTheCurrentContainer) {
  Activate();
  ClickOn(B3);
  Designer->CopyToClipboard();
  // A panel current: into the panel, kept inside it (200 - 75, 120 - 25).
  ClickOn(P1);
  Designer->PasteFromClipboard();
  auto* InPanel = PastedOne<TButton>();
  ASSERT_NE(InPanel, nullptr);
  EXPECT_EQ(InPanel->GetParent(), P1);
  EXPECT_EQ(InPanel->GetLeft(), 125);
  EXPECT_EQ(InPanel->GetTop(), 95);
  // A button current: into its container; the place is taken, and the step is clamped.
  ClickOn(B1);
  Designer->PasteFromClipboard();
  auto* Next = PastedOne<TButton>();
  ASSERT_NE(Next, nullptr);
  EXPECT_EQ(Next->GetParent(), P1);
  EXPECT_EQ(Next->GetLeft(), 125);
  EXPECT_EQ(Next->GetTop(), 95);
  // A panel that takes nothing in: no paste into it, or into its children.
  Designer->LockComponent(P1, {lmNoInsertIn});
  ClickOn(P1);
  EXPECT_FALSE(Designer->CanPasteFromClipboard());
  ClickOn(B1);
  EXPECT_FALSE(Designer->CanPasteFromClipboard());
  const size_t Count = OwnedNames().size();
  Designer->PasteFromClipboard();
  EXPECT_EQ(OwnedNames().size(), Count);
  // Without the option nothing is pasted either.
  ClickRoot();
  EXPECT_TRUE(Designer->CanPasteFromClipboard());
  Designer->SetClipboardOptions({dcoCut, dcoCopy});
  EXPECT_FALSE(Designer->CanPasteFromClipboard());
  // An empty clipboard has nothing to paste.
  Designer->SetClipboardOptions({dcoCut, dcoCopy, dcoPaste});
  EmptyTheClipboard();
  EXPECT_FALSE(Designer->CanPasteFromClipboard());
}

TEST_F(ClipboardTest, CutMovesTheComponentsToTheClipboard) {
  Activate();
  ClickOn(B3);
  ASSERT_TRUE(Designer->CanCutToClipboard());
  Designer->CutToClipboard();
  EXPECT_EQ(Root->FindComponent("Button3"), nullptr);
  EXPECT_EQ(L2->GetFocusControl(), nullptr);
  ClickRoot();
  Designer->PasteFromClipboard();
  // The name is free again, and so is the place.
  auto* Back = PastedOne<TButton>();
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->GetName(), "Button3");
  EXPECT_EQ(Back->GetLeft(), 280);
  EXPECT_EQ(Back->GetTop(), 200);
}

TEST_F(ClipboardTest, LocksAndOptionsDecideWhatMayBeCopiedOrCut) {
  Activate();
  struct TRow {
    const char* What;
    std::function<void()> Setup;
    bool Copy, Cut;
  };
  const TRow Rows[] = {
      {"a panel", [&] { ClickOn(P1); }, true, true},
      {"the root alone", [&] { ClickRoot(); }, false, false},
      {"a child that may not be copied", [&] { Designer->LockComponent(B1, {lmNoCopy}); }, false,
       false},
      {"a child that may not be deleted", [&] { Designer->LockComponent(B1, {lmNoDelete}); }, true,
       false},
      {"the panel itself locked", [&] { Designer->LockComponent(P1, {lmNoCopy}); }, false, false},
      {"a lock outside the selection",
       [&] {
         Designer->LockComponent(B1, {lmNoCopy});
         ClickOn(B3);
       },
       true, true},
      {"no copy option",
       [&] {
         Designer->SetClipboardOptions({dcoCut, dcoPaste});
       },
       false, true},
      {"no cut option",
       [&] {
         Designer->SetClipboardOptions({dcoCopy, dcoPaste});
       },
       true, false},
  };
  for (const TRow& R : Rows) {
    SCOPED_TRACE(R.What);
    Designer->ClearAllLocks();
    Designer->SetClipboardOptions({dcoCut, dcoCopy, dcoPaste});
    ClickRoot();
    ClickOn(P1);
    R.Setup();
    EXPECT_EQ(Designer->CanCopyToClipboard(), R.Copy);
    EXPECT_EQ(Designer->CanCutToClipboard(), R.Cut);
  }
  // A refused copy leaves the clipboard alone; a cut without the copy option still puts what it
  // deletes on the clipboard.
  Designer->ClearAllLocks();
  PutClipboardText("kept");
  Designer->SetClipboardOptions({dcoCut, dcoPaste});
  ClickOn(P1);
  Designer->CopyToClipboard();
  EXPECT_EQ(ReadClipboardText(), "kept");
  Designer->CutToClipboard();
  EXPECT_EQ(Root->FindComponent("Panel1"), nullptr);
  EXPECT_EQ(ReadClipboardText().find("object Panel1: TPanel"), 0u);
}

TEST_F(ClipboardTest, CopyingFromAContainerKeepsOnlyTheCurrentControlsSiblings) {
  Activate();
  SelectByMouse({B3, B1, B2});
  Designer->CopyToClipboard();
  EXPECT_EQ(Selected(), (std::vector<TControl*>{B1, B2}));
  const String Text = ReadClipboardText();
  EXPECT_EQ(Text.find("object Button1: TButton"), 0u);
  EXPECT_NE(Text.find("object Button2: TButton"), String::npos);
  EXPECT_EQ(Text.find("Button3"), String::npos);
}

TEST_F(ClipboardTest, PlainTextTravelsBothWays) {
  Activate();
  SelectByMouse({B1, B2});
  Designer->CopyToClipboard();
  // The text form of each component, one after the other, for a text editor.
  const String Text = ReadClipboardText();
  EXPECT_EQ(Text.find("object Button1: TButton\r\n"), 0u) << Text;
  const size_t Second = Text.find("object Button2: TButton\r\n");
  ASSERT_NE(Second, String::npos);
  EXPECT_EQ(Text.substr(Second - 5, 5), "end\r\n");

  // Text alone, as an editor puts it, pastes too.
  PutClipboardText(Text);
  ASSERT_FALSE(IsClipboardFormatAvailable(Format()));
  ClickRoot();
  ASSERT_TRUE(Designer->CanPasteFromClipboard());
  Designer->PasteFromClipboard();
  ASSERT_EQ(Selected().size(), 2u);
  for (TControl* C : Selected()) {
    EXPECT_EQ(C->GetParent(), Root);
    EXPECT_TRUE(dynamic_cast<TButton*>(C));
  }
  EXPECT_EQ(Selected()[0]->GetLeft(), 10);
  EXPECT_EQ(Selected()[1]->GetLeft(), 100);

  // Text that is not the text form does not count; the registered format wins over text.
  PutClipboardText("Hello, world");
  EXPECT_FALSE(Designer->CanPasteFromClipboard());
  ClickOn(B3);
  Designer->CopyToClipboard();
  const String Button3 = ReadClipboard(Format());
  PutClipboard({{Format(), Button3}, {CF_TEXT, String("object Other: TPanel\nend\n", 26)}});
  ClickRoot();
  Designer->PasteFromClipboard();
  EXPECT_TRUE(PastedOne<TButton>());
  EXPECT_EQ(Root->FindComponent("Other"), nullptr);
}

TEST_F(ClipboardTest, ADamagedBlockChangesNothing) {
  Activate();
  ClickOn(B3);
  Designer->CopyToClipboard();
  const String Good = ReadClipboard(Format());
  ASSERT_GT(Good.size(), 20u);
  // A valid record followed by a damaged one: the first is read before the error.
  const String FirstThenBad = Good.substr(0, Good.size() - 1) + String("TPF0\x07TButton\x05", 13);
  struct TRow {
    const char* Name;
    UINT Format;
    String Data;
    const char* Reason;
  };
  const TRow Rows[] = {
      {"Truncated", Format(), Good.substr(0, Good.size() / 2), "Stream read error"},
      {"NoEndOfList", Format(), Good.substr(0, Good.size() - 1), "Stream read error"},
      {"RandomBytes", Format(), String("\x93\x11\xFE\x00\x42\x99\x07\x00\xAB", 9),
       "Invalid stream format"},
      {"ForeignData", Format(), "<html>copied from another program</html>",
       "Invalid stream format"},
      {"SignatureOnly", Format(), "TPF0", "Stream read error"},
      {"FirstThenBad", Format(), FirstThenBad, "Stream read error"},
      {"DamagedText", CF_TEXT, String("object Button9: TButton\n  Left = \nend\n", 39),
       "Identifier expected on line 4"},
      {"UnknownClassText", CF_TEXT, String("object Thing1: TNoSuchClass\nend\n", 33),
       "Class TNoSuchClass not found"},
  };
  ClickOn(P1);
  const std::vector<String> NamesBefore = OwnedNames();
  const std::vector<TControl*> SelectedBefore = Selected();
  const Integer AllBefore = All->GetCount();
  for (const TRow& R : Rows) {
    SCOPED_TRACE(R.Name);
    PutClipboard({{R.Format, R.Data}});
    ASSERT_TRUE(Designer->CanPasteFromClipboard());
    const String Message = MessageOf<EKVXDesigner>([&] { Designer->PasteFromClipboard(); });
    EXPECT_EQ(Message, String("Cannot paste from the clipboard: ") + R.Reason);
    EXPECT_EQ(OwnedNames(), NamesBefore);
    EXPECT_EQ(P1->GetControlCount(), 4);
    EXPECT_EQ(Selected(), SelectedBefore);
    EXPECT_EQ(Selection->GetCount(), 1);
    EXPECT_EQ(All->GetCount(), AllBefore);
    EXPECT_EQ(Changes, 0);
  }
  // The designer still works afterwards.
  PutClipboard({{Format(), Good}});
  Designer->PasteFromClipboard();
  EXPECT_EQ(OwnedNames().size(), NamesBefore.size() + 1);
}

// A big paste and a big deletion change the form with its redrawing off: afterwards the form shows
// again, with every pasted button drawn like its original and every deleted one gone.
class BigClipboardTest : public EditFixture {
 public:
  void SetUp() override {
    EditFixture::SetUp();
    EmptyTheClipboard();
    Root->SetBounds(0, 0, 620, 460);
    for (Integer I = 0; I < 110; ++I) {
      TButton* B = AddButton(Format("Button%d", {I + 1}), nullptr, 4 + (I % 10) * 60,
                             4 + (I / 10) * 40, 30, 14);
      B->SetCaption("");
      Buttons.push_back(B);
    }
  }
  void TearDown() override {
    EditFixture::TearDown();
    EmptyTheClipboard();
  }
  std::vector<TButton*> Buttons;
};

TEST_F(BigClipboardTest, TheFormShowsEverythingAfterwards) {
  Activate();
  Designer->SelectAll();
  Designer->CopyToClipboard();
  ASSERT_GE(ReadClipboard(Designer->ClipboardFormatId()).size(), 6144u);
  ClickRoot(POINT{610, 450});
  Designer->PasteFromClipboard();
  TestPump();
  ASSERT_EQ(Selected().size(), 110u);
  EXPECT_TRUE(IsWindowVisible(Root->GetHandle()));
  TWinPicture Shot = TestScreen().CaptureClient(Root->GetHandle());
  for (TButton* B : {Buttons.front(), Buttons[55], Buttons.back()}) {
    SCOPED_TRACE(B->GetName());
    // The copy's upper middle, clear of its corner handles, looks like the original's, whose
    // lower part the copy covers.
    for (Integer Y = 0; Y < 8; ++Y)
      for (Integer X = 7; X < 23; ++X)
        ASSERT_EQ(Shot.Pixel(B->GetLeft() + 8 + X, B->GetTop() + 8 + Y),
                  Shot.Pixel(B->GetLeft() + X, B->GetTop() + Y))
            << X << "," << Y;
  }
  // Deleting the copies shows the form's background where they were: the bottom-right corner
  // of the first copy looks like that of the third one (the grid repeats every 8 pixels).
  Designer->DeleteSelectedComponents();
  TestPump();
  EXPECT_EQ(Root->GetComponentCount(), 110);
  EXPECT_TRUE(IsWindowVisible(Root->GetHandle()));
  Shot = TestScreen().CaptureClient(Root->GetHandle());
  for (Integer Y = 15; Y < 22; ++Y)
    for (Integer X = 31; X < 38; ++X)
      ASSERT_EQ(Shot.Pixel(4 + X, 4 + Y), Shot.Pixel(4 + X + 120, 4 + Y + 40)) << X << "," << Y;
}

}  // namespace
