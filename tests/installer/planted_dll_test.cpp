// DLLs placed beside the setup program and beside the uninstaller's copy in the temporary
// folder, under the names of system DLLs: both programs run elevated from folders anyone can
// write to, so none of those files may be loaded, at start, by a second copy, while installing
// or while removing.
//
// Each planted file is a marker: whichever process loads it appends that process's path to
// "<planted file>.loaded". Wine loads a DLL found beside a program only when told to prefer
// found copies (WINEDLLOVERRIDES=<name>=n,b); the CMake entry runs this program, and so every
// program it starts, with that for msimg32 and uxtheme. For kernel32, user32 and version the
// override would stop Wine itself, so the programs' loader trace (WINEDEBUG=+module) is read
// too: it must show no load asked for by a planted file's path, and no search beside the
// programs for a name Windows does not protect.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/handles.h"
#include "tests/installer/installer_driver.h"
#include "tests/support/dialogs.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

struct Planted {
  const char* name;
  // Windows never takes a DLL of this name from a program's folder when it is asked for without
  // a path (a KnownDLL); only a request by its path there would reach the planted file.
  bool known_dll;
};
constexpr Planted kPlanted[] = {{"msimg32.dll", false},
                                {"uxtheme.dll", false},
                                {"version.dll", false},
                                {"kernel32.dll", true},
                                {"user32.dll", true}};
// What the CMake entry sets: Wine prefers a found copy of these two (of the others it cannot
// without breaking itself).
constexpr char kPreferFoundCopies[] = "msimg32,uxtheme=n,b";

constexpr char kUninstallCaption[] = "Varnel卫士 卸载";
constexpr char kSecondCopyCaption[] = "友情提醒:";

// An environment variable of this process, and so of the programs it starts, set for a while.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    char old[4096] = {};
    DWORD n = GetEnvironmentVariableA(name, old, sizeof old);
    had_ = n > 0 && n < sizeof old;
    if (had_) old_.assign(old, n);
    SetEnvironmentVariableA(name, value.c_str());
  }
  ~ScopedVariable() { SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

std::string EnvironmentVariable(const char* name) {
  char value[4096] = {};
  DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
  return n > 0 && n < sizeof value ? std::string(value, n) : std::string();
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// What Wine's loader wrote since the object was made. Wine writes its traces to the Unix
// standard error of each process; a program started from here shares this process's (Wine
// hands a started program its standard input and output, never its error output), and the test
// runner sends this process's to a file. Windows code cannot ask for that file's name, so it is
// opened as Z:\proc\<pid>\fd\2 of the Unix process running this program (whose command line
// Wine makes this program's), recognised by a line written to it first.
class LoaderTrace {
 public:
  LoaderTrace() {
    char token[96];
    std::snprintf(token, sizeof token, "planted DLL test %lu.%lu: loader trace from here on\n",
                  GetCurrentProcessId(), GetTickCount());
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), token, static_cast<DWORD>(std::strlen(token)),
              &written, nullptr);
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string program = Lower(std::strrchr(self, '\\') + 1);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      const std::string process = std::string("Z:\\proc\\") + found.cFileName;
      if (!std::isdigit(static_cast<unsigned char>(found.cFileName[0])) ||
          Lower(ReadWholeFile(process + "\\cmdline")).find(program) == std::string::npos)
        continue;
      const std::string error_output = process + "\\fd\\2";
      const std::string text = ReadIfFile(error_output);
      const std::size_t at = text.find(token);
      if (at != std::string::npos) {
        path_ = error_output;
        start_ = at + std::strlen(token);
        break;
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }

  // Where the trace was found; "" when it was not.
  const std::string& Path() const { return path_; }

  std::string Since() const {
    const std::string all = path_.empty() ? std::string() : ReadIfFile(path_);
    return all.size() > start_ ? all.substr(start_) : std::string();
  }

 private:
  // The contents when `path` is a file (never a pipe or a terminal, which reading would take
  // from or wait on).
  static std::string ReadIfFile(const std::string& path) {
    nx::KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
    std::string text;
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return text;
    char buffer[65536];
    DWORD n = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
    return text;
  }

  std::string path_;
  std::size_t start_ = 0;
};

// One request to Wine's loader, as its trace shows it:
//   load_dll looking for L"<name>" in L"<search path>"   (a load asked for while running)
//   load_dll looking for L"<name>" in (null)             (an import, found the standard way)
// in lower case, with the trace's doubled backslashes made single again.
struct LoadRequest {
  std::string name;
  std::string search_path;  // "" for "(null)"
};

std::string TraceText(const std::string& trace, std::size_t begin, std::size_t end) {
  std::string text;
  for (std::size_t i = begin; i < end; ++i) {
    if (trace[i] == '\\' && i + 1 < end && trace[i + 1] == '\\') ++i;
    text += static_cast<char>(std::tolower(static_cast<unsigned char>(trace[i])));
  }
  return text;
}

std::vector<LoadRequest> LoadRequests(const std::string& trace) {
  std::vector<LoadRequest> requests;
  const std::string marker = "load_dll looking for L\"";
  for (std::size_t at = trace.find(marker); at != std::string::npos;
       at = trace.find(marker, at + 1)) {
    const std::size_t name_begin = at + marker.size();
    const std::size_t name_end = trace.find('"', name_begin);
    const std::size_t line_end = trace.find('\n', name_begin);
    if (name_end == std::string::npos || name_end > line_end) break;
    LoadRequest request;
    request.name = TraceText(trace, name_begin, name_end);
    const std::string in = " in L\"";
    if (trace.compare(name_end + 1, in.size(), in) == 0) {
      const std::size_t path_begin = name_end + 1 + in.size();
      const std::size_t path_end = trace.find('"', path_begin);
      if (path_end != std::string::npos && path_end < line_end)
        request.search_path = TraceText(trace, path_begin, path_end);
    }
    requests.push_back(request);
  }
  return requests;
}

bool InSearchPath(const std::string& search_path, const std::string& folder) {
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = search_path.find(';', begin);
    if (search_path.substr(begin, end - begin) == folder) return true;
    if (end == std::string::npos) return false;
    begin = end + 1;
  }
}

