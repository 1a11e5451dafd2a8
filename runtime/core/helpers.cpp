#include "runtime/core/helpers.h"

#include <windows.h>

#include <cstring>

#include "runtime/core/application.h"
#include "runtime/core/memory.h"

namespace nx {
namespace {

void CloseSearch(Word* handle) {
  if (*handle) {
    FindClose(reinterpret_cast<HANDLE>(*handle));
    *handle = 0;
  }
}

bool Admitted(const WIN32_FIND_DATAA& data, std::uint32_t attributes) {
  if (std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0) return false;
  constexpr DWORD kSelective =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  return (data.dwFileAttributes & kSelective & ~attributes) == 0;
}

}  // namespace

char* FindFileHelper(const char* pattern, std::uint32_t attributes, Word* handle) {
  WIN32_FIND_DATAA data;
  bool found;
  if (pattern && *pattern) {
    CloseSearch(handle);
    HANDLE h = FindFirstFileA(pattern, &data);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    *handle = reinterpret_cast<Word>(h);
    found = true;
  } else {
    if (!*handle) return nullptr;
    found = FindNextFileA(reinterpret_cast<HANDLE>(*handle), &data) != 0;
  }
  while (found && !Admitted(data, attributes)) {
    found = FindNextFileA(reinterpret_cast<HANDLE>(*handle), &data) != 0;
  }
  if (!found) {
    CloseSearch(handle);
    return nullptr;
  }
  return NewText(data.cFileName);
}

void MakeArrayWritable(std::int32_t element_size, void** variable) {
  if (!*variable || !Application::Get().InConstants(*variable)) return;
  ArrayView view{static_cast<const std::int32_t*>(*variable)};
  std::size_t bytes =
      view.HeaderBytes() + static_cast<std::size_t>(view.ElementCount()) * element_size;
  void* copy = MemAlloc(static_cast<std::int32_t>(bytes));
  std::memcpy(copy, *variable, bytes);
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
