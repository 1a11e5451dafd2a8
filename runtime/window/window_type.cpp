#include "runtime/window/window_type.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/window/unit_interface.h"
#include "runtime/window/window_object.h"

namespace nx {
namespace {

enum WindowProperty : std::int32_t {  // index - 8
  kTitle = 0,
  kBorderStyle,
  kBackColour,
  kPicture,
  kPictureLayout,
  kSound,
  kSoundMode,
  kControlBox,
  kMaximizeBox,
  kMinimizeBox,
  kStartPosition,
  kCloseAllowed,
  kIcon,
  kEnterMovesFocus,
  kEscCloses,
  kF1OpensHelp,
  kHelpFile,
  kHelpTopic,
  kShowInTaskbar,
  kDragAnywhere,
  kShape,
  kAlwaysOnTop,
  kKeepTitleActive,
  kClassName,
};

constexpr PropertyDescriptor Prop(std::uint32_t kind) {
  return {nullptr, nullptr, nullptr, kind, 0};
}

}  // namespace

extern const PropertyDescriptor kWindowProperties[kWindowPropertyCount] = {
    // common: left, top, width, height, tag, visible, disabled, mouse pointer
    Prop(1001),
    Prop(1001),
    Prop(1001),
    Prop(1001),
    Prop(1005),
    Prop(1003),
    Prop(1003),
    Prop(1011),
    // 8 title .. 31 class name
    Prop(1005),
    Prop(1006),
    Prop(1017),
    Prop(1009),
    Prop(1006),
    Prop(1012),
    Prop(1006),
    Prop(1003),
    Prop(1003),
    Prop(1003),
    Prop(1006),
    Prop(1003),
    Prop(1010),
    Prop(1003),
    Prop(1003),
    Prop(1003),
    Prop(1016),
    Prop(1001),
    Prop(1003),
    Prop(1003),
    Prop(1006),
    Prop(1003),
    Prop(1003),
    Prop(1005),
};

namespace {

WindowObject* AsWindow(Wnd* unit) {
  return static_cast<WindowObject*>(unit);
}

Wnd* CreateWindowItem(const std::uint8_t* block, std::int32_t length, DWORD style, HWND owner,
                      UINT /*id*/, HMENU menu, int left, int top, int width, int height,
                      std::uint32_t window_id, std::uint32_t item_id, std::uint32_t /*flag1*/,
                      std::uint32_t embedded) {
  return WindowObject::Create(block, length, style, owner, menu, left, top, width, height,
                              window_id, item_id, embedded != 0);
}

std::vector<std::uint8_t> Bytes(const UnitValue& v) {
  return v.data && v.length > 0 ? std::vector<std::uint8_t>(v.data, v.data + v.length)
                                : std::vector<std::uint8_t>{};
}

std::int32_t SetWindowProperty(Wnd* unit, std::int32_t index, const UnitValue& value) {
  WindowObject* window = AsWindow(unit);
  WindowProperties& p = window->Properties();
  HWND hwnd = window->Handle();
  auto n = static_cast<std::int32_t>(value.number);
  switch (index) {
    case kTitle:
      p.title = value.text ? value.text : "";
      SetWindowTextA(hwnd, p.title.c_str());
      window->ApplyCaptionStyles();
      break;
    case kBorderStyle:
      p.border_style = std::clamp(n, 0, 6);
      window->ApplyBorderStyle();
      break;
    case kBackColour:
      p.background_colour = static_cast<std::uint32_t>(value.number);
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case kPicture:
      p.background_picture = Bytes(value);
      window->DropBackgroundPicture();
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case kPictureLayout:
      p.picture_layout = std::clamp(n, 0, 3);
      if (!p.background_picture.empty()) InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case kSound:
      p.background_sound = Bytes(value);  // kept; this runtime plays no background sound
      break;
    case kSoundMode:
      p.sound_play_mode = std::clamp(n, 0, 2);
      break;
    case kControlBox:
      p.control_box = n != 0;
      window->ApplyCaptionStyles();
      break;
    case kMaximizeBox:
      p.maximize_box = n != 0;
      window->ApplyCaptionStyles();
      break;
    case kMinimizeBox:
      p.minimize_box = n != 0;
      window->ApplyCaptionStyles();
      break;
    case kStartPosition:
      p.start_position = std::clamp(n, 0, 3);
      window->ApplyStartPosition();
      break;
    case kCloseAllowed:
      p.close_allowed = n != 0;
      window->ApplyCloseAllowed();
      break;
    case kIcon:
      p.icon = Bytes(value);
      window->ApplyIcons();
      break;
    case kEnterMovesFocus:
      p.enter_moves_focus = n != 0;
      break;
    case kEscCloses:
      p.esc_closes = n != 0;
      break;
    case kF1OpensHelp:
      p.f1_opens_help = n != 0;
      break;
    case kHelpFile:
      p.help_file = value.text ? value.text : "";
      break;
    case kHelpTopic:
      p.help_topic = n;
      break;
    case kShowInTaskbar:
      p.show_in_taskbar = n != 0;
      break;  // acts at the next creation
    case kDragAnywhere:
      p.drag_anywhere = n != 0;
      break;
    case kShape:
      p.window_shape = std::clamp(n, 0, 29);
      window->ApplyShape();
      break;
    case kAlwaysOnTop:
      p.always_on_top = n != 0;
      window->ApplyTopmost();
      break;
    case kKeepTitleActive:
      p.keep_title_active = n != 0;
      break;
    case kClassName:
      p.class_name = value.text ? value.text : "";
      break;  // acts at the next creation
    default:
      break;
  }
  return 0;  // a window is never rebuilt
}

std::int32_t GetWindowProperty(Wnd* unit, std::int32_t index, UnitValue* out) {
  WindowObject* window = AsWindow(unit);
  const WindowProperties& p = window->Properties();
  auto bytes = [&](const std::vector<std::uint8_t>& v) {
    out->data = v.data();
    out->length = static_cast<std::int32_t>(v.size());
  };
  switch (index) {
    case kTitle:
      out->text = p.title.c_str();
      break;
    case kBorderStyle:
      out->number = p.border_style;
      break;
    case kBackColour:
      out->number = p.background_colour;
      break;
    case kPicture:
      bytes(p.background_picture);
      break;
    case kPictureLayout:
      out->number = p.picture_layout;
      break;
    case kSound:
      bytes(p.background_sound);
      break;
    case kSoundMode:
      out->number = p.sound_play_mode;
      break;
    case kControlBox:
      out->number = p.control_box;
      break;
    case kMaximizeBox:
      out->number = p.maximize_box;
      break;
    case kMinimizeBox:
      out->number = p.minimize_box;
      break;
    case kStartPosition: {
      HWND hwnd = window->Handle();
      out->number = IsIconic(hwnd) ? 2 : IsZoomed(hwnd) ? 3 : 0;
      break;
    }
    case kCloseAllowed:
      out->number = p.close_allowed;
      break;
    case kIcon:
      bytes(p.icon);
      break;
    case kEnterMovesFocus:
      out->number = p.enter_moves_focus;
      break;
    case kEscCloses:
      out->number = p.esc_closes;
      break;
    case kF1OpensHelp:
      out->number = p.f1_opens_help;
      break;
    case kHelpFile:
      out->text = p.help_file.c_str();
      break;
    case kHelpTopic:
      out->number = p.help_topic;
      break;
    case kShowInTaskbar:
      out->number = p.show_in_taskbar;
      break;
    case kDragAnywhere:
      out->number = p.drag_anywhere;
      break;
    case kShape:
      out->number = p.window_shape;
      break;
    case kAlwaysOnTop:
      out->number = p.always_on_top;
      break;
    case kKeepTitleActive:
      out->number = p.keep_title_active;
      break;
    case kClassName:
      out->text = p.class_name.c_str();
      break;
    default:
      return 0;
  }
  return 1;
}

HGLOBAL GetWindowBlock(Wnd* unit) {
  std::vector<std::uint8_t> block = WriteWindowProperties(AsWindow(unit)->Properties());
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.size());
  if (!memory) return nullptr;
  if (void* p = GlobalLock(memory)) {
    std::memcpy(p, block.data(), block.size());
    GlobalUnlock(memory);
  }
  return memory;
}

}  // namespace

void* WindowTypeInterface(std::int32_t code) {
  switch (code) {
    case kIfCreate:
      return reinterpret_cast<void*>(&CreateWindowItem);
    case kIfSetProperty:
      return reinterpret_cast<void*>(&SetWindowProperty);
    case kIfGetBlock:
      return reinterpret_cast<void*>(&GetWindowBlock);
    case kIfGetProperty:
      return reinterpret_cast<void*>(&GetWindowProperty);
    default:
      return nullptr;
  }
}

}  // namespace nx
