// The setup program and the suite's uninstaller on a system whose ANSI code page is not 936:
// this program runs under code page 1252 (a Western Windows) and again under 950 (Traditional
// Chinese), and so do the programs it starts (tests/installer/CMakeLists.txt). What they show
// and what they register is read back through the wide functions and must be the Chinese text
// itself, not its code page 936 bytes read in the other code page.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "runtime/core/handles.h"
#include "runtime/core/wide_text.h"
#include "tests/installer/installer_driver.h"
#include "tests/support/child_process.h"
#include "tests/support/code_page.h"
#include "tests/support/dialogs.h"
#include "tests/support/process_windows.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

constexpr wchar_t kUninstallerCaption[] = L"Varnel卫士 卸载";

std::wstring WideWindowText(HWND window) {
  wchar_t text[1024] = {};
  const int n = GetWindowTextW(window, text, 1024);
  return std::wstring(text, n > 0 ? n : 0);
}

// The message of a message box: its static control with the longest text (the icon's has none).
std::wstring WideMessageText(HWND box) {
  std::wstring best;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t class_name[32] = {};
    GetClassNameW(child, class_name, 32);
    if (lstrcmpiW(class_name, L"Static") != 0) continue;
    std::wstring text = WideWindowText(child);
    if (text.size() > best.size()) best = text;
  }
  return best;
}

std::wstring Installer() {
  return nx::Wide(TestBinFolder() + "\\VarnelSetup.exe");
}

struct CaptionSearch {
  std::wstring caption;
  DWORD other_than;
  HWND found;
};

BOOL CALLBACK FindBoxCaptioned(HWND window, LPARAM lp) {
  auto* search = reinterpret_cast<CaptionSearch*>(lp);
  wchar_t class_name[16] = {};
  GetClassNameW(window, class_name, 16);
  if (ProcessOf(window) != search->other_than && IsWindowVisible(window) &&
      std::wstring(class_name) == L"#32770" && WideWindowText(window) == search->caption) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// The visible message box captioned `caption` of a process other than `other_than` (the
// uninstaller's copy, whose id only the system knows); null when none came in time.
HWND WaitForBoxCaptioned(const std::wstring& caption, DWORD other_than, DWORD timeout_ms) {
  CaptionSearch search = {caption, other_than, nullptr};
  WaitUntil(
      [&] {
        EnumWindows(FindBoxCaptioned, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      },
      timeout_ms);
  return search.found;
}

class OtherCodePage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every check below means something only where the ANSI code page is not 936.
    ASSERT_EQ(GetACP(), ExpectedCodePage()) << "the runner did not give the code page asked for";
    ASSERT_NE(GetACP(), 936u) << "this program must run under another code page (CODE_PAGES)";
    Clean();
  }
  void TearDown() override { Clean(); }
  static void Clean() {
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, nx::Wide(kUninstallKey).c_str());
    EndProcessesNamed("VarnelAnq.exe");
  }
  // Installs silently into `folder` (which ends with a backslash); the exit code.
  static DWORD InstallSilently(const std::wstring& folder) {
    WideRun run = StartWide(Installer(), L"/S /D=" + folder);
    return run.process ? run.Wait(WithProcessStart(120000)) : 0xDEADBEEF;
  }
  TempFolder temp_;
};

// The window's title (the taskbar's and Alt+Tab's), the second copy's notice and the quit
// question.
TEST_F(OtherCodePage, TheTitleTheSecondCopysNoticeAndTheQuitQuestionReadAsWritten) {
  InstallerDriver driver;
  ASSERT_TRUE(driver.Start());
  EXPECT_EQ(WideWindowText(driver.Window()), L"Varnel安全卫士安装程序");
  ChildProcess second = ChildProcess::Start("VarnelSetup.exe");
  ASSERT_TRUE(second.Started());
  HWND notice = WaitForDialog(second.Id(), WithProcessStart(20000));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(WideWindowText(notice), L"友情提醒:");
  EXPECT_EQ(WideMessageText(notice), L"安装程序正在运行中！不能重复运行。");
  PressDialogButton(notice, IDOK);
  ASSERT_TRUE(second.Wait(20000));

  driver.Click(driver.Control(kQuitButton));
  HWND question = driver.WaitForDialog();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(WideWindowText(question), L"提示");
  EXPECT_EQ(WideMessageText(question), L"您确定要退出安装?");
  PressDialogButton(question, IDYES);
  EXPECT_TRUE(driver.Process().Wait(20000));
}

