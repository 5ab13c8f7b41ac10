// Style services: element details, the colours of the system style and of a custom style, and the
// entry points whose painting ThemeDraw.cpp does.

#include "graphics/Themes.h"

#include "graphics/Graphics_p.h"

// Turns a control's logical detail into an element, part and state triple, then answers drawing,
// size, inset and colour questions about that triple. A caller normally obtains details from a
// GetElementDetails overload first and passes them unchanged to the other methods. Drawing and
// colour requests go to the custom style held in one file-wide pointer, and fall back to built-in
// answers when no style is set or it declines. Part numbers, sizes, insets and transparency come
// from tables and switches here, whatever style is set. Part 0 means that nothing matched, and
// DrawElement refuses it.
DEFINE_ENUM_TYPEINFO(TStyleElement, seFont, seClient, seBorder)
DEFINE_SET_TYPEINFO(TStyleElements, TStyleElement)

namespace {

// Null means the plain system look. The pointer is never deleted here, so whoever sets a style
// must keep it alive until it is replaced or reset to null.
TCustomStyle* GCustomStyle = nullptr;

// Part and state numbers of the desktop's themes.
enum : Integer {
  // Numbering starts at 1 because part 0 is kept for "no part". Only the button parts are named,
  // since later methods test them; the other tables write their part numbers directly.
  BP_PUSHBUTTON = 1,
  BP_RADIOBUTTON = 2,
  BP_CHECKBOX = 3,
  BP_GROUPBOX = 4,
  BP_USERBUTTON = 5,
};

// A run of an enumeration that maps onto one part with consecutive states from AFirstState.
struct TRun {
  int First;  // the enumeration value of the run's first member
  // The run covers First up to but not including First + Count, so its members must be declared
  // consecutively. Inserting an enumerator inside a run shifts the states after it, and a Count
  // that is too small drops the last members to part 0.
  int Count;
  Integer Part;
  Integer FirstState;
};

// N is deduced from the table, so a run can be added without updating a length anywhere. The first
// run that contains the value wins, so runs must not overlap.
template <size_t N>
TThemedElementDetails FromRuns(TThemedElement AElement, int AValue, const TRun (&ARuns)[N]) {
  TThemedElementDetails D;
  D.Element = AElement;
  for (const TRun& R : ARuns)
    if (AValue >= R.First && AValue < R.First + R.Count) {
      D.Part = R.Part;
      // The offset inside the run becomes the offset from the first state. For the check box run,
      // which has 12 members from state 1, the ninth member has offset 8 and gets state 9.
      D.State = R.FirstState + (AValue - R.First);
      return D;
    }
  return D;  // "don't care" and the root: part 0
}

// Fallback palette for GetStyleColor. Most results are symbolic system colours rather than RGB
// values, so the caller has to pass them through ColorToRGB.
TColor SystemStyleColor(TStyleColor AColor) {
  switch (AColor) {
    case scBorder:
      // A fixed grey, so unlike the other entries it does not follow the user's system colours.
      return TColor(RGB(0x82, 0x87, 0x90));
    case scButtonDisabled:
    case scButtonFocused:
    case scButtonHot:
    case scButtonNormal:
    case scButtonPressed:
    case scCategoryButtons:
    case scCategoryPanelGroup:
    case scGenericBackground:
    case scPanel:
    case scPanelDisabled:
    case scSplitter:
      return clBtnFace;
    case scCategoryButtonsGradientBase:
    case scGenericGradientBase:
    case scToolBarGradientBase:
      return clBtnFace;
    case scCategoryButtonsGradientEnd:
    case scGenericGradientEnd:
    case scToolBarGradientEnd:
      return clBtnHighlight;
    case scHintGradientBase:
    case scHintGradientEnd:
      return clInfoBk;
    // Disabled input controls take the button face so that they blend with the form; their other
    // states reach the default and get the window colour.
    case scComboBoxDisabled:
    case scEditDisabled:
    case scListBoxDisabled:
      return clBtnFace;
    default:
      return clWindow;  // combo boxes, edits, grids, lists, trees, windows
  }
}

// Fallback for GetStyleFontColor, again giving symbolic colours. The default hides omissions: a
// new disabled or selected font that is not listed here silently gets the ordinary window text
// colour.
TColor SystemFontColor(TStyleFont AFont) {
  switch (AFont) {
    case sfButtonTextDisabled:
    case sfCheckBoxTextDisabled:
    case sfComboBoxItemDisabled:
    case sfEditBoxTextDisabled:
    case sfGroupBoxTextDisabled:
    case sfHeaderSectionTextDisabled:
    case sfListItemTextDisabled:
    case sfMenuItemTextDisabled:
    case sfPanelTextDisabled:
    case sfPopupMenuItemTextDisabled:
    case sfRadioButtonTextDisabled:
    case sfTabTextActiveDisabled:
    case sfTabTextInactiveDisabled:
    case sfTextLabelDisabled:
    case sfToolItemTextDisabled:
    case sfTreeItemTextDisabled:
    case sfWindowTextDisabled:
      return clGrayText;
    // Selected and hot menu text is drawn over a highlight background, so it needs the system
    // colour paired with that background to stay readable.
    case sfComboBoxItemSelected:
    case sfEditBoxTextSelected:
    case sfGridItemSelected:
    case sfListItemTextSelected:
    case sfTreeItemTextSelected:
    case sfMenuItemTextHot:
    case sfMenuItemTextSelected:
    case sfPopupMenuItemTextHot:
    case sfPopupMenuItemTextSelected:
    case sfCategoryButtonsSelected:
    case sfCategoryButtonsCategorySelected:
      return clHighlightText;
    case sfCaptionTextNormal:
      return clCaptionText;
    case sfCaptionTextInactive:
      return clInactiveCaptionText;
    case sfButtonTextFocused:
    case sfButtonTextHot:
    case sfButtonTextNormal:
    case sfButtonTextPressed:
    case sfToolItemTextHot:
    case sfToolItemTextNormal:
    case sfToolItemTextSelected:
    case sfGridItemFixedHot:
    case sfGridItemFixedNormal:
    case sfGridItemFixedPressed:
    case sfHeaderSectionTextHot:
    case sfHeaderSectionTextNormal:
    case sfHeaderSectionTextPressed:
      return clBtnText;
    case sfMenuItemTextNormal:
    case sfPopupMenuItemTextNormal:
      return clMenuText;
    default:
      return clWindowText;
  }
}

}  // namespace

