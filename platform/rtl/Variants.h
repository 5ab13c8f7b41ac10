// Variants: a value of one of the framework's variant types, with conversions to and from text.
#pragma once

#include "rtl/System.h"

// Placeholder until the full variant type lands.
class Variant {
 public:
  Variant() = default;
};
