// What the button family's source files share (Button.cpp, CheckBox.cpp, GroupBox.cpp,
// SpeedButton.cpp, BitBtn.cpp).
//
// NOT PART OF THE API: the names here may change without notice.
#pragma once

#include "controls/Controls.h"
#include "controls/Menus.h"

namespace fw_detail {

// Button.cpp: the character AKey (a key's character code) is the accelerator of ACaption: the
// letter after a single '&', compared ignoring case.
bool CaptionHasAccel(Word AKey, const String& ACaption);

// Button.cpp: the height of a line of text in the font (the screen's metrics; no window needed).
Integer FontTextHeight(TFont* AFont);

}  // namespace fw_detail
