// TFontDialog: the installed families, the styles, the sizes, the effects and a sample.

#include "controls/Application.h"
#include "controls/Screen.h"
#include "stdctrls/Dialogs.h"
#include "stdctrls/Dialogs_p.h"

#include <algorithm>

// Builds a modal font chooser and writes its result into the dialog component's own font. The form
// fills three edit-and-list pairs for family, style and size, plus optional effects, from that
// font and the options. Typing, list clicks and arrow keys keep each edit and its list in step,
// then refresh a sample. The edit texts, not the list selections, are what gets checked and
// stored. Validation comes before storing for OK and Apply, while the sample stores unchecked
// input into a scratch font.
DEFINE_ENUM_TYPEINFO(TFontDialogOption, fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly,
                     fdForceFontExist, fdNoFaceSel, fdNoOEMFonts, fdNoSimulations, fdNoSizeSel,
                     fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize,
                     fdScalableOnly, fdApplyButton)
DEFINE_SET_TYPEINFO(TFontDialogOptions, TFontDialogOption)
DEFINE_ENUM_TYPEINFO(TFontDialogDevice, fdScreen, fdPrinter, fdBoth)
DEFINE_METHOD_TYPEINFO(TFDApplyEvent, "Sender: TObject; Wnd: HWND")

REGISTER_CLASS(TFontDialog, "Dialogs") {
  B.Property("Font", &TFontDialog::GetFont, &TFontDialog::SetFont);
  B.Property("Device", TypeInfo(TFontDialogDevice), &TFontDialog::GetDevice,
             &TFontDialog::SetDevice)
      .Default(fdScreen);
  B.Property("MinFontSize", &TFontDialog::GetMinFontSize, &TFontDialog::SetMinFontSize).Default(0);
  B.Property("MaxFontSize", &TFontDialog::GetMaxFontSize, &TFontDialog::SetMaxFontSize).Default(0);
  // The default of a set property is passed as an integer, so the set holding fdEffects is turned
  // into its bit mask.
  B.Property("Options", TypeInfo(TFontDialogOptions), &TFontDialog::GetOptions,
             &TFontDialog::SetOptions)
      .Default(static_cast<Integer>(TFontDialogOptions{fdEffects}.Bits()));
  B.Property("OnApply", TypeInfo(TFDApplyEvent), &TFontDialog::GetOnApply,
             &TFontDialog::SetOnApply);
}

namespace {

// The order is a code: index bit 0 means italic and bit 1 means bold. The constructor computes an
// index from a font's style and Store decodes it, so reordering needs changes in both.
const char* const StyleNames[] = {"Regular", "Italic", "Bold", "Bold Italic"};
// These are suggestions for the list. The edit also takes sizes that are missing here, such as 13.
const Integer Sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The sixteen colours the system's font dialog offers.
struct TNamedColor {
  const char* Name;
  TColor Color;
};
// The combo box is filled in this order and Store uses its item index to look up this table, so
// the two must stay aligned. An index past the end stands for the "Custom" entry.
const TNamedColor EffectColors[] = {
    {"Black", clBlack},   {"Maroon", clMaroon},   {"Green", clGreen}, {"Olive", clOlive},
    {"Navy", clNavy},     {"Purple", clPurple},   {"Teal", clTeal},   {"Gray", clGray},
    {"Silver", clSilver}, {"Red", clRed},         {"Lime", clLime},   {"Yellow", clYellow},
    {"Blue", clBlue},     {"Fuchsia", clFuchsia}, {"Aqua", clAqua},   {"White", clWhite}};

// The sample text in the chosen font, centred.
class TFontSample : public TGraphicControl {
  DECLARE_CLASS(TFontSample, TGraphicControl)
 public:
  // The sample owns a font separate from the dialog's, so a preview can change it freely without
  // touching the font being edited.
  explicit TFontSample(TComponent* AOwner) : TGraphicControl(AOwner) {
    FSampleFont = TFont::Create();
  }
  void Destroy() override {
    FreeAndNil(FSampleFont);
    inherited::Destroy();
  }
  TFont* GetSampleFont() const { return FSampleFont; }

