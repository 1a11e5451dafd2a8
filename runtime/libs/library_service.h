// The runtime service entry each library is handed at start-up. Library code reaches the
// runtime only through it: the runtime calls a library's notify function with code 1 and the
// entry, and with code 6 when the program ends.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/core/program_header.h"
#include "runtime/core/types.h"

namespace nx {

// A library's number: its position in the program's library table + 1.
enum LibraryNumber : int {
  kLibCore = 1,        // "系统核心支持库"
  kLibExtendedUi = 2,  // "扩展界面支持库一"
  kLibXpStyle = 3,     // "XP风格界面库"
  kLibOsUi = 4,        // "操作系统界面功能支持库"
  kLibArchive = 5,     // "压缩解压支持库"
  kLibAppApi = 6,      // "应用接口支持库"
};
inline constexpr int kLibraryCount = 6;

// Notify codes the runtime sends every library.
enum LibraryNotifyCode : std::int32_t {
  kNotifyServiceEntry = 1,  // a = the runtime service entry
  kNotifyProgramEnd = 6,    // the entry must not be used any more
};

class LibraryService {
 public:
  // The notify function's work: keeps the entry on code 1, forgets it on code 6.
  // Answers 1 for those codes, 0 for codes a library does not handle.
  std::int32_t Notify(std::int32_t code, Word a);

  // service(code, a, b). Before start-up and after the program's end there is no runtime to
  // ask; the answer is then 0 (no object, no block, no windows).
  Word Call(std::int32_t code, Word a = 0, Word b = 0) const;

  // A text value in a block of the runtime's memory manager (service 2024), owned by the
  // caller: null for the empty text, as every text result.
  char* NewText(std::string_view text) const;

  // A numeric value as int32 through the runtime's conversion (service 2001).
  std::int32_t ToInt32(const ArgSlot& numeric) const;

 private:
  RuntimeServiceFn entry_ = nullptr;
};

// The service link of library `number` (1 to kLibraryCount).
LibraryService& ServiceOf(int number);

// The notify function of library `kNumber`, for its library record.
template <int kNumber>
std::int32_t NX_STDCALL NotifyLibrary(std::int32_t code, Word a, Word /*b*/) {
  static_assert(kNumber >= 1 && kNumber <= kLibraryCount);
  return ServiceOf(kNumber).Notify(code, a);
}

}  // namespace nx