// The folder, given on the command line, has Chinese characters and one that neither code page
// 936 nor 1252 nor 950 has: the entry names it as it is.
TEST_F(OtherCodePage, TheUninstallEntryReadsAsWritten) {
  const std::wstring folder = nx::Wide(temp_.Path()) + L"\\软件 Łukasz\\";
  ASSERT_EQ(InstallSilently(folder), 0u);
  EXPECT_EQ(UninstallEntryText(L"DisplayName"), L"Varnel卫士");
  EXPECT_EQ(UninstallEntryText(L"Publisher"), L"Varnel软件科技");
  EXPECT_EQ(UninstallEntryText(L"UninstallString"), L"\"" + folder + L"Varnelweis\\xzcxa.exe\"");
  EXPECT_EQ(UninstallEntryText(L"QuietUninstallString"), L"\"" + folder + L"Varnelweis\\xzcxa.exe\" /S");
  EXPECT_EQ(UninstallEntryText(L"InstallLocation"), folder + L"Varnelweis\\");

  // Its silent form finds the installation in that folder and removes it.
  WideRun uninstall = StartWide(folder + L"Varnelweis\\xzcxa.exe", L"/S");
  ASSERT_TRUE(uninstall.process);
  EXPECT_EQ(uninstall.Wait(WithProcessStart(120000)), 0u);
  // Its copy removes the file of the process that waited for it, and the folder, once it ended.
  EXPECT_TRUE(WaitUntil(
      [&] {
        return GetFileAttributesW((folder + L"Varnelweis").c_str()) == INVALID_FILE_ATTRIBUTES;
      },
      WithProcessStart(30000)));
  EXPECT_EQ(UninstallEntryText(L"DisplayName"), L"<no entry>");
  RemoveDirectoryW(folder.c_str());  // beyond the narrow functions that clear the test's folder
}

// A copy of the uninstaller where nothing is installed says so.
TEST_F(OtherCodePage, TheUninstallersNoticeReadsAsWritten) {
  const std::wstring copy = nx::Wide(temp_.Path()) + L"\\xzcxa.exe";
  ASSERT_TRUE(CopyFileW(nx::Wide(TestBinFolder() + "\\xzcxa.exe").c_str(), copy.c_str(), FALSE));
  WideRun run = StartWide(copy, L"");
  ASSERT_TRUE(run.process);
  HWND box = WaitForDialog(run.id, WithProcessStart(20000));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(WideWindowText(box), kUninstallerCaption);
  EXPECT_EQ(WideMessageText(box),
            L"没有需要卸载的内容：此处没有安装《Varnel卫士》，或它已被卸载。");
  PressDialogButton(box, IDOK);
  EXPECT_EQ(run.Wait(20000), 2u);
}

// Started from the installation: the question, and the copy's report once it has removed it.
TEST_F(OtherCodePage, TheUninstallersQuestionAndReportReadAsWritten) {
  const std::wstring folder = nx::Wide(temp_.Path()) + L"\\卫士\\";
  ASSERT_EQ(InstallSilently(folder), 0u);
  WideRun run = StartWide(folder + L"Varnelweis\\xzcxa.exe", L"");
  ASSERT_TRUE(run.process);
  HWND question = WaitForDialog(run.id, WithProcessStart(20000));
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(WideWindowText(question), kUninstallerCaption);
  EXPECT_EQ(WideMessageText(question), L"您确定要完全卸载《Varnel卫士》及其所有组件吗？");
  PressDialogButton(question, IDYES);
  EXPECT_EQ(run.Wait(20000), 0u) << "handed over to its copy";

  HWND report = WaitForBoxCaptioned(kUninstallerCaption, run.id, WithProcessStart(60000));
  ASSERT_NE(report, nullptr) << "the copy showed no report";
  EXPECT_EQ(WideMessageText(report), L"《Varnel卫士》已从您的计算机中卸载。");
  PressDialogButton(report, IDOK);
  EXPECT_EQ(GetFileAttributesW((folder + L"Varnelweis").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(UninstallEntryText(L"DisplayName"), L"<no entry>");
  RemoveDirectoryW(folder.c_str());
}

// The suite's own programs: the main window's title, and the file checker given a file whose
// name neither code page has.
TEST_F(OtherCodePage, TheSuitesProgramsShowAndTakeTextsAsWritten) {
  const std::wstring folder = nx::Wide(temp_.Path()) + L"\\";
  ASSERT_EQ(InstallSilently(folder), 0u);
  const std::wstring suite = folder + L"Varnelweis\\";

  WideRun main_program = StartWide(suite + L"VarnelAnq.exe", L"");
  ASSERT_TRUE(main_program.process);
  HWND window = nullptr;
  EXPECT_TRUE(WaitUntil([&] { return (window = TopWindowOf(main_program.id)) != nullptr; },
                        WithProcessStart(20000)));
  if (window) {
    EXPECT_EQ(WideWindowText(window), L"Varnel卫士");
  }
  TerminateProcess(main_program.process.get(), 0);
  main_program.Wait(5000);

  const std::wstring checked = folder + L"Łukasz 卫士.txt";
  {
    nx::KernelHandle file(CreateFileW(checked.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), "abc", 3, &written, nullptr));
  }
  WideRun checker = StartWide(suite + L"VarnelScan.exe", L"\"" + checked + L"\"");
  ASSERT_TRUE(checker.process);
  EXPECT_EQ(checker.Wait(WithProcessStart(20000)), 0u) << "the file could not be read";
  DeleteFileW(checked.c_str());

  WideRun uninstall = StartWide(suite + L"xzcxa.exe", L"/S");
  ASSERT_TRUE(uninstall.process);
  EXPECT_EQ(uninstall.Wait(WithProcessStart(120000)), 0u);
}

}  // namespace
}  // namespace nxtest
