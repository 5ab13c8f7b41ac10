// The engine: puts the root under the designer's control while the designer is active, and
// filters every message of every control in design state.
//
// [SECTION] Attaching and detaching the root
// [SECTION] Hook methods
// [SECTION] The message filter
// [SECTION] Closing the root, drag and drop, host keys
// [SECTION] Focus and coordinates

#include "designer/KVXDsgDesigner_p.h"

#include "controls/Application.h"

namespace {

TPoint PointFromLParam(LPARAM ALParam) {
  return TPoint{static_cast<SmallInt>(LOWORD(static_cast<uintptr_t>(ALParam))),
                static_cast<SmallInt>(HIWORD(static_cast<uintptr_t>(ALParam)))};
}

void RedrawNow(TWinControl* AControl) {
  if (AControl->HandleAllocated())
    RedrawWindow(AControl->GetHandle(), nullptr, nullptr,
                 RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

}  // namespace

// [SECTION] Attaching and detaching the root ------------------------------------------------------

TEngine::TEngine(TKVXCustomDesigner* ADesigner, TKVXCustomDesignPanel* APanel, TWinControl* ARoot)
    : FDesigner(ADesigner), FGrid(ADesigner->GetGrid()), FRoot(ARoot), FDesignPanel(APanel) {}

void TEngine::AfterConstruction() {
  inherited::AfterConstruction();
  FSelCtrls = TSelCtrls::Create(this);
  FCompNotifier = TEngCompNotifier::Create(nullptr, this);
  FHint = TEngHint::Create(this);

  auto* RootForm = dynamic_cast<TCustomForm*>(FRoot);
  if (RootForm && !FDesignPanel) {
    // Designed in its own window.
    FForm = RootForm;
  } else if (RootForm) {
    // A form keeps its caption and frame inside the panel's hosted form.
    FForm = RootForm;
    FOldRootLeft = FRoot->GetLeft();
    FOldRootTop = FRoot->GetTop();
    FDesignPanel->SetEngine(this);
    TDesignPanelForm* Hosted = FDesignPanel->GetForm();
    if (Hosted->HandleAllocated()) RootForm->SetParentWindow(Hosted->GetHandle());
    FRoot->SetBounds(0, 0, FRoot->GetWidth(), FRoot->GetHeight());
  } else {
    FForm = FDesignPanel->GetForm();
    FOldRootLeft = FRoot->GetLeft();
    FOldRootTop = FRoot->GetTop();
    FDesignPanel->SetEngine(this);
    FRoot->SetParent(FForm);
    FRoot->SetBounds(0, 0, FRoot->GetWidth(), FRoot->GetHeight());
  }
  if (FDesignPanel) FDesignPanel->UpdateScrollExtent();

  FForm->SetDesigner(this);
  FForm->SetDesigning(true, false);
  FRoot->SetDesigning(true, true);
  FForm->UpdateControlState();
  RedrawNow(FForm);
  // A focused panel hands the focus on to the design form; when the panel was bound the root's
  // window was not shown yet.
  if (FDesignPanel && FDesignPanel->HandleAllocated() && GetFocus() == FDesignPanel->GetHandle())
    FocusDesignForm();

  FSelCtrls->SetRootControl(FRoot);
  FSelCtrls->SetActive(DesignFormFocused());
  FSelCtrls->SetVisible(true);

  if (FDesigner->GetShowNonvisualComponents()) CreateAllMarkers();
  FSelCtrls->UpdateAllHandles();
}

void TEngine::Destroy() {
  FState.Include(desDestroying);
  CancelDrag();

  // The cleared set reaches the designer's Selection, and the list of all components empties
  // too: neither list watches its items, so once the root is no longer designed they would keep
  // components that may be freed next.
  if (FSelCtrls) {
    FSelCtrls->SetVisible(false);
    FSelCtrls->Clear();
    // The set does not tell the list while the engine goes; the list must not keep the items.
    PushSelection();
    FSelCtrls->SetRootControl(nullptr);
  }
  DestroyAllMarkers();
  if (TKVXDesignObjects* All = FDesigner->GetAllComponents())
    if (!All->IsDestroying()) All->Clear();

  // An engine whose creation failed half-way undoes only what it did.
  if (FForm) {
    bool FormGoing = FForm->IsDestroying();
    bool RootGoing = FRoot->IsDestroying();
    if (!FormGoing) FForm->SetDesigning(false, false);
    if (!RootGoing) FRoot->SetDesigning(false, true);
    if (FForm->GetDesigner() == this) FForm->SetDesigner(nullptr);

    if (!RootGoing) {
      auto* RootForm = dynamic_cast<TCustomForm*>(FRoot);
      if (RootForm && FDesignPanel)
        RootForm->SetParentWindow(nullptr);
      else if (!RootForm)
        FRoot->SetParent(nullptr);
      if (FDesignPanel)
        FRoot->SetBounds(FOldRootLeft, FOldRootTop, FRoot->GetWidth(), FRoot->GetHeight());
    }

    if (FDesignPanel && FDesignPanel->GetEngine() == this) FDesignPanel->SetEngine(nullptr);

    if (!FormGoing) {
      FForm->UpdateControlState();
      RedrawNow(FForm);
    }
  }

  FreeAndNil(FHint);
  FreeAndNil(FSelCtrls);
  FreeAndNil(FDefNonVisibleBitmap);
  if (FGridBrush) DeleteObject(FGridBrush);
  FGridBrush = nullptr;
  FreeAndNil(FGridBitmap);
  FreeAndNil(FCompNotifier);
  FMouseHandles.clear();
  FNonvisualControls.clear();
  inherited::Destroy();
}

void TEngine::AttachRootWindow(HWND AWnd) {
  if (!FRoot) return;
  auto* RootForm = dynamic_cast<TCustomForm*>(FRoot);
  if (AWnd) {
    FSelCtrls->UpdateAllHandles();
    if (RootForm) RootForm->SetParentWindow(AWnd);
    FRoot->UpdateControlState();
    if (FRoot->HandleAllocated()) ShowWindow(FRoot->GetHandle(), SW_SHOW);
    if (FDesigner->GetShowNonvisualComponents()) CreateAllMarkers();
  } else if (RootForm) {
    RootForm->SetParentWindow(nullptr);
  }
}

// [SECTION] Hook methods --------------------------------------------------------------------------

void TEngine::Modified() {
  FSelCtrls->UpdateAllHandles();
  UpdateAllMarkers();
  FDesigner->GetEditorWindows()->UpdateAll();
  FDesigner->DoChange();
}

void TEngine::Notification(TPersistent* AnObject, TOperation Operation) {
  if (auto* C = dynamic_cast<TComponent*>(AnObject)) {
    if (auto* Ctrl = dynamic_cast<TControl*>(C)) {
      if (Operation == opRemove) {
        FSelCtrls->Remove(Ctrl);
        // Neither the hint nor the next mouse move may compare against a control that is gone.
        if (FHint) FHint->ControlRemoved(Ctrl);
        if (FHintControl == Ctrl) FHintControl = nullptr;
      }
    } else if (Operation == opInsert) {
      if (FDesigner->GetShowNonvisualComponents() && FDesigner->IsNonvisualComponentShown(C))
        CreateMarker(C);
    } else {
      DestroyMarker(C);
    }
    if (Operation == opInsert) {
      FAllComponentsCurrent = false;
    } else if (!FState.Contains(desDestroying)) {
      // A current list loses just the component: rebuilding it walked every component for each
      // of a thousand deleted controls.
      TKVXDesignObjects* All = FDesigner->GetAllComponents();
      if (FAllComponentsCurrent && All)
        All->Remove(C);
      else
        UpdateAllComponents();
    }
  }
  FDesigner->DoNotification(AnObject, Operation);
}

void TEngine::ComponentNotify(TComponent*) {}

TCustomForm* TEngine::GetCustomForm() { return dynamic_cast<TCustomForm*>(FRoot); }

void TEngine::SetCustomForm(TCustomForm*) { throw EKVXDesigner("Not implemented"); }

bool TEngine::GetIsControl() { return FRoot->GetIsControl(); }

void TEngine::SetIsControl(bool AValue) { FRoot->SetIsControl(AValue); }

void TEngine::PaintMenu() {}

void TEngine::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
  TComponent* C = AComponent ? AComponent : FRoot;
  auto* Ctrl = dynamic_cast<TControl*>(C);
  if (Ctrl && IsSelectable(Ctrl) && !NewName.empty()) {
    TKVXModule* Module = FDesigner->GetModule();
    String ErrorMsg;
    if (!Module->IsValidCompName(C, NewName, ErrorMsg))
      throw EKVXDesigner(
          ErrorMsg.empty() ? Format("''%s'' is not a valid component name", {NewName}) : ErrorMsg);
    // A change of case only keeps the component's own name: it clashes with nobody.
    if (!SameText(CurName, NewName) && !Module->IsUniqueCompName(NewName))
      throw EKVXDesigner(Format("A component named %s already exists", {NewName}));
  }
  if (TNonvisualControl* M = Ctrl ? nullptr : FindMarker(C)) M->Renaming(NewName);
}

String TEngine::UniqueName(const String& BaseName) {
  return FDesigner->GetModule()->GetUniqueCompName(BaseName);
}

// [SECTION] The message filter --------------------------------------------------------------------

bool TEngine::IsDesignMsg(TControl* Sender, TMessage& Message) {
  if (!Sender) return false;
  if (!FState.Contains(desDrawMode)) FHint->CheckMessage(Message);

  const UINT Msg = Message.Msg;
  // The engine's own registered messages first: their ids are not constants.
  if (Msg == KVX_RM_DsgnrSCUpd()) {
    auto* Moved = reinterpret_cast<TControl*>(Message.WParam);
    Integer I = FSelCtrls->IndexOf(Moved);
    if (I >= 0) FSelCtrls->UpdateHandles(I);
    return false;
  }
  if (Msg == KVX_RM_DsgnrSizing()) {
    FocusDesignForm();
    return MouseProcessing(Sender, Message);
  }

  auto* RootForm = dynamic_cast<TCustomForm*>(FRoot);
  // A form root hosted in a panel keeps its caption and frame, but they do nothing.
  const bool HostedFormRoot = Sender == FRoot && RootForm && FDesignPanel;
  const auto MouseShift = [&] { return KeysToShiftState(static_cast<Word>(Message.WParam)); };
  const auto MousePoint = [&] { return RootClientPoint(Sender, PointFromLParam(Message.LParam)); };

  switch (Msg) {
    case WM_PAINT:
      return PaintUnderFeedback(Sender, Message);

    case WM_SIZE:
      if (Sender == FRoot && FDesignPanel) FDesignPanel->UpdateScrollExtent();
      return false;

    case WM_SETFOCUS:
      if (FDesignPanel)
        if (TCustomForm* Host = GetParentForm(FDesignPanel)) Host->SetFocusedControl(FDesignPanel);
      [[fallthrough]];
    case WM_KILLFOCUS: {
      bool Focused = DesignFormFocused();
      FSelCtrls->SetActive(Focused);
      // While the engine is being made the designer is not active yet: its activation tells
      // the notifiers about the focus after it told them about the activation.
      if (Focused && FDesigner->GetActive()) FDesigner->DoFocus();
      return true;
    }

    case WM_CLOSE:
      if (Sender == FRoot && RootForm) CloseRoot();
      return true;

    case WM_CANCELMODE:
      CancelDrag();
      return false;

    case WM_SETCURSOR:
      SetCursor(LoadCursor(nullptr, IDC_ARROW));
      return true;

    case WM_WINDOWPOSCHANGED:
      if (FForm->HandleAllocated())
        PostMessage(FForm->GetHandle(), KVX_RM_DsgnrSCUpd(), reinterpret_cast<WPARAM>(Sender), 0);
      return false;

    case WM_CONTEXTMENU:
      CancelDrag();
      FDesigner->ContextPopup(PointFromLParam(Message.LParam));
      Message.Result = 1;
      return true;

    case WM_NCHITTEST: {
      if (!HostedFormRoot) return false;
      TPoint P = FRoot->ScreenToClient(PointFromLParam(Message.LParam));
      RECT Client = FRoot->GetClientRect();
      Message.Result = PtInRect(&Client, POINT{P.x, P.y}) ? HTCLIENT : HTTRANSPARENT;
      return true;
    }

    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_NCMBUTTONDBLCLK:
      if (!HostedFormRoot) return false;
      switch (Message.WParam) {
        case HTCAPTION:
        case HTSYSMENU:
        case HTMENU:
        case HTREDUCE:
        case HTZOOM:
        case HTCLOSE:
        case HTHELP:
          return true;
        default:
          return false;
      }

    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      Word Key = static_cast<Word>(Message.WParam);
      TShiftState Shift = KeyDataToShiftState(static_cast<LONG>(Message.LParam));
      if (Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN)
        FDesigner->KeyDown(Key, Shift);
      else
        FDesigner->KeyUp(Key, Shift);
      if (Key != 0) KeyCommand(Message);
      return true;
    }

    case WM_CHAR: {
      Char Key = static_cast<Char>(Message.WParam);
      FDesigner->KeyPress(Key);
      if (Key != 0) KeyCommand(Message);
      return true;
    }

    // Alt+letter belongs to the host's menu keys.
    case WM_SYSCHAR:
      return false;

    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
    case 0x0108:  // between WM_SYSDEADCHAR and WM_UNICHAR; no name of its own
    case WM_UNICHAR:
      KeyCommand(Message);
      return true;

    case WM_MOUSEMOVE: {
      TPoint P = MousePoint();
      FDesigner->MouseMove(MouseShift(), P.x, P.y);
      return MouseProcessing(Sender, Message);
    }

    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      if (Msg == WM_LBUTTONUP && FState.Contains(desClicked)) {
        FState.Exclude(desClicked);
        FDesigner->Click();
      }
      TMouseButton Button = Msg == WM_LBUTTONUP ? mbLeft : Msg == WM_RBUTTONUP ? mbRight : mbMiddle;
      TPoint P = MousePoint();
      FDesigner->MouseUp(Button, MouseShift(), P.x, P.y);
      if (Msg == WM_RBUTTONUP) {
        POINT Cursor{};
        GetCursorPos(&Cursor);
        CancelDrag();
        FDesigner->ContextPopup(TPoint{Cursor.x, Cursor.y});
        Message.Result = 1;
      }
      return MouseProcessing(Sender, Message);
    }

