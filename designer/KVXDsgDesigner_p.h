// The designer's engine and the helpers its source files share.
//
// Not part of the API: only the designer's own sources (KVXDsgDesigner.cpp, KVXDsgEngine.cpp,
// KVXDsgPanel.cpp and the units that follow them) include this header. It may change without
// notice.
//
// [SECTION] Engine state
// [SECTION] The selection set
// [SECTION] Free-notification receiver and design hint
// [SECTION] TEngine
// [SECTION] Designer helpers
#pragma once

#include "designer/KVXDsgDesigner.h"

#include "model/KVXDsgModule.h"
#include "model/KVXDsgObjects.h"
#include "model/KVXInsEditorUtils.h"
#include "model/KVXInsEditorWnds.h"
#include "model/KVXSvcPvdr.h"

#include <vector>

// [SECTION] Engine state --------------------------------------------------------------------------

enum TEngStateItem {
  // The engine is being freed.
  desDestroying,
  // A drag handler runs.
  desDrawMode,
  // The left button went down since the last left-button release.
  desClicked,
  // The engine is writing the designer's Selection list.
  desUpdatingDesSeln,
  // The engine is reading it.
  desUpdatingEngSeln
};
using TEngState = TSet<TEngStateItem>;

// Holds a state flag for the duration of a scope, exceptions included.
class TStateScope {
 public:
  TStateScope(TEngState& AState, TEngStateItem AItem) : FState(AState), FItem(AItem) {
    FState.Include(FItem);
  }
  ~TStateScope() { FState.Exclude(FItem); }
  TStateScope(const TStateScope&) = delete;
  TStateScope& operator=(const TStateScope&) = delete;

 private:
  TEngState& FState;
  TEngStateItem FItem;
};

// [SECTION] The selection set ---------------------------------------------------------------------

// The engine's own selection, mirrored into the designer's Selection list. FIXME: the grab
// handles, their colours and positions come with the selection's own unit; until then the set
// only keeps its controls in selection order and its flags.
class TSelCtrls : public TObject {
  DECLARE_CLASS(TSelCtrls, TObject)
 public:
  explicit TSelCtrls(TEngine* AEngine) : FDEng(AEngine) {}

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TControl* Items(Integer AIndex) const { return FItems.at(AIndex); }
  Integer IndexOf(TControl* AControl) const;
  // The existing index, or appends a selectable control; EKVXDesigner for any other.
  Integer Add(TControl* AControl);
  void Delete(Integer AIndex);
  void Remove(TControl* AControl);
  void Clear();
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  // The current control: the last one selected.
  TControl* DefControl() const { return FItems.empty() ? nullptr : FItems.back(); }

  TWinControl* GetRootControl() const { return FRootControl; }
  void SetRootControl(TWinControl* AValue) { FRootControl = AValue; }
  bool GetActive() const { return FActive; }
  void SetActive(bool AValue);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);
  // Re-positions the grab handles of one selected control (by index) or of all of them.
  void UpdateHandles(Integer AIndex);
  void UpdateAllHandles();

 private:
  void Changed();

  TEngine* FDEng;
  std::vector<TControl*> FItems;
  TWinControl* FRootControl = nullptr;
  Integer FUpdateCount = 0;
  bool FChanged = false;
  bool FActive = false;
  bool FVisible = false;
};

// [SECTION] Free-notification receiver and design hint --------------------------------------------

// Watches the design components that the root does not own (and those it does, for the
// all-components list) and hands their removal to the engine.
class TEngCompNotifier : public TComponent {
  DECLARE_CLASS(TEngCompNotifier, TComponent)
 public:
  TEngCompNotifier(TComponent* AOwner, TEngine* AEngine);

  // TComponent overrides
  void Notification(TComponent* AComponent, TOperation AOperation) override;

 private:
  TEngine* FEngine;
};

