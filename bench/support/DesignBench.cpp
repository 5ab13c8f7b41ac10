/*
 * Builds a designer that is live on two forms, a host and the root being designed, and takes it
 * down again. The constructor wires everything while the designer is inactive, then shows the
 * host, activates and focuses. Messages are drained along the way, so that queued work isn't
 * counted in a benchmark's timing.
 */
#include "DesignBench.h"

void BenchPump() {
  MSG M;
  while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&M);
    DispatchMessage(&M);
  }
}

TBenchDesign::TBenchDesign(SIZE AHostSize, SIZE ARootSize, int AControls,
                           const std::function<TControl*(TForm* ARoot, int AIndex)>& AMake) {
  Host = TForm::CreateNew(nullptr);
  Host->SetPosition(poDesigned);
  Host->SetBounds(0, 0, AHostSize.cx, AHostSize.cy);
  Panel = TKVXDesignPanel::Create(Host);
  Panel->SetParent(Host);
  Panel->SetAlign(alClient);
  Provider = TKVXServiceProvider::Create(Host);
  Module = TKVXModule::Create(Host);
  Selection = TKVXDesignObjects::Create(Host);
  All = TKVXDesignObjects::Create(Host);
  Designer = TKVXDesigner::Create(Host);
  Designer->SetServiceProvider(Provider);
  Designer->SetModule(Module);
  Designer->SetSelection(Selection);
  Designer->SetAllComponents(All);
  Designer->SetDesignPanel(Panel);
  Root = TForm::CreateNew(nullptr);
  Root->SetName("Root");
  Root->SetPosition(poDesigned);
  Root->SetBounds(0, 0, ARootSize.cx, ARootSize.cy);
  for (int I = 0; I < AControls; ++I) Controls.push_back(AMake(Root, I));
  Module->SetRoot(Root);
  Host->Show();
  BenchPump();
  // Needs the root, the selection list and the panel in place: activation throws without a root or
  // selection, and these links are frozen afterwards.
  Designer->SetActive(true);
  Eng()->FocusDesignForm();
  BenchPump();
}

TBenchDesign::~TBenchDesign() {
  Designer->SetActive(false);
  Root->Free();
  Host->Free();
  // What a benchmark copied goes with it.
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
  BenchPump();
}

POINT TBenchDesign::Screen(int AX, int AY) const {
  POINT P{AX, AY};
  ClientToScreen(Root->GetHandle(), &P);
  return P;
}

void TBenchDesign::SelectFirst(size_t ACount) {
  TList* L = TList::Create();
  // An ACount above the number of controls selects them all.
  for (size_t I = 0; I < ACount && I < Controls.size(); ++I)
    L->Add(static_cast<TComponent*>(Controls[I]));
  Selection->SetItems(L);
  L->Free();
  BenchPump();
}
