// The runtime's message loop (main and modal modes), its idle lists and idle handler.
#pragma once

#include <windows.h>

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

enum class LoopMode { kMain = 0, kModal = 1 };

// Runs until the quit message (main mode) or until no modal window runs any more (modal mode).
void RunLoop(LoopMode mode);

// Idle procedures of units: procedure(argument) on every idle pass while the window lives.
using IdleProcedure = void(NX_STDCALL*)(Word argument);
// Ignored when the handle is null, not a window, or already registered.
void RegisterIdleProcedure(HWND window, IdleProcedure procedure, Word argument);
void UnregisterIdleProcedure(HWND window);
void ClearIdleLists();
std::size_t IdleListSize();

// One idle pass over the lists, from the last entry to the first (exposed for tests).
void RunIdleLists();

// Dispatches waiting messages until none is left or the next one is the quit message.
void ProcessPendingMessages();

}  // namespace nx
