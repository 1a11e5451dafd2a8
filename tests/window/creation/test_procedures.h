// The event procedures the test windows' template binds, by their entry-table names. Each test
// program defines them its own way.
#pragma once

#include "runtime/core/types.h"

extern "C" {
nx::ProcResult NX_STDCALL OnCreated() asm("nx_OnCreated");
nx::ProcResult NX_STDCALL OnMoved() asm("nx_OnMoved");
nx::ProcResult NX_STDCALL OnResized() asm("nx_OnResized");
nx::ProcResult NX_STDCALL OnReleased(nx::Word x, nx::Word y, nx::Word keys) asm("nx_OnReleased");
nx::ProcResult NX_STDCALL OnBoxEvent(nx::Word why) asm("nx_OnBoxEvent");
nx::ProcResult NX_STDCALL OnClosingCreated() asm("nx_OnClosingCreated");
nx::ProcResult NX_STDCALL OnClosingMoved() asm("nx_OnClosingMoved");
nx::ProcResult NX_STDCALL OnClosingResized() asm("nx_OnClosingResized");
nx::ProcResult NX_STDCALL OnCloseRequested() asm("nx_OnCloseRequested");
nx::ProcResult NX_STDCALL OnMayClose() asm("nx_OnMayClose");
nx::ProcResult NX_STDCALL OnLifeShown() asm("nx_OnLifeShown");
nx::ProcResult NX_STDCALL OnLifeActivated() asm("nx_OnLifeActivated");
nx::ProcResult NX_STDCALL OnLifeResized() asm("nx_OnLifeResized");
nx::ProcResult NX_STDCALL OnLifeBoxEvent(nx::Word why) asm("nx_OnLifeBoxEvent");
}

// The segment of the test windows and the code base its handler offsets are relative to.
extern "C" const unsigned char nx_test_window_segment[];
extern "C" const std::uint32_t nx_test_window_length;
extern "C" const char nx_event_entries[] asm("nx_event_entries");
extern "C" const std::uint32_t nx_event_entry_count asm("nx_event_entry_count");
