// One description per unit block: a constant table of a unit type's block fields, in block
// order, from which reading and writing the block, its defaults, the texts it holds and the
// kinds of the type's own properties all follow.
//
// A field names the block member, its encoding, the block version that introduced it, its name
// in window descriptions (tools/make_template.py) and its default; when it is also a property,
// its property index, kind and the clamp a written value goes through. A type declares
//
//   inline constexpr auto kThingFields = FieldTableOf<ThingBlock>("thing", 2, {
//       // member               template name  encoding  since  property
//       {&ThingBlock::colour,   "colour",      Dword(0),     0, Prop(8, kPropColour)},
//       {&ThingBlock::caption,  "caption",     Text("x"),    2, Prop(9, kPropText)},
//   });
//
// and a block struct whose constructor takes the table's defaults (SetFieldDefaults). This
// header has no <windows.h>: the template format code and native tools use it too.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/program_header.h"
#include "runtime/window/block_reader.h"

namespace nx {

// How a field is stored in the block (the names are make_template.py's).
enum class FieldEncoding : std::uint8_t {
  kDword,  // 32-bit integer
  kWord,   // 16-bit integer
  kFont,   // byte array of a 60-byte LOGFONTA, or empty for the default GUI font
  kBytes,  // byte array: a picture, icon or sound
  kText,   // counted text
};

constexpr const char* EncodingName(FieldEncoding encoding) {
  switch (encoding) {
    case FieldEncoding::kDword:
      return "dword";
    case FieldEncoding::kWord:
      return "word";
    case FieldEncoding::kFont:
      return "font";
    case FieldEncoding::kBytes:
      return "bytes";
    case FieldEncoding::kText:
      return "text";
  }
  return "?";
}

// The encoding of a field and the value a new block holds.
struct FieldDefault {
  FieldEncoding encoding;
  std::int64_t number = 0;
  const char* text = "";
  // No template default: a description must give the value, and the type fills in a value of
  // the running machine (the hyperlink's hover colour is the system highlight colour).
  bool required = false;
};
constexpr FieldDefault Dword(std::int64_t value) {
  return {FieldEncoding::kDword, value};
}
constexpr FieldDefault DwordWithoutDefault() {
  return {FieldEncoding::kDword, 0, "", true};
}
constexpr FieldDefault Word16(std::int64_t value) {
  return {FieldEncoding::kWord, value};
}
constexpr FieldDefault Font() {
  return {FieldEncoding::kFont};
}
constexpr FieldDefault Bytes() {
  return {FieldEncoding::kBytes};
}
constexpr FieldDefault Text(const char* value) {
  return {FieldEncoding::kText, 0, value};
}

// What a written property value goes through before it is stored: nothing, a range 0..highest
// (a value outside takes the nearer end), "at least 0" or "at least lowest" of its low 32 bits,
// or a logical (any value other than 0 of its low 32 bits is 1).
struct Clamp {
  enum Kind : std::uint8_t { kNone, kRange, kNotNegative, kAtLeast, kLogical };
  Kind kind = kNone;
  std::int32_t highest = 0;
  std::int32_t lowest = 0;  // kAtLeast

