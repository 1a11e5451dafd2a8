// The installer's window template segment, generated at build time from
// resources/installer_window.toml and linked in by the nx_installer_template library.
#pragma once

#include <cstdint>
#include <span>

extern "C" {
extern const std::uint8_t nx_installer_template_segment[];
extern const std::uint32_t nx_installer_template_length;
}

namespace nx {

inline std::span<const std::uint8_t> InstallerTemplateSegment() {
  return {nx_installer_template_segment, nx_installer_template_length};
}

}  // namespace nx
