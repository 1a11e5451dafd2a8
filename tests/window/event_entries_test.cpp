// The generated entry table: the code base of the template's handler offsets. Slot k jumps to
// procedure k of the description, so calling code base + 8 * k runs that procedure.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/core/types.h"

// The table and the procedures it jumps to, by their assembler names (the small test
// template names OnFirst, OnSecond and OnThird, in this order).
extern "C" const std::uint8_t nx_event_entries[] asm("nx_event_entries");
extern "C" const std::uint32_t nx_event_entry_count asm("nx_event_entry_count");

extern "C" nx::ProcResult NX_STDCALL TestOnFirst() asm("nx_OnFirst");
extern "C" nx::ProcResult NX_STDCALL TestOnSecond(std::int32_t a,
                                                  std::int32_t b) asm("nx_OnSecond");
extern "C" nx::ProcResult NX_STDCALL TestOnThird() asm("nx_OnThird");

static int entry_calls[3];

extern "C" nx::ProcResult NX_STDCALL TestOnFirst() {
  ++entry_calls[0];
  return {1, 1};
}
extern "C" nx::ProcResult NX_STDCALL TestOnSecond(std::int32_t a, std::int32_t b) {
  ++entry_calls[1];
  return {static_cast<std::uint64_t>(a * 100 + b), 1};
}
extern "C" nx::ProcResult NX_STDCALL TestOnThird() {
  ++entry_calls[2];
  return {3, 0};
}

namespace nx {
namespace {

template <typename Fn>
Fn Slot(int k) {
  return reinterpret_cast<Fn>(reinterpret_cast<std::uintptr_t>(nx_event_entries) + 8 * k);
}

TEST(EventEntries, SlotKRunsProcedureK) {
  using NoArgs = ProcResult(NX_STDCALL*)();
  using TwoArgs = ProcResult(NX_STDCALL*)(std::int32_t, std::int32_t);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(nx_event_entries) % 16, 0u);

  ProcResult first = Slot<NoArgs>(0)();
  EXPECT_EQ(first.value, 1u);
  ProcResult second = Slot<TwoArgs>(1)(4, 2);  // arguments pass through the jump untouched
  EXPECT_EQ(second.value, 402u);
  EXPECT_EQ(second.has_value, 1u);
  ProcResult third = Slot<NoArgs>(2)();
  EXPECT_EQ(third.has_value, 0u);
  EXPECT_EQ(entry_calls[0], 1);
  EXPECT_EQ(entry_calls[1], 1);
  EXPECT_EQ(entry_calls[2], 1);
}

TEST(EventEntries, TheTableTellsHowManySlotsItHas) {
  // The runtime refuses handler offsets beyond this count.
  EXPECT_EQ(nx_event_entry_count, 3u);
}

}  // namespace
}  // namespace nx
