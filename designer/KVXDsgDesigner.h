// The designer component: turns the root of a module into a live design surface inside a design
// panel, holds every user-visible setting of the design surface and raises the designer's events.
//
// [SECTION] Types of the designer
// [SECTION] Event types
// [SECTION] Notifier and service kinds
// [SECTION] The grid sub-object
// [SECTION] Hidden classes of non-visual components
// [SECTION] The design panel
// [SECTION] TKVXCustomDesigner and TKVXDesigner
// [SECTION] Unit routines
#pragma once

#include "controls/Forms.h"
#include "controls/Menus.h"
#include "graphics/ImgList.h"

#include <vector>

class TList;
class TKVXServiceProvider;
class TKVXDesignObjects;
class TKVXModule;
class TKVXEditorWindowManager;
class TKVXEditorUtils;
class TKVXCustomDesigner;
class TKVXCustomDesignPanel;
// The engine that works on the root while a designer is active (KVXDsgDesigner_p.h).
class TEngine;

DECLARE_EXCEPTION(EKVXDesigner, Exception);

// [SECTION] Types of the designer -----------------------------------------------------------------

enum TKVXDesignerLockModeItem {
  lmNoMove,
  lmNoResize,
  lmNoDelete,
  lmNoInsertIn,
  lmNoCopy,
  lmCustom1,
  lmCustom2,
  lmCustom3,
  lmCustom4,
  lmCustom5,
  lmCustom6,
  lmCustom7,
  lmCustom8
};
DECLARE_TYPEINFO(TKVXDesignerLockModeItem);
// Thirteen items: a stream stores it in a 16-bit word.
using TKVXDesignerLockMode = TSet<TKVXDesignerLockModeItem>;
DECLARE_TYPEINFO(TKVXDesignerLockMode);

enum TKVXDesignerAlignType {
  atNoChanges,
  atLeftTop,
  atRightBottom,
  atSpaceEqually,
  atCenter,
  atCenterInWindow
};
DECLARE_TYPEINFO(TKVXDesignerAlignType);

enum TKVXDesignerHint { dhComponent, dhSize, dhMove, dhInsert };
DECLARE_TYPEINFO(TKVXDesignerHint);
using TKVXDesignerHints = TSet<TKVXDesignerHint>;
DECLARE_TYPEINFO(TKVXDesignerHints);

enum TKVXDesignerMenuOption { dmoAddDefaultItems, dmoAddCompEditorItems };
DECLARE_TYPEINFO(TKVXDesignerMenuOption);
using TKVXDesignerMenuOptions = TSet<TKVXDesignerMenuOption>;
DECLARE_TYPEINFO(TKVXDesignerMenuOptions);

enum TKVXDesignerServiceOption {
  dsoUseCompInsertionService,
  dsoUseCompImageService,
  dsoUseObjEditService
};
DECLARE_TYPEINFO(TKVXDesignerServiceOption);
using TKVXDesignerServiceOptions = TSet<TKVXDesignerServiceOption>;
DECLARE_TYPEINFO(TKVXDesignerServiceOptions);

enum TKVXDesignerClipboardOption { dcoCut, dcoCopy, dcoPaste };
DECLARE_TYPEINFO(TKVXDesignerClipboardOption);
using TKVXDesignerClipboardOptions = TSet<TKVXDesignerClipboardOption>;
DECLARE_TYPEINFO(TKVXDesignerClipboardOptions);

// The grid step: an unsigned byte from 2 to 32, with its own type information.
using TKVXDesignerGridSize = Byte;
DECLARE_TYPEINFO(TKVXDesignerGridSize);
constexpr TKVXDesignerGridSize KVXMinGridSize = 2;
constexpr TKVXDesignerGridSize KVXMaxGridSize = 32;

// The clipboard format name a new designer registers.
inline constexpr const char* KVXDefaultClipboardFormat = "KVX-Planboard Controls";

// [SECTION] Event types ---------------------------------------------------------------------------

using TKVXDesignerOnComponentInsertingEvent =
    TEvent<void(TObject* Sender, TComponentClass& AComponentClass)>;
