// The window object: the live top-level window of a window item, with the window's own
// properties and its lifecycle (creation styles, painting, close, destroy, activation, focus)
// and the message pre-filter that turns user input into events.
// Where each part lives:
//   window_object.cpp   creation, the window procedure and the lifecycle
//   window_type.cpp     the window item's own properties (GetOwn, SetOwn, AfterSet)
//   message_filter.cpp  PreTranslateMessage, HandleKey and OpenHelp: input becoming events
#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/core/handles.h"
#include "runtime/core/wnd.h"
#include "runtime/picture/picture.h"
#include "runtime/window/window_manager.h"
#include "runtime/window/window_map.h"
#include "runtime/window/window_messages.h"
#include "runtime/window/window_properties.h"

namespace nx {

struct UnitValue;

class WindowObject final : public Wnd {
 public:
  // The window type's create function (its entry point has read the per-type block): works
  // out styles, owner and position, and creates the window.
  static WindowObject* CreateFromBlock(WindowProperties properties, DWORD style, HWND owner,
                                       HMENU menu, int left, int top, int width, int height,
                                       std::uint32_t window_id, std::uint32_t item_id,
                                       bool embedded);

  std::uint32_t WindowId() const { return window_id_; }
  bool Embedded() const { return embedded_; }
  WindowProperties& Properties() { return properties_; }
  const WindowProperties& Properties() const { return properties_; }
  WindowRecord* Record() const;

  std::int32_t load_option = 0;
  bool loaded = false;
  AcceleratorTable accelerators;

  // Shows the window the way a load or a visible := true does. False when an event procedure
  // destroyed the window meanwhile: this object is then gone too and must not be touched.
  bool ShowAsLoaded();
  // Modal mode: disables every other live top-level window of the program, keeping their
  // enabled state; EndModal gives it back.
  void BeginModal();
  void EndModal();
  bool Modal() const { return modal_; }

  // Property side effects (the window type's set function calls these after storing).
  void ApplyCaptionStyles();
  void ApplyBorderStyle();
  void ApplyIcons();
  void ApplyShape();
  void ApplyCloseAllowed();
  void ApplyTopmost();
  void ApplyStartPosition();
  void DropBackgroundPicture();
  // The window type's property side effects and its own start position (window_type.cpp).
  std::int32_t AfterSet(std::int32_t property, bool changed);
  std::int32_t SetOwn(std::int32_t property, const UnitValue& value);
  std::int32_t GetOwn(std::int32_t property, UnitValue* out);

  bool PreTranslateMessage(MSG* msg) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnFinalMessage() override;

 private:
  WindowObject(std::uint32_t window_id, bool embedded, WindowProperties properties);
  ~WindowObject() override;

  // Raises one of the window's own events; returns true with the result when a procedure ran
  // and gave a value.
  bool RaiseWindowEvent(std::int32_t event, std::uint32_t* result = nullptr,
                        std::initializer_list<std::uint32_t> args = {});
  bool StillAlive() const;

  void OnPaint();
  LRESULT OnClose();
  void OnDestroy();
  LRESULT OnActivate(WPARAM wp, LPARAM lp);
  void OnSetFocus();
  bool OnSetCursor(HWND hwnd, UINT hit_test);
  void OnMenuCommand(UINT id);
  // The dialog keys of the pre-filter; true when the key was handled.
  bool HandleKey(WindowRecord& record, MSG* msg);
  bool OpenHelp();

  std::uint32_t window_id_;
  bool embedded_;
  WindowProperties properties_;
  bool modal_ = false;
  std::vector<std::pair<HWND, bool>> disabled_windows_;
  bool first_activation_done_ = false;
  HWND remembered_focus_ = nullptr;
  // The icons made from the window's icon bytes. WM_SETICON does not hand them to the window,
  // so they stay this object's and are destroyed after the window stopped showing them.
  IconHandle own_icon_big_;
  IconHandle own_icon_small_;
  HRGN shape_region_ = nullptr;  // given to the window, which frees it: not owned here
  bool help_opened_ = false;
  bool docking_enabled_ = false;
  int activation_guard_ = 0;
  PictureOwner background_;  // decoded once from the background picture bytes
};

// The window object of a record's window item, or null when it is not loaded.
inline WindowObject* LiveWindowOf(const WindowRecord& record) {
  return static_cast<WindowObject*>(WindowManager::LiveObject(record, 0));
}

}  // namespace nx
