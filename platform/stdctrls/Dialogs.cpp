// Message dialogs, the application's exception display, the dialog form the common dialogs are
// built on, and TCommonDialog.
//
// [SECTION] Type information
// [SECTION] The dialog form
// [SECTION] Message dialogs
// [SECTION] The exception display
// [SECTION] TCommonDialog

#include "stdctrls/Dialogs.h"

#include "controls/Application.h"
#include "controls/Screen.h"
#include "stdctrls/Dialogs_p.h"

#include <algorithm>
#include <cstring>

// [SECTION] Type information ----------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TMsgDlgType, mtWarning, mtError, mtInformation, mtConfirmation, mtCustom)
DEFINE_ENUM_TYPEINFO(TMsgDlgBtn, mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll,
                     mbNoToAll, mbYesToAll, mbHelp, mbClose)
DEFINE_SET_TYPEINFO(TMsgDlgButtons, TMsgDlgBtn)

REGISTER_CLASS(TCommonDialog, "Dialogs") {
  // The default given here equals the initial value of FCtl3D in the class, as 0 below equals that
  // of FHelpContext. Change the two together, or the declared default no longer describes a new
  // dialog.
  B.Property("Ctl3D", &TCommonDialog::GetCtl3D, &TCommonDialog::SetCtl3D).Default(true);
  B.Property("HelpContext", TypeInfo(THelpContext), &TCommonDialog::GetHelpContext,
             &TCommonDialog::SetHelpContext)
      .Default(0);
  B.Property("OnClose", &TCommonDialog::GetOnClose, &TCommonDialog::SetOnClose);
  B.Property("OnShow", &TCommonDialog::GetOnShow, &TCommonDialog::SetOnShow);
}

// [SECTION] The dialog form -----------------------------------------------------------------------

DEFINE_CLASS(TDialogForm, "Dialogs") {}

TDialogForm::TDialogForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  // TextExtent measures with this font, so it is set here, before a derived or calling function
  // sizes anything by its text.
  GetFont()->SetName(DialogFontName);
  GetFont()->SetSize(DialogFontSize);
}