void Plant(const std::string& folder) {
  const std::string marker = TestBinFolder() + "\\nx_plant_marker.dll";
  for (const Planted& planted : kPlanted) {
    ASSERT_TRUE(CopyFileA(marker.c_str(), (folder + "\\" + planted.name).c_str(), FALSE))
        << "planting " << planted.name << " in " << folder;
  }
}

// "<planted file>: <the processes that loaded it>" for every planted file that was loaded.
std::vector<std::string> LoadedPlants(const std::string& folder) {
  std::vector<std::string> loaded;
  for (const Planted& planted : kPlanted) {
    const std::string marker = folder + "\\" + planted.name + ".loaded";
    if (FileExists(marker)) loaded.push_back(marker + ": " + ReadWholeFile(marker));
  }
  return loaded;
}

std::string RegistryText(const char* name) {
  nx::RegistryKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, key.Receive()) !=
      ERROR_SUCCESS)
    return "";
  char value[1024] = {};
  DWORD size = sizeof value - 1, type = 0;
  LONG status =
      RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  return status == ERROR_SUCCESS && type == REG_SZ ? std::string(value) : std::string();
}

// The full image path of process `pid`, or "".
std::string ImageOf(DWORD pid) {
  nx::KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return "";
  char image[MAX_PATH * 2] = {};
  DWORD size = sizeof image;
  return QueryFullProcessImageNameA(process.get(), 0, image, &size) ? image : "";
}

// Ends every process whose program lies below `folder`.
void EndProcessesBelow(const std::string& folder) {
  nx::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    if (_strnicmp(ImageOf(entry.th32ProcessID).c_str(), folder.c_str(), folder.size()) != 0)
      continue;
    nx::KernelHandle process(
        OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID));
    if (!process) continue;
    TerminateProcess(process.get(), 1);
    WaitForSingleObject(process.get(), 5000);
  }
}

class PlantedDlls : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    installer_ = download_.File("VarnelSetup.exe");
    ASSERT_TRUE(CopyFileA((TestBinFolder() + "\\VarnelSetup.exe").c_str(), installer_.c_str(),
                          FALSE));
    ASSERT_NO_FATAL_FAILURE(Plant(download_.Path()));
    ASSERT_NO_FATAL_FAILURE(Plant(temporary_.Path()));
    // The premise: a program here that imports msimg32.dll loads the planted copy. Without it
    // the tests below would see nothing whatever the programs did.
    ASSERT_NE(EnvironmentVariable("WINEDLLOVERRIDES").find(kPreferFoundCopies), std::string::npos)
        << "run through CTest, whose entry sets WINEDLLOVERRIDES";
    const std::string importer = download_.File("nx_msimg32_importer.exe");
    ASSERT_TRUE(CopyFileA((TestBinFolder() + "\\nx_msimg32_importer.exe").c_str(),
                          importer.c_str(), FALSE));
    ASSERT_EQ(RunToEnd(importer, "", WithProcessStart(20000)), 0u);
    const std::string seen = download_.File("msimg32.dll.loaded");
    ASSERT_TRUE(FileExists(seen)) << "an import of msimg32.dll did not load the planted copy";
    DeleteFileA(seen.c_str());
    DeleteFileA(importer.c_str());

    // Everything started from here on: Wine traces its loader, and the temporary folder (the
    // uninstaller's copy goes there) is the planted one.
    settings_.push_back(std::make_unique<ScopedVariable>("WINEDEBUG", "+module"));
    settings_.push_back(std::make_unique<ScopedVariable>("TMP", temporary_.Path()));
    settings_.push_back(std::make_unique<ScopedVariable>("TEMP", temporary_.Path()));
    trace_ = std::make_unique<LoaderTrace>();
  }

  void TearDown() override {
    settings_.clear();
    EndProcessesBelow(download_.Path());
    EndProcessesBelow(temporary_.Path());
    EndProcessesBelow(installation_.Path());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
  }

  // No planted file was loaded, and the loader was never asked for one by its path. The trace
  // must show the programs' own loads with `folders_seen` in their search paths, or it was not
  // read at all.
  void ExpectNoPlantLoaded(const std::vector<std::string>& folders_seen) {
    EXPECT_EQ(LoadedPlants(download_.Path()), std::vector<std::string>{})
        << "planted beside the setup program";
    EXPECT_EQ(LoadedPlants(temporary_.Path()), std::vector<std::string>{})
        << "planted in the temporary folder";

    const std::string trace = trace_->Since();
    const std::vector<LoadRequest> requests = LoadRequests(trace);
    ASSERT_FALSE(trace_->Path().empty()) << "this process's error output was not found";
    ASSERT_FALSE(requests.empty()) << "no loader trace in " << trace_->Path();
    const std::string lower = Lower(trace);
    for (const std::string& folder : folders_seen) {
      std::string doubled;
      for (char c : Lower(folder)) doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
      EXPECT_NE(lower.find(doubled), std::string::npos)
          << "the trace does not show the programs of " << folder;
    }
    for (const std::string& folder : {Lower(download_.Path()), Lower(temporary_.Path())}) {
      for (const Planted& planted : kPlanted) {
        const std::string path = folder + "\\" + planted.name;
        for (const LoadRequest& request : requests) {
          EXPECT_NE(request.name, path) << "a load of the planted file was asked for";
          // A name Windows does not protect must not even be looked for beside the programs.
          // (Wine's own DLLs look for theirs there before the programs' first line, kernel32
          // and user32 among them: Wine has no KnownDLLs.)
          EXPECT_FALSE(!planted.known_dll && request.name == planted.name &&
                       InSearchPath(request.search_path, folder))
              << planted.name << " was looked for in " << request.search_path;
        }
      }
    }
  }

  TempFolder download_;      // where the setup program was saved to
  TempFolder temporary_;     // the temporary folder of everything started here
  TempFolder installation_;  // the folder installed into
  std::string installer_;
  std::vector<std::unique_ptr<ScopedVariable>> settings_;
  std::unique_ptr<LoaderTrace> trace_;
};

