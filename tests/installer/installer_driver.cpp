/*
 * Starts the setup program as a child process, waits for its top window of class "NXWindow", and
 * then drives that window from outside: it finds controls by id, reads and sets the folder field
 * through window messages, and clicks with synthesized mouse input. Start has to succeed first,
 * because Control, FolderField, Click and WaitForDialog all work from the window and process it
 * stores. The free functions around it read the uninstall key under HKEY_LOCAL_MACHINE, find the
 * log path in the temporary folder, end processes by name or by image path, and start programs
 * with wide command lines.
 */
#include "tests/installer/installer_driver.h"

#include <tlhelp32.h>

#include <vector>

#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"

#include "tests/support/dialogs.h"
#include "tests/support/process_windows.h"

namespace nxtest {

bool InstallerDriver::Start(const std::string& program, const std::string& arguments) {
  process_ = ChildProcess::Start(program, arguments);
  if (!process_.Started()) return false;
  // Polls every 50 ms until the window appears, the process exits, or the limit from
  // WithProcessStart passes; the unsigned tick difference stays correct when the counter wraps.
  DWORD start = GetTickCount();
  const DWORD limit = WithProcessStart(30000);
  while (GetTickCount() - start < limit) {
    if (HWND found = FindInstallerWindow(process_.Id())) {
      window_ = found;
      Sleep(300);  // let it paint
      return true;
    }
    // An installer that exits before its window shows ends the wait at once instead of using up
    // the whole limit.
    if (process_.ExitCode() != STILL_ACTIVE) return false;
    Sleep(50);
  }
  return false;
}

HWND InstallerDriver::Control(int id) const {
  return DescendantWithId(window_, id);
}

HWND InstallerDriver::FolderField() const {
  // Text is read and set on the Edit found at or below the control that kFolderEdit names.
  return SelfOrDescendantOfClass(Control(kFolderEdit), "Edit");
}

std::string InstallerDriver::FolderText() const {
  // GetWindowText does not ask another process's edit control for its text: WM_GETTEXT does.
  char text[1024] = {};
  // At most 1023 characters plus the terminator are copied; a longer folder comes back cut short.
  SendMessageA(FolderField(), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

void InstallerDriver::SetFolder(const std::string& folder) {
  // As if the user selected the field's text and pasted the folder over it.
  SendMessageA(FolderField(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
}

void InstallerDriver::Click(HWND control) {
  SetForegroundWindow(window_);
  RECT r;
  GetWindowRect(control, &r);
  // The control's centre in screen coordinates.
  int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  int w = GetSystemMetrics(SM_CXSCREEN) - 1, h = GetSystemMetrics(SM_CYSCREEN) - 1;
  INPUT in[3] = {};
  for (INPUT& i : in) {
    i.type = INPUT_MOUSE;
    // Absolute mouse input uses a 0..65535 scale across the screen: x = 960 on a 1920-pixel screen
    // gives MulDiv(960, 65535, 1919) = 32785.
    i.mi.dx = MulDiv(x, 65535, w);
    i.mi.dy = MulDiv(y, 65535, h);
  }
  in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
  in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  // Move, press and release go out one at a time with pauses, so the window handles each event in
  // order before the next one arrives.
  SendInput(1, &in[0], sizeof(INPUT));
  Sleep(100);
  SendInput(1, &in[1], sizeof(INPUT));
  Sleep(50);
  SendInput(1, &in[2], sizeof(INPUT));
  Sleep(200);
}

HWND InstallerDriver::WaitForDialog(DWORD timeout_ms) const {
  return nxtest::WaitForDialog(process_.Id(), timeout_ms);
}

HWND FindInstallerWindow(DWORD pid) {
  return TopWindowOf(pid, "NXWindow");
}

void PressAltF4(HWND window) {
  SetForegroundWindow(window);
  INPUT in[4] = {};
  // Alt and F4 are pressed, then released in reverse order; the first two entries are presses and
  // the last two carry KEYEVENTF_KEYUP.
  const WORD keys[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
  for (int i = 0; i < 4; ++i) {
    in[i].type = INPUT_KEYBOARD;
    in[i].ki.wVk = keys[i];
    in[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  for (INPUT& i : in) {
    SendInput(1, &i, sizeof(INPUT));
    Sleep(50);
  }
}

bool ProcessAlive(DWORD pid) {
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!h) return false;
  // A zero-timeout wait times out only while the process still runs; a pid that cannot be opened
  // counts as not running.
  bool alive = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
  CloseHandle(h);
  return alive;
}

bool UninstallKeyExists() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

std::string InstallLogPath() {
  char folder[MAX_PATH] = {};
  // GetTempPathA ends the folder with a backslash, so the file name is appended directly.
  GetTempPathA(sizeof folder, folder);
  return std::string(folder) + "VarnelSetup.log";
}

std::ostream& operator<<(std::ostream& out, const StoredValue& v) {
  out << "type " << v.type << ", " << v.bytes.size() << " bytes:";
  // Each byte is printed in hex, and the stream goes back to decimal after every byte.
  for (unsigned char c : v.bytes) out << ' ' << std::hex << static_cast<int>(c) << std::dec;
  return out;
}

StoredValue ReadStoredValue(const char* name) {
  StoredValue v;
  nx::RegistryKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, key.Receive()) !=
      ERROR_SUCCESS)
    return v;
  char data[2048];
  DWORD size = sizeof data;
  // A missing key or value, or one larger than 2048 bytes, leaves v with no bytes.
  if (RegQueryValueExA(key.get(), name, nullptr, &v.type, reinterpret_cast<BYTE*>(data), &size) ==
      ERROR_SUCCESS) {
    v.bytes.assign(data, size);
  }
  return v;
}

std::map<std::string, StoredValue> UninstallValues() {
  std::map<std::string, StoredValue> values;
  nx::RegistryKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, key.Receive()) !=
      ERROR_SUCCESS)
    return values;
  // The listing stops at the first failure: after the last value, but also at any name or data too
  // large for these buffers.
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD name_size = sizeof name;
    BYTE data[2048];
    DWORD data_size = sizeof data;
    StoredValue v;
    if (RegEnumValueA(key.get(), i, name, &name_size, nullptr, &v.type, data, &data_size) !=
        ERROR_SUCCESS)
      break;
    v.bytes.assign(reinterpret_cast<const char*>(data), data_size);
    values[name] = v;
  }
  return values;
}

int EndProcessesNamed(const char* name) {
  int n = 0;
  nx::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    // Only the executable's file name is compared, ignoring case, so copies in every folder match;
    // each match is counted even when it cannot be opened.
    if (_stricmp(entry.szExeFile, name) != 0) continue;
    ++n;
    nx::KernelHandle process(
        OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID));
    if (process) {
      TerminateProcess(process.get(), 0);
      WaitForSingleObject(process.get(), 5000);
    }
  }
  return n;
}

