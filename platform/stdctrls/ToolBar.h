// Tool bars and tool buttons. A tool bar lines up its children left to right in their order
// (tool buttons ButtonWidth x ButtonHeight, separators and dividers their own width, other
// controls their own size), starting a new row after a button with Wrap, and, when Wrapable,
// where the next one would not fit. Tool buttons are graphic controls: push buttons, check
// buttons (Down; Grouped check buttons next to each other form a group with at most one down,
// none only with AllowAllUp), drop-down buttons (an arrow part that pops DropdownMenu up below
// the button), separators and dividers. A button follows an action through its action link
// (Caption, Enabled, Hint, ImageIndex, Checked as Down, Visible) and runs it when clicked.
//
// The order of the buttons: a button joining a tool bar at run time or at design time goes where
// its Left and Top put it among the others (before the first one whose middle lies right of its
// Left in its row), so a button made with Left 0 goes first and one placed beyond the last goes
// last; while a stream is read they join in stream order, which is also the order streams are
// written in. Moving a button (SetBounds) outside the tool bar's own layout moves it in the order
// the same way.
//
// The edges (EdgeBorders, EdgeInner, EdgeOuter) and BorderWidth are the window's frame, as the
// framework's tool windows have them.
//
// [SECTION] Types
// [SECTION] TToolWindow
// [SECTION] TToolButtonActionLink
// [SECTION] TToolButton
// [SECTION] TToolBar
#pragma once

#include "controls/ActnList.h"
#include "controls/Controls.h"
#include "graphics/ImgList.h"

#include <vector>

class TToolBar;
class TToolButton;
class TPopupMenu;
class TMenuItem;

// [SECTION] Types ---------------------------------------------------------------------------------

enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
DECLARE_TYPEINFO(TEdgeBorder);
using TEdgeBorders = TSet<TEdgeBorder>;
DECLARE_TYPEINFO(TEdgeBorders);
enum TEdgeStyle { esNone, esRaised, esLowered };
DECLARE_TYPEINFO(TEdgeStyle);

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider, tbsTextButton };
DECLARE_TYPEINFO(TToolButtonStyle);

// [SECTION] TToolWindow ---------------------------------------------------------------------------

// A windowed control with etched edges on chosen sides of its frame.
class TToolWindow : public TWinControl {
  DECLARE_CLASS(TToolWindow, TWinControl)
 public:
  explicit TToolWindow(TComponent* AOwner);

  TEdgeBorders GetEdgeBorders() const { return FEdgeBorders; }
  void SetEdgeBorders(TEdgeBorders AValue);
  TEdgeStyle GetEdgeInner() const { return FEdgeInner; }
  void SetEdgeInner(TEdgeStyle AValue);
  TEdgeStyle GetEdgeOuter() const { return FEdgeOuter; }
  void SetEdgeOuter(TEdgeStyle AValue);
  // The frame's size on each side: the edges and BorderWidth.
  TRect FrameWidths() const;

  // TControl overrides
  void Dispatch(TMessage& Message) override;

 protected:
  ~TToolWindow() override = default;
  void FrameChanged();
  void PaintFrame();

 private:
  TEdgeBorders FEdgeBorders{ebTop};
  TEdgeStyle FEdgeInner = esRaised;
  TEdgeStyle FEdgeOuter = esLowered;
};

// [SECTION] TToolButtonActionLink -----------------------------------------------------------------

// A tool button's link to its action: the control link, with the action's Checked as Down and
// its ImageIndex as the button's.
class TToolButtonActionLink : public TControlActionLink {
  DECLARE_CLASS(TToolButtonActionLink, TControlActionLink)
 public:
  explicit TToolButtonActionLink(TObject* AClient) : TControlActionLink(AClient) {}

 protected:
  // TControlActionLink overrides
  std::optional<bool> CheckedOf() const override;
  void SetCheckedOf(bool AValue) override;
  std::optional<TImageIndex> ImageIndexOf() const override;
  void SetImageIndexOf(TImageIndex AValue) override;
};

// [SECTION] TToolButton ---------------------------------------------------------------------------