  constexpr std::int64_t Apply(std::int64_t v) const {
    switch (kind) {
      case kRange:
        return std::clamp<std::int64_t>(v, 0, highest);
      case kNotNegative:
        return std::max<std::int32_t>(0, static_cast<std::int32_t>(v));
      case kAtLeast:
        return std::max<std::int32_t>(lowest, static_cast<std::int32_t>(v));
      case kLogical:
        return static_cast<std::int32_t>(v) != 0 ? 1 : 0;
      case kNone:
        break;
    }
    return v;
  }
};
inline constexpr Clamp kNoClamp{};
inline constexpr Clamp kClampFlag{Clamp::kRange, 1};  // 1 on, 0 off
inline constexpr Clamp kClampNotNegative{Clamp::kNotNegative, 0};
constexpr Clamp ClampUpTo(std::int32_t highest) {
  return {Clamp::kRange, highest};
}
constexpr Clamp ClampAtLeast(std::int32_t lowest) {
  return {Clamp::kAtLeast, 0, lowest};
}
inline constexpr Clamp kClampLogical{Clamp::kLogical, 0};

// Whether and how a field is one of the type's properties.
struct FieldProperty {
  enum Access : std::uint8_t {
    kNotAProperty,
    kStored,  // get reads the stored value, set stores the clamped value
    kOwn,     // the type reads and writes it itself (a live value of the control)
  };
  std::int32_t index = 0;  // property index, 8 onwards
  std::uint32_t kind = 0;  // kPropInt, kPropText, ...
  Clamp clamp = kNoClamp;
  Access access = kNotAProperty;
};
constexpr FieldProperty Prop(std::int32_t index, std::uint32_t kind, Clamp clamp = kNoClamp) {
  return {index, kind, clamp, FieldProperty::kStored};
}
constexpr FieldProperty OwnProp(std::int32_t index, std::uint32_t kind) {
  return {index, kind, kNoClamp, FieldProperty::kOwn};
}
inline constexpr FieldProperty kNotAProperty{};

// A property of the type that is not a block field (the type's own get and set serve it).
struct NonFieldProperty {
  std::int32_t index;
  std::uint32_t kind;
};

// The properties every unit has, first in every unit type's table: left, top, width, height,
// tag, visible, disabled, mouse pointer.
inline constexpr std::int32_t kCommonPropertyCount = 8;
inline constexpr std::uint32_t kCommonPropertyKinds[kCommonPropertyCount] = {
    kPropInt, kPropInt, kPropInt, kPropInt, kPropText, kPropLogical, kPropLogical, kPropCursor};

namespace detail {
// Not constexpr: reached while a table is evaluated, it makes the table fail to compile.
void FieldTableError(const char* what);
}  // namespace detail

template <class Block>
struct Field {
  const char* name = "";  // in window descriptions
  FieldDefault value{FieldEncoding::kDword};
  std::uint32_t since = 0;  // the block version that introduced it
  FieldProperty property{};
  // The member, by its type; exactly one is set.
  std::int32_t Block::*int_member = nullptr;
  std::uint32_t Block::*dword_member = nullptr;
  std::uint16_t Block::*word_member = nullptr;
  std::vector<std::uint8_t> Block::*bytes_member = nullptr;
  std::string Block::*text_member = nullptr;

  constexpr Field() = default;
  constexpr Field(std::int32_t Block::*member, const char* n, FieldDefault v, std::uint32_t s,
                  FieldProperty p = {})
      : name(n), value(v), since(s), property(p), int_member(member) {
    Expect(v.encoding == FieldEncoding::kDword);
  }
  constexpr Field(std::uint32_t Block::*member, const char* n, FieldDefault v, std::uint32_t s,
                  FieldProperty p = {})
      : name(n), value(v), since(s), property(p), dword_member(member) {
    Expect(v.encoding == FieldEncoding::kDword);
  }
  constexpr Field(std::uint16_t Block::*member, const char* n, FieldDefault v, std::uint32_t s,
                  FieldProperty p = {})
      : name(n), value(v), since(s), property(p), word_member(member) {
    Expect(v.encoding == FieldEncoding::kWord);
  }
  constexpr Field(std::vector<std::uint8_t> Block::*member, const char* n, FieldDefault v,
                  std::uint32_t s, FieldProperty p = {})
      : name(n), value(v), since(s), property(p), bytes_member(member) {
    Expect(v.encoding == FieldEncoding::kFont || v.encoding == FieldEncoding::kBytes);
  }
  constexpr Field(std::string Block::*member, const char* n, FieldDefault v, std::uint32_t s,
                  FieldProperty p = {})
      : name(n), value(v), since(s), property(p), text_member(member) {
    Expect(v.encoding == FieldEncoding::kText);
  }

  FieldEncoding Encoding() const { return value.encoding; }
  bool IsNumber() const { return int_member || dword_member || word_member; }

  // The stored number, widened as the property gate reads it (unsigned members unsigned).
  std::int64_t Number(const Block& b) const {
    if (int_member) return b.*int_member;
    if (dword_member) return b.*dword_member;
    if (word_member) return b.*word_member;
    return 0;
  }
  // Stores a number, cut to the member's width.
  void SetNumber(Block* b, std::int64_t v) const {
    if (int_member) b->*int_member = static_cast<std::int32_t>(v);
    if (dword_member) b->*dword_member = static_cast<std::uint32_t>(v);
    if (word_member) b->*word_member = static_cast<std::uint16_t>(v);
  }

