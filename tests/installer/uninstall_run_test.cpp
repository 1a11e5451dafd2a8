// The suite's uninstaller run as Windows runs it: the UninstallString of the installed programs
// list, started as a command line. It asks, ends the installation's programs, removes exactly
// what the installer unpacked and the uninstall entry, and says how it went. Run as deployment
// tools run the QuietUninstallString ("/S") it does the same without a word, and its exit code
// is the removal's outcome.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "payload/installed_entries.h"
#include "runtime/core/handles.h"
#include "tests/support/host_shell.h"
#include "tests/installer/installer_driver.h"
#include "tests/support/dialogs.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

constexpr char kCaption[] = "Varnel卫士 卸载";
constexpr char kConfirm[] = "您确定要完全卸载《Varnel卫士》及其所有组件吗？";
constexpr char kRemoved[] = "《Varnel卫士》已从您的计算机中卸载。";
constexpr char kFolderKept[] = "安装文件夹中还有不属于《Varnel卫士》的文件，已为您保留：";
constexpr char kNothing[] = "没有需要卸载的内容：此处没有安装《Varnel卫士》，或它已被卸载。";
constexpr char kNotRemoved[] =
    "《Varnel卫士》未能完全卸载。以下文件无法删除（可能正被其他程序使用）：";

// --- registry ------------------------------------------------------------------------------

std::string RegistryText(const char* name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return "<no key>";
  char value[1024] = {};
  DWORD size = sizeof value - 1, type = 0;
  LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return "<no value>";
  return type == REG_SZ ? std::string(value) : "<not a string>";
}

void WriteUninstallString(const std::string& command) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                 static_cast<DWORD>(command.size() + 1));
  RegCloseKey(key);
}

// The files Windows deletes when it next starts (MoveFileEx with MOVEFILE_DELAY_UNTIL_REBOOT).
std::vector<std::string> PendingDeletions() {
  std::vector<std::string> names;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0,
                    KEY_READ, &key) != ERROR_SUCCESS)
    return names;
  std::vector<char> value(1 << 16, 0);
  DWORD size = static_cast<DWORD>(value.size() - 2), type = 0;
  if (RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, &type,
                       reinterpret_cast<BYTE*>(value.data()), &size) == ERROR_SUCCESS) {
    // Pairs of source and target; an empty target means "delete".
    for (const char* p = value.data(); p < value.data() + size && *p;) {
      std::string source = p;
      p += source.size() + 1;
      std::string target = p;
      p += target.size() + 1;
      if (target.empty()) names.push_back(source);
    }
  }
  RegCloseKey(key);
  return names;
}

// --- files and processes ---------------------------------------------------------------------

// Every file and folder below `folder`, relative to it, sorted; folders end with "\".
std::vector<std::string> Tree(const std::string& folder) {
  std::vector<std::string> out;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return out;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      out.push_back(name + "\\");
      for (const std::string& inner : Tree(folder + "\\" + name))
        out.push_back(name + "\\" + inner);
    } else {
      out.push_back(name);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(out.begin(), out.end());
  return out;
}

// The archive's entries as paths below `parent` (the folder the installer unpacked into), with
// no trailing separator.
std::vector<std::string> EntryPaths(const std::string& parent) {
  std::vector<std::string> paths;
  for (const varnel::InstalledEntry& entry : varnel::kInstalledEntries) {
    std::string name = entry.name;
    std::replace(name.begin(), name.end(), '/', '\\');
    if (name.back() == '\\') name.pop_back();
    paths.push_back(parent + "\\" + name);
  }
  return paths;
}

// A process started from a command line alone, as Windows starts an UninstallString: the
// system finds the program in it (quoted or not).
class CommandProcess {
 public:
  explicit CommandProcess(const std::string& command) {
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info_)) {
      info_ = {};
    }
  }
  ~CommandProcess() {
    if (!info_.hProcess) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 1);
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
  }
  CommandProcess(const CommandProcess&) = delete;
  CommandProcess& operator=(const CommandProcess&) = delete;

  bool Started() const { return info_.hProcess != nullptr; }
  DWORD Id() const { return info_.dwProcessId; }
  bool Wait(DWORD ms) const { return WaitForSingleObject(info_.hProcess, ms) == WAIT_OBJECT_0; }
  DWORD ExitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION info_ = {};
};

// A process found by id (the uninstaller's copy, the suite's main program), kept open so its
// end can be seen after it ended.
class SeenProcess {
 public:
  explicit SeenProcess(DWORD pid)
      : handle_(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE,
                            FALSE, pid)) {}
  ~SeenProcess() {
    if (handle_) CloseHandle(handle_);
  }
  SeenProcess(const SeenProcess&) = delete;
  SeenProcess& operator=(const SeenProcess&) = delete;

  bool Valid() const { return handle_ != nullptr; }
  void End() {
    if (Running()) TerminateProcess(handle_, 1);
    Wait(5000);
  }
  bool Running() const { return handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT; }
  bool Wait(DWORD ms) const { return WaitForSingleObject(handle_, ms) == WAIT_OBJECT_0; }
  DWORD ExitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(handle_, &code);
    return code;
  }
  std::string Image() const {
    char image[MAX_PATH * 2] = {};
    DWORD size = sizeof image;
    return QueryFullProcessImageNameA(handle_, 0, image, &size) ? std::string(image, size) : "";
  }

 private:
  HANDLE handle_;
};

