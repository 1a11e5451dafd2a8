/*
 * Drives the archive library's commands in-process, the way the installer calls them. A
 * namespace-scope constant runs the attach step during static initialization, so the archive
 * window and its units are loaded before any test body runs. Each wrapper builds argument slots
 * and calls its command through the library-command gate. Unzip and UnzipHeld first forget the
 * recorded events, so Percents sees only that run's progress calls. OnArchiveProgress records each
 * percent and answers according to the setting that SetProgressAnswer stores in a global, which
 * keeps its value between tests.
 */
#include "tests/libs/archive/unzip_calls.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "runtime/core/gates.h"
#include "runtime/libs/commands/archive_commands.h"
#include "runtime/libs/library_table.h"
#include "runtime/window/window_manager.h"
#include "tests/support/event_recorder.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_program.h"

extern "C" {
// The asm label gives the procedure the exact linker name nx_OnArchiveProgress, without the
// decoration its calling convention would otherwise add.
nx::ProcResult NX_STDCALL OnArchiveProgress(nx::Word percent) asm("nx_OnArchiveProgress");
extern const unsigned char nx_archive_window_segment[];
extern const std::uint32_t nx_archive_window_length;
}

namespace nxtest {
namespace {

// OnArchiveProgress reads this on every call, and it keeps its value from one test to the next
// until SetProgressAnswer changes it, which is why the fixtures reset it in SetUp.
ProgressAnswer g_answer = ProgressAnswer::kNothing;

// Initializing a namespace-scope constant from a call makes the attach and the window load run
// before main, and so before the first test. The value itself is never read.
const bool kAttached =
    RunInProcess({WindowProgramHeader(nx_archive_window_segment, nx_archive_window_length,
                                      nx::kLibraryCount, nx::kLibraryTable),
                  &nx::WindowManager::Get(), nullptr, [] {
                    ASSERT_TRUE(nx::WindowManager::Get().LoadWindow(kArchiveWindow, nullptr, 0));
                  }});

}  // namespace

// Picks the OnArchiveProgress calls out of all recorded events, in recording order. at(0) throws
// if a call recorded no argument.
std::vector<std::int32_t> Percents() {
  std::vector<std::int32_t> percents;
  for (const EventCall& call : RecordedEvents()) {
    if (call.procedure == "OnArchiveProgress")
      percents.push_back(static_cast<std::int32_t>(call.args.at(0)));
  }
  return percents;
}

void SetProgressAnswer(ProgressAnswer answer) {
  g_answer = answer;
}

// The events are forgotten first so that Percents covers this call only. The first slot names the
// unit inside the archive window, and the command reports progress to that unit's procedure.
std::int32_t Unzip(const char* archive, const char* destination, std::uint32_t unit) {
  ForgetEvents();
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

// The command hands back text that the caller must release. It is copied first and then freed
// through the gate, so the returned string stays valid; a null text becomes "".
std::string TakeText(const nx::ArgSlot& slot) {
  EXPECT_EQ(slot.kind, nx::kKindText);
  std::string text = slot.AsText() ? slot.AsText() : "";
  nx::Gates().MemFree(slot.AsPointer());
  return text;
}

}  // namespace

// The byte count is rounded up to whole 32-bit words after the two header words. For example, 5
// bytes take 2 words, 4 words in all, and the 3 spare bytes stay zero from the vector's
// value-initialization.
HeldResult WriteHeld(const std::string& path, const std::string& bytes) {
  // The byte array layout the commands take: {1, n, bytes}.
  std::vector<std::int32_t> block(2 + (bytes.size() + 3) / 4);
  block[0] = 1;
  block[1] = static_cast<std::int32_t>(bytes.size());
  std::memcpy(block.data() + 2, bytes.data(), bytes.size());
  nx::ArgSlot args[2] = {nx::ArgSlot::Text(path.c_str()), nx::ArgSlot::Bytes(block.data())};
  nx::ArgSlot result = nx::Gates().CallLibraryCommand(4, &nx::CmdWriteHeldArchive, 2, args);
  // The last error is taken right after the command and before the EXPECT, because the check
  // itself may call into Windows and overwrite it.
  unsigned long error = GetLastError();
  EXPECT_EQ(result.kind, nx::kKindLogical);
  // A logical result counts as true when its low word is nonzero.
  return {result.low != 0, error};
}

std::int32_t UnzipHeld(const char* destination, std::uint32_t unit) {
  ForgetEvents();
  nx::ArgSlot args[2] = {nx::ArgSlot::Object(kArchiveWindow, unit, kArchiveType),
                         nx::ArgSlot::Text(destination)};
  nx::ArgSlot result = nx::Gates().CallLibraryCommand(4, &nx::CmdUnzipHeldArchive, 2, args);
  EXPECT_EQ(result.kind, nx::kKindInt);
  return result.AsInt();
}

std::int32_t CommitUnpack() {
  return CallArchiveCommand(&nx::CmdCommitUnpack).AsInt();
}

std::int32_t RollBackUnpack() {
  return CallArchiveCommand(&nx::CmdRollBackUnpack).AsInt();
}

HeldResult RemoveHeld() {
  nx::ArgSlot result = CallArchiveCommand(&nx::CmdRemoveHeldArchive);
  unsigned long error = GetLastError();
  return {result.low != 0, error};
}

// Two separate commands: the failed path comes back as text that must be freed, then the failure
// code.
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

// The percent is recorded before answering, so under kFalseOnFirstCall the count already includes
// this call: the first call sees 1 and answers false, and every later call answers true.
nx::ProcResult NX_STDCALL OnArchiveProgress(nx::Word percent) {
  nxtest::RecordEvent("OnArchiveProgress", {percent});
  // The first member is the answer and the second says whether there is one at all; kNothing
  // returns {0, 0}, which is the "no value" case that lets the extraction go on.
  switch (nxtest::g_answer) {
    case nxtest::ProgressAnswer::kTrue:
      return {1, 1};
    case nxtest::ProgressAnswer::kFalseOnFirstCall:
      return {nxtest::EventCount("OnArchiveProgress") == 1 ? 0u : 1u, 1};
    case nxtest::ProgressAnswer::kNothing:
      break;
  }
  return {0, 0};
}
