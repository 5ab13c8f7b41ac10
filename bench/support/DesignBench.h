// The design the designer's benchmarks run on: a host form with a design panel, provider,
// module, lists and designer, designing a form root the benchmark fills, active and focused.
#pragma once

#include "controls/Forms.h"
#include "designer/KVXDsgDesigner_p.h"
#include "model/KVXDsgModule.h"
#include "model/KVXDsgObjects.h"
#include "model/KVXSvcPvdr.h"

#include <functional>
#include <vector>

// Dispatches every queued message.
void BenchPump();

struct TBenchDesign {
  // AMake makes control AIndex of ARoot (owned by it, on it, named and placed); a host of
  // AHostSize holds the panel, the root has ARootSize.
  TBenchDesign(SIZE AHostSize, SIZE ARootSize, int AControls,
               const std::function<TControl*(TForm* ARoot, int AIndex)>& AMake);
  ~TBenchDesign();
  TBenchDesign(const TBenchDesign&) = delete;
  TBenchDesign& operator=(const TBenchDesign&) = delete;

  TEngine* Eng() const { return Designer->GetEngine(); }
  TSelCtrls* Sel() const { return Eng()->GetSelCtrls(); }
  // A point of the root's client area on the screen.
  POINT Screen(int AX, int AY) const;
  // The first ACount controls become the selection, through the designer's Selection list.
  void SelectFirst(size_t ACount);

  TForm* Host;
  TKVXDesignPanel* Panel;
  TKVXServiceProvider* Provider;
  TKVXModule* Module;
  TKVXDesignObjects* Selection;
  TKVXDesignObjects* All;
  TKVXDesigner* Designer;
  TForm* Root;
  std::vector<TControl*> Controls;
};