 private:
  static constexpr void Expect(bool encoding_fits_member) {
    if (!encoding_fits_member) detail::FieldTableError("the encoding does not fit the member");
  }
};

template <class Block, std::size_t N, std::size_t M>
struct FieldTable {
  using BlockType = Block;
  const char* template_type;  // the type's name in window descriptions
  std::uint32_t highest_version;
  std::array<Field<Block>, N> fields;
  std::array<NonFieldProperty, M> non_field_properties;  // properties that are not block fields

  // The number of properties: the common ones and the type's own up to the highest index.
  constexpr std::int32_t PropertyCount() const {
    std::int32_t highest = kCommonPropertyCount - 1;
    for (const Field<Block>& f : fields) {
      if (f.property.access != FieldProperty::kNotAProperty) {
        highest = std::max(highest, f.property.index);
      }
    }
    for (const NonFieldProperty& p : non_field_properties) highest = std::max(highest, p.index);
    return highest + 1;
  }

  // True when the block holds a text or a font (whose face name is a text).
  constexpr bool HoldsTexts() const {
    for (const Field<Block>& f : fields) {
      if (f.value.encoding == FieldEncoding::kText || f.value.encoding == FieldEncoding::kFont) {
        return true;
      }
    }
    return false;
  }

  // The field that is property `index`, or null.
  constexpr const Field<Block>* FieldOfProperty(std::int32_t index) const {
    for (const Field<Block>& f : fields) {
      if (f.property.access != FieldProperty::kNotAProperty && f.property.index == index) {
        return &f;
      }
    }
    return nullptr;
  }
};

// A field table: the fields in block order, then (optionally) the type's properties that are
// not block fields.
template <class Block, std::size_t N>
constexpr FieldTable<Block, N, 0> FieldTableOf(const char* template_type,
                                               std::uint32_t highest_version,
                                               const Field<Block> (&fields)[N]) {
  FieldTable<Block, N, 0> table{template_type, highest_version, {}, {}};
  for (std::size_t i = 0; i < N; ++i) table.fields[i] = fields[i];
  return table;
}
template <class Block, std::size_t N, std::size_t M>
constexpr FieldTable<Block, N, M> FieldTableOf(const char* template_type,
                                               std::uint32_t highest_version,
                                               const Field<Block> (&fields)[N],
                                               const NonFieldProperty (&non_field_properties)[M]) {
  FieldTable<Block, N, M> table{template_type, highest_version, {}, {}};
  for (std::size_t i = 0; i < N; ++i) table.fields[i] = fields[i];
  for (std::size_t i = 0; i < M; ++i) table.non_field_properties[i] = non_field_properties[i];
  return table;
}

// The property kinds of a type, as its descriptor lists them: the eight common properties,
// then the type's own by index. Every index must be named exactly once, or the table does not
// compile.
template <const auto& kTable>
constexpr auto PropertyKindTable() {
  constexpr std::int32_t kCount = kTable.PropertyCount();
  std::array<PropertyDescriptor, kCount> kinds{};
  std::array<int, kCount> named{};
  for (int i = 0; i < kCommonPropertyCount; ++i) {
    kinds[i].kind = kCommonPropertyKinds[i];
    named[i] = 1;
  }
  auto name = [&](std::int32_t index, std::uint32_t kind) {
    if (index < kCommonPropertyCount) detail::FieldTableError("an own property index starts at 8");
    kinds[index].kind = kind;
    ++named[index];
  };
  for (const auto& f : kTable.fields) {
    if (f.property.access != FieldProperty::kNotAProperty) name(f.property.index, f.property.kind);
  }
  for (const NonFieldProperty& p : kTable.non_field_properties) name(p.index, p.kind);
  for (int n : named) {
    if (n != 1) detail::FieldTableError("a property index is missing or named twice");
  }
  return kinds;
}

// Every field of `b` takes its default (a required field 0).
template <class Block, std::size_t N, std::size_t M>
void SetFieldDefaults(const FieldTable<Block, N, M>& table, Block* b) {
  for (const Field<Block>& f : table.fields) {
    if (f.IsNumber()) f.SetNumber(b, f.value.number);
    if (f.bytes_member) (b->*f.bytes_member).clear();
    if (f.text_member) b->*f.text_member = f.value.text;
  }
}

// Reads a block. An empty block gives all defaults; fields introduced after the block's version
// keep theirs. False, with `out` all defaults, for a version above the table's highest or a
// block cut short.
template <class Block, std::size_t N, std::size_t M>
bool ReadFields(const FieldTable<Block, N, M>& table, std::span<const std::uint8_t> block,
                Block* out) {
  *out = Block{};
  BlockReader r(block, table.highest_version);
  if (!r.Present()) return true;
  if (!r.Ok()) return false;
  Block b;
  for (const Field<Block>& f : table.fields) {
    if (f.since > r.Version()) continue;
    switch (f.Encoding()) {
      case FieldEncoding::kDword:
        f.SetNumber(&b, r.Dword());
        break;
      case FieldEncoding::kWord:
        f.SetNumber(&b, r.Word16());
        break;
      case FieldEncoding::kFont:
      case FieldEncoding::kBytes: {
        std::span<const std::uint8_t> bytes = r.Bytes();
        (b.*f.bytes_member).assign(bytes.begin(), bytes.end());
        break;
      }
      case FieldEncoding::kText:
        // GCC cannot tell that a block without texts never takes this branch and warns of a
        // text member outside a small block (timer, shape box).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
        b.*f.text_member = r.Text();
#pragma GCC diagnostic pop
        break;
    }
  }
  if (!r.Ok()) return false;
  *out = std::move(b);
  return true;
}

// The block of `b`, always of the table's highest version.
template <class Block, std::size_t N, std::size_t M>
std::vector<std::uint8_t> WriteFields(const FieldTable<Block, N, M>& table, const Block& b) {
  BlockWriter w(table.highest_version);
  for (const Field<Block>& f : table.fields) {
    switch (f.Encoding()) {
      case FieldEncoding::kDword:
        w.Dword(static_cast<std::uint32_t>(f.Number(b)));
        break;
      case FieldEncoding::kWord:
        w.Word16(static_cast<std::uint16_t>(f.Number(b)));
        break;
      case FieldEncoding::kFont:
      case FieldEncoding::kBytes:
        w.Bytes(b.*f.bytes_member);
        break;
      case FieldEncoding::kText:
        w.Text(b.*f.text_member);
        break;
    }
  }
  return w.Take();
}

// Calls visit(text) with each text of `b` in block order: the face name of a stored font, and
// every counted text (empty ones too).
template <class Block, std::size_t N, std::size_t M, class Visit>
void ForEachFieldText(const FieldTable<Block, N, M>& table, const Block& b, Visit&& visit) {
  for (const Field<Block>& f : table.fields) {
    if (f.Encoding() == FieldEncoding::kFont && IsStoredFont(b.*f.bytes_member)) {
      visit(FontFaceName(b.*f.bytes_member));
    } else if (f.Encoding() == FieldEncoding::kText) {
      visit(std::string_view(b.*f.text_member));
    }
  }
}

// The same texts with the one of property `first` (a caption, say) before the others, which
// follow in block order.
template <class Block, std::size_t N, std::size_t M, class Visit>
void ForEachFieldTextFrom(const FieldTable<Block, N, M>& table, std::int32_t first, const Block& b,
                          Visit&& visit) {
  const Field<Block>* lead = table.FieldOfProperty(first);
  if (lead && lead->text_member) visit(std::string_view(b.*lead->text_member));
  for (const Field<Block>& f : table.fields) {
    if (&f == lead && f.text_member) continue;
    if (f.Encoding() == FieldEncoding::kFont && IsStoredFont(b.*f.bytes_member)) {
      visit(FontFaceName(b.*f.bytes_member));
    } else if (f.Encoding() == FieldEncoding::kText) {
      visit(std::string_view(b.*f.text_member));
    }
  }
}

}  // namespace nx
