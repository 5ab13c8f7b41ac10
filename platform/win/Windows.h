// The window system with the Win32 API's semantics and names: include this one header.
#pragma once

#include "win/WinTypes.h"
#include "win/Messages.h"
#include "win/WinBase.h"
#include "win/WinUser.h"
#include "win/WinGdi.h"
