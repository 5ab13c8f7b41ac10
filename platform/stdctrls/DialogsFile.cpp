// TOpenDialog and TSaveDialog: a modal form over a real directory.
//
// [SECTION] Type information
// [SECTION] Masks and filters
// [SECTION] The file dialog form
// [SECTION] TOpenDialog

#include "controls/Application.h"
#include "graphics/Themes.h"
#include "stdctrls/Dialogs.h"
#include "stdctrls/Dialogs_p.h"
#include "stdctrls/Panel.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// [SECTION] Type information ----------------------------------------------------------------------

DEFINE_KIND_TYPEINFO(TFileName, tkUString)
DEFINE_ENUM_TYPEINFO(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir,
                     ofShowHelp, ofNoValidate, ofAllowMultiSelect, ofExtensionDifferent,
                     ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware,
                     ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
                     ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing,
                     ofDontAddToRecent, ofForceShowHidden)
DEFINE_SET_TYPEINFO(TOpenOptions, TOpenOption)
DEFINE_ENUM_TYPEINFO(TOpenOptionEx, ofExNoPlacesBar)
DEFINE_SET_TYPEINFO(TOpenOptionsEx, TOpenOptionEx)

REGISTER_CLASS(TOpenDialog, "Dialogs") {
  B.Property("DefaultExt", &TOpenDialog::GetDefaultExt, &TOpenDialog::SetDefaultExt);
  B.Property("FileName", TypeInfo(TFileName), &TOpenDialog::GetFileName, &TOpenDialog::SetFileName);
  B.Property("Filter", &TOpenDialog::GetFilter, &TOpenDialog::SetFilter);
  // Counts from 1, while the form's combo box counts from 0; Build and GetFilterIndex convert
  // between the two.
  B.Property("FilterIndex", &TOpenDialog::GetFilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
  B.Property("HistoryList", &TOpenDialog::GetHistoryList, &TOpenDialog::SetHistoryList);
  B.Property("InitialDir", &TOpenDialog::GetInitialDir, &TOpenDialog::SetInitialDir);
  B.Property("Options", TypeInfo(TOpenOptions), &TOpenDialog::GetOptions, &TOpenDialog::SetOptions)
      .Default(static_cast<Integer>(TOpenOptions{ofHideReadOnly, ofEnableSizing}.Bits()));
  B.Property("OptionsEx", TypeInfo(TOpenOptionsEx), &TOpenDialog::GetOptionsEx,
             &TOpenDialog::SetOptionsEx)
      .Default(0);
  B.Property("Title", &TOpenDialog::GetTitle, &TOpenDialog::SetTitle);
  B.Property("OnCanClose", TypeInfo(TCloseQueryEvent), &TOpenDialog::GetOnCanClose,
             &TOpenDialog::SetOnCanClose);
  B.Property("OnFolderChange", &TOpenDialog::GetOnFolderChange, &TOpenDialog::SetOnFolderChange);
  B.Property("OnSelectionChange", &TOpenDialog::GetOnSelectionChange,
             &TOpenDialog::SetOnSelectionChange);
  B.Property("OnTypeChange", &TOpenDialog::GetOnTypeChange, &TOpenDialog::SetOnTypeChange);
}

REGISTER_CLASS(TSaveDialog, "Dialogs") {}

// [SECTION] Masks and filters ---------------------------------------------------------------------

namespace {

// Changes ASCII letters only. Other bytes, such as those of accented letters in UTF-8, are left
// alone and must match exactly.
char Lower(char C) { return (C >= 'A' && C <= 'Z') ? char(C - 'A' + 'a') : C; }

// Matches the whole name, ignoring ASCII case; "?" stands for exactly one byte. Remembering the
// last "*" is enough, because an earlier one has already matched as little as it could.
bool WildMatch(const char* M, const char* N) {
  // Iterative matching with one back-tracking point for the last "*".
  const char* Star = nullptr;
  // Where the last "*" stops absorbing characters. With "*.txt" and "a.b.txt", the first dot
  // matches but "b" fails against "t", so the star takes one character more and matching restarts
  // there until the second dot fits.
  const char* Resume = nullptr;
  while (*N) {
    if (*M == '*') {
      Star = M++;
      Resume = N;
    } else if (*M == '?' || (*M && Lower(*M) == Lower(*N))) {
      ++M;
      ++N;
    } else if (Star) {
      M = Star + 1;
      N = ++Resume;
    } else {
      return false;
    }
  }
  while (*M == '*') ++M;
  // The name is used up here, so whatever is left of the mask, apart from stars, means no match.
  return *M == 0;
}

// Splits at semicolons, trims each piece and drops empty ones: "*.cpp; *.h;" gives "*.cpp" and
// "*.h". Empty text gives no masks, which Relist takes to mean that every file is shown.
std::vector<String> SplitMasks(const String& AMasks) {
  std::vector<String> Result;
  size_t Start = 0;
  while (Start <= AMasks.size()) {
    size_t End = AMasks.find(';', Start);
    if (End == String::npos) End = AMasks.size();
    String M = Trim(AMasks.substr(Start, End - Start));
    if (!M.empty()) Result.push_back(M);
    Start = End + 1;
  }
  return Result;
}

bool HasWildcard(const String& S) { return S.find_first_of("*?") != String::npos; }

}  // namespace

bool FileMaskMatches(const String& AMask, const String& AName) {
  // "*.*" is treated as all files. WildMatch would demand a dot and so leave out a name such as
  // "Makefile".
  if (AMask == "*.*" || AMask == "*") return true;
  return WildMatch(AMask.c_str(), AName.c_str());
}

// Splits "Text|*.txt|All|*.*" into the pairs Text with *.txt and All with *.*. An empty part in
// the middle is kept, so that the pairing doesn't shift; a "|" at the end adds nothing.
std::vector<std::pair<String, String>> ParseFileFilter(const String& AFilter) {
  std::vector<std::pair<String, String>> Result;
  std::vector<String> Parts;
  size_t Start = 0;
  while (Start < AFilter.size()) {
    size_t End = AFilter.find('|', Start);
    if (End == String::npos) End = AFilter.size();
    Parts.push_back(AFilter.substr(Start, End - Start));
    Start = End + 1;
  }
  // A description without a mask stands for its own masks, as the system dialog reads it.
  for (size_t I = 0; I < Parts.size(); I += 2)
    Result.emplace_back(Parts[I], I + 1 < Parts.size() ? Parts[I + 1] : Parts[I]);
  return Result;
}

// [SECTION] The file dialog form ------------------------------------------------------------------

DEFINE_CLASS(TFileDialogForm, "Dialogs") {}

namespace {

constexpr Integer ListWidth = 541;

// Makes the path absolute and resolves "." and ".." by text alone, without following links:
// "/home/a/../b/" becomes "/home/b". The trailing slash has to go, because the parent of
// "/home/b/" would be "/home/b" and going up would not move. The root keeps its slash.
String NormalDir(const String& APath) {
  std::error_code Err;
  fs::path P = fs::absolute(fs::path(APath), Err).lexically_normal();
  String S = P.string();
  while (S.size() > 1 && S.back() == '/') S.pop_back();
  return S;
}

// An absolute name replaces the folder, so a full path can be typed into the name edit; any other
// name is taken relative to ADir.
String JoinPath(const String& ADir, const String& AName) {
  if (!AName.empty() && AName[0] == '/') return fs::path(AName).lexically_normal().string();
  return (fs::path(ADir) / AName).lexically_normal().string();
}

// The columns of the list: the name, the time of the last change, the size (right-aligned).
constexpr Integer DateColumn = 300, SizeColumn = 440, SizeRight = 520;

// The header above the list: one themed header item per column.
class TFileListHeader : public TGraphicControl {
  DECLARE_CLASS(TFileListHeader, TGraphicControl)
 public:
  using TGraphicControl::TGraphicControl;

 protected:
  void Paint() override {
    TCanvas* C = GetCanvas();
    TRect R = GetClientRect();
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(clWindow);
    C->FillRect(R);
    struct TColumn {
      const char* Caption;
      Integer Left, Right;
    };
    // The boundaries are the constants that DrawEntry uses for the rows, so header and rows move
    // together. The last column takes the rest of the width.
    const TColumn Columns[] = {{"Name", 0, DateColumn},
                               {"Date modified", DateColumn, SizeColumn},
                               {"Size", SizeColumn, R.right}};
    TCustomStyleServices* S = StyleServices();
    TThemedElementDetails D = S->GetElementDetails(thHeaderItemNormal);
    C->GetFont()->SetColor(clWindowText);
    for (const TColumn& Col : Columns) {
      TRect Cell = Rect(Col.Left, R.top, Col.Right, R.bottom);
      S->DrawElement(C->GetHandle(), D, Cell);
      TRect T = Cell;
      T.left += 8;
      T.right -= 6;
      // The text is drawn without a background, or it would cover the themed item under it.
      C->GetBrush()->SetStyle(bsClear);
      String Caption = Col.Caption;
      C->TextRect(T, Caption, TTextFormat{tfVerticalCenter, tfSingleLine, tfNoPrefix});
    }
  }
};

// "12 KB" as a desktop's file list shows a size: whole kilobytes, rounded up, grouped by
// thousands.
String SizeText(long long ABytes) {
  // Adding 1023 rounds up, so one byte shows as 1 KB and an empty file as 0 KB. 1,536,000 bytes
  // are 1500 KB and come out as "1,500 KB".
  long long K = (ABytes + 1023) / 1024;
  String Digits = std::to_string(K), Grouped;
  for (size_t I = 0; I < Digits.size(); ++I) {
    if (I > 0 && (Digits.size() - I) % 3 == 0) Grouped += ',';
    Grouped += Digits[I];
  }
  return Grouped + " KB";
}

// Gives the local time, or an empty string if any step fails, so one unreadable entry leaves a
// blank cell and the listing goes on. The file clock may count from a different start than the
// system clock, hence the conversion.
String ModifiedText(const fs::directory_entry& AEntry) {
  std::error_code Err;
  fs::file_time_type T = AEntry.last_write_time(Err);
  if (Err) return String();
  std::time_t Time = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(T));
  std::tm Local{};
  if (!localtime_r(&Time, &Local)) return String();
  char Buffer[32];
  return std::strftime(Buffer, sizeof Buffer, "%Y-%m-%d %H:%M", &Local) ? String(Buffer) : String();
}

}  // namespace

