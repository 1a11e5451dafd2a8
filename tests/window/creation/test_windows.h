// The test windows' template as the window tests see it: its windows and units, and what its
// procedures answer. The procedures record every call (tests/support/event_recorder.h); a test
// makes them act with ReactToEvents.
#pragma once

#include <cstdint>

#include "runtime/core/types.h"
#include "tests/support/event_recorder.h"
#include "tests/support/live_windows.h"

namespace nxtest {

// kMainWindow (0x52010001) is the harness's default window.
inline constexpr std::uint32_t kClosingWindow = 0x52010002;
inline constexpr std::uint32_t kUnloadedWindow = 0x52010003;
inline constexpr std::uint32_t kAskingWindow = 0x52010004;

inline constexpr std::uint32_t kLifeWindow = 0x52010005;
inline constexpr std::uint32_t kRefusingWindow = 0x52010006;
inline constexpr std::uint32_t kContainerBox = 0x16000050;
inline constexpr std::uint32_t kChildOfContainer = 0x16000051;
inline constexpr std::uint32_t kPlainBoxBeforeRefusal = 0x16000061;

// What OnMayClose answers (0 cancels the close).
extern nx::Word g_may_close_answer;

inline constexpr std::uint32_t kOuterBox = 0x16000010;
inline constexpr std::uint32_t kInnerBox = 0x16000011;
inline constexpr std::uint32_t kHiddenBox = 0x16000012;
inline constexpr std::uint32_t kChildBox = 0x16000013;
inline constexpr std::uint32_t kTimer = 0x16000014;
inline constexpr std::uint32_t kBoxJia = 0x16000015;   // tab order 1, binds -2
inline constexpr std::uint32_t kBoxYi = 0x16000016;    // tab order 0
inline constexpr std::uint32_t kBoxBing = 0x16000017;  // tab order 0, later in the template
inline constexpr std::uint32_t kUnloadedBox = 0x16000030;

}  // namespace nxtest