 protected:
  void Paint() override {
    TCanvas* C = GetCanvas();
    TRect R = GetClientRect();
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(clWindow);
    C->FillRect(R);
    C->GetBrush()->SetColor(clBtnShadow);
    C->FrameRect(R);
    // A clear brush lets the text be drawn over the window colour just filled, without a
    // background box of its own.
    C->GetBrush()->SetStyle(bsClear);
    C->SetFont(FSampleFont);
    String Text = "AaBbYyZz";
    // Shrinking by two pixels on each side keeps large text, clipped to the rectangle, off the
    // frame.
    InflateRect(&R, -2, -2);
    C->TextRect(R, Text, TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine, tfNoPrefix});
  }

 private:
  TFont* FSampleFont = nullptr;
};

DEFINE_CLASS(TFontSample, "Dialogs") {}

// The first item that starts with AText (ignoring case), an exact match first; -1 for none.
Integer FindPrefix(TStrings* AItems, const String& AText) {
  // An empty text would otherwise be a prefix of the first item and select it.
  if (AText.empty()) return -1;
  Integer Prefix = -1;
  for (Integer I = 0; I < AItems->GetCount(); ++I) {
    const String& S = AItems->Get(I);
    if (AnsiSameText(S, AText)) return I;
    // The first prefix match is remembered while the search goes on for an exact one. In the full
    // size list, "1" gives "10", the first item starting with 1; in the style list, "Bold" gives
    // index 2 and not "Bold Italic".
    if (Prefix < 0 && S.size() >= AText.size() && AnsiSameText(S.substr(0, AText.size()), AText))
      Prefix = I;
  }
  return Prefix;
}

// Used where a partial match must not count: checking input and turning it into a stored value.
// Case is ignored; -1 means not found.
Integer FindExact(TStrings* AItems, const String& AText) {
  for (Integer I = 0; I < AItems->GetCount(); ++I)
    if (AnsiSameText(AItems->Get(I), AText)) return I;
  return -1;
}

// Judges by the family name alone and does not ask the font for its pitch. A fixed-pitch family
// whose name has none of these fragments is left out of the list under fdFixedPitchOnly.
bool IsFixedPitchName(const String& AName) {
  String U = UpperCase(AName);
  return U.find("MONO") != String::npos || U.find("COURIER") != String::npos ||
         U.find("CONSOL") != String::npos || U.find("FIXED") != String::npos;
}