DEFINE_CLASS(TFileListHeader, "Dialogs") {}

TFileDialogForm::TFileDialogForm(TComponent* AOwner, TOpenDialog* ADialog)
    : TDialogForm(AOwner), FDialog(ADialog) {}

// Creates the controls from the dialog's properties, then opens the first folder. SetDirectory
// must stay near the end: it fills the folder combo and the list and filters by FMasks, so all of
// these have to be ready.
void TFileDialogForm::Build(Integer APreviewWidth) {
  bool Save = FDialog->Kind() == fdkSave;
  String Title = FDialog->GetTitle();
  SetCaption(!Title.empty() ? Title : Save ? String("Save As") : String("Open"));
  TOpenOptions Options = FDialog->GetOptions();

  constexpr Integer L = 10, EditLeft = 110, EditWidth = 355, ButtonLeft = 476;
  FFolderCombo = AddComboBox("FolderCombo", Bounds(80, 10, 386, 23), csDropDownList);
  FFolderCombo->SetOnChange(TNotifyEvent::Bind<&TFileDialogForm::FolderSelect>(this));
  AddLabel("FolderLabel", "Look &in:", L, 14, FFolderCombo);
  TButton* Up = AddButton("UpButton", "&Up", Bounds(ButtonLeft, 9, 75, 25));
  Up->SetHint("Up One Level");
  Up->SetShowHint(true);
  Up->SetOnClick(TNotifyEvent::Bind<&TFileDialogForm::UpClick>(this));

  // The list sits in a frame under a header of its columns, as a details view does.
  TPanel* Frame = TPanel::Create(this);
  Frame->SetName("FileListFrame");
  Frame->SetParent(this);
  Frame->SetCaption("");
  Frame->SetBevelOuter(bvNone);
  Frame->SetBorderStyle(bsSingle);
  Frame->SetParentBackground(false);
  Frame->SetColor(clWindow);
  Frame->SetBounds(L, 42, ListWidth, 226);
  TFileListHeader* Header = TFileListHeader::Create(this);
  Header->SetName("FileListHeader");
  Header->SetParent(Frame);
  Header->SetAlign(alTop);
  Header->SetHeight(22);
  FList = AddListBox("FileList", Bounds(0, 22, ListWidth - 2, 202), Frame);
  FList->SetBorderStyle(bsNone);
  FList->SetAlign(alClient);
  // The list holds just the names; DrawEntry paints each row and takes the other columns from
  // FEntries.
  FList->SetStyle(lbOwnerDrawFixed);
  FList->SetItemHeight(20);
  FList->SetMultiSelect(Options.Contains(ofAllowMultiSelect));
  FList->SetExtendedSelect(true);
  FList->SetOnDrawItem(TDrawItemEvent::Bind<&TFileDialogForm::DrawEntry>(this));
  FList->SetOnClick(TNotifyEvent::Bind<&TFileDialogForm::ListClick>(this));
  FList->SetOnDblClick(TNotifyEvent::Bind<&TFileDialogForm::ListDblClick>(this));
  FList->SetOnKeyDown(TKeyEvent::Bind<&TFileDialogForm::ListKeyDown>(this));

  FNameEdit = AddEdit("FileNameEdit", Bounds(EditLeft, 281, EditWidth, 23));
  AddLabel("FileNameLabel", "File &name:", L, 285, FNameEdit);
  TButton* Ok = AddButton("OK", Save ? "&Save" : "&Open", Bounds(ButtonLeft, 280, 75, 25));
  Ok->SetDefault(true);
  // This button gets no modal result, unlike Cancel, because OkClick must check the names before
  // the form may close.
  Ok->SetOnClick(TNotifyEvent::Bind<&TFileDialogForm::OkClick>(this));

  FTypeCombo = AddComboBox("TypeCombo", Bounds(EditLeft, 313, EditWidth, 23), csDropDownList);
  AddLabel("TypeLabel", Save ? "Save as &type:" : "Files of &type:", L, 317, FTypeCombo);
  TButton* Cancel = AddButton("Cancel", "Cancel", Bounds(ButtonLeft, 312, 75, 25), mrCancel);
  Cancel->SetCancel(true);
  Integer Bottom = 337;
  // With ofHideReadOnly the check box is never created and FReadOnly stays null, which
  // GetReadOnlyChecked allows for.
  if (!Options.Contains(ofHideReadOnly)) {
    FReadOnly = AddCheckBox("ReadOnlyCheck", "Open as &read-only", Bounds(EditLeft, 343, 200, 19));
    FReadOnly->SetChecked(Options.Contains(ofReadOnly));
    Bottom = 362;
  }
  if (Options.Contains(ofShowHelp)) AddButton("Help", "&Help", Bounds(ButtonLeft, 344, 75, 25));

  FFilters = ParseFileFilter(FDialog->GetFilter());
  for (auto& F : FFilters) FTypeCombo->GetItems()->Add(F.first);
  Integer Index = FDialog->GetFilterIndex();
  // An index outside the filter list falls back to the first filter. With no filters at all,
  // FMasks stays empty and the list shows every file.
  if (Index < 1 || Index > Integer(FFilters.size())) Index = 1;
  if (!FFilters.empty()) {
    FTypeCombo->SetItemIndex(Index - 1);
    FMasks = SplitMasks(FFilters[Index - 1].second);
  }
  FTypeCombo->SetOnChange(TNotifyEvent::Bind<&TFileDialogForm::TypeChange>(this));

  FPreviewLeft = L + ListWidth + 10;
  // Without a preview the width is 10 + 541 + 10 = 561. A preview starts at 561, so one 200 wide
  // makes the form 771 wide.
  SetClientWidth(APreviewWidth > 0 ? FPreviewLeft + APreviewWidth + L : L + ListWidth + L);
  SetClientHeight(Bottom + 12);

  // The first folder: InitialDir, else the folder of FileName, else the current one.
  String Start = FDialog->GetInitialDir();
  String Name = FDialog->GetFileName();
  // A folder that no longer exists is passed over and the next choice tried, so a stale InitialDir
  // doesn't open an empty list.
  if (Start.empty() || !DirectoryExists(Start)) {
    String Dir = ExtractFileDir(Name);
    Start = !Dir.empty() && DirectoryExists(Dir) ? Dir : String();
  }
  std::error_code Err;
  if (Start.empty()) Start = fs::current_path(Err).string();
  SetDirectory(Start);
  // Just the last part of the name is shown, as Accept joins the text to the folder being
  // displayed.
  FNameEdit->SetText(ExtractFileName(Name));
  SetInitialFocus(FNameEdit);
}