DECLARE_TYPEINFO(TKVXDesignerOnComponentInsertingEvent);
using TKVXDesignerOnComponentInsertedEvent = TEvent<void(TObject* Sender, TComponent* AComponent)>;
DECLARE_TYPEINFO(TKVXDesignerOnComponentInsertedEvent);
using TKVXDesignerOnNotificationEvent =
    TEvent<void(TObject* Sender, TPersistent* AnObject, TOperation Operation)>;
DECLARE_TYPEINFO(TKVXDesignerOnNotificationEvent);
using TKVXDesignerOnComponentHintEvent =
    TEvent<void(TObject* Sender, TComponent* AComponent, String& AHint)>;
DECLARE_TYPEINFO(TKVXDesignerOnComponentHintEvent);
using TKVXDesignerOnGetTransparence =
    TEvent<void(TObject* Sender, TControl* AControl, bool& ATransparent)>;
DECLARE_TYPEINFO(TKVXDesignerOnGetTransparence);
using TKVXDesignerOnGetImageIndex =
    TEvent<void(TObject* Sender, TComponentClass AComponentClass, Integer& AImageIndex)>;
DECLARE_TYPEINFO(TKVXDesignerOnGetImageIndex);
using TKVXDesignerOnShowNonvisualComponent =
    TEvent<void(TObject* Sender, TComponent* AComponent, bool& AShowComponent)>;
DECLARE_TYPEINFO(TKVXDesignerOnShowNonvisualComponent);

// [SECTION] Notifier and service kinds ------------------------------------------------------------

// Hears a designer of the provider being activated, deactivated or focused. Registered in the
// provider's notifier registry; never owned by the designer.
class IKVXDesignerNotifier : public TObject {
  DECLARE_CLASS(IKVXDesignerNotifier, TObject)
 public:
  virtual void Focus(TKVXCustomDesigner* ASender) = 0;
  virtual void ActiveChanged(TKVXCustomDesigner* ASender) = 0;
};

// Chooses the class that a press on the design surface inserts, and hears the insertion.
class IKVXCompInsService : public TObject {
  DECLARE_CLASS(IKVXCompInsService, TObject)
 public:
  virtual void Inserting(TObject* ASender, TComponentClass& AComponentClass) = 0;
  virtual void Inserted(TKVXCustomDesigner* ADesigner) = 0;
};

// Gives the picture of a non-visual component's marker.
class IKVXCompImageService : public TObject {
  DECLARE_CLASS(IKVXCompImageService, TObject)
 public:
  virtual void GetCompImageParams(TObject* ASender, TComponentClass AComponentClass,
                                  TCustomImageList*& AImageList, Integer& AImageIndex) = 0;
};

// Runs a component's object editor on a double click and adds its verbs to the context menu.
class IKVXObjEditService : public TObject {
  DECLARE_CLASS(IKVXObjEditService, TObject)
 public:
  virtual void DblClicked(TObject* ASender, TPersistent* AInstance) = 0;
  virtual void AdjustMenu(TObject* ASender, TPersistent* AInstance, TPopupMenu* AMenu) = 0;
};

// [SECTION] The grid sub-object -------------------------------------------------------------------

// The dot grid of the design surface. Steps are clamped to 2..32; every effective change tells
// the designer, which repaints the grid while it is active.
class TKVXDesignerGrid : public TPersistent {
  DECLARE_CLASS(TKVXDesignerGrid, TPersistent)
 public:
  explicit TKVXDesignerGrid(TKVXCustomDesigner* ADesigner);

  // TPersistent overrides
  // Copies the four values of another grid as they are: no clamping, no notice.
  void Assign(TPersistent* ASource) override;

  TKVXCustomDesigner* GetDesigner() const { return FDesigner; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);
  TKVXDesignerGridSize GetYStep() const { return FYStep; }
  void SetYStep(TKVXDesignerGridSize AValue);
  TKVXDesignerGridSize GetXStep() const { return FXStep; }
  void SetXStep(TKVXDesignerGridSize AValue);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AValue);

 private:
  void Changed();

  TKVXCustomDesigner* FDesigner;
  bool FVisible = true;
  TKVXDesignerGridSize FYStep = 8;
  TKVXDesignerGridSize FXStep = 8;
  TColor FColor = clBlack;
};