class TToolButton : public TGraphicControl {
  DECLARE_CLASS(TToolButton, TGraphicControl)
  NOTIFICATION_OF_WATCHED_REMOVALS(TToolButton)
 public:
  explicit TToolButton(TComponent* AOwner);
  void Destroy() override;

  // TComponent overrides
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void Loaded() override;
  // TControl overrides
  void SetParent(TWinControl* AParent) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  // With captions showing, an AutoSize button is as wide as its own caption needs.
  void SetAutoSize(bool AValue) override;
  // A check button changes Down (within its group's rules); then the action runs through the
  // link, or OnClick when it is not the action's handler; a MenuItem's Click runs too.
  void Click() override;

  // The tool bar the button sits on (its parent), or nil.
  TToolBar* GetToolBar() const { return FToolBar; }
  // The position among the tool bar's buttons, -1 off a tool bar.
  Integer GetIndex() const;
  // The rectangle of the drop-down arrow in client coordinates (empty unless tbsDropDown).
  TRect DropDownRect() const;
  // Pops DropdownMenu up below the button (its bottom left corner); false without a menu.
  bool CheckMenuDropdown();

  // -- Properties --------------------------------------------------------------------------------
  bool GetAllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool AValue) { FAllowAllUp = AValue; }
  bool GetDown() const { return FDown; }
  // Putting a grouped check button down puts the others of its group up; a linked action's
  // Checked follows.
  void SetDown(bool AValue);
  TPopupMenu* GetDropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* AValue);
  bool GetEnableDropdown() const { return FEnableDropdown; }
  void SetEnableDropdown(bool AValue) { FEnableDropdown = AValue; }
  bool GetGrouped() const { return FGrouped; }
  void SetGrouped(bool AValue);
  TImageIndex GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex AValue);
  bool GetIndeterminate() const { return FIndeterminate; }
  void SetIndeterminate(bool AValue);
  bool GetMarked() const { return FMarked; }
  void SetMarked(bool AValue);
  // A menu item the button stands for: its caption, hint, image, enabled state and visibility,
  // and a click runs the item's Click (watched).
  TMenuItem* GetMenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem* AValue);
  TToolButtonStyle GetStyle() const { return FStyle; }
  // Becoming a separator or divider (not while a stream is read) takes the separator width, 8.
  void SetStyle(TToolButtonStyle AValue);
  bool GetWrap() const { return FWrap; }
  void SetWrap(bool AValue);

  // Stored tests: a property that follows the action or the menu item is not stored.
  bool IsCaptionStored() const;
  bool IsCheckedStored() const;
  bool IsEnabledStored() const;
  bool IsHintStored() const;
  bool IsImageIndexStored() const;
  bool IsVisibleStored() const;
  bool IsHelpContextStored() const;
  // Only separators and dividers keep a width of their own.
  bool IsWidthStored() const;

  // The mouse is over the button (hot-tracked when the tool bar is flat).
  bool GetHot() const { return FHot; }
  // The left button is held on the button and the mouse is over it.
  bool GetPressed() const { return FPressed && FPressedInside; }

  static constexpr Integer SeparatorWidth = 8;
  static constexpr Integer DropDownWidth = 15;

 protected:
  ~TToolButton() override = default;
  friend class TToolBar;
  friend class TToolButtonActionLink;

  // TControl overrides
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMHitTest(TCMHitTest& Message) override;

  // The button takes the action's values; while a stream is read (ACheckDefaults) only where
  // the button still has its default.
  void ActionChange(TObject* Sender, bool ACheckDefaults) override;
  TControlActionLinkClass GetActionLinkClass() const override;
  void MenuItemChanged();

 private:
  // The check buttons grouped with this one (itself included), in order; just itself when it is
  // not in a group.
  std::vector<TToolButton*> Group() const;
  void PaintContents(TCanvas* ACanvas, const TRect& AFace, bool AEnabled, bool AHot);
  void RefreshButton();

  TToolBar* FToolBar = nullptr;
  TPopupMenu* FDropdownMenu = nullptr;
  TMenuItem* FMenuItem = nullptr;
  TImageIndex FImageIndex = -1;
  TToolButtonStyle FStyle = tbsButton;
  bool FAllowAllUp = false;
  bool FDown = false;
  bool FEnableDropdown = false;
  bool FGrouped = false;
  bool FIndeterminate = false;
  bool FMarked = false;
  bool FWrap = false;
  bool FHot = false;
  bool FPressed = false;
  bool FPressedInside = false;
  bool FDroppingDown = false;
};

