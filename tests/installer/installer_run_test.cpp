// The setup program run as a user runs it: installing into a folder, the agreement, the notices,
// the quit question, a second copy, and a failed install.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/installer/install_log_file.h"
#include "tests/installer/installer_driver.h"
#include "tests/support/dialogs.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

// Reads one value of the uninstall entry as ANSI text and returns a different marker for a missing
// key, a missing value and a value that is not REG_SZ, so a failed expectation shows which case it
// met. A value longer than the 1024-byte buffer makes RegQueryValueExA fail and also reads as "<no
// value>".
std::string RegistryText(const char* name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return "<no key>";
  char value[1024] = {};
  DWORD size = sizeof value, type = 0;
  LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  // The key is closed before the status is looked at, so it is released on every path after a
  // successful open.
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return "<no value>";
  // Building the string from the buffer stops at the first NUL, so the stored terminator is not
  // part of the result and compares equal to a plain literal.
  return type == REG_SZ ? std::string(value) : "<not a string>";
}

// Builds the expected REG_SZ value byte for byte as ReadStoredValue returns it: Text("V1.0.1")
// holds 7 bytes, the six characters and the NUL.
StoredValue Text(const std::string& text) {
  return {REG_SZ, text + '\0'};  // stored with its terminator
}
// The four bytes of the number in memory order, which on Windows is little-endian: Dword(1) is the
// bytes 01 00 00 00, as the registry keeps a REG_DWORD.
StoredValue Dword(DWORD value) {
  return {REG_DWORD, std::string(reinterpret_cast<const char*>(&value), sizeof value)};
}

// The bytes of every file below `folder`.
unsigned long long BytesBelow(const std::string& folder) {
  // Sums the sizes of all files, going down into each subfolder; a folder that cannot be listed
  // adds 0.
  unsigned long long total = 0;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    const std::string name = found.cFileName;
    // Skipping the entries for the folder itself and its parent keeps the recursion from going
    // round forever.
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      total += BytesBelow(folder + "\\" + name);
    } else {
      // The size comes in two 32-bit halves; the high half is widened before the shift so files of
      // 4 GiB or more are counted whole.
      total += (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return total;
}

// The ids of the running processes of this executable name.
std::vector<DWORD> ProcessesNamed(const char* name) {
  std::vector<DWORD> ids;
  // A snapshot of all processes at this moment; a process started after it is not in the list.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    // Compares the bare executable name without its folder and ignoring case, so every instance
    // counts wherever it was started from.
    if (_stricmp(entry.szExeFile, name) == 0) ids.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return ids;
}

// The names in a folder ("." and ".." left out), sorted: a folder created with a split
// double-byte character in its name shows up here as an extra name.
std::vector<std::string> FolderNames(const std::string& folder) {
  // Sorting makes the result independent of the order the file system lists names in, so it can be
  // compared with a fixed Names list.
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

using Names = std::vector<std::string>;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Every test starts with no uninstall entry, no install log, no running suite program and the
// installer's window already shown; TearDown ends the installer and the suite and removes the
// entry, so no test sees what another one left.
class InstallerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The result is not checked: a key that is not there is the state wanted anyway.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    DeleteFileA(InstallLogPath().c_str());
    // Any instance still running would be counted by the reinstall test and would hold files the
    // installer has to replace.
    EndProcessesNamed("VarnelAnq.exe");
    // A failed assertion in SetUp keeps the test body from running against a window that is not
    // there.
    ASSERT_TRUE(driver_.Start()) << "the installer window did not appear";
  }
  void TearDown() override {
    driver_.Process().Kill();
    EndProcessesNamed("VarnelAnq.exe");
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
  }
  InstallerDriver driver_;
  TempFolder temp_;
};

