#include "runtime/window/cursors.h"

#include <cstring>

namespace nx {
namespace {

const LPCSTR kSystemCursors[] = {
    IDC_ARROW,    IDC_CROSS,  IDC_IBEAM,       IDC_ICON,   IDC_SIZEALL,
    IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE,    IDC_SIZEWE, IDC_UPARROW,
    IDC_WAIT,     IDC_NO,     IDC_APPSTARTING, IDC_HELP,   IDC_HAND,
};

// A cursor from the bytes of a .cur file: its first image.
HCURSOR CursorFromFile(std::span<const std::uint8_t> file) {
  if (file.size() < 6 + 16) return nullptr;
  auto dword = [&](std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, file.data() + at, 4);
    return v;
  };
  std::uint16_t type = static_cast<std::uint16_t>(file[2] | (file[3] << 8));
  std::uint16_t count = static_cast<std::uint16_t>(file[4] | (file[5] << 8));
  if (type != 2 || count == 0) return nullptr;
  std::uint16_t hot_x = static_cast<std::uint16_t>(file[6 + 4] | (file[6 + 5] << 8));
  std::uint16_t hot_y = static_cast<std::uint16_t>(file[6 + 6] | (file[6 + 7] << 8));
  std::uint32_t length = dword(6 + 8), offset = dword(6 + 12);
  if (offset > file.size() || length > file.size() - offset || length < 40) return nullptr;
  // CreateIconFromResourceEx wants a cursor resource: the hot spot words, then the image.
  std::uint8_t* resource = new std::uint8_t[length + 4];
  std::memcpy(resource, &hot_x, 2);
  std::memcpy(resource + 2, &hot_y, 2);
  std::memcpy(resource + 4, file.data() + offset, length);
  HICON cursor =
      CreateIconFromResourceEx(resource, length + 4, FALSE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
  delete[] resource;
  return static_cast<HCURSOR>(cursor);
}

}  // namespace

HCURSOR MakeUnitCursor(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return nullptr;
  std::int32_t number;
  std::memcpy(&number, bytes.data(), 4);
  if (bytes.size() == 4) {
    if (number <= 0 || number > static_cast<std::int32_t>(std::size(kSystemCursors)))
      return nullptr;
    // A copy, so every unit owns and destroys its own cursor the same way.
    return CopyCursor(LoadCursorA(nullptr, kSystemCursors[number - 1]));
  }
  return CursorFromFile(number == -1 ? bytes.subspan(4) : bytes);
}

}  // namespace nx
