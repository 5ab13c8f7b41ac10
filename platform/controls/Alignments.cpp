// The text alignments' type information and the right-to-left swap.
#include "controls/Alignments.h"

// Defines the alignment enums' type information, TLeftRight as a range of TAlignment, and swaps
// left and right in place.
DEFINE_ENUM_TYPEINFO(TAlignment, taLeftJustify, taRightJustify, taCenter)
DEFINE_SUBRANGE_TYPEINFO(TLeftRight, TAlignment, taLeftJustify, taRightJustify)
DEFINE_ENUM_TYPEINFO(TVerticalAlignment, taAlignTop, taAlignBottom, taVerticalCenter)

void ChangeBiDiModeAlignment(TAlignment& AAlignment) {
  // Without the else, taLeftJustify would become taRightJustify and at once turn back; taCenter
  // matches neither test.
  if (AAlignment == taLeftJustify)
    AAlignment = taRightJustify;
  else if (AAlignment == taRightJustify)
    AAlignment = taLeftJustify;
}
