// The dialogs' shared building blocks: the dialog form and the helpers that place the standard
// controls on it.
//
// W A R N I N G: not part of the API. Only the Dialogs and ExtDlgs units include it.
#pragma once

#include "stdctrls/Button.h"
#include "stdctrls/CheckBox.h"
#include "stdctrls/ComboBox.h"
#include "stdctrls/Dialogs.h"
#include "stdctrls/Edit.h"
#include "stdctrls/GroupBox.h"
#include "stdctrls/Label.h"
#include "stdctrls/ListBox.h"

// The dialogs' own font: the system's user-interface font.
inline constexpr const char* DialogFontName = "Segoe UI";
inline constexpr Integer DialogFontSize = 9;

// A dialog form without a stored layout: fixed frame, centred on the screen, the dialog font.
// A band at the bottom (FooterHeight > 0) is painted in the button face colour and the rest in
// ContentColor, as current message boxes are.
class TDialogForm : public TForm {
  DECLARE_CLASS(TDialogForm, TForm)
 public:
  explicit TDialogForm(TComponent* AOwner);

  Integer FooterHeight = 0;
  TColor ContentColor = clBtnFace;

  // The control that has the focus when the dialog opens. A hidden form cannot take an active
  // control, so it is made active as the form shows.
  void SetInitialFocus(TWinControl* AControl) { FInitialFocus = AControl; }
  TWinControl* GetInitialFocus() const { return FInitialFocus; }

  // The extent of a text in the dialog font (DT_CALCRECT; AWrapWidth > 0 wraps the text).
  TSize TextExtent(const String& AText, Integer AWrapWidth = 0, bool APrefix = true);

  // Helpers that make a named control on AParent (nil: the form) at the given bounds.
  TLabel* AddLabel(const char* AName, const String& ACaption, Integer ALeft, Integer ATop,
                   TWinControl* AFocus = nullptr, TWinControl* AParent = nullptr);
  TButton* AddButton(const char* AName, const String& ACaption, TRect ABounds,
                     TModalResult AResult = mrNone, TWinControl* AParent = nullptr);
  TEdit* AddEdit(const char* AName, TRect ABounds, TWinControl* AParent = nullptr);
  TListBox* AddListBox(const char* AName, TRect ABounds, TWinControl* AParent = nullptr);
  TComboBox* AddComboBox(const char* AName, TRect ABounds, TComboBoxStyle AStyle,
                         TWinControl* AParent = nullptr);
  TCheckBox* AddCheckBox(const char* AName, const String& ACaption, TRect ABounds,
                         TWinControl* AParent = nullptr);
  TGroupBox* AddGroupBox(const char* AName, const String& ACaption, TRect ABounds);

 protected:
  void Paint() override;
  void DoShow() override;

 private:
  template <class T>
  T* Add(const char* AName, TWinControl* AParent);
  TWinControl* FInitialFocus = nullptr;
};

// The warning message of a dialog's own validation (a message dialog with OK).
void DialogWarning(const String& AMsg);

// The open and save dialogs' form. The picture dialogs derive from it to add a preview on the
// right (PreviewWidth) that follows the chosen file (FileSelected).
class TFileDialogForm : public TDialogForm {
  DECLARE_CLASS(TFileDialogForm, TDialogForm)
 public:
  TFileDialogForm(TComponent* AOwner, TOpenDialog* ADialog);

  // Builds the controls and shows the first folder; called by the dialog once the form is made.
  void Build(Integer APreviewWidth = 0);

  // The folder the list shows (absolute, without a final delimiter except for the root).
  const String& GetDirectory() const { return FDirectory; }
  void SetDirectory(const String& AValue);
  // The entries listed: folders first, then the files the current masks match.
  struct TEntry {
    String Name;
    bool Folder = false;
    long long Size = -1;  // bytes; -1 for a folder or when unknown
    String Modified;      // "2026-12-22 07:14", "" when unknown
  };
  const std::vector<TEntry>& GetEntries() const { return FEntries; }
  // The accepted files (absolute paths) and whether the read-only box was checked.
  const std::vector<String>& GetChosen() const { return FChosen; }
  bool GetReadOnlyChecked() const;
  Integer GetFilterIndex() const;

 protected:
  // The file under the selection changed ("" when none, or a folder).
  virtual void FileSelected(const String& APath) { (void)APath; }
  Integer GetPreviewLeft() const { return FPreviewLeft; }
  TOpenDialog* FDialog;

 private:
  void Relist();
  void FillFolders();
  void FolderSelect(TObject* Sender);
  void UpClick(TObject* Sender);
  void TypeChange(TObject* Sender);
  void ListClick(TObject* Sender);
  void ListDblClick(TObject* Sender);
  void ListKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void DrawEntry(TWinControl* AControl, Integer AIndex, const TRect& ARect, TOwnerDrawState AState);
  void OkClick(TObject* Sender);
  // Checks the names in the edit; true (and FChosen set) when the dialog may close.
  bool Accept();
  std::vector<String> EditNames() const;

  String FDirectory;
  std::vector<TEntry> FEntries;
  std::vector<String> FMasks;
  std::vector<std::pair<String, String>> FFilters;
  std::vector<String> FChosen;
  TComboBox* FFolderCombo = nullptr;
  TListBox* FList = nullptr;
  TEdit* FNameEdit = nullptr;
  TComboBox* FTypeCombo = nullptr;
  TCheckBox* FReadOnly = nullptr;
  Integer FPreviewLeft = 0;
};