void TFileDialogForm::SetDirectory(const String& AValue) {
  // AValue is used here and not again, before FillFolders empties the combo box that the text may
  // have come from.
  FDirectory = NormalDir(AValue);
  FillFolders();
  Relist();
  // Comes last, so that a handler finds the new folder already listed.
  FDialog->DoFolderChange();
}

// Offers the current folder and all those above it, from the root down: "/home/a" gives "/",
// "/home" and "/home/a", with the last one selected.
void TFileDialogForm::FillFolders() {
  TStrings* Items = FFolderCombo->GetItems();
  Items->BeginUpdate();
  Items->Clear();
  fs::path P(FDirectory);
  std::vector<String> Chain;
  for (fs::path Q = P;; Q = Q.parent_path()) {
    Chain.push_back(Q.string());
    // The root is its own parent, so the loop has to stop there or it would never end.
    if (Q == Q.parent_path() || Q.empty()) break;
  }
  std::reverse(Chain.begin(), Chain.end());
  for (auto& C : Chain) Items->Add(C);
  Items->EndUpdate();
  FFolderCombo->SetItemIndex(Items->GetCount() - 1);
}

// Reads the folder again and rebuilds FEntries and the list box in the same order. The other
// methods use a list index directly as an index into FEntries, so the list box must not be sorted
// or changed separately.
void TFileDialogForm::Relist() {
  FEntries.clear();
  bool ShowHidden = FDialog->GetOptions().Contains(ofForceShowHidden);
  std::vector<TEntry> Folders, Files;
  std::error_code Err;
  // An unreadable folder lists nothing rather than failing the dialog.
  for (fs::directory_iterator It(FDirectory, Err), End; !Err && It != End; It.increment(Err)) {
    String Name = It->path().filename().string();
    // Names that start with a dot are hidden, folders included, unless ofForceShowHidden is set.
    if (!ShowHidden && !Name.empty() && Name[0] == '.') continue;
    std::error_code E2;
    // Folders skip the masks, since otherwise a filter such as "*.txt" would leave no way down the
    // tree. A link to a folder counts as a folder here.
    if (It->is_directory(E2)) {
      Folders.push_back({Name, true, -1, ModifiedText(*It)});
    } else {
      bool Match = FMasks.empty();
      for (auto& M : FMasks) Match = Match || FileMaskMatches(M, Name);
      if (!Match) continue;
      std::error_code E3;
      uintmax_t Size = It->file_size(E3);
      // A size of -1 means unknown, and DrawEntry then leaves the column empty, as it does for
      // folders.
      Files.push_back({Name, false, E3 ? -1 : static_cast<long long>(Size), ModifiedText(*It)});
    }
  }
  auto ByName = [](const TEntry& A, const TEntry& B) {
    String UA = AnsiUpperCase(A.Name), UB = AnsiUpperCase(B.Name);
    // Names equal apart from case are ordered by their exact spelling, which gives "a" and "A" a
    // fixed order instead of one that depends on how the folder was read.
    return UA != UB ? UA < UB : A.Name < B.Name;
  };
  std::sort(Folders.begin(), Folders.end(), ByName);
  std::sort(Files.begin(), Files.end(), ByName);
  FEntries = Folders;
  FEntries.insert(FEntries.end(), Files.begin(), Files.end());
  TStrings* Items = FList->GetItems();
  Items->BeginUpdate();
  Items->Clear();
  for (auto& E : FEntries) Items->Add(E.Name);
  Items->EndUpdate();
  // Refilling the list drops the selection, so the selected file is reported as none.
  FileSelected("");
}

