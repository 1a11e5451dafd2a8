// The installer's exit codes once it is given a command line (deployment tools act on them;
// started without arguments it ends with 0 in every case but a run-time error, as it always has).
#pragma once

#include <cstdint>

namespace installer {

enum ExitCode : std::int32_t {
  kExitInstalled = 0,
  kExitCancelled = 1,       // the user quit
  kExitRefused = 2,         // a bad switch, a refused folder, a damaged program, a failed install
  kExitAnotherCopyRuns = 3,  // silent mode's answer where the window would show the notice
};

}  // namespace installer
