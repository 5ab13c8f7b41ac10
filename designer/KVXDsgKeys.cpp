// The engine's key commands and the design hint.

#include "designer/KVXDsgDesigner.h"

#include "designer/KVXDsgDesigner_p.h"

// FIXME: stand-ins until the keyboard and hint unit; every key is used up.
void TEngine::KeyCommand(TMessage&) {}

// No component hint is shown before the hint unit exists, so there is nothing to close.
void TEngHint::CheckMessage(const TMessage&) {}

DEFINE_CLASS(TEngHint, "KVXDsgDesigner") {}