// The component hint of the design surface. FIXME: the hint window comes with the keyboard and
// hint unit; until then no hint shows and the messages it is offered change nothing.
class TEngHint : public TObject {
  DECLARE_CLASS(TEngHint, TObject)
 public:
  explicit TEngHint(TEngine* AEngine) : FEngine(AEngine) {}
  // A message the design surface receives: hint-ending ones close the hint.
  void CheckMessage(const TMessage& AMessage);

 private:
  TEngine* FEngine;
};

// [SECTION] TEngine -------------------------------------------------------------------------------

// Works on the root while its designer is active: the form-designer hook of the design form. The
// designer owns it; the form never frees it.
class TEngine : public TObject, public IDesignerHook {
  DECLARE_CLASS(TEngine, TObject)
 public:
  TEngine(TKVXCustomDesigner* ADesigner, TKVXCustomDesignPanel* APanel, TWinControl* ARoot);
  // Places the root and installs the hook (the creation steps that talk to other objects).
  void AfterConstruction() override;
  void Destroy() override;

  // IDesignerHook
  void Modified() override;
  void Notification(TPersistent* AnObject, TOperation Operation) override;
  void ComponentNotify(TComponent* AComponent) override;
  TCustomForm* GetCustomForm() override;
  void SetCustomForm(TCustomForm* AValue) override;
  bool GetIsControl() override;
  void SetIsControl(bool AValue) override;
  bool IsDesignMsg(TControl* Sender, TMessage& Message) override;
  void PaintGrid() override;
  void PaintMenu() override;
  void ValidateRename(TComponent* AComponent, const String& CurName,
                      const String& NewName) override;
  String UniqueName(const String& BaseName) override;
  TComponent* GetRoot() override { return FRoot; }

  TKVXCustomDesigner* GetDesigner() const { return FDesigner; }
  TWinControl* GetRootControl() const { return FRoot; }
  TCustomForm* GetForm() const { return FForm; }
  TKVXCustomDesignPanel* GetDesignPanel() const { return FDesignPanel; }
  TSelCtrls* GetSelCtrls() const { return FSelCtrls; }
  TEngState GetState() const { return FState; }

  // The hosted form's window was made (AWnd) or is going (nil): the root follows it.
  void AttachRootWindow(HWND AWnd);
  // Gives the input focus to the design form's window.
  void FocusDesignForm();
  // The design form's window has the input focus.
  bool DesignFormFocused() const;
  // Aborts the drag under way.
  void CancelDrag();
  // The engine's key commands. FIXME: stand-in until the keyboard unit; every key is used up.
  void KeyCommand(TMessage& AMessage);
  // The mouse processing of the messages WM_MOUSEMOVE to 526 and the engine's own sizing and
  // cancel messages; true when the message is used up. FIXME: stand-in until the mouse unit:
  // every mouse message is used up, a left press selects the design control under it, nothing
  // moves.
  bool MouseProcessing(TControl* ASender, TMessage& AMessage);
  // The design component under a point of the root's client area; nil when none.
  TComponent* ComponentAtPos(TPoint APos);
  // The current component: that of the last selected control.
  TComponent* DefComp() const;
  // Every selectable component the root owns joins the selection.
  void SelectAll();
  // No component under the root keeps a lock.
  void ClearAllLocks();
  // The root's client point of a point in ASender's client area.
  TPoint RootClientPoint(TControl* ASender, TPoint APoint) const;

  // -- Design controls ---------------------------------------------------------------------------
  bool IsDesignControl(TControl* AControl, bool ASelectable);
  bool IsSelectable(TControl* AControl) { return IsDesignControl(AControl, true); }
  TControl* ControlOf(TComponent* AComponent) const;
  TControl* RequireControlOf(TComponent* AComponent) const;
  TComponent* ComponentOf(TControl* AControl) const { return AControl; }
  TWinControl* DesignParent(TControl* AControl) const;
  TControl* FindDesignControl(TControl* AControl);

  // -- Selection and lists -----------------------------------------------------------------------
  // The selection set's change goes to the designer's Selection list.
  void PushSelection();
  // The designer's Selection list changed: the set follows it.
  void PullSelection();
  // Rebuilds the designer's AllComponents list.
  void UpdateAllComponents();
  // The root and every design component (the all-components walk, root always included).
  void CollectDesignComponents(TList* AResult, bool AIncludeRoot);