// Only swaps the pointer. Nothing is repainted here, so controls already on screen keep their old
// look until they are next drawn.
void SetCustomStyle(TCustomStyle* AStyle) { GCustomStyle = AStyle; }
TCustomStyle* GetCustomStyle() { return GCustomStyle; }

// The single instance is built on the first call and lives until the program ends. Callers share
// it and must not delete it.
TCustomStyleServices* StyleServices() {
  static TCustomStyleServices Services;
  return &Services;
}

// Only records the flag. The drawing and colour methods below do not test it themselves.
void TCustomStyleServices::SetEnabled(bool AValue) { FEnabled = AValue; }

String TCustomStyleServices::Name() const {
  return GCustomStyle ? GCustomStyle->Name() : String("Windows");
}

// [SECTION] Element details -----------------------------------------------------------------------

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedButton ADetail) const {
  // The three check box groups share one run, so their states continue from 1 to 12 instead of
  // restarting. GetElementColor relies on this when it treats states 4, 8 and 12 as disabled.
  static const TRun Runs[] = {{tbPushButtonNormal, 6, BP_PUSHBUTTON, 1},
                              {tbRadioButtonUncheckedNormal, 8, BP_RADIOBUTTON, 1},
                              {tbCheckBoxUncheckedNormal, 12, BP_CHECKBOX, 1},
                              {tbGroupBoxNormal, 2, BP_GROUPBOX, 1},
                              {tbUserButton, 1, BP_USERBUTTON, 1}};
  return FromRuns(teButton, ADetail, Runs);
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedComboBox ADetail) const {
  // Part 1 is the drop-down button, the only combo box part for which GetElementSize gives a size.
  static const TRun Runs[] = {{tcDropDownButtonNormal, 4, 1, 1}, {tcBorderNormal, 4, 4, 1}};
  return FromRuns(teComboBox, ADetail, Runs);
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedEdit ADetail) const {
  // The fourth member becomes state 4, which GetElementColor takes as the disabled edit.
  static const TRun Runs[] = {{teEditTextNormal, 6, 1, 1}};
  return FromRuns(teEdit, ADetail, Runs);
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedHeader ADetail) const {
  static const TRun Runs[] = {{thHeaderItemNormal, 3, 1, 1}, {thHeaderSortArrowSortedUp, 2, 4, 1}};
  return FromRuns(teHeader, ADetail, Runs);
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedScrollBar ADetail) const {
  // All arrow buttons share part 1 and are told apart by state alone, 1 to 16. The thumbs and
  // tracks instead have a part for each kind, with states 1 to 4.
  static const TRun Runs[] = {{tsArrowBtnUpNormal, 16, 1, 1},    {tsThumbBtnHorzNormal, 4, 2, 1},
                              {tsThumbBtnVertNormal, 4, 3, 1},   {tsLowerTrackHorzNormal, 4, 4, 1},
                              {tsUpperTrackHorzNormal, 4, 5, 1}, {tsLowerTrackVertNormal, 4, 6, 1},
                              {tsUpperTrackVertNormal, 4, 7, 1}, {tsGripperHorzNormal, 1, 8, 1},
                              {tsGripperVertNormal, 1, 9, 1},    {tsSizeBoxRightAlign, 2, 10, 1}};
  return FromRuns(teScrollBar, ADetail, Runs);
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedTab ADetail) const {
  static const TRun Runs[] = {{ttTabItemNormal, 5, 1, 1},
                              {ttTopTabItemNormal, 5, 5, 1},
                              {ttPane, 1, 9, 1},
                              {ttBody, 1, 10, 1}};
  return FromRuns(teTab, ADetail, Runs);
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedToolBar ADetail) const {
  static const TRun Runs[] = {
      {ttbButtonNormal, 6, 1, 1}, {ttbSeparatorNormal, 1, 5, 1}, {ttbSeparatorVertNormal, 1, 6, 1}};
  return FromRuns(teToolBar, ADetail, Runs);
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedTreeview ADetail) const {
  static const TRun Runs[] = {{ttItemNormal, 5, 1, 1},
                              {ttGlyphClosed, 2, 2, 1},
                              {ttBranch, 1, 3, 1},
                              {ttHotGlyphClosed, 2, 4, 1}};
  return FromRuns(teTreeview, ADetail, Runs);
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedWindow ADetail) const {
  // Parts follow the theme's numbering, not the order of the table. The caption buttons all have
  // parts of 15 or more, while captions and frames stay at 9 or below; HasTransparentParts depends
  // on that gap.
  static const TRun Runs[] = {{twCaptionActive, 3, 1, 1},        {twSmallCaptionActive, 2, 2, 1},
                              {twFrameLeftActive, 2, 7, 1},      {twFrameRightActive, 2, 8, 1},
                              {twFrameBottomActive, 2, 9, 1},    {twCloseButtonNormal, 4, 18, 1},
                              {twMaxButtonNormal, 4, 17, 1},     {twMinButtonNormal, 4, 15, 1},
                              {twRestoreButtonNormal, 4, 21, 1}, {twHelpButtonNormal, 4, 23, 1}};
  return FromRuns(teWindow, ADetail, Runs);
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(
    TThemedCategoryButtons ADetail) const {
  static const TRun Runs[] = {
      {tcbBackground, 1, 1, 1}, {tcbCategoryNormal, 2, 2, 1}, {tcbButtonNormal, 3, 3, 1}};
  return FromRuns(teCategoryButtons, ADetail, Runs);
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedGrid ADetail) const {
  static const TRun Runs[] = {{tgCellNormal, 2, 1, 1}, {tgFixedCellNormal, 3, 2, 1}};
  return FromRuns(teGrid, ADetail, Runs);
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedPanel ADetail) const {
  static const TRun Runs[] = {{tpPanelBackground, 1, 1, 1}, {tpPanelBevel, 1, 2, 1}};
  return FromRuns(tePanel, ADetail, Runs);
}

// [SECTION] Drawing -------------------------------------------------------------------------------

bool TCustomStyleServices::DrawElement(HDC ADC, const TThemedElementDetails& ADetails,
                                       const TRect& ARect, const TRect* AClipRect) {
  // Part 0 is what FromRuns leaves for an unmatched value, so there is nothing to paint and the
  // caller is told so.
  if (!ADC || ADetails.Part == 0) return false;
  // A custom style that returns false has declined this element, and the built-in painter then
  // draws it. A style can therefore cover just some of the elements.
  if (GCustomStyle && GCustomStyle->DrawElement(ADC, ADetails, ARect)) return true;
  return ThemeDrawElement(ADC, ADetails, ARect, AClipRect);
}

bool TCustomStyleServices::DrawText(HDC ADC, const TThemedElementDetails& ADetails,
                                    const String& AText, TRect ARect, UINT AFlags) {
  if (!ADC) return false;
  TColor Color = clNone;
  if (!GetElementColor(ADetails, ecTextColor, Color)) Color = GetStyleFontColor(sfWindowTextNormal);
  // Transparent mode keeps the text from filling its background over the element already painted.
  // The old mode and colour are saved because the device context belongs to the caller, and both
  // are restored below.
  const int OldMode = SetBkMode(ADC, TRANSPARENT);
  // ColorToRGB resolves a symbolic system colour, and the mask clears the top byte so that GDI
  // receives a plain RGB value.
  const COLORREF OldColor = SetTextColor(ADC, static_cast<COLORREF>(ColorToRGB(Color)) & 0xFFFFFF);
  ::DrawText(ADC, AText.c_str(), static_cast<int>(AText.size()), &ARect, AFlags);
  SetTextColor(ADC, OldColor);
  SetBkMode(ADC, OldMode);
  return true;
}

void TCustomStyleServices::DrawFocusRect(HDC ADC, const TRect& ARect) {
  if (ADC) ThemeDrawFocus(ADC, ARect);
}

// The device context and the requested size kind are ignored. A false result means there is no
// natural size, and ASize is then left untouched.
bool TCustomStyleServices::GetElementSize(HDC, const TThemedElementDetails& ADetails, TElementSize,
                                          TSize& ASize) {
  switch (ADetails.Element) {
    case teButton:
      if (ADetails.Part == BP_CHECKBOX || ADetails.Part == BP_RADIOBUTTON) {
        // A fixed size in pixels, not scaled for the display's resolution.
        ASize = TSize{13, 13};
        return true;
      }
      return false;
    case teTreeview:
      if (ADetails.Part == 2 || ADetails.Part == 4) {
        ASize = TSize{9, 9};
        return true;
      }
      return false;
    case teComboBox:
      if (ADetails.Part == 1) {
        // Uses the user's scroll bar metrics, so the drop-down button matches the scroll bar
        // arrows sized below.
        ASize = TSize{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL)};
        return true;
      }
      return false;
    case teScrollBar:
      if (ADetails.Part == 1) {
        ASize = TSize{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL)};
        return true;
      }
      return false;
    default:
      return false;
  }
}

