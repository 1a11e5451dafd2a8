// The installer's command line, as deployment tools pass it (the switches other installers
// use, so that an administrator's scripts need nothing new):
//   /S          silent: no window and no message box; installs, writes the log, ends with an
//               exit code (installer/exit_codes.h)
//   /LOG=<file> where the install log goes
//   /?          the list of switches and exit codes
//   /D=<folder> the folder to install into; last, taken to the end of the line unquoted, so a
//               folder with spaces needs no quotes
// Switches are matched without regard to case. Pure text work: no Windows here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace installer {

struct InstallerArguments {
  bool any = false;  // anything at all after the program's name
  bool silent = false;
  bool help = false;
  std::optional<std::string> folder;
  std::optional<std::string> log_path;
  std::string unknown;  // the first argument not understood; empty when every one was
};

// Reads a whole command line, the program's own name first (quoted or not). Arguments are
// separated by spaces or tabs; double quotes group spaces into an argument and are dropped.
// Backslashes stay as they are: folders end in them, and a quote after one is not escaped.
// The line is the program's text (GB18030, converted from the system's wide command line): the
// second byte of a two-byte character is 0x40 or above and the second and fourth of a four-byte
// one are digits, so no byte inside a character is a space, tab or quote and the line can be
// split byte by byte; a switch is only ever looked for where an argument begins.
InstallerArguments ParseInstallerArguments(std::string_view command_line);

}  // namespace installer
