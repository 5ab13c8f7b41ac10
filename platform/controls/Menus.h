// Menus: menu items and their sub-items, the main menu that a form shows as its menu bar, popup
// menus, the action link that keeps an item in step with its action, and the way commands,
// popups and shortcuts reach the items.
//
// How a menu meets the window system: every item that has sub-items owns a popup HMENU built from
// them (the main menu's root item a menu bar), made when first asked for and rebuilt, one level at
// a time, whenever an item of that level changes. Each item has a command id of its own (the id in
// WM_COMMAND) and its object in the item data.
//
//   - A form's main menu is its window's menu bar (the form asks through TFormMenuHooks, which
//     this unit fills). The form's window then reaches the menu with WM_COMMAND (DispatchCommand:
//     the item's Click), WM_INITMENUPOPUP (DispatchPopup: the OnClick of the item whose sub-menu
//     opens, the action updates of the items that show, then the rebuilt level), WM_MENUSELECT
//     (the item's Hint becomes the application's Hint) and WM_MEASUREITEM / WM_DRAWITEM of
//     owner-drawn items. Not in design state: the form's designer sees those messages as any.
//   - A popup menu runs TrackPopupMenuEx on a hidden window of this unit, which receives the same
//     messages; Popup returns once the menu closed and the chosen item's Click ran. A control's
//     PopupMenu pops up on WM_CONTEXTMENU through TPopupMenuHooks (AutoPopup, PopupComponent).
//   - Shortcuts: the key path asks the popup menus of the focused control and its parents, then the
//     form (OnShortCut, the main menu, the action lists). A menu answers with the first visible
//     item, searched depth first through visible and enabled sub-menus, whose ShortCut matches; the
//     item's action is updated first, and a disabled item does not run (the key goes on).
//
// Items are components: a form owns them (a designer may make them with no owner), and they stream
// as the children of their parent item or menu. Freeing an item frees its sub-items.
//
// [SECTION] Types and events
// [SECTION] TMenuActionLink
// [SECTION] TMenuItem
// [SECTION] TMenu
// [SECTION] TMainMenu and TPopupMenu
// [SECTION] Free functions
#pragma once

#include "controls/ActnList.h"
#include "controls/Controls.h"
#include "controls/Forms.h"
#include "controls/ShortCuts.h"
#include "graphics/ImgList.h"

#include <initializer_list>
#include <vector>

class TMenu;
class TMenuItem;
class TMainMenu;
class TPopupMenu;
class TReader;

DECLARE_EXCEPTION(EMenuError, Exception);

// [SECTION] Types and events ----------------------------------------------------------------------

// Where an item starts a new column: mbBreak without, mbBarBreak with a dividing line.
enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
DECLARE_TYPEINFO(TMenuBreak);

// The automatic accelerator and separator handling of items: their menu's setting (maParent) or
// their own. Stored flags: captions are shown as they are written.
enum TMenuItemAutoFlag { maAutomatic, maManual, maParent };
DECLARE_TYPEINFO(TMenuItemAutoFlag);
// The subrange maAutomatic..maManual that menus publish.
using TMenuAutoFlag = TMenuItemAutoFlag;
DECLARE_TYPEINFO(TMenuAutoFlag);

enum TFindItemKind { fkCommand, fkHandle, fkShortCut };
DECLARE_TYPEINFO(TFindItemKind);

// Where a popup menu shows against its point: left edge, right edge or centre there.
enum TPopupAlignment { paLeft, paRight, paCenter };
DECLARE_TYPEINFO(TPopupAlignment);
// The mouse button that chooses items of a popup menu (the other one does too with tbRightButton).
enum TTrackButton { tbRightButton, tbLeftButton };
DECLARE_TYPEINFO(TTrackButton);

// The state of an owner-drawn entry (the window system's ODS_ flags, bit n is item n).
enum TOwnerDrawStateItem {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odHotLight,
  odInactive,
  odNoAccel,
  odNoFocusRect,
  odReserved1,
  odReserved2,
  odComboBoxEdit
};
DECLARE_TYPEINFO(TOwnerDrawStateItem);
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;
DECLARE_TYPEINFO(TOwnerDrawState);

