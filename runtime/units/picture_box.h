// The picture box (type 6 of the core library, window class _EL_PicBox): shows one picture of
// any kind the picture decoders read, in one of its display modes, and plays animated GIF data
// on a thread of its own. It also holds other units: the notifications of its children come
// back to them through the framework's reflection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/program_header.h"
#include "runtime/window/block_fields.h"
#include "runtime/window/own_property.h"

namespace nx {

// The type's entry points by request code: those its class has (unit_entry_points.h).
void* PictureBoxInterface(std::int32_t code);

// Own properties, by index - 8.
enum PictureBoxProperty : std::int32_t {
  kPictureBorderStyle = 0,  // 0-5
  kPictureBackColour,
  kPictureData,
  kPictureDisplayMode,  // 0 natural size, 1 stretched, 2 fitted and centred (3 from templates:
                        // the window takes the picture's size)
  kPictureAnimate,      // 1: play animated GIF data; 0: its first frame
  kPictureDataSource,
  kPictureDataColumn,
};

// The per-type block; its fields, their order and defaults are kPictureBoxFields.
struct PictureBoxBlock {
  PictureBoxBlock();  // the table's defaults
  std::int32_t border_style{};
  std::uint32_t background_colour{};
  std::int32_t display_mode{};
  std::int32_t animate{};
  std::vector<std::uint8_t> picture;
  std::string data_source;
  std::string data_column;
};

// Version 0 to 2, written as 2; the data binding texts came with version 2. A written display
// mode is one of 0-2 (mode 3 comes from templates only).
// clang-format off
inline constexpr auto kPictureBoxFields = FieldTableOf<PictureBoxBlock>("picture_box", 2, {
    // member                              template name        encoding, default  since  property (index, kind, clamp)
    {&PictureBoxBlock::border_style,      "border_style",      Dword(0),          0, Prop(OwnIndex(kPictureBorderStyle), kPropChoice, ClampUpTo(5))},
    {&PictureBoxBlock::background_colour, "background_colour", Dword(0xFF000000), 0, Prop(OwnIndex(kPictureBackColour), kPropBackColour)},
    {&PictureBoxBlock::display_mode,      "display_mode",      Dword(0),          0, Prop(OwnIndex(kPictureDisplayMode), kPropChoice, ClampUpTo(2))},
    {&PictureBoxBlock::animate,           "animate",           Dword(1),          0, Prop(OwnIndex(kPictureAnimate), kPropInt)},
    {&PictureBoxBlock::picture,           "picture",           Bytes(),           0, Prop(OwnIndex(kPictureData), kPropPicture)},
    {&PictureBoxBlock::data_source,       "data_source",       Text(""),          2, Prop(OwnIndex(kPictureDataSource), kPropText)},
    {&PictureBoxBlock::data_column,       "data_column",       Text(""),          2, Prop(OwnIndex(kPictureDataColumn), kPropText)},
});
// clang-format on

inline PictureBoxBlock::PictureBoxBlock() {
  SetFieldDefaults(kPictureBoxFields, this);
}

inline constexpr auto kPictureBoxProperties = PropertyKindTable<kPictureBoxFields>();
inline constexpr std::int32_t kPictureBoxPropertyCount = kPictureBoxFields.PropertyCount();

inline constexpr TypeDescriptor kPictureBoxType = {
    "图片框",
    "PicBox",
    nullptr,
    {0, 0},
    kTypeCanRaiseEvents | kTypeDragAnywhere,
    {0, 0, 0},
    kPictureBoxPropertyCount,
    kPictureBoxProperties.data(),
    &PictureBoxInterface,
    {0, 0},
};

}  // namespace nx