bool TFileDialogForm::GetReadOnlyChecked() const { return FReadOnly && FReadOnly->GetChecked(); }

// Counts from 1; with no type selected the combo's -1 becomes 0, which Execute takes as a sign to
// keep the old index.
Integer TFileDialogForm::GetFilterIndex() const { return FTypeCombo->GetItemIndex() + 1; }

void TFileDialogForm::FolderSelect(TObject*) {
  Integer I = FFolderCombo->GetItemIndex();
  if (I >= 0) SetDirectory(FFolderCombo->GetItems()->Get(I));
}

void TFileDialogForm::UpClick(TObject*) {
  fs::path P(FDirectory);
  // At the root the parent is the same path, so nothing happens and no folder change is reported.
  if (P.has_parent_path() && P.parent_path() != P) SetDirectory(P.parent_path().string());
}

void TFileDialogForm::TypeChange(TObject*) {
  Integer I = FTypeCombo->GetItemIndex();
  if (I < 0 || I >= Integer(FFilters.size())) return;
  FMasks = SplitMasks(FFilters[I].second);
  Relist();
  // Called once the new masks are in use and the list is refilled, so a handler sees the result of
  // the change.
  FDialog->DoTypeChange();
}

void TFileDialogForm::ListClick(TObject*) {
  // The chosen files go into the edit: one name, or each name in quotes.
  std::vector<String> Names;
  for (Integer I = 0; I < FList->GetItems()->GetCount(); ++I)
    if (FList->GetSelected(I) && !FEntries[I].Folder) Names.push_back(FEntries[I].Name);
  Integer Current = FList->GetItemIndex();
  // If no file is selected, for instance when a folder is clicked, the edit keeps its text, so a
  // name typed for saving survives a walk through the folders.
  if (Names.size() == 1) {
    FNameEdit->SetText(Names[0]);
  } else if (Names.size() > 1) {
    String Text;
    // Produces the form "a.txt" "b.txt", quotes included, which EditNames takes apart again; the
    // two must stay in step.
    for (auto& N : Names) Text += (Text.empty() ? "\"" : " \"") + N + "\"";
    FNameEdit->SetText(Text);
  }
  bool File = Current >= 0 && Current < Integer(FEntries.size()) && !FEntries[Current].Folder;
  FileSelected(File ? JoinPath(FDirectory, FEntries[Current].Name) : String());
  FDialog->DoSelectionChange();
}

