/*
 * Sets up the runtime once for the whole test program and wraps the archive library's commands as
 * plain functions for the tests. A global gtest environment attaches the application to a program
 * header built from the linked-in event table and archive window segment, runs the initialize
 * helper, then loads the archive window that every Unzip call names as its object. Unzip clears
 * the recorded percents before calling the unzip command through the gates. The report functions
 * call argument-less commands and copy, then free, any text they return. OnArchiveProgress,
 * exported under an assembler name, records each percent and answers as SetProgressAnswer chose.
 */
#include "tests/libs/archive/archive_runtime.h"

#include <gtest/gtest.h>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"
#include "runtime/libs/commands/archive_commands.h"
#include "runtime/libs/library_table.h"
#include "runtime/window/window_manager.h"
#include "tests/support/test_paths.h"

extern "C" {
nx::ProcResult NX_STDCALL OnArchiveProgress(nx::Word percent) asm("nx_OnArchiveProgress");
extern const unsigned char nx_archive_window_segment[];
extern const std::uint32_t nx_archive_window_length;
extern const char nx_event_entries[] asm("nx_event_entries");
extern const std::uint32_t nx_event_entry_count asm("nx_event_entry_count");
}

namespace nxtest {
namespace {

// Shared by SetProgressAnswer and OnArchiveProgress. Until a test sets it, the callback answers
// {0, 0}.
ProgressAnswer g_answer = ProgressAnswer::kNothing;

// Positional fields of nx::ProgramHeader. The event table and the window segment come from the
// extern symbols declared above, and the libraries from nx::kLibraryTable.
nx::ProgramHeader MakeHeader() {
  return {3,
          0,
          111968,
          reinterpret_cast<nx::Word>(nx_event_entries),
          nullptr,
          0,
          nx_archive_window_segment,
          nx_archive_window_length,
          nx::kLibraryCount,
          nx::kLibraryTable,
          0,
          nullptr,
          nullptr,
          nx_event_entry_count};
}
const nx::ProgramHeader kHeader = MakeHeader();

class ArchiveEnvironment : public ::testing::Environment {
 public:
  // Runs once, before any test. Attach comes first, then the initialize helper, then the window
  // load; a failed load is a fatal failure in the environment.
  void SetUp() override {
    nx::Application::Get().Attach(kHeader, &nx::WindowManager::Get());
    nx::Gates().CallHelper(nx::kHelperInitialize, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(nx::WindowManager::Get().LoadWindow(kArchiveWindow, nullptr, 0));
  }
};
// Registered during static initialization. gtest owns the environment from here on.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ArchiveEnvironment);

}  // namespace

// A function-local static, shared by Unzip, which clears it, and by OnArchiveProgress, which
// appends to it.
std::vector<std::int32_t>& Percents() {
  static std::vector<std::int32_t> percents;
  return percents;
}

void SetProgressAnswer(ProgressAnswer answer) {
  g_answer = answer;
}

// Clearing first makes Percents hold only this run's progress calls, so kFalseOnFirstCall sees its
// count start again.
std::int32_t Unzip(const char* archive, const char* destination, std::uint32_t unit) {
  Percents().clear();
  nx::ArgSlot args[3] = {nx::ArgSlot::Object(kArchiveWindow, unit, kArchiveType),
                         nx::ArgSlot::Text(archive), nx::ArgSlot::Text(destination)};
  nx::ArgSlot result = nx::Gates().CallLibraryCommand(4, &nx::CmdUnzipToFolder, 3, args);
  EXPECT_EQ(result.kind, nx::kKindInt);
  return result.AsInt();
}

namespace {

nx::ArgSlot CallArchiveCommand(nx::CommandFn command) {
  return nx::Gates().CallLibraryCommand(4, command, 0, nullptr);
}

// Copies the text, giving an empty string for a null pointer, and only then frees the slot's
// memory. Each returned slot must pass through here exactly once.
std::string TakeText(const nx::ArgSlot& slot) {
  EXPECT_EQ(slot.kind, nx::kKindText);
  std::string text = slot.AsText() ? slot.AsText() : "";
  nx::Gates().MemFree(slot.AsPointer());
  return text;
}

}  // namespace

UnpackFailure LastUnpackFailure() {
  UnpackFailure failure;
  failure.path = TakeText(CallArchiveCommand(&nx::CmdUnpackFailedPath));
  failure.code = static_cast<std::uint32_t>(CallArchiveCommand(&nx::CmdUnpackFailureCode).AsInt());
  return failure;
}

std::string LastUnpackedItems() {
  return TakeText(CallArchiveCommand(&nx::CmdUnpackedItems));
}

std::int32_t RemoveLastUnpacked() {
  return CallArchiveCommand(&nx::CmdRemoveUnpacked).AsInt();
}

std::string PayloadArchive() {
  return TestBinFolder() + "\\Varnelsafe.zip";
}

}  // namespace nxtest

// kFalseOnFirstCall answers {0, 1} only when this push made the list one long, that is, on the
// first call since Unzip cleared it. Every later call answers {1, 1}.
nx::ProcResult NX_STDCALL OnArchiveProgress(nx::Word percent) {
  auto& percents = nxtest::Percents();
  percents.push_back(static_cast<std::int32_t>(percent));
  switch (nxtest::g_answer) {
    case nxtest::ProgressAnswer::kTrue:
      return {1, 1};
    case nxtest::ProgressAnswer::kFalseOnFirstCall:
      return {percents.size() == 1 ? 0u : 1u, 1};
    case nxtest::ProgressAnswer::kNothing:
      break;
  }
  return {0, 0};
}