// The visible top-level windows the uninstaller's processes show while a silent uninstall runs:
// those of every process whose program's name begins with "xzc" (the original, xzcxa.exe, and
// its copy in the temporary folder, "xzc<n>.tmp"), looked for every 20 ms on a thread of its own
// (a message box stays until it is answered, so none is missed). It also finds the copy, the
// uninstaller process the original started, and holds it open, so that its end and exit code
// can still be seen after it ended.
class UninstallerWatch {
 public:
  explicit UninstallerWatch(DWORD original) : original_(original), thread_([this] { Watch(); }) {}
  ~UninstallerWatch() { Stop(); }
  UninstallerWatch(const UninstallerWatch&) = delete;
  UninstallerWatch& operator=(const UninstallerWatch&) = delete;

  // The windows seen so far, each as "<program>: <class> \"<caption>\"".
  std::vector<std::string> Shown() {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
  }
  // The copy once seen, else null.
  std::shared_ptr<SeenProcess> Copy() {
    std::lock_guard<std::mutex> lock(mutex_);
    return copy_;
  }
  // Its program file, taken while it ran ("" before it was seen).
  std::string CopyImage() {
    std::lock_guard<std::mutex> lock(mutex_);
    return copy_image_;
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  static bool IsUninstallerProgram(const char* name) { return _strnicmp(name, "xzc", 3) == 0; }

  void Watch() {
    while (!stop_) {
      LookForCopy();
      EnumWindows(NoteWindow, reinterpret_cast<LPARAM>(this));
      Sleep(20);
    }
  }

  void LookForCopy() {
    if (Copy()) return;
    nx::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.get(), &entry); more;
         more = Process32Next(snapshot.get(), &entry)) {
      if (entry.th32ParentProcessID != original_ || !IsUninstallerProgram(entry.szExeFile)) continue;
      auto copy = std::make_shared<SeenProcess>(entry.th32ProcessID);
      if (!copy->Valid()) continue;
      const std::string image = copy->Image();
      std::lock_guard<std::mutex> lock(mutex_);
      copy_ = copy;
      copy_image_ = image;
      return;
    }
  }

  static BOOL CALLBACK NoteWindow(HWND window, LPARAM lp) {
    auto* watch = reinterpret_cast<UninstallerWatch*>(lp);
    if (!IsWindowVisible(window)) return TRUE;
    const std::string image = SeenProcess(ProcessOf(window)).Image();
    const std::string name = image.substr(image.find_last_of('\\') + 1);
    if (!IsUninstallerProgram(name.c_str())) return TRUE;
    std::lock_guard<std::mutex> lock(watch->mutex_);
    if (std::find(watch->windows_.begin(), watch->windows_.end(), window) != watch->windows_.end())
      return TRUE;
    watch->windows_.push_back(window);
    watch->shown_.push_back(name + ": " + ClassName(window) + " \"" + WindowText(window) + "\"");
    return TRUE;
  }

  const DWORD original_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<HWND> windows_;
  std::vector<std::string> shown_;
  std::shared_ptr<SeenProcess> copy_;
  std::string copy_image_;
  std::thread thread_;  // last: it starts watching once everything it uses is there
};

struct MainWindowSearch {
  std::string image;
  HWND found;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM lp) {
  auto* search = reinterpret_cast<MainWindowSearch*>(lp);
  if (ClassName(window) != "VarnelAnqMain" || !IsWindowVisible(window)) return TRUE;
  SeenProcess process(ProcessOf(window));
  const std::string image = process.Image();
  if (_stricmp(image.c_str(), search->image.c_str()) != 0) return TRUE;
  search->found = window;
  return FALSE;
}

