// The event procedures bound to the installer's window, by their entry-table names (the
// window template's handler offsets lead to them through the generated entry table).
#pragma once

#include "runtime/core/types.h"

extern "C" {
nx::ProcResult NX_STDCALL OnWindowCreated() asm("nx_OnWindowCreated");
nx::ProcResult NX_STDCALL OnAgreeClicked() asm("nx_OnAgreeClicked");
nx::ProcResult NX_STDCALL OnInstallClicked() asm("nx_OnInstallClicked");
nx::ProcResult NX_STDCALL OnBrowseClicked() asm("nx_OnBrowseClicked");
nx::ProcResult NX_STDCALL OnChangeFolderReleased(nx::Word x, nx::Word y,
                                                 nx::Word keys) asm("nx_OnChangeFolderReleased");
nx::ProcResult NX_STDCALL OnQuitClicked() asm("nx_OnQuitClicked");
nx::ProcResult NX_STDCALL OnProgressTick() asm("nx_OnProgressTick");
nx::ProcResult NX_STDCALL OnCloseRequested() asm("nx_OnCloseRequested");
}
