// The common dialogs and message boxes: ShowMessage, MessageDlg and CreateMessageDialog, and the
// dialog components (colour, font, open and save), each a modal form of this framework made of
// the standard controls. The unit also puts a message dialog in the application's exception
// display at start-up.
//
// [SECTION] Message dialogs
// [SECTION] TCommonDialog
// [SECTION] TColorDialog
// [SECTION] TFontDialog
// [SECTION] TOpenDialog and TSaveDialog
#pragma once

#include "controls/Forms.h"

#include <functional>
#include <utility>
#include <vector>

// [SECTION] Message dialogs -----------------------------------------------------------------------

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
DECLARE_TYPEINFO(TMsgDlgType);

enum TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose
};
DECLARE_TYPEINFO(TMsgDlgBtn);
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
DECLARE_TYPEINFO(TMsgDlgButtons);

inline constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline constexpr TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

// The caption of a button ("&Yes", "OK", "N&o to All") and the modal result it closes with (mbHelp
// closes nothing: 0).
String MsgDlgButtonCaption(TMsgDlgBtn AButton);
TModalResult MsgDlgButtonResult(TMsgDlgBtn AButton);
// The dialog's caption for a type ("Warning", "Error", "Information", "Confirm"; mtCustom: the
// application's title).
String MsgDlgCaption(TMsgDlgType AType);

// A message dialog sized to its text: the type's icon (none for mtCustom), the text, and the
// buttons in TMsgDlgBtn order, named after the button ("Yes", "OK", "NoToAll", ...), the icon
// "Image" and the text "Message". Enter presses ADefaultButton (when it is one of the buttons;
// otherwise OK, Yes, or the first button), Escape the Cancel button (else No, else OK). The caller
// shows and frees it.
TForm* CreateMessageDialog(const String& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons);
TForm* CreateMessageDialog(const String& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
                           TMsgDlgBtn ADefaultButton);

// Shows a message dialog modally and returns the result of the button that closed it.
Integer MessageDlg(const String& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
                   Integer AHelpCtx);
Integer MessageDlg(const String& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
                   Integer AHelpCtx, TMsgDlgBtn ADefaultButton);
// As MessageDlg, at a screen position (-1: centred on that axis).
Integer MessageDlgPos(const String& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
                      Integer AHelpCtx, Integer AX, Integer AY);
// An OK box with the application's title as caption.
void ShowMessage(const String& AMsg);
void ShowMessageFmt(const String& AMsg, std::initializer_list<TVarRec> AParams);
void ShowMessagePos(const String& AMsg, Integer AX, Integer AY);

// The application's exception display of this unit: the message in an mtError dialog with OK
// (a full stop added when the text has no final punctuation). Installed at start-up.
void ShowExceptionMessageDialog(const Exception& E);

// [SECTION] TCommonDialog -------------------------------------------------------------------------

class TCommonDialog : public TComponent {
  DECLARE_CLASS(TCommonDialog, TComponent)
 public:
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

  // Shows the dialog modally; true when the user accepted it (the results are then stored).
  virtual bool Execute() = 0;

  bool GetCtl3D() const { return FCtl3D; }
  void SetCtl3D(bool AValue) { FCtl3D = AValue; }
  THelpContext GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext AValue) { FHelpContext = AValue; }
  // The dialog's form while Execute runs, else nil.
  TForm* GetForm() const { return FForm; }

  TNotifyEvent GetOnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent AValue) { FOnShow = AValue; }
  TNotifyEvent GetOnClose() const { return FOnClose; }
  void SetOnClose(TNotifyEvent AValue) { FOnClose = AValue; }

 protected:
  virtual void DoShow() { FOnShow(this); }
  virtual void DoClose() { FOnClose(this); }
  // Runs AForm modally (OnShow before, OnClose after) and frees it; true for mrOk, when AAccept
  // first takes the results from the form.
  bool RunForm(TForm* AForm, const std::function<void()>& AAccept);

 private:
  TForm* FForm = nullptr;
  THelpContext FHelpContext = 0;
  bool FCtl3D = true;
  TNotifyEvent FOnShow;
  TNotifyEvent FOnClose;
};

// [SECTION] TColorDialog --------------------------------------------------------------------------

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
DECLARE_TYPEINFO(TColorDialogOption);
using TColorDialogOptions = TSet<TColorDialogOption>;
DECLARE_TYPEINFO(TColorDialogOptions);