TEST_F(InstallerRun, InstallingWritesUnpacksRegistersStartsTheSuiteAndEnds) {
  EXPECT_EQ(driver_.FolderText(), "C:\\Program Files\\") << "the preset folder";
  // Asserted: clicking a disabled button would do nothing, and the wait below would only run out
  // after two minutes.
  ASSERT_TRUE(IsWindowEnabled(driver_.Control(kInstallButton)))
      << "the agreement is ticked at start";
  // The trailing backslash matters for the expected paths below, which append "Varnelweis"
  // directly to the folder.
  std::string folder = temp_.Path() + "\\";
  driver_.SetFolder(folder);
  driver_.Click(driver_.Control(kInstallButton));
  // Wait reports whether the process ended within the time; a successful install ends the
  // installer on its own.
  ASSERT_TRUE(driver_.Process().Wait(120000)) << "the installer did not finish";
  EXPECT_EQ(driver_.Process().ExitCode(), 0u);

  EXPECT_TRUE(FileExists(folder + "Varnelweis\\VarnelAnq.exe"));
  EXPECT_FALSE(FileExists(folder + "Varnelsafe.zip"))
      << "the written archive is removed at the end";
  EXPECT_EQ(RegistryText("DisplayIcon"), folder + "Varnelweis\\VarnelAnq.exe");
  EXPECT_EQ(RegistryText("DisplayName"), "Varnel卫士");
  EXPECT_EQ(RegistryText("DisplayVersion"), "V1.0.1");
  EXPECT_EQ(RegistryText("UninstallString"), "\"" + folder + "Varnelweis\\xzcxa.exe\"");
  EXPECT_EQ(RegistryText("Publisher"), "Varnel软件科技");
  // The suite's main window is looked up by its title, not by process, since the installer starts
  // it as a process of its own.
  EXPECT_TRUE(WaitUntil([] { return FindWindowA(nullptr, "Varnel卫士") != nullptr; },
                        WithProcessStart(20000)))
      << "the installed main program was started";
}

TEST_F(InstallerRun, AFolderWithoutTrailingBackslashStillReceivesTheFiles) {
  // The folder has no trailing separator, yet the expected paths are the same as with one: the
  // installer must add the backslash itself.
  driver_.SetFolder(temp_.Path());
  driver_.Click(driver_.Control(kInstallButton));
  ASSERT_TRUE(driver_.Process().Wait(120000));
  EXPECT_TRUE(FileExists(temp_.File("Varnelweis\\VarnelAnq.exe")));
  EXPECT_EQ(RegistryText("DisplayIcon"), temp_.File("Varnelweis\\VarnelAnq.exe"));
}

TEST_F(InstallerRun, AFolderThatDoesNotExistYetIsCreatedLevelByLevel) {
  const std::string folder = temp_.File("淺水\\Varnel\\");  // the second byte of "淺" is 0x5C
  // The folder and its parent do not exist, so the installer has to create both levels before it
  // can write the archive.
  driver_.SetFolder(folder);
  driver_.Click(driver_.Control(kInstallButton));
  ASSERT_TRUE(driver_.Process().Wait(120000));
  EXPECT_EQ(driver_.Process().ExitCode(), 0u);
  EXPECT_TRUE(FileExists(folder + "Varnelweis\\VarnelAnq.exe"));
  EXPECT_EQ(RegistryText("DisplayIcon"), folder + "Varnelweis\\VarnelAnq.exe");
  // Exactly one folder per level: a level created at the 0x5C byte inside "淺" would have left
  // a folder "淺" beside "淺水".
  EXPECT_EQ(FolderNames(temp_.Path()), Names{"淺水"});
  // The level below is checked as well: only "Varnel" inside "淺水", with no extra name from a split
  // character.
  EXPECT_EQ(FolderNames(temp_.File("淺水")), Names{"Varnel"});
  EXPECT_EQ(FolderNames(folder), Names{"Varnelweis"}) << "the archive is gone, nothing else came";
}