// The suite's main window shown by the program at `image`.
HWND MainWindowOf(const std::string& image) {
  MainWindowSearch search = {image, nullptr};
  EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void CopyTree(const std::string& from, const std::string& to) {
  CreateDirectoryA(to.c_str(), nullptr);
  for (const std::string& item : Tree(from)) {
    if (item.back() == '\\') {
      CreateDirectoryA((to + "\\" + item).c_str(), nullptr);
    } else {
      CopyFileA((from + "\\" + item).c_str(), (to + "\\" + item).c_str(), FALSE);
    }
  }
}

// Ends every process whose program lies below `folder`.
void EndProcessesBelow(const std::string& folder);

class Uninstalling : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    uninstaller_ = TestBinFolder() + "\\xzcxa.exe";
    ASSERT_TRUE(FileExists(uninstaller_));
  }
  void TearDown() override {
    if (watch_) {
      watch_->Stop();
      if (auto copy = watch_->Copy()) {
        copy->End();
        copy_files_.push_back(watch_->CopyImage());
      }
    }
    for (DWORD pid : copies_) SeenProcess(pid).End();
    for (const std::string& copy : copy_files_) DeleteFileA(copy.c_str());
    EndProcessesBelow(temp_.Path());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
  }

  // Installs into `folder` (with a trailing backslash) with the real installer.
  void Install(const std::string& folder) {
    InstallerDriver installer;
    ASSERT_TRUE(installer.Start()) << "the installer window did not appear";
    installer.SetFolder(folder);
    installer.Click(installer.Control(kInstallButton));
    ASSERT_TRUE(installer.Process().Wait(120000)) << "the installer did not finish";
    ASSERT_EQ(installer.Process().ExitCode(), 0u);
    ASSERT_TRUE(FileExists(folder + "Varnelweis\\xzcxa.exe")) << "the uninstaller is installed";
  }

  // Runs the uninstall entry's command as Windows does, answers its question with `answer` and
  // returns the process (ended).
  void RunEntryAndAnswer(int answer) {
    const std::string command = RegistryText("UninstallString");
    original_ = std::make_unique<CommandProcess>(command);
    ASSERT_TRUE(original_->Started()) << command;
    HWND question = WaitForDialog(original_->Id());
    ASSERT_NE(question, nullptr) << "no question";
    EXPECT_EQ(WindowText(question), kCaption);
    EXPECT_EQ(MessageBoxText(question), kConfirm);
    EXPECT_NE(GetDlgItem(question, IDYES), nullptr);
    EXPECT_NE(GetDlgItem(question, IDNO), nullptr);
    before_answer_();
    PressDialogButton(question, answer);
    ASSERT_TRUE(original_->Wait(20000)) << "the uninstaller started from the entry did not end";
  }

  // The outcome the uninstaller's copy shows; remembers the copy to end and remove it later.
  HWND Outcome() {
    HWND box = WaitForDialogTitled(kCaption, original_ ? original_->Id() : 0);
    if (box) {
      copies_.push_back(ProcessOf(box));
      SeenProcess copy(ProcessOf(box));
      copy_files_.push_back(copy.Image());
    }
    return box;
  }

  // Presses OK on the outcome and returns the copy's exit code.
  DWORD Dismiss(HWND box) {
    SeenProcess copy(ProcessOf(box));
    PressDialogButton(box, IDOK);
    if (!copy.Wait(20000)) return STILL_ACTIVE;
    return copy.ExitCode();
  }

  // Starts "<program>" <arguments> as a deployment tool starts the quiet uninstall command, and
  // watches the uninstaller's processes.
  void StartSilently(const std::string& program, const std::string& arguments) {
    original_ = std::make_unique<CommandProcess>("\"" + program + "\" " + arguments);
    ASSERT_TRUE(original_->Started()) << program;
    watch_ = std::make_unique<UninstallerWatch>(original_->Id());
  }

  // Waits for the started process to end: true when it did. Gives up early once the
  // uninstaller shows a window, which would wait for an answer that never comes.
  bool WaitForOriginal() {
    WaitUntil([&] { return original_->Wait(0) || !watch_->Shown().empty(); },
              WithProcessStart(60000));
    return original_->Wait(0);
  }

  // Waits for the copy the original started to end and returns its exit code: kNoCopy when no
  // copy was seen, STILL_ACTIVE when it did not end. The copy's file is removed at TearDown.
  static constexpr DWORD kNoCopy = 0xFFFFFFFF;
  DWORD WaitForCopy() {
    std::shared_ptr<SeenProcess> copy = watch_->Copy();
    if (!copy) return kNoCopy;
    if (!copy->Wait(WithProcessStart(30000))) return STILL_ACTIVE;
    return copy->ExitCode();
  }

  TempFolder temp_;
  std::string uninstaller_;
  std::unique_ptr<CommandProcess> original_;
  std::unique_ptr<UninstallerWatch> watch_;
  std::function<void()> before_answer_ = [] {};
  std::vector<DWORD> copies_;
  std::vector<std::string> copy_files_;
};

void EndProcessesBelow(const std::string& folder) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    SeenProcess process(entry.th32ProcessID);
    if (!process.Valid()) continue;
    const std::string image = process.Image();
    if (_strnicmp(image.c_str(), folder.c_str(), folder.size()) != 0) continue;
    process.End();
  }
  CloseHandle(snapshot);
}

// The whole lifecycle a user goes through: install, use, add a file of their own, uninstall
// from the list of installed programs.
TEST_F(Uninstalling, FromTheEntryRemovesExactlyWhatWasInstalledAfterEndingTheSuite) {
  // A space in the folder: an unquoted UninstallString must still start the uninstaller.
  const std::string folder = temp_.File("Varnel 安全\\");
  ASSERT_NO_FATAL_FAILURE(Install(folder));
  const std::string top = folder + "Varnelweis";
  const std::vector<std::string> installed = Tree(top);
  ASSERT_EQ(installed.size(), 16u) << "15 files and the pictures folder";

  // The installer started the suite's main program from the installation.
  HWND main_window = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] { return (main_window = MainWindowOf(top + "\\VarnelAnq.exe")) != nullptr; }, 20000));
  SeenProcess main_program(ProcessOf(main_window));
  ASSERT_TRUE(main_program.Running());
  // The same program run from another folder is not this installation's and goes on.
  const std::string elsewhere = temp_.File("elsewhere");
  CreateDirectoryA(elsewhere.c_str(), nullptr);
  CopyTree(top, elsewhere + "\\Varnelweis");
  ChildProcess other = ChildProcess::Start(elsewhere + "\\Varnelweis\\VarnelAnq.exe");
  ASSERT_TRUE(other.Started());
  ASSERT_TRUE(WaitUntil(
      [&] { return MainWindowOf(elsewhere + "\\Varnelweis\\VarnelAnq.exe") != nullptr; }, 20000));

  // Files of the user's: one in the installation folder, one beside it.
  WriteWholeFile(top + "\\我的笔记.txt", "mine");
  WriteWholeFile(folder + "readme.txt", "mine too");

  before_answer_ = [&] {
    EXPECT_TRUE(main_program.Running()) << "nothing is ended before the user has said yes";
  };
  ASSERT_NO_FATAL_FAILURE(RunEntryAndAnswer(IDYES));
  EXPECT_EQ(original_->ExitCode(), 0u);
  HWND outcome = Outcome();
  ASSERT_NE(outcome, nullptr) << "no outcome";
  EXPECT_FALSE(main_program.Running()) << "the suite's main program was ended";
  EXPECT_EQ(MessageBoxText(outcome), std::string(kRemoved) + "\n\n" + kFolderKept + "\n" + top);

  for (const std::string& path : EntryPaths(folder.substr(0, folder.size() - 1))) {
    if (path == top) continue;
    EXPECT_FALSE(FileExists(path)) << path << " is still there";
  }
  EXPECT_EQ(Tree(top), std::vector<std::string>{"我的笔记.txt"})
      << "the user's file stays, and with it the folder";
  EXPECT_EQ(ReadWholeFile(folder + "readme.txt"), "mine too");
  EXPECT_FALSE(UninstallKeyExists());
  EXPECT_TRUE(other.ExitCode() == STILL_ACTIVE) << "the other folder's program was left alone";
  EXPECT_EQ(Tree(elsewhere + "\\Varnelweis"), installed);

  // The copy in the temporary folder has Windows delete it at the next start, and ends.
  const std::string copy_image = copy_files_.back();
  EXPECT_EQ(Dismiss(outcome), 0u);
  const auto pending = PendingDeletions();
  EXPECT_TRUE(std::any_of(pending.begin(), pending.end(),
                          [&](const std::string& name) {
                            return name.size() >= copy_image.size() &&
                                   _stricmp(name.c_str() + name.size() - copy_image.size(),
                                            copy_image.c_str()) == 0;
                          }))
      << copy_image << " is not to be deleted at the next start";
}

