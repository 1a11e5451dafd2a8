// Drives the real setup program the way a user does: starts it, finds its window and controls,
// clicks, types and reads what it shows.
#pragma once

#include <windows.h>

#include <map>
#include <ostream>
#include <string>

#include "runtime/core/handles.h"
#include "tests/support/child_process.h"

namespace nxtest {

// Control ids the runtime gives the installer's units: 100 for the unit created first (the last
// in template order), then in steps of 10.
enum InstallerControl : int {
  kOuterShape = 100,
  kPanel = 110,
  kFolderEdit = 120,
  kFolderCaption = 130,
  kBrowseButton = 140,
  kInstallButton = 150,
  kChangeFolderLabel = 160,
  kQuitButton = 170,
  kPanelLabel = 180,
  kTitleLabel = 190,
  kTimer = 200,
  kArchiveUnit = 210,
  kProgressBar = 220,
  kProgressFrame = 230,
  kSlogan = 240,
  kLogo = 250,
  kAgreeBox = 260,
  kAgreeCaption = 270,
  kTermsLink = 280,
};

class InstallerDriver {
 public:
  // Starts the installer (the one next to the tests unless a path is given) with `arguments`
  // and waits until its window is visible. False when it did not appear.
  bool Start(const std::string& program = "VarnelSetup.exe", const std::string& arguments = "");
  ChildProcess& Process() { return process_; }
  HWND Window() const { return window_; }
  // The control with this id inside the installer's window (null when none).
  HWND Control(int id) const;
  // The edit field of the folder box.
  HWND FolderField() const;
  std::string FolderText() const;
  void SetFolder(const std::string& folder);
  // A left click at the centre of the control, as a user makes it.
  void Click(HWND control);
  // The first message box (or other dialog) the installer shows.
  HWND WaitForDialog(DWORD timeout_ms = 20000) const;

 private:
  ChildProcess process_;
  HWND window_ = nullptr;
};

// The uninstall entry the installer writes, under HKEY_LOCAL_MACHINE.
inline constexpr char kUninstallKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Didu";
bool UninstallKeyExists();

// One value of the uninstall entry as Windows stores it: its type and its bytes.
struct StoredValue {
  DWORD type = REG_NONE;
  std::string bytes = "<no value>";
  bool operator==(const StoredValue&) const = default;
};
std::ostream& operator<<(std::ostream& out, const StoredValue& v);

// A value of the uninstall entry ("<no value>" when it or the key is missing).
StoredValue ReadStoredValue(const char* name);
// Every value of the uninstall entry by name (empty when there is no entry).
std::map<std::string, StoredValue> UninstallValues();

// A text value of the uninstall entry as Windows stores it, read in UTF-16: "<no entry>" without
// the entry, "<no value>" when the value is missing or not a text.
std::wstring UninstallEntryText(const wchar_t* name);

// A program started with a wide command line: its path and arguments may hold any character.
struct WideRun {
  nx::KernelHandle process;  // empty when it could not be started
  DWORD id = 0;
  // The exit code once it has ended; STILL_ACTIVE when it did not end in time.
  DWORD Wait(DWORD timeout_ms) const;
};
WideRun StartWide(const std::wstring& program, const std::wstring& arguments);

// Ends every running process of this executable name; returns how many there were.
int EndProcessesNamed(const char* name);
// Ends every process whose program file is `path` (any case).
void EndProcessesRunningFrom(const std::string& path);

// The install log the installer keeps in the temporary folder.
std::string InstallLogPath();

// The visible installer window of process `pid`, or null.
HWND FindInstallerWindow(DWORD pid);

// Alt+F4 typed into the installer's window.
void PressAltF4(HWND window);

// Whether a process with this id still runs.
bool ProcessAlive(DWORD pid);

}  // namespace nxtest
