// Ready-made designer actions. For now only the service through which an action finds the
// designer the user last worked in; the IDE manager offers it.
#pragma once

#include "rtl/System.h"

class TKVXDesigner;

// Answers which designer is current; nil when there is none.
class IKVXCurDesignerService : public TObject {
  DECLARE_CLASS(IKVXCurDesignerService, TObject)
 public:
  virtual TKVXDesigner* GetCurrentDesigner() = 0;
};
