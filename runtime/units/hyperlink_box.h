// The hyperlink box unit (type 29 of the core library): a self-painted line of text of class
// `_EL_HyperLinker` that opens a web address, or a new e-mail to an address, when clicked. It
// takes its hover colour while the mouse is over it and its visited colour after it opened.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/program_header.h"

namespace nx {

// Own properties, by property index.
enum HyperlinkProperty : std::int32_t {
  kHyperlinkCaption = 8,
  kHyperlinkKind = 9,  // 0 e-mail, 1 web address
  kHyperlinkEmail = 10,
  kHyperlinkWeb = 11,
  kHyperlinkNormalColour = 12,
  kHyperlinkVisitedColour = 13,
  kHyperlinkHoverColour = 14,
  kHyperlinkBackColour = 15,  // 0xFF000000: the button face
  kHyperlinkBorderStyle = 16,
  kHyperlinkFont = 17,
};

inline constexpr char kHyperlinkClass[] = "_EL_HyperLinker";

// The per-type block: version (0 or 1, written as 1), link kind, normal, visited and hover
// colours, background colour, border style; font; caption, e-mail address, web address.
struct HyperlinkBlock {
  static constexpr std::uint32_t kHighestVersion = 1;
  std::int32_t link_kind = 0;
  std::uint32_t normal_colour = 0xFF0000;
  std::uint32_t visited_colour = 0x000080;
  std::uint32_t hover_colour = 0;  // the system highlight colour when the defaults are set
  std::uint32_t background_colour = 0xFF000000;
  std::int32_t border_style = 0;
  std::vector<std::uint8_t> font;
  std::string caption;
  std::string email;
  std::string web;
};
bool ReadHyperlinkBlock(std::span<const std::uint8_t> block, HyperlinkBlock* out);
std::vector<std::uint8_t> WriteHyperlinkBlock(const HyperlinkBlock& block);

// What a click opens: the web address for link kind 1, else "mailto:" and the e-mail address;
// empty when the address is empty.
std::string HyperlinkTarget(std::int32_t link_kind, const std::string& email,
                            const std::string& web);

// Entry points by request code: 1 create, 4 set, 5 block, 6 get, 9 visit texts.
void* HyperlinkInterface(std::int32_t code);

inline constexpr std::int32_t kHyperlinkPropertyCount = 18;
extern const std::array<PropertyDescriptor, kHyperlinkPropertyCount> kHyperlinkProperties;

inline constexpr TypeDescriptor kHyperlinkType = {
    "超级链接框",
    "HyperLinker",
    nullptr,
    {0, 0},
    kTypeCanRaiseEvents,
    {0, 0, 0},
    kHyperlinkPropertyCount,
    kHyperlinkProperties.data(),
    &HyperlinkInterface,
    {0, 0},
};

}  // namespace nx