// [SECTION] Hidden classes of non-visual components -----------------------------------------------

// The classes whose non-visual components get no marker. Membership is by exact class.
class TKVXDesignerHiddenClasses : public TObject {
  DECLARE_CLASS(TKVXDesignerHiddenClasses, TObject)
 public:
  explicit TKVXDesignerHiddenClasses(TKVXCustomDesigner* ADesigner) : FDesigner(ADesigner) {}

  // The index of the class, appended when it is not listed yet.
  Integer Add(TComponentClass AClass);
  Integer IndexOf(TComponentClass AClass) const;
  // Raises EListError for an index out of range.
  void Delete(Integer AI);
  void Remove(TComponentClass AClass);
  void GetClasses(std::vector<TComponentClass>& AResult) const;
  void SetClasses(const std::vector<TComponentClass>& AClasses);
  void Clear();
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TComponentClass Items(Integer AI) const;

 private:
  void Change();

  TKVXCustomDesigner* FDesigner;
  std::vector<TComponentClass> FItems;
  Integer FUpdateCount = 0;
  bool FChanged = false;
};

// [SECTION] The design panel ----------------------------------------------------------------------

// The borderless child form of a design panel that hosts the root being designed.
class TDesignPanelForm : public TForm {
  DECLARE_CLASS(TDesignPanelForm, TForm)
 public:
  explicit TDesignPanelForm(TKVXCustomDesignPanel* ADesignPanel);

  TKVXCustomDesignPanel* GetDesignPanel() const { return FDesignPanel; }
  // The hosted form never moves the focus among the root's controls.
  bool SetFocusedControl(TWinControl* AControl) override;

  // TControl overrides
  void Dispatch(TMessage& Message) override;

 protected:
  // TWinControl overrides
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  TKVXCustomDesignPanel* FDesignPanel;
};

// A windowed control that hosts the root of an active designer in its borderless child form, so
// that a form root keeps its caption and frame and any root can scroll.
class TKVXCustomDesignPanel : public TWinControl {
  DECLARE_CLASS(TKVXCustomDesignPanel, TWinControl)
 public:
  explicit TKVXCustomDesignPanel(TComponent* AOwner);
  void Destroy() override;

  // The panel is bound to an engine.
  bool IsUsed() const { return FEng != nullptr; }
  TDesignPanelForm* GetForm() const { return FForm; }
  TEngine* GetEngine() const { return FEng; }
  // The engine binds itself (nil when it detaches): the hosted form follows the panel's window
  // and, when the panel has the focus, the design form gets it.
  void SetEngine(TEngine* AEngine);
  // The scroll extent of the hosted form: the root's bounds while used, else nothing.
  void UpdateScrollExtent();

  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  // bsNone or bsSingle; other values are ignored.
  void SetBorderStyle(TBorderStyle AValue);
  bool GetAutoScroll() const;
  void SetAutoScroll(bool AValue);
  TControlScrollBar* GetHorzScrollBar() const;
  void SetHorzScrollBar(TControlScrollBar* AValue);
  TControlScrollBar* GetVertScrollBar() const;
  void SetVertScrollBar(TControlScrollBar* AValue);

  // TControl overrides
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Dispatch(TMessage& Message) override;
  // No popup menu while used.
  TPopupMenu* GetPopupMenu() const override;

 protected:
  ~TKVXCustomDesignPanel() override = default;
  // TWinControl overrides
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  friend class TDesignPanelForm;
  // Places the hosted form over the client area.
  void PlaceForm();
  // The hosted form lives in the panel's window while used, and nowhere otherwise.
  void UpdateFormParent();
  // The hosted form takes over the panel's appearance.
  void CopyAppearance();
  // The panel has the focus and is used: the engine gives the focus to the design form.
  void FocusDesignForm();

  TEngine* FEng = nullptr;
  TBorderStyle FBorderStyle = bsSingle;
  TDesignPanelForm* FForm = nullptr;
  TControl* FScrollCtrl = nullptr;
};