void TFileDialogForm::ListDblClick(TObject*) {
  Integer I = FList->GetItemIndex();
  if (I < 0 || I >= Integer(FEntries.size())) return;
  if (FEntries[I].Folder) {
    SetDirectory(JoinPath(FDirectory, FEntries[I].Name));
    return;
  }
  // The double-clicked name replaces whatever was in the edit, because Accept works from the edit
  // and not from the selection.
  FNameEdit->SetText(FEntries[I].Name);
  if (Accept()) SetModalResult(mrOk);
}

void TFileDialogForm::ListKeyDown(TObject*, Word& Key, TShiftState) {
  // Backspace goes up, as in the system's dialog.
  if (Key == VK_BACK) {
    UpClick(nullptr);
    // Marks the key as handled, so the list box does not act on it as well.
    Key = 0;
  }
}

void TFileDialogForm::DrawEntry(TWinControl*, Integer AIndex, const TRect& ARect,
                                TOwnerDrawState AState) {
  TCanvas* C = FList->GetCanvas();
  bool Selected = AState.Contains(odSelected);
  C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(Selected ? clHighlight : clWindow);
  // The background is filled before the index is checked, so a row without an entry is still
  // cleared.
  C->FillRect(ARect);
  if (AIndex < 0 || AIndex >= Integer(FEntries.size())) return;
  const TEntry& E = FEntries[AIndex];
  // A small folder or page glyph before the name.
  TRect G = Bounds(ARect.left + 4, ARect.top + 3, 16, 14);
  C->GetPen()->SetStyle(psSolid);
  if (E.Folder) {
    C->GetPen()->SetColor(RGB(204, 153, 0));
    C->GetBrush()->SetColor(RGB(255, 214, 92));
    C->Rectangle(G.left, G.top + 2, G.right, G.bottom);
    C->Rectangle(G.left, G.top, G.left + 7, G.top + 3);
  } else {
    C->GetPen()->SetColor(RGB(120, 120, 120));
    C->GetBrush()->SetColor(clWhite);
    C->Rectangle(G.left + 2, G.top - 1, G.right - 2, G.bottom + 1);
    C->GetPen()->SetColor(RGB(170, 170, 170));
    for (Integer Y = G.top + 3; Y < G.bottom - 1; Y += 3) {
      C->MoveTo(G.left + 5, Y);
      C->LineTo(G.right - 5, Y);
    }
  }
  C->GetBrush()->SetStyle(bsClear);
  C->GetFont()->SetColor(Selected ? clHighlightText : clWindowText);
  TRect T = ARect;
  T.left += 26;
  // The name stops 6 pixels short of the date column and gets an ellipsis, so a long name can't
  // run into the date.
  T.right = ARect.left + DateColumn - 6;
  String Name = E.Name;
  C->TextRect(T, Name, TTextFormat{tfVerticalCenter, tfSingleLine, tfNoPrefix, tfEndEllipsis});
  // The details in a softer colour, as current file lists show them.
  if (!Selected) C->GetFont()->SetColor(clGrayText);
  T = ARect;
  T.left = ARect.left + DateColumn + 8;
  T.right = ARect.left + SizeColumn - 6;
  String Modified = E.Modified;
  C->TextRect(T, Modified, TTextFormat{tfVerticalCenter, tfSingleLine, tfNoPrefix});
  if (E.Size >= 0) {
    T.left = ARect.left + SizeColumn + 8;
    T.right = ARect.left + SizeRight;
    String Size = SizeText(E.Size);
    C->TextRect(T, Size, TTextFormat{tfRight, tfVerticalCenter, tfSingleLine, tfNoPrefix});
  }
  // Drawn last, so that no text or fill covers the focus rectangle.
  if (AState.Contains(odFocused)) C->DrawFocusRect(ARect);
}

