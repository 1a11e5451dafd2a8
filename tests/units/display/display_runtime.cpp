/*
 * Attaches the display test program to the application once for the whole test run and binds its
 * procedures. A gtest global environment, registered during static initialisation, calls Attach
 * with a header built from the window segment, the library table and the event entries, then calls
 * the initialize helper. OnTick counts its calls in g_ticks, and OnLabelEvent returns the sum of
 * its two integers.
 */
#include "tests/units/display/display_runtime.h"

#include <gtest/gtest.h>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"
#include "runtime/libs/library_table.h"
#include "runtime/window/window_manager.h"

extern "C" const unsigned char nx_display_window_segment[];
extern "C" const std::uint32_t nx_display_window_length;
// The asm labels fix the link names to exactly these strings, with no C++ or stdcall decoration.
extern "C" const char nx_event_entries[] asm("nx_event_entries");
extern "C" const std::uint32_t nx_event_entry_count asm("nx_event_entry_count");

extern "C" {
nx::ProcResult NX_STDCALL OnTick() asm("nx_OnTick");
nx::ProcResult NX_STDCALL OnLabelEvent(nx::Word a, nx::Word b) asm("nx_OnLabelEvent");
}

namespace nxtest {

// Incremented once by each OnTick call and never reset in this file.
int g_ticks = 0;

namespace {

nx::ProgramHeader MakeHeader() {
  return {3,
          0,
          4242,
          reinterpret_cast<nx::Word>(nx_event_entries),
          nullptr,
          0,
          nx_display_window_segment,
          nx_display_window_length,
          nx::kLibraryCount,
          nx::kLibraryTable,
          0,
          nullptr,
          nullptr,
          nx_event_entry_count};
}
const nx::ProgramHeader kHeader = MakeHeader();

class DisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    nx::Application::Get().Attach(kHeader, &nx::WindowManager::Get());
    nx::Gates().CallHelper(nx::kHelperInitialize, 0, 0, 0, 0, 0, 0);
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

}  // namespace

}  // namespace nxtest

// The procedures the display template binds.
nx::ProcResult NX_STDCALL OnTick() {
  ++nxtest::g_ticks;
  return {0, 0};
}

// The label's event 0 hands over two integers; their sum comes back.
nx::ProcResult NX_STDCALL OnLabelEvent(nx::Word a, nx::Word b) {
  return {static_cast<std::uint32_t>(a + b), 1};
}
