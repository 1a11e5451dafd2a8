/*
 * Holds one runtime service entry per library and routes every call into the runtime through it.
 * Before the service-entry notice and after the end-of-program notice, each call answers 0, so
 * NewText then yields null. The per-library links live in one static array.
 */
#include "runtime/libs/library_service.h"

#include <cstring>

#include "runtime/core/service.h"

namespace nx {

std::int32_t LibraryService::Notify(std::int32_t code, Word a) {
  switch (code) {
    case kNotifyServiceEntry:
      entry_ = reinterpret_cast<RuntimeServiceFn>(a);
      return 1;
    case kNotifyProgramEnd:
      entry_ = nullptr;
      return 1;
    default:
      return 0;
  }
}

Word LibraryService::Call(std::int32_t code, Word a, Word b) const {
  return entry_ ? entry_(code, a, b) : 0;
}

char* LibraryService::NewText(std::string_view text) const {
  if (text.empty()) return nullptr;
  // b = 0: the runtime reports an allocation failure itself and ends the program.
  auto* block = reinterpret_cast<char*>(Call(kSvcAllocate, static_cast<Word>(text.size() + 1), 0));
  if (!block) return nullptr;
  std::memcpy(block, text.data(), text.size());
  block[text.size()] = 0;
  return block;
}

std::int32_t LibraryService::ToInt32(const ArgSlot& numeric) const {
  return static_cast<std::int32_t>(Call(kSvcToInt32, reinterpret_cast<Word>(&numeric), 0));
}

LibraryService& ServiceOf(int number) {
  static LibraryService services[kLibraryCount];
  // Library number 1 is element 0, and number kLibraryCount is the last element.
  return services[number - 1];
}

}  // namespace nx