// Text that doesn't begin with a quote is one name, spaces included. Otherwise each quoted piece
// is a name, anything between the pieces is ignored, and a missing last quote is taken to be at
// the end of the text.
std::vector<String> TFileDialogForm::EditNames() const {
  String Text = Trim(FNameEdit->GetText());
  std::vector<String> Names;
  if (Text.empty()) return Names;
  if (Text[0] != '"') {
    Names.push_back(Text);
    return Names;
  }
  // "a.txt" "b.txt": each quoted name.
  size_t I = 0;
  while ((I = Text.find('"', I)) != String::npos) {
    size_t End = Text.find('"', I + 1);
    if (End == String::npos) End = Text.size();
    // For "a.txt" "b.txt" the first pass has I = 0 and End = 6 and takes five characters from 1;
    // the search goes on from 7 and finds the next quote at 8.
    String N = Text.substr(I + 1, End - I - 1);
    if (!N.empty()) Names.push_back(N);
    I = End + 1;
    if (I >= Text.size()) break;
  }
  return Names;
}

void TFileDialogForm::OkClick(TObject*) {
  // Enter on a folder in the list opens it.
  if (GetActiveControl() == FList) {
    Integer I = FList->GetItemIndex();
    if (I >= 0 && I < Integer(FEntries.size()) && FEntries[I].Folder) {
      SetDirectory(JoinPath(FDirectory, FEntries[I].Name));
      return;
    }
  }
  if (Accept()) SetModalResult(mrOk);
}

