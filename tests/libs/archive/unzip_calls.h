// The archive tests' program: the runtime attached in-process with the program's library table
// and the archive tests' window (loaded before the first test), whose archive unit reports
// progress to a procedure that records each call; the archive library's commands called as the
// installer calls them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/types.h"

namespace nxtest {

inline constexpr std::uint32_t kArchiveWindow = 0x52010001;
inline constexpr std::uint32_t kArchiveUnit = 0x16012807;         // progress procedure bound
inline constexpr std::uint32_t kUnboundArchiveUnit = 0x16012808;  // no procedure
inline constexpr nx::DataKind kArchiveType = 0x00050001;

// What the progress procedure answers.
enum class ProgressAnswer {
  kNothing,           // no value: the extraction goes on
  kTrue,              // true: goes on
  kFalseOnFirstCall,  // false on its first call, stop
};

// Percents the progress procedure received, in order, since the last Unzip (the recorded
// OnArchiveProgress calls' argument).
std::vector<std::int32_t> Percents();
void SetProgressAnswer(ProgressAnswer answer);

// Calls CmdUnzipToFolder through the library-command gate, as the installer does, with the
// given texts (null passes a null text pointer). Forgets the recorded calls first.
std::int32_t Unzip(const char* archive, const char* destination, std::uint32_t unit = kArchiveUnit);

// What the archive library reports about the last Unzip, through its commands.
struct UnpackFailure {
  std::string path;
  std::uint32_t code;
};
UnpackFailure LastUnpackFailure();
std::string LastUnpackedItems();
// Takes back what the last Unzip created; the number of items that could not be removed.
std::int32_t RemoveLastUnpacked();

// The install commands, called as the installer calls them: the archive written and held,
// unpacked staged through its handle, then committed or rolled back, and removed.
// WriteHeld and RemoveHeld give the command's result and the thread's last error after it.
struct HeldResult {
  bool ok;
  unsigned long error;
};
HeldResult WriteHeld(const std::string& path, const std::string& bytes);
std::int32_t UnzipHeld(const char* destination, std::uint32_t unit = kArchiveUnit);
std::int32_t CommitUnpack();
std::int32_t RollBackUnpack();
HeldResult RemoveHeld();

// The payload archive built for this architecture, copied next to the tests.
std::string PayloadArchive();

}  // namespace nxtest
