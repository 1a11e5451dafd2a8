// The memory manager of values: blocks on the process heap, and the constant segment that is
// never freed or resized.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nx {

// A new heap block; failure is the run-time error "分配 %d 字节内存失败!".
void* MemAlloc(std::int32_t size);
// Null: a new block. Inside the constant segment: a new block holding as many of the constant's
// bytes as fit (never reading past the segment's end). Otherwise the heap resizes it.
void* MemRealloc(void* block, std::int32_t size);
// Ignores null and constants; gives anything else back to the heap.
void MemFree(void* block);
// Allocation that reports failure by returning null.
void* MemAllocOrNull(std::int32_t size);
// Allocation for library code (service code 2024), whose byte counts are unsigned: a count
// beyond what a block's signed 32-bit size holds fails like a short heap. A failure is the
// run-time error of MemAlloc, or null when `report_failure` is false (b != 0).
void* MemAllocCount(std::uint64_t size, bool report_failure);

// Value constructors on the heap, owned by the caller.
char* NewText(std::string_view text);                       // null for the empty text
void* NewByteArray(const void* bytes, std::int32_t count);  // {1, count, bytes}
// Length in bytes of a text value; null counts 0.
std::int32_t TextLength(const char* text);
// The program's constant empty text, to hand out where null must not go.
const char* EmptyText();

}  // namespace nx
