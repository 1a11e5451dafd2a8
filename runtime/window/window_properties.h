// The window item's per-type block (unit type 1 of the core library), versions 0 to 6, and the
// window type's own properties (indexes 8 to 31): both described once, by kWindowFields.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/program_header.h"
#include "runtime/window/block_fields.h"
#include "runtime/window/own_property.h"

namespace nx {

// The window's own properties, by index - 8.
enum WindowProperty : std::int32_t {
  kWindowTitle = 0,
  kWindowBorderStyle,  // 0-6
  kWindowBackColour,
  kWindowPicture,
  kWindowPictureLayout,  // 0-3
  kWindowSound,
  kWindowSoundMode,  // 0-2
  kWindowControlBox,
  kWindowMaximizeBox,
  kWindowMinimizeBox,
  kWindowStartPosition,  // 0-3; read back as the window's state: 2 minimized, 3 maximized, else 0
  kWindowCloseAllowed,
  kWindowIcon,
  kWindowEnterMovesFocus,
  kWindowEscCloses,
  kWindowF1OpensHelp,
  kWindowHelpFile,
  kWindowHelpTopic,
  kWindowShowInTaskbar,  // acts at the next creation
  kWindowDragAnywhere,
  kWindowShape,  // 0-29
  kWindowAlwaysOnTop,
  kWindowKeepTitleActive,
  kWindowClassName,  // acts at the next creation
};

// The per-type block; its fields, their order and defaults are kWindowFields.
struct WindowProperties {
  static constexpr std::uint32_t kHighestVersion = 6;