TEST_F(InstallerRun, TheInstallButtonIsUsableExactlyWhileTheAgreementIsTicked) {
  HWND install = driver_.Control(kInstallButton);
  // The box is ticked at start, so the first click clears it and the second ticks it again; the
  // state is polled because the installer reacts to the click on its own thread.
  driver_.Click(driver_.Control(kAgreeBox));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(install); }, 5000));
  driver_.Click(driver_.Control(kAgreeBox));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(install) != 0; }, 5000));
}

TEST_F(InstallerRun, AnEmptyFolderOnlyShowsANotice) {
  // Clearing the field rather than leaving the preset folder is what makes the install button show
  // the notice.
  driver_.SetFolder("");
  driver_.Click(driver_.Control(kInstallButton));
  HWND box = driver_.WaitForDialog();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WindowText(box), "提示");
  EXPECT_EQ(MessageBoxText(box), "请先输入安装地址");
  PressDialogButton(box, IDOK);
  WaitWindowGone(box);
  // STILL_ACTIVE from ExitCode means the process has not ended: the notice did not close the
  // installer.
  EXPECT_EQ(driver_.Process().ExitCode(), STILL_ACTIVE);
  EXPECT_TRUE(IsWindowVisible(driver_.Control(kQuitButton)));
  // The progress frame stays hidden, so the install never began.
  EXPECT_FALSE(IsWindowVisible(driver_.Control(kProgressFrame))) << "no progress bar";
  EXPECT_TRUE(IsWindowEnabled(driver_.Control(kInstallButton)));
}

TEST_F(InstallerRun, QuittingAsksFirst) {
  driver_.Click(driver_.Control(kQuitButton));
  HWND box = driver_.WaitForDialog();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WindowText(box), "提示");
  EXPECT_EQ(MessageBoxText(box), "您确定要退出安装?");
  PressDialogButton(box, IDNO);
  WaitWindowGone(box);
  // Gives the installer time to end if it took No as Yes; without the pause the check could pass
  // before the process had exited.
  Sleep(300);
  EXPECT_EQ(driver_.Process().ExitCode(), STILL_ACTIVE) << "No leaves the window as it was";
  driver_.Click(driver_.Control(kQuitButton));
  box = driver_.WaitForDialog();
  ASSERT_NE(box, nullptr);
  PressDialogButton(box, IDYES);
  // Yes ends the installer with exit code 0, the same as a finished install.
  ASSERT_TRUE(driver_.Process().Wait(20000));
  EXPECT_EQ(driver_.Process().ExitCode(), 0u);
}

TEST_F(InstallerRun, ASecondCopyIsRefusedWithANotice) {
  // Started while the fixture's copy is showing its window, so this second copy must meet the
  // running one.
  ChildProcess second = ChildProcess::Start("VarnelSetup.exe");
  ASSERT_TRUE(second.Started());
  // The notice is looked for in the second copy's own process, not the first one's.
  HWND box = nxtest::WaitForDialog(second.Id(), WithProcessStart(20000));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WindowText(box), "友情提醒:");
  EXPECT_EQ(MessageBoxText(box), "安装程序正在运行中！不能重复运行。");
  PressDialogButton(box, IDOK);
  ASSERT_TRUE(second.Wait(20000));
  EXPECT_EQ(second.ExitCode(), 0u);
  EXPECT_EQ(driver_.Process().ExitCode(), STILL_ACTIVE) << "the first copy goes on";
}