TEST_F(Uninstalling, TheFolderGoesWhenEmptyAndASecondRunSaysThereIsNothingToRemove) {
  const std::string folder = temp_.File("suite\\");
  ASSERT_NO_FATAL_FAILURE(Install(folder));
  const std::string command = RegistryText("UninstallString");
  ASSERT_NO_FATAL_FAILURE(RunEntryAndAnswer(IDYES));
  HWND outcome = Outcome();
  ASSERT_NE(outcome, nullptr);
  EXPECT_EQ(MessageBoxText(outcome), kRemoved);
  EXPECT_EQ(Dismiss(outcome), 0u);
  EXPECT_FALSE(FileExists(folder + "Varnelweis")) << "the emptied folder is removed";
  EXPECT_TRUE(FileExists(folder)) << "the folder the user chose is not the installer's";

  // The entry's command names a program that is gone, as it would for Windows.
  CommandProcess again(command);
  EXPECT_FALSE(again.Started());

  // A copy of the uninstaller where nothing is installed any more says so and removes nothing.
  CreateDirectoryA((folder + "Varnelweis").c_str(), nullptr);
  WriteWholeFile(folder + "Varnelweis\\我的笔记.txt", "mine");
  ASSERT_TRUE(CopyFileA(uninstaller_.c_str(), (folder + "Varnelweis\\xzcxa.exe").c_str(), FALSE));
  ChildProcess second = ChildProcess::Start(folder + "Varnelweis\\xzcxa.exe");
  ASSERT_TRUE(second.Started());
  HWND box = WaitForDialog(second.Id());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WindowText(box), kCaption);
  EXPECT_EQ(MessageBoxText(box), kNothing);
  PressDialogButton(box, IDOK);
  ASSERT_TRUE(second.Wait(20000));
  EXPECT_EQ(second.ExitCode(), 2u);
  EXPECT_EQ(Tree(folder + "Varnelweis"), (std::vector<std::string>{"xzcxa.exe", "我的笔记.txt"}));
}

TEST_F(Uninstalling, NoLeavesEverythingAsItWas) {
  const std::string folder = temp_.File("suite\\");
  ASSERT_NO_FATAL_FAILURE(Install(folder));
  const std::vector<std::string> installed = Tree(folder + "Varnelweis");
  HWND main_window = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] { return (main_window = MainWindowOf(folder + "Varnelweis\\VarnelAnq.exe")) != nullptr; },
      20000));
  SeenProcess main_program(ProcessOf(main_window));

  ASSERT_NO_FATAL_FAILURE(RunEntryAndAnswer(IDNO));
  EXPECT_EQ(original_->ExitCode(), 1u);
  Sleep(500);
  EXPECT_EQ(WaitForDialogTitled(kCaption, 0, 500), nullptr) << "nothing more is said";
  EXPECT_EQ(Tree(folder + "Varnelweis"), installed);
  EXPECT_TRUE(UninstallKeyExists());
  EXPECT_TRUE(main_program.Running());
}

// A file another program holds cannot be deleted: it is named, and the uninstaller and the
// entry stay so that the user can uninstall again once it is free.
TEST_F(Uninstalling, AFileInUseIsNamedAndTheUninstallCanBeRepeated) {
  const std::string folder = temp_.File("suite\\");
  ASSERT_NO_FATAL_FAILURE(Install(folder));
  const std::string held = folder + "Varnelweis\\VarnelCrc.dll";
  HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);

  ASSERT_NO_FATAL_FAILURE(RunEntryAndAnswer(IDYES));
  HWND outcome = Outcome();
  ASSERT_NE(outcome, nullptr);
  const std::string text = MessageBoxText(outcome);
  EXPECT_EQ(text.rfind(std::string(kNotRemoved) + "\n" + held + "：", 0), 0u) << text;
  EXPECT_EQ(Dismiss(outcome), 3u);
  EXPECT_EQ(Tree(folder + "Varnelweis"), (std::vector<std::string>{"VarnelCrc.dll", "xzcxa.exe"}));
  EXPECT_EQ(RegistryText("UninstallString"), "\"" + folder + "Varnelweis\\xzcxa.exe\"");

  CloseHandle(holder);
  ASSERT_NO_FATAL_FAILURE(RunEntryAndAnswer(IDYES));
  outcome = Outcome();
  ASSERT_NE(outcome, nullptr);
  EXPECT_EQ(MessageBoxText(outcome), kRemoved);
  EXPECT_EQ(Dismiss(outcome), 0u);
  EXPECT_FALSE(FileExists(folder + "Varnelweis"));
  EXPECT_FALSE(UninstallKeyExists());
}

