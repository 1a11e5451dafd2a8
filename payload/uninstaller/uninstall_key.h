// The suite's entry in Windows' list of installed programs,
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Didu.
#pragma once

#include <string>

#include "payload/uninstaller/install.h"

namespace varnel {

enum class KeyOwner {
  kNone,     // there is no entry
  kThis,     // the entry's UninstallString names this installation's uninstaller
  kAnother,  // the entry belongs to an installation in another folder
};

// Whose the entry is. Asked while the uninstaller's file still exists, so that a short and a
// long form of the same path compare equal.
KeyOwner OwnerOfUninstallKey(const Install& install);

// The program an UninstallString starts, as Windows reads the command line: the quoted part
// when it begins with a quote, else the whole text (the suite's entry has no arguments).
std::string ProgramOfCommand(const std::string& command);

// Deletes the entry; false with the system's reason when it stays.
bool DeleteUninstallKey(std::string* reason);

}  // namespace varnel
