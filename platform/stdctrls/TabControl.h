// Tab controls: a row (or rows) of tabs over a display area, drawn with the style's tabs, that
// the user switches with the mouse, Ctrl+Tab / Ctrl+Shift+Tab and, when the control has the
// focus, the arrow keys. TCustomTabControl is also the base of the page control (PageControl.h)
// and of the designer's component palette.
//
// How a change of tab goes:
//   - From code (SetTabIndex): the tab changes, no event runs.
//   - By the user (a click on a tab, the keys): CanChange asks OnChanging, which may veto; then
//     SetTabIndex; then Change, which runs OnChange. Descendants override CanChange and Change to
//     hear about user changes (the page control activates the sheet of the new tab there).
//
// Geometry (client coordinates, tabs on top; tabs at the bottom mirror it):
//   - A row of tabs is TabHeight high (0: the font's height, or the images', plus padding); row
//     0 is the one that touches the display area; the selected tab's row is always row 0 and the
//     selected tab stands 2 pixels higher and wider than the others, joined to the pane.
//   - The pane frames the area under the tabs; the display area (DisplayRect, where children and
//     the page control's sheets go) lies 4 pixels inside it at the sides and the far edge and 2
//     pixels under the tabs.
//   - One row (MultiLine off) that does not fit shows two scroll arrows at its end.
//
// tpLeft and tpRight are kept and streamed but drawn as tpTop.
//
// [SECTION] Types and events
// [SECTION] TTabStrings
// [SECTION] TCustomTabControl
// [SECTION] TTabControl
#pragma once

#include "controls/Controls.h"
#include "graphics/ImgList.h"

#include <vector>

class TCustomTabControl;

// [SECTION] Types and events ----------------------------------------------------------------------

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
DECLARE_TYPEINFO(TTabPosition);
enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };
DECLARE_TYPEINFO(TTabStyle);

// The user is about to change tabs; AllowChange false keeps the current one.
using TTabChangingEvent = TEvent<void(TObject* Sender, bool& AllowChange)>;
DECLARE_TYPEINFO(TTabChangingEvent);
// The image of a tab (ImageIndex starts as the control's own choice).
using TTabGetImageEvent = TEvent<void(TObject* Sender, Integer TabIndex, Integer& ImageIndex)>;
DECLARE_TYPEINFO(TTabGetImageEvent);
// An owner-drawn tab's contents, over the tab the control drew.
using TDrawTabEvent =
    TEvent<void(TCustomTabControl* Control, Integer TabIndex, const TRect& Rect, bool Active)>;
DECLARE_TYPEINFO(TDrawTabEvent);

// [SECTION] TTabStrings ---------------------------------------------------------------------------

// The captions of a tab control's tabs (with an object each). Every change outside an update
// bracket lays the tabs out again at once; inside one, once at the outermost EndUpdate. Deleting
// the selected tab leaves no tab selected; changes before it keep the same tab selected.
class TTabStrings : public TStrings {
  DECLARE_CLASS(TTabStrings, TStrings)
 public:
  explicit TTabStrings(TCustomTabControl* AControl) : FControl(AControl) {}

  // TStrings overrides
  String Get(Integer AIndex) const override;
  void Put(Integer AIndex, const String& AValue) override;
  TObject* GetObject(Integer AIndex) const override;
  void PutObject(Integer AIndex, TObject* AObject) override;
  Integer GetCount() const override { return static_cast<Integer>(FItems.size()); }
  void Insert(Integer AIndex, const String& S) override;
  void Delete(Integer AIndex) override;
  void Clear() override;
  void Move(Integer ACurIndex, Integer ANewIndex) override;

  TCustomTabControl* GetControl() const { return FControl; }

 protected:
  void SetUpdateState(bool AUpdating) override;

 private:
  struct TItem {
    String Caption;
    TObject* Object = nullptr;
  };
  void CheckIndex(Integer AIndex) const;

  TCustomTabControl* FControl;
  std::vector<TItem> FItems;
};

// [SECTION] TCustomTabControl ---------------------------------------------------------------------

