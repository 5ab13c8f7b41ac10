// The standard controls: every family's header, for code that uses many of them (form files,
// the demonstration program, tests).
#pragma once

#include "controls/ActnList.h"
#include "controls/Controls.h"
#include "controls/Forms.h"
#include "controls/Menus.h"
#include "controls/Timer.h"

// Text
#include "stdctrls/Edit.h"
#include "stdctrls/Label.h"
#include "stdctrls/Memo.h"
// Lists
#include "stdctrls/ComboBox.h"
#include "stdctrls/ListBox.h"
#include "stdctrls/ScrollBar.h"
// Buttons
#include "stdctrls/BitBtn.h"
#include "stdctrls/Button.h"
#include "stdctrls/CheckBox.h"
#include "stdctrls/GroupBox.h"
#include "stdctrls/SpeedButton.h"
// Panels
#include "stdctrls/Bevel.h"
#include "stdctrls/Image.h"
#include "stdctrls/Panel.h"
#include "stdctrls/ScrollBox.h"
#include "stdctrls/Shape.h"
#include "stdctrls/Splitter.h"
#include "stdctrls/StatusBar.h"
// Tabs and tool bars
#include "stdctrls/PageControl.h"
#include "stdctrls/TabControl.h"
#include "stdctrls/ToolBar.h"
