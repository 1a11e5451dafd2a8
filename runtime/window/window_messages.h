// The runtime's private messages between the window manager (the loader, the message filter)
// and the windows and controls it makes, and the command ids of a window's menu bar.
#pragma once

#include <windows.h>

namespace nx {

// Private messages the loader sends to controls and windows.
inline constexpr UINT kMsgLoaded = WM_APP + 0x6F;        // every live control, after creation
inline constexpr UINT kMsgLayoutDocked = WM_APP + 0x04;  // the window: lay out docked units
inline constexpr UINT kMsgFocusReady = WM_APP + 0x76;    // every live unit control, at the end
inline constexpr UINT kMsgGetObject = 0x8002;            // "which object are you?"

// Command ids of the menu bar: this base plus the menu item's position in the unit table.
inline constexpr UINT kMenuCommandBase = 0x7000;

}  // namespace nx
