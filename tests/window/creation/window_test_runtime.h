// The runtime attached in-process to the test windows' template and the test library, the
// procedures those templates bind, and what the procedures saw.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/core/types.h"
#include "runtime/window/window_manager.h"

namespace nxtest {

inline constexpr std::uint32_t kMainWindow = 0x52010001;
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

// What the procedures of the lifecycle window do besides being recorded: OnLifeShown,
// OnLifeActivated and OnLifeResized run `g_life_action` (when set); OnLifeBoxEvent(why) runs
// `g_life_box_action` with the event's unit and argument. Cleared by ResetWindows.
extern std::function<void()> g_life_action;
extern std::function<void(std::uint32_t unit, nx::Word why)> g_life_box_action;
inline constexpr std::uint32_t kOuterBox = 0x16000010;
inline constexpr std::uint32_t kInnerBox = 0x16000011;
inline constexpr std::uint32_t kHiddenBox = 0x16000012;
inline constexpr std::uint32_t kChildBox = 0x16000013;
inline constexpr std::uint32_t kTimer = 0x16000014;
inline constexpr std::uint32_t kBoxJia = 0x16000015;   // tab order 1, binds -2
inline constexpr std::uint32_t kBoxYi = 0x16000016;    // tab order 0
inline constexpr std::uint32_t kBoxBing = 0x16000017;  // tab order 0, later in the template
inline constexpr std::uint32_t kUnloadedBox = 0x16000030;

// Calls of the bound procedures, in order.
struct ProcedureCall {
  const char* name;
  std::vector<nx::Word> args;
};
std::vector<ProcedureCall>& Calls();
int CallCount(const char* name);

// The live control of a unit (or the window for unit 0), null when none.
HWND HandleOf(std::uint32_t window_id, std::uint32_t unit_id);

// Runs the runtime's message handling until `done` holds or `timeout_ms` passes.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms = 5000);
void PumpFor(DWORD ms);

// Destroys every window and forgets the calls (between tests).
void ResetWindows();

}  // namespace nxtest
