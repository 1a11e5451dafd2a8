/*
 * Allocates and frees the program's values on the application's heap, or on the process heap when
 * the application has none. Negative sizes and failed allocations go to ReportAllocationFailure,
 * which does not return, so MemAlloc and MemRealloc only ever return a block. MemAllocOrNull, and
 * MemAllocCount with report_failure false, leave failure to the caller. Blocks inside the constant
 * segment and the runtime's own empty text never reach the heap: MemRealloc copies them and
 * MemFree ignores them.
 */
#include "runtime/core/memory.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/core/application.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/types.h"

namespace nx {
namespace {

HANDLE ValueHeap() {
  HANDLE heap = Application::Get().Heap();
  return heap ? heap : GetProcessHeap();
}

// The count is written as asked for: a program's negative request shows as negative, a
// library's count beyond 2 GiB as the positive number it is.
[[noreturn]] void ReportAllocationFailure(std::int64_t size) {
  std::string message = kMsgAllocFailed;
  // For example, MemAllocCount(3000000000) shows 3000000000 here rather than a wrapped negative
  // number.
  message.replace(message.find("%d"), 2, std::to_string(size));
  ReportRuntimeError(message.c_str(), 0);
}

constexpr char kEmptyText[1] = "";

}  // namespace

void* MemAllocOrNull(std::int32_t size) {
  if (size < 0) return nullptr;
  return HeapAlloc(ValueHeap(), 0, static_cast<SIZE_T>(size));
}

void* MemAlloc(std::int32_t size) {
  void* p = MemAllocOrNull(size);
  if (!p) ReportAllocationFailure(size);
  return p;
}

void* MemAllocCount(std::uint64_t size, bool report_failure) {
  // A count above 0x7FFFFFFF cannot be passed as int32, so it fails without touching the heap.
  void* p = size <= 0x7FFFFFFF ? MemAllocOrNull(static_cast<std::int32_t>(size)) : nullptr;
  if (!p && report_failure) ReportAllocationFailure(static_cast<std::int64_t>(size));
  return p;
}

void* MemRealloc(void* block, std::int32_t size) {
  if (!block) return MemAlloc(size);
  const Application& app = Application::Get();
  if (app.InConstants(block)) {
    void* copy = MemAlloc(size);
    std::size_t available =
        static_cast<std::size_t>(app.ConstantsEnd() - static_cast<const std::uint8_t*>(block));
    // At most `size` bytes are copied, and never past the segment's end. For example, a block 10
    // bytes before that end grown to 32 gets 10 copied bytes, and the other 22 are left as
    // HeapAlloc gives them. The constant block itself stays in place.
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size < 0 ? 0 : size), available);
    std::memcpy(copy, block, n);
    return copy;
  }
  // A negative size skips the heap call and is reported as a failure.
  void* p = size >= 0 ? HeapReAlloc(ValueHeap(), 0, block, static_cast<SIZE_T>(size)) : nullptr;
  if (!p) ReportAllocationFailure(size);
  return p;
}

void MemFree(void* block) {
  if (!block) return;
  // The runtime's own empty text is a constant too.
  if (Application::Get().InConstants(block) || block == kEmptyText) return;
  HeapFree(ValueHeap(), 0, block);
}

char* NewText(std::string_view text) {
  // An empty text comes back as null, not as EmptyText().
  if (text.empty()) return nullptr;
  auto* p = static_cast<char*>(MemAlloc(static_cast<std::int32_t>(text.size() + 1)));
  std::memcpy(p, text.data(), text.size());
  p[text.size()] = 0;
  return p;
}

void* NewByteArray(const void* bytes, std::int32_t count) {
  if (count < 0) count = 0;
  auto* p = static_cast<std::uint8_t*>(
      MemAlloc(static_cast<std::int32_t>(sizeof(ByteArrayHeader)) + count));
  auto* header = reinterpret_cast<ByteArrayHeader*>(p);
  // The header describes one dimension of `count` bytes, and the bytes follow directly after it.
  header->dimensions = 1;
  header->count = count;
  if (count > 0 && bytes)
    std::memcpy(p + sizeof(ByteArrayHeader), bytes, static_cast<std::size_t>(count));
  return p;
}

std::int32_t TextLength(const char* text) {
  return text ? static_cast<std::int32_t>(std::strlen(text)) : 0;
}

const char* EmptyText() {
  return kEmptyText;
}

}  // namespace nx
