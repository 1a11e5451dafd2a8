#include "runtime/units/archive_unit.h"

#include <windows.h>

#include "runtime/core/handles.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/unit_object.h"

namespace nx {

extern const std::array<PropertyDescriptor, kArchivePropertyCount> kArchiveProperties =
    UnitPropertyTable();

namespace {

constexpr char kArchiveClass[] = "_EL_Zip";
constexpr COLORREF kArchiveFace = 0xC8D0D4;
constexpr int kArchiveBitmap = 104;  // the unit's design-time symbol, when the program has one

class ArchiveUnit final : public UnitObject {
 public:
  using UnitObject::UnitObject;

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
    if (BrushHandle face{CreateSolidBrush(kArchiveFace)}) FillRect(dc, &client, face.get());
    if (BitmapHandle symbol{
            LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kArchiveBitmap))}) {
      BITMAP info = {};
      GetObjectA(symbol.get(), sizeof info, &info);
      MemoryDc memory(dc);
      if (memory) {
        ScopedSelect selection(memory.get(), symbol.get());
        BitBlt(dc, (client.right - info.bmWidth) / 2, (client.bottom - info.bmHeight) / 2,
               info.bmWidth, info.bmHeight, memory.get(), 0, 0, SRCCOPY);
      }
    }
  }
};

Wnd* CreateArchiveUnit(const std::uint8_t* /*block*/, std::int32_t /*length*/, DWORD style,
                       HWND parent, UINT control_id, HMENU /*menu*/, int left, int top, int width,
                       int height, std::uint32_t window_id, std::uint32_t unit_id,
                       std::uint32_t /*flag1*/, std::uint32_t /*flag2*/) {
  Wnd::RegisterWndClass(kArchiveClass, CS_DBLCLKS, nullptr, nullptr);
  auto* unit = new ArchiveUnit(window_id, unit_id);
  if (!unit->Create(0, kArchiveClass, nullptr, style | WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, left,
                    top, width, height, parent,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control_id)))) {
    delete unit;
    return nullptr;
  }
  return unit;
}

// The unit has no own properties: setting changes nothing, reading gives nothing.
std::int32_t SetArchiveProperty(Wnd* /*unit*/, std::int32_t /*index*/, const UnitValue& /*value*/) {
  return 0;
}

std::int32_t GetArchiveProperty(Wnd* /*unit*/, std::int32_t /*index*/, UnitValue* out) {
  if (out) *out = {};
  return 0;
}

HGLOBAL GetArchiveBlock(Wnd* /*unit*/) {
  return nullptr;
}  // no per-type block

}  // namespace

void* ArchiveUnitInterface(std::int32_t code) {
  switch (code) {
    case kIfCreate:
      return reinterpret_cast<void*>(&CreateArchiveUnit);
    case kIfSetProperty:
      return reinterpret_cast<void*>(&SetArchiveProperty);
    case kIfGetBlock:
      return reinterpret_cast<void*>(&GetArchiveBlock);
    case kIfGetProperty:
      return reinterpret_cast<void*>(&GetArchiveProperty);
    default:
      return nullptr;
  }
}

}  // namespace nx
