#include "runtime/core/helpers.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "runtime/core/application.h"
#include "runtime/core/memory.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/wide_text.h"

namespace nx {
namespace {

void CloseSearch(Word* handle) {
  if (*handle) {
    FindClose(reinterpret_cast<HANDLE>(*handle));
    *handle = 0;
  }
}

bool Admitted(const WIN32_FIND_DATAW& data, std::uint32_t attributes) {
  if (std::wcscmp(data.cFileName, L".") == 0 || std::wcscmp(data.cFileName, L"..") == 0)
    return false;
  constexpr DWORD kSelective =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  return (data.dwFileAttributes & kSelective & ~attributes) == 0;
}

}  // namespace

char* FindFileHelper(const char* pattern, std::uint32_t attributes, Word* handle) {
  WIN32_FIND_DATAW data;
  bool found;
  if (pattern && *pattern) {
    CloseSearch(handle);
    HANDLE h = FindFirstFileW(Wide(pattern).c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    *handle = reinterpret_cast<Word>(h);
    found = true;
  } else {
    if (!*handle) return nullptr;
    found = FindNextFileW(reinterpret_cast<HANDLE>(*handle), &data) != 0;
  }
  while (found && !Admitted(data, attributes)) {
    found = FindNextFileW(reinterpret_cast<HANDLE>(*handle), &data) != 0;
  }
  if (!found) {
    CloseSearch(handle);
    return nullptr;
  }
  return NewText(Narrow(data.cFileName));
}

void MakeArrayWritable(std::int32_t element_size, void** variable) {
  const Application& app = Application::Get();
  if (!*variable || !app.InConstants(*variable)) return;
  // The block's header says how big it is, but the header is data: only what lies inside the
  // constant segment is read, and a size that runs past the segment's end is copied as far as
  // the segment goes, the rest of the new block zeroed.
  const auto* from = static_cast<const std::uint8_t*>(*variable);
  const auto available = static_cast<std::uint64_t>(app.ConstantsEnd() - from);
  auto word_at = [&](std::uint64_t offset) -> std::int64_t {
    if (offset + 4 > available) return 0;
    std::int32_t v;
    std::memcpy(&v, from + offset, sizeof v);
    return v;
  };
  std::int64_t dimensions = std::max<std::int64_t>(word_at(0), 0);
  std::uint64_t header = 4 * (1 + static_cast<std::uint64_t>(dimensions));
  // Sizes are multiplied in 64 bits and capped: anything above the largest block is refused
  // by the allocation below as it would be for any other size.
  constexpr std::uint64_t kLargest = 0x7FFFFFFF;
  std::uint64_t elements = dimensions > 0 ? 1 : 0;
  for (std::int64_t d = 0; d < dimensions && header <= kLargest && elements != 0; ++d) {
    std::int64_t size = word_at(4 * (1 + static_cast<std::uint64_t>(d)));
    // Both factors are at most 2^31, so the product fits before it is capped.
    elements = size <= 0 ? 0
                         : std::min<std::uint64_t>(elements * static_cast<std::uint64_t>(size),
                                                   kLargest + 1);
  }
  std::uint64_t per_element = element_size > 0 ? static_cast<std::uint64_t>(element_size) : 0;
  std::uint64_t bytes = header;
  if (per_element != 0 && elements > (kLargest + 1) / per_element) {
    bytes = kLargest + 1;
  } else {
    bytes += elements * per_element;
  }
  if (bytes > kLargest) {
    // Larger than any block can be: the same report as any other failed allocation, naming the
    // largest size the message can show.
    char message[64];
    std::snprintf(message, sizeof message, kMsgAllocFailed, static_cast<int>(kLargest));
    ReportRuntimeError(message, 0);
  }
  auto* copy = static_cast<std::uint8_t*>(MemAlloc(static_cast<std::int32_t>(bytes)));
  std::uint64_t inside = std::min(bytes, available);
  std::memcpy(copy, from, static_cast<std::size_t>(inside));
  std::memset(copy + inside, 0, static_cast<std::size_t>(bytes - inside));
  *variable = copy;
}

std::uint64_t CallHelper(std::int32_t number, Word a, Word b, Word c, Word d, Word e, Word f) {
  Application& app = Application::Get();
  switch (number) {
    case 0:
      return reinterpret_cast<Word>(FindFileHelper(reinterpret_cast<const char*>(a),
                                                   static_cast<std::uint32_t>(b),
                                                   reinterpret_cast<Word*>(d)));
    case 1: {
      Word handle = a;
      CloseSearch(&handle);
      return 0;
    }
    case 2:
      MakeArrayWritable(static_cast<std::int32_t>(a), reinterpret_cast<void**>(b));
      return 0;
    case 3:
      app.RegisterExitProcedure(reinterpret_cast<ExitProcedure>(a));
      return 0;
    case 4: {
      // The object is a unit or window value: low = window id, high = unit id.
      auto* object = reinterpret_cast<const ArgSlot*>(b);
      return app.Windows().ReadProperty(static_cast<std::uint32_t>(object->low), object->high,
                                        static_cast<std::int32_t>(c), static_cast<std::int32_t>(d));
    }
    case 5: {
      auto* object = reinterpret_cast<const ArgSlot*>(b);
      app.Windows().WriteProperty(static_cast<std::uint32_t>(object->low), object->high,
                                  static_cast<std::int32_t>(c), static_cast<std::int32_t>(d), e,
                                  static_cast<std::uint32_t>(f));
      return 0;
    }
    case 6:
      app.Initialize();
      return 0;
    default:
      return 0;
  }
}

}  // namespace nx
