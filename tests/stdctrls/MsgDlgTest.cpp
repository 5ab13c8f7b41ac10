// Message dialogs: their buttons, captions, keyboard and mouse, their size, and the application's
// exception display.

#include "DialogTestSupport.h"

#include "controls/Screen.h"

using namespace dialogs_test;

namespace {

// One button set: the buttons in order (names), what Enter and Escape give (0: the dialog stays).
struct TButtonSetCase {
  TMsgDlgButtons Buttons;
  // Component names in the form's component order with one space between, as ButtonNames builds
  // them.
  const char* Names;
  TModalResult Enter;
  TModalResult Escape;
};

// Escape takes Cancel when there is one, else No, else OK. Abort/Retry/Ignore and a lone Close
// have none of these, so the dialog stays open. Enter takes the first button except in
// Abort/Retry/Ignore, where it takes Retry.
const TButtonSetCase ButtonSetCases[] = {
    {{mbOK}, "OK", mrOk, mrOk},
    {mbOKCancel, "OK Cancel", mrOk, mrCancel},
    {mbYesNo, "Yes No", mrYes, mrNo},
    {mbYesNoCancel, "Yes No Cancel", mrYes, mrCancel},
    {mbYesAllNoAllCancel, "Yes No Cancel NoToAll YesToAll", mrYes, mrCancel},
    {mbAbortRetryIgnore, "Abort Retry Ignore", mrRetry, mrNone},
    {{mbClose}, "Close", mrClose, mrNone},
    {{mbOK, mbHelp}, "OK Help", mrOk, mrOk},
};

// Walks the form's components in order and keeps the TButtons, so the icon and the text label drop
// out.
String ButtonNames(TForm* AForm) {
  String Names;
  for (Integer I = 0; I < AForm->GetComponentCount(); ++I)
    if (auto* B = dynamic_cast<TButton*>(AForm->GetComponents(I)))
      Names += (Names.empty() ? "" : " ") + B->GetName();
  return Names;
}

// Shows the dialog, presses AKey; when the dialog stays open, closes it with its window's close
// box. Returns the result and whether it stayed.
TModalResult RunWithKey(TForm* AForm, BYTE AKey, bool& AStayed) {
  TStepGuard Guard;
  AStayed = false;
  // ShowModal does not return until the dialog closes, so what is to happen inside it is queued
  // beforehand as steps.
  TestScreen().PushStep([&] { TestKey(AKey); });
  // Runs when the key left the dialog open. Without it ShowModal would not return.
  TestScreen().PushStep([&] {
    AStayed = true;
    PostMessage(AForm->GetHandle(), WM_CLOSE, 0, 0);
  });
  TModalResult R = AForm->ShowModal();
  // The key closed the dialog, so the second step is still queued. Left there, it could run in a
  // later dialog and use AStayed and AForm after this call has ended.
  if (!AStayed) TestScreen().ClearSteps();
  return R;
}

TEST(MsgDlgTest, EachButtonSetHasItsButtonsInOrderAndEnterAndEscapeGiveTheFrameworksResults) {
  for (const TButtonSetCase& C : ButtonSetCases) {
    SCOPED_TRACE(C.Names);
    for (BYTE Key : {BYTE(VK_RETURN), BYTE(VK_ESCAPE)}) {
      TForm* F = CreateMessageDialog("Save changes?", mtConfirmation, C.Buttons);
      EXPECT_EQ(ButtonNames(F), C.Names);
      bool Stayed = false;
      TModalResult R = RunWithKey(F, Key, Stayed);
      TModalResult Expected = Key == VK_RETURN ? C.Enter : C.Escape;
      if (Expected == mrNone) {
        EXPECT_TRUE(Stayed) << "key " << int(Key);
        // The close box gives mrCancel, although neither of the sets that get here has a Cancel
        // button.
        EXPECT_EQ(R, mrCancel);
      } else {
        EXPECT_FALSE(Stayed) << "key " << int(Key);
        EXPECT_EQ(R, Expected) << "key " << int(Key);
      }
      F->Free();
    }
  }
}

TEST(MsgDlgTest, ButtonsCarryTheFrameworksCaptionsAndAClickGivesTheirResult) {
  struct TCase {
    TMsgDlgBtn Button;
    const char* Name;
    const char* Caption;
    TModalResult Result;
  };
  const TCase Cases[] = {
      {mbYes, "Yes", "&Yes", mrYes},
      {mbNo, "No", "&No", mrNo},
      {mbOK, "OK", "OK", mrOk},
      {mbCancel, "Cancel", "Cancel", mrCancel},
      {mbAbort, "Abort", "&Abort", mrAbort},
      {mbRetry, "Retry", "&Retry", mrRetry},
      {mbIgnore, "Ignore", "&Ignore", mrIgnore},
      {mbAll, "All", "&All", mrAll},
      {mbNoToAll, "NoToAll", "N&o to All", mrNoToAll},
      {mbYesToAll, "YesToAll", "Yes to &All", mrYesToAll},
      {mbClose, "Close", "&Close", mrClose},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TStepGuard Guard;
    // Help goes with each button, so the first step can click it and the second can check that the
    // dialog is still open.
    TForm* F = CreateMessageDialog("Text", mtInformation, {C.Button, mbHelp});
    auto* B = dynamic_cast<TButton*>(F->FindComponent(C.Name));
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->GetCaption(), C.Caption);
    // The function must give the same text as the button on the form, including the "&".
    EXPECT_EQ(MsgDlgButtonCaption(C.Button), C.Caption);
    TestScreen().PushStep([&] { ClickControl(DialogControl<TButton>("Help")); });
    TestScreen().PushStep([&] {
      // Help closes nothing.
      EXPECT_EQ(ActiveDialog(), F);
      ClickControl(DialogControl<TButton>(C.Name));
    });
    EXPECT_EQ(F->ShowModal(), C.Result);
    F->Free();
  }
}

