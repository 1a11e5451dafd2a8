// What refuses an install before anything is ended or written: no folder, a damaged program
// file, a folder that depends on where the installer runs. A click on "安 装" shows the notice;
// a silent install logs it and ends with an exit code.
#pragma once

#include <cstdint>
#include <optional>

namespace installer {

struct InstallRefusal {
  const char* notice;   // what the user is told
  std::int32_t style;   // the message box's icon
};

// The first check the folder (as the folder box holds it) or the program fails, in the order a
// click makes them; none when the install may go ahead.
std::optional<InstallRefusal> RefusalBeforeInstall(const char* folder);

}  // namespace installer
