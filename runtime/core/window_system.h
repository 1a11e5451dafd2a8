// What the runtime core needs from the window system. The core owns start-up, the message
// loop and shutdown; everything about windows and units is asked of the installed
// WindowSystem. Until one is installed a program has no windows at all.
#pragma once

#include <windows.h>

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

// Where an event goes: the procedure bound to it, and the unit that is its source.
struct EventTarget {
  Word handler;           // entry address of the event procedure, 0 when none is bound
  std::uint32_t unit_id;  // the unit id recorded as the current event source
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Reads the template segment into the window map; handler offsets must name one of the
  // `entry_count` slots of the entry table at `code_base`. False on malformed data.
  virtual bool LoadWindowMap(const void* data, std::uint32_t length, Word code_base,
                             std::uint32_t entry_count) = 0;
  // Creates (and, when its template says so, shows) a window. False when the id is unknown or
  // creation fails. owner is a window object or null.
  virtual bool LoadWindow(std::uint32_t window_id, void* owner, std::int32_t mode) = 0;
  virtual bool AnyWindowAlive() = 0;
  virtual void DestroyAllWindows() = 0;
  // Releases cached icons, cursors and other objects shared by all windows.
  virtual void ReleaseSharedResources() = 0;

  // Loaded windows, by index (idle pass, service codes 2032 and 2033).
  virtual std::int32_t LoadedWindowCount() = 0;
  virtual HWND LoadedWindowHandle(std::int32_t index) = 0;
  virtual std::uint32_t LoadedWindowId(std::int32_t index) = 0;

  // The message pre-filter, run for every message before it is dispatched. True consumes it.
  virtual bool PreTranslateMessage(MSG* msg) = 0;

  // Service codes that need windows.
  // 2006: the live window object (an nx::Wnd) of a window or unit, or null.
  virtual void* FindWindowObject(std::uint32_t window_id, std::uint32_t unit_id) = 0;
  virtual std::uint32_t UnitTypeId(std::uint32_t window_id, std::uint32_t unit_id) = 0;  // 2022
  virtual void WindowDestroyed(std::uint32_t window_id, std::uint32_t unit_id) = 0;      // 2000
  // Any other code the window system answers (1000, ...). False when it does not know it.
  virtual bool Service(std::int32_t code, Word a, Word b, Word* result) = 0;

  // Finds the procedure for an event; reports the run-time errors for an unknown window, unit
  // or a unit type that cannot raise events (and does not return then).
  virtual EventTarget FindEventTarget(std::uint32_t window_id, std::uint32_t unit_id,
                                      std::int32_t event) = 0;

  // The property gates.
  virtual std::uint64_t ReadProperty(std::uint32_t window_id, std::uint32_t unit_id,
                                     std::int32_t property, std::int32_t member) = 0;
  virtual void WriteProperty(std::uint32_t window_id, std::uint32_t unit_id, std::int32_t property,
                             std::int32_t member, Word low, std::uint32_t high) = 0;
};

// The window system of a program with no windows: loading fails, nothing is alive.
WindowSystem& NoWindows();

}  // namespace nx
