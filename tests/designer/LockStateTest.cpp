// The lock-state file: its exact contents, round trips on streams and files (inline frames
// included), and damaged files that must change no lock.

#include "EditTestSupport.h"
#include "support/TempFolderTest.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Checks how the designer's component locks are written as XML and read back, on a form with two
// buttons, a panel and a button inside that panel. The tests set locks with LockComponent, take
// the XML text through Save, clear or change the locks, feed text in through Load, and compare
// lock modes or the text itself. Save and Load work on memory streams; one test uses real files in
// a temporary folder. Each test activates the designer before it sets a lock, because activation
// clears the locks. A derived fixture adds an inline frame with a button of its own to show how
// elements nest.
class LockStateTest : public EditFixture, public TTempFolder {
 public:
  void SetUp() override {
    EditFixture::SetUp();
    B1 = AddButton("Button1", nullptr, 10, 10);
    B2 = AddButton("Button2", nullptr, 100, 10);
    P1 = AddPanel("Panel1", nullptr, 10, 100, 200, 100);
    B3 = AddButton("Button3", P1, 10, 10);
  }
  // The string is built from the stream's pointer and size before M is destroyed, so the stream is
  // still alive while its memory is read.
  String Save() {
    TStreamHolder M(TMemoryStream::Create());
    Designer->SaveLockState(M.S);
    return String(static_cast<const char*>(M.S->GetMemory()), M.S->GetSize());
  }
  void Load(const String& AText) {
    TStreamHolder M(TMemoryStream::Create());
    M.S->Write(AText.data(), static_cast<Int64>(AText.size()));
    // Writing leaves the position at the end of the text, so it goes back to the start for the
    // whole text to lie ahead of the reader.
    M.S->SetPosition(0);
    Designer->LoadLockState(M.S);
  }
  // Owns the stream and frees it when the scope ends, also when LoadLockState throws, as it does
  // for the damaged files. One stream belongs to one holder, since each destructor frees S.
  struct TStreamHolder {
    TMemoryStream* S;
    explicit TStreamHolder(TMemoryStream* A) : S(A) {}
    ~TStreamHolder() { S->Free(); }
  };

  TButton* B1 = nullptr;
  TButton* B2 = nullptr;
  TButton* B3 = nullptr;
  TPanel* P1 = nullptr;
};

