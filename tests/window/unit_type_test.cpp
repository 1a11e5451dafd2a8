// Unit type ids resolve through the program's library table.
#include <gtest/gtest.h>

#include "runtime/window/unit_type.h"

namespace nx {
namespace {

void* NoEntries(std::int32_t) {
  return nullptr;
}

TEST(ResolveUnitType, ByLibraryAndTypeNumberCountedFromOne) {
  TypeDescriptor core_types[3] = {};
  core_types[0].english_name = "Window";
  core_types[0].interface_fn = NoEntries;
  core_types[2].english_name = "Edit";
  core_types[2].interface_fn = NoEntries;
  // core_types[1] stays zero-filled, like the core library's unused slots.
  LibraryRecord core{};
  core.type_count = 3;
  core.types = core_types;
  LibraryRecord no_types{};  // a library that defines no types
  const LibraryRecord* libraries[] = {&core, &no_types, nullptr};

  struct Case {
    std::uint32_t type_id;
    const TypeDescriptor* expected;
  } cases[] = {
      {0x00010001, &core_types[0]},
      {0x00010002, &core_types[1]},  // resolves; its interface function is null
      {0x00010003, &core_types[2]},
      {0x00010004, nullptr},  // type number past the library's count
      {0x00010000, nullptr},  // type 0
      {0x00000001, nullptr},  // library 0
      {0x00020001, nullptr},  // a library without types
      {0x00030001, nullptr},  // an empty library slot
      {0x00040001, nullptr},  // library number past the table
      {0xFFFF0001, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveUnitType(c.type_id, libraries), c.expected) << std::hex << c.type_id;
  }
  EXPECT_EQ(ResolveUnitType(0x00010002, libraries)->interface_fn, nullptr);
  EXPECT_EQ(ResolveUnitType(0x00010001, {}), nullptr);
}

}  // namespace
}  // namespace nx