// [SECTION] TToolBar ------------------------------------------------------------------------------

class TToolBar : public TToolWindow {
  DECLARE_CLASS(TToolBar, TToolWindow)
  NOTIFICATION_OF_WATCHED_REMOVALS(TToolBar)
 public:
  explicit TToolBar(TComponent* AOwner);
  void Destroy() override;

  // TComponent overrides
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void Loaded() override;
  // The children in button order.
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;
  // TWinControl overrides
  void AlignControls(TControl* AControl, TRect& ARect) override;
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;

  // The tool buttons in order (other children of the tool bar are laid out but not counted).
  Integer GetButtonCount() const;
  TToolButton* GetButtons(Integer AIndex) const;
  // Every child in layout order.
  Integer GetControlOrderCount() const;
  TControl* GetControlOrder(Integer AIndex) const;
  // How many rows the buttons take.
  Integer GetRowCount() const { return FRowCount; }
  // The size every push and check button gets: ButtonWidth x ButtonHeight, larger when captions
  // show.
  TSize ButtonSize();

  // -- Properties --------------------------------------------------------------------------------
  Integer GetButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(Integer AValue);
  Integer GetButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(Integer AValue);
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* AValue);
  TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* AValue);
  TCustomImageList* GetHotImages() const { return FHotImages; }
  void SetHotImages(TCustomImageList* AValue);
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool AValue);
  Integer GetIndent() const { return FIndent; }
  void SetIndent(Integer AValue);
  bool GetList() const { return FList; }
  void SetList(bool AValue);
  bool GetShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool AValue);
  bool GetWrapable() const { return FWrapable; }
  void SetWrapable(bool AValue);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool AValue);

 protected:
  ~TToolBar() override = default;
  friend class TToolButton;

  // TControl overrides
  void CMFontChanged(TMessage& Message) override;
  // Alt plus the accelerator of a button whose caption shows clicks that button.
  void CMDialogChar(TCMDialogChar& Message) override;

 private:
  // The order again after children came or went by ways that did not tell the tool bar (controls
  // that are no tool buttons): gone ones leave, new ones join where their position puts them.
  void SyncOrder() const;
  // Lays the children out for a client width; returns the height the rows take.
  Integer DoLayout(bool AApply, Integer AClientWidth);
  void RelinkImages(TCustomImageList* AOld1, TCustomImageList* AOld2, TCustomImageList* AOld3);
  void InsertButton(TControl* AControl);
  void RemoveButton(TControl* AControl);
  void MoveButton(TControl* AControl, Integer ALeft, Integer ATop);
  // Where a control at (ALeft, ATop) goes in the order.
  size_t PositionFor(const TControl* AControl, Integer ALeft, Integer ATop) const;
  // The width a child takes in the row, AButtonSize being ButtonSize().
  Integer WidthOf(TControl* AControl, const TSize& AButtonSize);
  // The width of a button's caption in the bar's font.
  Integer CaptionWidth(TToolButton* AButton);
  void ButtonsChanged();
  void ImageListChange(TObject* Sender);
  void SetImageList(TCustomImageList*& AField, TCustomImageList* AValue);

  // The children in layout order. It may briefly name a child that left without telling (a
  // control that is no tool button): every use brings it up to date first (SyncOrder).
  mutable std::vector<TControl*> FOrder;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FDisabledImages = nullptr;
  TCustomImageList* FHotImages = nullptr;
  TChangeLink* FImageChangeLink = nullptr;
  Integer FButtonWidth = 23;
  Integer FButtonHeight = 22;
  Integer FIndent = 0;
  Integer FRowCount = 1;
  bool FFlat = true;
  bool FList = false;
  bool FShowCaptions = false;
  bool FWrapable = true;
  bool FTransparent = false;
  bool FLayingOut = false;
};
