// The command line of the running program after its own name, as the program was given it
// (code-page-936 bytes untouched).
#pragma once

#include <windows.h>

#include <string>

inline std::string CommandTail() {
  const char* p = GetCommandLineA();
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
    if (*p) ++p;
  } else {
    while (*p && *p != ' ' && *p != '\t') ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}
