// Helpers of the tab, page and tool-bar tests: a form on the headless screen, input that takes the
// application's key path, text streams of a form, the published names of a class, and designer
// hooks that consume input.
#pragma once

#include "StdTestSupport.h"
#include "classes/Classes.h"
#include "classes/StreamFormat.h"
#include "controls/FormsTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace tabs_test {

// [SECTION] Input ---------------------------------------------------------------------------------

inline void Click(TControl* AControl, POINT AClient, TWinMouseButton AButton = wmbLeft) {
  TestScreen().MoveMouse(AControl->ClientToScreen(AClient));
  TestScreen().PressButton(AButton);
  TestScreen().ReleaseButton(AButton);
  AppPump();
}

inline void Press(TControl* AControl, POINT AClient) {
  TestScreen().MoveMouse(AControl->ClientToScreen(AClient));
  TestScreen().PressButton(wmbLeft);
  AppPump();
}

inline void Release(TControl* AControl, POINT AClient) {
  TestScreen().MoveMouse(AControl->ClientToScreen(AClient));
  TestScreen().ReleaseButton(wmbLeft);
  AppPump();
}

inline void MoveTo(TControl* AControl, POINT AClient) {
  TestScreen().MoveMouse(AControl->ClientToScreen(AClient));
  AppPump();
}

// A key with modifiers held around it (VK_SHIFT, VK_CONTROL, VK_MENU).
inline void Key(BYTE AVirtKey, std::initializer_list<BYTE> AModifiers = {}) {
  StdKeyWith(AVirtKey, AModifiers);
  AppPump();
}

inline POINT Center(const RECT& R) { return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }

// [SECTION] Streams -------------------------------------------------------------------------------

inline String FormToText(TComponent* ARoot) { return ComponentToText(ARoot); }

inline void TextToForm(const String& AText, TComponent* ARoot) { TextToComponent(AText, ARoot); }

// The lines of one object's own block in a form's text ("object Name: TClass" up to its "end",
// without nested objects), without indentation.
inline std::vector<String> ObjectLines(const String& AText, const String& AName) {
  std::vector<String> Result;
  std::istringstream In(AText);
  String Line;
  int Depth = -1;
  while (std::getline(In, Line)) {
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    String T = Line.substr(
        Line.find_first_not_of(' ') == String::npos ? Line.size() : Line.find_first_not_of(' '));
    bool Opens = T.rfind("object ", 0) == 0 || T.rfind("inherited ", 0) == 0;
    if (Depth < 0) {
      if (Opens && T.find(" " + AName + ":") != String::npos) Depth = 0;
      continue;
    }
    if (Opens) {
      ++Depth;
      continue;
    }
    if (T == "end") {
      if (Depth == 0) break;
      --Depth;
      continue;
    }
    if (Depth == 0) Result.push_back(T);
  }
  return Result;
}

inline std::vector<String> PublishedNames(TClass AClass) {
  std::vector<String> Names;
  for (PPropInfo P : GetPropInfos(AClass)) Names.push_back(P->Name);
  return Names;
}

// [SECTION] Designer hooks ------------------------------------------------------------------------

inline bool IsInputMessage(UINT AMsg) {
  return (AMsg >= WM_MOUSEFIRST && AMsg <= WM_MOUSELAST) ||
         (AMsg >= WM_KEYFIRST && AMsg <= WM_KEYLAST) ||
         (AMsg >= CN_KEYDOWN && AMsg <= CN_SYSCHAR) || AMsg == CM_DIALOGKEY ||
         AMsg == CM_DIALOGCHAR || AMsg == CM_MOUSEENTER || AMsg == CM_MOUSELEAVE;
}

// A designer that consumes all input, except the mouse messages of a control that asks for them
// through CM_DESIGNHITTEST (the engine's rule), and traces Modified.
class TTabsDesigner : public TFormTestDesigner {
 public:
  bool AskHitTest = true;
  Integer ModifiedCount = 0;
  void Modified() override {
    ++ModifiedCount;
    TFormTestDesigner::Modified();
  }
  bool IsDesignMsg(TControl* Sender, TMessage& Message) override {
    if (!IsInputMessage(Message.Msg)) return false;
    if (AskHitTest && Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST &&
        Message.Msg != WM_MOUSEWHEEL &&
        Sender->Perform(CM_DESIGNHITTEST, Message.WParam, Message.LParam) != 0)
      return false;
    return true;
  }
};

}  // namespace tabs_test