TEST_F(InstallerRun, AFailedInstallSaysSoAndLetsTheUserTryAgain) {
  // The folder lies under a file: nothing can be written there.
  WriteWholeFile(temp_.File("blocker"), "x");
  // "blocker" is a file, so no folder can be made below it and the archive write fails with error
  // 3.
  driver_.SetFolder(temp_.File("blocker\\sub\\"));
  driver_.Click(driver_.Control(kInstallButton));
  HWND box = driver_.WaitForDialog(60000);
  ASSERT_NE(box, nullptr);
  const std::string message = MessageBoxText(box);
  const std::string archive = temp_.File("blocker\\sub\\Varnelsafe.zip");
  // rfind with position 0 only tries a match at the very start, so this checks that the message
  // begins with that sentence.
  EXPECT_EQ(message.rfind("安装失败！请检查安装目录是否可以写入，然后重试。", 0), 0u) << message;
  EXPECT_TRUE(Contains(message, "写入安装包失败：" + archive)) << message;
  EXPECT_TRUE(Contains(message, "（错误代码 3）")) << message << " (the path was not found)";
  EXPECT_TRUE(Contains(message, "安装日志：" + InstallLogPath())) << message;
  PressDialogButton(box, IDOK);
  WaitWindowGone(box);
  // Polled: the button is enabled again only after the notice is closed and the installer returns
  // to its ready state.
  EXPECT_TRUE(
      WaitUntil([&] { return IsWindowEnabled(driver_.Control(kInstallButton)) != 0; }, 5000));
  EXPECT_TRUE(IsWindowVisible(driver_.Control(kQuitButton)));
  EXPECT_TRUE(IsWindowEnabled(driver_.FolderField()));
  EXPECT_EQ(driver_.Process().ExitCode(), STILL_ACTIVE) << "no completion";
  // "<no key>" shows the uninstall entry was never written for a failed install.
  EXPECT_EQ(RegistryText("DisplayName"), "<no key>");
  const std::string log = ReadInstallLog(InstallLogPath());
  EXPECT_TRUE(Contains(log, "失败：写入安装包 " + archive)) << log;
  EXPECT_TRUE(Contains(log, "（错误代码 3）")) << log;
}

// A file that cannot be replaced: the failure names it with the system's reason, the log
// lists it, and nothing of the suite is left (every file to be replaced is checked before the
// first one is unpacked).
TEST_F(InstallerRun, AFailedUnpackNamesTheFileAndLeavesNothingItUnpackedBehind) {
  const std::string folder = temp_.Path() + "\\";
  // The suite's folder already exists, as after an earlier install, so the user's file can sit at
  // one of the suite's paths.
  ASSERT_TRUE(CreateDirectoryA((folder + "Varnelweis").c_str(), nullptr));
  // The user's file under the name of one of the last entries, held open without sharing.
  const std::string held = folder + "Varnelweis\\VarnelHex.dll";
  WriteWholeFile(held, "held");
  // Share mode 0 makes every other open of the file fail with a sharing violation, error 32, while
  // this handle stays open.
  HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  driver_.SetFolder(folder);
  driver_.Click(driver_.Control(kInstallButton));
  HWND box = driver_.WaitForDialog(60000);
  ASSERT_NE(box, nullptr);
  const std::string message = MessageBoxText(box);
  EXPECT_EQ(message.rfind("安装失败！请检查安装目录是否可以写入，然后重试。", 0), 0u) << message;
  EXPECT_TRUE(Contains(message, "解压文件失败：" + held)) << message;
  EXPECT_TRUE(Contains(message, "（错误代码 32）")) << message << " (a sharing violation)";
  EXPECT_TRUE(Contains(message, "安装日志：" + InstallLogPath())) << message;
  PressDialogButton(box, IDOK);
  WaitWindowGone(box);
  // Closed only after the notice, so the installer's cleanup ran while the file was still held;
  // the check of its contents below needs it closed.
  CloseHandle(holder);

  EXPECT_EQ(FolderNames(folder), Names{"Varnelweis"}) << "the archive is gone too";
  EXPECT_EQ(FolderNames(folder + "Varnelweis"), Names{"VarnelHex.dll"})
      << "every file this run unpacked is removed; the user's file stays";
  EXPECT_EQ(ReadWholeFile(held), "held");
  EXPECT_EQ(RegistryText("DisplayName"), "<no key>");
  const std::string log = ReadInstallLog(InstallLogPath());
  // No "新建文件：" line means no file was created before the failure was found.
  EXPECT_FALSE(Contains(log, "新建文件：")) << log;
  EXPECT_TRUE(Contains(log, "失败：解压文件 " + held)) << log;
  EXPECT_TRUE(Contains(log, "（错误代码 32）")) << log;
}

