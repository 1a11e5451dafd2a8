// The installer template's event procedures, by their entry names, each doing nothing: for
// programs that load the installer's window only to look at it (or to see it refused), so no
// click or timer of theirs starts the installer's work.
#include "runtime/core/types.h"

extern "C" {
nx::ProcResult NX_STDCALL OnWindowCreated() asm("nx_OnWindowCreated");
nx::ProcResult NX_STDCALL OnAgreeClicked() asm("nx_OnAgreeClicked");
nx::ProcResult NX_STDCALL OnInstallClicked() asm("nx_OnInstallClicked");
nx::ProcResult NX_STDCALL OnBrowseClicked() asm("nx_OnBrowseClicked");
nx::ProcResult NX_STDCALL OnChangeFolderReleased(nx::Word, nx::Word,
                                                 nx::Word) asm("nx_OnChangeFolderReleased");
nx::ProcResult NX_STDCALL OnQuitClicked() asm("nx_OnQuitClicked");
nx::ProcResult NX_STDCALL OnProgressTick() asm("nx_OnProgressTick");
nx::ProcResult NX_STDCALL OnCloseRequested() asm("nx_OnCloseRequested");
}

nx::ProcResult NX_STDCALL OnWindowCreated() {
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnAgreeClicked() {
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnInstallClicked() {
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnBrowseClicked() {
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnChangeFolderReleased(nx::Word, nx::Word, nx::Word) {
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnQuitClicked() {
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnProgressTick() {
  return {0, 0};
}
nx::ProcResult NX_STDCALL OnCloseRequested() {
  return {0, 0};
}
