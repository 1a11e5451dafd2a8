// Reading the installation folder the user typed: whether it names one place wherever the
// installer was started, and which of its levels must be created for it to exist.
// Texts are GB18030 (a superset of code page 936): a byte of 0x81 or above starts a two-byte
// character whose second byte may be 0x5C, which is then no separator, or a four-byte one.
#pragma once

#include <string>
#include <vector>

namespace installer {

// Whether `folder` names one place wherever the installer was started: a drive with its root
// ("C:\...") or a network share ("\\server\share..."). A relative folder ("Varnel", "..\x"),
// one on the current drive ("\x") and one relative to a drive's current folder ("C:x") would
// all install beside wherever the installer happens to run.
bool IsAbsoluteFolder(const char* folder);

// The folders to create, outermost first, for `folder` to exist, each ending where its name
// ends (with its separator when the folder text has one there).
std::vector<std::string> FolderLevelsToCreate(const char* folder);

}  // namespace installer
