// The command line of the test programs on the runtime: a scenario name, then an optional
// marker file path (the runtime itself reads no command line; these test programs do).
#pragma once

#include <string>

namespace nxtest {

struct ProbeArguments {
  std::string scenario;
  std::string marker;
};

inline ProbeArguments SplitProbeArguments(const char* command_line) {
  std::string args = command_line ? command_line : "";
  std::size_t space = args.find(' ');
  if (space == std::string::npos) return {args, ""};
  return {args.substr(0, space), args.substr(space + 1)};
}

}  // namespace nxtest
