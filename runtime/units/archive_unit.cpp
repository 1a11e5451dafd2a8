/*
 * Gives the archive unit a bordered child window of its own class that paints a face-coloured fill
 * and, when the program has bitmap resource kArchiveBitmap, that bitmap centred; every other
 * message goes to Default. The unit keeps an empty block, and each read of an own property gives
 * an emptied value and 0. ArchiveUnitInterface hands the class and its empty field table to
 * UnitInterface, which answers the request codes.
 */
#include "runtime/units/archive_unit.h"

#include <windows.h>

#include "runtime/core/handles.h"
#include "runtime/window/unit_entry_points.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/unit_object.h"

namespace nx {

namespace {

constexpr char kArchiveClass[] = "_EL_Zip";
constexpr COLORREF kArchiveFace = 0xC8D0D4;
constexpr int kArchiveBitmap = 104;  // the unit's design-time symbol, when the program has one

class ArchiveUnit final : public UnitObject {
 public:
  ArchiveUnit(std::uint32_t window_id, std::uint32_t unit_id, ArchiveBlock /*block*/)
      : UnitObject(window_id, unit_id) {}

  bool Create(DWORD style, HWND parent, UINT id, int left, int top, int width, int height) {
    // Registration comes before Wnd::Create because that call names this class.
    RegisterWndClass(kArchiveClass, CS_DBLCLKS, nullptr, nullptr);
    return Wnd::Create(0, kArchiveClass, nullptr, style | WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER,
                       left, top, width, height, parent,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) != nullptr;
  }

  ArchiveBlock& Properties() { return block_; }

  // The unit has no own properties: setting changes nothing (the template answers 0), reading
  // gives nothing and an emptied value.
  std::int32_t GetOwn(std::int32_t /*property*/, UnitValue* out) {
    if (out) *out = {};
    return 0;
  }

 protected:
  LRESULT UnitProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_PAINT) {
      Paint();
      return 0;
    }
    return Default(msg, wp, lp);
  }

 private:
  void Paint() {
    PaintDc paint(hwnd_);
    HDC dc = paint.get();
    RECT client;
    GetClientRect(hwnd_, &client);
    // If the brush cannot be made, the fill is skipped and only the bitmap, if any, is drawn.
    if (BrushHandle face{CreateSolidBrush(kArchiveFace)}) FillRect(dc, &client, face.get());
    if (BitmapHandle symbol{
            LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kArchiveBitmap))}) {
      BITMAP info = {};
      // Only the size is read, to centre the bitmap.
      GetObjectW(symbol.get(), sizeof info, &info);
      MemoryDc memory(dc);
      // Without a memory DC the bitmap is skipped and the fill stays.
      if (memory) {
        ScopedSelect selection(memory.get(), symbol.get());
        // A 32x32 bitmap in a 100x60 client goes to (34, 14); a bitmap larger than the client gets
        // negative origins and is clipped on both sides.
        BitBlt(dc, (client.right - info.bmWidth) / 2, (client.bottom - info.bmHeight) / 2,
               info.bmWidth, info.bmHeight, memory.get(), 0, 0, SRCCOPY);
      }
    }
  }

  ArchiveBlock block_;
};

}  // namespace

void* ArchiveUnitInterface(std::int32_t code) {
  return UnitInterface<ArchiveUnit, kArchiveFields>(code);
}

}  // namespace nx
