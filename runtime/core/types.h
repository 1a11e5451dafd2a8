// The value model every part of the runtime speaks: machine words, data kinds, argument
// slots and the memory layouts of texts, byte arrays and arrays.
//
// Layouts are exact on the 32-bit target (the shipping one). On the 64-bit target every word
// that can hold a pointer is pointer-sized; the static_asserts below pin both.
#pragma once

#include <cstddef>
#include <cstdint>

// Callee-cleans calls on the 32-bit target; the 64-bit Windows ABI has a single convention.
#if defined(__i386__)
#define NX_STDCALL __attribute__((stdcall))
#else
#define NX_STDCALL
#endif

namespace nx {

// A machine word: 32 bits on i686, 64 on x86_64. Used wherever a value may be a pointer.
using Word = std::uintptr_t;

// The 32-bit type code of a value. Bit 31 set: a built-in kind. Bit 31 clear: a type
// defined by a library, (library number << 16) | type number.
using DataKind = std::uint32_t;

inline constexpr DataKind kKindNone = 0;
inline constexpr DataKind kKindByte = 0x80000101;
inline constexpr DataKind kKindShort = 0x80000201;
inline constexpr DataKind kKindInt = 0x80000301;
inline constexpr DataKind kKindLong = 0x80000401;
inline constexpr DataKind kKindFloat = 0x80000501;
inline constexpr DataKind kKindDouble = 0x80000601;
inline constexpr DataKind kKindLogical = 0x80000002;
inline constexpr DataKind kKindDateTime = 0x80000003;
inline constexpr DataKind kKindText = 0x80000004;
inline constexpr DataKind kKindByteArray = 0x80000005;
// An 8-byte value passed as two words to event procedures.
inline constexpr DataKind kKindPair = 0x80000008;

// Library type codes the runtime itself knows.
inline constexpr DataKind kTypeWindow = 0x00010001;
inline constexpr DataKind kTypeMenuItem = 0x00010003;

constexpr bool IsNumericKind(DataKind k) {
  return k == kKindByte || k == kKindShort || k == kKindInt || k == kKindLong || k == kKindFloat ||
         k == kKindDouble;
}

// Every command argument and result crosses a gate as one ArgSlot.
//   low:  the value, its low 32 bits, or a pointer (texts, byte arrays)
//   high: the high 32 bits of a 64-bit value; for a unit object the unit id
//   kind: the DataKind
struct ArgSlot {
  Word low;
  std::uint32_t high;
  DataKind kind;

  std::int32_t AsInt() const { return static_cast<std::int32_t>(low); }
  std::int64_t AsInt64() const {
    return static_cast<std::int64_t>((std::uint64_t{high} << 32) | static_cast<std::uint32_t>(low));
  }
  double AsDouble() const;
  float AsFloat() const;
  const char* AsText() const { return reinterpret_cast<const char*>(low); }
  void* AsPointer() const { return reinterpret_cast<void*>(low); }
  bool Given() const { return kind != kKindNone; }

  static ArgSlot Int(std::int32_t v) { return {static_cast<std::uint32_t>(v), 0, kKindInt}; }
  static ArgSlot Logical(bool v) { return {v ? 1u : 0u, 0, kKindLogical}; }
  static ArgSlot Text(const char* t) { return {reinterpret_cast<Word>(t), 0, kKindText}; }
  static ArgSlot Bytes(const void* block) {
    return {reinterpret_cast<Word>(block), 0, kKindByteArray};
  }
  static ArgSlot Long(std::int64_t v);
  static ArgSlot Double(double v, DataKind kind = kKindDouble);
  static ArgSlot Float(float v);
  static ArgSlot Object(std::uint32_t window_id, std::uint32_t unit_id, DataKind type) {
    return {window_id, unit_id, type};
  }
  static ArgSlot None() { return {0, 0, kKindNone}; }
};

#if defined(__i386__)
static_assert(sizeof(ArgSlot) == 12, "ArgSlot is three 32-bit words");
#else
static_assert(sizeof(ArgSlot) == 16, "ArgSlot: pointer-sized low word, then high and kind");
#endif
static_assert(offsetof(ArgSlot, high) == sizeof(Word));
static_assert(offsetof(ArgSlot, kind) == sizeof(Word) + 4);

// Every command of every library has this signature. The result slot arrives zeroed.
using CommandFn = void (*)(ArgSlot* result, std::int32_t count, ArgSlot* args);

// A byte array: {int32 dimension count (1), int32 byte count n, n bytes}.
struct ByteArrayHeader {
  std::int32_t dimensions;
  std::int32_t count;
};
static_assert(sizeof(ByteArrayHeader) == 8);

inline const std::uint8_t* ByteArrayData(const void* block) {
  return static_cast<const std::uint8_t*>(block) + sizeof(ByteArrayHeader);
}
// The byte count of a byte-array value; null is the empty byte array.
inline std::int32_t ByteArrayCount(const void* block) {
  return block ? static_cast<const ByteArrayHeader*>(block)->count : 0;
}

// An array: {int32 dimension count d, d int32 sizes, the elements}. The element count is the
// product of the sizes (0 when d is 0). Text, byte-array and record elements are pointers.
struct ArrayView {
  const std::int32_t* header;

  std::int64_t ElementCount() const {
    if (!header || header[0] <= 0) return 0;
    std::int64_t n = 1;
    for (std::int32_t i = 0; i < header[0]; ++i) n *= header[1 + i];
    return n;
  }
  std::size_t HeaderBytes() const { return sizeof(std::int32_t) * (1 + (header ? header[0] : 0)); }
  template <typename T>
  T* Elements() const {
    return reinterpret_cast<T*>(
        const_cast<char*>(reinterpret_cast<const char*>(header) + HeaderBytes()));
  }
};

// What an event procedure hands back: a 64-bit value and whether it gave one.
struct ProcResult {
  std::uint64_t value;
  std::uint32_t has_value;
};

}  // namespace nx
