/*
 * Turns an event record into a call of the procedure bound to it. RaiseSimpleEvent and
 * RaiseTypedEvent skip the event while the application is busy and look up the target through the
 * application's windows. They turn the arguments into words and call the procedure through
 * CallWithSource, which sets the application's current event window and unit for the length of the
 * call. CallEventProcedure picks from a compile-time table one caller per word count, 0 to 24, so
 * the callee removes exactly the words it was given.
 */
#include "runtime/core/event_call.h"

#include <array>
#include <utility>

#include "runtime/core/application.h"

namespace nx {
namespace {

// The function type has one Word parameter per index; `(void)I` only ties the pack's length to I,
// so N indices give N Words.
template <std::size_t... I>
ProcResult CallWithWords(Word entry, const Word* w, std::index_sequence<I...>) {
  using Fn = ProcResult(NX_STDCALL*)(decltype((void)I, Word{})...);
  return reinterpret_cast<Fn>(entry)(w[I]...);
}

template <std::size_t N>
ProcResult CallWithCount(Word entry, const Word* w) {
  return CallWithWords(entry, w, std::make_index_sequence<N>{});
}

using Caller = ProcResult (*)(Word, const Word*);

template <std::size_t... N>
constexpr std::array<Caller, sizeof...(N)> MakeCallers(std::index_sequence<N...>) {
  // The index into the table is the word count: element 3 calls the entry with w[0], w[1] and
  // w[2].
  return {&CallWithCount<N>...};
}

// One caller per argument count: the procedure's own arity decides how many words it removes.
constexpr auto kCallers = MakeCallers(std::make_index_sequence<kMaxProcedureWords + 1>{});

Word Word32(std::uint32_t v) {
  return static_cast<Word>(v);
}

// Runs the procedure of a found target with the current event source recorded around it.
ProcResult CallWithSource(std::uint32_t window_id, std::uint32_t unit_id, Word handler,
                          const Word* words, int count) {
  Application& app = Application::Get();
  // Nested events restore the outer procedure's source when they return.
  std::uint32_t outer_window = app.event_window;
  std::uint32_t outer_unit = app.event_unit;
  app.event_window = window_id;
  app.event_unit = unit_id;
  ProcResult r = CallEventProcedure(handler, words, count);
  app.event_window = outer_window;
  app.event_unit = outer_unit;
  return r;
}

}  // namespace

ProcResult CallEventProcedure(Word entry, const Word* words, int count) {
  // Clamping keeps the table index within 0 to 24; words beyond 24 are dropped, never read.
  if (count < 0) count = 0;
  if (count > kMaxProcedureWords) count = kMaxProcedureWords;
  return kCallers[static_cast<std::size_t>(count)](entry, words);
}

int MarshalTypedArguments(const TypedArgument* args, int count, Word* words) {
  int n = 0;
  // Stops once 24 words are filled; a two-word argument reaching that limit with one slot left
  // keeps only its low word.
  for (int i = 0; i < count && n < kMaxProcedureWords; ++i) {
    const TypedArgument& a = args[i];
    bool two_words = false;
    Word one = a.low;
    // The flags are tested first: by reference wins over two words, two words over the kind.
    if (a.flags & kArgByReference) {
      one = a.low;
    } else if ((a.flags & kArgTwoWords) || a.kind == kTypeMenuItem) {
      two_words = true;
    } else {
      switch (a.kind) {
        case kKindByte:
          // A byte passes only its low 8 bits: a low of 0x1FF gives 0xFF.
          one = Word32(static_cast<std::uint32_t>(a.low) & 0xFF);
          break;
        case kKindShort:
          // A short is sign-extended from its low 16 bits: 0xFFFF becomes 0xFFFFFFFF, that is -1.
          one = Word32(static_cast<std::uint32_t>(
              static_cast<std::int32_t>(static_cast<std::int16_t>(a.low))));
          break;
        case kKindDateTime:
        case kKindPair:
        case kKindLong:
        case kKindDouble:
          two_words = true;
          break;
        default:
          one = a.low;
          break;
      }
    }
    if (two_words) {
      // The low word goes first, then the high word.
      words[n++] = Word32(static_cast<std::uint32_t>(a.low));
      if (n < kMaxProcedureWords) words[n++] = Word32(a.high);
    } else {
      words[n++] = one;
    }
  }
  return n;
}

std::int32_t RaiseSimpleEvent(SimpleEventRecord* record) {
  Application& app = Application::Get();
  // A busy runtime drops the event: no procedure runs and the caller gets 0.
  if (app.Busy()) return 0;
  EventTarget target =
      app.Windows().FindEventTarget(record->window_id, record->unit_id, record->event);
  if (!target.handler) return 0;
  Word words[5];
  // Clamped to 0 to 5, the size of both `arguments` and `words`.
  int count =
      record->argument_count < 0 ? 0 : (record->argument_count > 5 ? 5 : record->argument_count);
  for (int i = 0; i < count; ++i) words[i] = Word32(record->arguments[i]);
  ProcResult r = CallWithSource(record->window_id, target.unit_id, target.handler, words, count);
  if (r.has_value) {
    record->has_result = 1;
    record->result = static_cast<std::uint32_t>(r.value);
  }
  return 1;
}

std::int32_t RaiseTypedEvent(TypedEventRecord* record) {
  Application& app = Application::Get();
  if (app.Busy()) return 0;
  EventTarget target =
      app.Windows().FindEventTarget(record->window_id, record->unit_id, record->event);
  if (!target.handler) return 0;
  Word words[kMaxProcedureWords];
  // At most 12 typed arguments of at most two words each fill at most the 24 words of `words`.
  int count =
      record->argument_count < 0 ? 0 : (record->argument_count > 12 ? 12 : record->argument_count);
  int n = MarshalTypedArguments(record->arguments, count, words);
  ProcResult r = CallWithSource(record->window_id, target.unit_id, target.handler, words, n);
  if (r.has_value) {
    record->has_result = 1;
    record->result[0] = static_cast<std::uint32_t>(r.value);
    // The 64-bit result is stored as low and high halves, which Result() joins again.
    record->result[1] = static_cast<std::uint32_t>(r.value >> 32);
  }
  return 1;
}

}  // namespace nx
