// Ending the installation's running programs before their files are removed: a running
// program's file cannot be deleted, and a program left running from a removed folder fails
// in odd ways.
#pragma once

#include <windows.h>

#include "payload/uninstaller/install.h"

namespace varnel {

// Ends every process whose program file is one of the installation's programs, compared by
// full path (a program of the same name run from another folder is not this installation's),
// except this process and the process `spared` (when given: the uninstaller started from the
// installation, waiting for the outcome of a silent uninstall; a handle, so that its id stays
// its own meanwhile), and waits until they have ended, at most `wait_ms` in all. Returns how
// many were ended. A program that cannot be ended keeps its file, which the removal reports.
int EndInstalledPrograms(const Install& install, DWORD wait_ms, HANDLE spared = nullptr);

}  // namespace varnel
