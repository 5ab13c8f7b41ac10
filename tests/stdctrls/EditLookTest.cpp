// How the text controls look: a form of labels, edits and a memo in their states, captured as a
// picture for people to look at, with the pixels that matter checked.

#include "EditTestSupport.h"

using namespace text_test;

namespace {

class EditLookTest : public TextControlTest {};

COLORREF Sys(int AIndex) { return GetSysColor(AIndex); }

// The colour a point of a control shows, in the control's client coordinates.
COLORREF PixelOf(const TWinPicture& APicture, HWND AForm, TControl* AControl, POINT AClient) {
  POINT S = AControl->ClientToScreen(AClient);
  RECT W;
  GetWindowRect(AForm, &W);
  return APicture.Pixel(S.x - W.left, S.y - W.top);
}

TEST_F(EditLookTest, TheTextControlsLookLikeADesktopProgram) {
  Form->SetCaption("Text controls");
  Form->SetBounds(100, 100, 460, 330);
  auto AddLabel = [&](Integer ATop, const char* ACaption) {
    TLabel* L = Make<TLabel>(12, ATop + 3);
    L->SetCaption(ACaption);
    return L;
  };
  AddLabel(12, "&Name:");
  TEdit* Name = Make<TEdit>(100, 12);
  Name->SetWidth(200);
  Name->SetText("Formwright designer");
  AddLabel(42, "Search:");
  TEdit* Hint = Make<TEdit>(100, 42);
  Hint->SetWidth(200);
  Hint->SetTextHint("Type to search");
  AddLabel(72, "Password:");
  TEdit* Password = Make<TEdit>(100, 72);
  Password->SetWidth(200);
  Password->SetPasswordChar(u'\x25CF');
  Password->SetText("secret");
  AddLabel(102, "Read-only:");
  TEdit* ReadOnly = Make<TEdit>(100, 102);
  ReadOnly->SetWidth(200);
  ReadOnly->SetReadOnly(true);
  ReadOnly->SetText("Cannot change this");
  AddLabel(132, "Disabled:");
  TEdit* Disabled = Make<TEdit>(100, 132);
  Disabled->SetWidth(200);
  Disabled->SetText("Not available");
  Disabled->SetEnabled(false);
  TLabel* DisabledLabel = AddLabel(162, "Notes:");
  (void)DisabledLabel;
  TMemo* Notes = Make<TMemo>(100, 162);
  Notes->SetBounds(100, 162, 240, 100);
  Notes->SetScrollBars(ssVertical);
  Notes->GetLines()->SetText(
      "A memo wraps its long lines at the width it has, keeping words together.\n"
      "Second paragraph.\nThird\nFourth\nFifth\nSixth\nSeventh\nEighth");
  TLabel* Right = Make<TLabel>(12, 275);
  Right->SetAutoSize(false);
  Right->SetBounds(12, 275, 328, 16);
  Right->SetAlignment(taRightJustify);
  Right->SetCaption("A right-aligned label");
  TLabel* Off = Make<TLabel>(350, 15);
  Off->SetCaption("Disabled label");
  Off->SetEnabled(false);
  Pump();
  Focus(Name);
  Name->SetSelStart(11);
  Name->SetSelLength(8);
  Pump();

  TWinPicture P = TestScreen().Capture(Form->GetHandle());
  TestScreen().SaveArtifact(P, "text-controls");
  HWND F = Form->GetHandle();
  // A white field inside a one-pixel frame; the focused edit's frame in the accent colour.
  COLORREF White = RGB(255, 255, 255);
  EXPECT_EQ(PixelOf(P, F, Hint, Point(30, 2)), White);
  COLORREF HintFrame = PixelOf(P, F, Hint, Point(30, -2));
  EXPECT_NE(HintFrame, White);
  EXPECT_NE(HintFrame, Sys(COLOR_BTNFACE));
  EXPECT_NE(PixelOf(P, F, Name, Point(30, -2)), HintFrame) << "focus shows in the frame";
  // The selection in the highlight colour.
  TPoint SelAt = Name->PosToPoint(12);
  EXPECT_EQ(PixelOf(P, F, Name, Point(SelAt.x + 1, SelAt.y + 1)), Sys(COLOR_HIGHLIGHT));
  // The disabled edit is grey inside.
  EXPECT_EQ(PixelOf(P, F, Disabled, Point(180, 2)), Sys(COLOR_BTNFACE));
  // The memo has its vertical bar and a white field.
  EXPECT_TRUE(GetWindowLong(Notes->GetHandle(), GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(PixelOf(P, F, Notes, Point(Notes->GetClientWidth() - 3, Notes->GetClientHeight() - 3)),
            White);
  EXPECT_GT(Notes->GetLineCount(), Notes->GetLines()->GetCount()) << "the first line wraps";
}

}  // namespace
