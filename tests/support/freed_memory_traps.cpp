#include "tests/support/freed_memory_traps.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace nxtest {
namespace {

constexpr std::size_t kPage = 4096;
// Each trapped object costs at least one page of address space, never reused.
constexpr std::size_t kArenaBytes = std::size_t{128} << 20;
// The block's size sits in front of the object, on the same pages, so a second delete faults
// reading it.
constexpr std::size_t kHeader = 16;

std::atomic<int> g_armed{0};
std::atomic<std::uintptr_t> g_next{0};
std::uintptr_t g_begin = 0;
std::uintptr_t g_end = 0;
std::atomic<std::size_t> g_allocations{0};
std::atomic<std::size_t> g_deletions{0};

void ReserveArena() {
  if (g_begin) return;
  void* arena = VirtualAlloc(nullptr, kArenaBytes, MEM_RESERVE, PAGE_NOACCESS);
  if (!arena) return;
  g_begin = reinterpret_cast<std::uintptr_t>(arena);
  g_end = g_begin + kArenaBytes;
  g_next = g_begin;
}

bool InArena(const void* p) {
  auto a = reinterpret_cast<std::uintptr_t>(p);
  return g_begin && a >= g_begin && a < g_end;
}

void* TrappedAllocate(std::size_t size) {
  std::size_t bytes = (size + kHeader + kPage - 1) / kPage * kPage;
  std::uintptr_t at = g_next.fetch_add(bytes);
  if (at + bytes > g_end) return nullptr;  // arena used up: the ordinary heap takes over
  void* block = VirtualAlloc(reinterpret_cast<void*>(at), bytes, MEM_COMMIT, PAGE_READWRITE);
  if (!block) return nullptr;
  *static_cast<std::size_t*>(block) = bytes;
  ++g_allocations;
  return static_cast<char*>(block) + kHeader;
}

void TrappedFree(void* p) {
  void* block = static_cast<char*>(p) - kHeader;
  std::size_t bytes = *static_cast<std::size_t*>(block);  // faults on a second delete
  VirtualFree(block, bytes, MEM_DECOMMIT);
  ++g_deletions;
}

void* Allocate(std::size_t size) {
  if (g_armed.load() > 0) {
    if (void* p = TrappedAllocate(size)) return p;
  }
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

void Free(void* p) {
  if (!p) return;
  if (InArena(p)) {
    TrappedFree(p);
  } else {
    std::free(p);
  }
}

}  // namespace

FreedMemoryTraps::FreedMemoryTraps() {
  ReserveArena();
  ++g_armed;
}

FreedMemoryTraps::~FreedMemoryTraps() {
  --g_armed;
}

std::size_t FreedMemoryTraps::Allocations() {
  return g_allocations;
}

std::size_t FreedMemoryTraps::Deletions() {
  return g_deletions;
}

}  // namespace nxtest

// The program's global allocation functions (the over-aligned forms keep the library's own).
void* operator new(std::size_t size) {
  return nxtest::Allocate(size);
}
void* operator new[](std::size_t size) {
  return nxtest::Allocate(size);
}
void operator delete(void* p) noexcept {
  nxtest::Free(p);
}
void operator delete[](void* p) noexcept {
  nxtest::Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  nxtest::Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  nxtest::Free(p);
}