class TFontDialogForm : public TDialogForm {
  DECLARE_CLASS(TFontDialogForm, TDialogForm)
 public:
  TFontDialogForm(TComponent* AOwner, TFontDialog* ADialog)
      : TDialogForm(AOwner), FDialog(ADialog), FOptions(ADialog->GetOptions()) {
    SetCaption("Font");
    TNotifyEvent Changed = TNotifyEvent::Bind<&TFontDialogForm::ListClick>(this);
    TNotifyEvent Typed = TNotifyEvent::Bind<&TFontDialogForm::EditChange>(this);

    FNameEdit = AddEdit("FontEdit", Bounds(10, 28, 170, 23));
    FNameList = AddListBox("FontList", Bounds(10, 51, 170, 124));
    AddLabel("FontLabel", "&Font:", 10, 10, FNameEdit);
    FStyleEdit = AddEdit("StyleEdit", Bounds(190, 28, 120, 23));
    FStyleList = AddListBox("StyleList", Bounds(190, 51, 120, 124));
    AddLabel("StyleLabel", "Font st&yle:", 190, 10, FStyleEdit);
    FSizeEdit = AddEdit("SizeEdit", Bounds(320, 28, 60, 23));
    FSizeList = AddListBox("SizeList", Bounds(320, 51, 60, 124));
    AddLabel("SizeLabel", "&Size:", 320, 10, FSizeEdit);
    for (TListBox* L : {FNameList, FStyleList, FSizeList}) L->SetOnClick(Changed);
    for (TEdit* E : {FNameEdit, FStyleEdit, FSizeEdit}) {
      E->SetOnChange(Typed);
      E->SetOnKeyDown(TKeyEvent::Bind<&TFontDialogForm::EditKeyDown>(this));
    }

    TStrings* Fonts = Screen->GetFonts();
    for (Integer I = 0; I < Fonts->GetCount(); ++I)
      if (!FOptions.Contains(fdFixedPitchOnly) || IsFixedPitchName(Fonts->Get(I)))
        FNameList->GetItems()->Add(Fonts->Get(I));
    for (const char* S : StyleNames) FStyleList->GetItems()->Add(S);
    for (Integer S : Sizes) {
      // Sizes outside the limits are not offered, and Validate applies the same test to typed
      // ones.
      if (FOptions.Contains(fdLimitSize) && !SizeInLimits(S)) continue;
      FSizeList->GetItems()->Add(IntToStr(S));
    }

    TButton* Ok = AddButton("OK", "OK", Bounds(396, 28, 75, 25));
    Ok->SetDefault(true);
    Ok->SetOnClick(TNotifyEvent::Bind<&TFontDialogForm::OkClick>(this));
    TButton* Cancel = AddButton("Cancel", "Cancel", Bounds(396, 60, 75, 25), mrCancel);
    Cancel->SetCancel(true);
    // Next free slot in the button column. Help sits at 92, or at 124 when Apply has taken the
    // first slot.
    Integer Y = 92;
    if (FOptions.Contains(fdApplyButton)) {
      TButton* Apply = AddButton("Apply", "&Apply", Bounds(396, Y, 75, 25));
      Apply->SetOnClick(TNotifyEvent::Bind<&TFontDialogForm::ApplyClick>(this));
      Y += 32;
    }
    if (FOptions.Contains(fdShowHelp)) AddButton("Help", "&Help", Bounds(396, Y, 75, 25));

    Integer SampleLeft = 10;
    if (FOptions.Contains(fdEffects)) {
      TGroupBox* Effects = AddGroupBox("EffectsGroup", "Effects", Bounds(10, 186, 170, 122));
      FStrikeOut = AddCheckBox("StrikeOutCheck", "Stri&keout", Bounds(10, 22, 140, 19), Effects);
      FUnderline = AddCheckBox("UnderlineCheck", "&Underline", Bounds(10, 45, 140, 19), Effects);
      FColor = AddComboBox("ColorCombo", Bounds(10, 88, 150, 23), csDropDownList, Effects);
      AddLabel("ColorLabel", "&Color:", 10, 70, FColor, Effects);
      for (const TNamedColor& C : EffectColors) FColor->GetItems()->Add(C.Name);
      FStrikeOut->SetOnClick(Changed);
      FUnderline->SetOnClick(Changed);
      FColor->SetOnChange(Changed);
      // The sample group ends at x = 380 in both layouts: 190 wide beside the effects group, 370
      // wide without it.
      SampleLeft = 190;
    }
    TGroupBox* SampleGroup =
        AddGroupBox("SampleGroup", "Sample", Bounds(SampleLeft, 186, 380 - SampleLeft, 122));
    FSample = TFontSample::Create(this);
    FSample->SetName("Sample");
    FSample->SetParent(SampleGroup);
    FSample->SetBounds(10, 22, SampleGroup->GetWidth() - 20, SampleGroup->GetHeight() - 34);
    SetClientWidth(481);
    SetClientHeight(318);

    // The dialog's font, unless an option leaves that part unselected.
    TFont* Font = ADialog->GetFont();
    // Only the edits are filled here; the text change reaches EditChange, which selects the
    // matching row. A part left empty keeps the font's own value in Store.
    if (!FOptions.Contains(fdNoFaceSel)) FNameEdit->SetText(Font->GetName());
    // Bold adds 2 and italic adds 1, so a bold italic font gives index 3, "Bold Italic", and a
    // plain one gives 0, "Regular".
    TFontStyles St = Font->GetStyle();
    if (!FOptions.Contains(fdNoStyleSel))
      FStyleEdit->SetText(
          StyleNames[(St.Contains(fsBold) ? 2 : 0) + (St.Contains(fsItalic) ? 1 : 0)]);
    if (!FOptions.Contains(fdNoSizeSel)) FSizeEdit->SetText(IntToStr(Font->GetSize()));
    if (FStrikeOut) {
      FStrikeOut->SetChecked(St.Contains(fsStrikeOut));
      FUnderline->SetChecked(St.Contains(fsUnderline));
      Integer Ci = -1;
      // Both sides are resolved to RGB first, so a system colour can match a table entry with the
      // same actual colour.
      for (Integer I = 0; I < Integer(std::size(EffectColors)); ++I)
        if (ColorToRGB(EffectColors[I].Color) == ColorToRGB(Font->GetColor())) Ci = I;
      // A colour outside the table gets an extra last entry, at index 16, so that opening the
      // dialog and pressing OK does not replace it.
      if (Ci < 0) {
        FColor->GetItems()->Add("Custom");
        Ci = FColor->GetItems()->GetCount() - 1;
      }
      FCustomColor = Font->GetColor();
      FColor->SetItemIndex(Ci);
    }
    // Set last, so that change events raised while the controls are being filled do not refresh
    // the sample from half-set fields. The explicit call below draws the first sample.
    FReady = true;
    UpdateSample();
    SetInitialFocus(FNameEdit);
  }