// Installing over a suite whose main program runs twice: both instances are ended and the
// files replaced.
TEST_F(InstallerRun, ReinstallingEndsEveryRunningInstanceOfTheSuiteAndReplacesItsFiles) {
  // The fixture's copy is ended first; while it runs, the first installer started below would be
  // refused as a second copy.
  driver_.Process().Kill();
  const std::string folder = temp_.Path() + "\\";
  const std::string program = folder + "Varnelweis\\VarnelAnq.exe";
  {
    // A separate driver for the first install, gone once that install has ended.
    InstallerDriver first;
    ASSERT_TRUE(first.Start());
    first.SetFolder(folder);
    first.Click(first.Control(kInstallButton));
    ASSERT_TRUE(first.Process().Wait(120000));
    ASSERT_EQ(first.Process().ExitCode(), 0u);
  }
  // Ending the copy the first install started leaves exactly the two instances started next, which
  // the count of 2 below relies on.
  EndProcessesNamed("VarnelAnq.exe");  // the copy the first install started
  ChildProcess one = ChildProcess::Start(program);
  ChildProcess two = ChildProcess::Start(program);
  ASSERT_TRUE(one.Started() && two.Started());
  // Counts by executable name, so the wait only succeeds once both started instances are running
  // and no other copy is.
  ASSERT_TRUE(WaitUntil([] { return ProcessesNamed("VarnelAnq.exe").size() == 2; }, 20000));
  // A file of the suite that differs from the archive's must come back as the archive has it.
  const std::string picture_folder = folder + "Varnelweis\\images";
  // The names come sorted, so the same picture is picked on every run.
  const Names pictures = FolderNames(picture_folder);
  ASSERT_FALSE(pictures.empty());
  const std::string picture = picture_folder + "\\" + pictures.front();
  const std::string original = ReadWholeFile(picture);
  WriteWholeFile(picture, "changed");

  // The fixture's driver starts a fresh installer for the reinstall, now that the first install
  // has ended.
  ASSERT_TRUE(driver_.Start());
  driver_.SetFolder(folder);
  driver_.Click(driver_.Control(kInstallButton));
  // It ends, or it says why it could not install (a file still held by a running instance).
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        // A timeout of 0 only looks once, so each pass checks both for a failure notice and for
        // the installer having ended.
        box = driver_.WaitForDialog(0);
        return box != nullptr || driver_.Process().Wait(0);
      },
      100000))
      << "the installer did not finish";
  // The failure text is only read when the assertion fails, that is when a notice was found.
  ASSERT_EQ(box, nullptr) << "the install failed: " << MessageBoxText(box);
  EXPECT_EQ(driver_.Process().ExitCode(), 0u);
  // Wait(0) is true only when the process has already ended, so the installer must have ended both
  // instances before it finished.
  EXPECT_TRUE(one.Wait(0)) << "the first running instance was ended";
  EXPECT_TRUE(two.Wait(0)) << "the second running instance was ended";
  // The changed picture holds the archive's bytes again, so existing files are replaced, not
  // skipped.
  EXPECT_EQ(ReadWholeFile(picture), original);
  EXPECT_TRUE(FileExists(program));
  const std::string log = ReadInstallLog(InstallLogPath());
  EXPECT_TRUE(Contains(log, "替换文件：" + program)) << log;
  EXPECT_TRUE(Contains(log, "安装完成")) << log;
}