// A menu changed: Source is the item whose level changed (nil: the whole menu); Rebuild tells that
// the items of a level were added, removed or moved.
using TMenuChangeEvent = TEvent<void(TObject* Sender, TMenuItem* Source, bool Rebuild)>;
DECLARE_TYPEINFO(TMenuChangeEvent);
using TMenuDrawItemEvent =
    TEvent<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, bool Selected)>;
DECLARE_TYPEINFO(TMenuDrawItemEvent);
using TAdvancedMenuDrawItemEvent =
    TEvent<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State)>;
DECLARE_TYPEINFO(TAdvancedMenuDrawItemEvent);
using TMenuMeasureItemEvent =
    TEvent<void(TObject* Sender, TCanvas* ACanvas, Integer& Width, Integer& Height)>;
DECLARE_TYPEINFO(TMenuMeasureItemEvent);

// The caption of separators.
inline constexpr const char* cLineCaption = "-";

// [SECTION] TMenuActionLink -----------------------------------------------------------------------

// The link of a menu item to its action: a property follows the action while the item still shows
// the action's value (the item was not changed on its own), and such a property is not stored
// with the item.
class TMenuActionLink : public TActionLink {
  DECLARE_CLASS(TMenuActionLink, TActionLink)
 public:
  explicit TMenuActionLink(TObject* AClient) : TActionLink(AClient) {}

  // TActionLink overrides
  bool IsAutoCheckLinked() override;
  bool IsCaptionLinked() override;
  bool IsCheckedLinked() override;
  bool IsEnabledLinked() override;
  bool IsGroupIndexLinked() override;
  bool IsHelpContextLinked() override;
  bool IsHintLinked() override;
  bool IsImageIndexLinked() override;
  bool IsShortCutLinked() override;
  bool IsVisibleLinked() override;
  bool IsOnExecuteLinked() override;
  void SetAutoCheck(bool AValue) override;
  void SetCaption(const String& AValue) override;
  void SetChecked(bool AValue) override;
  void SetEnabled(bool AValue) override;
  void SetGroupIndex(Integer AValue) override;
  void SetHelpContext(THelpContext AValue) override;
  void SetHint(const String& AValue) override;
  void SetImageIndex(TImageIndex AValue) override;
  void SetShortCut(TShortCut AValue) override;
  void SetVisible(bool AValue) override;

 protected:
  // TBasicActionLink overrides
  void AssignClient(TObject* AClient) override;
  void SetOnExecute(TNotifyEvent AValue) override;

  TMenuItem* FClient = nullptr;
};

using TMenuActionLinkClass = TClassOf<TMenuActionLink>;

// [SECTION] TMenuItem -----------------------------------------------------------------------------

// One entry of a menu, and the list of its sub-items. A caption of "-" makes a separator; "&x"
// marks the accelerator x ("&&" is a plain &).
class TMenuItem : public TComponent {
  DECLARE_CLASS(TMenuItem, TComponent)
 public:
  explicit TMenuItem(TComponent* AOwner);

  // TObject overrides
  // Leaves its parent, frees its sub-items, gives back its command id and its handle.
  void Destroy() override;

  // TComponent overrides
  // The sub-items that ARoot owns, in order.
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;
  // Moves a sub-item to AOrder (its MenuIndex).
  void SetChildOrder(TComponent* AChild, Integer AOrder) override;
  // The parent item, or the menu for an item of a menu's top level.
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  // Joins the end of AValue (a menu's top level or an item), leaving its old parent.
  void SetParentComponent(TComponent* AValue) override;
  // Reads the properties and sub-items, then joins the item or menu whose record holds it.
  void ReadState(TReader* AReader) override;
  void Loaded() override;

  // [Running]
  // AutoCheck (a checked radio item stays checked), then the action link's Execute, or OnClick
  // when it differs from the action's OnExecute. Nothing for a disabled item.
  virtual void Click();
  // The action's update (its Update chain); the link then brings the item in step.
  void InitiateAction();
  // InitiateAction of every sub-item.
  void InitiateActions();