TEST(MsgDlgTest, AcceleratorsPressTheirButtons) {
  struct TCase {
    BYTE Key;
    TModalResult Result;
  };
  // The letters are those after the "&" in the captions: "&No" and "N&o to All" take N and O,
  // "&Yes" and "Yes to &All" take Y and A. Capital letters are also their own virtual key codes.
  for (TCase C :
       {TCase{'N', mrNo}, TCase{'Y', mrYes}, TCase{'O', mrNoToAll}, TCase{'A', mrYesToAll}}) {
    SCOPED_TRACE(char(C.Key));
    TStepGuard Guard;
    TestScreen().PushStep([&] { TestKey(C.Key, {VK_MENU}); });
    EXPECT_EQ(MessageDlg("Replace all?", mtConfirmation, mbYesAllNoAllCancel, 0), C.Result);
  }
}

TEST(MsgDlgTest, CaptionsAndIconsFollowTheType) {
  // mtCustom has no caption of its own and falls back on this title.
  Application->SetTitle("Formwright Test");
  struct TCase {
    TMsgDlgType Type;
    const char* Caption;
    bool Icon;
  };
  for (TCase C : {TCase{mtWarning, "Warning", true}, TCase{mtError, "Error", true},
                  TCase{mtInformation, "Information", true}, TCase{mtConfirmation, "Confirm", true},
                  TCase{mtCustom, "Formwright Test", false}}) {
    TForm* F = CreateMessageDialog("Text", C.Type, {mbOK});
    EXPECT_EQ(F->GetCaption(), C.Caption);
    EXPECT_EQ(F->FindComponent("Image") != nullptr, C.Icon) << C.Caption;
    auto* Message = dynamic_cast<TLabel*>(F->FindComponent("Message"));
    ASSERT_NE(Message, nullptr);
    EXPECT_EQ(Message->GetCaption(), "Text");
    F->Free();
  }
}

