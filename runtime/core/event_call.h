// Calling event procedures: the event records units raise, the marshalling of their arguments
// into words, and the delivery rules (busy counter, bindings, current event source).
#pragma once

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

// The simple form: up to 5 one-word arguments and a 32-bit result.
struct SimpleEventRecord {
  std::uint32_t window_id;
  std::uint32_t unit_id;  // 0: the window itself
  std::int32_t event;
  std::int32_t argument_count;
  std::uint32_t arguments[5];
  std::uint32_t has_result;
  std::uint32_t result;
};

// Flags of a typed argument.
enum TypedArgumentFlag : std::uint32_t {
  kArgByReference = 1,  // pass the low word (the address of the caller's variable)
  kArgTwoWords = 2,     // pass low and high as two words
};

struct TypedArgument {
  Word low;
  std::uint32_t high;
  DataKind kind;
  std::uint32_t flags;
};

// The typed form: up to 12 arguments of four words and a 64-bit result.
struct TypedEventRecord {
  std::uint32_t window_id;
  std::uint32_t unit_id;
  std::int32_t event;
  std::int32_t argument_count;
  TypedArgument arguments[12];
  std::uint32_t has_result;
  std::uint32_t result[2];  // low, high

  std::uint64_t Result() const { return (std::uint64_t{result[1]} << 32) | result[0]; }
};

#if defined(__i386__)
static_assert(sizeof(SimpleEventRecord) == 44);
static_assert(sizeof(TypedArgument) == 16);
static_assert(sizeof(TypedEventRecord) == 16 + 12 * 16 + 12);
#endif

inline constexpr int kMaxProcedureWords = 24;

// Calls procedure(words...) as a callee-cleans call with `count` words (at most 24).
ProcResult CallEventProcedure(Word entry, const Word* words, int count);

// Turns typed arguments into the words a procedure receives. Returns the word count.
int MarshalTypedArguments(const TypedArgument* args, int count, Word* words);

// Raise an event: 1 if a procedure ran, 0 when none is bound or the runtime is busy.
std::int32_t RaiseSimpleEvent(SimpleEventRecord* record);
std::int32_t RaiseTypedEvent(TypedEventRecord* record);

}  // namespace nx
