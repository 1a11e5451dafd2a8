// The numbers events are raised under, and that a template's event bindings name. A unit
// type's own events count from 0 (the first is its click, tick or change); the events every
// unit shares are negative; the window has its own, 0 to 12. No Windows header: the template
// reader's format code may name them too.
#pragma once

#include <cstdint>

namespace nx {

// The window item's events.
enum WindowEvent : std::int32_t {
  kWindowCreated = 0,          // end of loading
  kWindowMayClose = 1,         // a returned 0 cancels the close (also at the end of a session)
  kWindowDestroyed = 2,
  kWindowMoved = 3,
  kWindowResized = 4,
  kWindowActivated = 5,
  kWindowDeactivated = 6,
  kWindowIdle = 7,             // argument: milliseconds idle; non-zero asks for more calls
  kWindowFirstActivated = 8,
  kWindowTrayIcon = 9,         // argument: 1 left up, 2 left double-click, 3 right up or menu
  kWindowShown = 10,
  kWindowHidden = 11,
  kWindowCloseRequested = 12,  // raised before kWindowMayClose; a returned 0 cancels
};

// The events every unit (and the window, for its own messages) shares.
enum CommonEvent : std::int32_t {
  kLeftButtonDown = -1,  // x, y, key state; a returned 0 swallows the message
  kLeftButtonUp = -2,
  kLeftDoubleClick = -3,
  kRightButtonDown = -4,
  kRightButtonUp = -5,
  kMouseMoved = -6,
  kGotFocus = -7,
  kLostFocus = -8,
  kKeyDown = -9,      // key code, key state
  kKeyUp = -10,
  kCharacter = -11,   // character code; a returned value other than 0 replaces it
  kWheelTurned = -12, // notches, key state
};

// The unit types' own events, each type counting from 0.
inline constexpr std::int32_t kClicked = 0;      // a button, check box, option or menu item chosen
                                                 // (by the mouse, Enter, Escape, arrows, mnemonics)
inline constexpr std::int32_t kTimerTicked = 0;
inline constexpr std::int32_t kEditChanged = 0;
inline constexpr std::int32_t kEditSpun = 1;     // spin style 2; argument: the arrow's direction
inline constexpr std::int32_t kLabelEvent = 0;   // raised by the label's private message, with
                                                 // the message's two parameters

}  // namespace nx
