// The installer reaches the runtime only through the gates; these wrappers keep its procedures
// readable. Every text a read or a command returns is the caller's, released with Free().
#pragma once

#include <cstdint>
#include <initializer_list>

#include "runtime/core/gates.h"
#include "runtime/core/types.h"

namespace installer {

inline const nx::GateTable& Gate() {
  return nx::Gates();
}

// Library positions in the program's library table and each command's place in its library.
enum Library : std::int32_t { kCoreLib = 0, kXpLib = 2, kOsLib = 3, kZipLib = 4, kAppLib = 5 };
enum CoreCommand : std::int32_t {
  kMessageBox = 0,
  kWriteFile = 1,
  kWriteRegistryValue = 2,
  kDeleteFile = 3,
  kFindText = 4,
  kBlankText = 5,
  kHoldProtectedFolder = 6,
  kReleaseHeldFolder = 7,
  kBackUpRegistryKey = 8,
  kRestoreRegistryKey = 9,
};
enum XpCommand : std::int32_t { kSetControlLook = 0 };
enum OsCommand : std::int32_t { kRunShellVerb = 0, kBrowseForFolder = 1 };
enum ZipCommand : std::int32_t {
  kUnzipToFolder = 0,
  kUnpackFailedPath = 1,
  kUnpackFailureCode = 2,
  kUnpackedItems = 3,
  kRemoveUnpacked = 4,
  kWriteHeldArchive = 5,
  kUnzipHeldArchive = 6,
  kCommitUnpack = 7,
  kRollBackUnpack = 8,
  kRemoveHeldArchive = 9,
};
enum AppCommand : std::int32_t { kEndProcess = 0, kEndProcessesAndWait = 1 };

// A command of a library, as its library record lists it.
nx::CommandFn Command(Library library, std::int32_t index);

// Calls a command with the given argument slots; the core library's through the core gate.
nx::ArgSlot Call(Library library, std::int32_t index, std::initializer_list<nx::ArgSlot> args);

// A text argument: a null text goes as the constant empty text, never as null.
nx::ArgSlot TextArg(const char* text);

std::int32_t ReadInt(std::uint32_t unit, std::int32_t property);
char* ReadText(std::uint32_t unit, std::int32_t property);
void WriteInt(std::uint32_t unit, std::int32_t property, std::int32_t value);
void WriteText(std::uint32_t unit, std::int32_t property, const char* text);

void Free(void* block);

// Stores a new text in a text variable, releasing the old one (constants are never released).
void Assign(char** variable, char* text);

// Calls declared operating-system function `number` (the stack is checked on the 32-bit target).
nx::Word CallDeclared(std::int32_t number, std::initializer_list<nx::Word> args);

// True for the empty text (null or a lone zero byte).
inline bool IsEmptyText(const char* text) {
  return !text || !*text;
}

}  // namespace installer