  // [Sub-items]
  Integer GetCount() const { return static_cast<Integer>(FItems.size()); }
  // EMenuError ("Menu index out of range") for a bad index.
  TMenuItem* GetItems(Integer AIndex) const;
  TMenuItem* operator[](Integer AIndex) const { return GetItems(AIndex); }
  // Appends at the end (Insert(Count, ...)); several in their order.
  void Add(TMenuItem* AItem);
  void Add(std::initializer_list<TMenuItem*> AItems);
  // Inserts AItem before the item at AIndex (Count: at the end). Raises EMenuError, changing
  // nothing, for a bad index ("Menu index out of range"), an item that already has a parent or is
  // the top level of a menu ("Menu inserted twice"), this item or one of its parents ("A menu item
  // cannot be inserted into itself or one of its sub-items"), and an item whose GroupIndex is
  // above one of the items that would follow it ("GroupIndex cannot be less than a previous menu
  // item's GroupIndex"); a GroupIndex below the item before it is raised to that one's.
  void Insert(Integer AIndex, TMenuItem* AItem);
  // Takes the item at AIndex out (it is not freed); EMenuError for a bad index.
  void Delete(Integer AIndex);
  // Takes AItem out; EMenuError ("Sub-menu is not in menu") when it is no sub-item.
  void Remove(TMenuItem* AItem);
  // Frees every sub-item.
  void Clear();
  Integer IndexOf(const TMenuItem* AItem) const;
  // The sub-item with that caption, ignoring & and case; nil when there is none.
  TMenuItem* Find(const String& ACaption) const;
  TMenuItem* GetParent() const { return FParent; }
  // The menu whose item tree holds this item; nil outside any menu.
  TMenu* GetParentMenu() const;
  // The position among the parent's items, -1 without a parent. Writing moves it there, the
  // value clamped to the parent's range (EMenuError, and no move, when the GroupIndex rule of
  // Insert forbids the place).
  Integer GetMenuIndex() const;
  void SetMenuIndex(Integer AValue);
  bool IsLine() const { return FCaption == cLineCaption; }
  // The item is an entry of a menu bar (the top level of a main menu).
  bool IsTopLevelOfBar() const;
  // The id WM_COMMAND carries for this item; unique among all items of the program.
  Word GetCommand() const { return FCommand; }
  // The popup menu of the sub-items (the menu bar for a main menu's top level), made when first
  // asked for.
  HMENU GetHandle();
  bool HandleAllocated() const;
  // Builds this level of the handle again from the visible sub-items (when the handle exists).
  void RebuildHandle();

