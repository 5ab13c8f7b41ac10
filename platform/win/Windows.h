// The window system with the Win32 API's semantics and names: include this one header.
#pragma once

#include "win/Messages.h"
#include "win/WinBase.h"
#include "win/WinGdi.h"
#include "win/WinTypes.h"
#include "win/WinUser.h"
