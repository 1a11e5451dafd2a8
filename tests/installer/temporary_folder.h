// The temporary folder a test points GetTempPath at (TMP and TEMP), for as long as an object
// lives: where the installer's log goes.
#pragma once

#include <windows.h>

#include <string>

namespace nxtest {

// The temporary folder as GetTempPath gives it (TMP, then TEMP), for as long as it lives.
class TemporaryFolderSetting {
 public:
  explicit TemporaryFolderSetting(const std::string& folder)
      : tmp_(Variable("TMP")), temp_(Variable("TEMP")) {
    SetEnvironmentVariableA("TMP", folder.c_str());
    SetEnvironmentVariableA("TEMP", folder.c_str());
  }
  ~TemporaryFolderSetting() {
    SetEnvironmentVariableA("TMP", tmp_.empty() ? nullptr : tmp_.c_str());
    SetEnvironmentVariableA("TEMP", temp_.empty() ? nullptr : temp_.c_str());
  }
  TemporaryFolderSetting(const TemporaryFolderSetting&) = delete;
  TemporaryFolderSetting& operator=(const TemporaryFolderSetting&) = delete;

 private:
  static std::string Variable(const char* name) {
    char value[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableA(name, value, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::string(value, n) : std::string();
  }
  std::string tmp_, temp_;
};

}  // namespace nxtest
