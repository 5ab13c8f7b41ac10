// The graphics layer in one include: colours, fonts, pens and brushes, canvases, bitmaps, icons,
// pictures, the compressed picture formats and image lists.
#pragma once

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Colors.h"
#include "graphics/Graphic.h"
#include "graphics/GraphicsObjects.h"
#include "graphics/Icon.h"
#include "graphics/Imaging.h"
#include "graphics/ImgList.h"
