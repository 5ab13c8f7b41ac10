// The look of one of every standard control on one form: the reference form file
// (data/every_control.dfm) read into a live form, shown with its menu bar, tool bar and status bar
// on the headless screen inside a painted window frame, and saved for people to look at
// (FW_TEST_ARTIFACTS/stdctrls/look-controls.png; with FW_UPDATE_DOCS_PICTURES set also
// docs/look-controls.png, or the folder the value names). The pixels that matter are checked here,
// every caption is checked to fit its control, and no two neighbours overlap.
//
// The headless screen draws no desktop frame around top-level windows (a desktop adds its own) and
// a child window has no menu bar, so the form is top-level and a window behind it paints the frame
// with the window system's frame painter, as a program's window shows on a desktop.

#include "StdTestSupport.h"
#include "classes/Reader.h"
#include "classes/StreamFormat.h"
#include "graphics/Bitmap.h"
#include "rtl/Streams.h"
#include "stdctrls/StdCtrls.h"
#include "support/LookTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

String ReadDataFile(const String& AName) {
  String File = __FILE__;
  std::ifstream In(File.substr(0, File.rfind('/')) + "/data/" + AName, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// The form file's handlers get ids that stand in for code, as a designer's do.
struct THandlerIds {
  uintptr_t Next = 1;
  void Find(TReader*, const String&, void*& AAddress, bool& AError) {
    AAddress = reinterpret_cast<void*>(Next++);
    AError = false;
  }
};

void ReadForm(const String& AText, TForm* AForm) {
  TMemoryStream* Text = TMemoryStream::Create();
  TMemoryStream* Bin = TMemoryStream::Create();
  THandlerIds Ids;
  TReader* R = nullptr;
  try {
    Text->Write(AText.data(), static_cast<Integer>(AText.size()));
    Text->SetPosition(0);
    ObjectTextToBinary(Text, Bin);
    Bin->SetPosition(0);
    R = TReader::Create(Bin, 4096);
    R->SetOnFindMethod(TFindMethodEvent::Bind<&THandlerIds::Find>(&Ids));
    R->ReadRootComponent(AForm);
  } catch (...) {
    if (R) R->Free();
    Bin->Free();
    Text->Free();
    throw;
  }
  R->Free();
  Bin->Free();
  Text->Free();
}

COLORREF Rgb(TColor AColor) { return static_cast<COLORREF>(ColorToRGB(AColor)); }

// The form top-level at a fixed place, its frame painted behind it.
class LookControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = TForm::CreateNew(nullptr);
    ReadForm(ReadDataFile("every_control.dfm"), Form);
    Form->SetPosition(poDesigned);
    // The frame's top left corner at the screen's.
    const TLookFrameMetrics M = LookFrameMetrics(TLookFrame::Sizeable);
    Form->SetLeft(M.Border);
    Form->SetTop(M.Border + M.CaptionHeight);
    Form->Show();
    StdPump();
    RECT W;
    GetWindowRect(Form->GetHandle(), &W);
    Frame = new TLookFrameWindow(W, Form->GetCaption());
    Outer = Frame->Outer();
    StdPump();
  }
  void TearDown() override {
    Form->Free();
    delete Frame;
    StdPump();
  }
  template <class T>
  T* Find(const String& AName) {
    auto* C = dynamic_cast<T*>(Form->FindComponent(AName));
    EXPECT_NE(C, nullptr) << AName;
    return C;
  }
  // The colour at a client point of a control as the screen shows it.
  COLORREF At(TControl* AControl, POINT AClient) {
    POINT P = AControl->ClientToScreen(AClient);
    return Shot.Pixel(P.x, P.y);
  }

  TForm* Form = nullptr;
  TLookFrameWindow* Frame = nullptr;
  RECT Outer{};
  TWinPicture Shot;
};

