/*
 * Carries out the test helpers over the live runtime: window loads and resets go through the
 * window manager, and property reads and writes go through the gates with member -1 unless one is
 * given. Waiting works by polling the runtime's pending messages every 5 ms. Text and byte arrays
 * read back arrive as runtime blocks, which are copied into standard containers and then handed to
 * MemFree. Byte arrays to be written are wrapped in runtime blocks that are freed after the write.
 * Painting is forced on each live window so that a later screen capture sees finished pixels.
 */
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
  // The load gets a null pointer and 0 as its last two arguments. Its result is kept first because
  // painting is flushed whether or not the load succeeded.
  bool loaded = nx::WindowManager::Get().LoadWindow(window_id, nullptr, 0);
  FlushPainting();
  return loaded;
}

HWND HandleOf(std::uint32_t window_id, std::uint32_t unit_id) {
  // The window object service takes the window and unit ids. A zero result means no object, which
  // gives a null handle instead of a dereference.
  auto* object =
      reinterpret_cast<nx::Wnd*>(nx::RuntimeService(nx::kSvcWindowObject, window_id, unit_id));
  return object ? object->Handle() : nullptr;
}

void ResetWindows() {
  nx::WindowManager::Get().DestroyAllWindows();
  // Pumping for 30 ms afterwards lets the destroyed windows' messages run out before the next test
  // loads its own.
  PumpFor(30);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  while (!done()) {
    // done is checked before the timeout, so a condition that already holds returns true at once.
    // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap.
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
  // Member -1 addresses the property as a whole. The returned word is cut to its low 32 bits.
  return static_cast<std::int32_t>(nx::Gates().ReadProperty(window, unit, property, -1));
}

std::string ReadText(std::uint32_t unit, std::int32_t property, std::int32_t member,
                     std::uint32_t window) {
  auto* text = reinterpret_cast<char*>(
      static_cast<nx::Word>(nx::Gates().ReadProperty(window, unit, property, member)));
  // The gate hands back a runtime block that is copied before MemFree, and a null result reads as
  // an empty string.
  std::string copy = text ? text : "";
  nx::Gates().MemFree(text);
  return copy;
}

std::vector<std::uint8_t> ReadBytes(std::uint32_t unit, std::int32_t property,
                                    std::uint32_t window) {
  void* block = reinterpret_cast<void*>(
      static_cast<nx::Word>(nx::Gates().ReadProperty(window, unit, property, -1)));
  std::vector<std::uint8_t> bytes;
  // Start and count come from the block itself, and a null block leaves the vector empty.
  if (block)
    bytes.assign(nx::ByteArrayData(block), nx::ByteArrayData(block) + nx::ByteArrayCount(block));
  nx::Gates().MemFree(block);
  return bytes;
}

void WriteInt(std::uint32_t unit, std::int32_t property, std::int32_t value, std::uint32_t window) {
  // Going through uint32_t zero-extends the value, so -1 becomes 0xFFFFFFFF in the word rather
  // than a sign-extended value if Word is wider.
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
  // The gate takes a runtime block, so the vector is wrapped in a byte array, and that array is
  // freed straight after the write.
  void* block = nx::NewByteArray(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  nx::Gates().WriteProperty(window, unit, property, -1, reinterpret_cast<nx::Word>(block), 0);
  nx::Gates().MemFree(block);
}

void FlushPainting() {
  nx::ProcessPendingMessages();
  for (std::size_t i = 0; i < nx::WindowManager::Get().Map().Count(); ++i) {
    // Each entry of the manager's map is asked for its live handle, and entries whose window no
    // longer exists fail the IsWindow check and are skipped.
    HWND window = nx::WindowManager::LiveHandle(*nx::WindowManager::Get().Map().At(i), 0);
    if (window && IsWindow(window))
      RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  // A second pass runs the messages that the forced redraws posted.
  nx::ProcessPendingMessages();
}

}  // namespace nxtest
