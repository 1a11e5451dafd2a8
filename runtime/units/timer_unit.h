// The timer (type 32 of the core library, window class _EL_Timer): an invisible unit that
// raises its event 0 every `interval` milliseconds while the interval is above 0.
#pragma once

#include <cstdint>

#include "runtime/core/program_header.h"
#include "runtime/window/block_fields.h"
#include "runtime/window/own_property.h"

namespace nx {

// The type's entry points by request code: those its class has (unit_entry_points.h).
void* TimerInterface(std::int32_t code);

// Own property (index - 8): the interval in milliseconds; 0 stops the timer.
inline constexpr std::int32_t kTimerInterval = 0;

// The per-type block; its field and default are kTimerFields.
struct TimerBlock {
  TimerBlock();  // the table's defaults
  std::int32_t interval{};
};

// Version 0 or 1, written as 1.
// clang-format off
inline constexpr auto kTimerFields = FieldTableOf<TimerBlock>("timer", 1, {
    // member               template name  encoding, default  since  property (index, kind, clamp)
    {&TimerBlock::interval, "interval",    Dword(0),          0, Prop(OwnIndex(kTimerInterval), kPropInt, kClampNotNegative)},
});
// clang-format on

inline TimerBlock::TimerBlock() {
  SetFieldDefaults(kTimerFields, this);
}

inline constexpr auto kTimerProperties = PropertyKindTable<kTimerFields>();
inline constexpr std::int32_t kTimerPropertyCount = kTimerFields.PropertyCount();

inline constexpr TypeDescriptor kTimerType = {
    "时钟",
    "Timer",
    nullptr,
    {0, 0},
    kTypeCanRaiseEvents | kTypeNeverShown,
    {0, 0, 0},
    kTimerPropertyCount,
    kTimerProperties.data(),
    &TimerInterface,
    {0, 0},
};

}  // namespace nx
