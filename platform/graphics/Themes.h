// Style services: whether themes are on, themed drawing of the standard elements (buttons, check
// and radio boxes, combo-box buttons, scroll bars, tabs, headers, tree glyphs, tool-bar buttons,
// edits, window frames) into a drawing context, and the colours of the active style. A custom
// visual style is a hook that other code installs to answer colours (none is installed by
// default: the system style answers from the system colours).
//
// [SECTION] Elements and their details
// [SECTION] Style colours and fonts
// [SECTION] The custom style hook
// [SECTION] TCustomStyleServices
#pragma once

#include "graphics/Colors.h"

// [SECTION] Elements and their details
// -------------------------------------------------------------

enum TThemedElement {
  teButton,
  teComboBox,
  teEdit,
  teHeader,
  teListView,
  teMenu,
  teProgress,
  teScrollBar,
  teSpin,
  teStatus,
  teTab,
  teToolBar,
  teToolTip,
  teTrackBar,
  teTreeview,
  teWindow,
  teCategoryButtons,
  teGrid,
  tePanel
};

// One part of an element in one state, numbered as the desktop's theme parts and states are.
struct TThemedElementDetails {
  TThemedElement Element = teButton;
  Integer Part = 0;
  Integer State = 0;
  friend bool operator==(const TThemedElementDetails&, const TThemedElementDetails&) = default;
};

enum TThemedButton {
  tbButtonDontCare,
  tbButtonRoot,
  tbPushButtonNormal,
  tbPushButtonHot,
  tbPushButtonPressed,
  tbPushButtonDisabled,
  tbPushButtonDefaulted,
  tbPushButtonDefaultedAnimating,
  tbRadioButtonUncheckedNormal,
  tbRadioButtonUncheckedHot,
  tbRadioButtonUncheckedPressed,
  tbRadioButtonUncheckedDisabled,
  tbRadioButtonCheckedNormal,
  tbRadioButtonCheckedHot,
  tbRadioButtonCheckedPressed,
  tbRadioButtonCheckedDisabled,
  tbCheckBoxUncheckedNormal,
  tbCheckBoxUncheckedHot,
  tbCheckBoxUncheckedPressed,
  tbCheckBoxUncheckedDisabled,
  tbCheckBoxCheckedNormal,
  tbCheckBoxCheckedHot,
  tbCheckBoxCheckedPressed,
  tbCheckBoxCheckedDisabled,
  tbCheckBoxMixedNormal,
  tbCheckBoxMixedHot,
  tbCheckBoxMixedPressed,
  tbCheckBoxMixedDisabled,
  tbGroupBoxNormal,
  tbGroupBoxDisabled,
  tbUserButton
};

enum TThemedComboBox {
  tcComboBoxDontCare,
  tcComboBoxRoot,
  tcDropDownButtonNormal,
  tcDropDownButtonHot,
  tcDropDownButtonPressed,
  tcDropDownButtonDisabled,
  tcBorderNormal,
  tcBorderHot,
  tcBorderFocused,
  tcBorderDisabled
};

enum TThemedEdit {
  teEditDontCare,
  teEditRoot,
  teEditTextNormal,
  teEditTextHot,
  teEditTextSelected,
  teEditTextDisabled,
  teEditTextFocused,
  teEditTextReadOnly
};

enum TThemedHeader {
  thHeaderDontCare,
  thHeaderRoot,
  thHeaderItemNormal,
  thHeaderItemHot,
  thHeaderItemPressed,
  thHeaderSortArrowSortedUp,
  thHeaderSortArrowSortedDown
};

enum TThemedScrollBar {
  tsScrollBarDontCare,
  tsScrollBarRoot,
  tsArrowBtnUpNormal,
  tsArrowBtnUpHot,
  tsArrowBtnUpPressed,
  tsArrowBtnUpDisabled,
  tsArrowBtnDownNormal,
  tsArrowBtnDownHot,
  tsArrowBtnDownPressed,
  tsArrowBtnDownDisabled,
  tsArrowBtnLeftNormal,
  tsArrowBtnLeftHot,
  tsArrowBtnLeftPressed,
  tsArrowBtnLeftDisabled,
  tsArrowBtnRightNormal,
  tsArrowBtnRightHot,
  tsArrowBtnRightPressed,
  tsArrowBtnRightDisabled,
  tsThumbBtnHorzNormal,
  tsThumbBtnHorzHot,
  tsThumbBtnHorzPressed,
  tsThumbBtnHorzDisabled,
  tsThumbBtnVertNormal,
  tsThumbBtnVertHot,
  tsThumbBtnVertPressed,
  tsThumbBtnVertDisabled,
  tsLowerTrackHorzNormal,
  tsLowerTrackHorzHot,
  tsLowerTrackHorzPressed,
  tsLowerTrackHorzDisabled,
  tsUpperTrackHorzNormal,
  tsUpperTrackHorzHot,
  tsUpperTrackHorzPressed,
  tsUpperTrackHorzDisabled,
  tsLowerTrackVertNormal,
  tsLowerTrackVertHot,
  tsLowerTrackVertPressed,
  tsLowerTrackVertDisabled,
  tsUpperTrackVertNormal,
  tsUpperTrackVertHot,
  tsUpperTrackVertPressed,
  tsUpperTrackVertDisabled,
  tsGripperHorzNormal,
  tsGripperVertNormal,
  tsSizeBoxRightAlign,
  tsSizeBoxLeftAlign
};