  // The font the dialog's fields describe (the caller checked them with Validate).
  void Store(TFont* AFont) {
    String Name = Trim(FNameEdit->GetText());
    if (!Name.empty()) {
      Integer I = FindExact(FNameList->GetItems(), Name);
      // A listed family is stored with the list's spelling, so "arial" becomes "Arial" if that is
      // the entry. An unlisted name is stored as typed.
      AFont->SetName(I >= 0 ? FNameList->GetItems()->Get(I) : Name);
    }
    Integer Style = FindExact(FStyleList->GetItems(), Trim(FStyleEdit->GetText()));
    TFontStyles St;
    // An empty or unknown style keeps the target's bold and italic. The effects are masked out
    // here because they are handled separately below.
    if (Style < 0) St = AFont->GetStyle() * TFontStyles{fsBold, fsItalic};
    if (Style == 1 || Style == 3) St << fsItalic;
    if (Style >= 2) St << fsBold;
    if (FStrikeOut) {
      if (FStrikeOut->GetChecked()) St << fsStrikeOut;
      if (FUnderline->GetChecked()) St << fsUnderline;
      Integer Ci = FColor->GetItemIndex();
      // The "Custom" entry and an index of -1 both fall back to the font's original colour.
      AFont->SetColor(Ci >= 0 && Ci < Integer(std::size(EffectColors)) ? EffectColors[Ci].Color
                                                                       : FCustomColor);
    } else {
      // Without the effects controls, the target's strikeout and underline must be carried over,
      // since SetStyle replaces the whole set. The colour is left alone.
      St += AFont->GetStyle() * TFontStyles{fsStrikeOut, fsUnderline};
    }
    AFont->SetStyle(St);
    // Empty or non-numeric text becomes 0, which leaves the size unchanged. This matters for the
    // sample, which is updated while the user is still typing.
    Integer Size = StrToIntDef(Trim(FSizeEdit->GetText()), 0);
    if (Size > 0) AFont->SetSize(Size);
  }

