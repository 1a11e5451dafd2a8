/*
 * Builds, copies and releases arrays of window records in the runtime's memory. An array is one
 * block: two 32-bit header words (1, then the count) followed by record pointers. Each record and
 * both its texts are separate allocations owned through the array, so copies are deep and FreeList
 * releases texts, records, then the block.
 */
#include "installer/top_windows.h"

#include <cstring>

#include "installer/gate_calls.h"
#include "runtime/core/gates.h"

namespace installer {
namespace {

// A null text gives an allocated empty text, so a copied record's title and class name are never
// null.
char* CopyText(const char* text) {
  std::size_t n = text ? std::strlen(text) : 0;
  auto* copy = static_cast<char*>(Gate().MemAlloc(static_cast<std::int32_t>(n + 1)));
  if (n) std::memcpy(copy, text, n);
  copy[n] = 0;
  return copy;
}

TopWindowRecord** Elements(const void* list) {
  return nx::ArrayView{static_cast<const std::int32_t*>(list)}.Elements<TopWindowRecord*>();
}

}  // namespace

std::int32_t RecordCount(const void* list) {
  return static_cast<std::int32_t>(
      nx::ArrayView{static_cast<const std::int32_t*>(list)}.ElementCount());
}

TopWindowRecord* RecordAt(const void* list, std::int32_t index) {
  return Elements(list)[index];
}

TopWindowRecord* CopyRecord(const TopWindowRecord& record) {
  auto* copy = static_cast<TopWindowRecord*>(Gate().MemAlloc(sizeof(TopWindowRecord)));
  copy->handle = record.handle;
  copy->process_id = record.process_id;
  copy->thread_id = record.thread_id;
  copy->title = CopyText(record.title);
  copy->class_name = CopyText(record.class_name);
  return copy;
}

void FreeRecord(TopWindowRecord* record) {
  if (!record) return;
  Free(record->title);
  Free(record->class_name);
  Free(record);
}

void AppendCopy(void** list, const TopWindowRecord& record) {
  // Helper 2 gives a constant array a heap copy before it is changed in place.
  Gate().CallHelper(nx::kHelperMakeArrayWritable, sizeof(TopWindowRecord*),
                    reinterpret_cast<nx::Word>(list), 0, 0, 0, 0);
  std::int32_t n = RecordCount(*list);
  // With two records and 4-byte pointers: 8 header bytes plus 3 × 4 = 20 bytes.
  std::int32_t bytes =
      static_cast<std::int32_t>(2 * sizeof(std::int32_t) + (n + 1) * sizeof(TopWindowRecord*));
  *list = Gate().MemRealloc(*list, bytes);
  // Taken from *list after the resize, which may have moved the block.
  auto* header = static_cast<std::int32_t*>(*list);
  header[0] = 1;
  header[1] = n + 1;
  Elements(*list)[n] = CopyRecord(record);
}

void* CopyList(const void* list) {
  std::int32_t n = RecordCount(list);
  std::int32_t bytes =
      static_cast<std::int32_t>(2 * sizeof(std::int32_t) + n * sizeof(TopWindowRecord*));
  auto* header = static_cast<std::int32_t*>(Gate().MemAlloc(bytes));
  header[0] = 1;
  header[1] = n;
  // Each record is copied with its texts, so either list can be freed without touching the other.
  for (std::int32_t i = 0; i < n; ++i) Elements(header)[i] = CopyRecord(*RecordAt(list, i));
  return header;
}

void FreeList(void* list) {
  if (!list) return;
  // Records go first because their pointers live inside the block freed next.
  for (std::int32_t i = 0; i < RecordCount(list); ++i) FreeRecord(RecordAt(list, i));
  Free(list);  // the constant empty array is left alone by the memory manager
}

}  // namespace installer