enum TThemedTab {
  ttTabDontCare,
  ttTabRoot,
  ttTabItemNormal,
  ttTabItemHot,
  ttTabItemSelected,
  ttTabItemDisabled,
  ttTabItemFocused,
  ttTopTabItemNormal,
  ttTopTabItemHot,
  ttTopTabItemSelected,
  ttTopTabItemDisabled,
  ttTopTabItemFocused,
  ttPane,
  ttBody
};

enum TThemedToolBar {
  ttbToolBarDontCare,
  ttbToolBarRoot,
  ttbButtonNormal,
  ttbButtonHot,
  ttbButtonPressed,
  ttbButtonDisabled,
  ttbButtonChecked,
  ttbButtonCheckedHot,
  ttbSeparatorNormal,
  ttbSeparatorVertNormal
};

enum TThemedTreeview {
  ttTreeviewDontCare,
  ttTreeviewRoot,
  ttItemNormal,
  ttItemHot,
  ttItemSelected,
  ttItemDisabled,
  ttItemSelectedNotFocus,
  ttGlyphClosed,
  ttGlyphOpened,
  ttBranch,
  ttHotGlyphClosed,
  ttHotGlyphOpened
};

enum TThemedWindow {
  twWindowDontCare,
  twWindowRoot,
  twCaptionActive,
  twCaptionInactive,
  twCaptionDisabled,
  twSmallCaptionActive,
  twSmallCaptionInactive,
  twFrameLeftActive,
  twFrameLeftInactive,
  twFrameRightActive,
  twFrameRightInactive,
  twFrameBottomActive,
  twFrameBottomInactive,
  twCloseButtonNormal,
  twCloseButtonHot,
  twCloseButtonPushed,
  twCloseButtonDisabled,
  twMaxButtonNormal,
  twMaxButtonHot,
  twMaxButtonPushed,
  twMaxButtonDisabled,
  twMinButtonNormal,
  twMinButtonHot,
  twMinButtonPushed,
  twMinButtonDisabled,
  twRestoreButtonNormal,
  twRestoreButtonHot,
  twRestoreButtonPushed,
  twRestoreButtonDisabled,
  twHelpButtonNormal,
  twHelpButtonHot,
  twHelpButtonPushed,
  twHelpButtonDisabled
};

enum TThemedCategoryButtons {
  tcbCategoryButtonsDontCare,
  tcbCategoryButtonsRoot,
  tcbBackground,
  tcbCategoryNormal,
  tcbCategorySelected,
  tcbButtonNormal,
  tcbButtonHot,
  tcbButtonSelected
};

enum TThemedGrid {
  tgGridDontCare,
  tgGridRoot,
  tgCellNormal,
  tgCellSelected,
  tgFixedCellNormal,
  tgFixedCellHot,
  tgFixedCellPressed
};

enum TThemedPanel { tpPanelDontCare, tpPanelRoot, tpPanelBackground, tpPanelBevel };

// [SECTION] Style colours and fonts ---------------------------------------------------------------

enum TStyleColor {
  scBorder,
  scButtonDisabled,
  scButtonFocused,
  scButtonHot,
  scButtonNormal,
  scButtonPressed,
  scCategoryButtons,
  scCategoryButtonsGradientBase,
  scCategoryButtonsGradientEnd,
  scCategoryPanelGroup,
  scComboBox,
  scComboBoxDisabled,
  scEdit,
  scEditDisabled,
  scGrid,
  scGenericBackground,
  scGenericGradientBase,
  scGenericGradientEnd,
  scHintGradientBase,
  scHintGradientEnd,
  scListBox,
  scListBoxDisabled,
  scListView,
  scPanel,
  scPanelDisabled,
  scSplitter,
  scToolBarGradientBase,
  scToolBarGradientEnd,
  scTreeView,
  scWindow
};

