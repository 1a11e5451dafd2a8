// The window item's per-type block (unit type 1 of the core library), versions 1 to 6, and the
// window type's own properties (indexes 8 to 31). The window type serves its properties itself
// (window_type.cpp: every write acts on the window at once), so they are OwnProp here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/window/block_fields.h"

namespace nx {

// The window's own properties, by property index.
enum WindowPropertyIndex : std::int32_t {
  kWindowTitle = 8,
  kWindowBorderStyle,
  kWindowBackColour,
  kWindowPicture,
  kWindowPictureLayout,
  kWindowSound,
  kWindowSoundMode,
  kWindowControlBox,
  kWindowMaximizeBox,
  kWindowMinimizeBox,
  kWindowStartPosition,
  kWindowCloseAllowed,
  kWindowIcon,
  kWindowEnterMovesFocus,
  kWindowEscCloses,
  kWindowF1OpensHelp,
  kWindowHelpFile,
  kWindowHelpTopic,
  kWindowShowInTaskbar,
  kWindowDragAnywhere,
  kWindowShape,
  kWindowAlwaysOnTop,
  kWindowKeepTitleActive,
  kWindowClassName,  // 31
};

// The block; its fields, their order and defaults are kWindowFields.
struct WindowProperties {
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

// A window block of version 0 holds nothing: every field came with version 1 or later.
// clang-format off
inline constexpr auto kWindowFields = FieldTableOf<WindowProperties>("window", 6, {
    // member                                   template name          encoding, default  since  property (index, kind)
    {&WindowProperties::border_style,         "border_style",        Dword(2),            1, OwnProp(kWindowBorderStyle, kPropChoice)},
    {&WindowProperties::picture_layout,       "picture_layout",      Dword(1),            1, OwnProp(kWindowPictureLayout, kPropChoice)},
    {&WindowProperties::background_colour,    "background_colour",   Dword(0xFF000000),   1, OwnProp(kWindowBackColour, kPropBackColour)},
    {&WindowProperties::maximize_box,         "maximize_box",        Dword(0),            1, OwnProp(kWindowMaximizeBox, kPropLogical)},
    {&WindowProperties::minimize_box,         "minimize_box",        Dword(1),            1, OwnProp(kWindowMinimizeBox, kPropLogical)},
    {&WindowProperties::control_box,          "control_box",         Dword(1),            1, OwnProp(kWindowControlBox, kPropLogical)},
    {&WindowProperties::start_position,       "start_position",      Dword(1),            1, OwnProp(kWindowStartPosition, kPropChoice)},
    {&WindowProperties::close_allowed,        "close_allowed",       Dword(1),            1, OwnProp(kWindowCloseAllowed, kPropLogical)},
    {&WindowProperties::sound_play_mode,      "sound_play_mode",     Dword(0),            1, OwnProp(kWindowSoundMode, kPropChoice)},
    {&WindowProperties::enter_moves_focus,    "enter_moves_focus",   Dword(0),            1, OwnProp(kWindowEnterMovesFocus, kPropLogical)},
    {&WindowProperties::esc_closes,           "esc_closes",          Dword(1),            1, OwnProp(kWindowEscCloses, kPropLogical)},
    {&WindowProperties::f1_opens_help,        "f1_opens_help",       Dword(0),            1, OwnProp(kWindowF1OpensHelp, kPropLogical)},
    {&WindowProperties::help_topic,           "help_topic",          Dword(0),            1, OwnProp(kWindowHelpTopic, kPropInt)},
    {&WindowProperties::show_in_taskbar,      "show_in_taskbar",     Dword(1),            2, OwnProp(kWindowShowInTaskbar, kPropLogical)},
    {&WindowProperties::drag_anywhere,        "drag_anywhere",       Dword(0),            3, OwnProp(kWindowDragAnywhere, kPropLogical)},
    {&WindowProperties::window_shape,         "window_shape",        Dword(0),            3, OwnProp(kWindowShape, kPropChoice)},
    {&WindowProperties::always_on_top,        "always_on_top",       Dword(0),            4, OwnProp(kWindowAlwaysOnTop, kPropLogical)},
    {&WindowProperties::keep_title_active,    "keep_title_active",   Dword(0),            5, OwnProp(kWindowKeepTitleActive, kPropLogical)},
    {&WindowProperties::class_name,           "class_name",          Text(""),            6, OwnProp(kWindowClassName, kPropText)},
    {&WindowProperties::background_picture,   "background_picture",  Bytes(),             1, OwnProp(kWindowPicture, kPropPicture)},
    {&WindowProperties::icon,                 "icon",                Bytes(),             1, OwnProp(kWindowIcon, kPropIcon)},
    {&WindowProperties::background_sound,     "background_sound",    Bytes(),             1, OwnProp(kWindowSound, kPropSound)},
    {&WindowProperties::title,                "title",               Text(""),            1, OwnProp(kWindowTitle, kPropText)},
    {&WindowProperties::help_file,            "help_file",           Text(""),            1, OwnProp(kWindowHelpFile, kPropFileName)},
});
// clang-format on

inline WindowProperties::WindowProperties() {
  SetFieldDefaults(kWindowFields, this);
}

// Reads a window item's per-type block. Every field is reset to its default first, and fields
// introduced after the block's version keep it; a missing or empty block gives all defaults.
// Returns false, leaving all defaults, for a version above 6 or a block cut short.
bool ReadWindowProperties(std::span<const std::uint8_t> block, WindowProperties* out);

// The block of the given properties, always written as version 6.
std::vector<std::uint8_t> WriteWindowProperties(const WindowProperties& properties);

}  // namespace nx
