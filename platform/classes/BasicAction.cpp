// Basic actions and their links.
//
// A handler may free the action, the component that ran it or the client's link. Every run that
// calls handlers and goes on afterwards (Execute through a link, Change, SetOnExecute) keeps a
// frame on the stack that the action marks when it is freed, so that nothing of it is touched
// afterwards.

#include "classes/BasicAction.h"

#include <algorithm>

DEFINE_METHOD_TYPEINFO(TActionEvent, "Action: TBasicAction; var Handled: Boolean")

DEFINE_CLASS(TBasicActionLink, "Classes") {}

// The events are public, not published: the action classes publish them after their own
// properties, which is where the framework's streams have them.
REGISTER_CLASS(TBasicAction, "Classes") {}

// [SECTION] TBasicActionLink ---------------------------------------------------------------------

TBasicActionLink::TBasicActionLink(TObject* AClient) : FCreatingClient(AClient) {}

void TBasicActionLink::AfterConstruction() {
  inherited::AfterConstruction();
  // Only now does AssignClient reach the descendant's override.
  TObject* Client = FCreatingClient;
  FCreatingClient = nullptr;
  AssignClient(Client);
}

void TBasicActionLink::Destroy() {
  if (FAction) FAction->UnRegisterChanges(this);
  inherited::Destroy();
}

void TBasicActionLink::SetAction(TBasicAction* AValue) {
  if (AValue == FAction) return;
  if (FAction) FAction->UnRegisterChanges(this);
  if (AValue) AValue->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
  // Nothing of this link is touched after the run: the handler may have freed it.
  return FAction ? FAction->ExecuteFor(AComponent) : false;
}

bool TBasicActionLink::Update() { return FAction ? FAction->Update() : false; }

bool TBasicActionLink::IsOnExecuteLinked() { return true; }

void TBasicActionLink::AssignClient(TObject*) {}

void TBasicActionLink::Change() { FOnChange(this); }

void TBasicActionLink::SetOnExecute(TNotifyEvent) {}

// [SECTION] TBasicAction -------------------------------------------------------------------------

void TBasicAction::Destroy() {
  for (TCallFrame* Frame = FFrames; Frame; Frame = Frame->Outer) Frame->Freed = true;
  FFrames = nullptr;
  while (!FClients.empty()) UnRegisterChanges(FClients.back());
  FActionComponent = nullptr;
  inherited::Destroy();
}

bool TBasicAction::HandlesTarget(TObject*) { return false; }

void TBasicAction::UpdateTarget(TObject*) {}

void TBasicAction::ExecuteTarget(TObject*) {}

bool TBasicAction::Execute() {
  if (!FOnExecute.Assigned()) return false;
  FOnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!FOnUpdate.Assigned()) return false;
  FOnUpdate(this);
  return true;
}

bool TBasicAction::ExecuteFor(TComponent* AComponent) {
  TCallFrame Frame(this);
  Frame.SavedComponent = FActionComponent;
  bool Result;
  try {
    SetActionComponent(AComponent);
    Result = Execute();
  } catch (...) {
    if (!Frame.Freed) SetActionComponent(Frame.SavedComponent);
    throw;
  }
  if (!Frame.Freed) SetActionComponent(Frame.SavedComponent);
  return Result;
}

void TBasicAction::SetActionComponent(TComponent* AValue) {
  if (AValue == FActionComponent) return;
  FActionComponent = AValue;
  // The old component's link is left in place: free-notification links are not counted, and the
  // component may hold the same link to hear of this action's end (a control showing it). A
  // surplus link only brings a notice that Notification ignores.
  if (AValue) AValue->FreeNotification(this);
}

bool TBasicAction::IsClient(TBasicActionLink* ALink) const {
  return std::find(FClients.begin(), FClients.end(), ALink) != FClients.end();
}

TBasicActionLink* TBasicAction::GetClients(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= GetClientCount())
    throw EListError::CreateFmt("List index out of bounds (%d)", {AIndex});
  return FClients[static_cast<size_t>(AIndex)];
}

void TBasicAction::RegisterChanges(TBasicActionLink* AValue) {
  if (!AValue) return;
  if (AValue->FAction == this && IsClient(AValue)) return;
  if (AValue->FAction) AValue->FAction->UnRegisterChanges(AValue);
  AValue->FAction = this;
  FClients.push_back(AValue);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* AValue) {
  if (!AValue) return;
  auto It = std::find(FClients.begin(), FClients.end(), AValue);
  if (It == FClients.end()) return;
  FClients.erase(It);
  AValue->FAction = nullptr;
}

void TBasicAction::SetOnExecute(TNotifyEvent AValue) {
  if (AValue == FOnExecute) return;
  {
    TCallFrame Frame(this);
    // Links may leave while they are told; each is told only while it is still a client.
    std::vector<TBasicActionLink*> Clients = FClients;
    for (TBasicActionLink* Link : Clients) {
      if (IsClient(Link)) Link->SetOnExecute(AValue);
      if (Frame.Freed) return;
    }
  }
  FOnExecute = AValue;
  Change();
}

void TBasicAction::Change() {
  TCallFrame Frame(this);
  FOnChange(this);
  if (Frame.Freed) return;
  std::vector<TBasicActionLink*> Clients = FClients;
  for (TBasicActionLink* Link : Clients) {
    if (IsClient(Link)) Link->Change();
    if (Frame.Freed) return;
  }
}

void TBasicAction::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation != opRemove || !AComponent) return;
  if (AComponent == FActionComponent) FActionComponent = nullptr;
  // A run in progress must not put a freed component back.
  for (TCallFrame* Frame = FFrames; Frame; Frame = Frame->Outer)
    if (Frame->SavedComponent == AComponent) Frame->SavedComponent = nullptr;
}