TEST(MsgDlgTest, TheSizeFollowsTheTextAndLongTextWraps) {
  TForm* Short = CreateMessageDialog("Done.", mtInformation, {mbOK});
  // The 60 letters have no space to break at, so they widen the form; the breaks in the next text
  // make it higher.
  TForm* Wide = CreateMessageDialog(String(60, 'W').append(" end"), mtInformation, {mbOK});
  TForm* Tall = CreateMessageDialog("One\nTwo\nThree\nFour", mtInformation, {mbOK});
  String Long;
  for (int I = 0; I < 60; ++I) Long += "word ";
  TForm* Wrapped = CreateMessageDialog(Long, mtInformation, {mbOK});
  EXPECT_GT(Wide->GetClientWidth(), Short->GetClientWidth());
  EXPECT_GT(Tall->GetClientHeight(), Short->GetClientHeight());
  // A long paragraph wraps at a readable width instead of running across the screen.
  EXPECT_LT(Wrapped->GetClientWidth(), 600);
  // Tall has four lines, so the 300 characters of Long must have wrapped into more than that.
  EXPECT_GT(Wrapped->GetClientHeight(), Tall->GetClientHeight());
  for (TForm* F : {Short, Wide, Tall, Wrapped}) {
    auto* Message = static_cast<TControl*>(F->FindComponent("Message"));
    auto* Ok = static_cast<TControl*>(F->FindComponent("OK"));
    // The text and the button lie inside the client area, the button below the text.
    EXPECT_LE(Message->GetLeft() + Message->GetWidth(), F->GetClientWidth());
    EXPECT_LE(Ok->GetTop() + Ok->GetHeight(), F->GetClientHeight());
    EXPECT_GE(Ok->GetTop(), Message->GetTop() + Message->GetHeight());
    F->Free();
  }
}

TEST(MsgDlgTest, ADefaultButtonArgumentTakesEnterAndShowMessageIsAnOkBoxWithTheTitle) {
  TStepGuard Guard;
  TestScreen().PushStep([&] { TestKey(VK_RETURN); });
  // On Enter mbYesNo gives Yes by itself; the last argument moves the default to No.
  EXPECT_EQ(MessageDlg("Delete?", mtWarning, mbYesNo, 0, mbNo), mrNo);

  Application->SetTitle("My Program");
  String Caption, Buttons;
  // Caption and buttons are read while the dialog is open, as it is gone when ShowMessage returns.
  // Space then presses the focused OK.
  TestScreen().PushStep([&] {
    Caption = ActiveDialog()->GetCaption();
    Buttons = ButtonNames(static_cast<TForm*>(ActiveDialog()));
    TestKey(VK_SPACE);
  });
  ShowMessage("Hello");
  EXPECT_EQ(Caption, "My Program");
  EXPECT_EQ(Buttons, "OK");
}

TEST(MsgDlgTest, APositionPlacesTheDialogAndMinusOneCentresThatAxis) {
  struct TCase {
    Integer X, Y;
  };
  for (TCase C : {TCase{100, 50}, TCase{-1, 80}, TCase{120, -1}, TCase{-1, -1}}) {
    SCOPED_TRACE(std::to_string(C.X) + "," + std::to_string(C.Y));
    TStepGuard Guard;
    TRect Bounds{};
    TestScreen().PushStep([&] {
      Bounds = ActiveDialog()->GetBoundsRect();
      TestKey(VK_RETURN);
    });
    ShowMessagePos("Placed", C.X, C.Y);
    TRect Work = Screen->GetWorkAreaRect();
    // Half of what the dialog leaves free in the work area: a dialog 300 wide in an area 1000 wide
    // starts 350 from its left edge.
    Integer CentreX = Work.left + (Work.Width() - Bounds.Width()) / 2;
    Integer CentreY = Work.top + (Work.Height() - Bounds.Height()) / 2;
    // The axes are independent: for (-1, 80) the left is centred and the top is 80.
    EXPECT_EQ(Bounds.left, C.X >= 0 ? C.X : CentreX);
    EXPECT_EQ(Bounds.top, C.Y >= 0 ? C.Y : CentreY);
  }
}

