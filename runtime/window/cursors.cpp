#include "runtime/window/cursors.h"

#include <cstring>
#include <utility>
#include <vector>

#include "runtime/core/handles.h"
#include "runtime/core/wnd.h"
#include "runtime/picture/byte_source.h"
#include "runtime/picture/icon_directory.h"

namespace nx {
namespace {

const LPCSTR kSystemCursors[] = {
    IDC_ARROW,    IDC_CROSS,  IDC_IBEAM,       IDC_ICON,   IDC_SIZEALL,
    IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE,    IDC_SIZEWE, IDC_UPARROW,
    IDC_WAIT,     IDC_NO,     IDC_APPSTARTING, IDC_HELP,   IDC_HAND,
};

// An image shorter than its BITMAPINFOHEADER is no cursor.
constexpr std::uint32_t kCursorImageMinBytes = 40;

// A cursor from the bytes of a .cur file: its first image, found by the picture module's
// directory walk.
HCURSOR CursorFromFile(std::span<const std::uint8_t> file) {
  MemorySource source(file.data(), file.size());
  IconImage image;
  if (!ReadIconImage(source, &image, DecodeLimits{}, IconEntryChoice::kFirst) ||
      image.kind != kPictureCursor || image.size < kCursorImageMinBytes) {
    return nullptr;
  }
  // CreateIconFromResourceEx wants a cursor resource: the hot spot words, then the image.
  std::vector<std::uint8_t> resource(image.size + 4);
  std::memcpy(resource.data(), &image.hot_x, 2);
  std::memcpy(resource.data() + 2, &image.hot_y, 2);
  std::memcpy(resource.data() + 4, image.bytes.get(), image.size);
  HICON cursor = CreateIconFromResourceEx(resource.data(), static_cast<DWORD>(resource.size()),
                                          FALSE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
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
    return CopyCursor(SystemCursor(kSystemCursors[number - 1]));
  }
  return CursorFromFile(number == -1 ? bytes.subspan(4) : bytes);
}

void ReplaceUnitCursor(void*& slot, HCURSOR cursor) {
  CursorHandle replaced(static_cast<HCURSOR>(std::exchange(slot, cursor)));
}

}  // namespace nx