TEST_F(LockStateTest, TheFileNamesEachLockedComponentAndItsItems) {
  Activate();
  // No locks: an empty list.
  EXPECT_EQ(Save(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<locklist />\n");
  // The two locks share no mode: Button1 takes two and Button3 eleven others, so thirteen
  // attribute names are compared below, each of them once.
  Designer->LockComponent(B1, {lmNoMove, lmCustom3});
  Designer->LockComponent(B3, {lmNoResize, lmNoDelete, lmNoInsertIn, lmNoCopy, lmCustom1, lmCustom2,
                               lmCustom4, lmCustom5, lmCustom6, lmCustom7, lmCustom8});
  // Button2 and Panel1 carry no lock and get no element. Button3 stands directly in the list
  // although its parent is Panel1, so the nesting in the file does not follow the parents of the
  // controls.
  EXPECT_EQ(Save(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<locklist>\n"
            "  <component name=\"Button1\" nomove=\"true\" custom3=\"true\" />\n"
            "  <component name=\"Button3\" noresize=\"true\" nodelete=\"true\" "
            "noinsertin=\"true\" nocopy=\"true\" custom1=\"true\" custom2=\"true\" "
            "custom4=\"true\" custom5=\"true\" custom6=\"true\" custom7=\"true\" "
            "custom8=\"true\" />\n"
            "</locklist>\n");
}

TEST_F(LockStateTest, SaveLoadSaveGivesTheSameBytes) {
  Activate();
  Designer->LockComponent(B1, {lmNoMove, lmCustom3});
  Designer->LockComponent(P1, {lmNoInsertIn});
  Designer->LockComponent(B3, {lmNoDelete, lmCustom8});
  const String First = Save();
  // Clearing here, with the check after it, makes sure that the modes found after Load come from
  // the text and are not left over.
  Designer->ClearAllLocks();
  EXPECT_TRUE(Designer->GetLockMode(B1).Empty());
  Load(First);
  EXPECT_EQ(Designer->GetLockMode(B1), (TKVXDesignerLockMode{lmNoMove, lmCustom3}));
  EXPECT_EQ(Designer->GetLockMode(P1), TKVXDesignerLockMode{lmNoInsertIn});
  EXPECT_EQ(Designer->GetLockMode(B3), (TKVXDesignerLockMode{lmNoDelete, lmCustom8}));
  // Button2 has no lock in this test, so loading must not give it one from a neighbour's element.
  EXPECT_TRUE(Designer->GetLockMode(B2).Empty());
  EXPECT_EQ(Save(), First);
}

TEST_F(LockStateTest, LoadingSetsWhatTheFileSaysAndSkipsTheRest) {
  Activate();
  // Both buttons start locked so that two outcomes can be told apart: an element that clears a
  // lock (Button2) and a lock that no element touches (Button3).
  Designer->LockComponent(B2, {lmNoMove});
  Designer->LockComponent(B3, {lmNoCopy});
  // "1" counts as set, "false" does not; unknown names, elements and attributes are skipped; an
  // element without attributes clears the lock; the document element's name is not examined.
  Load(
      "<?xml version=\"1.0\"?>\n<anything>\n"
      "  <component name=\"Button1\" nomove=\"1\" noresize=\"false\" colour=\"red\" />\n"
      "  <component name=\"Button2\" />\n"
      "  <component name=\"Missing\" nomove=\"true\" />\n"
      "  <component nomove=\"true\" />\n"
      "  <other name=\"Button3\" nodelete=\"true\" />\n"
      "  <!-- a comment -->\n"
      "</anything>\n");
  EXPECT_EQ(Designer->GetLockMode(B1), TKVXDesignerLockMode{lmNoMove});
  EXPECT_TRUE(Designer->GetLockMode(B2).Empty());
  // The one element naming Button3 is called "other", so it is passed over: lmNoCopy stays and
  // lmNoDelete is not added.
  EXPECT_EQ(Designer->GetLockMode(B3), TKVXDesignerLockMode{lmNoCopy});
}

TEST_F(LockStateTest, ADamagedFileChangesNoLock) {
  // The timer belongs to the root but is no control; a file that names it is well-formed XML and
  // still has to fail.
  TTimer* T = TTimer::Create(Root);
  T->SetName("Timer1");
  Activate();
  Designer->LockComponent(B2, {lmNoMove});
  struct TRow {
    const char* Name;
    const char* Text;
    const char* Message;
  };
  // Each file sets Button1 first, so that a partial load would show.
  const TRow Rows[] = {
      {"NotXml", "this is not a lock file",
       "Cannot load the XML document: character data outside the document element at line 1, "
       "column 1 "
       "(byte 0)"},
      {"WrongNesting",
       "<locklist><component name=\"Button1\" nomove=\"true\"><component "
       "name=\"Button2\"></locklist>",
       "Cannot load the XML document: end tag does not match its start tag at line 1, column 79 "
       "(byte 78)"},
      {"Truncated", "<locklist><component name=\"Button1\" nomove=\"true\" />\n<comp",
       "Cannot load the XML document: unexpected end of the document at line 2, column 6 (byte "
       "58)"},
      {"BadValue",
       "<locklist><component name=\"Button1\" nomove=\"true\" /><component name=\"Button2\" "
       "nodelete=\"yes\" /></locklist>",
       "The attribute \"nodelete\" of the XML element \"component\" is not a Boolean: \"yes\""},
      {"NoVisualRepresentation",
       "<locklist><component name=\"Button1\" nomove=\"true\" /><component name=\"Timer1\" "
       "nomove=\"true\" /></locklist>",
       "Component 'Timer1' has no visual representation"},
      {"Empty", "",
       "Cannot load the XML document: no document element at line 1, column 1 (byte 0)"},
  };
  for (const TRow& R : Rows) {
    SCOPED_TRACE(R.Name);
    // Stays empty when Load does not throw, and the comparison below then fails, since every row
    // expects a text.
    String Message;
    try {
      Load(R.Text);
    } catch (const Exception& E) {
      Message = E.Message();
    }
    EXPECT_EQ(Message, R.Message);
    // Button1 must stay unlocked and Button2 must keep its lock even when the error comes after a
    // good element for Button1. As no row may change a lock, the rows need no reset between them.
    EXPECT_TRUE(Designer->GetLockMode(B1).Empty());
    EXPECT_EQ(Designer->GetLockMode(B2), TKVXDesignerLockMode{lmNoMove});
  }
}

TEST_F(LockStateTest, FilesAreReplacedWholeAndReadBack) {
  Activate();
  const String Path = PathOf("locks.xml");
  WriteFile(Path, "old contents");
  Designer->LockComponent(B1, {lmNoMove, lmCustom3});
  Designer->SaveLockState(Path);
  const String Saved = ReadFile(Path);
  // The file on disk holds the same bytes as a save to a stream, with nothing left of the old
  // contents.
  EXPECT_EQ(Saved, Save());
  // Nothing but the saved file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FDir.c_str()),
                          std::filesystem::directory_iterator()),
            1);
  Designer->ClearAllLocks();
  Designer->LoadLockState(Path);
  EXPECT_EQ(Designer->GetLockMode(B1), (TKVXDesignerLockMode{lmNoMove, lmCustom3}));
  // A missing file and a folder that is not there report and change nothing.
  EXPECT_NE(MessageOf<EFOpenError>([&] { Designer->LoadLockState(PathOf("none.xml")); }), "");
  EXPECT_NE(MessageOf<Exception>([&] { Designer->SaveLockState(PathOf("no/such/locks.xml")); }),
            "");
  // The failed save to the other folder has not touched the file written earlier.
  EXPECT_EQ(ReadFile(Path), Saved);
  // Damaged on disk: the error, and the locks as they were.
  WriteFile(Path, "<locklist><component name=\"Button2\" nomove=\"true\">");
  EXPECT_NE(MessageOf<Exception>([&] { Designer->LoadLockState(Path); }), "");
  // The text breaks off after locking Button2, and that lock must not have been taken over.
  EXPECT_TRUE(Designer->GetLockMode(B2).Empty());
}

// An inline frame: its own components are listed inside its element.
class LockStateFrameTest : public LockStateTest {
 public:
  void SetUp() override {
    LockStateTest::SetUp();
    Frame = AddControl<TFrame>("Frame1", nullptr, 220, 10, 150, 100);
    // The button's owner is the frame and not the root, which makes it one of the frame's own
    // components.
    FrameButton = TButton::Create(Frame);
    FrameButton->SetName("FrameButton");
    FrameButton->SetParent(Frame);
    FrameButton->SetBounds(5, 5, 75, 25);
    Frame->SetInline(true);
  }
  TFrame* Frame = nullptr;
  TButton* FrameButton = nullptr;
};

TEST_F(LockStateFrameTest, AFramesComponentsAreNestedInItsElement) {
  Activate();
  // The nesting expected below depends on the frame counting as inline, so the test stops here if
  // it does not.
  ASSERT_TRUE(IsInlineFrame(Frame));
  Designer->LockComponent(FrameButton, {lmNoMove});
  const String First = Save();
  // Frame1 has no lock itself, yet it gets an element without lock attributes, because it has to
  // carry the locked button inside it.
  EXPECT_EQ(First,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<locklist>\n"
            "  <component name=\"Frame1\">\n"
            "    <component name=\"FrameButton\" nomove=\"true\" />\n"
            "  </component>\n"
            "</locklist>\n");
  Designer->ClearAllLocks();
  EXPECT_TRUE(Designer->GetLockMode(FrameButton).Empty());
  // This lock is missing from the saved text, so loading has to remove it.
  Designer->LockComponent(Frame, {lmNoDelete});
  Load(First);
  EXPECT_EQ(Designer->GetLockMode(FrameButton), TKVXDesignerLockMode{lmNoMove});
  // The frame's own element has no items: its lock is cleared.
  EXPECT_TRUE(Designer->GetLockMode(Frame).Empty());
  EXPECT_EQ(Save(), First);
}

TEST_F(LockStateFrameTest, ActivationClearsEveryLockFramesIncluded) {
  Activate();
  Designer->LockComponent(FrameButton, {lmNoMove, lmCustom2});
  Designer->LockComponent(B3, {lmNoDelete});
  // The locks have to be gone after the designer is switched off and on again, for the button
  // owned by the frame as well as for the one in the panel.
  Designer->SetActive(false);
  Designer->SetActive(true);
  EXPECT_TRUE(Designer->GetLockMode(FrameButton).Empty());
  EXPECT_TRUE(Designer->GetLockMode(B3).Empty());
  EXPECT_EQ(Save(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<locklist />\n");
}

}  // namespace