  // [Properties]
  TBasicAction* GetAction() const;
  // Links the item to the action (nil unlinks): the item takes the action's values now and
  // follows its changes.
  void SetAction(TBasicAction* AValue);
  TMenuActionLink* GetActionLink() const { return FActionLink; }
  bool GetAutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool AValue);
  TMenuItemAutoFlag GetAutoHotkeys() const { return static_cast<TMenuItemAutoFlag>(FAutoHotkeys); }
  void SetAutoHotkeys(TMenuItemAutoFlag AValue) { FAutoHotkeys = AValue; }
  TMenuItemAutoFlag GetAutoLineReduction() const {
    return static_cast<TMenuItemAutoFlag>(FAutoLineReduction);
  }
  void SetAutoLineReduction(TMenuItemAutoFlag AValue) { FAutoLineReduction = AValue; }
  TMenuBreak GetBreak() const { return static_cast<TMenuBreak>(FBreak); }
  void SetBreak(TMenuBreak AValue);
  const String& GetCaption() const { return FCaption; }
  void SetCaption(const String& AValue);
  bool GetChecked() const { return FChecked; }
  // Checking a RadioItem unchecks the radio items of its parent with the same GroupIndex.
  void SetChecked(bool AValue);
  // The default entry (drawn bold); at most one item of a level is the default.
  bool GetDefault() const { return FDefault; }
  void SetDefault(bool AValue);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  Byte GetGroupIndex() const { return FGroupIndex; }
  // Raises EMenuError (the rule of Insert) when the new value breaks the ascending order of the
  // parent's items.
  void SetGroupIndex(Byte AValue);
  THelpContext GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext AValue) { FHelpContext = AValue; }
  const String& GetHint() const { return FHint; }
  void SetHint(const String& AValue) { FHint = AValue; }
  // An index into the menu's Images; -1 (and any index beyond the images) shows none.
  TImageIndex GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex AValue);
  bool GetRadioItem() const { return FRadioItem; }
  void SetRadioItem(bool AValue);
  // Shown right-aligned after the caption (not on a menu bar).
  TShortCut GetShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut AValue);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);

  // Stored tests: a property that follows the action is not stored.
  bool IsAutoCheckStored() const;
  bool IsCaptionStored() const;
  bool IsCheckedStored() const;
  bool IsEnabledStored() const;
  bool IsGroupIndexStored() const;
  bool IsHelpContextStored() const;
  bool IsHintStored() const;
  bool IsImageIndexStored() const;
  bool IsShortCutStored() const;
  bool IsVisibleStored() const;
  bool IsOnClickStored() const;

  // [Events]
  TNotifyEvent GetOnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent AValue) { FOnClick = AValue; }
  TMenuDrawItemEvent GetOnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(TMenuDrawItemEvent AValue);
  TAdvancedMenuDrawItemEvent GetOnAdvancedDrawItem() const { return FOnAdvancedDrawItem; }
  void SetOnAdvancedDrawItem(TAdvancedMenuDrawItemEvent AValue);
  TMenuMeasureItemEvent GetOnMeasureItem() const { return FOnMeasureItem; }
  void SetOnMeasureItem(TMenuMeasureItemEvent AValue);

  // [Owner drawing]
  // The item is drawn by the program: an owner-draw menu, a menu with Images (not the entries of
  // a menu bar) or an item with a drawing event.
  bool IsOwnerDraw() const;
  // Draws the item in ARect: OnAdvancedDrawItem, else OnDrawItem, else the standard look (the
  // window system's painter, the image from the menu's Images in the gutter).
  virtual void AdvancedDrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState AState,
                                bool ATopLevel);
  virtual void DrawItem(TCanvas* ACanvas, const TRect& ARect, bool ASelected);
  // The size of an owner-drawn item: the standard size, then OnMeasureItem.
  virtual void MeasureItem(TCanvas* ACanvas, Integer& AWidth, Integer& AHeight);

 protected:
  ~TMenuItem() override;
  // The action's values, all of them or (ACheckDefaults) only where the item still has its default.
  virtual void ActionChange(TObject* Sender, bool ACheckDefaults);
  virtual TMenuActionLinkClass GetActionLinkClass() const;
  // A change of this item (ARebuild: of its sub-item list): the levels that show it are rebuilt
  // and the menu hears of it.
  virtual void MenuChanged(bool ARebuild);

 private:
  friend class TMenu;
  friend class TMenuActionLink;
  void DoActionChange(TObject* Sender);
  // Inserts without the checks (they were made); the list changed.
  void InsertChecked(Integer AIndex, TMenuItem* AItem);
  // Throws EMenuError when AItem (with group AGroup) may not stand at AIndex of this level; AIgnore
  // is an item of the level that the check skips (the one being moved).
  void VerifyGroupIndex(Integer AIndex, Byte AGroup, const TMenuItem* AIgnore) const;
  void TurnSiblingsOff();
  // The item's entry in AMenu, appended.
  void AppendTo(HMENU AMenu, bool ABarEntry);
  String EntryText(bool ABarEntry) const;
  bool HasVisibleItems() const;
  // This level changed: rebuild it and tell the menu.
  void LevelChanged(bool ARebuild);
  TMenu* RootMenu() const;

  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  // Set for the root item of a menu (TMenu::Items).
  TMenu* FMenu = nullptr;
  HMENU FHandle = nullptr;
  TMenuActionLink* FActionLink = nullptr;
  String FCaption;
  String FHint;
  THelpContext FHelpContext = 0;
  TImageIndex FImageIndex = -1;
  TNotifyEvent FOnClick;
  TMenuDrawItemEvent FOnDrawItem;
  TAdvancedMenuDrawItemEvent FOnAdvancedDrawItem;
  TMenuMeasureItemEvent FOnMeasureItem;
  TShortCut FShortCut = scNone;
  Word FCommand = 0;
  Byte FGroupIndex = 0;
  unsigned FBreak : 2 = mbNone;
  unsigned FAutoHotkeys : 2 = maParent;
  unsigned FAutoLineReduction : 2 = maParent;
  bool FChecked : 1 = false;
  bool FEnabled : 1 = true;
  bool FVisible : 1 = true;
  bool FDefault : 1 = false;
  bool FRadioItem : 1 = false;
  bool FAutoCheck : 1 = false;
  bool FFreeing : 1 = false;
};

