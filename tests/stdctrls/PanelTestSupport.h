// What the tests of panels, bevels, shapes, images, splitters, scroll boxes and status bars
// share: a shown form to put controls on, input through the application's key path, pixels of
// the screen, published-property lists and text streams of components.
#pragma once

#include "StdTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace panels_test {

inline void PrintRect(const RECT& R, std::ostream* AOut) { StdPrintRect(R, AOut); }

// Runs the queue as the application's loop does: IsKeyMsg first, then dispatch.
inline void Pump() { StdPump(); }

inline void Key(BYTE AKey, std::initializer_list<BYTE> AModifiers = {}) {
  StdKeyWith(AKey, AModifiers);
  Pump();
}

inline void MoveTo(TControl* AControl, POINT AClient) {
  TestScreen().MoveMouse(AControl->ClientToScreen(AClient));
  Pump();
}

inline void Press(TControl* AControl, POINT AClient) {
  TestScreen().MoveMouse(AControl->ClientToScreen(AClient));
  TestScreen().PressButton(wmbLeft);
  Pump();
}

inline void Release(TControl* AControl, POINT AClient) {
  TestScreen().MoveMouse(AControl->ClientToScreen(AClient));
  TestScreen().ReleaseButton(wmbLeft);
  Pump();
}

inline void Click(TControl* AControl, POINT AClient) {
  Press(AControl, AClient);
  Release(AControl, AClient);
  // Clicks in a row stay clicks, not double clicks.
  TestScreen().AdvanceClock(1000);
}

inline void Wheel(int ANotches, std::initializer_list<BYTE> AModifiers = {}) {
  for (BYTE M : AModifiers) TestScreen().KeyDown(M);
  TestScreen().Wheel(ANotches * WHEEL_DELTA);
  Pump();
  for (auto It = AModifiers.end(); It != AModifiers.begin();) TestScreen().KeyUp(*--It);
  Pump();
}

// The screen as it shows now (what is due painted first), for pixels in screen coordinates.
inline TWinPicture Shot() { return TestScreen().CaptureScreen(true); }

// The colour at a client point of a control, as the screen shows it.
inline COLORREF PixelAt(const TWinPicture& AShot, TControl* AControl, POINT AClient) {
  POINT P = AControl->ClientToScreen(AClient);
  return AShot.Pixel(P.x, P.y);
}

inline COLORREF Rgb(TColor AColor) { return static_cast<COLORREF>(ColorToRGB(AColor)); }

// The published property names of a class from Left on (what every control adds to the
// component's own part).
inline std::vector<String> PublishedFromLeft(TClass AClass) {
  TPropList Props = GetPropList(AClass, tkAny, false);
  std::vector<String> Names;
  for (PPropInfo P : Props) Names.push_back(P->Name);
  auto It = std::find(Names.begin(), Names.end(), "Left");
  return It == Names.end() ? Names : std::vector<String>(It, Names.end());
}

// The component as the text form of the component stream writes it (a root of its own).
inline String ObjectText(TComponent* ARoot) { return ComponentToPlainText(ARoot); }

// Reads a text form into an existing root (a form made with CreateNew).
inline void ReadText(const String& AText, TComponent* ARoot) { TextToComponent(AText, ARoot); }

// The lines of one object's own part in a text form ("    Left = 8" ...), the object found by
// its header line ("object Panel1: TPanel").
inline String ObjectBlock(const String& AText, const String& AHeader) {
  size_t At = AText.find(AHeader + "\n");
  if (At == String::npos) return "";
  size_t Indent = AHeader.find_first_not_of(' ');
  String Close = "\n" + String(Indent, ' ') + "end\n";
  size_t End = AText.find(Close, At);
  return AText.substr(At, End == String::npos ? String::npos : End - At + Close.size());
}

// A shown form at (100, 100) without a layout, freed by the fixture.
class PanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = NewTestForm(500, 360);
    Form->SetName("Form1");
    Form->Show();
    Pump();
  }
  void TearDown() override {
    if (Form) {
      Form->SetDesigner(nullptr);
      Form->Free();
    }
    Pump();
  }
  // A control of class T owned by the form, on AParent (the form when nil).
  template <class T>
  T* Put(const String& AName, TRect ABounds, TWinControl* AParent = nullptr) {
    T* C = T::Create(Form);
    C->SetName(AName);
    C->SetBoundsRect(ABounds);
    C->SetParent(AParent ? AParent : Form);
    return C;
  }
  // Design state with a hook that takes every message (ATakeAll) or none.
  void Design(bool ATakeAll) {
    Form->SetDesigning(true);
    Hook.Form = Form;
    Hook.OnDesignMsg = [ATakeAll](TControl*, TMessage&) { return ATakeAll; };
    Form->SetDesigner(&Hook);
  }

  TForm* Form = nullptr;
  TFormTestDesigner Hook;
};

}  // namespace panels_test