// What Windows' list of installed programs reads: the five values that name the suite, the
// silent uninstall command, where it lies, its size, and that it can only be uninstalled.
TEST_F(InstallerRun, TheUninstallEntryHoldsItsTenValuesByteExact) {
  // A space and double-byte characters in the folder: the uninstall command must be quoted.
  const std::string folder = temp_.File("Varnel 卫士\\");
  driver_.SetFolder(folder);
  driver_.Click(driver_.Control(kInstallButton));
  ASSERT_TRUE(driver_.Process().Wait(120000));
  ASSERT_EQ(driver_.Process().ExitCode(), 0u);

  // The unpacked size is measured after the install so that the expected EstimatedSize follows
  // whatever the archive holds.
  const unsigned long long unpacked = BytesBelow(folder + "Varnelweis");
  ASSERT_GT(unpacked, 0u);
  // The size is in KiB rounded up: 1025 bytes give (1025 + 1023) / 1024 = 2.
  const struct {
    const char* name;
    StoredValue value;
  } expected[] = {
      {"DisplayIcon", Text(folder + "Varnelweis\\VarnelAnq.exe")},
      {"DisplayName", Text("Varnel卫士")},
      {"DisplayVersion", Text("V1.0.1")},
      {"UninstallString", Text("\"" + folder + "Varnelweis\\xzcxa.exe\"")},
      {"QuietUninstallString", Text("\"" + folder + "Varnelweis\\xzcxa.exe\" /S")},
      {"Publisher", Text("Varnel软件科技")},
      {"InstallLocation", Text(folder + "Varnelweis\\")},
      {"EstimatedSize", Dword(static_cast<DWORD>((unpacked + 1023) / 1024))},
      {"NoModify", Dword(1)},
      {"NoRepair", Dword(1)},
  };
  // Each value is compared by type and bytes, and the value's name is printed with any mismatch.
  for (const auto& e : expected) EXPECT_EQ(ReadStoredValue(e.name), e.value) << e.name;
  // Exactly ten values: the installer must write nothing beyond the table above.
  EXPECT_EQ(UninstallValues().size(), 10u) << "no other value";
}

// A relative folder would be taken from the installer's own folder.
TEST_F(InstallerRun, AFolderThatDependsOnWhereTheInstallerRunsIsRefusedWithANotice) {
  // A bare name, a path from the parent folder, a path from the drive's root without a drive, and
  // a drive with no root: each depends on where the installer runs.
  for (const char* folder : {"Varnel", "..\\VarnelUp\\", "\\VarnelRoot\\", "C:VarnelDrive"}) {
    driver_.SetFolder(folder);
    driver_.Click(driver_.Control(kInstallButton));
    HWND box = driver_.WaitForDialog();
    ASSERT_NE(box, nullptr) << folder << ": no notice";
    EXPECT_EQ(WindowText(box), "提示") << folder;
    EXPECT_EQ(MessageBoxText(box),
              "请输入完整的安装路径，例如 C:\\Program Files\\ 或 \\\\服务器\\共享\\目录\\")
        << folder;
    PressDialogButton(box, IDOK);
    WaitWindowGone(box);
    // Asserted, so the loop stops when a notice has ended the installer instead of testing the
    // next folder against a dead process.
    ASSERT_EQ(driver_.Process().ExitCode(), STILL_ACTIVE) << folder;
    EXPECT_TRUE(IsWindowVisible(driver_.Control(kQuitButton))) << folder << ": still ready";
    EXPECT_FALSE(IsWindowVisible(driver_.Control(kProgressFrame))) << folder;
    EXPECT_TRUE(IsWindowEnabled(driver_.Control(kInstallButton))) << folder;
  }
  // Neither a resolved relative folder nor the installer's own folder received the suite.
  EXPECT_FALSE(FileExists(TestBinFolder() + "\\Varnel\\Varnelweis\\VarnelAnq.exe"));
  EXPECT_FALSE(FileExists(TestBinFolder() + "\\VarnelAnq.exe"));
  EXPECT_EQ(RegistryText("DisplayName"), "<no key>");
}