// Shrinks the rectangle by a fixed margin on all four sides. A push button of 100 by 20 leaves 94
// by 14 for its content; elements without a margin get their rectangle back unchanged.
TRect TCustomStyleServices::ContentRect(HDC, const TThemedElementDetails& ADetails,
                                        const TRect& ARect) {
  TRect R = ARect;
  int Inset = 0;
  switch (ADetails.Element) {
    case teButton:
      Inset = ADetails.Part == BP_PUSHBUTTON ? 3 : 0;
      break;
    case teEdit:
    case teComboBox:
      Inset = 2;
      break;
    case teHeader:
    case teTab:
      Inset = 3;
      break;
    case teToolBar:
      Inset = 2;
      break;
    default:
      break;
  }
  // Negative amounts shrink the rectangle. InflateRect does not clamp, so a width of 4 with an
  // inset of 3 ends with the right edge left of the left edge.
  InflateRect(&R, -Inset, -Inset);
  return R;
}

bool TCustomStyleServices::HasTransparentParts(const TThemedElementDetails& ADetails) const {
  switch (ADetails.Element) {
    case teButton:
    case teTreeview:
    case teToolBar:
    case teTab:
    case teComboBox:
      return true;
    case teWindow:
      // True for the caption buttons, parts 15, 17, 18, 21 and 23, and false for captions and
      // frames, parts 1, 2 and 7 to 9.
      return ADetails.Part >= 15;
    default:
      return false;
  }
}