// --- what the uninstaller never touches (a made-up installation: files by the entries' names)

void MakeInstallation(const std::string& parent, const std::string& uninstaller) {
  CreateDirectoryA(parent.c_str(), nullptr);
  for (const varnel::InstalledEntry& entry : varnel::kInstalledEntries) {
    std::string path = parent + "\\" + entry.name;
    std::replace(path.begin(), path.end(), '/', '\\');
    if (entry.folder) {
      CreateDirectoryA(path.c_str(), nullptr);
    } else if (path.size() > 10 && path.compare(path.size() - 10, 10, "\\xzcxa.exe") == 0) {
      CopyFileA(uninstaller.c_str(), path.c_str(), FALSE);
    } else {
      WriteWholeFile(path, "installed");
    }
  }
}

TEST_F(Uninstalling, OutsideAFolderNamedVarnelweisItRemovesNothing) {
  // The uninstaller beside the installation's files, not in its top folder.
  const std::string folder = temp_.File("loose");
  MakeInstallation(folder, uninstaller_);
  const std::string loose = folder + "\\xzcxa.exe";
  ASSERT_TRUE(CopyFileA(uninstaller_.c_str(), loose.c_str(), FALSE));
  for (const char* name : {"VarnelAnq.exe", "VarnelCore.dll"})
    WriteWholeFile(folder + "\\" + name, "not installed here");
  const std::vector<std::string> before = Tree(folder);

  ChildProcess run = ChildProcess::Start(loose);
  ASSERT_TRUE(run.Started());
  HWND box = WaitForDialog(run.Id());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MessageBoxText(box), kNothing);
  PressDialogButton(box, IDOK);
  ASSERT_TRUE(run.Wait(20000));
  EXPECT_EQ(run.ExitCode(), 2u);
  EXPECT_EQ(Tree(folder), before);
}

TEST_F(Uninstalling, AnEntryOfAnInstallationInAnotherFolderStays) {
  const std::string ours = temp_.File("ours");
  MakeInstallation(ours, uninstaller_);
  const std::string theirs = temp_.File("theirs") + "\\Varnelweis\\xzcxa.exe";
  WriteUninstallString("\"" + theirs + "\"");

  ChildProcess run = ChildProcess::Start(ours + "\\Varnelweis\\xzcxa.exe");
  ASSERT_TRUE(run.Started());
  HWND question = WaitForDialog(run.Id());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(MessageBoxText(question), kConfirm);
  PressDialogButton(question, IDYES);
  ASSERT_TRUE(run.Wait(20000));
  HWND outcome = WaitForDialogTitled(kCaption, run.Id());
  ASSERT_NE(outcome, nullptr);
  copies_.push_back(ProcessOf(outcome));
  copy_files_.push_back(SeenProcess(ProcessOf(outcome)).Image());
  EXPECT_EQ(MessageBoxText(outcome), kRemoved);
  EXPECT_EQ(Dismiss(outcome), 0u);
  EXPECT_FALSE(FileExists(ours + "\\Varnelweis"));
  EXPECT_EQ(RegistryText("UninstallString"), "\"" + theirs + "\"")
      << "another installation's entry is not ours to remove";
}

// The uninstall entry's command may be quoted (a path with spaces is unsafe unquoted); the
// uninstaller started from it recognises its own entry either way.
TEST_F(Uninstalling, AQuotedEntryIsRecognisedAsItsOwn) {
  const std::string parent = temp_.File("with space");
  MakeInstallation(parent, uninstaller_);
  const std::string program = parent + "\\Varnelweis\\xzcxa.exe";
  WriteUninstallString("\"" + program + "\"");
  ASSERT_NO_FATAL_FAILURE(RunEntryAndAnswer(IDYES));
  HWND outcome = Outcome();
  ASSERT_NE(outcome, nullptr);
  EXPECT_EQ(MessageBoxText(outcome), kRemoved);
  EXPECT_EQ(Dismiss(outcome), 0u);
  EXPECT_FALSE(FileExists(parent + "\\Varnelweis"));
  EXPECT_FALSE(UninstallKeyExists());
}

// A read-only file the installer left is removed all the same.
TEST_F(Uninstalling, AReadOnlyFileIsRemovedToo) {
  const std::string parent = temp_.File("readonly");
  MakeInstallation(parent, uninstaller_);
  const std::string top = parent + "\\Varnelweis";
  for (const char* name : {"\\VarnelHex.dll", "\\images\\banner.png"})
    ASSERT_TRUE(SetFileAttributesA((top + name).c_str(), FILE_ATTRIBUTE_READONLY));
  WriteUninstallString("\"" + top + "\\xzcxa.exe\"");
  ASSERT_NO_FATAL_FAILURE(RunEntryAndAnswer(IDYES));
  HWND outcome = Outcome();
  ASSERT_NE(outcome, nullptr);
  EXPECT_EQ(MessageBoxText(outcome), kRemoved);
  EXPECT_EQ(Dismiss(outcome), 0u);
  EXPECT_FALSE(FileExists(top));
}

