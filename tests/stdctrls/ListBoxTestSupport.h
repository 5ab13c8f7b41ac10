// What the tests of list boxes, combo boxes and scroll bars share: a shown form to put controls
// on, input that takes the application's key path, text streams of components, and a trace.
#pragma once

#include "StdTestSupport.h"
#include "classes/Reader.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

inline void ListsPump() { StdPump(); }

// A key with modifiers held (VK_SHIFT, VK_CONTROL, VK_MENU).
inline void ListsKey(BYTE AKey, std::initializer_list<BYTE> AModifiers = {}) {
  StdKeyWith(AKey, AModifiers);
  ListsPump();
}

inline void ListsType(const String& AText) {
  TestScreen().TypeText(AText);
  ListsPump();
}

inline void ListsMove(TControl* AControl, POINT AClient) {
  TestScreen().MoveMouse(AControl->ClientToScreen(AClient));
  ListsPump();
}

inline void ListsDown(TControl* AControl, POINT AClient, std::initializer_list<BYTE> AMods = {}) {
  for (BYTE M : AMods) TestScreen().KeyDown(M);
  TestScreen().MoveMouse(AControl->ClientToScreen(AClient));
  TestScreen().PressButton(wmbLeft);
  ListsPump();
  for (auto It = AMods.end(); It != AMods.begin();) TestScreen().KeyUp(*--It);
}

inline void ListsUp(TControl* AControl, POINT AClient) {
  TestScreen().MoveMouse(AControl->ClientToScreen(AClient));
  TestScreen().ReleaseButton(wmbLeft);
  ListsPump();
}

inline void ListsClick(TControl* AControl, POINT AClient, std::initializer_list<BYTE> AMods = {}) {
  for (BYTE M : AMods) TestScreen().KeyDown(M);
  TestScreen().MoveMouse(AControl->ClientToScreen(AClient));
  TestScreen().PressButton(wmbLeft);
  TestScreen().ReleaseButton(wmbLeft);
  ListsPump();
  for (auto It = AMods.end(); It != AMods.begin();) TestScreen().KeyUp(*--It);
  // Clicks in a row stay clicks, not double clicks.
  TestScreen().AdvanceClock(1000);
}

inline void ListsDoubleClick(TControl* AControl, POINT AClient) {
  TestScreen().MoveMouse(AControl->ClientToScreen(AClient));
  TestScreen().PressButton(wmbLeft);
  TestScreen().ReleaseButton(wmbLeft);
  TestScreen().AdvanceClock(50);
  TestScreen().PressButton(wmbLeft);
  TestScreen().ReleaseButton(wmbLeft);
  ListsPump();
  TestScreen().AdvanceClock(1000);
}

// The component as the text form of the component stream writes it (a root of its own).
inline String ListsObjectText(TComponent* ARoot) { return ComponentToPlainText(ARoot); }

// Reads a text form back into ARoot, or into a new root of the stored class.
inline TComponent* ListsReadText(const String& AText, TComponent* ARoot = nullptr) {
  TMemoryStream* Text = TMemoryStream::Create();
  Text->Write(AText.data(), static_cast<Integer>(AText.size()));
  Text->SetPosition(0);
  TMemoryStream* Bin = TMemoryStream::Create();
  ObjectTextToBinary(Text, Bin);
  Bin->SetPosition(0);
  TReader* R = TReader::Create(Bin, 4096);
  TComponent* Root = nullptr;
  try {
    Root = R->ReadRootComponent(ARoot);
  } catch (...) {
    R->Free();
    Bin->Free();
    Text->Free();
    throw;
  }
  R->Free();
  Bin->Free();
  Text->Free();
  return Root;
}

// Events write into one trace string: "click select change ...".
struct TListsTrace {
  String Text;
  void Add(const String& AText) {
    if (!Text.empty()) Text += " ";
    Text += AText;
  }
  String Take() {
    String S = Text;
    Text.clear();
    return S;
  }
  void Click(TObject*) { Add("click"); }
  void DblClick(TObject*) { Add("dblclick"); }
  void Change(TObject*) { Add("change"); }
  void Select(TObject*) { Add("select"); }
  void DropDown(TObject*) { Add("dropdown"); }
  void CloseUp(TObject*) { Add("closeup"); }
};

// A designer hook's answer that takes every message but the painting ones (a window whose
// WM_PAINT nobody handles would be painted for ever).
inline bool ListsDesignerTakesAll(TControl*, TMessage& AMessage) {
  return AMessage.Msg != WM_PAINT && AMessage.Msg != WM_NCPAINT && AMessage.Msg != WM_ERASEBKGND;
}

// A shown form for the controls of a test, with a trace owned by it.
class ListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = NewTestForm(420, 320);
    Form->SetName("Form1");
    Form->Show();
    ListsPump();
  }
  void TearDown() override {
    if (Form) Form->Free();
    Form = nullptr;
    ListsPump();
  }
  template <class T>
  T* Put(const String& AName, Integer ALeft, Integer ATop) {
    T* C = T::Create(Form);
    C->SetName(AName);
    C->SetLeft(ALeft);
    C->SetTop(ATop);
    C->SetParent(Form);
    return C;
  }
  TForm* Form = nullptr;
  TListsTrace Trace;
};
