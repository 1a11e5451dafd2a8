// The control test windows as the control tests see them: their windows and units. Their
// procedures record every call (OnCheckClicked with the check box's property 18 as it read
// it); the harness loads the windows, reads the properties and gives the input.
#pragma once

#include <windows.h>

#include <cstdint>

#include "tests/support/event_recorder.h"
#include "tests/support/live_windows.h"
#include "tests/support/unit_properties.h"
#include "tests/support/user_input.h"

namespace nxtest {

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

// Loads the main window, brings it to the front and forgets the calls of loading.
bool ShowMainWindow();

}  // namespace nxtest