  // -- Non-visual markers (FIXME: stand-ins until the markers unit) ------------------------------
  void CreateAllMarkers() {}
  void DestroyAllMarkers() {}
  void UpdateAllMarkers() {}
  void RepaintAllMarkers() {}
  // The grid pattern follows the designer's grid and style elements.
  void GridChanged();

 private:
  friend class TEngCompNotifier;
  void RedrawDesignForm();
  void WatchComponent(TComponent* AComponent);
  void CloseRoot();
  void DragMessage(TMessage& AMessage);
  bool ParentFormKey(TMessage& AMessage);
  void CollectOwned(TComponent* AOwner, TList* AResult);

  TKVXCustomDesigner* FDesigner;
  std::vector<TControl*> FMouseHandles;
  TKVXDesignerGrid* FGrid;
  TEngState FState;
  TSelCtrls* FSelCtrls = nullptr;
  TEngCompNotifier* FCompNotifier = nullptr;
  TEngHint* FHint = nullptr;
  TControl* FHintControl = nullptr;
  TWinControl* FRoot;
  TCustomForm* FForm = nullptr;
  TKVXCustomDesignPanel* FDesignPanel;
  TObject* FDrawHandler = nullptr;
  TComponentClass FInsertingComponentClass;
  TColor FGridBkColor = clNone;
  TColor FGridFgColor = clNone;
  Integer FOldRootLeft = 0;
  Integer FOldRootTop = 0;
  std::vector<TControl*> FNonvisualControls;
};

// [SECTION] Designer helpers ----------------------------------------------------------------------

// The designer's module notifier: a new root deactivates it, a reloaded one rebuilds its list.
class TDesignerModuleNotifier : public TObject, public IKVXModuleNotifier {
  DECLARE_CLASS(TDesignerModuleNotifier, TObject)
 public:
  explicit TDesignerModuleNotifier(TKVXCustomDesigner* ADesigner) : FDesigner(ADesigner) {}
  void RootChange(TKVXModule* AModule) override;
  void RootReloaded(TKVXModule* AModule) override;

 private:
  TKVXCustomDesigner* FDesigner;
};

// The designer's selection notifier: a change of the Selection list reaches the engine.
class TDesignerSelnNotifier : public TObject, public IKVXDsgObjsNotifier {
  DECLARE_CLASS(TDesignerSelnNotifier, TObject)
 public:
  explicit TDesignerSelnNotifier(TKVXCustomDesigner* ADesigner) : FDesigner(ADesigner) {}
  void Changed(TKVXDesignObjects* ASender) override;

 private:
  TKVXCustomDesigner* FDesigner;
};

// The designer's editor utilities: editor windows read and write its selection through them.
class TEditorUtils : public TKVXEditorUtils {
  DECLARE_CLASS(TEditorUtils, TKVXEditorUtils)
 public:
  explicit TEditorUtils(TKVXCustomDesigner* ADesigner) : FDesigner(ADesigner) {}
  void GetObjects(TList* AResult) override;
  using TKVXEditorUtils::SetObjects;
  void SetObjects(TList* AObjects) override;
  void MarkModified() override;
  String GetUniqueCompName(TComponent* AComp) override;

 private:
  bool CanAct() const;
  TKVXCustomDesigner* FDesigner;
};

// The items the designer adds to a context menu.
enum TDesignerMenuItemAction { miaNone, miaCut, miaCopy, miaPaste, miaSelectAll };

class TDesignerMenuItem : public TMenuItem {
  DECLARE_CLASS(TDesignerMenuItem, TMenuItem)
 public:
  TDesignerMenuItem(TComponent* AOwner, TKVXCustomDesigner* ADesigner,
                    TDesignerMenuItemAction AAction);
  void Click() override;

  TKVXCustomDesigner* Designer;
  TDesignerMenuItemAction Action;
};
