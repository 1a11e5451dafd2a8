// The records a program on the runtime describes itself with: the program header, the
// library records with their unit type descriptors, and the property descriptors.
// They are read once at start-up and never written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

// notify(code, a, b): 1 = here is the runtime service entry (a); 6 = the program is ending.
using LibraryNotifyFn = std::int32_t(NX_STDCALL*)(std::int32_t code, Word a, Word b);

// The runtime service call every library receives at start-up.
using RuntimeServiceFn = Word(NX_STDCALL*)(std::int32_t code, Word a, Word b);

// A unit type answers numbered requests with its entry points (1 create, 4 set property,
// 5 per-type block, 6 get property, 8 key claim, 9 visit texts, 10 default button,
// 11 message pre-filter). A code it does not know yields null.
using InterfaceFn = void* (*)(std::int32_t code);

// Type flags of a unit type descriptor.
enum TypeFlag : std::uint32_t {
  kTypeCanRaiseEvents = 0x4,           // bit 2
  kTypeHasPreFilter = 0x20,            // bit 5: asked with interface code 11
  kTypeCanRaiseEventsAlt = 0x40,       // bit 6
  kTypeReparentsChildren = 0x80,       // bit 7: rebuild moves child windows across
  kTypeMultiPage = 0x100,              // bit 8
  kTypeContainsHandles = 0x200,        // bit 9: descendants of the control count as the unit
  kTypeOptionButton = 0x400,           // bit 10
  kTypeButton = 0x800,                 // bit 11
  kTypeCheckBox = 0x1000,              // bit 12
  kTypeLabel = 0x2000,                 // bit 13
  kTypeFocusContainer = 0x4000,        // bit 14
  kTypeNeverShown = 0x8000,            // bit 15
  kTypeNoFirstFocus = 0x10000,         // bit 16
  kTypeNeedsCleanup = 0x80000,         // bit 19
  kTypeDocked = 0x100000,              // bit 20
  kTypeContainsHandlesAlt = 0x200000,  // bit 21
  kTypeDragAnywhere = 0x4000000,       // bit 26: labels, picture boxes, shape boxes
  kTypeNoRebuild = 0x10,               // bit 4
};

// Property value kinds (the low 16 bits of a property descriptor's kind).
// The kind of a property's value (the low 16 bits of a descriptor's kind): how the property gate
// converts between a type's raw value and the value that crosses the call interface.
enum PropertyKind : std::uint32_t {
  kPropInteger = 1000,
  kPropInt = 1001,
  kPropInt64 = 1002,
  kPropLogical = 1003,
  kPropInt64Alt = 1004,
  kPropText = 1005,
  kPropChoice = 1006,
  kPropPicture = 1009,
  kPropIcon = 1010,
  kPropCursor = 1011,
  kPropSound = 1012,
  kPropFont = 1013,
  kPropColour = 1014,
  kPropColourAlt = 1015,
  kPropFileName = 1016,
  kPropBackColour = 1017,
  kPropBytes = 1023,  // other byte data
  kPropBytesAlt = 1024,
};

struct PropertyDescriptor {
  const char* name;
  const char* english_name;
  const char* description;
  std::uint32_t kind;
  std::uint32_t flags;
};

struct TypeDescriptor {
  const char* name;          // e.g. "图片框"
  const char* english_name;  // e.g. "PicBox"
  const char* description;
  Word reserved1[2];
  std::uint32_t flags;  // TypeFlag bits
  Word reserved2[3];
  std::int32_t property_count;  // the eight common properties included
  const PropertyDescriptor* properties;
  InterfaceFn interface_fn;
  Word reserved3[2];
};

inline constexpr std::uint32_t kLibraryMagic = 20000101;  // 0x01312D65

struct LibraryRecord {
  std::uint32_t magic;
  const char* identifier;  // 32 hexadecimal characters
  std::int32_t major_version;
  std::int32_t minor_version;
  const char* name;
  std::int32_t type_count;
  const TypeDescriptor* types;
  std::int32_t command_count;
  const CommandFn* commands;
  LibraryNotifyFn notify;
};

// The program's description of itself.
struct ProgramHeader {
  std::uint32_t run_mode;  // 3 for a finished program
  std::uint32_t reserved;
  std::uint32_t id_seed;
  Word code_base;  // event-procedure offsets in window templates are relative to this
  const void* constants;
  std::uint32_t constants_length;
  const void* templates;
  std::uint32_t templates_length;  // 0: no windows
  std::int32_t library_count;
  const LibraryRecord* const* libraries;
  std::int32_t declared_count;
  const char* const* declared_dlls;
  const char* const* declared_names;
  // The number of 8-byte slots in the table of event entry stubs at code_base (generated with
  // the window templates). A template's handler offset must name one of them, so a damaged
  // offset is refused at load instead of sending an event into the middle of the code.
  std::uint32_t event_entry_count;
};

#if defined(__i386__)
static_assert(sizeof(PropertyDescriptor) == 20);
static_assert(sizeof(TypeDescriptor) == 56);
static_assert(offsetof(TypeDescriptor, flags) == 20);
static_assert(offsetof(TypeDescriptor, property_count) == 36);
static_assert(offsetof(TypeDescriptor, interface_fn) == 44);
static_assert(sizeof(LibraryRecord) == 40);
static_assert(offsetof(ProgramHeader, declared_names) == 48);
static_assert(sizeof(ProgramHeader) == 56);
#endif

// The program's start procedure: called by the runtime's instance initialisation.
using StartProcedure = std::int32_t(NX_STDCALL*)();

}  // namespace nx