TEST_F(PlantedDlls, NoneIsLoadedByTheSetupProgramStartingOrByASecondCopy) {
  InstallerDriver first;
  ASSERT_TRUE(first.Start(installer_)) << "the installer window did not appear";
  ChildProcess second = ChildProcess::Start(installer_);
  ASSERT_TRUE(second.Started());
  HWND notice = WaitForDialog(second.Id(), WithProcessStart(20000));
  ASSERT_NE(notice, nullptr) << "the second copy said nothing";
  EXPECT_EQ(WindowText(notice), kSecondCopyCaption);
  PressDialogButton(notice, IDOK);
  ASSERT_TRUE(second.Wait(20000));
  EXPECT_EQ(first.Process().ExitCode(), STILL_ACTIVE) << "the first copy goes on";

  ExpectNoPlantLoaded({download_.Path()});
}

TEST_F(PlantedDlls, NoneIsLoadedWhileInstallingOrWhileTheUninstallerRemovesTheSuite) {
  InstallerDriver installer;
  ASSERT_TRUE(installer.Start(installer_)) << "the installer window did not appear";
  const std::string folder = installation_.Path() + "\\";
  installer.SetFolder(folder);
  installer.Click(installer.Control(kInstallButton));
  ASSERT_TRUE(installer.Process().Wait(120000)) << "the installer did not finish";
  ASSERT_EQ(installer.Process().ExitCode(), 0u);

  // The uninstall entry's command, as Windows starts it.
  const std::string command = RegistryText("UninstallString");
  ASSERT_FALSE(command.empty()) << "no uninstall entry";
  std::vector<char> line(command.begin(), command.end());
  line.push_back(0);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &started))
      << command;
  nx::KernelHandle original(started.hProcess);
  nx::KernelHandle original_thread(started.hThread);
  HWND question = WaitForDialog(started.dwProcessId, WithProcessStart(20000));
  ASSERT_NE(question, nullptr) << "the uninstaller asked nothing";
  PressDialogButton(question, IDYES);
  EXPECT_EQ(WaitForSingleObject(original.get(), 20000), WAIT_OBJECT_0);

  HWND outcome = WaitForDialogTitled(kUninstallCaption, started.dwProcessId, 60000);
  ASSERT_NE(outcome, nullptr) << "the uninstaller's copy said nothing";
  const std::string copy = ImageOf(ProcessOf(outcome));
  EXPECT_EQ(_strnicmp(copy.c_str(), temporary_.Path().c_str(), temporary_.Path().size()), 0)
      << copy << " is not the copy in the planted temporary folder";
  nx::KernelHandle copy_process(OpenProcess(SYNCHRONIZE, FALSE, ProcessOf(outcome)));
  PressDialogButton(outcome, IDOK);
  if (copy_process) WaitForSingleObject(copy_process.get(), 20000);
  EXPECT_FALSE(FileExists(folder + "Varnelweis\\VarnelAnq.exe")) << "the suite was removed";

  ExpectNoPlantLoaded({download_.Path(), temporary_.Path()});
}

}  // namespace
}  // namespace nxtest
