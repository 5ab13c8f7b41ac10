// The standard controls: every family's header, for code that uses many of them (form files,
// the demonstration program, tests).
#pragma once

#include "controls/ActnList.h"
#include "controls/Controls.h"
#include "controls/Forms.h"
#include "controls/Timer.h"
