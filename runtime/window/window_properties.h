// The window item's per-type block (unit type 1 of the core library), versions 1 to 6.
// Fields in stored order; the property index of each is its number in the window type's
// property table (the window layer's get and set functions use index - 8).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nx {

struct WindowProperties {
  static constexpr std::uint32_t kHighestVersion = 6;

  // dwords, in stored order (since version 1 unless noted)
  std::int32_t border_style = 2;                 // 9
  std::int32_t picture_layout = 1;               // 12
  std::uint32_t background_colour = 0xFF000000;  // 10: the default colour
  std::int32_t maximize_box = 0;                 // 16
  std::int32_t minimize_box = 1;                 // 17
  std::int32_t control_box = 1;                  // 15
  std::int32_t start_position = 1;               // 18
  std::int32_t close_allowed = 1;                // 19
  std::int32_t sound_play_mode = 0;              // 14
  std::int32_t enter_moves_focus = 0;            // 21
  std::int32_t esc_closes = 1;                   // 22
  std::int32_t f1_opens_help = 0;                // 23
  std::int32_t help_topic = 0;                   // 25
  std::int32_t show_in_taskbar = 1;              // 26, since version 2
  std::int32_t drag_anywhere = 0;                // 27, since 3
  std::int32_t window_shape = 0;                 // 28, since 3
  std::int32_t always_on_top = 0;                // 29, since 4
  std::int32_t keep_title_active = 0;            // 30, since 5
  // counted text, version 6 only
  std::string class_name;  // 31
  // byte arrays
  std::vector<std::uint8_t> background_picture;  // 11
  std::vector<std::uint8_t> icon;                // 20
  std::vector<std::uint8_t> background_sound;    // 13
  // counted texts
  std::string title;      // 8
  std::string help_file;  // 24
};

// Reads a window item's per-type block. Every field is reset to its default first, and fields
// introduced after the block's version keep it; a missing or empty block gives all defaults.
// Returns false, leaving all defaults, for a version above 6 or a block cut short.
bool ReadWindowProperties(std::span<const std::uint8_t> block, WindowProperties* out);

// The block of the given properties, always written as version 6.
std::vector<std::uint8_t> WriteWindowProperties(const WindowProperties& properties);

}  // namespace nx