enum TStyleFont {
  sfButtonTextDisabled,
  sfButtonTextFocused,
  sfButtonTextHot,
  sfButtonTextNormal,
  sfButtonTextPressed,
  sfCaptionTextInactive,
  sfCaptionTextNormal,
  sfCategoryPanelGroupHeaderHot,
  sfCategoryPanelGroupHeaderNormal,
  sfCategoryButtonsCategoryNormal,
  sfCategoryButtonsCategorySelected,
  sfCategoryButtonsHot,
  sfCategoryButtonsNormal,
  sfCategoryButtonsSelected,
  sfCheckBoxTextDisabled,
  sfCheckBoxTextFocused,
  sfCheckBoxTextHot,
  sfCheckBoxTextNormal,
  sfCheckBoxTextPressed,
  sfComboBoxItemDisabled,
  sfComboBoxItemFocused,
  sfComboBoxItemHot,
  sfComboBoxItemNormal,
  sfComboBoxItemSelected,
  sfEditBoxTextDisabled,
  sfEditBoxTextFocused,
  sfEditBoxTextHot,
  sfEditBoxTextNormal,
  sfEditBoxTextSelected,
  sfGridItemFixedHot,
  sfGridItemFixedNormal,
  sfGridItemFixedPressed,
  sfGridItemNormal,
  sfGridItemSelected,
  sfGroupBoxTextDisabled,
  sfGroupBoxTextNormal,
  sfHeaderSectionTextDisabled,
  sfHeaderSectionTextHot,
  sfHeaderSectionTextNormal,
  sfHeaderSectionTextPressed,
  sfListItemTextDisabled,
  sfListItemTextFocused,
  sfListItemTextHot,
  sfListItemTextNormal,
  sfListItemTextSelected,
  sfMenuItemTextDisabled,
  sfMenuItemTextHot,
  sfMenuItemTextNormal,
  sfMenuItemTextSelected,
  sfPanelTextDisabled,
  sfPanelTextNormal,
  sfPopupMenuItemTextDisabled,
  sfPopupMenuItemTextHot,
  sfPopupMenuItemTextNormal,
  sfPopupMenuItemTextSelected,
  sfRadioButtonTextDisabled,
  sfRadioButtonTextFocused,
  sfRadioButtonTextHot,
  sfRadioButtonTextNormal,
  sfRadioButtonTextPressed,
  sfTabTextActiveDisabled,
  sfTabTextActiveHot,
  sfTabTextActiveNormal,
  sfTabTextInactiveDisabled,
  sfTabTextInactiveHot,
  sfTabTextInactiveNormal,
  sfTextLabelDisabled,
  sfTextLabelNormal,
  sfToolItemTextDisabled,
  sfToolItemTextHot,
  sfToolItemTextNormal,
  sfToolItemTextSelected,
  sfTreeItemTextDisabled,
  sfTreeItemTextFocused,
  sfTreeItemTextHot,
  sfTreeItemTextNormal,
  sfTreeItemTextSelected,
  sfWindowTextDisabled,
  sfWindowTextNormal
};

// Colours of one element.
enum TElementColor {
  ecBorderColor,
  ecFillColor,
  ecTextColor,
  ecEdgeLightColor,
  ecEdgeHighLightColor,
  ecEdgeShadowColor,
  ecEdgeDkShadowColor,
  ecEdgeFillColor,
  ecTransparentColor,
  ecGradientColor1,
  ecGradientColor2,
  ecShadowColor,
  ecGlowColor,
  ecTextBorderColor,
  ecTextShadowColor,
  ecGlyphTextColor
};

// Which parts of a control a custom style paints: its font colour, its client area, its border.
enum TStyleElement { seFont, seClient, seBorder };
DECLARE_TYPEINFO(TStyleElement);
using TStyleElements = TSet<TStyleElement>;
DECLARE_TYPEINFO(TStyleElements);
inline constexpr TStyleElements AllStyleElements{seFont, seClient, seBorder};

enum TElementSize { esMinimum, esActual, esStretch };

// [SECTION] The custom style hook -----------------------------------------------------------------