// The basic colours grid (48), the custom colours (16, kept in CustomColors as "ColorA=BBGGRR"
// .. "ColorP=..." in the framework's hexadecimal BGR order), and "Define Custom Colors >>",
// which opens the spectrum, the luminosity bar, the hue, saturation, luminosity, red, green and
// blue fields and "Add to Custom Colors".
class TColorDialog : public TCommonDialog {
  DECLARE_CLASS(TColorDialog, TCommonDialog)
 public:
  explicit TColorDialog(TComponent* AOwner);
  void Destroy() override;

  bool Execute() override;

  TColor GetColor() const { return FColor; }
  void SetColor(TColor AValue) { FColor = AValue; }
  TStrings* GetCustomColors() const { return FCustomColors; }
  void SetCustomColors(TStrings* AValue);
  TColorDialogOptions GetOptions() const { return FOptions; }
  void SetOptions(TColorDialogOptions AValue) { FOptions = AValue; }

  // The 48 colours of the basic grid, row by row.
  static const TColor* BasicColors();
  static constexpr Integer BasicColorCount = 48;
  static constexpr Integer CustomColorCount = 16;

 private:
  TColor FColor = clBlack;
  TStrings* FCustomColors = nullptr;
  TColorDialogOptions FOptions;
};

// [SECTION] TFontDialog ---------------------------------------------------------------------------

enum TFontDialogOption {
  fdAnsiOnly,
  fdTrueTypeOnly,
  fdEffects,
  fdFixedPitchOnly,
  fdForceFontExist,
  fdNoFaceSel,
  fdNoOEMFonts,
  fdNoSimulations,
  fdNoSizeSel,
  fdNoStyleSel,
  fdNoVectorFonts,
  fdShowHelp,
  fdWysiwyg,
  fdLimitSize,
  fdScalableOnly,
  fdApplyButton
};
DECLARE_TYPEINFO(TFontDialogOption);
using TFontDialogOptions = TSet<TFontDialogOption>;
DECLARE_TYPEINFO(TFontDialogOptions);

enum TFontDialogDevice { fdScreen, fdPrinter, fdBoth };
DECLARE_TYPEINFO(TFontDialogDevice);

using TFDApplyEvent = TEvent<void(TObject* Sender, HWND Wnd)>;
DECLARE_TYPEINFO(TFDApplyEvent);

// The installed families (Screen->GetFonts()), the styles, the sizes, the effects (fdEffects:
// strike-out, underline, colour) and a sample. fdForceFontExist refuses a name that is not in the
// list; fdLimitSize keeps the size within MinFontSize..MaxFontSize.
class TFontDialog : public TCommonDialog {
  DECLARE_CLASS(TFontDialog, TCommonDialog)
 public:
  explicit TFontDialog(TComponent* AOwner);
  void Destroy() override;

  bool Execute() override;

  TFont* GetFont() const { return FFont; }
  void SetFont(TFont* AValue) { FFont->Assign(AValue); }
  TFontDialogDevice GetDevice() const { return FDevice; }
  void SetDevice(TFontDialogDevice AValue) { FDevice = AValue; }
  Integer GetMinFontSize() const { return FMinFontSize; }
  void SetMinFontSize(Integer AValue) { FMinFontSize = AValue; }
  Integer GetMaxFontSize() const { return FMaxFontSize; }
  void SetMaxFontSize(Integer AValue) { FMaxFontSize = AValue; }
  TFontDialogOptions GetOptions() const { return FOptions; }
  void SetOptions(TFontDialogOptions AValue) { FOptions = AValue; }
  TFDApplyEvent GetOnApply() const { return FOnApply; }
  void SetOnApply(TFDApplyEvent AValue) { FOnApply = AValue; }

 private:
  TFont* FFont = nullptr;
  TFontDialogDevice FDevice = fdScreen;
  Integer FMinFontSize = 0;
  Integer FMaxFontSize = 0;
  TFontDialogOptions FOptions{fdEffects};
  TFDApplyEvent FOnApply;
};

// [SECTION] TOpenDialog and TSaveDialog -----------------------------------------------------------

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing,
  ofDontAddToRecent,
  ofForceShowHidden
};
DECLARE_TYPEINFO(TOpenOption);
using TOpenOptions = TSet<TOpenOption>;
DECLARE_TYPEINFO(TOpenOptions);

