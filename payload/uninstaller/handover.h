// How the uninstaller removes its own file. A running program's file cannot be deleted, so the
// uninstaller started from the uninstall entry copies itself into the temporary folder, starts
// the copy and ends; the copy waits until the original has ended, removes the installation,
// the original's file included, and has its own file deleted when Windows next starts
// (MoveFileEx with MOVEFILE_DELAY_UNTIL_REBOOT), the one way a program's file can go after it.
//
// The copy learns which process to wait for through a handle it inherits rather than a
// process id: an id can be reused by another process once the original has ended.
#pragma once

#include <windows.h>

#include <string>

#include "payload/uninstaller/install.h"

namespace varnel {

// What the original hands the copy: its process and the installation folder.
struct Handover {
  HANDLE original = nullptr;
  std::string folder;
};

// Copies this program into the temporary folder and starts the copy with the installation
// folder and a handle of this process. False with the reason when that failed (no copy stays).
bool StartTemporaryCopy(const Install& install, std::string* reason);

// The handover when this process was started as such a copy: the command line is
// "<copy>" /uninstall-after <handle> <folder>, the folder last and whole, so that spaces in it
// need no quoting.
bool ReadHandover(const char* command_line, Handover* handover);

// In the copy: waits for the original to end (at most `wait_ms`) and releases its handle.
void WaitForOriginal(Handover* handover, DWORD wait_ms);

// In the copy: asks Windows to delete this program's own file when it next starts.
void DeleteOwnFileAtRestart();

}  // namespace varnel
