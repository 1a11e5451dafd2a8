// The hyperlink box unit (type 29 of the core library): a self-painted line of text of class
// `_EL_HyperLinker` that opens a web address, or a new e-mail to an address, when clicked. It
// takes its hover colour while the mouse is over it and its visited colour after it opened.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/program_header.h"
#include "runtime/window/block_fields.h"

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

// The per-type block; its fields, their order and defaults are kHyperlinkFields.
struct HyperlinkBlock {
  HyperlinkBlock();  // the table's defaults; the hover colour is the system highlight colour
  std::int32_t link_kind{};
  std::uint32_t normal_colour{};
  std::uint32_t visited_colour{};
  std::uint32_t hover_colour{};
  std::uint32_t background_colour{};
  std::int32_t border_style{};
  std::vector<std::uint8_t> font;
  std::string caption;
  std::string email;
  std::string web;
};

// Version 0 or 1, written as 1. The hover colour's default is the system highlight colour of
// the machine the template was designed on, so a description has to state it.
// clang-format off
inline constexpr auto kHyperlinkFields = FieldTableOf<HyperlinkBlock>("hyperlink_box", 1, {
    // member                              template name        encoding, default       since  property (index, kind, clamp)
    {&HyperlinkBlock::link_kind,         "link_kind",         Dword(0),                 0, Prop(kHyperlinkKind, kPropChoice, kClampFlag)},
    {&HyperlinkBlock::normal_colour,     "normal_colour",     Dword(0xFF0000),          0, Prop(kHyperlinkNormalColour, kPropColour)},
    {&HyperlinkBlock::visited_colour,    "visited_colour",    Dword(0x000080),          0, Prop(kHyperlinkVisitedColour, kPropColour)},
    {&HyperlinkBlock::hover_colour,      "hover_colour",      DwordWithoutDefault(),    0, Prop(kHyperlinkHoverColour, kPropColour)},
    {&HyperlinkBlock::background_colour, "background_colour", Dword(0xFF000000),        0, Prop(kHyperlinkBackColour, kPropBackColour)},
    {&HyperlinkBlock::border_style,      "border_style",      Dword(0),                 0, Prop(kHyperlinkBorderStyle, kPropChoice, ClampUpTo(5))},
    {&HyperlinkBlock::font,              "font",              Font(),                   0, Prop(kHyperlinkFont, kPropFont)},
    {&HyperlinkBlock::caption,           "caption",           Text(""),                 0, Prop(kHyperlinkCaption, kPropText)},
    {&HyperlinkBlock::email,             "email_address",     Text(""),                 0, Prop(kHyperlinkEmail, kPropText)},
    {&HyperlinkBlock::web,               "web_address",       Text(""),                 0, Prop(kHyperlinkWeb, kPropText)},
});
// clang-format on

// False for a block of too high a version or a malformed one; an empty block gives defaults.
bool ReadHyperlinkBlock(std::span<const std::uint8_t> block, HyperlinkBlock* out);
std::vector<std::uint8_t> WriteHyperlinkBlock(const HyperlinkBlock& block);

// What a click opens: the web address for link kind 1, else "mailto:" and the e-mail address;
// empty when the address is empty.
std::string HyperlinkTarget(std::int32_t link_kind, const std::string& email,
                            const std::string& web);

// The type's entry points by request code: those its class has (unit_entry_points.h).
void* HyperlinkInterface(std::int32_t code);

inline constexpr auto kHyperlinkProperties = PropertyKindTable<kHyperlinkFields>();
inline constexpr std::int32_t kHyperlinkPropertyCount = kHyperlinkFields.PropertyCount();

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