// --- silently: the quiet command deployment tools run ("<uninstaller>" /S) ------------------

bool EndsWithName(const std::string& path, const std::string& name) {
  return path.size() >= name.size() &&
         _stricmp(path.c_str() + path.size() - name.size(), name.c_str()) == 0;
}

// What a deployment tool runs after a real install: the quiet command, waited for, its exit code
// acted on. Nothing is asked or shown, the suite's programs are ended, everything installed goes,
// and the exit code is given only when it is true: everything but the uninstaller's own file
// (which runs) already gone, the entry too. That file and its folder go once it has ended.
TEST_F(Uninstalling, SilentlyRemovesEverythingWithoutAWordAndEndsWithTheOutcome) {
  const std::string folder = temp_.File("Varnel 安全\\");
  ASSERT_NO_FATAL_FAILURE(Install(folder));
  const std::string top = folder + "Varnelweis";
  HWND main_window = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] { return (main_window = MainWindowOf(top + "\\VarnelAnq.exe")) != nullptr; }, 20000));
  SeenProcess main_program(ProcessOf(main_window));
  WriteWholeFile(folder + "readme.txt", "mine");

  ASSERT_NO_FATAL_FAILURE(StartSilently(top + "\\xzcxa.exe", "/S"));
  const bool ended = WaitForOriginal();
  const std::vector<std::string> left_at_end = Tree(top);
  const bool key_at_end = UninstallKeyExists();
  const DWORD copy_code = WaitForCopy();
  watch_->Stop();
  EXPECT_EQ(watch_->Shown(), std::vector<std::string>{}) << "nothing may be asked or shown";
  ASSERT_TRUE(ended) << "the silent uninstall did not end";
  EXPECT_EQ(original_->ExitCode(), 0u);
  EXPECT_EQ(copy_code, 0u) << "the copy's outcome";
  EXPECT_TRUE(left_at_end.empty() || left_at_end == std::vector<std::string>{"xzcxa.exe"})
      << "when the exit code was given, still there: " << ::testing::PrintToString(left_at_end);
  EXPECT_FALSE(key_at_end) << "the entry was still there when the exit code was given";

  EXPECT_FALSE(main_program.Running()) << "the suite's main program was ended";
  for (const std::string& path : EntryPaths(folder.substr(0, folder.size() - 1)))
    EXPECT_FALSE(FileExists(path)) << path << " is still there";
  EXPECT_EQ(ReadWholeFile(folder + "readme.txt"), "mine");
  EXPECT_FALSE(UninstallKeyExists());
  const std::string copy_image = watch_->CopyImage();
  const auto pending = PendingDeletions();
  EXPECT_TRUE(!copy_image.empty() &&
              std::any_of(pending.begin(), pending.end(),
                          [&](const std::string& name) { return EndsWithName(name, copy_image); }))
      << "the copy \"" << copy_image << "\" is not to be deleted at the next start";
}

// Silent runs on a made-up installation (files by the entries' names, the entry naming it).
struct SilentCase {
  const char* name;
  const char* arguments;
  bool installed;                 // else only the uninstaller and a file of the user's are there
  bool held;                      // VarnelCrc.dll held open, without delete sharing
  DWORD exit_code;
  std::vector<std::string> left;  // what stays in "Varnelweis" at the end (none: it goes)
  bool key_stays;
};

void PrintTo(const SilentCase& c, std::ostream* out) {
  *out << c.name;
}

const SilentCase kSilentCases[] = {
    // Windows passes the entry's command line on as written: the switch in any case, among
    // arguments the uninstaller does not know, which it passes over.
    {"LowerCaseAmongOtherArguments", "/norestart /s", true, false, 0, {}, false},
    {"NothingToRemove", "/S", false, false, 2, {"xzcxa.exe", "我的笔记.txt"}, false},
    // The file stays and is the reason for 3; the uninstaller and the entry stay so that the
    // uninstall can be repeated once it is free.
    {"AFileHeldOpen", "/S", true, true, 3, {"VarnelCrc.dll", "xzcxa.exe"}, true},
};

class SilentUninstall : public Uninstalling, public ::testing::WithParamInterface<SilentCase> {};

std::vector<std::string> Without(std::vector<std::string> names, const std::string& name) {
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
  return names;
}