// Checks the names in the edit and returns true if the form may close. False keeps it open, either
// because a name was refused or because the text was a mask or a folder and has been acted on.
// FChosen is set after every name has passed, so a refusal partway leaves the earlier list
// untouched.
bool TFileDialogForm::Accept() {
  std::vector<String> Names = EditNames();
  if (Names.empty()) return false;
  TOpenOptions Options = FDialog->GetOptions();
  bool Save = FDialog->Kind() == fdkSave;
  // A mask filters the list; a folder is opened.
  if (Names.size() == 1) {
    if (HasWildcard(Names[0])) {
      // Typed masks such as "*.txt;*.md" replace those of the selected type until another type is
      // chosen.
      FMasks = SplitMasks(Names[0]);
      Relist();
      return false;
    }
    String Path = JoinPath(FDirectory, Names[0]);
    if (DirectoryExists(Path)) {
      SetDirectory(Path);
      // The folder's name is removed; otherwise the next OK would look for it inside the folder
      // just opened.
      FNameEdit->SetText("");
      return false;
    }
  }
  if (Names.size() > 1 && !Options.Contains(ofAllowMultiSelect)) Names.resize(1);
  std::vector<String> Chosen;
  String DefaultExt = FDialog->GetDefaultExt();
  for (String Name : Names) {
    String Path = JoinPath(FDirectory, Name);
    // Must come before the checks for existence, so they test the name that is returned: "notes"
    // with the default extension "txt" is looked up as "notes.txt".
    if (ExtractFileExt(Path).empty() && !DefaultExt.empty()) Path += "." + DefaultExt;
    // A name in a folder that does not exist is refused for saving too: nothing could be written
    // there, and the caller would learn it only when writing.
    if (!DirectoryExists(ExtractFileDir(Path))) {
      DialogWarning(Format("%s\nPath does not exist.\nCheck the path and try again.", {Path}));
      return false;
    }
    bool Exists = FileExists(Path);
    // Tested before ofCreatePrompt, so with both options set a missing file is refused without
    // asking whether to create it.
    if (Options.Contains(ofFileMustExist) && !Exists) {
      DialogWarning(Format("%s\nFile not found.\nCheck the file name and try again.",
                           {ExtractFileName(Path)}));
      return false;
    }
    if (Options.Contains(ofCreatePrompt) && !Exists &&
        MessageDlg(Format("%s\nThis file does not exist.\nDo you want to create it?",
                          {ExtractFileName(Path)}),
                   mtConfirmation, mbYesNo, 0) != mrYes)
      return false;
    if (Save && Options.Contains(ofOverwritePrompt) && Exists &&
        MessageDlg(
            Format("%s already exists.\nDo you want to replace it?", {ExtractFileName(Path)}),
            mtWarning, mbYesNo, 0, mbNo) != mrYes)
      return false;
    Chosen.push_back(Path);
  }
  // Has to be stored before DoCanClose, which passes these names on to the OnCanClose handler.
  FChosen = Chosen;
  return FDialog->DoCanClose();
}

