// Calling a declared operating-system function with a list of words.
#include "runtime/core/declared_functions.h"
#include "runtime/core/runtime_error.h"

#if defined(__i386__)
// In stdcall_i686.S: pushes the words, calls, and reports how far the stack pointer ended up
// from where it was before the pushes (0 when the callee removed exactly its arguments).
extern "C" nx::Word nx_call_stdcall(nx::Word entry, std::int32_t count, const nx::Word* args,
                                    std::int32_t* stack_difference);
#endif

namespace nx {

#if defined(__i386__)

Word CallDeclaredFunction(Word entry, std::int32_t count, const Word* args) {
  std::int32_t difference = 0;
  Word result = nx_call_stdcall(entry, count, args, &difference);
  if (difference != 0) RaiseRuntimeError(6);
  return result;
}

#else

// The 64-bit Windows convention has the caller remove the arguments, so there is no stack
// position to check: a wrong argument count cannot unbalance the stack. Integer and pointer
// arguments only (floating-point arguments would travel in XMM registers).
Word CallDeclaredFunction(Word entry, std::int32_t count, const Word* args) {
  constexpr int kMax = 16;
  if (count < 0 || count > kMax) RaiseRuntimeError(6);
  Word w[kMax] = {};
  for (int i = 0; i < count; ++i) w[i] = args[i];
  using Fn = Word (*)(Word, Word, Word, Word, Word, Word, Word, Word, Word, Word, Word, Word, Word,
                      Word, Word, Word);
  // Extra arguments beyond what the callee declares are harmless in this convention.
  return reinterpret_cast<Fn>(entry)(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9],
                                     w[10], w[11], w[12], w[13], w[14], w[15]);
}

#endif

}  // namespace nx