class TCustomTabControl : public TCustomControl {
  DECLARE_CLASS(TCustomTabControl, TCustomControl)
  NOTIFICATION_OF_WATCHED_REMOVALS(TCustomTabControl)
 public:
  explicit TCustomTabControl(TComponent* AOwner);
  void Destroy() override;

  // TComponent overrides
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void Loaded() override;

  // TWinControl overrides
  // The children share the display area.
  void AdjustClientRect(TRect& ARect) override;

  // The area under the tabs, in client coordinates. Makes the window when there is none, as the
  // framework's does.
  TRect GetDisplayRect();
  // The tab under a client point, -1 for none (scroll arrows and the display area are none).
  Integer IndexOfTabAt(Integer X, Integer Y);
  // A tab's rectangle as drawn when it is not selected; empty when the tab does not show (scrolled
  // away, or there is no such tab).
  TRect TabRect(Integer AIndex);
  // How many rows the tabs take.
  Integer RowCount();
  // Moves to the next (or previous) tab as the user would, wrapping around: OnChanging may veto,
  // OnChange follows. Nothing when there is no other tab.
  void SelectNextTab(bool AGoForward);
  // A user's choice of a tab: CanChange, SetTabIndex, Change. False when vetoed or when AIndex
  // is already selected or out of range.
  bool SelectTabByUser(Integer AIndex);
  // Makes the selected tab's scroll position show it (single row).
  void ScrollTabIntoView(Integer AIndex);