// Measures with the screen's device context and the form's font, so it needs no window of the
// form. A positive AWrapWidth breaks lines at words, and the result may be narrower than that
// width; 0 or less measures a single line.
TSize TDialogForm::TextExtent(const String& AText, Integer AWrapWidth, bool APrefix) {
  HDC DC = GetDC(nullptr);
  // The previous font goes back into the context before the release, as a font still selected in a
  // context cannot be deleted.
  HGDIOBJ Old = SelectObject(DC, GetFont()->GetHandle());
  RECT R = Rect(0, 0, AWrapWidth > 0 ? AWrapWidth : 0, 0);
  UINT Flags = DT_CALCRECT | (AWrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  // Without this flag "&" is taken as an accelerator mark and adds no width. Text that is shown
  // literally has to be measured with APrefix false.
  if (!APrefix) Flags |= DT_NOPREFIX;
  DrawText(DC, AText.c_str(), -1, &R, Flags);
  SelectObject(DC, Old);
  ReleaseDC(nullptr, DC);
  return TSize{R.right - R.left, R.bottom - R.top};
}

// The form owns each control made here, whatever its parent, so freeing the form frees them, and
// FindComponent and GetComponents on the form reach those inside a group box too. A null AParent
// means the form itself.
template <class T>
T* TDialogForm::Add(const char* AName, TWinControl* AParent) {
  T* C = T::Create(this);
  C->SetName(AName);
  C->SetParent(AParent ? AParent : this);
  return C;
}

TLabel* TDialogForm::AddLabel(const char* AName, const String& ACaption, Integer ALeft,
                              Integer ATop, TWinControl* AFocus, TWinControl* AParent) {
  TLabel* L = Add<TLabel>(AName, AParent);
  L->SetCaption(ACaption);
  L->SetLeft(ALeft);
  L->SetTop(ATop);
  if (AFocus) L->SetFocusControl(AFocus);
  return L;
}

// AResult is what ShowModal returns when this button closes the form; mrNone makes a button that
// leaves the form open. ABounds is relative to AParent, or to the form when that is null.
TButton* TDialogForm::AddButton(const char* AName, const String& ACaption, TRect ABounds,
                                TModalResult AResult, TWinControl* AParent) {
  TButton* B = Add<TButton>(AName, AParent);
  B->SetCaption(ACaption);
  B->SetBoundsRect(ABounds);
  B->SetModalResult(AResult);
  return B;
}

TEdit* TDialogForm::AddEdit(const char* AName, TRect ABounds, TWinControl* AParent) {
  TEdit* E = Add<TEdit>(AName, AParent);
  E->SetBoundsRect(ABounds);
  // The field starts empty, whatever text creating and naming it may have left there.
  E->SetText("");
  return E;
}

TListBox* TDialogForm::AddListBox(const char* AName, TRect ABounds, TWinControl* AParent) {
  TListBox* L = Add<TListBox>(AName, AParent);
  L->SetBoundsRect(ABounds);
  return L;
}

TComboBox* TDialogForm::AddComboBox(const char* AName, TRect ABounds, TComboBoxStyle AStyle,
                                    TWinControl* AParent) {
  TComboBox* C = Add<TComboBox>(AName, AParent);
  C->SetStyle(AStyle);
  C->SetBoundsRect(ABounds);
  return C;
}

TCheckBox* TDialogForm::AddCheckBox(const char* AName, const String& ACaption, TRect ABounds,
                                    TWinControl* AParent) {
  TCheckBox* C = Add<TCheckBox>(AName, AParent);
  C->SetCaption(ACaption);
  C->SetBoundsRect(ABounds);
  return C;
}

// The group box sits directly on the form; pass it as AParent to the other Add methods to put
// controls inside it.
TGroupBox* TDialogForm::AddGroupBox(const char* AName, const String& ACaption, TRect ABounds) {
  TGroupBox* G = Add<TGroupBox>(AName, nullptr);
  G->SetCaption(ACaption);
  G->SetBoundsRect(ABounds);
  return G;
}

// Fills the client area in two bands and leaves the inherited painting until last, so that it
// comes out on top. With a client height of 119 and a FooterHeight of 47, the content fills rows 0
// to 71 and the footer starts at 72. A FooterHeight of 0 gives the whole area to ContentColor.
void TDialogForm::Paint() {
  TCanvas* C = GetCanvas();
  TRect R = GetClientRect();
  TRect Content = R;
  Content.bottom -= FooterHeight;
  C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(ContentColor);
  C->FillRect(Content);
  if (FooterHeight > 0) {
    TRect Footer = R;
    Footer.top = Content.bottom;
    C->GetBrush()->SetColor(clBtnFace);
    C->FillRect(Footer);
    // The thin line current message boxes draw between the text and the buttons.
    C->GetPen()->SetColor(RGB(223, 223, 223));
    C->MoveTo(0, Footer.top);
    // LineTo leaves out its end point, so ending at R.right still draws the last pixel column.
    C->LineTo(R.right, Footer.top);
  }
  inherited::Paint();
}

void TDialogForm::DoShow() {
  // A control that cannot take the focus is passed over, which leaves the active control as it
  // was.
  if (FInitialFocus && FInitialFocus->CanFocus()) SetActiveControl(FInitialFocus);
  inherited::DoShow();
}

void DialogWarning(const String& AMsg) { MessageDlg(AMsg, mtWarning, {mbOK}, 0); }

// [SECTION] Message dialogs -----------------------------------------------------------------------

namespace {

// The table below is indexed directly by TMsgDlgBtn, so a new button needs its row at the same
// position as its enum value. Name becomes the component's name, and the "&" in Caption marks the
// accelerator.
struct TButtonInfo {
  const char* Name;
  const char* Caption;
  TModalResult Result;
};

// In TMsgDlgBtn order, as the framework names and captions them.
constexpr TButtonInfo ButtonInfos[] = {{"Yes", "&Yes", mrYes},
                                       {"No", "&No", mrNo},
                                       {"OK", "OK", mrOk},
                                       {"Cancel", "Cancel", mrCancel},
                                       {"Abort", "&Abort", mrAbort},
                                       {"Retry", "&Retry", mrRetry},
                                       {"Ignore", "&Ignore", mrIgnore},
                                       {"All", "&All", mrAll},
                                       {"NoToAll", "N&o to All", mrNoToAll},
                                       {"YesToAll", "Yes to &All", mrYesToAll},
                                       {"Help", "&Help", mrNone},
                                       {"Close", "&Close", mrClose}};

// The icon of a message dialog, drawn in the flat style of current desktops: a red disc with a
// cross, a yellow triangle with "!", a blue disc with "i" or "?".
class TMsgDlgIcon : public TGraphicControl {
  DECLARE_CLASS(TMsgDlgIcon, TGraphicControl)
 public:
  // The offsets in Paint are fixed pixels made for this 32 by 32 size, which CreateMessageDialog
  // uses as well.
  explicit TMsgDlgIcon(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 32, 32); }
  TMsgDlgType IconType = mtInformation;

 protected:
  // The shapes are filled with a clear pen and so have no outline. The error icon draws its cross
  // with lines and returns early; the warning, information and confirmation icons go on to the
  // shared glyph code at the end.
  void Paint() override {
    TCanvas* C = GetCanvas();
    TRect R = GetClientRect();
    C->GetPen()->SetStyle(psClear);
    C->GetBrush()->SetStyle(bsSolid);
    String Glyph;
    TColor GlyphColor = clWhite;
    switch (IconType) {
      case mtError:
        C->GetBrush()->SetColor(RGB(232, 17, 35));
        C->Ellipse(R);
        C->GetPen()->SetStyle(psSolid);
        C->GetPen()->SetColor(clWhite);
        C->GetPen()->SetWidth(3);
        // LineTo omits its end point, hence the uneven offsets: in a 32 pixel box the strokes go
        // from 10 towards 22 and from 21 towards 9, so both cover columns 10 to 21.
        C->MoveTo(R.left + 10, R.top + 10);
        C->LineTo(R.right - 10, R.bottom - 10);
        C->MoveTo(R.right - 11, R.top + 10);
        C->LineTo(R.left + 9, R.bottom - 10);
        C->GetPen()->SetWidth(1);
        return;
      case mtWarning:
        C->GetBrush()->SetColor(RGB(255, 185, 0));
        C->Polygon({Point(R.left + 16, R.top + 1), Point(R.right - 1, R.bottom - 3),
                    Point(R.left, R.bottom - 3)});
        Glyph = "!";
        GlyphColor = clBlack;
        break;
      case mtInformation:
      case mtConfirmation:
        C->GetBrush()->SetColor(RGB(0, 120, 215));
        C->Ellipse(R);
        Glyph = IconType == mtInformation ? "i" : "?";
        break;
      case mtCustom:
        return;
    }
    C->GetPen()->SetStyle(psSolid);
    // With a clear brush the glyph's text leaves the coloured shape behind it visible.
    C->GetBrush()->SetStyle(bsClear);
    C->GetFont()->SetName("Segoe UI");
    // A negative height asks for the height of the characters, without the internal leading of the
    // font's cell.
    C->GetFont()->SetHeight(-20);
    C->GetFont()->SetStyle(TFontStyles{fsBold});
    C->GetFont()->SetColor(GlyphColor);
    TRect T = R;
    // Lowering the top by 6 moves the centred "!" down by 3, into the wider part of the triangle.
    if (IconType == mtWarning) T.top += 6;
    C->TextRect(T, Glyph, TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine});
  }
};