using TMenuItemClass = TClassOf<TMenuItem>;

// [SECTION] TMenu ---------------------------------------------------------------------------------

// A tree of items under a root item (Items: the menu's own, owned by nobody and freed with the
// menu) and the handle built from them.
class TMenu : public TComponent {
  DECLARE_CLASS(TMenu, TComponent)
  NOTIFICATION_OF_WATCHED_REMOVALS(TMenu)
 public:
  explicit TMenu(TComponent* AOwner);

  // TObject overrides
  void Destroy() override;

  // TComponent overrides
  // The top-level items that ARoot owns, in order.
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;
  void SetChildOrder(TComponent* AChild, Integer AOrder) override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void Loaded() override;

  // The item whose command (fkCommand), handle (fkHandle: an HMENU as UINT_PTR; the root's
  // handle answers Items) or shortcut (fkShortCut) is AValue, searched depth first; nil for none.
  TMenuItem* FindItem(UINT_PTR AValue, TFindItemKind AKind) const;
  // WM_COMMAND of an item: its Click. True when the command is one of this menu's.
  bool DispatchCommand(Word ACommand);
  // WM_INITMENUPOPUP of a handle of this menu: the OnClick of the item whose sub-menu opens (not
  // for the root), the action updates of its sub-items, then its level rebuilt. True when the
  // handle is one of this menu's.
  bool DispatchPopup(HMENU AMenuHandle);
  // The key as a shortcut (see the unit comment); true when an item ran. Not in design state.
  virtual bool IsShortCut(TWMKey& AMessage);
  // WM_MENUSELECT: the item's long hint (the part after "|") becomes the application's Hint; the
  // menu closing (0xFFFF without a menu) clears it. True when the entry is one of this menu's.
  bool DispatchMenuSelect(WORD AIDItem, WORD AFlags, HMENU AMenuHandle);
  // WM_MEASUREITEM and WM_DRAWITEM of an owner-drawn entry of this menu; false for another's.
  bool MeasureItemMessage(MEASUREITEMSTRUCT& AInfo);
  bool DrawItemMessage(const DRAWITEMSTRUCT& AInfo);

  // The root item's handle: a menu bar for a main menu, a popup menu otherwise.
  virtual HMENU GetHandle();
  bool HandleAllocated() const;
  TMenuItem* GetItems() const { return FItems; }

  TCustomImageList* GetImages() const { return FImages; }
  // Watched (free notification and a change link); a change of the images rebuilds the menu.
  void SetImages(TCustomImageList* AValue);
  bool GetOwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool AValue);
  TMenuAutoFlag GetAutoHotkeys() const { return FAutoHotkeys; }
  void SetAutoHotkeys(TMenuAutoFlag AValue) { FAutoHotkeys = AValue; }
  TMenuAutoFlag GetAutoLineReduction() const { return FAutoLineReduction; }
  void SetAutoLineReduction(TMenuAutoFlag AValue) { FAutoLineReduction = AValue; }
  // With ParentBiDiMode the owner's (a control's) mode.
  TBiDiMode GetBiDiMode() const;
  void SetBiDiMode(TBiDiMode AValue);
  bool GetParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool AValue) { FParentBiDiMode = AValue; }
  bool IsBiDiModeStored() const { return !FParentBiDiMode; }
  bool IsRightToLeft() const { return GetBiDiMode() != bdLeftToRight; }

  TMenuChangeEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TMenuChangeEvent AValue) { FOnChange = AValue; }

 protected:
  ~TMenu() override;
  // A change in the item tree (ASource: the item whose level changed, nil for all): OnChange.
  virtual void MenuChanged(TObject* Sender, TMenuItem* ASource, bool ARebuild);
  // Makes the root's handle.
  virtual HMENU CreateMenuHandle();
  // The entries of the root level are a menu bar's.
  virtual bool IsBarMenu() const { return false; }

 private:
  friend class TMenuItem;
  void ImageListChange(TObject* Sender);

  TMenuItem* FItems = nullptr;
  TCustomImageList* FImages = nullptr;
  TChangeLink* FImageChangeLink = nullptr;
  TMenuChangeEvent FOnChange;
  TMenuAutoFlag FAutoHotkeys = maAutomatic;
  TMenuAutoFlag FAutoLineReduction = maAutomatic;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FOwnerDraw = false;
  bool FParentBiDiMode = true;
};