  // -- Properties --------------------------------------------------------------------------------
  TStrings* GetTabs() const { return FTabs; }
  void SetTabs(TStrings* AValue);
  // The selected tab, -1 for none. Setting it from code runs no event; a value out of range
  // selects nothing.
  Integer GetTabIndex() const { return FTabIndex; }
  virtual void SetTabIndex(Integer AValue);
  SmallInt GetTabHeight() const { return FTabHeight; }
  void SetTabHeight(SmallInt AValue);
  SmallInt GetTabWidth() const { return FTabWidth; }
  void SetTabWidth(SmallInt AValue);
  TTabPosition GetTabPosition() const { return FTabPosition; }
  void SetTabPosition(TTabPosition AValue);
  TTabStyle GetStyle() const { return FStyle; }
  void SetStyle(TTabStyle AValue);
  bool GetMultiLine() const { return FMultiLine; }
  void SetMultiLine(bool AValue);
  bool GetMultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool AValue) { FMultiSelect = AValue; }
  bool GetHotTrack() const { return FHotTrack; }
  void SetHotTrack(bool AValue);
  bool GetOwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool AValue);
  bool GetRaggedRight() const { return FRaggedRight; }
  void SetRaggedRight(bool AValue);
  bool GetScrollOpposite() const { return FScrollOpposite; }
  void SetScrollOpposite(bool AValue);
  // The tabs' images (watched: freeing the list or changing it updates the tabs).
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* AValue);
  // The tab under the mouse while HotTrack is on (-1 for none).
  Integer GetHotTab() const { return FHotTab; }

  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }
  TTabChangingEvent GetOnChanging() const { return FOnChanging; }
  void SetOnChanging(TTabChangingEvent AValue) { FOnChanging = AValue; }
  TTabGetImageEvent GetOnGetImageIndex() const { return FOnGetImageIndex; }
  void SetOnGetImageIndex(TTabGetImageEvent AValue) { FOnGetImageIndex = AValue; }
  TDrawTabEvent GetOnDrawTab() const { return FOnDrawTab; }
  void SetOnDrawTab(TDrawTabEvent AValue) { FOnDrawTab = AValue; }

 protected:
  ~TCustomTabControl() override = default;
  friend class TTabStrings;

  // -- Hooks for descendants ---------------------------------------------------------------------
  // OnChanging: true lets the user change tabs.
  virtual bool CanChange();
  // After a user's change of tab: OnChange.
  virtual void Change();
  // The image of a tab: the tab's own position by default, then OnGetImageIndex.
  virtual Integer GetImageIndex(Integer ATabIndex);
  // The contents of an owner-drawn tab: OnDrawTab.
  virtual void DrawTab(Integer ATabIndex, const TRect& ARect, bool AActive);
  // Whether a tab is highlighted (drawn as hot without the mouse).
  virtual bool IsTabHighlighted(Integer ATabIndex);
  // The tabs changed (captions, count, images, sizes): lays them out and repaints.
  virtual void TabsChanged();
  // Selects a tab without any event and without a descendant's say (what SetTabIndex does in
  // this class); out of range selects none.
  void SetCurrentTab(Integer AValue);

  // TControl overrides
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void Dispatch(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMDialogKey(TCMDialogKey& Message) override;
  void CMDialogChar(TCMDialogChar& Message) override;
  // TWinControl overrides
  void CreateWnd() override;
  void WMSize(TWMSize& Message) override;
  void WMEraseBkgnd(TWMEraseBkgnd& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  // TCustomControl overrides
  void Paint() override;

  // The display area for the current size, with or without a window.
  TRect CalcDisplayRect();
  // The tab that the keyboard's next or previous move goes to, -1 for none.
  Integer NextTabIndex(Integer AFrom, bool AGoForward, bool AWrap);

  // Room beside a tab's caption, and between a tab's image and its caption.
  static constexpr Integer TabPadding = 6;
  static constexpr Integer ImageGap = 3;
  // The gap between buttons (tsButtons, tsFlatButtons).
  static constexpr Integer ButtonGap = 3;
  // One scroll arrow of a row that does not fit.
  static constexpr Integer ArrowSize = 17;

  // The tabs as laid out for the current size and font (made again when something changed).
  struct TLayout {
    std::vector<TRect> Rects;   // per tab, as drawn unselected; empty when not shown
    std::vector<Integer> Rows;  // per tab, 0 = the row touching the pane
    Integer RowCount = 1;
    Integer TabHeight = 0;
    TRect Band;     // the rows of tabs
    TRect Pane;     // the frame around the display area
    TRect Display;  // DisplayRect
    bool Scrolling = false;
    TRect ScrollLeft;
    TRect ScrollRight;
  };
  const TLayout& Layout();
  void InvalidateLayout();

 private:
  void ImageListChange(TObject* Sender);
  Integer DefaultTabHeight(HDC ADC);
  Integer MeasureTab(HDC ADC, Integer AIndex);
  void LayoutRows(HDC ADC, TLayout& L);
  void PaintTab(TCanvas* ACanvas, Integer AIndex, bool ASelected);
  void PaintScrollArrows(TCanvas* ACanvas);
  TRect SelectedTabRect(const TRect& ARect) const;
  void SetHotTab(Integer AIndex);

  TTabStrings* FTabs = nullptr;
  TCustomImageList* FImages = nullptr;
  TChangeLink* FImageChangeLink = nullptr;
  TLayout FLayout;
  Integer FTabIndex = -1;
  Integer FHotTab = -1;
  // The first tab a single row shows when it scrolls.
  Integer FFirstVisible = 0;
  SmallInt FTabHeight = 0;
  SmallInt FTabWidth = 0;
  TTabPosition FTabPosition = tpTop;
  TTabStyle FStyle = tsTabs;
  TNotifyEvent FOnChange;
  TTabChangingEvent FOnChanging;
  TTabGetImageEvent FOnGetImageIndex;
  TDrawTabEvent FOnDrawTab;
  bool FLayoutValid = false;
  bool FMultiLine = false;
  bool FMultiSelect = false;
  bool FHotTrack = false;
  bool FOwnerDraw = false;
  bool FRaggedRight = false;
  bool FScrollOpposite = false;
  bool FUpdatingTabs = false;
};

// [SECTION] TTabControl ---------------------------------------------------------------------------

// The published tab control: tabs without pages; the program shows what the selected tab means
// in the display area.
class TTabControl : public TCustomTabControl {
  DECLARE_CLASS(TTabControl, TCustomTabControl)
 public:
  explicit TTabControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

 protected:
  ~TTabControl() override = default;
};