// When the custom style declines, the colour is worked out from the element and state. A false
// result means that this element has no such colour.
bool TCustomStyleServices::GetElementColor(const TThemedElementDetails& ADetails,
                                           TElementColor AElementColor, TColor& AColor) {
  if (GCustomStyle && GCustomStyle->GetElementColor(ADetails, AElementColor, AColor)) return true;
  // Button states run in groups of four with the disabled one last, hence 4, 8 and 12. The part is
  // not checked, because a push button has only states 1 to 6 and so can match only 4.
  const bool Disabled = (ADetails.Element == teButton &&
                         (ADetails.State == 4 || ADetails.State == 8 || ADetails.State == 12)) ||
                        (ADetails.Element == teEdit && ADetails.State == 4);
  switch (AElementColor) {
    case ecTextColor:
      AColor = ColorToRGB(Disabled ? clGrayText
                          : ADetails.Element == teButton || ADetails.Element == teHeader ||
                                  ADetails.Element == teToolBar
                              ? clBtnText
                              : clWindowText);
      return true;
    case ecFillColor:
      AColor = ColorToRGB(ADetails.Element == teEdit || ADetails.Element == teGrid ? clWindow
                                                                                   : clBtnFace);
      return true;
    case ecBorderColor:
      if (ADetails.Element == teEdit || ADetails.Element == teComboBox ||
          ADetails.Element == teGrid || ADetails.Element == teButton) {
        // Goes through GetStyleColor, so a custom style that declined the element's border can
        // still supply its general border colour.
        AColor = GetStyleColor(scBorder);
        return true;
      }
      return false;
    case ecEdgeHighLightColor:
      AColor = ColorToRGB(clBtnHighlight);
      return true;
    case ecEdgeShadowColor:
      AColor = ColorToRGB(clBtnShadow);
      return true;
    case ecEdgeDkShadowColor:
      AColor = ColorToRGB(cl3DDkShadow);
      return true;
    case ecEdgeLightColor:
      AColor = ColorToRGB(cl3DLight);
      return true;
    default:
      return false;
  }
}

// [SECTION] Colours -------------------------------------------------------------------------------

TColor TCustomStyleServices::GetStyleColor(TStyleColor AColor) {
  if (GCustomStyle) {
    const TColor C = GCustomStyle->GetStyleColor(AColor);
    // clNone is the custom style's way of saying it has no colour for this entry, so the system
    // palette answers instead. Either way the caller receives a resolved RGB value.
    if (C != clNone) return ColorToRGB(C);
  }
  return ColorToRGB(SystemStyleColor(AColor));
}

TColor TCustomStyleServices::GetStyleFontColor(TStyleFont AFont) {
  if (GCustomStyle) {
    const TColor C = GCustomStyle->GetStyleFontColor(AFont);
    if (C != clNone) return ColorToRGB(C);
  }
  return ColorToRGB(SystemFontColor(AFont));
}

// Lets a custom style replace a system colour. Unlike the two methods above, it does not resolve
// the result: with no replacement, clBtnFace comes back as clBtnFace, and a caller that needs RGB
// must convert it.
TColor TCustomStyleServices::GetSystemColor(TColor AColor) {
  if (GCustomStyle) {
    const TColor C = GCustomStyle->GetSystemColor(AColor);
    if (C != clNone) return C;
  }
  return AColor;
}