DEFINE_CLASS(TMsgDlgIcon, "Dialogs") {}

// The message form: Ctrl+C copies the caption, the text and the buttons as plain text, in the
// layout desktop message boxes use, so a user can paste an error into a report.
class TMessageForm : public TDialogForm {
  DECLARE_CLASS(TMessageForm, TDialogForm)
 public:
  using TDialogForm::TDialogForm;

  // Builds four rules with the caption, the text and the buttons between them. The buttons come in
  // the order they were created, which is their order on screen; a Yes and No box gives "Yes   No
  // ".
  String CopyText() {
    const char* Line = "---------------------------\r\n";
    String Buttons;
    for (Integer I = 0; I < GetComponentCount(); ++I)
      if (auto* B = dynamic_cast<TButton*>(GetComponents(I))) {
        String C = B->GetCaption();
        String Plain;
        for (size_t J = 0; J < C.size(); ++J) {
          // Skips the mark and keeps the character after it: "N&o to All" becomes "No to All" and
          // "&&" becomes "&". A lone "&" at the end is kept, as nothing follows it.
          if (C[J] == '&' && J + 1 < C.size()) ++J;
          Plain += C[J];
        }
        Buttons += Plain + "   ";
      }
    String Msg;
    if (auto* M = dynamic_cast<TLabel*>(FindComponent("Message"))) Msg = M->GetCaption();
    return String(Line) + GetCaption() + "\r\n" + Line + Msg + "\r\n" + Line + Buttons + "\r\n" +
           Line;
  }

