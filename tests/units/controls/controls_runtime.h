// The runtime attached in-process to the control test windows and the program's own library
// table, the procedures those windows bind and what they saw, user input as the system delivers
// it, and the means to look at what the units painted.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/types.h"
#include "tests/support/screen_pixels.h"

namespace nxtest {

inline constexpr std::uint32_t kMainWindow = 0x52010001;
inline constexpr std::uint32_t kDefaultsWindow = 0x52010002;
// One window per type whose unit's block has too high a version.
inline constexpr std::uint32_t kNewerButtonWindow = 0x52010011;
inline constexpr std::uint32_t kNewerCheckBoxWindow = 0x52010012;
inline constexpr std::uint32_t kNewerEditBoxWindow = 0x52010013;
inline constexpr std::uint32_t kNewerHyperlinkWindow = 0x52010014;

// Units of the main window.
inline constexpr std::uint32_t kFullButton = 0x16000201;     // event 0 -> OnButtonClicked
inline constexpr std::uint32_t kDefaultButton = 0x16000202;  // default button, -> OnDefaultClicked
inline constexpr std::uint32_t kCheck = 0x16000203;          // checked at start, -> OnCheckClicked
inline constexpr std::uint32_t kEdit = 0x16000204;           // event 0 -> OnEditChanged
inline constexpr std::uint32_t kNumberEdit = 0x16000205;     // input mode 5, -> OnNumberChanged
inline constexpr std::uint32_t kAutoSpinEdit = 0x16000206;   // automatic spin 0..5, "5"
inline constexpr std::uint32_t kManualSpinEdit =
    0x16000207;                                            // manual spin, event 1 -> OnManualSpin
inline constexpr std::uint32_t kLink = 0x16000208;         // web link, caption "链接文字"
inline constexpr std::uint32_t kAddressLink = 0x16000209;  // e-mail link, no caption, no address
inline constexpr std::uint32_t kMultiEdit = 0x1600020A;    // multi-line, -> OnMultiChanged
inline constexpr std::uint32_t kPlainButton = 0x1600020B;  // -> OnPlainClicked

// Units of the defaults window.
inline constexpr std::uint32_t kBareButton = 0x16000301;
inline constexpr std::uint32_t kBareCheck = 0x16000302;
inline constexpr std::uint32_t kBareEdit = 0x16000303;
inline constexpr std::uint32_t kBareLink = 0x16000304;

// Calls of the bound procedures, in order. OnCheckClicked records the check box's property 18
// as the procedure read it.
struct ProcedureCall {
  std::string name;
  std::vector<nx::Word> args;
};
std::vector<ProcedureCall>& Calls();
int CallCount(const std::string& name);
// Run by every bound procedure after it recorded its call, with the procedure's name: what a
// test makes the program do from inside an event. Cleared by ResetWindows.
extern std::function<void(const std::string& procedure)> g_procedure_action;

// Loads a window of the test template; false when the load fails.
bool LoadWindow(std::uint32_t window_id);
// Loads the main window, brings it to the front and forgets the calls of loading.
bool ShowMainWindow();
// The live control of a unit (or the window for unit 0), null when none.
HWND HandleOf(std::uint32_t window_id, std::uint32_t unit_id);
// The object in the unit's live-object slot (kept there until the unit tells the runtime its
// control is gone), null when none.
void* LiveObjectOf(std::uint32_t window_id, std::uint32_t unit_id);
// Destroys every window and forgets the calls (between tests).
void ResetWindows();

// Runs the runtime's message handling until `done` holds or `timeout_ms` passes.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms = 5000);
void PumpFor(DWORD ms);

// Properties through the gates, as a program reads and writes them (member -1).
std::int32_t ReadInt(std::uint32_t unit, std::int32_t property, std::uint32_t window = kMainWindow);
std::string ReadText(std::uint32_t unit, std::int32_t property, std::uint32_t window = kMainWindow);
std::vector<std::uint8_t> ReadBytes(std::uint32_t unit, std::int32_t property,
                                    std::uint32_t window = kMainWindow);
// A font property's face name (member 6).
std::string ReadFontFace(std::uint32_t unit, std::int32_t property,
                         std::uint32_t window = kMainWindow);
void WriteInt(std::uint32_t unit, std::int32_t property, std::int32_t value,
              std::uint32_t window = kMainWindow);
void WriteText(std::uint32_t unit, std::int32_t property, const std::string& text,
               std::uint32_t window = kMainWindow);
void WriteBytes(std::uint32_t unit, std::int32_t property, const std::vector<std::uint8_t>& bytes,
                std::uint32_t window = kMainWindow);

// The unit's current per-type block, as the runtime asks for it when it rebuilds the unit.
std::vector<std::uint8_t> CurrentBlock(std::uint32_t unit, std::uint32_t window = kMainWindow);

// User input through SendInput, as a user gives it.
void MoveMouseTo(POINT screen);
void ClickAt(POINT screen);
// Clicks the middle of a control.
void ClickOn(HWND control);
void PressKey(WORD key);
// Types text character by character as Unicode keystrokes (the text is code page 936).
void TypeText(const std::string& text);
// The middle of a control in screen coordinates.
POINT CentreOf(HWND control);

// Paints everything that is pending now.
void FlushPainting();

// What a control shows on the screen: its client area as the window's surface holds it after
// all pending painting.
class Snapshot : public ScreenPixels {
 public:
  explicit Snapshot(HWND control) : ScreenPixels(Painted(control)) {}

 private:
  static HWND Painted(HWND control) {
    FlushPainting();
    return control;
  }
};

}  // namespace nxtest
