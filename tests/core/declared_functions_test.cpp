#include "runtime/core/declared_functions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/wide_text.h"
#include "tests/core/core_program.h"
#include "tests/support/import_patch.h"
#include "tests/support/test_paths.h"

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

// What the run-time error report was asked to show; thrown out of the report by the error
// handler so the test process goes on instead of ending with -1.
struct ReportedRuntimeError {
  std::int32_t code;
  std::string message;
};

std::int32_t NX_STDCALL ThrowReportedError(std::int32_t code, const char* message) {
  throw ReportedRuntimeError{code, message};
}

// Routes the run-time error report into ReportedRuntimeError for one test, and undoes what the
// interrupted report had begun (its busy count, its "handler runs" flag).
class RuntimeErrorCatcher {
 public:
  RuntimeErrorCatcher() : busy_(Application::Get().BusyCount()) {
    Application::Get().error_handler = &ThrowReportedError;
  }
  ~RuntimeErrorCatcher() {
    Application& app = Application::Get();
    app.error_handler = nullptr;
    app.error_handler_running = false;
    while (app.BusyCount() > busy_) app.LeaveBusy();
  }

 private:
  std::int32_t busy_;
};

// ProbeAdd(int, int) is a callee-cleans function that removes two words. Called with another
// count it leaves the stack pointer off by the difference: on the 32-bit target (the shipping
// one) that is run-time error 6 the moment the call returns. The 64-bit convention has the
// caller remove the arguments, so there the call simply works with any count up to 16.
class DeclaredCallWithWrongArgumentCount : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(DeclaredCallWithWrongArgumentCount, RaisesRuntimeError6OnTheCalleeCleansTarget) {
  Word args[4] = {40, 2, 7, 9};
  RuntimeErrorCatcher catcher;
#if defined(__i386__)
  try {
    Gates().CallSystemFunction(nxtest::kDeclProbeAdd, GetParam(), args);
    ADD_FAILURE() << "no run-time error after a call with " << GetParam() << " words";
  } catch (const ReportedRuntimeError& error) {
    EXPECT_EQ(error.code, 6);
    EXPECT_EQ(error.message, "调用DLL命令后发现堆栈错误");
  }
#else
  if (GetParam() >= 2) {
    EXPECT_EQ(Gates().CallSystemFunction(nxtest::kDeclProbeAdd, GetParam(), args), 42u);
  } else {
    Gates().CallSystemFunction(nxtest::kDeclProbeAdd, GetParam(), args);
  }
#endif
}

INSTANTIATE_TEST_SUITE_P(FewerAndMoreWords, DeclaredCallWithWrongArgumentCount,
                         ::testing::Values(0, 1, 3, 4));

TEST(DeclaredCallStackCheck, TheRightArgumentCountRaisesNothingAndTheStackStaysBalanced) {
  RuntimeErrorCatcher catcher;
  Word args[2] = {40, 2};
  // However often it is made, a call that removes exactly its words never trips the check (the
  // catcher would turn a report into a thrown error, failing the test).
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(Gates().CallSystemFunction(nxtest::kDeclProbeAdd, 2, args), 42u);
  }
}

// A file named like a system DLL beside the program, where anyone who can write to the folder
// the program was started from can put one (the probe DLL stands in for it), and another in the
// extra folder. A declared function of a system DLL, or one declared without a DLL name, still
// comes from the system folder, and the loader is asked for nothing else: only the system's
// protected DLLs are safe from such a file, and not even they when it is asked for by its path.
struct PlantedCase {
  const char* declared_dll;  // as the program declares it ("": the standard libraries)
  const char* function;
  const char* planted;       // the file placed beside the program and in the extra folder
};

void PrintTo(const PlantedCase& c, std::ostream* out) {
  *out << (*c.declared_dll ? c.declared_dll : "no DLL named") << ", " << c.function << ", "
       << c.planted << " planted";
}

std::vector<std::string>* g_load_requests = nullptr;
decltype(&LoadLibraryExW) g_original_load = nullptr;

HMODULE WINAPI RecordLoadRequest(LPCWSTR name, HANDLE file, DWORD flags) {
  g_load_requests->push_back(name ? Narrow(name) : "<null>");
  return g_original_load(name, file, flags);
}

class PlantedSystemDllName : public ::testing::TestWithParam<PlantedCase> {
 protected:
  void SetUp() override {
    const std::string probe = Application::Get().ProgramFolder() + "\\nx_probe.dll";
    beside_program_ = Application::Get().ProgramFolder() + "\\" + GetParam().planted;
    ASSERT_TRUE(CopyFileA(probe.c_str(), beside_program_.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(probe.c_str(), extra_.File(GetParam().planted).c_str(), FALSE));
  }
  void TearDown() override {
    if (!beside_program_.empty()) DeleteFileA(beside_program_.c_str());
  }

  static std::string SystemFolder() {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    return folder;
  }

  nxtest::TempFolder extra_;
  std::string beside_program_;
};

TEST_P(PlantedSystemDllName, ResolvesToTheSystemCopyAndNothingElseIsAskedFor) {
  const PlantedCase& c = GetParam();
  DeclaredFunctions declared;
  declared.extra_dll_folder = extra_.Path();
  const char* dlls[] = {c.declared_dll};
  const char* names[] = {c.function};
  declared.Load(1, dlls, names);

  std::vector<std::string> requests;
  Word entry = 0;
  {
    nxtest::ImportPatch patch("kernel32.dll", "LoadLibraryExW",
                              reinterpret_cast<void*>(&RecordLoadRequest));
    ASSERT_TRUE(patch.Active()) << "the test program imports LoadLibraryExW";
    g_original_load = reinterpret_cast<decltype(&LoadLibraryExW)>(patch.Original());
    g_load_requests = &requests;
    RuntimeErrorCatcher catcher;  // the planted file lacks the function: a report, not an end
    try {
      entry = declared.Resolve(0);
    } catch (const ReportedRuntimeError& error) {
      ADD_FAILURE() << "run-time error " << error.code << ": " << error.message;
    }
    g_load_requests = nullptr;
  }

  // The system's own file answered, and no other was asked for.
  ASSERT_NE(entry, 0u);
  char path[MAX_PATH] = {};
  GetModuleFileNameA(declared.ModuleOf(0), path, MAX_PATH);
  const std::string expected = SystemFolder() + "\\" + c.planted;
  EXPECT_STRCASEEQ(path, expected.c_str());
  EXPECT_EQ(entry, reinterpret_cast<Word>(GetProcAddress(declared.ModuleOf(0), c.function)));
  ASSERT_FALSE(requests.empty());
  const std::string system_folder = SystemFolder() + "\\";
  for (const std::string& request : requests) {
    EXPECT_EQ(_strnicmp(request.c_str(), system_folder.c_str(), system_folder.size()), 0)
        << "asked for \"" << request << "\"";
  }
  declared.Release();
}

INSTANTIATE_TEST_SUITE_P(
    KernelUserAndAStandardLibrary, PlantedSystemDllName,
    ::testing::Values(PlantedCase{"kernel32.dll", "GetTickCount", "kernel32.dll"},
                      PlantedCase{"user32.dll", "IsWindowVisible", "user32.dll"},
                      PlantedCase{"USER32", "IsWindowVisible", "user32.dll"},  // ".dll" implied
                      PlantedCase{"", "WNetGetConnectionA", "mpr.dll"}));

}  // namespace
}  // namespace nx
