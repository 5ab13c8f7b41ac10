// List boxes: the list-control bases, TCustomListBox with its items, selection, owner drawing and
// scrolling, and TListBox, which publishes it.
//
// [SECTION] Types and events
// [SECTION] TCustomListControl and TCustomMultiSelectListControl
// [SECTION] TCustomListBox
// [SECTION] TListBox
#pragma once

#include "controls/Controls.h"
#include "controls/Forms.h"
#include "controls/Menus.h"

#include <vector>

class TCustomListBox;

// [SECTION] Types and events ----------------------------------------------------------------------

enum TListBoxStyle {
  lbStandard,
  lbOwnerDrawFixed,
  lbOwnerDrawVariable,
  lbVirtual,
  lbVirtualOwnerDraw
};
DECLARE_TYPEINFO(TListBoxStyle);

// Owner drawing of list and combo boxes: Control is the list's control (no Sender), Rect the
// item's rectangle in the client area.
using TDrawItemEvent =
    TEvent<void(TWinControl* Control, Integer Index, const TRect& Rect, TOwnerDrawState State)>;
DECLARE_TYPEINFO(TDrawItemEvent);
using TMeasureItemEvent = TEvent<void(TWinControl* Control, Integer Index, Integer& Height)>;
DECLARE_TYPEINFO(TMeasureItemEvent);
// The items of a virtual list box (lbVirtual, lbVirtualOwnerDraw) come from these.
using TLBGetDataEvent = TEvent<void(TWinControl* Control, Integer Index, String& Data)>;
DECLARE_TYPEINFO(TLBGetDataEvent);
using TLBGetDataObjectEvent =
    TEvent<void(TWinControl* Control, Integer Index, TObject*& DataObject)>;
DECLARE_TYPEINFO(TLBGetDataObjectEvent);
using TLBFindDataEvent = TEvent<Integer(TWinControl* Control, String FindString)>;
DECLARE_TYPEINFO(TLBFindDataEvent);

// [SECTION] TCustomListControl and TCustomMultiSelectListControl ---------------------------------

// What every list-like control offers: items by index, the item index, and selection commands.
// The list controls draw themselves on a canvas of their own (Paint), which owner drawing also
// draws on; the canvas is made with the control and gives back its drawing context with the
// window.
class TCustomListControl : public TWinControl {
  DECLARE_CLASS(TCustomListControl, TWinControl)
 public:
  explicit TCustomListControl(TComponent* AOwner);
  void Destroy() override;

  virtual Integer GetCount() const = 0;
  virtual Integer GetItemIndex() const = 0;
  virtual void SetItemIndex(Integer AValue) = 0;
  virtual void AddItem(const String& AItem, TObject* AObject) = 0;
  virtual void Clear() = 0;
  virtual void ClearSelection() = 0;
  // Adds the selected items (with their objects) to ADestination.
  virtual void CopySelection(TCustomListControl* ADestination) = 0;
  virtual void DeleteSelected() = 0;
  // CopySelection, then DeleteSelected.
  virtual void MoveSelection(TCustomListControl* ADestination);
  virtual void SelectAll() = 0;

  TCanvas* GetCanvas() const { return FCanvas; }

 protected:
  ~TCustomListControl() override = default;
  // Paints the whole control on the canvas, which holds the paint's drawing context.
  virtual void Paint() {}
  // The item's text begins with APrefix, ignoring case (typing to an item, FindPrefix).
  static bool ItemStartsWith(const String& AItem, const String& APrefix);

  // TWinControl overrides
  void DestroyWnd() override;
  void PaintWindow(HDC DC) override;
  // The control paints itself, whatever graphic children it has.
  void WMPaint(TWMPaint& Message) override;

  TCanvas* FCanvas = nullptr;
};

class TCustomMultiSelectListControl : public TCustomListControl {
  DECLARE_CLASS(TCustomMultiSelectListControl, TCustomListControl)
 public:
  explicit TCustomMultiSelectListControl(TComponent* AOwner) : TCustomListControl(AOwner) {}

  bool GetMultiSelect() const { return FMultiSelect; }
  virtual void SetMultiSelect(bool AValue) = 0;
  virtual Integer GetSelCount() const = 0;

 protected:
  ~TCustomMultiSelectListControl() override = default;
  bool FMultiSelect = false;
};

// [SECTION] TCustomListBox ------------------------------------------------------------------------