void EndProcessesRunningFrom(const std::string& path) {
  nx::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    nx::KernelHandle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                    entry.th32ProcessID));
    // Processes that cannot be opened with these rights are passed over.
    if (!process) continue;
    char image[MAX_PATH * 4] = {};
    DWORD size = sizeof image;
    // The full image path is compared ignoring case, so the same name running from another folder
    // is left alone.
    if (QueryFullProcessImageNameA(process.get(), 0, image, &size) &&
        _stricmp(image, path.c_str()) == 0) {
      TerminateProcess(process.get(), 0);
      WaitForSingleObject(process.get(), 5000);
    }
  }
}

std::wstring UninstallEntryText(const wchar_t* name) {
  nx::RegistryKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, nx::Wide(kUninstallKey).c_str(), 0, KEY_READ,
                    key.Receive()) != ERROR_SUCCESS)
    return L"<no entry>";
  std::vector<wchar_t> data(2048, 0);
  // One character is held back, and the buffer is zero-filled, so the text stays terminated even
  // when it is stored without a terminator.
  DWORD size = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t)), type = REG_NONE;
  if (RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                       &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return L"<no value>";
  // size counts bytes, not characters.
  std::wstring text(data.data(), size / sizeof(wchar_t));
  if (!text.empty() && text.back() == L'\0') text.pop_back();  // stored with its terminator
  return text;
}

DWORD WideRun::Wait(DWORD timeout_ms) const {
  // A timeout and a failed wait both report STILL_ACTIVE.
  if (WaitForSingleObject(process.get(), timeout_ms) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process.get(), &code);
  return code;
}

WideRun StartWide(const std::wstring& program, const std::wstring& arguments) {
  // The program is quoted so that a path with spaces stays a single argument.
  std::wstring line = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  WideRun run;
  if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &started)) {
    run.process.Reset(started.hProcess);
    nx::KernelHandle thread(started.hThread);
    run.id = started.dwProcessId;
  }
  return run;
}

}  // namespace nxtest