 protected:
  // Before the focused button sees the key, so the copy works wherever the focus is.
  bool IsShortCut(TWMKey& AMessage) override {
    // The code is a virtual key, which for letters is the capital, so 'C' matches whatever the
    // state of Caps Lock. The shift state must be exactly Ctrl: Ctrl+Shift+C goes on to the
    // inherited handling.
    Word Key = AMessage.CharCode();
    if ((Key == 'C' || Key == VK_INSERT) &&
        KeyDataToShiftState(AMessage.KeyData()) == TShiftState{ssCtrl}) {
      PutText(CopyText());
      return true;
    }
    return inherited::IsShortCut(AMessage);
  }

 private:
  void PutText(const String& AText) {
    // Another window may hold the clipboard open; the copy is then dropped without a message.
    if (!OpenClipboard(GetHandle())) return;
    // Emptying the clipboard also makes this window its owner, so it has to come before
    // SetClipboardData.
    EmptyClipboard();
    // CF_TEXT needs the terminating null, hence the extra byte, and the clipboard takes movable
    // memory.
    if (HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE, AText.size() + 1)) {
      std::memcpy(GlobalLock(H), AText.c_str(), AText.size() + 1);
      GlobalUnlock(H);
      // Once SetClipboardData succeeds the system owns the block and it must not be freed here;
      // after a failure it is still ours.
      if (!SetClipboardData(CF_TEXT, H)) GlobalFree(H);
    }
    CloseClipboard();
  }
};

DEFINE_CLASS(TMessageForm, "Dialogs") {}

}  // namespace

String MsgDlgButtonCaption(TMsgDlgBtn AButton) { return ButtonInfos[AButton].Caption; }
TModalResult MsgDlgButtonResult(TMsgDlgBtn AButton) { return ButtonInfos[AButton].Result; }

String MsgDlgCaption(TMsgDlgType AType) {
  switch (AType) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirm";
    case mtCustom:
      break;
  }
  return Application->GetTitle();
}

TForm* CreateMessageDialog(const String& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons) {
  // Abort, Retry and Ignore together give Retry. If the choice is not among AButtons, as with
  // Cancel alone, no button is marked as default and the first one gets the focus.
  TMsgDlgBtn Default = AButtons.Contains(mbOK) ? mbOK : AButtons.Contains(mbYes) ? mbYes : mbRetry;
  return CreateMessageDialog(AMsg, ADlgType, AButtons, Default);
}