 private:
  // A limit of zero or less leaves that end open. With a minimum of 10 and a maximum of 0, size 8
  // fails and 72 passes.
  bool SizeInLimits(Integer ASize) const {
    Integer Min = FDialog->GetMinFontSize(), Max = FDialog->GetMaxFontSize();
    return (Min <= 0 || ASize >= Min) && (Max <= 0 || ASize <= Max);
  }
  // The system dialog's checks, in field order; the first failing field gets the focus.
  bool Validate() {
    String Name = Trim(FNameEdit->GetText());
    // An empty name keeps the font's (fdNoFaceSel starts that way).
    if (FOptions.Contains(fdForceFontExist) && !Name.empty() &&
        FindExact(FNameList->GetItems(), Name) < 0) {
      DialogWarning("There is no font with that name.\nChoose a font from the list of fonts.");
      return Refocus(FNameEdit);
    }
    String Style = Trim(FStyleEdit->GetText());
    if (!Style.empty() && FindExact(FStyleList->GetItems(), Style) < 0) {
      DialogWarning("There is no style of that name.\nChoose a style from the list of styles.");
      return Refocus(FStyleEdit);
    }
    String SizeText = Trim(FSizeEdit->GetText());
    if (!SizeText.empty()) {
      // Text that is not a number becomes -1, so it fails the same test as zero and negative
      // sizes. Empty text was let through above and keeps the font's size.
      Integer Size = StrToIntDef(SizeText, -1);
      if (Size <= 0) {
        DialogWarning("Size must be a number.");
        return Refocus(FSizeEdit);
      }
      if (FOptions.Contains(fdLimitSize) && !SizeInLimits(Size)) {
        DialogWarning(Format("Size must be between %d and %d points.",
                             {FDialog->GetMinFontSize(), FDialog->GetMaxFontSize()}));
        return Refocus(FSizeEdit);
      }
    }
    return true;
  }
  // Selects the text so that typing replaces it. The constant false lets Validate focus the field
  // and report failure in one statement.
  bool Refocus(TEdit* AEdit) {
    AEdit->SetFocus();
    AEdit->SelectAll();
    return false;
  }
  void OkClick(TObject*) {
    // On failure the modal result stays unset, so the form remains open for a correction.
    if (Validate()) SetModalResult(mrOk);
  }
  // Writes straight into the dialog's font before calling the handler, so the handler can read the
  // new values from it. No copy is kept, so a later Cancel does not bring the earlier values back.
  void ApplyClick(TObject*) {
    if (!Validate()) return;
    Store(FDialog->GetFont());
    FDialog->GetOnApply()(FDialog, GetHandle());
  }
  // A list's choice goes into its edit; typing selects the first matching entry.
  void ListClick(TObject* Sender) {
    // The check boxes and the colour combo share this handler. They match none of the senders
    // below and go straight to the sample update.
    if (!FReady) return;
    // Keeps EditChange from searching the list again for text that was just taken from it.
    FSyncing = true;
    if (Sender == FNameList && FNameList->GetItemIndex() >= 0)
      FNameEdit->SetText(FNameList->GetItems()->Get(FNameList->GetItemIndex()));
    if (Sender == FStyleList && FStyleList->GetItemIndex() >= 0)
      FStyleEdit->SetText(FStyleList->GetItems()->Get(FStyleList->GetItemIndex()));
    if (Sender == FSizeList && FSizeList->GetItemIndex() >= 0)
      FSizeEdit->SetText(FSizeList->GetItems()->Get(FSizeList->GetItemIndex()));
    FSyncing = false;
    UpdateSample();
  }
  // Up, Down, Page Up and Page Down in a field walk its list, as in a simple combo box.
  void EditKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    if (Shift.Contains(ssAlt) || Shift.Contains(ssCtrl)) return;
    TListBox* L = Sender == FNameEdit ? FNameList : Sender == FStyleEdit ? FStyleList : FSizeList;
    TEdit* E = static_cast<TEdit*>(Sender);
    Integer Count = L->GetItems()->GetCount();
    // A page is the number of whole visible rows less one, so one row stays in view as context. A
    // 120-pixel client with 16-pixel rows gives 7 - 1 = 6. The inner max prevents division by zero
    // and the outer one guarantees some movement.
    Integer Page =
        std::max<Integer>(1, L->GetClientHeight() / std::max<Integer>(1, L->GetItemHeight()) - 1);
    Integer I = L->GetItemIndex(), Next;
    switch (Key) {
      case VK_UP:
        Next = I - 1;
        break;
      case VK_DOWN:
        Next = I + 1;
        break;
      case VK_PRIOR:
        Next = I - Page;
        break;
      case VK_NEXT:
        // With no selection the index is -1, so adding the page would land one row short; the page
        // itself is used as the target. The other keys need no such case, as the clamp below takes
        // them to row 0.
        Next = I < 0 ? Page : I + Page;
        break;
      default:
        return;
    }
    // Marks the key as handled so the edit does not also move its caret. This comes before the
    // empty-list return, so the key is swallowed there too.
    Key = 0;
    if (Count == 0) return;
    Next = std::clamp<Integer>(Next, 0, Count - 1);
    L->SetItemIndex(Next);
    L->ScrollIntoView(Next);
    FSyncing = true;
    E->SetText(L->GetItems()->Get(Next));
    FSyncing = false;
    E->SelectAll();
    UpdateSample();
  }
  void EditChange(TObject* Sender) {
    if (!FSyncing) {
      // Text without a match, including empty text, leaves the previous row selected. That is
      // harmless to the result, because Store reads the edits.
      auto Follow = [](TEdit* E, TListBox* L) {
        Integer I = FindPrefix(L->GetItems(), Trim(E->GetText()));
        if (I >= 0) L->SetItemIndex(I);
        if (I >= 0) L->ScrollIntoView(I);
      };
      if (Sender == FNameEdit) Follow(FNameEdit, FNameList);
      if (Sender == FStyleEdit) Follow(FStyleEdit, FStyleList);
      if (Sender == FSizeEdit) Follow(FSizeEdit, FSizeList);
    }
    if (FReady) UpdateSample();
  }
  // Starts from the dialog's font each time, so a field that is cleared or not yet valid shows
  // that font's value and not a leftover from the previous preview.
  void UpdateSample() {
    TFont* F = FSample->GetSampleFont();
    F->Assign(FDialog->GetFont());
    Store(F);
    FSample->Invalidate();
  }

  TFontDialog* FDialog;
  // Copied when the form is built; the size limits are read from the dialog when needed.
  TFontDialogOptions FOptions;
  TEdit* FNameEdit = nullptr;
  TEdit* FStyleEdit = nullptr;
  TEdit* FSizeEdit = nullptr;
  TListBox* FNameList = nullptr;
  TListBox* FStyleList = nullptr;
  TListBox* FSizeList = nullptr;
  // Null when fdEffects is off. The constructor and Store test this one pointer for the whole
  // group, so the three effects controls must be created together.
  TCheckBox* FStrikeOut = nullptr;
  TCheckBox* FUnderline = nullptr;
  TComboBox* FColor = nullptr;
  TFontSample* FSample = nullptr;
  // The font's colour at opening, kept even when it matches a table entry.
  TColor FCustomColor = clBlack;
  bool FReady = false;
  // True while code, not the user, is writing an edit's text.
  bool FSyncing = false;
};

DEFINE_CLASS(TFontDialogForm, "Dialogs") {}

}  // namespace

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner) { FFont = TFont::Create(); }

void TFontDialog::Destroy() {
  FreeAndNil(FFont);
  inherited::Destroy();
}

bool TFontDialog::Execute() {
  TFontDialogForm* F = TFontDialogForm::Create(nullptr, this);
  // The callback stores into the existing FFont object, so the font keeps its identity and
  // unselected parts keep their values.
  return RunForm(F, [&] { F->Store(FFont); });
}