// A list of strings with objects, drawn by the control (lbStandard) or by its owner, one or more
// of them selected, scrolled with the window system's vertical scroll bar (and a horizontal one
// for columns or a ScrollWidth wider than the client area).
//
// Selection: without MultiSelect, ItemIndex is the one selected item (-1: none). With MultiSelect
// every item has its own Selected state and ItemIndex is the caret, the item with the focus
// rectangle. ExtendedSelect (with MultiSelect) selects as file lists do: a click selects one item,
// Ctrl+click toggles, Shift+click and Shift+arrows select from the anchor; without it a click or
// Space toggles and the arrows only move the caret. OnClick follows every change of the selection
// the user makes with the mouse or the keyboard (a press on an item counts even when it was
// selected already); changes made from code fire nothing.
class TCustomListBox : public TCustomMultiSelectListControl {
  DECLARE_CLASS(TCustomListBox, TCustomMultiSelectListControl)
 public:
  explicit TCustomListBox(TComponent* AOwner);
  void Destroy() override;

  // TComponent overrides
  void Loaded() override;
  // TControl overrides
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;

  // TCustomListControl overrides
  Integer GetCount() const override;
  Integer GetItemIndex() const override;
  void SetItemIndex(Integer AValue) override;
  void AddItem(const String& AItem, TObject* AObject) override;
  void Clear() override;
  void ClearSelection() override;
  void CopySelection(TCustomListControl* ADestination) override;
  void DeleteSelected() override;
  void SelectAll() override;
  // TCustomMultiSelectListControl overrides
  void SetMultiSelect(bool AValue) override;
  // The number of selected items with MultiSelect; -1 without it, as the framework answers.
  Integer GetSelCount() const override;

  // The items; setting assigns.
  TStrings* GetItems() const { return FItems; }
  void SetItems(TStrings* AValue);
  // The number of items of a virtual list box (the items list holds none).
  void SetCount(Integer AValue);
  bool GetSelected(Integer AIndex) const;
  void SetSelected(Integer AIndex, bool AValue);
  // The first visible item.
  Integer GetTopIndex() const { return FTopIndex; }
  void SetTopIndex(Integer AValue);
  // The item under a client point; beyond the last item -1 when AExisting, else Count; -1 for a
  // point outside the client area.
  Integer ItemAtPos(TPoint APos, bool AExisting) const;
  // The item's rectangle in client coordinates (outside the client area when it is not visible).
  TRect ItemRect(Integer AIndex) const;
  // Scrolls the least that shows the item whole.
  void ScrollIntoView(Integer AIndex);