// [SECTION] TOpenDialog ---------------------------------------------------------------------------

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {
  FFiles = TStringList::Create();
  FHistoryList = TStringList::Create();
}

void TOpenDialog::Destroy() {
  FreeAndNil(FFiles);
  FreeAndNil(FHistoryList);
  inherited::Destroy();
}

void TOpenDialog::SetDefaultExt(const String& AValue) {
  // Kept without the dot, as the framework keeps it.
  FDefaultExt = !AValue.empty() && AValue[0] == '.' ? AValue.substr(1) : AValue;
}

void TOpenDialog::SetHistoryList(TStrings* AValue) { FHistoryList->Assign(AValue); }

// If Build throws, nobody else holds the form yet, so it is freed here before the exception goes
// on.
TFileDialogForm* TOpenDialog::CreateDialogForm() {
  TFileDialogForm* F = TFileDialogForm::Create(nullptr, this);
  try {
    F->Build();
  } catch (...) {
    F->Free();
    throw;
  }
  return F;
}

bool TOpenDialog::DoCanClose() {
  // OnCanClose sees the names the dialog would report; a refusal puts the old ones back.
  TFileDialogForm* F = static_cast<TFileDialogForm*>(GetForm());
  // With no handler or no form there is nobody to ask, and closing is allowed.
  if (!FOnCanClose.Assigned() || !F) return true;
  String OldName = FFileName;
  // A copy is needed because FFiles is cleared and refilled for the handler. It must be freed on
  // both ways out, the exception included.
  TStringList* OldFiles = TStringList::Create();
  OldFiles->Assign(FFiles);
  FFiles->Clear();
  for (auto& P : F->GetChosen()) FFiles->Add(P);
  FFileName = F->GetChosen().empty() ? String() : F->GetChosen()[0];
  // Closing is the default, so a handler that leaves the parameter alone lets the form close.
  bool CanClose = true;
  try {
    FOnCanClose(this, CanClose);
  } catch (...) {
    CanClose = false;
    FFileName = OldName;
    FFiles->Assign(OldFiles);
    OldFiles->Free();
    throw;
  }
  if (!CanClose) {
    FFileName = OldName;
    FFiles->Assign(OldFiles);
  }
  OldFiles->Free();
  return CanClose;
}

bool TOpenDialog::Execute() {
  TFileDialogForm* F = CreateDialogForm();
  return RunForm(F, [&] {
    const std::vector<String>& Chosen = F->GetChosen();
    FFiles->Clear();
    for (auto& P : Chosen) FFiles->Add(P);
    FFileName = Chosen.empty() ? String() : Chosen[0];
    // A result of 0 means that no type was selected, and the earlier index is kept.
    FFilterIndex = F->GetFilterIndex() > 0 ? F->GetFilterIndex() : FFilterIndex;
    // Both flags report on this run, so they are cleared first; otherwise a flag from an earlier
    // run would remain.
    FOptions >> ofReadOnly >> ofExtensionDifferent;
    if (F->GetReadOnlyChecked()) FOptions << ofReadOnly;
    String Ext = ExtractFileExt(FFileName);
    // Compares without regard to case and with the dot, so "A.TXT" does not differ from the
    // default "txt". With several files the first one decides, and without a default extension the
    // flag stays clear.
    if (!FDefaultExt.empty() && !AnsiSameText(Ext, "." + FDefaultExt))
      FOptions << ofExtensionDifferent;
  });
}