// Alt+F4, the taskbar's Close (WM_SYSCOMMAND SC_CLOSE) and a plain WM_CLOSE.
std::vector<std::pair<const char*, std::function<void(HWND)>>> WaysToClose() {
  // Each closer posts or types and returns at once, so the caller has to wait for whatever the
  // installer shows.
  return {
      {"Alt+F4", [](HWND w) { PressAltF4(w); }},
      {"the taskbar's Close", [](HWND w) { PostMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"WM_CLOSE", [](HWND w) { PostMessageA(w, WM_CLOSE, 0, 0); }},
  };
}

TEST_F(InstallerRun, ClosingTheWindowAsksTheQuitQuestion) {
  // The same window is used across the loop, which also checks that after No the window is still
  // the one first found.
  HWND window = driver_.Window();
  for (const auto& [how, close] : WaysToClose()) {
    close(window);
    HWND box = driver_.WaitForDialog();
    ASSERT_NE(box, nullptr) << how << ": no question";
    EXPECT_EQ(WindowText(box), "提示") << how;
    EXPECT_EQ(MessageBoxText(box), "您确定要退出安装?") << how;
    // Two buttons: Yes and No, no Cancel.
    EXPECT_EQ(ButtonTexts(box).size(), 2u) << how << ": Yes and No";
    // A second request while the question is open adds no second question.
    PostMessageA(window, WM_CLOSE, 0, 0);
    Sleep(300);
    // One visible dialog after the pause means the second request opened no second question.
    EXPECT_EQ(VisibleDialogs(driver_.Process().Id()).size(), 1u) << how;
    PressDialogButton(box, IDNO);
    WaitWindowGone(box);
    Sleep(300);
    ASSERT_EQ(driver_.Process().ExitCode(), STILL_ACTIVE) << how << ": No keeps the window";
    EXPECT_TRUE(IsWindowVisible(window)) << how;
  }
  // After the loop the window is still open; a last close answered Yes must end the installer with
  // 0.
  PostMessageA(window, WM_CLOSE, 0, 0);
  HWND box = driver_.WaitForDialog();
  ASSERT_NE(box, nullptr);
  PressDialogButton(box, IDYES);
  ASSERT_TRUE(driver_.Process().Wait(20000));
  EXPECT_EQ(driver_.Process().ExitCode(), 0u);
}

TEST_F(InstallerRun, ClosingTheWindowWhileInstallingIsIgnored) {
  const std::string folder = temp_.Path() + "\\";
  driver_.SetFolder(folder);
  HWND window = driver_.Window();
  HWND frame = driver_.Control(kProgressFrame);
  driver_.Click(driver_.Control(kInstallButton));
  // The progress frame becoming visible shows that the install is under way before any close
  // request is sent.
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(frame) != 0; }, 60000));
  int handled_while_installing = 0;
  for (const auto& [how, close] : WaysToClose()) {
    close(window);
    // Handled once the window answers a message sent after it; a question would block that.
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &answer);
    // If the installer has finished meanwhile, the remaining closers cannot test an install in
    // progress, so the loop stops.
    if (driver_.Process().ExitCode() != STILL_ACTIVE) break;  // the animation ran out first
    EXPECT_TRUE(IsWindow(window)) << how << " closed the window while installing";
    EXPECT_TRUE(IsWindowVisible(frame)) << how << ": the progress bar goes on";
    ++handled_while_installing;
  }
  // At least one closer must have been judged while the install was still running.
  EXPECT_GT(handled_while_installing, 0) << "the animation ran out before any close request";
  // A close that is sent is handled before SendMessage returns: the window must still be there.
  DWORD_PTR answer = 0;
  // SendMessageTimeoutA returns nonzero only when the window handled the message within the time.
  LRESULT sent = SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 20000, &answer);
  bool still_installing = driver_.Process().ExitCode() == STILL_ACTIVE;
  // Judged only when the close was handled and the installer had not finished by then.
  if (sent && still_installing) {
    EXPECT_TRUE(IsWindow(window)) << "WM_CLOSE closed the window";
  }
  // A timeout of 0 checks once that no quit question is open.
  EXPECT_EQ(nxtest::WaitForDialog(driver_.Process().Id(), 0), nullptr) << "no question";

  ASSERT_TRUE(driver_.Process().Wait(120000)) << "the installer did not finish";
  EXPECT_EQ(driver_.Process().ExitCode(), 0u);
  // Ignoring the closes must not cut the install short: the archive is removed and the suite
  // unpacked as usual.
  EXPECT_FALSE(FileExists(folder + "Varnelsafe.zip")) << "the archive was left behind";
  EXPECT_TRUE(FileExists(folder + "Varnelweis\\VarnelAnq.exe"));
  EXPECT_TRUE(WaitUntil([] { return FindWindowA(nullptr, "Varnel卫士") != nullptr; }, 20000))
      << "the installed main program was started";
}

