// Page controls: a tab control whose tabs stand for its pages, the tab sheets. Only the active
// sheet shows; the user switches sheets as he switches tabs (mouse, Ctrl+Tab, Ctrl+Shift+Tab,
// the arrows on the focused control). At design time the tabs other than the active one answer
// the designer's hit test, so a click there switches pages and tells the designer.
//
// Sheets and their page control:
//   - A sheet joins a page control as its last page when its PageControl (or its Parent) is set to
//     it, also when a stream reads it inside the page control; it leaves when that is cleared or
//     the sheet is freed.
//   - PageIndex is the sheet's position among the pages; TabIndex its position among the tabs that
//     show (TabVisible), -1 when its tab is hidden.
//   - When the active sheet goes (freed, moved to another page control, its tab hidden), the next
//     sheet with a tab becomes active, or the one before it when it was the last, or none. At
//     design time hidden tabs count too.
//   - Streams write the sheets inside the page control in page order, with their controls inside
//     them; a sheet's bounds, PageIndex and Visible are not written (the page control decides).
//   - Revealing a control on a hidden sheet (ShowControl, or Show of the control) activates that
//     sheet.
//
// [SECTION] TTabSheet
// [SECTION] TPageControl
#pragma once

#include "stdctrls/TabControl.h"

#include <vector>

class TPageControl;

// [SECTION] TTabSheet -----------------------------------------------------------------------------

class TTabSheet : public TWinControl {
  DECLARE_CLASS(TTabSheet, TWinControl)
 public:
  explicit TTabSheet(TComponent* AOwner);
  void Destroy() override;

  // TControl overrides
  // A page control as parent makes the sheet its last page.
  void SetParent(TWinControl* AParent) override;

  TPageControl* GetPageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* AValue);
  // The position among the pages (-1 without a page control); writing moves the sheet there,
  // clamped to the pages.
  Integer GetPageIndex() const;
  void SetPageIndex(Integer AValue);
  // The position among the tabs that show, -1 when the sheet's tab is hidden or there is no page
  // control.
  Integer GetTabIndex() const;
  bool GetTabVisible() const { return FTabVisible; }
  void SetTabVisible(bool AValue);
  // An index into the page control's Images (default 0, as the framework's).
  TImageIndex GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex AValue);
  // Drawn as the style draws a hot tab.
  bool GetHighlighted() const { return FHighlighted; }
  void SetHighlighted(bool AValue);

  TNotifyEvent GetOnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent AValue) { FOnShow = AValue; }
  TNotifyEvent GetOnHide() const { return FOnHide; }
  void SetOnHide(TNotifyEvent AValue) { FOnHide = AValue; }

 protected:
  ~TTabSheet() override = default;
  friend class TPageControl;

  virtual void DoShow();
  virtual void DoHide();

  // TWinControl overrides
  void CMShowingChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;

 private:
  TPageControl* FPageControl = nullptr;
  TImageIndex FImageIndex = 0;
  TNotifyEvent FOnShow;
  TNotifyEvent FOnHide;
  bool FTabVisible = true;
  bool FHighlighted = false;
};

// [SECTION] TPageControl --------------------------------------------------------------------------

class TPageControl : public TCustomTabControl {
  DECLARE_CLASS(TPageControl, TCustomTabControl)
 public:
  explicit TPageControl(TComponent* AOwner);
  void Destroy() override;

  // TComponent overrides
  // The sheets in page order, then any other child.
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;
  void SetChildOrder(TComponent* AChild, Integer AOrder) override;

  // TCustomTabControl overrides
  // Activates the sheet of that tab (none for -1), without events.
  void SetTabIndex(Integer AValue) override;

  Integer GetPageCount() const { return static_cast<Integer>(FPages.size()); }
  // EListError ("List index out of bounds (%d)") for a bad index.
  TTabSheet* GetPages(Integer AIndex) const;
  TTabSheet* GetActivePage() const { return FActivePage; }
  // Shows that sheet and hides the one before, without events; nil shows none. A sheet of another
  // page control is refused (EInvalidOperation) and nothing changes.
  void SetActivePage(TTabSheet* AValue);
  Integer GetActivePageIndex() const;
  void SetActivePageIndex(Integer AValue);
  // The page after (or before) CurPage, wrapping around, whose tab shows (any page when
  // CheckTabVisible is false); CurPage itself when it is the only one; nil when none qualifies.
  // A CurPage that is no page starts from the end (forward) or the beginning.
  TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
  // Moves to that page as the user would: OnChanging may veto, OnChange follows.
  void SelectNextPage(bool GoForward, bool CheckTabVisible = true);

 protected:
  ~TPageControl() override = default;
  friend class TTabSheet;

  // TCustomTabControl overrides
  // After the user's change: OnChange, and at design time the designer hears of the change.
  void Change() override;
  // The sheet's ImageIndex, then OnGetImageIndex.
  Integer GetImageIndex(Integer ATabIndex) override;
  bool IsTabHighlighted(Integer ATabIndex) override;

  // TWinControl overrides
  void CreateParams(TCreateParams& Params) override;
  void CMShowControl(TMessage& Message) override;
  void CMDesignHitTest(TCMDesignHitTest& Message) override;

 private:
  void InsertPage(TTabSheet* APage);
  void RemovePage(TTabSheet* APage);
  // The tabs again from the sheets whose tabs show, and the active sheet's tab selected.
  void UpdateTabs();
  void ChangeActivePage(TTabSheet* APage);
  // The sheet to activate when APage goes: the next with a tab, else the one before, else nil.
  TTabSheet* SuccessorOf(TTabSheet* APage) const;
  TTabSheet* SheetOfTab(Integer ATabIndex) const;

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};