  WindowProperties();  // the table's defaults
  std::int32_t border_style{};
  std::int32_t picture_layout{};
  std::uint32_t background_colour{};
  std::int32_t maximize_box{};
  std::int32_t minimize_box{};
  std::int32_t control_box{};
  std::int32_t start_position{};
  std::int32_t close_allowed{};
  std::int32_t sound_play_mode{};
  std::int32_t enter_moves_focus{};
  std::int32_t esc_closes{};
  std::int32_t f1_opens_help{};
  std::int32_t help_topic{};
  std::int32_t show_in_taskbar{};
  std::int32_t drag_anywhere{};
  std::int32_t window_shape{};
  std::int32_t always_on_top{};
  std::int32_t keep_title_active{};
  std::string class_name;
  std::vector<std::uint8_t> background_picture;
  std::vector<std::uint8_t> icon;
  std::vector<std::uint8_t> background_sound;
  std::string title;
  std::string help_file;
};

// Versions 0 to 6, written as 6: a version 0 block holds no field; the later dwords and the
// class name came one version at a time, before the byte arrays and texts of version 1. The
// switches are logicals: any written value other than 0 is stored as 1. The start position is
// the window type's own: it reads back the window's live state.
// clang-format off
inline constexpr auto kWindowFields = FieldTableOf<WindowProperties>("window", WindowProperties::kHighestVersion, {
    // member                                  template name         encoding, default  since  property (index, kind, clamp)
    {&WindowProperties::border_style,         "border_style",       Dword(2),          1, Prop(OwnIndex(kWindowBorderStyle), kPropChoice, ClampUpTo(6))},
    {&WindowProperties::picture_layout,       "picture_layout",     Dword(1),          1, Prop(OwnIndex(kWindowPictureLayout), kPropChoice, ClampUpTo(3))},
    {&WindowProperties::background_colour,    "background_colour",  Dword(0xFF000000), 1, Prop(OwnIndex(kWindowBackColour), kPropBackColour)},
    {&WindowProperties::maximize_box,         "maximize_box",       Dword(0),          1, Prop(OwnIndex(kWindowMaximizeBox), kPropLogical, kClampLogical)},
    {&WindowProperties::minimize_box,         "minimize_box",       Dword(1),          1, Prop(OwnIndex(kWindowMinimizeBox), kPropLogical, kClampLogical)},
    {&WindowProperties::control_box,          "control_box",        Dword(1),          1, Prop(OwnIndex(kWindowControlBox), kPropLogical, kClampLogical)},
    {&WindowProperties::start_position,       "start_position",     Dword(1),          1, OwnProp(OwnIndex(kWindowStartPosition), kPropChoice)},
    {&WindowProperties::close_allowed,        "close_allowed",      Dword(1),          1, Prop(OwnIndex(kWindowCloseAllowed), kPropLogical, kClampLogical)},
    {&WindowProperties::sound_play_mode,      "sound_play_mode",    Dword(0),          1, Prop(OwnIndex(kWindowSoundMode), kPropChoice, ClampUpTo(2))},
    {&WindowProperties::enter_moves_focus,    "enter_moves_focus",  Dword(0),          1, Prop(OwnIndex(kWindowEnterMovesFocus), kPropLogical, kClampLogical)},
    {&WindowProperties::esc_closes,           "esc_closes",         Dword(1),          1, Prop(OwnIndex(kWindowEscCloses), kPropLogical, kClampLogical)},
    {&WindowProperties::f1_opens_help,        "f1_opens_help",      Dword(0),          1, Prop(OwnIndex(kWindowF1OpensHelp), kPropLogical, kClampLogical)},
    {&WindowProperties::help_topic,           "help_topic",         Dword(0),          1, Prop(OwnIndex(kWindowHelpTopic), kPropInt)},
    {&WindowProperties::show_in_taskbar,      "show_in_taskbar",    Dword(1),          2, Prop(OwnIndex(kWindowShowInTaskbar), kPropLogical, kClampLogical)},
    {&WindowProperties::drag_anywhere,        "drag_anywhere",      Dword(0),          3, Prop(OwnIndex(kWindowDragAnywhere), kPropLogical, kClampLogical)},
    {&WindowProperties::window_shape,         "window_shape",       Dword(0),          3, Prop(OwnIndex(kWindowShape), kPropChoice, ClampUpTo(29))},
    {&WindowProperties::always_on_top,        "always_on_top",      Dword(0),          4, Prop(OwnIndex(kWindowAlwaysOnTop), kPropLogical, kClampLogical)},
    {&WindowProperties::keep_title_active,    "keep_title_active",  Dword(0),          5, Prop(OwnIndex(kWindowKeepTitleActive), kPropLogical, kClampLogical)},
    {&WindowProperties::class_name,           "class_name",         Text(""),          6, Prop(OwnIndex(kWindowClassName), kPropText)},
    {&WindowProperties::background_picture,   "background_picture", Bytes(),           1, Prop(OwnIndex(kWindowPicture), kPropPicture)},
    {&WindowProperties::icon,                 "icon",               Bytes(),           1, Prop(OwnIndex(kWindowIcon), kPropIcon)},
    {&WindowProperties::background_sound,     "background_sound",   Bytes(),           1, Prop(OwnIndex(kWindowSound), kPropSound)},
    {&WindowProperties::title,                "title",              Text(""),          1, Prop(OwnIndex(kWindowTitle), kPropText)},
    {&WindowProperties::help_file,            "help_file",          Text(""),          1, Prop(OwnIndex(kWindowHelpFile), kPropFileName)},
});
// clang-format on

inline WindowProperties::WindowProperties() {
  SetFieldDefaults(kWindowFields, this);
}

// The eight common properties, then the window's own 8 to 31.
inline constexpr auto kWindowProperties = PropertyKindTable<kWindowFields>();
inline constexpr std::int32_t kWindowPropertyCount = kWindowFields.PropertyCount();

// Reads a window item's per-type block. Every field is reset to its default first, and fields
// introduced after the block's version keep it; a missing or empty block gives all defaults.
// Returns false, leaving all defaults, for a version above 6 or a block cut short.
bool ReadWindowProperties(std::span<const std::uint8_t> block, WindowProperties* out);

// The block of the given properties, always written as version 6.
std::vector<std::uint8_t> WriteWindowProperties(const WindowProperties& properties);

}  // namespace nx
