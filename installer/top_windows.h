// Top-level window records and the arrays of them that the window enumeration builds.
#pragma once

#include <cstdint>

#include "runtime/core/types.h"

namespace installer {

// One top-level window, as the enumeration saw it. Owns its two texts.
struct TopWindowRecord {
  nx::Word handle;
  std::uint32_t process_id;
  std::uint32_t thread_id;
  char* title;
  char* class_name;
};

// An array of record pointers: {1, n, n pointers}.
std::int32_t RecordCount(const void* list);
TopWindowRecord* RecordAt(const void* list, std::int32_t index);  // 0-based

// A heap copy of a record and its texts.
TopWindowRecord* CopyRecord(const TopWindowRecord& record);
void FreeRecord(TopWindowRecord* record);

// Appends a copy of `record` to the array in *list (copied to the heap first if it is the
// constant empty array).
void AppendCopy(void** list, const TopWindowRecord& record);
// A heap copy of the whole list, records and texts included.
void* CopyList(const void* list);
// Releases every record and the block itself (a constant block is left alone).
void FreeList(void* list);

}  // namespace installer