    case WM_MOUSEWHEEL: {
      FDesigner->DoMouseWheel(KeysToShiftState(LOWORD(Message.WParam)),
                              static_cast<SmallInt>(HIWORD(Message.WParam)),
                              PointFromLParam(Message.LParam));
      return MouseProcessing(Sender, Message);
    }

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: {
      FocusDesignForm();
      if (Msg == WM_LBUTTONDOWN) FState.Include(desClicked);
      const bool Double =
          Msg == WM_LBUTTONDBLCLK || Msg == WM_RBUTTONDBLCLK || Msg == WM_MBUTTONDBLCLK;
      if (Msg == WM_LBUTTONDBLCLK && !FState.Contains(desDrawMode)) {
        CancelDrag();
        FDesigner->DblClick();
      }
      TMouseButton Button = (Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONDBLCLK)   ? mbLeft
                            : (Msg == WM_RBUTTONDOWN || Msg == WM_RBUTTONDBLCLK) ? mbRight
                                                                                 : mbMiddle;
      TShiftState Shift = MouseShift();
      if (Double) Shift.Include(ssDouble);
      TPoint P = MousePoint();
      FDesigner->MouseDown(Button, Shift, P.x, P.y);
      return MouseProcessing(Sender, Message);
    }

    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
    case WM_MOUSEHWHEEL:
      return MouseProcessing(Sender, Message);