class TKVXDesignPanel : public TKVXCustomDesignPanel {
  DECLARE_CLASS(TKVXDesignPanel, TKVXCustomDesignPanel)
 public:
  using TKVXCustomDesignPanel::TKVXCustomDesignPanel;

 protected:
  ~TKVXDesignPanel() override = default;
};

// [SECTION] TKVXCustomDesigner and TKVXDesigner ---------------------------------------------------

class TDesignerModuleNotifier;
class TDesignerSelnNotifier;
class TDesignerCaptionsFont;

// The designer. It is a member of its service provider, works on its module's root inside its
// design panel while Active, and keeps the Selection and AllComponents lists up to date. Settings
// may change at any time; Module, DesignPanel, Selection and AllComponents only while inactive.
class TKVXCustomDesigner : public TComponent {
  DECLARE_CLASS(TKVXCustomDesigner, TComponent)
 public:
  explicit TKVXCustomDesigner(TComponent* AOwner);
  void Destroy() override;

  // TComponent overrides
  void Notification(TComponent* AComponent, TOperation AOperation) override;

  // -- State -------------------------------------------------------------------------------------
  bool GetActive() const { return FActive; }
  // Activation checks module, root, selection and panel (EKVXDesigner), creates the engine and
  // tells the designer notifiers; deactivation frees the engine and never raises.
  void SetActive(bool AValue);
  // Active and the design form has the input focus.
  bool GetFocused() const;
  // Whether the root's window is visible; needs Active.
  bool GetRootVisible() const;
  void SetRootVisible(bool AValue);
  TKVXDesignerHiddenClasses* GetHiddenClasses() const { return FHiddenClasses; }
  TKVXEditorWindowManager* GetEditorWindows() const { return FEditorWindows; }
  // The engine while active, else nil (for the designer's own units).
  TEngine* GetEngine() const { return FEng; }

  // -- Operations --------------------------------------------------------------------------------
  void DragDrop(TObject* ASource, Integer AX, Integer AY);
  TComponent* ComponentAtPos(TPoint APos);
  bool CanFocus() const;
  void SetFocus();
  bool IsDesignComponent(TComponent* AComponent);
  void GetComponentPosition(TComponent* AComponent, Integer& ALeft, Integer& ATop);
  void SetComponentPosition(TComponent* AComponent, Integer ALeft, Integer ATop);
  void CancelMode();
  void UpdateComponent(Integer AIndex);
  void SelectAll();
  void DeleteSelectedComponents();
  void UpdateSelected();
  bool CanCopyToClipboard() const;
  bool CanCutToClipboard() const;
  bool CanPasteFromClipboard();
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  // -- Alignment, z-order and locks --------------------------------------------------------------
  void AlignSelected(TKVXDesignerAlignType AHorzAlign, TKVXDesignerAlignType AVertAlign);
  void AlignSelectedToGrid();
  void BringSelectedToFront();
  void SendSelectedToBack();
  void LockComponent(TComponent* AComponent, TKVXDesignerLockMode ALockMode);
  void LockAll(TKVXDesignerLockMode ALockMode);
  void LockSelected(TKVXDesignerLockMode ALockMode);
  void ClearAllLocks();
  TKVXDesignerLockMode GetLockMode(TComponent* AComponent);
  bool TryGetLockMode(TComponent* AComponent, TKVXDesignerLockMode& ALockMode);
  void SaveLockState(TStream* AStream);
  void LoadLockState(TStream* AStream);
  void SaveLockState(const String& AFileName);
  void LoadLockState(const String& AFileName);
  void UpdateNonvisualComponents();
  void UpdateAllComponentsCollection();
  // The registered clipboard format id (registered on first use).
  Word ClipboardFormatId();

