#include "installer/command_line.h"

namespace installer {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Whether `text` begins with `prefix`, ASCII letters compared without case.
bool StartsWithSwitch(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i], b = prefix[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

bool IsSwitch(std::string_view text, std::string_view name) {
  return text.size() == name.size() && StartsWithSwitch(text, name);
}

// The rest of the line after the program's name and the blanks that follow it.
std::string_view AfterProgramName(std::string_view line) {
  std::size_t i = 0;
  if (!line.empty() && line[0] == '"') {
    i = line.find('"', 1);
    i = i == std::string_view::npos ? line.size() : i + 1;
  }
  while (i < line.size() && !IsBlank(line[i])) ++i;
  while (i < line.size() && IsBlank(line[i])) ++i;
  return line.substr(i);
}

// A folder taken to the end of the line keeps its inner spaces; the blanks a tool may leave
// after it are no part of any Windows name.
std::string WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

InstallerArguments ParseInstallerArguments(std::string_view command_line) {
  InstallerArguments arguments;
  std::string_view rest = AfterProgramName(command_line);
  arguments.any = !rest.empty();
  constexpr std::string_view kFolder = "/D=", kLog = "/LOG=";
  while (true) {
    std::size_t start = 0;
    while (start < rest.size() && IsBlank(rest[start])) ++start;
    rest.remove_prefix(start);
    if (rest.empty()) break;
    // The folder switch, unquoted, takes the rest of the line whatever it holds.
    if (StartsWithSwitch(rest, kFolder)) {
      arguments.folder = WithoutTrailingBlanks(rest.substr(kFolder.size()));
      break;
    }
    std::string argument;
    bool quoted = false;
    std::size_t i = 0;
    for (; i < rest.size() && (quoted || !IsBlank(rest[i])); ++i) {
      if (rest[i] == '"') {
        quoted = !quoted;
      } else {
        argument += rest[i];
      }
    }
    rest.remove_prefix(i);
    if (IsSwitch(argument, "/S")) {
      arguments.silent = true;
    } else if (IsSwitch(argument, "/?")) {
      arguments.help = true;
    } else if (StartsWithSwitch(argument, kLog) && argument.size() > kLog.size()) {
      arguments.log_path = argument.substr(kLog.size());
    } else if (StartsWithSwitch(argument, kFolder)) {
      // Quoted whole ("/D=C:\a b"): the folder is what the quotes held.
      arguments.folder = argument.substr(kFolder.size());
    } else if (arguments.unknown.empty()) {
      arguments.unknown = argument;
    }
  }
  return arguments;
}

}  // namespace installer