    case CM_DRAG:
      DragMessage(Message);
      return true;

    case CN_KEYDOWN:
    case CN_CHAR:
    case CN_SYSKEYDOWN:
    case CN_SYSCHAR:
      return ParentFormKey(Message);

    default:
      return false;
  }
}

// [SECTION] Closing the root, drag and drop, host keys --------------------------------------------

void TEngine::CloseRoot() {
  auto* RootForm = static_cast<TCustomForm*>(FRoot);
  TCloseAction Action = caHide;
  if (RootForm->GetFormStyle() == fsMDIChild)
    Action = RootForm->GetBorderIcons().Contains(biMinimize) ? caMinimize : caNone;
  FDesigner->DoDesignFormClose(Action);
  if (Action == caNone) return;
  if (Application && Application->GetMainForm() == RootForm) {
    Application->Terminate();
    return;
  }
  switch (Action) {
    case caHide:
      if (RootForm->HandleAllocated()) ShowWindow(RootForm->GetHandle(), SW_HIDE);
      break;
    case caMinimize:
      if (RootForm->HandleAllocated() && IsWindowVisible(RootForm->GetHandle()))
        ShowWindow(RootForm->GetHandle(), SW_SHOWMINIMIZED);
      break;
    case caFree:
      RootForm->Release();
      break;
    case caNone:
      break;
  }
}