TForm* CreateMessageDialog(const String& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
                           TMsgDlgBtn ADefaultButton) {
  // Measures of current message boxes at 96 dpi.
  constexpr Integer Margin = 24, IconSize = 32, IconGap = 12, MaxTextWidth = 440;
  constexpr Integer ButtonHeight = 25, ButtonGap = 8, FooterPad = 11, MinButtonWidth = 75;

  // The form has no owner, so the caller must free it. Until it is returned, the handler at the
  // end frees it with the controls it owns.
  TMessageForm* F = TMessageForm::Create(nullptr);
  try {
    F->SetName("");
    F->SetCaption(MsgDlgCaption(ADlgType));
    F->ContentColor = clWindow;

    // An "&" in the message counts as a visible character, in step with SetShowAccelChar(false) on
    // the label below.
    TSize Text = F->TextExtent(AMsg, MaxTextWidth, false);
    Integer TextLeft = Margin;
    Integer ContentHeight = Text.cy;
    if (ADlgType != mtCustom) {
      TMsgDlgIcon* Icon = TMsgDlgIcon::Create(F);
      Icon->SetName("Image");
      Icon->IconType = ADlgType;
      Icon->SetParent(F);
      // The icon starts 4 pixels above the margin and counts as 8 less in height. It spans 20 to
      // 52, so its middle, 36, is that of the smallest content, 24 to 48. The text moves right to
      // 24 + 32 + 12 = 68.
      Icon->SetBounds(Margin, Margin - 4, IconSize, IconSize);
      TextLeft += IconSize + IconGap;
      ContentHeight = std::max<Integer>(ContentHeight, IconSize - 8);
    }
    TLabel* Message = TLabel::Create(F);
    Message->SetName("Message");
    Message->SetParent(F);
    Message->SetShowAccelChar(false);
    Message->SetWordWrap(true);
    Message->SetAutoSize(false);
    Message->SetCaption(AMsg);
    // A single line sits level with the middle of the icon.
    Integer TextTop = Margin + std::max<Integer>(0, (ContentHeight - Text.cy) / 2);
    Message->SetBounds(TextLeft, TextTop, Text.cx + 1, Text.cy);

    // The buttons, in the framework's order, right-aligned in the footer.
    std::vector<TMsgDlgBtn> Buttons;
    // Walking the enum fixes the order, however the set was written. It relies on mbYes being the
    // first value and mbClose the last.
    for (Integer B = mbYes; B <= mbClose; ++B)
      if (AButtons.Contains(static_cast<TMsgDlgBtn>(B))) Buttons.push_back(TMsgDlgBtn(B));
    std::vector<Integer> Widths;
    Integer ButtonsWidth = 0;
    for (TMsgDlgBtn B : Buttons) {
      Integer W = std::max<Integer>(MinButtonWidth, F->TextExtent(MsgDlgButtonCaption(B)).cx + 24);
      Widths.push_back(W);
      // Each button adds a gap and the last gap is taken off after the loop: two buttons of 75
      // make 75 + 8 + 75 = 158.
      ButtonsWidth += W + ButtonGap;
    }
    if (!Buttons.empty()) ButtonsWidth -= ButtonGap;

    Integer FooterHeight = Buttons.empty() ? 0 : ButtonHeight + 2 * FooterPad;
    // The widest of the text, the row of buttons and 200 decides. Three buttons of 75 need 241 +
    // 22 = 263, so they widen a box with a short text.
    Integer ClientW =
        std::max<Integer>({TextLeft + Text.cx + Margin, ButtonsWidth + 2 * FooterPad, 200});
    Integer ClientH = Margin + ContentHeight + Margin + FooterHeight;
    F->FooterHeight = FooterHeight;
    F->SetClientWidth(ClientW);
    F->SetClientHeight(ClientH);

    TMsgDlgBtn Cancel = AButtons.Contains(mbCancel) ? mbCancel
                        : AButtons.Contains(mbNo)   ? mbNo
                                                    : mbOK;
    // The row ends FooterPad before the right edge: with a client width of 263 and buttons taking
    // 241, the first starts at 11.
    Integer X = ClientW - FooterPad - ButtonsWidth;
    TButton* First = nullptr;
    for (size_t I = 0; I < Buttons.size(); ++I) {
      TMsgDlgBtn B = Buttons[I];
      TButton* Button =
          F->AddButton(ButtonInfos[B].Name, MsgDlgButtonCaption(B),
                       Bounds(X, ClientH - FooterPad - ButtonHeight, Widths[I], ButtonHeight),
                       ButtonInfos[B].Result);
      Button->SetTabOrder(static_cast<TTabOrder>(I));
      if (!First) First = Button;
      // The default button answers Enter and also gets the initial focus, which DoShow applies
      // when the form appears.
      if (B == ADefaultButton) {
        Button->SetDefault(true);
        F->SetInitialFocus(Button);
      }
      if (B == Cancel) Button->SetCancel(true);
      X += Widths[I] + ButtonGap;
    }
    // Reached without a focus when ADefaultButton is not in the set. With no buttons at all, First
    // is null and the form keeps no initial focus.
    if (!F->GetInitialFocus() && First) F->SetInitialFocus(First);
  } catch (...) {
    F->Free();
    throw;
  }
  return F;
}