TEST_F(LookControlsTest, OneOfEveryControlLooksLikeACurrentDesktopProgram) {
  Shot = TestScreen().CaptureScreen(true);
  TWinPicture Pic = Shot.Crop(Outer);
  SaveLookPicture(Pic, "stdctrls/look-controls.png", "look-controls.png");

  // The form file's client size holds with the menu bar above it.
  EXPECT_EQ(Form->GetClientWidth(), 760);
  EXPECT_EQ(Form->GetClientHeight(), 400);

  // White fields: the edit right of its text, the list below its items, the memo on the active
  // page; the panel in the scroll box in its own colour; the shape's fill; the sky of the picture.
  auto* Edit = Find<TEdit>("Edit1");
  // The form's ActiveControl has the focus once the form shows.
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(At(Edit, Point(Edit->GetClientWidth() - 8, Edit->GetClientHeight() / 2)),
            Rgb(clWindow));
  auto* List = Find<TListBox>("ListBox1");
  EXPECT_EQ(At(List, Point(90, List->GetClientHeight() - 20)), Rgb(clWindow));
  auto* Memo = Find<TMemo>("Memo1");
  EXPECT_TRUE(IsWindowVisible(Memo->GetHandle()));
  EXPECT_EQ(At(Memo, Point(100, Memo->GetClientHeight() - 10)), Rgb(clWindow));
  EXPECT_EQ(At(Find<TPanel>("Panel2"), Point(8, 40)), Rgb(clInfoBk));
  auto* Shape = Find<TShape>("Shape1");
  EXPECT_EQ(At(Shape, Point(24, 24)), Rgb(clSkyBlue));
  COLORREF Sky = At(Find<TImage>("Image1"), Point(4, 4));
  EXPECT_EQ(GetBValue(Sky), 255);
  EXPECT_LT(GetRValue(Sky), 150);

  // The bars: the status bar's first separator, the menu bar above the client area, the tool
  // bar's buttons in one row under it.
  auto* Bar = Find<TStatusBar>("StatusBar1");
  EXPECT_EQ(At(Bar, Point(199, 9)), Rgb(clBtnShadow));
  EXPECT_NE(GetMenu(Form->GetHandle()), nullptr);
  auto* Tools = Find<TToolBar>("ToolBar1");
  EXPECT_EQ(Find<TToolButton>("ToolButton1")->GetTop(), Find<TToolButton>("ToolButton3")->GetTop());
  EXPECT_LE(Find<TToolButton>("ToolButton1")->GetHeight(), Tools->GetClientHeight());

  // No two visible neighbours overlap, and every control lies inside its parent's client area
  // (but for what a scroll box scrolls to).
  std::vector<TWinControl*> Parents{Form};
  for (size_t I = 0; I < Parents.size(); ++I) {
    TWinControl* P = Parents[I];
    std::vector<TControl*> Shown;
    for (Integer J = 0; J < P->GetControlCount(); ++J) {
      TControl* C = P->GetControls(J);
      if (!C->GetVisible()) continue;
      if (auto* W = dynamic_cast<TWinControl*>(C)) Parents.push_back(W);
      TRect B = C->GetBoundsRect();
      if (!dynamic_cast<TScrollBox*>(P)) {
        EXPECT_TRUE(B.left >= 0 && B.top >= 0 && B.right <= P->GetClientWidth() &&
                    B.bottom <= P->GetClientHeight())
            << C->GetName() << " leaves " << P->GetName();
      }
      for (TControl* O : Shown) {
        RECT Both, A = C->GetBoundsRect(), OB = O->GetBoundsRect();
        EXPECT_FALSE(IntersectRect(&Both, &A, &OB)) << C->GetName() << " overlaps " << O->GetName();
      }
      Shown.push_back(C);
    }
  }

  // No caption is cut: each fits its control, with the room a check mark or a frame takes.
  TBitmap* Measure = TBitmap::Create();
  struct TFit {
    const char* Name;
    Integer Room;  // what the control's own parts take of its width
  };
  for (TFit F :
       {TFit{"Label1", 0}, TFit{"Label2", 0}, TFit{"CheckBox1", 20}, TFit{"RadioButton1", 20},
        TFit{"RadioButton2", 20}, TFit{"Button1", 8}, TFit{"BitBtn1", 30}, TFit{"SpeedButton1", 8},
        TFit{"Panel2", 8}, TFit{"GroupBox1", 16}, TFit{"RadioGroup1", 16}}) {
    SCOPED_TRACE(F.Name);
    auto* C = Find<TControl>(F.Name);
    if (!C) continue;
    Measure->GetCanvas()->SetFont(static_cast<TFont*>(GetObjectProp(C, "Font")));
    String Caption = StripHotkey(C->GetText());
    EXPECT_LE(Measure->GetCanvas()->TextWidth(Caption) + F.Room, C->GetWidth()) << Caption;
  }
  Measure->Free();
}

}  // namespace
