// An install folder named with characters code page 936 lacks, typed into the folder box the
// way a user types it (C:\...\软件\Ελένη\ below the test's folder), under code page 936: the
// install goes there, the uninstall entry names it exactly, and the uninstaller removes it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "runtime/core/wide_text.h"
#include "tests/installer/installer_driver.h"
#include "tests/support/child_process.h"
#include "tests/support/test_paths.h"
#include "tests/support/user_input.h"

namespace nxtest {
namespace {

// What the edit field holds, asked of the field itself (GetWindowTextW would give another
// process's control's stored title instead).
std::wstring FieldText(HWND field) {
  wchar_t text[MAX_PATH] = {};
  const LRESULT n = SendMessageW(field, WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(text));
  return std::wstring(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

TEST(FolderOfAnyName, TypedIntoTheFolderBoxItIsInstalledRegisteredAndRemoved) {
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
  TempFolder temp;
  const std::wstring folder = nx::Wide(temp.Path()) + L"\\软件\\Ελένη\\";

  InstallerDriver driver;
  ASSERT_TRUE(driver.Start());
  HWND field = driver.FolderField();
  driver.Click(field);
  SendMessageW(field, EM_SETSEL, 0, -1);  // typing replaces the preset folder
  TypeWideText(folder);
  ASSERT_TRUE(WaitUntil([&] { return FieldText(field) == folder; }, 10000))
      << "the folder box shows " << nx::Narrow(FieldText(field));
  driver.Click(driver.Control(kInstallButton));
  ASSERT_TRUE(driver.Process().Wait(WithProcessStart(120000))) << "the installer did not finish";
  EXPECT_EQ(driver.Process().ExitCode(), 0u);
  EndProcessesNamed("VarnelAnq.exe");  // the suite the install started

  const std::wstring suite = folder + L"Varnelweis\\";
  EXPECT_NE(GetFileAttributesW((suite + L"VarnelAnq.exe").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(UninstallEntryText(L"UninstallString"), L"\"" + suite + L"xzcxa.exe\"");
  EXPECT_EQ(UninstallEntryText(L"DisplayIcon"), suite + L"VarnelAnq.exe");
  EXPECT_EQ(UninstallEntryText(L"InstallLocation"), suite);

  WideRun uninstall = StartWide(suite + L"xzcxa.exe", L"/S");
  ASSERT_TRUE(uninstall.process);
  EXPECT_EQ(uninstall.Wait(WithProcessStart(120000)), 0u);
  // The copy removes the file of the process that waited for it, and the folder, once it ended.
  EXPECT_TRUE(WaitUntil(
      [&] { return GetFileAttributesW(suite.c_str()) == INVALID_FILE_ATTRIBUTES; },
      WithProcessStart(30000)));
  EXPECT_EQ(UninstallEntryText(L"DisplayName"), L"<no entry>");
  // beyond the narrow functions that clear the test's folder
  RemoveDirectoryW(folder.c_str());
  RemoveDirectoryW((nx::Wide(temp.Path()) + L"\\软件").c_str());
}

}  // namespace
}  // namespace nxtest
