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

// Button.cpp: the caption follows the name while they are the same, for controls with
// csSetCaption; not while the control or its owner is loading. Called around the rename.
bool CaptionFollowsName(TControl* AControl);

// Button.cpp: the height of a line of text in the font (the screen's metrics; no window needed).
Integer FontTextHeight(TFont* AFont);

// Button.cpp: the framework's stored test of Anchors: written only when they are not the ones
// the alignment gives (an aligned control's anchors follow its alignment).
bool ButtonAnchorsStored(const TControl* AControl);

// Anchors with the framework's stored test (C::IsAnchorsStored: not when they follow Align).
template <class C>
void PublishAnchors(TClassBuilder<C>& B) {
  B.Property("Anchors", TypeInfo(TAnchors), &TControl::GetAnchors, &TControl::SetAnchors)
      .Default(static_cast<Integer>(TAnchors{akLeft, akTop}.Bits()))
      .Stored(&C::IsAnchorsStored);
}

// Publishes a TControl property again with the stored test of the class: the properties that
// follow an action are then not stored: "Caption", "Enabled", "Hint", "HelpContext", "Visible",
// "OnClick". C has IsCaptionStored, IsEnabledStored, IsHintStored, IsHelpContextStored,
// IsVisibleStored and IsOnClickStored.
template <class C>
void PublishActionProperty(TClassBuilder<C>& B, const char* N) {
  auto Is = [N](const char* AName) { return std::string_view(N) == AName; };
  if (Is("Caption"))
    B.Property("Caption", TypeInfo(TCaption), &TControl::GetCaption, &TControl::SetCaption)
        .Stored(&C::IsCaptionStored);
  else if (Is("Enabled"))
    B.Property("Enabled", TypeInfo(Boolean), &TControl::GetEnabled, &TControl::SetEnabled)
        .Default(1)
        .Stored(&C::IsEnabledStored);
  else if (Is("Hint"))
    B.Property("Hint", TypeInfo(String), &TControl::GetHint, &TControl::SetHint)
        .Stored(&C::IsHintStored);
  else if (Is("HelpContext"))
    B.Property("HelpContext", TypeInfo(THelpContext), &TControl::GetHelpContext,
               &TControl::SetHelpContext)
        .Default(0)
        .Stored(&C::IsHelpContextStored);
  else if (Is("Visible"))
    B.Property("Visible", TypeInfo(Boolean), &TControl::GetVisible, &TControl::SetVisible)
        .Default(1)
        .Stored(&C::IsVisibleStored);
  else if (Is("OnClick"))
    B.Property("OnClick", TypeInfo(TNotifyEvent), &TControl::GetOnClick, &TControl::SetOnClick)
        .Stored(&C::IsOnClickStored);
  else
    RaiseUnknownControlProperty(N);
}

// PopupMenu, which the controls layer cannot publish itself (the menus come after it).
template <class C>
void PublishPopupMenu(TClassBuilder<C>& B) {
  B.Property("PopupMenu", &TControl::GetPopupMenuProp, &TControl::SetPopupMenu);
}

}  // namespace fw_detail