  TListBoxStyle GetStyle() const { return FStyle; }
  void SetStyle(TListBoxStyle AValue);
  // The height of the rows. lbStandard rows are at least as high as the font needs (its cell
  // height and one pixel); the owner-drawn styles use the value as set (16 by default).
  Integer GetItemHeight() const;
  void SetItemHeight(Integer AValue);
  Integer GetColumns() const { return FColumns; }
  void SetColumns(Integer AValue);
  bool GetIntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool AValue);
  bool GetExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool AValue);
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool AValue);
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  // The width the items scroll over horizontally (0: the client width).
  Integer GetScrollWidth() const { return FScrollWidth; }
  void SetScrollWidth(Integer AValue);
  // Tab stops in the item texts, in dialog units of a quarter character (0: every 8 characters).
  Integer GetTabWidth() const { return FTabWidth; }
  void SetTabWidth(Integer AValue);
  // Typing selects the first item starting with what was typed within AutoCompleteDelay ms;
  // without AutoComplete each key jumps to the next item starting with that letter.
  bool GetAutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool AValue) { FAutoComplete = AValue; }
  Cardinal GetAutoCompleteDelay() const { return FAutoCompleteDelay; }
  void SetAutoCompleteDelay(Cardinal AValue) { FAutoCompleteDelay = AValue; }

  TDrawItemEvent GetOnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(TDrawItemEvent AValue) { FOnDrawItem = AValue; }
  TMeasureItemEvent GetOnMeasureItem() const { return FOnMeasureItem; }
  void SetOnMeasureItem(TMeasureItemEvent AValue) { FOnMeasureItem = AValue; }
  TLBGetDataEvent GetOnData() const { return FOnData; }
  void SetOnData(TLBGetDataEvent AValue) { FOnData = AValue; }
  TLBGetDataObjectEvent GetOnDataObject() const { return FOnDataObject; }
  void SetOnDataObject(TLBGetDataObjectEvent AValue) { FOnDataObject = AValue; }
  TLBFindDataEvent GetOnDataFind() const { return FOnDataFind; }
  void SetOnDataFind(TLBFindDataEvent AValue) { FOnDataFind = AValue; }

 protected:
  ~TCustomListBox() override;

  // Draws one item: OnDrawItem when assigned, else the standard look (the brush filled, the text
  // at Rect.Left + 2). The canvas comes with the control's font, and the highlight colours for a
  // selected item; the focus rectangle is drawn afterwards.
  virtual void DrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState AState);
  // The height of one item of lbOwnerDrawVariable (AHeight starts at ItemHeight).
  virtual void MeasureItem(Integer AIndex, Integer& AHeight);
  // Virtual list boxes: the text, the object and the search of an item.
  virtual String DoGetData(Integer AIndex);
  virtual TObject* DoGetDataObject(Integer AIndex);
  virtual Integer DoFindData(const String& AData);
  // The selection changed by the user: OnClick.
  virtual void SelectionChanged();
  // A left press takes the focus (a list that is part of another control gives it to that one).
  virtual void TakeFocusOnPress();
  // The list's keys (after OnKeyDown and OnKeyPress left them): navigation, selection, typing.
  virtual void ListKeyDown(Word AKey, TShiftState AShift);
  virtual void ListKeyPress(Char AKey);
  // Paints every visible item and the empty rest of the client area.
  void Paint() override;

  // TWinControl overrides
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& Message) override;
  void WMSize(TWMSize& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMKeyDown(TWMKey& Message) override;
  void WMChar(TWMKey& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  // TControl overrides
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  void WMMouseMove(TWMMouse& Message) override;
  void WMCancelMode(TWMCancelMode& Message) override;

  // The items' store, for the items list and descendants.
  struct TItem {
    String Text;
    TObject* Object = nullptr;
    Integer Height = 0;
    bool Selected = false;
  };
  friend class TListBoxStrings;
  String ItemText(Integer AIndex) const;
  TObject* ItemObject(Integer AIndex) const;
  void InsertItem(Integer AIndex, const String& AText, TObject* AObject);
  void DeleteItem(Integer AIndex);
  void ClearItems();
  void PutItem(Integer AIndex, const String& AText);
  void PutObject(Integer AIndex, TObject* AObject);
  // Where Add puts a string: its sorted place, or the end.
  Integer AddIndex(const String& AText) const;
  void SetUpdating(bool AValue);
  bool IsVirtual() const { return FStyle == lbVirtual || FStyle == lbVirtualOwnerDraw; }
  bool IsOwnerDraw() const { return FStyle != lbStandard && FStyle != lbVirtual; }

  // Layout: rows that fit the client height, the column width, the largest useful TopIndex.
  Integer RowsPerPage() const;
  Integer ColumnWidth() const;
  Integer MaxTopIndex() const;
  // The last item whose row shows whole from TopIndex.
  Integer LastVisibleIndex() const;
  void UpdateScrollBars();
  void ItemsChanged();
  void MeasureAll();
  void ChangeCaret(Integer AIndex);
  // One item selected alone (single selection, or extended without modifiers).
  bool SelectOnly(Integer AIndex);
  // The items from the anchor to AIndex selected, the others as ABase had them.
  bool SelectRange(Integer AIndex, const std::vector<bool>* ABase);
  bool ToggleItem(Integer AIndex);
  void InvalidateItem(Integer AIndex);
  void MouseSelect(TPoint APos, TShiftState AShift, bool APress);
  void DoScroll(bool AVertical, WORD ACode);
  // The font's row height (lbStandard's least).
  Integer FontItemHeight() const;
  Integer IntegralHeightFor(Integer AHeight) const;
  bool HasSelectedFlags() const { return FMultiSelect; }

  TStrings* FItems = nullptr;
  std::vector<TItem> FData;
  TListBoxStyle FStyle = lbStandard;
  Integer FItemHeight = 16;
  Integer FItemIndex = -1;
  // The item with the focus rectangle, and the fixed end of Shift selections.
  Integer FCaret = 0;
  Integer FAnchor = 0;
  Integer FTopIndex = 0;
  Integer FColumns = 0;
  Integer FScrollWidth = 0;
  Integer FHorzOffset = 0;
  Integer FTabWidth = 0;
  Integer FVirtualCount = 0;
  // The font's row height, measured on first use after a font change.
  mutable Integer FFontRowHeight = 0;
  Integer FUpdateCount = 0;
  Cardinal FAutoCompleteDelay = 500;
  DWORD FLastKeyTime = 0;
  String FFilter;
  // The selection when a Ctrl press began, which a drag extends.
  std::vector<bool> FPressSelection;
  TBorderStyle FBorderStyle = bsSingle;
  bool FExtendedSelect : 1 = true;
  bool FIntegralHeight : 1 = false;
  bool FSorted : 1 = false;
  bool FAutoComplete : 1 = true;
  bool FItemHeightSet : 1 = false;
  bool FMouseSelecting : 1 = false;
  bool FPressWithCtrl : 1 = false;
  bool FPressChanged : 1 = false;
  bool FUpdatingScrollBars : 1 = false;

  TDrawItemEvent FOnDrawItem;
  TMeasureItemEvent FOnMeasureItem;
  TLBGetDataEvent FOnData;
  TLBGetDataObjectEvent FOnDataObject;
  TLBFindDataEvent FOnDataFind;
};

// [SECTION] TListBox ------------------------------------------------------------------------------

// 121 x 97 when made; TabStop, the window colour, ParentColor off.
class TListBox : public TCustomListBox {
  DECLARE_CLASS(TListBox, TCustomListBox)
 public:
  explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

 protected:
  ~TListBox() override = default;
};