// A custom visual style ("skin"): answers the colours of the style. Code that provides one installs
// it with SetCustomStyle; while it is installed StyleServices() is not the system style and asks
// it. Each function may return clNone (or false) to leave the answer to the system style.
class TCustomStyle {
 public:
  virtual ~TCustomStyle() = default;
  virtual String Name() const = 0;
  virtual TColor GetStyleColor(TStyleColor AColor) = 0;
  virtual TColor GetStyleFontColor(TStyleFont AFont) = 0;
  // The style's replacement for a system colour; clNone keeps the system's.
  virtual TColor GetSystemColor(TColor AColor) { return (void)AColor, clNone; }
  virtual bool GetElementColor(const TThemedElementDetails& ADetails, TElementColor AElementColor,
                               TColor& AColor) {
    (void)ADetails, (void)AElementColor, (void)AColor;
    return false;
  }
  // Paints an element itself; false lets the system style paint it.
  virtual bool DrawElement(HDC ADC, const TThemedElementDetails& ADetails, const TRect& ARect) {
    (void)ADC, (void)ADetails, (void)ARect;
    return false;
  }
};

// Installs AStyle (not owned: it must outlive its installation); nil returns to the system style.
void SetCustomStyle(TCustomStyle* AStyle);
TCustomStyle* GetCustomStyle();

// [SECTION] TCustomStyleServices ------------------------------------------------------------------

class TCustomStyleServices {
 public:
  TCustomStyleServices() = default;
  TCustomStyleServices(const TCustomStyleServices&) = delete;
  TCustomStyleServices& operator=(const TCustomStyleServices&) = delete;

  // Themes are on unless switched off (SetEnabled(false) for the classic look, in tests).
  bool Enabled() const { return FEnabled; }
  bool Available() const { return true; }
  bool GetThemesEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  // True while no custom style is installed.
  bool IsSystemStyle() const { return GetCustomStyle() == nullptr; }
  String Name() const;

  TThemedElementDetails GetElementDetails(TThemedButton ADetail) const;
  TThemedElementDetails GetElementDetails(TThemedComboBox ADetail) const;
  TThemedElementDetails GetElementDetails(TThemedEdit ADetail) const;
  TThemedElementDetails GetElementDetails(TThemedHeader ADetail) const;
  TThemedElementDetails GetElementDetails(TThemedScrollBar ADetail) const;
  TThemedElementDetails GetElementDetails(TThemedTab ADetail) const;
  TThemedElementDetails GetElementDetails(TThemedToolBar ADetail) const;
  TThemedElementDetails GetElementDetails(TThemedTreeview ADetail) const;
  TThemedElementDetails GetElementDetails(TThemedWindow ADetail) const;
  TThemedElementDetails GetElementDetails(TThemedCategoryButtons ADetail) const;
  TThemedElementDetails GetElementDetails(TThemedGrid ADetail) const;
  TThemedElementDetails GetElementDetails(TThemedPanel ADetail) const;

  // Paints the element into ARect of the context (clipped to AClipRect when given); false for an
  // element this style cannot paint. The context's selected objects and modes stay as they were.
  bool DrawElement(HDC ADC, const TThemedElementDetails& ADetails, const TRect& ARect,
                   const TRect* AClipRect = nullptr);
  // Text in the element's text colour (transparent background), DrawText's flags.
  bool DrawText(HDC ADC, const TThemedElementDetails& ADetails, const String& AText, TRect ARect,
                UINT AFlags);
  // A focus frame around ARect, as the style draws keyboard focus.
  void DrawFocusRect(HDC ADC, const TRect& ARect);
  // The size the style draws the element at (check boxes, radio buttons, tree glyphs, arrows).
  bool GetElementSize(HDC ADC, const TThemedElementDetails& ADetails, TElementSize AElementSize,
                      TSize& ASize);
  // The part of ARect inside the element's border.
  TRect ContentRect(HDC ADC, const TThemedElementDetails& ADetails, const TRect& ARect);
  bool GetElementColor(const TThemedElementDetails& ADetails, TElementColor AElementColor,
                       TColor& AColor);
  // Parts of an element that show what lies behind it (rounded corners, glyphs).
  bool HasTransparentParts(const TThemedElementDetails& ADetails) const;

  // The style's colours as RGB values; the system style answers from the system colours.
  TColor GetStyleColor(TStyleColor AColor);
  TColor GetStyleFontColor(TStyleFont AFont);
  // A system colour as the style paints it (the colour itself under the system style).
  TColor GetSystemColor(TColor AColor);

 private:
  bool FEnabled = true;
};

// The style services of the process; never nil.
TCustomStyleServices* StyleServices();
// The older name of the same services.
inline TCustomStyleServices* ThemeServices() { return StyleServices(); }
