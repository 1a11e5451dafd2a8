// The installing proper: the payload written and unpacked into the installation folder, the
// uninstall entry registered, and the last steps once the progress animation has run out.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "runtime/core/types.h"

namespace installer {

// The texts one after another, as a new text (a null text counts as empty).
char* JoinTexts(std::initializer_list<const char*> texts);

// The installation folder as it is used for joining: with a trailing backslash (a folder
// typed or chosen without one would otherwise have the names glued to its last component,
// and the files would land outside it).
char* FolderForJoining(const char* folder);

// Writes the archive, unpacks it, registers the suite. False when any of it failed.
bool InstallPayload();

// After a successful install: removes the written archive (logged either way).
void RemoveWrittenArchive();

// Stops the animation, announces completion, removes the archive, starts the suite and ends
// the program with exit code 0. Does not return.
void FinishInstallation();

// After a failed install: tells the user and makes the window usable again.
void ReportInstallFailure();

}  // namespace installer