  // -- Properties --------------------------------------------------------------------------------
  TKVXServiceProvider* GetServiceProvider() const { return FServiceProvider; }
  void SetServiceProvider(TKVXServiceProvider* AValue);
  TKVXDesignerServiceOptions GetServiceOptions() const { return FServiceOptions; }
  void SetServiceOptions(TKVXDesignerServiceOptions AValue);
  TKVXDesignerClipboardOptions GetClipboardOptions() const { return FClipboardOptions; }
  void SetClipboardOptions(TKVXDesignerClipboardOptions AValue) { FClipboardOptions = AValue; }
  TKVXDesignObjects* GetSelection() const { return FSelection; }
  void SetSelection(TKVXDesignObjects* AValue);
  TKVXDesignObjects* GetAllComponents() const { return FAllComponents; }
  void SetAllComponents(TKVXDesignObjects* AValue);
  bool GetExcludeRoot() const { return FExcludeRoot; }
  void SetExcludeRoot(bool AValue);
  bool GetShowRootResizers() const { return FShowRootResizers; }
  void SetShowRootResizers(bool AValue);
  TKVXModule* GetModule() const { return FModule; }
  void SetModule(TKVXModule* AValue);
  TKVXCustomDesignPanel* GetDesignPanel() const { return FDesignPanel; }
  void SetDesignPanel(TKVXCustomDesignPanel* AValue);
  TKVXDesignerGrid* GetGrid() const { return FGrid; }
  void SetGrid(TKVXDesignerGrid* AValue) { FGrid->Assign(AValue); }
  bool GetSnapToGrid() const { return FSnapToGrid; }
  void SetSnapToGrid(bool AValue) { FSnapToGrid = AValue; }
  bool GetShowAlignLines() const { return FShowAlignLines; }
  void SetShowAlignLines(bool AValue) { FShowAlignLines = AValue; }
  TKVXDesignerHints GetHints() const { return FHints; }
  void SetHints(TKVXDesignerHints AValue) { FHints = AValue; }
  TPopupMenu* GetPopupMenuProp() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* AValue);
  TKVXDesignerMenuOptions GetMenuOptions() const { return FMenuOptions; }
  void SetMenuOptions(TKVXDesignerMenuOptions AValue) { FMenuOptions = AValue; }
  TColor GetHandleColor() const { return FHandleClr; }
  void SetHandleColor(TColor AValue) { SetHandleColorField(FHandleClr, AValue); }
  TColor GetHandleBorderColor() const { return FHandleBorderClr; }
  void SetHandleBorderColor(TColor AValue) { SetHandleColorField(FHandleBorderClr, AValue); }
  TColor GetMultiSelectHandleColor() const { return FMultySelectHandleClr; }
  void SetMultiSelectHandleColor(TColor AValue) {
    SetHandleColorField(FMultySelectHandleClr, AValue);
  }
  TColor GetMultiSelectHandleBorderColor() const { return FMultySelectHandleBorderClr; }
  void SetMultiSelectHandleBorderColor(TColor AValue) {
    SetHandleColorField(FMultySelectHandleBorderClr, AValue);
  }
  TColor GetInactiveHandleColor() const { return FInactiveHandleClr; }
  void SetInactiveHandleColor(TColor AValue) { SetHandleColorField(FInactiveHandleClr, AValue); }
  TColor GetInactiveHandleBorderColor() const { return FInactiveHandleBorderClr; }
  void SetInactiveHandleBorderColor(TColor AValue) {
    SetHandleColorField(FInactiveHandleBorderClr, AValue);
  }
  TColor GetLockedHandleColor() const { return FLockedHandleClr; }
  void SetLockedHandleColor(TColor AValue) { SetHandleColorField(FLockedHandleClr, AValue); }
  String GetClipboardFormat() const { return FClipboardFormat; }
  void SetClipboardFormat(const String& AValue);
  bool IsClipboardFormatStored() const { return FClipboardFormat != KVXDefaultClipboardFormat; }
  bool GetComponentContextPopup() const { return FComponentContextPopup; }
  void SetComponentContextPopup(bool AValue) { FComponentContextPopup = AValue; }
  bool GetShowNonvisualComponents() const { return FShowNonvisualComponents; }
  void SetShowNonvisualComponents(bool AValue);
  bool GetShowComponentCaptions() const { return FShowComponentCaptions; }
  void SetShowComponentCaptions(bool AValue);
  TFont* GetComponentCaptionsFont() const;
  void SetComponentCaptionsFont(TFont* AValue);
  TCustomImageList* GetNonvisualComponentImages() const { return FNonvisualComponentImages; }
  void SetNonvisualComponentImages(TCustomImageList* AValue);
  Integer GetNonvisualComponentWidth() const { return FNonvisualComponentWidth; }
  void SetNonvisualComponentWidth(Integer AValue);
  Integer GetNonvisualComponentHeight() const { return FNonvisualComponentHeight; }
  void SetNonvisualComponentHeight(Integer AValue);
  TStyleElements GetStyleElements() const { return FStyleElements; }
  void SetStyleElements(TStyleElements AValue);

  // -- Events ------------------------------------------------------------------------------------
  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }
  TKVXDesignerOnComponentInsertingEvent GetOnComponentInserting() const {
    return FOnComponentInserting;
  }
  void SetOnComponentInserting(TKVXDesignerOnComponentInsertingEvent AValue) {
    FOnComponentInserting = AValue;
  }
  TNotifyEvent GetOnComponentInserted() const { return FOnComponentInserted; }
  void SetOnComponentInserted(TNotifyEvent AValue) { FOnComponentInserted = AValue; }
  TKVXDesignerOnComponentInsertedEvent GetOnComponentInsertedEx() const {
    return FOnComponentInsertedEx;
  }
  void SetOnComponentInsertedEx(TKVXDesignerOnComponentInsertedEvent AValue) {
    FOnComponentInsertedEx = AValue;
  }
  TKVXDesignerOnNotificationEvent GetOnNotification() const { return FOnNotification; }
  void SetOnNotification(TKVXDesignerOnNotificationEvent AValue) { FOnNotification = AValue; }
  TKVXDesignerOnComponentHintEvent GetOnComponentHint() const { return FOnComponentHint; }
  void SetOnComponentHint(TKVXDesignerOnComponentHintEvent AValue) { FOnComponentHint = AValue; }
  TCloseEvent GetOnDesignFormClose() const { return FOnDesignFormClose; }
  void SetOnDesignFormClose(TCloseEvent AValue) { FOnDesignFormClose = AValue; }
  TKVXDesignerOnGetTransparence GetOnGetTransparence() const { return FOnGetTransparence; }
  void SetOnGetTransparence(TKVXDesignerOnGetTransparence AValue) { FOnGetTransparence = AValue; }
  TKVXDesignerOnGetImageIndex GetOnGetImageIndex() const { return FOnGetImageIndex; }
  void SetOnGetImageIndex(TKVXDesignerOnGetImageIndex AValue) { FOnGetImageIndex = AValue; }
  TKVXDesignerOnShowNonvisualComponent GetOnShowNonvisualComponent() const {
    return FOnShowNonvisualComponent;
  }
  void SetOnShowNonvisualComponent(TKVXDesignerOnShowNonvisualComponent AValue) {
    FOnShowNonvisualComponent = AValue;
  }
  TContextPopupEvent GetOnContextPopup() const { return FOnContextPopup; }
  void SetOnContextPopup(TContextPopupEvent AValue) { FOnContextPopup = AValue; }
  TKeyEvent GetOnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(TKeyEvent AValue) { FOnKeyDown = AValue; }
  TKeyEvent GetOnKeyUp() const { return FOnKeyUp; }
  void SetOnKeyUp(TKeyEvent AValue) { FOnKeyUp = AValue; }
  TKeyPressEvent GetOnKeyPress() const { return FOnKeyPress; }
  void SetOnKeyPress(TKeyPressEvent AValue) { FOnKeyPress = AValue; }
  TMouseEvent GetOnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent AValue) { FOnMouseDown = AValue; }
  TMouseEvent GetOnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent AValue) { FOnMouseUp = AValue; }
  TMouseMoveEvent GetOnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(TMouseMoveEvent AValue) { FOnMouseMove = AValue; }
  TMouseWheelEvent GetOnMouseWheel() const { return FOnMouseWheel; }
  void SetOnMouseWheel(TMouseWheelEvent AValue) { FOnMouseWheel = AValue; }
  TMouseWheelUpDownEvent GetOnMouseWheelUp() const { return FOnMouseWheelUp; }
  void SetOnMouseWheelUp(TMouseWheelUpDownEvent AValue) { FOnMouseWheelUp = AValue; }
  TMouseWheelUpDownEvent GetOnMouseWheelDown() const { return FOnMouseWheelDown; }
  void SetOnMouseWheelDown(TMouseWheelUpDownEvent AValue) { FOnMouseWheelDown = AValue; }
  TNotifyEvent GetOnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent AValue) { FOnClick = AValue; }
  TNotifyEvent GetOnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent AValue) { FOnDblClick = AValue; }
  TDragDropEvent GetOnDragDrop() const { return FOnDragDrop; }
  void SetOnDragDrop(TDragDropEvent AValue) { FOnDragDrop = AValue; }
  TDragOverEvent GetOnDragOver() const { return FOnDragOver; }
  void SetOnDragOver(TDragOverEvent AValue) { FOnDragOver = AValue; }

  // -- Overridable operations, called by the engine ----------------------------------------------
  virtual void DoChange();
  virtual void DoComponentInserting(TComponentClass& AClass);
  virtual void DoComponentInserted(TComponent* AComponent);
  virtual void DoNotification(TPersistent* AnObject, TOperation Operation);
  virtual void DoFocus();
  virtual void DoComponentHint(TComponent* AComponent, String& AHint);
  virtual void DoDesignFormClose(TCloseAction& Action);
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyPress(Char& Key);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  virtual void DblClick();
  virtual void Click();
  virtual bool DoGetTransparence(TControl* AControl);
  virtual void DoGetImageParams(TComponentClass AClass, TCustomImageList*& AImageList,
                                Integer& AImageIndex);
  virtual void DoShowNonvisualComponent(TComponent* AComponent, bool& AShow);
  virtual TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
  virtual void DoContextPopup(TPoint MousePos, bool& Handled);
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos);
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
  virtual void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);

  // The context menu at a screen point ((-1, -1): from the keyboard).
  void ContextPopup(TPoint AMousePos);
  // The temporary menu of the last popup when no PopupMenu was assigned (for tests and the
  // commands that follow a popup).
  TPopupMenu* GetTempMenu() const { return FTempMenu; }
  // Whether a non-visual component shows a marker (hidden classes and OnShowNonvisualComponent).
  bool IsNonvisualComponentShown(TComponent* AComponent);
  // The designer's grid changed (TKVXDesignerGrid calls it).
  void GridChanged();
  // The hidden classes changed (TKVXDesignerHiddenClasses calls it).
  void HiddenClassesChanged();

 protected:
  ~TKVXCustomDesigner() override = default;
  // TPersistent overrides
  // The retired event properties of older streams are read and dropped.
  void DefineProperties(TFiler* AFiler) override;

 private:
  friend class TEngine;
  friend class TDesignerModuleNotifier;
  friend class TDesignerSelnNotifier;
  friend class TDesignerCaptionsFont;

  void CheckActive() const;
  void CheckInactive() const;
  void Activate();
  void Deactivate();
  void NotifyActiveChanged();
  void SetHandleColorField(TColor& AField, TColor AValue);
  void RegisterClipboardFormatName();
  void CompsChanged(TObject* Sender, TList* AChangedComps);
  void ImagesChanged(TObject* Sender);
  void SkipRetiredValue(TReader* AReader);

  TEngine* FEng = nullptr;
  TKVXServiceProvider* FServiceProvider = nullptr;
  TKVXDesignerServiceOptions FServiceOptions{dsoUseCompInsertionService, dsoUseCompImageService,
                                             dsoUseObjEditService};
  TKVXDesignerClipboardOptions FClipboardOptions{dcoCut, dcoCopy, dcoPaste};
  TKVXModule* FModule = nullptr;
  TDesignerModuleNotifier* FModuleNotifier = nullptr;
  bool FSnapToGrid = true;
  bool FShowAlignLines = true;
  bool FActive = false;
  TKVXDesignerOnComponentInsertingEvent FOnComponentInserting;
  TNotifyEvent FOnComponentInserted;
  TKVXDesignerOnComponentInsertedEvent FOnComponentInsertedEx;
  TKVXDesignerGrid* FGrid = nullptr;
  TKVXDesignObjects* FSelection = nullptr;
  TDesignerSelnNotifier* FSelnNotifier = nullptr;
  TKVXDesignObjects* FAllComponents = nullptr;
  TKVXCustomDesignPanel* FDesignPanel = nullptr;
  TNotifyEvent FOnChange;
  TKVXDesignerOnComponentHintEvent FOnComponentHint;
  TKVXDesignerHints FHints{dhComponent, dhSize, dhMove, dhInsert};
  TPopupMenu* FTempMenu = nullptr;
  TCloseEvent FOnDesignFormClose;
  TPopupMenu* FPopupMenu = nullptr;
  TContextPopupEvent FOnContextPopup;
  TColor FHandleClr = clBlack;
  TColor FMultySelectHandleClr = clGray;
  TColor FHandleBorderClr = clBlack;
  TColor FInactiveHandleClr = clGray;
  TColor FInactiveHandleBorderClr = clBlack;
  TColor FLockedHandleClr = clRed;
  TColor FMultySelectHandleBorderClr = clGray;
  String FClipboardFormat = KVXDefaultClipboardFormat;
  bool FClipbrdFormatRegistered = false;
  Word FClipboardFormatWord = 0;
  TKeyEvent FOnKeyUp;
  TKeyEvent FOnKeyDown;
  TKeyPressEvent FOnKeyPress;
  TKVXDesignerOnNotificationEvent FOnNotification;
  TNotifyEvent FOnDblClick;
  TDragDropEvent FOnDragDrop;
  TDragOverEvent FOnDragOver;
  bool FComponentContextPopup = true;
  TMouseEvent FOnMouseUp;
  TMouseEvent FOnMouseDown;
  TMouseMoveEvent FOnMouseMove;
  TMouseWheelEvent FOnMouseWheel;
  TMouseWheelUpDownEvent FOnMouseWheelUp;
  TMouseWheelUpDownEvent FOnMouseWheelDown;
  Integer FWheelAccumulator = 0;
  TNotifyEvent FOnClick;
  bool FShowNonvisualComponents = false;
  bool FShowComponentCaptions = false;
  TDesignerCaptionsFont* FComponentCaptionsFont = nullptr;
  TKVXDesignerOnGetTransparence FOnGetTransparence;
  TKVXDesignerOnGetImageIndex FOnGetImageIndex;
  TCustomImageList* FNonvisualComponentImages = nullptr;
  TChangeLink* FNonvisualCompImagesChangeLink = nullptr;
  TKVXDesignerHiddenClasses* FHiddenClasses = nullptr;
  TKVXDesignerOnShowNonvisualComponent FOnShowNonvisualComponent;
  Integer FNonvisualComponentWidth = 28;
  Integer FNonvisualComponentHeight = 28;
  bool FExcludeRoot = false;
  TKVXDesignerMenuOptions FMenuOptions{dmoAddCompEditorItems};
  TKVXEditorWindowManager* FEditorWindows = nullptr;
  TKVXEditorUtils* FEditorUtils = nullptr;
  bool FShowRootResizers = false;
  TStyleElements FStyleElements{seFont, seClient, seBorder};
};

// The designer that publishes its settings and events.
class TKVXDesigner : public TKVXCustomDesigner {
  DECLARE_CLASS(TKVXDesigner, TKVXCustomDesigner)
 public:
  using TKVXCustomDesigner::TKVXCustomDesigner;

 protected:
  ~TKVXDesigner() override = default;
};

// [SECTION] Unit routines -------------------------------------------------------------------------

// The first designer, in creation order, that is active on ARoot; nil when none.
TKVXCustomDesigner* GetRootDesigner(TComponent* ARoot);
// The editor windows of GetRootDesigner(ARoot); nil when there is none.
TKVXEditorWindowManager* GetRootEditorWindows(TComponent* ARoot);

// The designer's registered window messages, unique per process and thread.
// A single-selection grab handle starts resizing its control (sent straight to IsDesignMsg).
UINT KVX_RM_DsgnrSizing();
// Aborts the drag under way (handed straight to the mouse processing).
UINT KVX_RM_DsgnrCancel();
// Posted to the design form when a design control moved: WParam is the control.
UINT KVX_RM_DsgnrSCUpd();
