#include "runtime/window/window_type.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/window/block_memory.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_object.h"

namespace nx {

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
  switch (index + kCommonPropertyCount) {  // the property index
    case kWindowTitle:
      p.title = value.text ? value.text : "";
      SetWindowTextA(hwnd, p.title.c_str());
      window->ApplyCaptionStyles();
      break;
    case kWindowBorderStyle:
      p.border_style = std::clamp(n, 0, 6);
      window->ApplyBorderStyle();
      break;
    case kWindowBackColour:
      p.background_colour = static_cast<std::uint32_t>(value.number);
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case kWindowPicture:
      p.background_picture = Bytes(value);
      window->DropBackgroundPicture();
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case kWindowPictureLayout:
      p.picture_layout = std::clamp(n, 0, 3);
      if (!p.background_picture.empty()) InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case kWindowSound:
      p.background_sound = Bytes(value);  // kept; this runtime plays no background sound
      break;
    case kWindowSoundMode:
      p.sound_play_mode = std::clamp(n, 0, 2);
      break;
    case kWindowControlBox:
      p.control_box = n != 0;
      window->ApplyCaptionStyles();
      break;
    case kWindowMaximizeBox:
      p.maximize_box = n != 0;
      window->ApplyCaptionStyles();
      break;
    case kWindowMinimizeBox:
      p.minimize_box = n != 0;
      window->ApplyCaptionStyles();
      break;
    case kWindowStartPosition:
      p.start_position = std::clamp(n, 0, 3);
      window->ApplyStartPosition();
      break;
    case kWindowCloseAllowed:
      p.close_allowed = n != 0;
      window->ApplyCloseAllowed();
      break;
    case kWindowIcon:
      p.icon = Bytes(value);
      window->ApplyIcons();
      break;
    case kWindowEnterMovesFocus:
      p.enter_moves_focus = n != 0;
      break;
    case kWindowEscCloses:
      p.esc_closes = n != 0;
      break;
    case kWindowF1OpensHelp:
      p.f1_opens_help = n != 0;
      break;
    case kWindowHelpFile:
      p.help_file = value.text ? value.text : "";
      break;
    case kWindowHelpTopic:
      p.help_topic = n;
      break;
    case kWindowShowInTaskbar:
      p.show_in_taskbar = n != 0;
      break;  // acts at the next creation
    case kWindowDragAnywhere:
      p.drag_anywhere = n != 0;
      break;
    case kWindowShape:
      p.window_shape = std::clamp(n, 0, 29);
      window->ApplyShape();
      break;
    case kWindowAlwaysOnTop:
      p.always_on_top = n != 0;
      window->ApplyTopmost();
      break;
    case kWindowKeepTitleActive:
      p.keep_title_active = n != 0;
      break;
    case kWindowClassName:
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
  switch (index + kCommonPropertyCount) {  // the property index
    case kWindowTitle:
      out->text = p.title.c_str();
      break;
    case kWindowBorderStyle:
      out->number = p.border_style;
      break;
    case kWindowBackColour:
      out->number = p.background_colour;
      break;
    case kWindowPicture:
      bytes(p.background_picture);
      break;
    case kWindowPictureLayout:
      out->number = p.picture_layout;
      break;
    case kWindowSound:
      bytes(p.background_sound);
      break;
    case kWindowSoundMode:
      out->number = p.sound_play_mode;
      break;
    case kWindowControlBox:
      out->number = p.control_box;
      break;
    case kWindowMaximizeBox:
      out->number = p.maximize_box;
      break;
    case kWindowMinimizeBox:
      out->number = p.minimize_box;
      break;
    case kWindowStartPosition: {
      HWND hwnd = window->Handle();
      out->number = IsIconic(hwnd) ? 2 : IsZoomed(hwnd) ? 3 : 0;
      break;
    }
    case kWindowCloseAllowed:
      out->number = p.close_allowed;
      break;
    case kWindowIcon:
      bytes(p.icon);
      break;
    case kWindowEnterMovesFocus:
      out->number = p.enter_moves_focus;
      break;
    case kWindowEscCloses:
      out->number = p.esc_closes;
      break;
    case kWindowF1OpensHelp:
      out->number = p.f1_opens_help;
      break;
    case kWindowHelpFile:
      out->text = p.help_file.c_str();
      break;
    case kWindowHelpTopic:
      out->number = p.help_topic;
      break;
    case kWindowShowInTaskbar:
      out->number = p.show_in_taskbar;
      break;
    case kWindowDragAnywhere:
      out->number = p.drag_anywhere;
      break;
    case kWindowShape:
      out->number = p.window_shape;
      break;
    case kWindowAlwaysOnTop:
      out->number = p.always_on_top;
      break;
    case kWindowKeepTitleActive:
      out->number = p.keep_title_active;
      break;
    case kWindowClassName:
      out->text = p.class_name.c_str();
      break;
    default:
      return 0;
  }
  return 1;
}

HGLOBAL GetWindowBlock(Wnd* unit) {
  return BlockToGlobal(WriteWindowProperties(AsWindow(unit)->Properties()));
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