enum TOpenOptionEx { ofExNoPlacesBar };
DECLARE_TYPEINFO(TOpenOptionEx);
using TOpenOptionsEx = TSet<TOpenOptionEx>;
DECLARE_TYPEINFO(TOpenOptionsEx);

// The framework's file-name string type (its own type information, so streams and inspectors
// see "TFileName").
using TFileName = String;
DECLARE_TYPEINFO(TFileName);

enum TFileDialogKind { fdkOpen, fdkSave };

class TFileDialogForm;

// A file dialog over a real directory: the folder combo ("Look in"), the up-one-level button, the
// list of folders and of the files the current type's masks match, the file-name edit and the
// type combo. On acceptance FileName is the full path (DefaultExt added to a name without an
// extension) and Files holds every chosen file.
class TOpenDialog : public TCommonDialog {
  DECLARE_CLASS(TOpenDialog, TCommonDialog)
 public:
  explicit TOpenDialog(TComponent* AOwner);
  void Destroy() override;

  bool Execute() override;

  const String& GetDefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const String& AValue);
  const String& GetFileName() const { return FFileName; }
  void SetFileName(const String& AValue) { FFileName = AValue; }
  TStrings* GetFiles() const { return FFiles; }
  const String& GetFilter() const { return FFilter; }
  void SetFilter(const String& AValue) { FFilter = AValue; }
  Integer GetFilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(Integer AValue) { FFilterIndex = AValue; }
  const String& GetInitialDir() const { return FInitialDir; }
  void SetInitialDir(const String& AValue) { FInitialDir = AValue; }
  TOpenOptions GetOptions() const { return FOptions; }
  void SetOptions(TOpenOptions AValue) { FOptions = AValue; }
  TOpenOptionsEx GetOptionsEx() const { return FOptionsEx; }
  void SetOptionsEx(TOpenOptionsEx AValue) { FOptionsEx = AValue; }
  TStrings* GetHistoryList() const { return FHistoryList; }
  void SetHistoryList(TStrings* AValue);
  const String& GetTitle() const { return FTitle; }
  void SetTitle(const String& AValue) { FTitle = AValue; }

  TCloseQueryEvent GetOnCanClose() const { return FOnCanClose; }
  void SetOnCanClose(TCloseQueryEvent AValue) { FOnCanClose = AValue; }
  TNotifyEvent GetOnFolderChange() const { return FOnFolderChange; }
  void SetOnFolderChange(TNotifyEvent AValue) { FOnFolderChange = AValue; }
  TNotifyEvent GetOnSelectionChange() const { return FOnSelectionChange; }
  void SetOnSelectionChange(TNotifyEvent AValue) { FOnSelectionChange = AValue; }
  TNotifyEvent GetOnTypeChange() const { return FOnTypeChange; }
  void SetOnTypeChange(TNotifyEvent AValue) { FOnTypeChange = AValue; }

 protected:
  friend class TFileDialogForm;
  virtual TFileDialogKind Kind() const { return fdkOpen; }
  // The dialog's form; the picture dialogs add their preview.
  virtual TFileDialogForm* CreateDialogForm();
  virtual void DoFolderChange() { FOnFolderChange(this); }
  virtual void DoSelectionChange() { FOnSelectionChange(this); }
  virtual void DoTypeChange() { FOnTypeChange(this); }
  virtual bool DoCanClose();

 private:
  String FDefaultExt;
  String FFileName;
  TStrings* FFiles = nullptr;
  String FFilter;
  Integer FFilterIndex = 1;
  String FInitialDir;
  TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
  TOpenOptionsEx FOptionsEx;
  TStrings* FHistoryList = nullptr;
  String FTitle;
  TCloseQueryEvent FOnCanClose;
  TNotifyEvent FOnFolderChange;
  TNotifyEvent FOnSelectionChange;
  TNotifyEvent FOnTypeChange;
};

class TSaveDialog : public TOpenDialog {
  DECLARE_CLASS(TSaveDialog, TOpenDialog)
 public:
  using TOpenDialog::TOpenDialog;

 protected:
  TFileDialogKind Kind() const override { return fdkSave; }
};

// True when a file name matches a mask of "*" and "?" wildcards, ignoring case; "*.*" matches
// every name, with or without an extension.
bool FileMaskMatches(const String& AMask, const String& AName);
// The description and mask pairs of a filter ("Text (*.txt)|*.txt|All (*.*)|*.*").
std::vector<std::pair<String, String>> ParseFileFilter(const String& AFilter);
