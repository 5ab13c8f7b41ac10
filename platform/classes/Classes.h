// The component model: persistent objects, components, collections, string lists, basic actions,
// named resources and (with the stream layer) the component streams.
#pragma once

#include "classes/BasicAction.h"
#include "classes/Collection.h"
#include "classes/Component.h"
#include "classes/Filer.h"
#include "classes/Persistent.h"
#include "classes/Reader.h"
#include "classes/Resources.h"
#include "classes/StreamFormat.h"
#include "classes/Strings.h"
#include "classes/Writer.h"