// The program's manifest makes Windows ask for an administrator before it starts: it writes
// below Program Files and into the machine's list of installed programs.
TEST(InstallerProgram, AsksForAnAdministratorThroughItsManifest) {
  const std::string program = TestBinFolder() + "\\VarnelSetup.exe";
  // The manifest embedded in the executable; an empty result means none was found.
  const std::string manifest = ProgramManifest(program);
  ASSERT_FALSE(manifest.empty()) << "the process manifest";
  EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"requireAdministrator\""),
            std::string::npos);
  // Without a Common-Controls dependency the controls keep the classic look.
  EXPECT_EQ(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos)
      << "the controls keep the classic look the restyling paints over";
}

// Two copies started at the same moment: one shows its window, the other the notice.
TEST(InstallerStart, TwoCopiesStartedTogetherLetExactlyOneRun) {
  ChildProcess copies[2];
  // Both copies are started without waiting in between, so they race to start.
  copies[0] = ChildProcess::Start("VarnelSetup.exe");
  copies[1] = ChildProcess::Start("VarnelSetup.exe");
  ASSERT_TRUE(copies[0].Started() && copies[1].Started());
  HWND windows[2] = {}, notices[2] = {};
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (int i = 0; i < 2; ++i) {
          // Whatever was found is kept, so later passes only go on looking for the copies still
          // undecided.
          if (!windows[i]) windows[i] = FindInstallerWindow(copies[i].Id());
          if (!notices[i]) notices[i] = nxtest::WaitForDialog(copies[i].Id(), 0);
        }
        // Done once each copy shows either its window or its notice.
        return (windows[0] || notices[0]) && (windows[1] || notices[1]);
      },
      60000))
      << "each copy either shows its window or refuses";
  // The copy with a window is taken as the one that runs; the checks below then demand that the
  // other showed only the notice.
  const int runner = windows[0] ? 0 : 1, refused = 1 - runner;
  EXPECT_NE(windows[runner], nullptr);
  EXPECT_EQ(windows[refused], nullptr) << "both copies show their window";
  ASSERT_NE(notices[refused], nullptr);
  EXPECT_EQ(notices[runner], nullptr);
  EXPECT_EQ(WindowText(notices[refused]), "友情提醒:");
  EXPECT_EQ(MessageBoxText(notices[refused]), "安装程序正在运行中！不能重复运行。");
  PressDialogButton(notices[refused], IDOK);
  ASSERT_TRUE(copies[refused].Wait(20000));
  EXPECT_EQ(copies[refused].ExitCode(), 0u);
  EXPECT_EQ(copies[runner].ExitCode(), STILL_ACTIVE);
  // This test has no fixture, so nothing else would end the running copy.
  copies[runner].Kill();
}

}  // namespace
}  // namespace nxtest
