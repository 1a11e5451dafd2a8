// Commands run on the host beneath Wine, for what a program under Wine cannot do itself: make
// the links a Windows user makes. CreateSymbolicLinkA reports success and makes nothing there and
// FSCTL_SET_REPARSE_POINT is refused, but a symbolic link made on the host inside the prefix is a
// link (a reparse point) to Windows programs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nxtest {

// The Windows name of a host file, such as Z:\bin\sh for /bin/sh (under Wine, drive Z: or a
// mapped drive); "" outside Wine.
std::wstring WindowsNameOfHostFile(const char* host_path);

// The host's name (UTF-8) of a Windows path (code page text), whose last part need not exist
// yet; "" outside Wine.
std::string HostPath(const std::string& path);

// Runs `script` with the host's shell, its arguments ($1, ...) being `arguments` (UTF-8), and
// waits for it to end. Wine starts a host program when asked to start a file that is no Windows
// program, but gives no process to wait on: the script ends by making a marker file in
// `scratch`, which is waited for.
::testing::AssertionResult RunOnHost(const std::string& script,
                                     const std::vector<std::string>& arguments,
                                     const std::string& scratch);

// A host symbolic link at `link` leading to `target` (Windows paths; `scratch` as above).
::testing::AssertionResult PlantHostLink(const std::string& target, const std::string& link,
                                         const std::string& scratch);

// Removes the link itself on the host (Windows would remove what a folder link leads to).
::testing::AssertionResult RemoveHostLink(const std::string& link, const std::string& scratch);

}  // namespace nxtest
