// How the command line shapes this run: the switches read at start, the usage they may ask
// for, the silent install, and the exit codes a deployment tool reads (installer/exit_codes.h).
// Started without arguments the installer behaves as it always has.
#pragma once

#include <cstdint>

#include "installer/command_line.h"

namespace installer {

// The switches of this run (none until ReadCommandLine).
const InstallerArguments& RunArguments();

// Reads the process's command line. Ends the program when a switch asks for nothing but the
// usage (/?, exit code 0) or is not understood (exit code 2, the usage shown unless silent);
// otherwise applies /LOG= and returns.
void ReadCommandLine();

// For tests: the switches as if this line had started the program.
void UseCommandLine(const char* command_line);

// The install a click on "安 装" makes, without window or message box: the same checks (a
// refusal is logged), the same steps and rollback, the archive removed afterwards; the suite is
// not started. The exit code.
std::int32_t InstallSilently();

// Notes how the last install attempt through the window ended.
void NoteInstallOutcome(bool installed);

// The exit code of a quit the user confirmed: 0 without a command line; with one, cancelled, or
// failed when the last attempt failed before the user gave up.
std::int32_t QuitExitCode();

// The exit code of a copy that finds another one running.
std::int32_t SecondCopyExitCode();

}  // namespace installer
