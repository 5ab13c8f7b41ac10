// One shared thread message hook for every component that must see the messages the main
// thread takes from its queue (the hint windows, which hide when the user moves on).
#pragma once

#include "rtl/System.h"
#include "win/Windows.h"

// A callback of the shared hook: it sees, and may change, each message as it is retrieved.
using TKVXMessageHook = TEvent<void(TMsg& AMsg)>;

// Appends an entry (the same callback twice gives two entries) and installs the WH_GETMESSAGE
// hook of the current thread when none is installed.
void AddMessageHook(const TKVXMessageHook& ACallback);
// Removes the first entry with the same code and data; when no entry is left the hook is
// uninstalled. A callback that is not registered changes nothing.
void RemoveMessageHook(const TKVXMessageHook& ACallback);
