// The timer (type 32 of the core library, window class _EL_Timer): an invisible unit that
// raises its event 0 every `interval` milliseconds while the interval is above 0.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/core/program_header.h"

namespace nx {

// The timer's entry points by request code (1 create, 4 set, 5 block, 6 get).
void* TimerInterface(std::int32_t code);

// Own property (index - 8): the interval in milliseconds; 0 stops the timer.
inline constexpr std::int32_t kTimerInterval = 0;

inline constexpr std::int32_t kTimerPropertyCount = 9;
extern const std::array<PropertyDescriptor, kTimerPropertyCount> kTimerProperties;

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
