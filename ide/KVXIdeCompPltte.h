// The component palette: a tab control whose tabs are named pages of registered component
// classes. Under the tabs a strip of square buttons shows an arrow button (no class chosen), one
// button per class of the active page that fits, and a narrow drop-down button listing the
// classes that did not fit. The palette takes part in insertion passively: the IDE manager reads
// SelectedClass when the designer asks what to insert, and sets SelectedItem to nil afterwards.
//
// Sources: KVXIdeCompPltte.cpp (pages, items, registration, properties, life),
// KVXIdeCompPltteLayout.cpp (layout and painting), KVXIdeCompPltteMouse.cpp (mouse and
// hot-tracking), KVXIdeCompPltteDropList.cpp (the overflow list), KVXIdeCompPltteHint.cpp (hints).
#pragma once

#include "controls/Menus.h"
#include "controls/Timer.h"
#include "graphics/ImgList.h"
#include "model/KVXHintHooks.h"
#include "model/KVXSvcPvdr.h"
#include "stdctrls/TabControl.h"

#include <vector>

class TKVXComponentPalette;
class TKVXCompPalettePage;
class THintWindow;

DECLARE_EXCEPTION(EKVXComponentPalette, Exception);

// [SECTION] Pages and items -----------------------------------------------------------------------

// One registered class on a page; owned by the page.
class TKVXCompPalettePageItem : public TObject {
  DECLARE_CLASS(TKVXCompPalettePageItem, TObject)
 public:
  TKVXCompPalettePageItem(TKVXCompPalettePage* APage, TComponentClass AClass, Integer AImageIndex);
  // The palette forgets the item when it was the chosen one (no repaint: the page is going or
  // the layout is made again by the caller).
  void Destroy() override;

  TKVXCompPalettePage* GetPage() const { return FPage; }
  // Negative: no image.
  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer AValue) { FImageIndex = AValue; }
  TComponentClass GetClass_() const { return FClass; }
  // The class name without a leading "T" or "t" (TButton: "Button").
  String GetCaption() const;

 protected:
  ~TKVXCompPalettePageItem() override = default;

 private:
  TKVXCompPalettePage* FPage;
  TComponentClass FClass;
  Integer FImageIndex;
};

// A named page (a tab) of the palette; owned by the palette, owns its items.
class TKVXCompPalettePage : public TObject {
  DECLARE_CLASS(TKVXCompPalettePage, TObject)
 public:
  // Joins the palette's pages at AIndex (-1: at the end); becomes the active page when the
  // palette has none; the tabs are made again.
  TKVXCompPalettePage(TKVXComponentPalette* APalette, const String& AName, Integer AIndex = -1);
  // Leaves the palette first (the first remaining page becomes active if this one was), then
  // frees the items.
  void Destroy() override;

  TKVXComponentPalette* GetPalette() const { return FPalette; }
  const String& GetName() const { return FName; }
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TKVXCompPalettePageItem* GetItems(Integer AIndex) const;
  Integer IndexOf(const TKVXCompPalettePageItem* AItem) const;

 protected:
  ~TKVXCompPalettePage() override = default;

 private:
  friend class TKVXComponentPalette;
  friend class TKVXCompPalettePageItem;

  TKVXComponentPalette* FPalette;
  String FName;
  std::vector<TKVXCompPalettePageItem*> FItems;
};

// [SECTION] Buttons -------------------------------------------------------------------------------

enum TKVXCompPaletteBtnKind { pbkArrow, pbkComponent, pbkDropDown };
DECLARE_TYPEINFO(TKVXCompPaletteBtnKind);

struct TKVXCompPaletteBtnInfo {
  TKVXCompPaletteBtnKind Kind = pbkArrow;
  TRect Bounds{};  // client coordinates
  TKVXCompPalettePageItem* PageItem = nullptr;
};
using TKVXCompPaletteBtnInfos = std::vector<TKVXCompPaletteBtnInfo>;

using TKVXCompPaletteOnComponentHint =
    TEvent<void(TObject* Sender, TKVXCompPalettePageItem* AItem, String& AHint)>;
