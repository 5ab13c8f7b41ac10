// TOpenDialog and TSaveDialog over a real folder: what they list, moving between folders, the
// checks of their options, and the names they report when accepted or cancelled.

#include "DialogTestSupport.h"

using namespace dialogs_test;

namespace {

// Runs the open and save dialogs against a temporary folder of files. Execute does not return
// until the dialog closes, so a test queues its steps with PushStep first; they run in order while
// the dialog is up, find controls by component name, act on them, and store what they see in
// locals captured by reference. The expectations on those locals follow once Execute has returned.
// Each run's last step therefore has to close the dialog, by accepting a name or with Escape. Two
// plain functions, for masks and for filter strings, are tested without a dialog.
const char* const TextFilter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";

// The names the list shows, separated by blanks.
String Listed() {
  auto* L = DialogControl<TListBox>("FileList");
  // Without a list the result is "?", which fails the caller's comparison instead of crashing
  // inside the running dialog.
  if (!L) return "?";
  String S;
  for (Integer I = 0; I < L->GetItems()->GetCount(); ++I)
    S += (S.empty() ? "" : " ") + L->GetItems()->Get(I);
  return S;
}

// The folder the dialog shows (the last entry of its folder combo).
String ShownFolder() {
  auto* C = DialogControl<TComboBox>("FolderCombo");
  // An empty combo is caught here too, as the index below would become -1.
  if (!C || C->GetItems()->GetCount() == 0) return "?";
  return C->GetItems()->Get(C->GetItems()->GetCount() - 1);
}

void ClickEntry(const String& AName, bool ADouble = false) {
  auto* L = DialogControl<TListBox>("FileList");
  // A missing list and a missing name both give -1. The failure is recorded and the step returns,
  // so the dialog's loop goes on to the steps that are still queued.
  Integer I = L ? L->GetItems()->IndexOf(AName) : -1;
  if (I < 0) {
    ADD_FAILURE() << "the list has no " << AName;
    return;
  }
  ClickListItem(L, I, ADouble);
}

// Replaces the file name field's text and presses Enter.
void EnterName(const String& AName) {
  DialogControl<TEdit>("FileNameEdit")->SetFocus();
  // Selecting everything first makes the typed name replace one that is already in the field, such
  // as a preset FileName.
  TestKey('A', {VK_CONTROL});
  if (!AName.empty()) TestType(AName);
  TestKey(VK_RETURN);
}

// A folder of files for the dialogs: two folders, text files in two cases, a picture and a hidden
// file.
struct TFolderFixture {
  TTempFolder Temp;
  TFolderFixture() {
    // The names mix upper and lower case on purpose of the order: sorted by character code, "Zeta"
    // would come before "sub" and "B.TXT" before "a.txt".
    Temp.Folder("sub");
    Temp.Folder("Zeta");
    Temp.File("sub/inner.txt");
    Temp.File("a.txt");
    Temp.File("B.TXT");
    Temp.File("c.bmp");
    // Matches *.txt, so its absence from the list shows that a leading dot hides a file whatever
    // the filter.
    Temp.File(".hidden.txt");
  }
  // Joins with a forward slash, the form in which the dialogs' results are compared.
  String Path(const String& AName) const { return Temp.Path() + "/" + AName; }
};

TEST(FileDialogTest, ListsFoldersThenMatchingFilesAndMovesBetweenFolders) {
  TFolderFixture Dir;
  TStepGuard Guard;
  TOpenDialog* D = TOpenDialog::Create(nullptr);
  D->SetFilter(TextFilter);
  D->SetInitialDir(Dir.Temp.Path());
  Integer FolderChanges = 0, TypeChanges = 0;
  struct TSink {
    Integer* Folder;
    Integer* Type;
    void Folders(TObject*) { ++*Folder; }
    void Types(TObject*) { ++*Type; }
  } Sink{&FolderChanges, &TypeChanges};
  // The event keeps the address of Sink, so Sink must live until the dialog is done with it.
  D->SetOnFolderChange(TNotifyEvent::Bind<&TSink::Folders>(&Sink));
  D->SetOnTypeChange(TNotifyEvent::Bind<&TSink::Types>(&Sink));
  String Caption, First, Folder, AllFiles, Inside, InsideFolder, Back, Up, TypeText;
  TestScreen().PushStep([&] {
    Caption = ActiveDialog()->GetCaption();
    First = Listed();
    Folder = ShownFolder();
    TypeText = DialogControl<TComboBox>("TypeCombo")->GetText();
    // Alt+T reaches the type combo; Down picks the next filter.
    TestKey('T', {VK_MENU});
    // Changing the type refills the list; the next step reads it, after the dialog has dealt with
    // the key.
    TestKey(VK_DOWN);
  });
  TestScreen().PushStep([&] {
    AllFiles = Listed();
    ClickEntry("sub", true);
  });
  TestScreen().PushStep([&] {
    Inside = Listed();
    InsideFolder = ShownFolder();
    // Selecting the file also leaves the focus in the list, where the next step's Backspace means
    // "one level up".
    ClickEntry("inner.txt");
  });
  // Backspace in the list goes up one level, the Up button once more.
  TestScreen().PushStep([&] { TestKey(VK_BACK); });
  TestScreen().PushStep([&] {
    Back = ShownFolder();
    ClickControl(DialogControl("UpButton"));
  });
  TestScreen().PushStep([&] {
    Up = ShownFolder();
    TestKey(VK_ESCAPE);
  });
  EXPECT_FALSE(D->Execute());
  EXPECT_EQ(Caption, "Open");
  EXPECT_EQ(TypeText, "Text files (*.txt)");
  // Folders come first whatever the filter, and "B.TXT" matches *.txt because case does not count.
  EXPECT_EQ(First, "sub Zeta a.txt B.TXT");
  EXPECT_EQ(Folder, Dir.Temp.Path());
  EXPECT_EQ(AllFiles, "sub Zeta a.txt B.TXT c.bmp");
  EXPECT_EQ(Inside, "inner.txt");
  EXPECT_EQ(InsideFolder, Dir.Path("sub"));
  EXPECT_EQ(Back, Dir.Temp.Path());
  EXPECT_EQ(Up, ExtractFileDir(Dir.Temp.Path()));
  // Three moves, into "sub", back and up, and one more for the folder shown at the start.
  EXPECT_EQ(FolderChanges, 4);
  EXPECT_EQ(TypeChanges, 1);
  // Cancelling reports nothing.
  EXPECT_EQ(D->GetFileName(), "");
  EXPECT_EQ(D->GetFiles()->GetCount(), 0);
  // The type was switched to the second filter in the dialog, but cancelling leaves the property
  // at 1.
  EXPECT_EQ(D->GetFilterIndex(), 1);
  D->Free();
}

// One run of a file dialog: the options, the steps on it, and what it reports.
struct TFileCase {
  const char* Name;
  TFileDialogKind Kind;
  TOpenOptions Options;
  // One entry for each stop of the dialog: when a name brings up a message, the next entry answers
  // that message and not the file dialog.
  std::vector<std::function<void()>> Steps;
  const char* Accepted;  // the file name relative to the folder; nil: cancelled
  const char* Warning;   // the text of a message that came up on the way (nil: none)
};

// A step that answers the message dialog that is up with a key (a letter: with Alt), noting its
// text.
std::function<void()> Answer(String& AText, BYTE AKey) {
  // Holds a reference to the caller's string, which must outlive the queued step; the key is
  // copied.
  return [&AText, AKey] {
    // If no message is up the string stays as it was, and the comparison with the expected warning
    // fails.
    if (auto* M = DialogControl<TLabel>("Message")) AText = M->GetCaption();
    if (AKey >= 'A' && AKey <= 'Z')
      TestKey(AKey, {VK_MENU});
    else
      TestKey(AKey);
  };
}

TEST(FileDialogTest, OptionsCheckTheNameBeforeTheDialogCloses) {
  TFolderFixture Dir;
  // Shared by the steps of all cases through references, so it is declared before the table and
  // cleared for each run.
  String Warned;
  auto Esc = [] { TestKey(VK_ESCAPE); };
  const TOpenOptions Std{ofHideReadOnly};
  const TFileCase Cases[] = {
      {"typed name", fdkOpen, Std, {[] { EnterName("a.txt"); }}, "a.txt", nullptr},
      {"clicked then Open",
       fdkOpen,
       Std,
       {[] { ClickEntry("B.TXT"); }, [] { ClickControl(DialogControl("OK")); }},
       "B.TXT",
       nullptr},
      {"double click", fdkOpen, Std, {[] { ClickEntry("a.txt", true); }}, "a.txt", nullptr},
      {"a folder's name opens it",
       fdkOpen,
       Std,
       {[] { EnterName("sub"); }, [] { EnterName("inner.txt"); }},
       "sub/inner.txt",
       nullptr},
      {"an absolute path elsewhere",
       fdkOpen,
       Std,
       {[&Dir] { EnterName(Dir.Path("sub/inner.txt")); }},
       "sub/inner.txt",
       nullptr},
      {"a missing file may be named",
       fdkOpen,
       Std,
       {[] { EnterName("new.txt"); }},
       "new.txt",
       nullptr},
      {"a missing file is refused",
       fdkOpen,
       {ofHideReadOnly, ofFileMustExist},
       {[] { EnterName("new.txt"); }, Answer(Warned, VK_RETURN), Esc},
       nullptr,
       "new.txt\nFile not found.\nCheck the file name and try again."},
      {"a missing folder is refused",
       fdkOpen,
       Std,
       {[] { EnterName("nowhere/x.txt"); }, Answer(Warned, VK_RETURN), Esc},
       nullptr,
       "Path does not exist."},
      {"creating is confirmed",
       fdkOpen,
       {ofHideReadOnly, ofCreatePrompt},
       {[] { EnterName("new.txt"); }, Answer(Warned, 'Y')},
       "new.txt",
       "new.txt\nThis file does not exist.\nDo you want to create it?"},
      {"creating is declined",
       fdkOpen,
       {ofHideReadOnly, ofCreatePrompt},
       {[] { EnterName("new.txt"); }, Answer(Warned, 'N'), Esc},
       nullptr,
       "new.txt\nThis file does not exist.\nDo you want to create it?"},
      {"an empty name does nothing", fdkOpen, Std, {[] { EnterName(""); }, Esc}, nullptr, nullptr},
      {"the default extension is added",
       fdkSave,
       Std,
       {[] { EnterName("notes"); }},
       "notes.txt",
       nullptr},
      {"replacing is confirmed",
       fdkSave,
       {ofHideReadOnly, ofOverwritePrompt},
       {[] { EnterName("a.txt"); }, Answer(Warned, 'Y')},
       "a.txt",
       "a.txt already exists.\nDo you want to replace it?"},
      // Enter takes the safe answer.
      {"replacing is declined",
       fdkSave,
       {ofHideReadOnly, ofOverwritePrompt},
       {[] { EnterName("a.txt"); }, Answer(Warned, VK_RETURN), Esc},
       nullptr,
       "a.txt already exists.\nDo you want to replace it?"},
      {"replacing without the prompt",
       fdkSave,
       Std,
       {[] { EnterName("a.txt"); }},
       "a.txt",
       nullptr},
      {"saving into a missing folder",
       fdkSave,
       {ofHideReadOnly, ofPathMustExist},
       {[] { EnterName("nowhere/x.txt"); }, Answer(Warned, VK_RETURN), Esc},
       nullptr,
       "Path does not exist."},
      // Without ofPathMustExist too: nothing could be saved there.
      {"saving into a missing folder without the option",
       fdkSave,
       Std,
       {[] { EnterName("nowhere/"); }, Answer(Warned, VK_RETURN), Esc},
       nullptr,
       "Path does not exist."},
  };
  for (const TFileCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TStepGuard Guard;
    Warned.clear();
    TOpenDialog* D =
        C.Kind == fdkSave ? TSaveDialog::Create(nullptr) : TOpenDialog::Create(nullptr);
    D->SetFilter(TextFilter);
    D->SetInitialDir(Dir.Temp.Path());
    D->SetOptions(C.Options);
    // Set for saving alone: "notes" becomes "notes.txt" there, while an opened name such as
    // "new.txt" is reported as typed.
    if (C.Kind == fdkSave) D->SetDefaultExt("txt");
    for (auto& S : C.Steps) TestScreen().PushStep(S);
    bool Accepted = D->Execute();
    // A null Accepted stands for a cancelled run, so it also gives the expected result of Execute.
    EXPECT_EQ(Accepted, C.Accepted != nullptr);
    if (C.Accepted) {
      EXPECT_EQ(D->GetFileName(), Dir.Path(C.Accepted));
      // Stops before Get(0) if the list is empty. For a single file, Files and FileName must
      // agree.
      ASSERT_EQ(D->GetFiles()->GetCount(), 1);
      EXPECT_EQ(D->GetFiles()->Get(0), Dir.Path(C.Accepted));
    } else {
      EXPECT_EQ(D->GetFileName(), "");
    }
    // The expected text may be just a part of the message, so "Path does not exist." matches
    // whatever name the message puts before it.
    if (C.Warning)
      EXPECT_NE(Warned.find(C.Warning), String::npos) << Warned;
    else
      EXPECT_EQ(Warned, "");
    D->Free();
  }
}

TEST(FileDialogTest, SaveDialogCaptionsTitleAndTheExtensionFlag) {
  TFolderFixture Dir;
  struct TCase {
    const char* Title;
    const char* Typed;
    const char* Caption;
    bool Different;
  };
  for (TCase C : {TCase{"", "plain", "Save As", false}, TCase{"Export", "page.md", "Export", true},
                  TCase{"", "LOUD.TXT", "Save As", false}}) {
    SCOPED_TRACE(C.Typed);
    TStepGuard Guard;
    TSaveDialog* D = TSaveDialog::Create(nullptr);
    D->SetTitle(C.Title);
    // Given with a dot, and read back below as "txt" without it.
    D->SetDefaultExt(".txt");
    D->SetInitialDir(Dir.Temp.Path());
    D->SetFilter(TextFilter);
    // Chooses "All files", so the index of 2 must show in the combo and still be there after
    // accepting.
    D->SetFilterIndex(2);
    String Caption, OkCaption, TypeLabel, Type;
    TestScreen().PushStep([&] {
      Caption = ActiveDialog()->GetCaption();
      OkCaption = DialogControl<TButton>("OK")->GetCaption();
      TypeLabel = DialogControl<TLabel>("TypeLabel")->GetCaption();
      Type = DialogControl<TComboBox>("TypeCombo")->GetText();
      EnterName(C.Typed);
    });
    ASSERT_TRUE(D->Execute());
    // An empty title falls back to "Save As"; "Export" is shown as given.
    EXPECT_EQ(Caption, C.Caption);
    EXPECT_EQ(OkCaption, "&Save");
    EXPECT_EQ(TypeLabel, "Save as &type:");
    EXPECT_EQ(Type, "All files (*.*)");
    EXPECT_EQ(D->GetDefaultExt(), "txt");
    // "plain" receives the default extension and "LOUD.TXT" equals it apart from case, so neither
    // sets the flag; "page.md" does.
    EXPECT_EQ(D->GetOptions().Contains(ofExtensionDifferent), C.Different);
    EXPECT_EQ(D->GetFilterIndex(), 2);
    D->Free();
  }
}

TEST(FileDialogTest, MultipleSelectionReportsEveryChosenFile) {
  TFolderFixture Dir;
  TStepGuard Guard;
  TOpenDialog* D = TOpenDialog::Create(nullptr);
  D->SetFilter(TextFilter);
  D->SetInitialDir(Dir.Temp.Path());
  D->SetOptions({ofHideReadOnly, ofAllowMultiSelect, ofFileMustExist});
  String Edit;
  TestScreen().PushStep([&] { ClickEntry("a.txt"); });
  TestScreen().PushStep([&] {
    TestScreen().KeyDown(VK_CONTROL);
    ClickEntry("B.TXT");
    // Released within the step, so that the Enter of the next one is not taken as Ctrl+Enter.
    TestScreen().KeyUp(VK_CONTROL);
  });
  TestScreen().PushStep([&] {
    Edit = DialogControl<TEdit>("FileNameEdit")->GetText();
    TestKey(VK_RETURN);
  });
  ASSERT_TRUE(D->Execute());
  // With several files chosen, the field shows each name in quotes, separated by a blank.
  EXPECT_EQ(Edit, "\"a.txt\" \"B.TXT\"");
  ASSERT_EQ(D->GetFiles()->GetCount(), 2);
  EXPECT_EQ(D->GetFiles()->Get(0), Dir.Path("a.txt"));
  EXPECT_EQ(D->GetFiles()->Get(1), Dir.Path("B.TXT"));
  // FileName reports the first entry of Files.
  EXPECT_EQ(D->GetFileName(), Dir.Path("a.txt"));
  D->Free();
}

TEST(FileDialogTest, OnCanCloseSeesTheNameAndCanKeepTheDialogOpen) {
  TFolderFixture Dir;
  TStepGuard Guard;
  TOpenDialog* D = TOpenDialog::Create(nullptr);
  D->SetInitialDir(Dir.Temp.Path());
  D->SetFileName("old.txt");
  struct TSink {
    TOpenDialog* Dialog;
    std::vector<String> Seen;
    void CanClose(TObject*, bool& ACanClose) {
      // While the event runs, FileName already holds the name about to be accepted; without its
      // folder it can be compared with what was typed.
      Seen.push_back(ExtractFileName(Dialog->GetFileName()));
      // The first call leaves one name in Seen and refuses; the second leaves two and agrees.
      ACanClose = Seen.size() > 1;
    }
  } Sink{D, {}};
  D->SetOnCanClose(TCloseQueryEvent::Bind<&TSink::CanClose>(&Sink));
  String During, Start;
  TestScreen().PushStep([&] {
    // The preset name is shown as it is, although the folder has no such file.
    Start = DialogControl<TEdit>("FileNameEdit")->GetText();
    EnterName("a.txt");
  });
  TestScreen().PushStep([&] {
    // Refused: the dialog is still up and the old name is back.
    During = ExtractFileName(D->GetFileName());
    EnterName("B.TXT");
  });
  ASSERT_TRUE(D->Execute());
  EXPECT_EQ(Start, "old.txt");
  EXPECT_EQ(Sink.Seen, (std::vector<String>{"a.txt", "B.TXT"}));
  EXPECT_EQ(During, "old.txt");
  EXPECT_EQ(D->GetFileName(), Dir.Path("B.TXT"));
  D->Free();
}

TEST(FileDialogTest, TheKeyboardAloneOpensAFolderAndAcceptsAFileInIt) {
  TFolderFixture Dir;
  TStepGuard Guard;
  TOpenDialog* D = TOpenDialog::Create(nullptr);
  D->SetFilter(TextFilter);
  D->SetInitialDir(Dir.Temp.Path());
  struct TSink {
    Integer Shown = 0, Closed = 0, Selections = 0;
    void Show(TObject*) { ++Shown; }
    void Close(TObject*) { ++Closed; }
    void Select(TObject*) { ++Selections; }
  } Sink;
  D->SetOnShow(TNotifyEvent::Bind<&TSink::Show>(&Sink));
  D->SetOnClose(TNotifyEvent::Bind<&TSink::Close>(&Sink));
  D->SetOnSelectionChange(TNotifyEvent::Bind<&TSink::Select>(&Sink));
  String Folder, Name;
  // Start at -1, so a first step that never ran cannot look like a count of 0.
  Integer ShownDuring = -1, ClosedDuring = -1;
  // Shift+Tab from the name field reaches the list; Down selects its first entry, the folder.
  TestScreen().PushStep([&] {
    // By the first step the dialog has reported showing but not yet closing.
    ShownDuring = Sink.Shown;
    ClosedDuring = Sink.Closed;
    TestKey(VK_TAB, {VK_SHIFT});
  });
  TestScreen().PushStep([&] { TestKey(VK_DOWN); });
  // Enter on a selected folder opens it and leaves the dialog up.
  TestScreen().PushStep([&] { TestKey(VK_RETURN); });
  TestScreen().PushStep([&] {
    Folder = ShownFolder();
    // The folder holds a single file, so Down selects "inner.txt", and the next step finds it in
    // the name field.
    TestKey(VK_DOWN);
  });
  TestScreen().PushStep([&] {
    Name = DialogControl<TEdit>("FileNameEdit")->GetText();
    TestKey(VK_RETURN);
  });
  ASSERT_TRUE(D->Execute());
  EXPECT_EQ(Folder, Dir.Path("sub"));
  EXPECT_EQ(Name, "inner.txt");
  EXPECT_EQ(D->GetFileName(), Dir.Path("sub/inner.txt"));
  EXPECT_EQ(ShownDuring, 1);
  EXPECT_EQ(ClosedDuring, 0);
  EXPECT_EQ(Sink.Closed, 1);
  // At least one change for the folder and one for the file; more are allowed, as refilling the
  // list may report some too.
  EXPECT_GE(Sink.Selections, 2);
  D->Free();
}

TEST(FileDialogTest, TheReadOnlyBoxShowsWithoutHideReadOnlyAndSetsTheOption) {
  TFolderFixture Dir;
  struct TCase {
    TOpenOptions Options;
    bool Shown;
    bool Click;
    bool ReadOnlyAfter;
  };
  // The box starts from ofReadOnly and writes back to it: a click turns {} into read-only, a click
  // on a set box clears it, and an untouched box keeps the option.
  for (TCase C : {TCase{{ofHideReadOnly}, false, false, false}, TCase{{}, true, true, true},
                  TCase{{ofReadOnly}, true, true, false}, TCase{{ofReadOnly}, true, false, true}}) {
    SCOPED_TRACE(C.Options.Bits());
    TStepGuard Guard;
    TOpenDialog* D = TOpenDialog::Create(nullptr);
    D->SetInitialDir(Dir.Temp.Path());
    D->SetOptions(C.Options);
    bool Shown = false;
    TestScreen().PushStep([&] {
      // With ofHideReadOnly the component must not exist at all, not merely be invisible.
      Shown = ActiveDialog()->FindComponent("ReadOnlyCheck") != nullptr;
      if (C.Click) ClickControl(DialogControl("ReadOnlyCheck"));
    });
    TestScreen().PushStep([&] { EnterName("a.txt"); });
    ASSERT_TRUE(D->Execute());
    EXPECT_EQ(Shown, C.Shown);
    EXPECT_EQ(D->GetOptions().Contains(ofReadOnly), C.ReadOnlyAfter);
    D->Free();
  }
}

TEST(FileDialogTest, MasksAndFiltersReadAsTheSystemReadsThem) {
  struct TMaskCase {
    const char* Mask;
    const char* Name;
    bool Matches;
  };
  // "*.*" also takes a name without a dot, "?" stands for exactly one character, so "ac.d" fails
  // "a?c.*", and a mask must cover the whole name, so "a.txt.bak" fails "*.txt".
  for (TMaskCase C : {TMaskCase{"*.txt", "a.TXT", true}, TMaskCase{"*.txt", "a.txt.bak", false},
                      TMaskCase{"*.*", "README", true}, TMaskCase{"*", "x.y", true},
                      TMaskCase{"a?c.*", "abc.d", true}, TMaskCase{"a?c.*", "ac.d", false},
                      TMaskCase{"*b*", "abc", true}, TMaskCase{"*.bmp", "bmp", false},
                      TMaskCase{"Unit*.pas", "Unit12.pas", true}})
    EXPECT_EQ(FileMaskMatches(C.Mask, C.Name), C.Matches) << C.Mask << " " << C.Name;

  using TPairs = std::vector<std::pair<String, String>>;
  // The parts between the bars are taken in pairs, description first and masks second.
  EXPECT_EQ(ParseFileFilter(TextFilter),
            (TPairs{{"Text files (*.txt)", "*.txt"}, {"All files (*.*)", "*.*"}}));
  // No filter gives no pairs, not one empty pair.
  EXPECT_EQ(ParseFileFilter(""), TPairs{});
  // A description without its masks stands for itself.
  EXPECT_EQ(ParseFileFilter("*.txt"), (TPairs{{"*.txt", "*.txt"}}));
}

TEST(FileDialogTest, AFilterIndexOutOfRangeAndAMissingInitialDirFallBack) {
  TFolderFixture Dir;
  TStepGuard Guard;
  TOpenDialog* D = TOpenDialog::Create(nullptr);
  D->SetFilter(TextFilter);
  // The filter has two entries, so 9 is out of range; the first entry is shown, and the property
  // reads 1 afterwards.
  D->SetFilterIndex(9);
  // The fixture creates no "gone", so this folder does not exist.
  D->SetInitialDir(Dir.Path("gone"));
  // Without a usable initial folder the folder of FileName is shown.
  D->SetFileName(Dir.Path("sub/inner.txt"));
  String Folder, Name, Type;
  TestScreen().PushStep([&] {
    Folder = ShownFolder();
    Name = DialogControl<TEdit>("FileNameEdit")->GetText();
    Type = DialogControl<TComboBox>("TypeCombo")->GetText();
    // Accepts the preset name untouched: the field shows the bare "inner.txt", but the result is
    // the full path again.
    TestKey(VK_RETURN);
  });
  ASSERT_TRUE(D->Execute());
  EXPECT_EQ(Folder, Dir.Path("sub"));
  EXPECT_EQ(Name, "inner.txt");
  EXPECT_EQ(Type, "Text files (*.txt)");
  EXPECT_EQ(D->GetFilterIndex(), 1);
  EXPECT_EQ(D->GetFileName(), Dir.Path("sub/inner.txt"));
  D->Free();
}

TEST(FileDialogTest, LooksLikeCurrentOpenAndSaveDialogs) {
  TFolderFixture Dir;
  for (TFileDialogKind Kind : {fdkOpen, fdkSave}) {
    TStepGuard Guard;
    TOpenDialog* D = Kind == fdkSave ? TSaveDialog::Create(nullptr) : TOpenDialog::Create(nullptr);
    D->SetFilter(TextFilter);
    D->SetFilterIndex(2);
    D->SetInitialDir(Dir.Temp.Path());
    TWinPicture Picture;
    // Selects an entry first, so that the picture includes a selected row.
    TestScreen().PushStep([&] { ClickEntry("a.txt"); });
    TestScreen().PushStep([&] {
      // Taken into a local while the dialog is up, because its window is needed for the capture;
      // the checks follow after Execute.
      Picture = TestScreen().CaptureClient(ActiveDialog()->GetHandle());
      SaveDialogPicture(Kind == fdkSave ? "look-dialog-save.png" : "look-dialog-open.png");
      TestKey(VK_ESCAPE);
    });
    D->Execute();
    ASSERT_FALSE(Picture.Empty());
    // A point near the lower left corner, where the dialog's plain background must show.
    EXPECT_EQ(Picture.Pixel(2, Picture.Height - 2), GetSysColor(COLOR_BTNFACE));
    D->Free();
  }
}

}  // namespace