namespace {

// Takes over AForm and frees it whether ShowModal returns or throws, so callers must not touch the
// form afterwards. With both coordinates negative the form keeps the centred position set by its
// constructor.
Integer RunMessageDialog(TForm* AForm, THelpContext AHelpCtx, Integer AX, Integer AY) {
  AForm->SetHelpContext(AHelpCtx);
  if (AX >= 0 || AY >= 0) {
    // The centred position would override the bounds set below.
    AForm->SetPosition(poDesigned);
    TRect R = AForm->GetBoundsRect();
    TRect Work = Screen->GetWorkAreaRect();
    // Only the negative axis is centred in the work area: a form 400 wide in one from 0 to 1920
    // gets AX = 760, while a given AY stays as passed.
    if (AX < 0) AX = Work.left + (Work.Width() - R.Width()) / 2;
    if (AY < 0) AY = Work.top + (Work.Height() - R.Height()) / 2;
    AForm->SetBounds(AX, AY, R.Width(), R.Height());
  }
  Integer Result;
  try {
    Result = AForm->ShowModal();
  } catch (...) {
    AForm->Free();
    throw;
  }
  AForm->Free();
  return Result;
}

}  // namespace

Integer MessageDlg(const String& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
                   Integer AHelpCtx) {
  return RunMessageDialog(CreateMessageDialog(AMsg, ADlgType, AButtons), AHelpCtx, -1, -1);
}

Integer MessageDlg(const String& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
                   Integer AHelpCtx, TMsgDlgBtn ADefaultButton) {
  return RunMessageDialog(CreateMessageDialog(AMsg, ADlgType, AButtons, ADefaultButton), AHelpCtx,
                          -1, -1);
}

Integer MessageDlgPos(const String& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
                      Integer AHelpCtx, Integer AX, Integer AY) {
  return RunMessageDialog(CreateMessageDialog(AMsg, ADlgType, AButtons), AHelpCtx, AX, AY);
}

void ShowMessage(const String& AMsg) { ShowMessagePos(AMsg, -1, -1); }

void ShowMessageFmt(const String& AMsg, std::initializer_list<TVarRec> AParams) {
  // The text is complete before it reaches the dialog, so a "%" that comes from a parameter is not
  // formatted again.
  ShowMessage(Format(AMsg, AParams));
}

void ShowMessagePos(const String& AMsg, Integer AX, Integer AY) {
  // mtCustom is what leaves out the icon and puts the application's title in the caption. OK is
  // the sole button, so the result tells nothing and is dropped.
  MessageDlgPos(AMsg, mtCustom, {mbOK}, 0, AX, AY);
}

// [SECTION] The exception display -----------------------------------------------------------------

void ShowExceptionMessageDialog(const Exception& E) {
  // An empty message stays empty: the test comes first because back() is undefined on an empty
  // string.
  String Text = E.Message();
  // The framework adds the full stop its messages leave off ("Invalid property value").
  if (!Text.empty() && Text.back() != '.' && Text.back() != '!' && Text.back() != '?') Text += ".";
  MessageDlg(Text, mtError, {mbOK}, 0);
}

namespace {

// The display pointer of the controls layer is constant-initialised (nil), so setting it from
// this unit's dynamic initialisation is safe in any order of the units' initialisers.
const bool GExceptionDisplayInstalled = [] {
  // The constant matters only for its initialiser, which runs this call once at start-up.
  TApplication::SetExceptionDisplay(&ShowExceptionMessageDialog);
  return true;
}();

}  // namespace

// [SECTION] TCommonDialog -------------------------------------------------------------------------

bool TCommonDialog::RunForm(TForm* AForm, const std::function<void()>& AAccept) {
  // Set before DoShow so that an OnShow handler can reach the form through GetForm. RunForm owns
  // AForm from here on and frees it on every path.
  FForm = AForm;
  TModalResult Result = mrNone;
  try {
    DoShow();
    Result = AForm->ShowModal();
    // The results are taken while the form still lives.
    if (Result == mrOk && AAccept) AAccept();
    // Runs after a cancelled dialog too, and after AAccept, so an OnClose handler sees the
    // accepted results and can still use the form.
    DoClose();
    FForm = nullptr;
  } catch (...) {
    // An exception from a handler, the form or AAccept ends up here. The pointer is cleared before
    // the form is freed, so GetForm does not return a dead form.
    FForm = nullptr;
    AForm->Free();
    throw;
  }
  AForm->Free();
  return Result == mrOk;
}
