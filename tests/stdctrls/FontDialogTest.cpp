// TFontDialog: the fields it starts with, choosing by mouse and keyboard, its checks (a font that
// must exist, the size) and what it reports when accepted or cancelled.

#include "DialogTestSupport.h"

#include "controls/Screen.h"

using namespace dialogs_test;

namespace {

// Create gets no owner, so each test has to Free the dialog itself. Arial, 12, bold and black are
// the starting values the tests below compare against; a test that changes one of them must expect
// the others to stay.
TFontDialog* NewDialog(TFontDialogOptions AOptions = {fdEffects}) {
  TFontDialog* D = TFontDialog::Create(nullptr);
  D->GetFont()->SetName("Arial");
  D->GetFont()->SetSize(12);
  D->GetFont()->SetStyle(TFontStyles{fsBold});
  D->GetFont()->SetColor(clBlack);
  D->SetOptions(AOptions);
  return D;
}

// A missing list gives -1 just like a missing entry, so callers need a single check for a negative
// index.
Integer IndexOf(TListBox* AList, const String& AText) {
  return AList ? AList->GetItems()->IndexOf(AText) : -1;
}

// A missing entry is recorded as a non-fatal failure and the step returns. The steps queued after
// it still run and can close the dialog, so Execute is not left waiting.
void ClickItem(const char* AList, const String& AText) {
  auto* L = DialogControl<TListBox>(AList);
  Integer I = IndexOf(L, AText);
  if (I < 0) {
    ADD_FAILURE() << AList << " has no " << AText;
    return;
  }
  // The click lands on the item's row, so a row further down a long list has to be brought into
  // view first.
  L->ScrollIntoView(I);
  ClickListItem(L, I);
}

// The "?" marks a field that was not found. It differs from an empty string, which is a valid
// result: with fdNoFaceSel the name field is expected to be empty.
String EditText(const char* AName) {
  auto* E = DialogControl<TEdit>(AName);
  return E ? E->GetText() : String("?");
}

// Execute does not return until the dialog closes, so all input is queued beforehand as steps that
// run in order while it is open. The steps store what they see in locals captured by reference,
// and the checks follow once Execute is back.
TEST(FontDialogTest, StartsWithTheFontAndReportsWhatMouseAndKeyboardChose) {
  TStepGuard Guard;
  TFontDialog* D = NewDialog();
  String Name, Style, Size;
  bool FontsListed = false;
  // The fields are read before the click in the same step, because choosing Courier New replaces
  // the name shown at the start.
  TestScreen().PushStep([&] {
    Name = EditText("FontEdit");
    Style = EditText("StyleEdit");
    Size = EditText("SizeEdit");
    auto* L = DialogControl<TListBox>("FontList");
    FontsListed = L && L->GetItems()->GetCount() == Screen->GetFonts()->GetCount();
    ClickItem("FontList", "Courier New");
  });
  TestScreen().PushStep([&] { ClickItem("StyleList", "Italic"); });
  // Alt+S goes to the size field (its text selected), typing replaces it.
  TestScreen().PushStep([&] { TestKey('S', {VK_MENU}); });
  TestScreen().PushStep([&] { TestType("14"); });
  TestScreen().PushStep([&] { ClickControl(DialogControl("UnderlineCheck")); });
  TestScreen().PushStep([&] { ClickControl(DialogControl("OK")); });
  ASSERT_TRUE(D->Execute());
  EXPECT_EQ(Name, "Arial");
  EXPECT_EQ(Style, "Bold");
  EXPECT_EQ(Size, "12");
  EXPECT_TRUE(FontsListed);
  EXPECT_EQ(D->GetFont()->GetName(), "Courier New");
  EXPECT_EQ(D->GetFont()->GetSize(), 14);
  // Choosing Italic in the style list replaces Bold rather than adding to it, while the check box
  // adds the underline on its own: {fsBold} becomes {fsItalic, fsUnderline}.
  EXPECT_EQ(D->GetFont()->GetStyle(), (TFontStyles{fsItalic, fsUnderline}));
  D->Free();
}

TEST(FontDialogTest, ArrowKeysInAFieldWalkItsList) {
  TStepGuard Guard;
  TFontDialog* D = NewDialog();
  String Name, SizeDown, SizeUp, SizeTop;
  // The name field has the focus: Down goes from Arial to the next family.
  TestScreen().PushStep([&] { TestKey(VK_DOWN); });
  // Each result is read in the step after the key that caused it, and only then is the next key
  // sent.
  TestScreen().PushStep([&] {
    Name = EditText("FontEdit");
    TestKey('S', {VK_MENU});
  });
  // From 12: Down twice is 16, Up once 14; Page Up stops at the first size.
  TestScreen().PushStep([&] {
    TestKey(VK_DOWN);
    TestKey(VK_DOWN);
  });
  TestScreen().PushStep([&] {
    SizeDown = EditText("SizeEdit");
    TestKey(VK_UP);
  });
  TestScreen().PushStep([&] {
    SizeUp = EditText("SizeEdit");
    TestKey(VK_PRIOR);
    TestKey(VK_PRIOR);
  });
  // Page Down leaves the first size again, so the accepted size shows that the last key counted.
  // How far it moves is not fixed here, hence the check for more than 8 instead of an exact
  // number.
  TestScreen().PushStep([&] {
    SizeTop = EditText("SizeEdit");
    TestKey(VK_NEXT);
  });
  TestScreen().PushStep([&] { TestKey(VK_RETURN); });
  ASSERT_TRUE(D->Execute());
  EXPECT_EQ(Name, "Calibri");
  EXPECT_EQ(SizeDown, "16");
  EXPECT_EQ(SizeUp, "14");
  EXPECT_EQ(SizeTop, "8");
  EXPECT_EQ(D->GetFont()->GetName(), "Calibri");
  EXPECT_GT(D->GetFont()->GetSize(), 8);
  D->Free();
}

TEST(FontDialogTest, TypingANamePicksTheFirstMatchingFontAndTheColorComboSetsTheColor) {
  TStepGuard Guard;
  TFontDialog* D = NewDialog();
  String Selected;
  // The name field has the focus and its text selected.
  TestScreen().PushStep([&] { TestType("cour"); });
  TestScreen().PushStep([&] {
    auto* L = DialogControl<TListBox>("FontList");
    // With nothing selected the index is negative and Selected stays empty, which then fails the
    // comparison with "Courier".
    if (L && L->GetItemIndex() >= 0) Selected = L->GetItems()->Get(L->GetItemIndex());
    DialogControl<TComboBox>("ColorCombo")->SetFocus();
  });
  // Down from Black: Maroon.
  TestScreen().PushStep([&] { TestKey(VK_DOWN); });
  TestScreen().PushStep([&] { TestKey(VK_RETURN); });
  ASSERT_TRUE(D->Execute());
  EXPECT_EQ(Selected, "Courier");
  // A typed name that is not a whole font name is taken as typed without fdForceFontExist.
  EXPECT_EQ(D->GetFont()->GetName(), "cour");
  EXPECT_EQ(D->GetFont()->GetColor(), clMaroon);
  EXPECT_EQ(D->GetFont()->GetStyle(), TFontStyles{fsBold});
  D->Free();
}

// An entry the dialog refuses: a warning comes up, OK on it returns to the dialog with the field
// focused, and the dialog stays until cancelled.
struct TRefusalCase {
  // The component name of the edit to fill in; after a refusal the same name is expected to hold
  // the focus.
  const char* Field;
  // An empty string means the field is cleared, not left as it was.
  const char* Typed;
  TFontDialogOptions Options;
  const char* Warning;  // nil: accepted
};

TEST(FontDialogTest, EntriesItRefusesWarnAndKeepTheDialogOpen) {
  const TRefusalCase Cases[] = {
      {"FontEdit",
       "No Such Font",
       {fdForceFontExist},
       "There is no font with that name.\nChoose a font from the list of fonts."},
      {"FontEdit", "consolas", {fdForceFontExist}, nullptr},
      // An emptied name keeps the font's.
      {"FontEdit", "", {fdForceFontExist, fdNoFaceSel}, nullptr},
      {"FontEdit", "No Such Font", {}, nullptr},
      {"StyleEdit",
       "Wavy",
       {},
       "There is no style of that name.\nChoose a style from the list of styles."},
      {"SizeEdit", "big", {}, "Size must be a number."},
      {"SizeEdit", "0", {}, "Size must be a number."},
      {"SizeEdit", "20", {fdLimitSize}, "Size must be between 8 and 16 points."},
      {"SizeEdit", "16", {fdLimitSize}, nullptr},
  };
  for (const TRefusalCase& C : Cases) {
    SCOPED_TRACE(String(C.Field) + " " + C.Typed);
    TStepGuard Guard;
    TFontDialog* D = NewDialog(C.Options);
    // The range is set in every case but the dialog is expected to apply it only with fdLimitSize.
    // There 20 is refused and 16 accepted, so the upper limit itself is allowed.
    D->SetMinFontSize(8);
    D->SetMaxFontSize(16);
    String WarningCaption, WarningText;
    String Focused;
    TestScreen().PushStep([&] { DialogControl<TEdit>(C.Field)->SetFocus(); });
    TestScreen().PushStep([&] {
      // Selecting everything first makes the typed text replace the old: "20" must not end up
      // joined to the 12 already there. Typing an empty string would leave the selection standing,
      // so that case presses Delete.
      TestKey('A', {VK_CONTROL});
      if (*C.Typed)
        TestType(C.Typed);
      else
        TestKey(VK_DELETE);
      TestKey(VK_RETURN);
    });
    // These two steps are queued only when a warning is expected. An accepted entry closes the
    // dialog on Return, and ActiveDialog would then have no font dialog or warning to give them.
    if (C.Warning) {
      TestScreen().PushStep([&] {
        WarningCaption = ActiveDialog()->GetCaption();
        if (auto* M = DialogControl<TLabel>("Message")) WarningText = M->GetCaption();
        TestKey(VK_RETURN);
      });
      // Return has closed the warning, so the active dialog is the font dialog again. Escape then
      // cancels it, which is why Execute gives false for a refused entry.
      TestScreen().PushStep([&] {
        if (TWinControl* A = ActiveDialog()->GetActiveControl()) Focused = A->GetName();
        TestKey(VK_ESCAPE);
      });
    }
    bool Accepted = D->Execute();
    EXPECT_EQ(Accepted, C.Warning == nullptr);
    if (C.Warning) {
      EXPECT_EQ(WarningCaption, "Warning");
      EXPECT_EQ(WarningText, C.Warning);
      EXPECT_EQ(Focused, C.Field);
      // The refused entry must not have reached the font: after cancelling it is still Arial 12.
      EXPECT_EQ(D->GetFont()->GetName(), "Arial");
      EXPECT_EQ(D->GetFont()->GetSize(), 12);
    } else if (String(C.Typed) == "consolas") {
      // The list's spelling wins over the typed one.
      EXPECT_EQ(D->GetFont()->GetName(), "Consolas");
    } else if (String(C.Typed).empty()) {
      EXPECT_EQ(D->GetFont()->GetName(), "Arial");
    }
    D->Free();
  }
}

TEST(FontDialogTest, OptionsShapeTheDialog) {
  struct TCase {
    TFontDialogOptions Options;
    bool Effects;
    bool Apply;
    bool Help;
    bool NameShown;
    // When true, Arial must be missing from the list while Courier New, a fixed-pitch font,
    // remains.
    bool OnlyFixed;
    const char* SizesFrom;  // the first size listed
  };
  for (TCase C : {TCase{{fdEffects}, true, false, false, true, false, "8"},
                  TCase{{}, false, false, false, true, false, "8"},
                  TCase{{fdApplyButton, fdShowHelp}, false, true, true, true, false, "8"},
                  TCase{{fdNoFaceSel}, false, false, false, false, false, "8"},
                  TCase{{fdFixedPitchOnly}, false, false, false, true, true, "8"},
                  TCase{{fdLimitSize}, false, false, false, true, false, "10"}}) {
    SCOPED_TRACE(C.Options.Bits());
    TStepGuard Guard;
    TFontDialog* D = NewDialog(C.Options);
    // The minimum of 10 is set for every case, yet the size list starts at 10 only with
    // fdLimitSize and at 8 otherwise.
    D->SetMinFontSize(10);
    bool Effects = false, Apply = false, Help = false, Arial = false, Courier = false;
    String Name, FirstSize;
    TestScreen().PushStep([&] {
      TCustomForm* F = ActiveDialog();
      // The optional parts are looked up by component name, so an option that is off must leave
      // its control out of the form, not merely hide it.
      Effects = F->FindComponent("EffectsGroup") != nullptr;
      Apply = F->FindComponent("Apply") != nullptr;
      Help = F->FindComponent("Help") != nullptr;
      Name = EditText("FontEdit");
      auto* Fonts = DialogControl<TListBox>("FontList");
      Arial = IndexOf(Fonts, "Arial") >= 0;
      Courier = IndexOf(Fonts, "Courier New") >= 0;
      FirstSize = DialogControl<TListBox>("SizeList")->GetItems()->Get(0);
      TestKey(VK_ESCAPE);
    });
    EXPECT_FALSE(D->Execute());
    EXPECT_EQ(Effects, C.Effects);
    EXPECT_EQ(Apply, C.Apply);
    EXPECT_EQ(Help, C.Help);
    EXPECT_EQ(Name, C.NameShown ? "Arial" : "");
    EXPECT_EQ(Arial, !C.OnlyFixed);
    EXPECT_TRUE(Courier);
    EXPECT_EQ(FirstSize, C.SizesFrom);
    D->Free();
  }
}

TEST(FontDialogTest, ApplyReportsTheFontWhileTheDialogStaysOpen) {
  TStepGuard Guard;
  TFontDialog* D = NewDialog({fdApplyButton});
  struct TSink {
    Integer Calls = 0;
    String Name;
    TFontDialog* Dialog = nullptr;
    void Apply(TObject*, HWND) {
      ++Calls;
      // The name is read from the dialog's font during the event, so the choice must already be
      // stored there when OnApply is called.
      Name = Dialog->GetFont()->GetName();
    }
  } Sink;
  Sink.Dialog = D;
  D->SetOnApply(TFDApplyEvent::Bind<&TSink::Apply>(&Sink));
  TestScreen().PushStep([&] { ClickItem("FontList", "Calibri"); });
  TestScreen().PushStep([&] { ClickControl(DialogControl("Apply")); });
  TCustomForm* StillOpen = nullptr;
  TestScreen().PushStep([&] {
    // Kept only to compare with nullptr after Execute; the form may be gone by then, so it must
    // not be dereferenced.
    StillOpen = ActiveDialog();
    TestKey(VK_ESCAPE);
  });
  EXPECT_FALSE(D->Execute());
  // One call in all: the click on Apply raises the event, and cancelling afterwards does not raise
  // it again.
  EXPECT_EQ(Sink.Calls, 1);
  EXPECT_EQ(Sink.Name, "Calibri");
  EXPECT_NE(StillOpen, nullptr);
  D->Free();
}

TEST(FontDialogTest, LooksLikeACurrentFontDialog) {
  TStepGuard Guard;
  TFontDialog* D = NewDialog();
  TWinPicture Picture;
  TestScreen().PushStep([&] {
    // The picture is taken inside a step because the dialog's window has to be open for it.
    Picture = TestScreen().CaptureClient(ActiveDialog()->GetHandle());
    SaveDialogPicture("look-dialog-font.png");
    TestKey(VK_ESCAPE);
  });
  D->Execute();
  // This has to stop the test, since the pixel read below needs a picture with content.
  ASSERT_FALSE(Picture.Empty());
  // Samples a point just inside the bottom right corner, where the bare dialog background shows;
  // for a width of 400 the column is 397.
  EXPECT_EQ(Picture.Pixel(Picture.Width - 3, Picture.Height - 3), GetSysColor(COLOR_BTNFACE));
  D->Free();
}

}  // namespace