TEST(MsgDlgTest, TheExceptionDisplayShowsTheMessageInAnErrorDialog) {
  EXPECT_EQ(TApplication::GetExceptionDisplay(), &ShowExceptionMessageDialog);
  struct TCase {
    const char* Raised;
    const char* Shown;
  };
  // A period is added where the message has none, and not doubled where it has one.
  for (TCase C : {TCase{"Invalid property value", "Invalid property value."},
                  TCase{"Already ends.", "Already ends."}}) {
    TStepGuard Guard;
    String Caption, Text;
    TestScreen().PushStep([&] {
      Caption = ActiveDialog()->GetCaption();
      if (auto* M = DialogControl<TLabel>("Message")) Text = M->GetCaption();
      EXPECT_NE(DialogControl<TControl>("Image"), nullptr);
      SaveDialogPicture("look-dialog-error.png");
      ClickControl(DialogControl<TButton>("OK"));
    });
    try {
      throw EConvertError(C.Raised);
    } catch (const Exception&) {
      // The exception is not passed, so the call has to be made inside the catch block, where it
      // is still the current one.
      Application->HandleException(nullptr);
    }
    EXPECT_EQ(Caption, "Error");
    EXPECT_EQ(Text, C.Shown);
  }
}

TEST(MsgDlgTest, CtrlCCopiesCaptionTextAndButtonsAsPlainText) {
  TStepGuard Guard;
  TestScreen().PushStep([&] { TestKey('C', {VK_CONTROL}); });
  String Copied;
  TestScreen().PushStep([&] {
    if (OpenClipboard(nullptr)) {
      if (HANDLE H = GetClipboardData(CF_TEXT)) {
        // The clipboard owns H, so the text is copied while H is locked and H is not freed.
        Copied = static_cast<const char*>(GlobalLock(H));
        GlobalUnlock(H);
      }
      // Leaves no text behind for later tests to find.
      EmptyClipboard();
      CloseClipboard();
    }
    // The copy left the dialog open.
    EXPECT_NE(ActiveDialog(), nullptr);
    TestKey(VK_ESCAPE);
  });
  EXPECT_EQ(MessageDlg("Delete \"Button1\"?", mtConfirmation, mbYesNoCancel, 0), mrCancel);
  const char* Line = "---------------------------\r\n";
  // The captions come without their "&", and three spaces follow each of them, the last one too.
  EXPECT_EQ(Copied, String(Line) + "Confirm\r\n" + Line + "Delete \"Button1\"?\r\n" + Line +
                        "Yes   No   Cancel   \r\n" + Line);
}

TEST(MsgDlgTest, LooksLikeACurrentMessageBox) {
  TStepGuard Guard;
  TWinPicture Picture;
  TestScreen().PushStep([&] {
    TCustomForm* F = ActiveDialog();
    // Taken in the step, because the window is gone once MessageDlg returns.
    Picture = TestScreen().CaptureClient(F->GetHandle());
    SaveDialogPicture("look-dialog-message.png");
    TestKey(VK_ESCAPE);
  });
  MessageDlg("Save changes to \"Form1\" before closing?", mtConfirmation, mbYesNoCancel, 0);
  // Stops here on an empty picture, since pixels are read from it next.
  ASSERT_FALSE(Picture.Empty());
  // White above, the button face in the band at the bottom.
  EXPECT_EQ(Picture.Pixel(Picture.Width - 3, 3), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(Picture.Pixel(3, Picture.Height - 3), GetSysColor(COLOR_BTNFACE));
}

}  // namespace
