// A fixture that makes use of freed objects visible. While a FreedMemoryTraps lives, every
// object the program creates with `new` gets pages of its own, and `delete` makes those pages
// inaccessible instead of giving them back for reuse. Reading or writing an object after it
// was deleted, or deleting it a second time, then stops the program with an access violation
// at the faulty access, where with the ordinary heap it would pass unnoticed or corrupt
// something far away.
//
// Linking this library replaces the program's global operator new and delete; outside the
// fixture's lifetime they are the ordinary heap's.
#pragma once

#include <cstddef>

namespace nxtest {

class FreedMemoryTraps {
 public:
  FreedMemoryTraps();
  ~FreedMemoryTraps();
  FreedMemoryTraps(const FreedMemoryTraps&) = delete;
  FreedMemoryTraps& operator=(const FreedMemoryTraps&) = delete;

  // Objects allocated and deleted under traps so far (a test can check that it was armed).
  static std::size_t Allocations();
  static std::size_t Deletions();
};

}  // namespace nxtest
