// TPersistent and the filer base.

#include "classes/Persistent.h"

// Assigning is a double dispatch: Assign hands the work to the source's AssignTo, whose default
// turns back to the destination's AssignError and raises EConvertError, so a pair of classes
// converts once either side overrides its half.
REGISTER_CLASS(TPersistent, "Classes") {}

void TPersistent::Assign(TPersistent* ASource) {
  if (ASource)
    ASource->AssignTo(this);
  else
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* ADest) { ADest->AssignError(this); }

void TPersistent::AssignError(TPersistent* ASource) {
  String SourceName = ASource ? ASource->ClassName() : String("nil");
  throw EConvertError::CreateFmt("Cannot assign a %s to a %s", {SourceName, ClassName()});
}

String TPersistent::GetNamePath() const {
  String Result = ClassName();
  if (TPersistent* Owner = GetOwner()) {
    String OwnerPath = Owner->GetNamePath();
    if (!OwnerPath.empty()) Result = OwnerPath + "." + Result;
  }
  return Result;
}

void TPersistent::DefineProperties(TFiler*) {}
