#include "tests/units/display/unit_test_helpers.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/core/gates.h"
#include "runtime/core/memory.h"
#include "runtime/core/message_loop.h"
#include "runtime/core/service.h"
#include "runtime/core/wnd.h"
#include "runtime/window/window_manager.h"

namespace nxtest {

bool LoadWindow(std::uint32_t window_id) {
  bool loaded = nx::WindowManager::Get().LoadWindow(window_id, nullptr, 0);
  FlushPainting();
  return loaded;
}

HWND HandleOf(std::uint32_t window_id, std::uint32_t unit_id) {
  auto* object =
      reinterpret_cast<nx::Wnd*>(nx::RuntimeService(nx::kSvcWindowObject, window_id, unit_id));
  return object ? object->Handle() : nullptr;
}

void ResetWindows() {
  nx::WindowManager::Get().DestroyAllWindows();
  PumpFor(30);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeout_ms) return false;
    nx::ProcessPendingMessages();
    Sleep(5);
  }
  return true;
}

void PumpFor(DWORD ms) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    nx::ProcessPendingMessages();
    Sleep(5);
  }
}

std::int32_t ReadInt(std::uint32_t unit, std::int32_t property, std::uint32_t window) {
  return static_cast<std::int32_t>(nx::Gates().ReadProperty(window, unit, property, -1));
}

std::string ReadText(std::uint32_t unit, std::int32_t property, std::int32_t member,
                     std::uint32_t window) {
  auto* text = reinterpret_cast<char*>(
      static_cast<nx::Word>(nx::Gates().ReadProperty(window, unit, property, member)));
  std::string copy = text ? text : "";
  nx::Gates().MemFree(text);
  return copy;
}

std::vector<std::uint8_t> ReadBytes(std::uint32_t unit, std::int32_t property,
                                    std::uint32_t window) {
  void* block = reinterpret_cast<void*>(
      static_cast<nx::Word>(nx::Gates().ReadProperty(window, unit, property, -1)));
  std::vector<std::uint8_t> bytes;
  if (block)
    bytes.assign(nx::ByteArrayData(block), nx::ByteArrayData(block) + nx::ByteArrayCount(block));
  nx::Gates().MemFree(block);
  return bytes;
}

void WriteInt(std::uint32_t unit, std::int32_t property, std::int32_t value, std::uint32_t window) {
  nx::Gates().WriteProperty(window, unit, property, -1,
                            static_cast<nx::Word>(static_cast<std::uint32_t>(value)), 0);
}

void WriteText(std::uint32_t unit, std::int32_t property, const std::string& text,
               std::uint32_t window) {
  nx::Gates().WriteProperty(window, unit, property, -1, reinterpret_cast<nx::Word>(text.c_str()),
                            0);
}

void WriteBytes(std::uint32_t unit, std::int32_t property, const std::vector<std::uint8_t>& bytes,
                std::uint32_t window) {
  void* block = nx::NewByteArray(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  nx::Gates().WriteProperty(window, unit, property, -1, reinterpret_cast<nx::Word>(block), 0);
  nx::Gates().MemFree(block);
}

void FlushPainting() {
  nx::ProcessPendingMessages();
  for (std::size_t i = 0; i < nx::WindowManager::Get().Map().Count(); ++i) {
    HWND window = nx::WindowManager::LiveHandle(*nx::WindowManager::Get().Map().At(i), 0);
    if (window && IsWindow(window))
      RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  nx::ProcessPendingMessages();
}

Snapshot::Snapshot(HWND unit) {
  FlushPainting();
  RECT client;
  GetClientRect(unit, &client);
  width_ = client.right;
  height_ = client.bottom;
  if (width_ <= 0 || height_ <= 0) return;
  // Read through the top-level window, so what lies above the unit counts as a user sees it.
  HWND top = GetAncestor(unit, GA_ROOT);
  POINT origin = {0, 0};
  MapWindowPoints(unit, top, &origin, 1);
  HDC source = GetDC(top);
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width_, height_, source, origin.x, origin.y, SRCCOPY);
  GdiFlush();
  const auto* p = static_cast<const std::uint32_t*>(bits);
  pixels_.assign(p, p + static_cast<std::size_t>(width_) * height_);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(top, source);
}

COLORREF Snapshot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  std::uint32_t p = pixels_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFF;
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int Snapshot::Count(COLORREF colour, RECT area, int tolerance) const {
  auto matches = [&](COLORREF c) {
    return std::abs(GetRValue(c) - GetRValue(colour)) <= tolerance &&
           std::abs(GetGValue(c) - GetGValue(colour)) <= tolerance &&
           std::abs(GetBValue(c) - GetBValue(colour)) <= tolerance;
  };
  int n = 0;
  for (int y = std::max(0L, area.top); y < std::min<LONG>(height_, area.bottom); ++y) {
    for (int x = std::max(0L, area.left); x < std::min<LONG>(width_, area.right); ++x)
      n += matches(At(x, y));
  }
  return n;
}

}  // namespace nxtest
