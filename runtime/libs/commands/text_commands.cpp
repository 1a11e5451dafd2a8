// CmdFindText and CmdBlankText.
#include <cstring>
#include <optional>

#include "runtime/core/service.h"
#include "runtime/libs/arguments.h"
#include "runtime/libs/commands/core_commands.h"
#include "runtime/core/dbcs_text.h"
#include "runtime/libs/library_service.h"

namespace nx {

void CmdFindText(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  const ArgSlot& start = ArgAt(count, args, 2);
  const ArgSlot& ignore_case = ArgAt(count, args, 3);
  std::optional<std::int32_t> first;
  if (start.Given()) first = start.AsInt();
  // Only exactly 1 asks for a search without case; other true values do not.
  bool fold = static_cast<std::uint32_t>(ignore_case.low) == 1;
  std::int32_t position = FindTextPosition(TextOrEmpty(ArgAt(count, args, 0)),
                                           TextOrEmpty(ArgAt(count, args, 1)), first, fold);
  result->low = static_cast<std::uint32_t>(position);
  result->kind = kKindInt;
}

void CmdBlankText(ArgSlot* result, std::int32_t count, ArgSlot* args) {
  result->kind = kKindText;
  std::int32_t n = ArgAt(count, args, 0).AsInt();
  if (n < 1) return;  // the empty text
  // +1 for the terminator, counted without wrapping: 0x7FFFFFFF spaces need 2^31 bytes, which
  // the runtime's allocation refuses and reports itself, with that count.
  const std::uint64_t size = static_cast<std::uint64_t>(n) + 1;
  auto* text =
      reinterpret_cast<char*>(ServiceOf(kLibCore).Call(kSvcAllocate, static_cast<Word>(size), 0));
  if (!text) return;
  std::memset(text, ' ', static_cast<std::size_t>(n));
  text[n] = 0;
  result->low = reinterpret_cast<Word>(text);
}

}  // namespace nx