TEST_P(SilentUninstall, SaysNothingAndEndsWithTheCopysOutcomeOnceItIsTrue) {
  const SilentCase& c = GetParam();
  const std::string parent = temp_.File("installed");
  const std::string top = parent + "\\Varnelweis";
  const std::string entry = "\"" + top + "\\xzcxa.exe\"";
  if (c.installed) {
    MakeInstallation(parent, uninstaller_);
    WriteUninstallString(entry);
  } else {
    CreateDirectoryA(parent.c_str(), nullptr);
    CreateDirectoryA(top.c_str(), nullptr);
    WriteWholeFile(top + "\\我的笔记.txt", "mine");
    ASSERT_TRUE(CopyFileA(uninstaller_.c_str(), (top + "\\xzcxa.exe").c_str(), FALSE));
  }
  nx::KernelHandle holder;
  if (c.held) {
    holder.Reset(CreateFileA((top + "\\VarnelCrc.dll").c_str(), GENERIC_READ, FILE_SHARE_READ,
                             nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
  }

  ASSERT_NO_FATAL_FAILURE(StartSilently(top + "\\xzcxa.exe", c.arguments));
  const bool ended = WaitForOriginal();
  // Everything the exit code speaks of is as it stays by the time the code is given; only the
  // running original's own file may go later.
  const std::vector<std::string> left_at_end = Tree(top);
  const bool key_at_end = UninstallKeyExists();
  const DWORD copy_code = WaitForCopy();
  watch_->Stop();
  EXPECT_EQ(watch_->Shown(), std::vector<std::string>{}) << "nothing may be asked or shown";
  ASSERT_TRUE(ended) << "the silent uninstall did not end";
  EXPECT_EQ(original_->ExitCode(), c.exit_code);
  if (c.exit_code == 2) {
    EXPECT_TRUE(copy_code == kNoCopy || copy_code == 2) << copy_code;
  } else {
    EXPECT_EQ(copy_code, c.exit_code) << "the exit code is the copy's outcome";
  }
  EXPECT_EQ(Without(left_at_end, "xzcxa.exe"), Without(c.left, "xzcxa.exe"))
      << "when the exit code was given";
  EXPECT_EQ(key_at_end, c.key_stays) << "when the exit code was given";

  EXPECT_EQ(Tree(top), c.left);
  EXPECT_EQ(FileExists(top), !c.left.empty());
  EXPECT_EQ(UninstallKeyExists(), c.key_stays);
  if (c.key_stays) {
    EXPECT_EQ(RegistryText("UninstallString"), entry);
  }
}

INSTANTIATE_TEST_SUITE_P(Uninstalling, SilentUninstall, ::testing::ValuesIn(kSilentCases),
                         [](const ::testing::TestParamInfo<SilentCase>& info) {
                           return info.param.name;
                         });

// The original waits for its copy's outcome, but not for a copy that is gone: a copy that ends
// without giving one (ended here while it is still trying a held file) makes it end with 3.
TEST_F(Uninstalling, SilentlyTheOriginalEndsWithThreeWhenItsCopyEndsWithoutAnOutcome) {
  const std::string parent = temp_.File("installed");
  const std::string top = parent + "\\Varnelweis";
  MakeInstallation(parent, uninstaller_);
  WriteUninstallString("\"" + top + "\\xzcxa.exe\"");
  // Tried again for a while before the copy gives up on it: time enough to end the copy first.
  nx::KernelHandle holder(CreateFileA((top + "\\VarnelCrc.dll").c_str(), GENERIC_READ,
                                      FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(holder);

  ASSERT_NO_FATAL_FAILURE(StartSilently(top + "\\xzcxa.exe", "/S"));
  WaitUntil([&] { return watch_->Copy() || original_->Wait(0) || !watch_->Shown().empty(); },
            WithProcessStart(60000));
  std::shared_ptr<SeenProcess> copy = watch_->Copy();
  ASSERT_NE(copy, nullptr) << "no copy was started; shown: "
                           << ::testing::PrintToString(watch_->Shown());
  ASSERT_FALSE(original_->Wait(0)) << "the original ended before its copy had an outcome";
  copy->End();
  ASSERT_TRUE(original_->Wait(WithProcessStart(60000))) << "the original waits for a copy gone";
  EXPECT_EQ(original_->ExitCode(), 3u);
  watch_->Stop();
  EXPECT_EQ(watch_->Shown(), std::vector<std::string>{}) << "nothing may be asked or shown";
  EXPECT_TRUE(FileExists(top + "\\xzcxa.exe")) << "the uninstaller stays to be run again";
  EXPECT_TRUE(UninstallKeyExists());
}

// --- links made on the host (tests/support/host_shell.h) -----------------------------------

// Deletes a file, or a folder with everything in it.
void RemoveItem(const std::string& path) {
  const std::vector<std::string> inside = Tree(path);
  for (auto item = inside.rbegin(); item != inside.rend(); ++item) {  // contents first
    const std::string inner = path + "\\" + *item;
    if (item->back() == '\\') {
      RemoveDirectoryA(inner.substr(0, inner.size() - 1).c_str());
    } else {
      DeleteFileA(inner.c_str());
    }
  }
  if (!RemoveDirectoryA(path.c_str())) DeleteFileA(path.c_str());
}

// Plants host links and takes them away again on the host before the temporary folder is
// cleared: clearing it from Windows would follow a folder link.
class UninstallingBesideLinks : public Uninstalling {
 protected:
  void TearDown() override {
    for (const std::string& link : links_)
      EXPECT_TRUE(RemoveHostLink(link, temp_.Path()));
    Uninstalling::TearDown();
  }

  ::testing::AssertionResult PlantLink(const std::string& target, const std::string& link) {
    links_.push_back(link);
    return PlantHostLink(target, link, temp_.Path());
  }

  std::vector<std::string> links_;
};

// A made-up installation where one entry, file or folder, is a link to an outside place that
// holds files by the suite's names.
struct LinkedEntry {
  const char* name;
  const char* below_top;  // the entry that is a link, below "Varnelweis" ("" for that folder)
  bool named_in_report;   // a link where a file was is named; one where a folder was is passed over
};

void PrintTo(const LinkedEntry& entry, std::ostream* out) {
  *out << entry.name;
}

class LinkedEntries : public UninstallingBesideLinks,
                      public ::testing::WithParamInterface<LinkedEntry> {};

TEST_P(LinkedEntries, WhatTheLinkLeadsToStaysAndTheRestGoes) {
  const LinkedEntry& entry = GetParam();
  const std::string below = entry.below_top[0] ? std::string("\\") + entry.below_top : "";
  const std::string parent = temp_.File("installed");
  const std::string top = parent + "\\Varnelweis";
  const std::string link = top + below;
  const std::string outside = temp_.File("outside");
  MakeInstallation(parent, uninstaller_);
  MakeInstallation(outside, uninstaller_);
  RemoveItem(link);
  ASSERT_FALSE(FileExists(link));
  ASSERT_TRUE(PlantLink(outside + "\\Varnelweis" + below, link));
  ASSERT_TRUE(FileExists(link));
  const std::vector<std::string> outside_before = Tree(outside);
  WriteUninstallString("\"" + top + "\\xzcxa.exe\"");

  ASSERT_NO_FATAL_FAILURE(RunEntryAndAnswer(IDYES));
  HWND outcome = Outcome();
  ASSERT_NE(outcome, nullptr) << "no outcome";
  const std::string text = MessageBoxText(outcome);
  if (entry.named_in_report) {
    EXPECT_EQ(text.rfind(std::string(kNotRemoved) + "\n" + link + "：", 0), 0u) << text;
    EXPECT_EQ(Dismiss(outcome), 3u);
  } else {
    EXPECT_EQ(text, std::string(kRemoved) + "\n\n" + kFolderKept + "\n" + top);
    EXPECT_EQ(Dismiss(outcome), 0u);
  }

  EXPECT_EQ(Tree(outside), outside_before) << "nothing the link leads to is removed";
  EXPECT_TRUE(FileExists(link)) << "the link is left";
  for (const std::string& path : EntryPaths(parent)) {
    const bool through_link = path == link || path.rfind(link + "\\", 0) == 0;
    const bool holds_link = link.rfind(path + "\\", 0) == 0;
    const bool own = path == top + "\\xzcxa.exe";
    if (holds_link || through_link || (own && entry.named_in_report)) continue;
    EXPECT_FALSE(FileExists(path)) << path << " is still there";
  }
  if (entry.named_in_report) {
    EXPECT_TRUE(FileExists(top + "\\xzcxa.exe")) << "the uninstaller stays to be run again";
  }
}

INSTANTIATE_TEST_SUITE_P(Uninstalling, LinkedEntries,
                         ::testing::Values(LinkedEntry{"TopFolder", "", false},
                                           LinkedEntry{"PicturesFolder", "images", false},
                                           LinkedEntry{"File", "VarnelCore.dll", true},
                                           LinkedEntry{"Picture", "images\\banner.png", true}),
                         [](const ::testing::TestParamInfo<LinkedEntry>& info) {
                           return info.param.name;
                         });

// A folder swapped for a link after the uninstaller first looked at it: a program held one of
// the pictures, so the uninstaller tries it again a moment later, and by then the pictures'
// folder leads elsewhere. What it leads to stays.
TEST_F(UninstallingBesideLinks, AFolderSwappedForALinkBeforeARetryLeadsNowhere) {
  const std::string parent = temp_.File("installed");
  const std::string top = parent + "\\Varnelweis";
  const std::string outside = temp_.File("outside");
  MakeInstallation(parent, uninstaller_);
  CreateDirectoryA(outside.c_str(), nullptr);
  CreateDirectoryA((outside + "\\images").c_str(), nullptr);
  WriteWholeFile(outside + "\\images\\shield.png", "theirs");
  WriteUninstallString("\"" + top + "\\xzcxa.exe\"");
  const std::string held = top + "\\images\\shield.png";
  HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);

  ASSERT_NO_FATAL_FAILURE(RunEntryAndAnswer(IDYES));
  // The pictures are the last files: once the last is gone, the held one was tried and left.
  const bool first_pass_done =
      WaitUntil([&] { return !FileExists(top + "\\images\\status.png"); }, 60000);
  links_.push_back(top + "\\images");
  const bool swapped =
      first_pass_done && RunOnHost("mv -- \"$1\" \"$2\" && ln -s -- \"$3\" \"$1\"",
                                   {HostPath(top + "\\images"), HostPath(top + "\\images.old"),
                                    HostPath(outside + "\\images")},
                                   temp_.Path());
  CloseHandle(holder);
  ASSERT_TRUE(first_pass_done);
  ASSERT_TRUE(swapped);
  HWND outcome = Outcome();
  ASSERT_NE(outcome, nullptr) << "no outcome";
  const std::string text = MessageBoxText(outcome);
  Dismiss(outcome);

  EXPECT_EQ(ReadWholeFile(outside + "\\images\\shield.png"), "theirs")
      << "the file the link leads to is removed";
  if (text.find(held + "：") != std::string::npos) {
    GTEST_SKIP() << "the swap came after the uninstaller's last try, so it shows nothing";
  }
}

// Windows asks for an administrator before the uninstaller starts: it removes files below
// Program Files and the machine's uninstall entry.
TEST(UninstallerProgram, AsksForAnAdministratorThroughItsManifest) {
  const std::string program = TestBinFolder() + "\\xzcxa.exe";
  const std::string manifest = ProgramManifest(program);
  ASSERT_FALSE(manifest.empty()) << "the process manifest";
  EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"requireAdministrator\""),
            std::string::npos);
}

}  // namespace
}  // namespace nxtest