DECLARE_TYPEINFO(TKVXCompPaletteOnComponentHint);
using TKVXCompPaletteOnGetDropItemCaption =
    TEvent<void(TObject* Sender, TKVXCompPalettePageItem* AItem, String& ACaption)>;
DECLARE_TYPEINFO(TKVXCompPaletteOnGetDropItemCaption);

// [SECTION] The hint of a component button
// ---------------------------------------------------------

enum TPaletteHintTimerMode { tmShow, tmHide };

// Shows a button's hint after the application's hint pause, hides it after the hide pause or as
// soon as the user types, clicks or activates something (seen through the thread message hook).
class TPaletteHint : public TObject {
  DECLARE_CLASS(TPaletteHint, TObject)
 public:
  explicit TPaletteHint(TKVXComponentPalette* APalette);
  void Destroy() override;

  // A new text and screen position: shown again at once when the hint shows, else after the
  // hint pause.
  void UpdateHint(TPoint APos, const String& AMsg);
  void CancelHint();
  // The hook callback: a message that ends hints cancels this one.
  void IsHintMsg(TMsg& AMsg);
  bool GetActive() const { return FActive; }
  const String& GetText() const { return FText; }
  TPoint GetPos() const { return FPos; }
  THintWindow* GetHintWindow() const { return FHintWindow; }

 protected:
  ~TPaletteHint() override = default;

 private:
  void TimerExpired(TObject* Sender);
  void ShowHint();
  void StartTimer(Integer AInterval, TPaletteHintTimerMode AMode);
  TKVXMessageHook Hook();

  TKVXComponentPalette* FPalette;
  TTimer* FTimer = nullptr;
  TPaletteHintTimerMode FTimerMode = tmShow;
  TPoint FPos{};
  String FText;
  bool FActive = false;
  bool FHooked = false;
  THintWindow* FHintWindow = nullptr;
};

// [SECTION] The drop-down list's entries
// ------------------------------------------------------------

class TDropListMenuItem : public TMenuItem {
  DECLARE_CLASS(TDropListMenuItem, TMenuItem)
 public:
  explicit TDropListMenuItem(TComponent* AOwner) : TMenuItem(AOwner) {}
  TKVXCompPalettePageItem* PageItem = nullptr;

 protected:
  ~TDropListMenuItem() override = default;
};

// [SECTION] TKVXComponentPalette
// ---------------------------------------------------------------------

class TKVXComponentPalette : public TCustomTabControl {
  DECLARE_CLASS(TKVXComponentPalette, TCustomTabControl)
 public:
  explicit TKVXComponentPalette(TComponent* AOwner);
  void Destroy() override;

  // TComponent overrides
  void Notification(TComponent* AComponent, TOperation AOperation) override;

  // Adds AClass to the page named APageName (found case-insensitively, appended when missing)
  // and to the class registry; EKVXComponentPalette when the class is on any page already.
  void RegisterComponent(const String& APageName, TComponentClass AClass, Integer AImageIndex);
  // The same on StandardPage.
  void RegisterComponent(TComponentClass AClass, Integer AImageIndex);
  // Removes the class's item; a page left empty goes unless it is the standard page.
  void UnregisterComponent(TComponentClass AClass);
  TKVXCompPalettePageItem* FindItem(TComponentClass AClass) const;

  Integer PageCount() const { return static_cast<Integer>(FPages.size()); }
  TKVXCompPalettePage* GetPages(Integer AIndex) const;
  // Case-insensitive; nil when there is no such page.
  TKVXCompPalettePage* FindPage(const String& AName) const;
  TKVXCompPalettePage* GetActivePage() const { return FActivePage; }
  void SetActivePage(TKVXCompPalettePage* AValue);
  TKVXCompPalettePageItem* GetSelectedItem() const { return FSelectedItem; }
  void SetSelectedItem(TKVXCompPalettePageItem* AValue);
  TComponentClass GetSelectedClass() const;