void TEngine::DragMessage(TMessage& AMessage) {
  TCMDrag Drag(AMessage);
  AMessage.Result = 0;
  TDragRec* Rec = Drag.DragRec();
  switch (Drag.DragMessage()) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove:
    case dmDragDrop: {
      if (!Rec || !Rec->Target || Rec->Docking) return;
      TPoint P = FDesigner->GetModule()->ScreenToClient(Rec->Pos);
      if (Drag.DragMessage() == dmDragDrop) {
        FDesigner->DragDrop(Rec->Source, P.x, P.y);
        return;
      }
      static constexpr TDragState States[] = {dsDragEnter, dsDragLeave, dsDragMove};
      bool Accept = true;
      FDesigner->DragOver(Rec->Source, P.x, P.y, States[Drag.DragMessage()], Accept);
      AMessage.Result = Accept ? 1 : 0;
      return;
    }
    case dmFindTarget:
      AMessage.Result = reinterpret_cast<LRESULT>(static_cast<TControl*>(FRoot));
      return;
    case dmDragCancel:
      return;
  }
}

bool TEngine::ParentFormKey(TMessage& AMessage) {
  switch (AMessage.WParam) {
    // Tab and the arrows move among the design controls, never to the host.
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      return false;
  }
  TKVXCustomDesignPanel* Panel = FDesigner->GetDesignPanel();
  if (!Panel) return false;
  TCustomForm* Host = GetParentForm(Panel);
  if (!Host) return false;
  Host->Dispatch(AMessage);
  return AMessage.Result != 0;
}

// [SECTION] Focus and coordinates -----------------------------------------------------------------

void TEngine::FocusDesignForm() {
  if (FForm->HandleAllocated() && IsWindowVisible(FForm->GetHandle()))
    ::SetFocus(FForm->GetHandle());
}

bool TEngine::DesignFormFocused() const {
  return FForm->HandleAllocated() && GetFocus() == FForm->GetHandle();
}

TPoint TEngine::RootClientPoint(TControl* ASender, TPoint APoint) const {
  return FDesigner->GetModule()->ScreenToClient(ASender->ClientToScreen(APoint));
}

DEFINE_CLASS(TEngine, "KVXDsgDesigner") {}