// [SECTION] TMainMenu and TPopupMenu --------------------------------------------------------------

// The menu bar of a form (the form's Menu). The form's window shows it; the bar follows every
// change of the items.
class TMainMenu : public TMenu {
  DECLARE_CLASS(TMainMenu, TMenu)
 public:
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

  // The window whose menu bar this menu is (nil when none shows it).
  HWND GetWindowHandle() const { return FWindowHandle; }
  // Shows the menu as AValue's menu bar (nil: forgets the window).
  void SetWindowHandle(HWND AValue);
  bool GetAutoMerge() const { return FAutoMerge; }
  void SetAutoMerge(bool AValue) { FAutoMerge = AValue; }

 protected:
  // TMenu overrides
  void MenuChanged(TObject* Sender, TMenuItem* ASource, bool ARebuild) override;
  HMENU CreateMenuHandle() override;
  bool IsBarMenu() const override { return true; }

 private:
  HWND FWindowHandle = nullptr;
  bool FAutoMerge = false;
};

// A menu that pops up at a point: for a control (its PopupMenu, on a right click or the context
// key) or when the program calls Popup.
class TPopupMenu : public TMenu {
  DECLARE_CLASS(TPopupMenu, TMenu)
  NOTIFICATION_OF_WATCHED_REMOVALS(TPopupMenu)
 public:
  explicit TPopupMenu(TComponent* AOwner);

  // TObject overrides
  void Destroy() override;
  // TComponent overrides
  void Notification(TComponent* AComponent, TOperation AOperation) override;

  // Shows the menu at a screen point: OnPopup, then the menu's own loop; returns after the menu
  // closed and the chosen item's Click ran.
  virtual void Popup(Integer X, Integer Y);
  // The point of the last Popup.
  TPoint GetPopupPoint() const { return FPopupPoint; }

  TPopupAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment AValue) { FAlignment = AValue; }
  // Pops up on its own for a control's context menu request (default true).
  bool GetAutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool AValue) { FAutoPopup = AValue; }
  // The component the menu was popped up for (watched).
  TComponent* GetPopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* AValue);
  THelpContext GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext AValue) { FHelpContext = AValue; }
  TTrackButton GetTrackButton() const { return FTrackButton; }
  void SetTrackButton(TTrackButton AValue) { FTrackButton = AValue; }
  TNotifyEvent GetOnPopup() const { return FOnPopup; }
  void SetOnPopup(TNotifyEvent AValue) { FOnPopup = AValue; }

 protected:
  // OnPopup.
  virtual void DoPopup(TObject* Sender);

 private:
  TComponent* FPopupComponent = nullptr;
  TPoint FPopupPoint{0, 0};
  THelpContext FHelpContext = 0;
  TNotifyEvent FOnPopup;
  TPopupAlignment FAlignment = paLeft;
  TTrackButton FTrackButton = tbRightButton;
  bool FAutoPopup = true;
};

// [SECTION] Free functions ------------------------------------------------------------------------

// A caption without its & marks ("&&" gives "&").
String StripHotkey(const String& AText);
// The accelerator of a caption, lower case ("" for none).
String GetHotkey(const String& AText);
// Items made in one call, as a program builds a menu in code.
TMenuItem* NewItem(const String& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                   TNotifyEvent AOnClick, THelpContext AHelpContext, const String& AName);
TMenuItem* NewLine();
TMenuItem* NewSubMenu(const String& ACaption, THelpContext AHelpContext, const String& AName,
                      std::initializer_list<TMenuItem*> AItems, bool AEnabled = true);
