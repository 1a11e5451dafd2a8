/*
 * Attaches one shared program inside the test process and lets the tests call commands through the
 * same gates the program uses. kAttached is initialised during static initialisation, so
 * RunInProcess runs with the program's library table before any test body. The call helpers copy
 * the argument list into a contiguous vector and pass its count and pointer to the gates. TakeText
 * copies a text result and then frees it through the gates.
 */
#include "tests/libs/libs_program.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/core/gates.h"
#include "runtime/libs/library_table.h"
#include "tests/support/in_process_program.h"

namespace nxtest {
namespace {

nx::ProgramHeader Header() {
  nx::ProgramHeader header = FinishedProgramHeader(7000);
  header.library_count = nx::kLibraryCount;
  header.libraries = nx::kLibraryTable;
  return header;
}

// The value is never read; the definition exists only so that RunInProcess runs once, when this
// file is initialised.
const bool kAttached = RunInProcess({Header(), &LibsWindows()});

}  // namespace

StubWindowSystem& LibsWindows() {
  static StubWindowSystem windows;
  return windows;
}

// The window is loaded only when HandleOf gives null, so repeated calls never load the same id
// twice. The second HandleOf returns the handle that the load created.
HWND LoadStubWindow(std::uint32_t window_id) {
  if (HWND hwnd = LibsWindows().HandleOf(window_id)) return hwnd;
  LibsWindows().AddWindowId(window_id);
  LibsWindows().LoadWindow(window_id, nullptr, 0);
  return LibsWindows().HandleOf(window_id);
}

nx::ArgSlot CallCore(nx::CommandFn command, std::initializer_list<nx::ArgSlot> args) {
  std::vector<nx::ArgSlot> slots(args);
  return nx::Gates().CallCoreCommand(command, static_cast<std::int32_t>(slots.size()),
                                     slots.data());
}

nx::ArgSlot CallLibrary(std::int32_t position, nx::CommandFn command,
                        std::initializer_list<nx::ArgSlot> args) {
  std::vector<nx::ArgSlot> slots(args);
  return nx::Gates().CallLibraryCommand(position, command, static_cast<std::int32_t>(slots.size()),
                                        slots.data());
}

ByteArray::ByteArray(const std::string& bytes) {
  nx::ByteArrayHeader header = {1, static_cast<std::int32_t>(bytes.size())};
  // The header bytes come first and the data is appended right after them, so Slot() points at the
  // header with its bytes following.
  block_.assign(reinterpret_cast<const char*>(&header), sizeof header);
  block_ += bytes;
}

std::string TakeText(const nx::ArgSlot& result) {
  const char* text = result.AsText();
  // The text is copied before MemFree, because it points into memory the runtime allocated.
  std::string copy = text ? text : "";
  nx::Gates().MemFree(const_cast<char*>(text));
  return copy;
}

}  // namespace nxtest
