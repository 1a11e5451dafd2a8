/*
 * Drives the runtime's windows inside the test process through WindowManager and the runtime's
 * message pump. Loading, unloading and resetting each end by pumping or painting, so the state
 * that tests read next has settled. The lookups go from a window id to its record, then to a
 * unit's position in that record, then to the live object at that position.
 */
#include "tests/support/live_windows.h"

#include <cstring>

#include "runtime/core/message_loop.h"
#include "runtime/core/service.h"
#include "runtime/core/wnd.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_manager.h"
#include "tests/support/event_recorder.h"

namespace nxtest {

bool LoadWindow(std::uint32_t window_id) {
  bool loaded = nx::WindowManager::Get().LoadWindow(window_id, nullptr, 0);
  FlushPainting();
  return loaded;
}

void UnloadWindow(std::uint32_t window_id) {
  if (HWND window = HandleOf(window_id, 0)) DestroyWindow(window);
  // Pumps for 60 ms so the messages sent by the destruction are handled before the caller looks.
  PumpFor(60);
}

void ResetWindows() {
  // Reactions stop first and recorded events are forgotten last. Nothing then reacts to the
  // destruction, and whatever it records is thrown away.
  ReactToEvents(nullptr);
  nx::WindowManager::Get().DestroyAllWindows();
  PumpFor(50);
  ForgetEvents();
}

HWND HandleOf(std::uint32_t window_id, std::uint32_t unit_id) {
  auto* object =
      reinterpret_cast<nx::Wnd*>(nx::RuntimeService(nx::kSvcWindowObject, window_id, unit_id));
  return object ? object->Handle() : nullptr;
}

void* LiveObjectOf(std::uint32_t window_id, std::uint32_t unit_id) {
  nx::WindowRecord* record = nx::WindowManager::Get().FindRecord(window_id);
  auto position = record ? nx::WindowManager::PositionOf(*record, unit_id) : std::nullopt;
  return position ? nx::WindowManager::LiveObject(*record, *position) : nullptr;
}

std::vector<std::uint8_t> CurrentBlock(std::uint32_t unit, std::uint32_t window) {
  nx::WindowManager& windows = nx::WindowManager::Get();
  nx::WindowRecord* record = windows.FindRecord(window);
  if (!record) return {};
  auto position = nx::WindowManager::PositionOf(*record, unit);
  if (!position) return {};
  auto item = record->units.UnitAt(*position);
  // The unit's type supplies its block getter through its interface table. A type without one
  // gives an empty result.
  auto get_block = nx::EntryOf<nx::GetBlockFn>(windows.TypeOf(item->type_id), nx::kIfGetBlock);
  nx::Wnd* object = nx::WindowManager::LiveObject(*record, *position);
  if (!get_block || !object) return {};
  HGLOBAL memory = get_block(object);
  if (!memory) return {};
  // The returned memory is copied and then freed here. If it cannot be locked, the result keeps
  // the memory's size but holds only zero bytes.
  std::vector<std::uint8_t> bytes(GlobalSize(memory));
  if (const void* p = GlobalLock(memory)) {
    std::memcpy(bytes.data(), p, bytes.size());
    GlobalUnlock(memory);
  }
  GlobalFree(memory);
  return bytes;
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  while (!done()) {
    // Unsigned subtraction keeps the elapsed time correct across a GetTickCount wrap. done is
    // checked before each round of pumping.
    if (GetTickCount() - start > timeout_ms) return false;
    nx::ProcessPendingMessages();
    Sleep(5);
  }
  return true;
}

void PumpFor(DWORD ms) {
  DWORD start = GetTickCount();
  // A do-while loop, so it pumps at least once even for 0 ms.
  do {
    nx::ProcessPendingMessages();
    Sleep(5);
  } while (GetTickCount() - start < ms);
}

void FlushPainting() {
  nx::ProcessPendingMessages();
  for (std::size_t i = 0; i < nx::WindowManager::Get().Map().Count(); ++i) {
    HWND window = nx::WindowManager::LiveHandle(*nx::WindowManager::Get().Map().At(i), 0);
    if (window && IsWindow(window)) {
      // RDW_UPDATENOW sends pending paint messages at once, for the window and each of its
      // children. Pumping before and after handles what painting posts.
      RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
  }
  nx::ProcessPendingMessages();
}

}  // namespace nxtest