  // The strip as laid out last: index 0 is the arrow button.
  const TKVXCompPaletteBtnInfos& GetButtons() const { return FButtons; }
  Integer GetComponentButtonCount() const { return FComponentButtonCount; }
  // The button under the mouse, -1 for none.
  Integer GetHotButton() const { return FHotButton; }
  TPaletteHint* GetHint() const { return FHint; }
  // The overflow list, nil before it was first shown.
  TPopupMenu* GetDropList() const { return FDropList; }

  // -- Published ---------------------------------------------------------------------------------
  const String& GetStandardPage() const { return FStandardPage; }
  void SetStandardPage(const String& AValue);
  bool IsStandardPageStored() const;
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* AValue);
  TKVXServiceProvider* GetServiceProvider() const { return FServiceProvider; }
  void SetServiceProvider(TKVXServiceProvider* AValue);
  bool GetComponentHints() const { return FComponentHints; }
  void SetComponentHints(bool AValue);
  TKVXCompPaletteOnComponentHint GetOnComponentHint() const { return FOnComponentHint; }
  void SetOnComponentHint(TKVXCompPaletteOnComponentHint AValue) { FOnComponentHint = AValue; }
  TKVXCompPaletteOnGetDropItemCaption GetOnGetDropItemCaption() const {
    return FOnGetDropItemCaption;
  }
  void SetOnGetDropItemCaption(TKVXCompPaletteOnGetDropItemCaption AValue) {
    FOnGetDropItemCaption = AValue;
  }

  // The text that the palette's standard page has by default.
  static const char* DefaultStandardPage();

 protected:
  ~TKVXComponentPalette() override = default;
  friend class TKVXCompPalettePage;
  friend class TKVXCompPalettePageItem;

  // Fires OnComponentHint; descendants may change a button's hint here.
  virtual void DoComponentHint(TKVXCompPalettePageItem* AItem, String& AHint);

  // TCustomTabControl overrides
  // A user's tab change: that tab's page, a new layout, no class chosen.
  void Change() override;
  void Paint() override;

  // TControl overrides
  void WndProc(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void Dispatch(TMessage& Message) override;
  // TWinControl overrides
  void CreateWnd() override;
  void WMSize(TWMSize& Message) override;

  // Painters, also used by the drop list.
  void PaintButton(TCanvas* ACanvas, Integer AIndex);
  void DrawButtonFrame(TCanvas* ACanvas, const TRect& ARect, bool ADown, bool AHot,
                       bool AFillThemed, bool ADrawNormalThemed);
  // True when the item's image index names an image of Images.
  bool HasUsableImage(const TKVXCompPalettePageItem* AItem) const;

 private:
  void RebuildTabs();
  void LayoutButtons();
  // True when a click landed on the drop-down button.
  bool UpdateHotButton(bool ARepaint, bool AClick);
  void UpdateComponentHint();
  void ShowDropList();
  void DropItemClick(TObject* Sender);
  void DrawDropItem(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState AState);
  void ImageListChange(TObject* Sender);
  void InvalidateButton(Integer AIndex);
  TBitmap* ArrowGlyph();
  TBitmap* DropDownGlyph();
  void RemovePage(TKVXCompPalettePage* APage);

  std::vector<TKVXCompPalettePage*> FPages;
  TKVXCompPalettePage* FActivePage = nullptr;
  String FStandardPage;
  TKVXCompPaletteBtnInfos FButtons;
  Integer FComponentButtonCount = 0;
  TKVXCompPalettePageItem* FSelectedItem = nullptr;
  Integer FHotButton = -1;
  TCustomImageList* FImages = nullptr;
  TChangeLink* FImageChangeLink = nullptr;
  TBitmap* FArrowGlyph = nullptr;
  TBitmap* FDropDownGlyph = nullptr;
  TKVXServiceProvider* FServiceProvider = nullptr;
  TPaletteHint* FHint = nullptr;
  Integer FLastHintButton = -1;
  TPopupMenu* FDropList = nullptr;
  bool FComponentHints = true;
  TKVXCompPaletteOnComponentHint FOnComponentHint;
  TKVXCompPaletteOnGetDropItemCaption FOnGetDropItemCaption;
};
