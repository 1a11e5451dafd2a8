// How the uninstaller removes its own file. A running program's file cannot be deleted, so the
// uninstaller started from the uninstall entry copies itself into the temporary folder, starts
// the copy and ends; the copy waits until the original has ended, removes the installation,
// the original's file included, and has its own file deleted when Windows next starts
// (MoveFileEx with MOVEFILE_DELAY_UNTIL_REBOOT), the one way a program's file can go after it.
//
// The copy learns which process to wait for through a handle it inherits rather than a
// process id: an id can be reused by another process once the original has ended.
//
// A silent uninstall ("/S") is waited for by whoever started it (a deployment tool), who acts on
// the exit code: the original must not end before the outcome is known, yet its file can only
// go once it has ended. So the original hands the copy the write end of a pipe as well and waits
// on the read end; the copy removes everything but the original's file (and the folder holding
// it), writes its exit code into the pipe, waits for the original to end and removes the rest.
#pragma once

#include <windows.h>

#include <string>

#include "payload/uninstaller/install.h"
#include "runtime/core/handles.h"

namespace varnel {

// What the original hands the copy: its process, the installation folder and, in a silent
// uninstall, the pipe the copy gives its outcome through (null otherwise).
struct Handover {
  HANDLE original = nullptr;
  HANDLE outcome = nullptr;
  std::string folder;
};

// Whether the command line asks for a silent uninstall: "/S", in any case, among its arguments
// (the others are passed over, as they always were).
bool SilentSwitchGiven(const char* command_line);

// Copies this program into the temporary folder and starts the copy with the installation
// folder and a handle of this process. False with the reason when that failed (no copy stays).
bool StartTemporaryCopy(const Install& install, std::string* reason);

// The same for a silent uninstall: the copy also inherits the write end of a pipe and says
// nothing; `outcome` receives the read end, for WaitForOutcome.
bool StartSilentCopy(const Install& install, nx::KernelHandle* outcome, std::string* reason);

// In the original of a silent uninstall: the exit code the copy gives through `outcome`, waited
// for at most `wait_ms`; `failed` when none came in that time or the copy ended without giving
// one (every write end has then gone, which breaks the pipe).
int WaitForOutcome(nx::KernelHandle outcome, DWORD wait_ms, int failed);

// The handover when this process was started as such a copy: the command line is
// "<copy>" /uninstall-after <handle> <folder>, or "<copy>" /uninstall-silently <handle> <pipe>
// <folder> for a silent uninstall, the folder last and whole, so that spaces in it need no
// quoting.
bool ReadHandover(const char* command_line, Handover* handover);

// In the copy of a silent uninstall: gives the original its exit code and closes the pipe.
void GiveOutcome(Handover* handover, int code);

// In the copy: waits for the original to end (at most `wait_ms`) and releases its handle.
void WaitForOriginal(Handover* handover, DWORD wait_ms);

// In the copy: asks Windows to delete this program's own file when it next starts.
void DeleteOwnFileAtRestart();

}  // namespace varnel
