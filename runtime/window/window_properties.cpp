#include "runtime/window/window_properties.h"

#include "runtime/window/block_reader.h"

namespace nx {
namespace {

std::vector<std::uint8_t> Copy(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
}

}  // namespace

bool ReadWindowProperties(std::span<const std::uint8_t> block, WindowProperties* out) {
  *out = WindowProperties{};
  BlockReader r(block, WindowProperties::kHighestVersion);
  if (!r.Present()) return true;
  if (!r.Ok()) return false;

  WindowProperties p;
  const std::uint32_t v = r.Version();
  if (v >= 1) {
    p.border_style = r.Int();
    p.picture_layout = r.Int();
    p.background_colour = r.Dword();
    p.maximize_box = r.Int();
    p.minimize_box = r.Int();
    p.control_box = r.Int();
    p.start_position = r.Int();
    p.close_allowed = r.Int();
    p.sound_play_mode = r.Int();
    p.enter_moves_focus = r.Int();
    p.esc_closes = r.Int();
    p.f1_opens_help = r.Int();
    p.help_topic = r.Int();
  }
  if (v >= 2) p.show_in_taskbar = r.Int();
  if (v >= 3) {
    p.drag_anywhere = r.Int();
    p.window_shape = r.Int();
  }
  if (v >= 4) p.always_on_top = r.Int();
  if (v >= 5) p.keep_title_active = r.Int();
  if (v >= 6) p.class_name = r.Text();
  if (v >= 1) {
    p.background_picture = Copy(r.Bytes());
    p.icon = Copy(r.Bytes());
    p.background_sound = Copy(r.Bytes());
    p.title = r.Text();
    p.help_file = r.Text();
  }
  if (!r.Ok()) return false;
  *out = std::move(p);
  return true;
}

std::vector<std::uint8_t> WriteWindowProperties(const WindowProperties& p) {
  BlockWriter w(WindowProperties::kHighestVersion);
  w.Int(p.border_style);
  w.Int(p.picture_layout);
  w.Dword(p.background_colour);
  w.Int(p.maximize_box);
  w.Int(p.minimize_box);
  w.Int(p.control_box);
  w.Int(p.start_position);
  w.Int(p.close_allowed);
  w.Int(p.sound_play_mode);
  w.Int(p.enter_moves_focus);
  w.Int(p.esc_closes);
  w.Int(p.f1_opens_help);
  w.Int(p.help_topic);
  w.Int(p.show_in_taskbar);
  w.Int(p.drag_anywhere);
  w.Int(p.window_shape);
  w.Int(p.always_on_top);
  w.Int(p.keep_title_active);
  w.Text(p.class_name);
  w.Bytes(p.background_picture);
  w.Bytes(p.icon);
  w.Bytes(p.background_sound);
  w.Text(p.title);
  w.Text(p.help_file);
  return w.Take();
}

}  // namespace nx
