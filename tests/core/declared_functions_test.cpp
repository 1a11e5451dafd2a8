#include "runtime/core/declared_functions.h"

#include <gtest/gtest.h>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"
#include "tests/core/in_process_runtime.h"

namespace nx {
namespace {

using nxtest::TestDeclared;

TEST(DeclaredFunctions, AnEmptyDllNameKeepsOnlyTheStandardLibraryThatSuppliedTheFunction) {
  // ShellExecuteA lies in the last standard library; Mpr.dll, tried just before it, must be
  // loaded and freed again on the way.
  ASSERT_EQ(GetModuleHandleA("mpr.dll"), nullptr) << "the test needs a process without mpr.dll";
  DeclaredFunctions& declared = Application::Get().Declared();
  Word entry = declared.Resolve(nxtest::kDeclShellExecute);
  HMODULE shell32 = GetModuleHandleA("shell32.dll");
  ASSERT_NE(shell32, nullptr);
  EXPECT_EQ(entry, reinterpret_cast<Word>(GetProcAddress(shell32, "ShellExecuteA")));
  EXPECT_EQ(declared.ModuleOf(nxtest::kDeclShellExecute), shell32);
  EXPECT_EQ(GetModuleHandleA("mpr.dll"), nullptr);
}

TEST(DeclaredFunctions, AnEmptyDllNameFindsAUserFunctionInTheThirdLibrary) {
  DeclaredFunctions& declared = Application::Get().Declared();
  Word entry = declared.Resolve(nxtest::kDeclIsWindowVisible);
  EXPECT_EQ(declared.ModuleOf(nxtest::kDeclIsWindowVisible), GetModuleHandleA("user32.dll"));
  EXPECT_EQ(entry, reinterpret_cast<Word>(
                       GetProcAddress(GetModuleHandleA("user32.dll"), "IsWindowVisible")));
}

TEST(DeclaredFunctions, HashAndDigitsNameAnOrdinal) {
  Word no_args[1] = {};
  EXPECT_EQ(Gates().CallSystemFunction(nxtest::kDeclProbeOrdinal, 0, no_args), 4242u);
}

TEST(DeclaredFunctions, ANamedDllIsLoadedFromTheProgramFolder) {
  Word args[2] = {40, 2};
  EXPECT_EQ(Gates().CallSystemFunction(nxtest::kDeclProbeAdd, 2, args), 42u);
  char path[MAX_PATH] = {};
  GetModuleFileNameA(Application::Get().Declared().ModuleOf(nxtest::kDeclProbeAdd), path, MAX_PATH);
  EXPECT_EQ(std::string(path), Application::Get().ProgramFolder() + "\\nx_probe.dll");
}

TEST(DeclaredFunctions, ANamedSystemDllIsFoundWithoutAPath) {
  Word none[1] = {};
  Word before = GetTickCount();
  Word ticks = Gates().CallSystemFunction(nxtest::kDeclGetTickCount, 0, none);
  EXPECT_GE(ticks, before);
}

TEST(DeclaredFunctions, TheFirstCallOfAFunctionSeesTheLastErrorThePreviousCallLeft) {
  // Binding GetLastError on its first call looks for "kernel32.dll" next to the program first,
  // a failed load that would overwrite the error the caller wants to read.
  Word none[1] = {};
  SetLastError(ERROR_ALREADY_EXISTS);
  EXPECT_EQ(Gates().CallSystemFunction(nxtest::kDeclGetLastError, 0, none),
            Word{ERROR_ALREADY_EXISTS});
  SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_EQ(Gates().CallSystemFunction(nxtest::kDeclGetLastError, 0, none),
            Word{ERROR_ACCESS_DENIED})
      << "and once it is bound";
}

}  // namespace
}  // namespace nx
