// The text alignments that controls of every family publish: TAlignment, its subrange
// TLeftRight and TVerticalAlignment, with the swap that right-to-left alignment makes.
#pragma once

#include "rtl/TypInfo.h"

// Horizontal alignment of text inside a control.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
DECLARE_TYPEINFO(TAlignment);

// The side of a check box (or similar) that its caption takes: the subrange
// taLeftJustify..taRightJustify of TAlignment, with its own type information.
using TLeftRight = TAlignment;
DECLARE_TYPEINFO(TLeftRight);

// The vertical placement of a caption.
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
DECLARE_TYPEINFO(TVerticalAlignment);

// Right-to-left alignment mirrors the sides: left becomes right and right becomes left; centred
// text stays centred.
void ChangeBiDiModeAlignment(TAlignment& AAlignment);
