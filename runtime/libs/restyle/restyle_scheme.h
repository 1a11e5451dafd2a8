// The colours of the restyled look: the three colour schemes, the push-button gradients and the
// check-box and radio-button tables. Colours are COLORREF values (0x00BBGGRR).
#pragma once

#include <windows.h>

#include <cstdint>

namespace nx {

// A gradient given by its four corner colours. The fourth colour carries 0xFF in its top byte:
// gradient filling ignores it as colour, but it keeps every gradient in the two-triangle form.
struct Gradient {
  std::uint32_t top_left;
  std::uint32_t top_right;
  std::uint32_t bottom_left;
  std::uint32_t bottom_right;
};

enum PushGradient : int {
  kGradientPressed = 0,
  kGradientHot = 1,
  kGradientChecked = 2,  // checked or indeterminate
  kGradientFocused = 3,  // focused or default
  kGradientNormal = 4,
  kGradientFacePressed = 5,  // face when pressed or checked
  kGradientFace = 6,         // face otherwise
};

struct Scheme {
  COLORREF field_frame;  // edit fields, combo boxes, drop-down lists, up-down background
  COLORREF push_frame;   // outer frame of push buttons
  COLORREF group_frame;  // group box frame
  Gradient push[7];
};

// Scheme 1, 2 or 3; null for any other number (no restyled look).
const Scheme* SchemeOf(std::int32_t scheme);

// The frame colour of a disabled control: the button face darkened by `amount` per channel.
COLORREF DisabledShade(std::uint32_t amount);

// Check boxes (every scheme).
inline constexpr COLORREF kCheckFrame = 0x845118;
inline constexpr Gradient kCheckPressed = {0xA5B2B5, 0xCED7D6, 0xCED7D6, 0xFFDEEFF7};
inline constexpr Gradient kCheckHot = {0xCEF3FF, 0x63CBFF, 0x63CBFF, 0xFF31B2FF};
inline constexpr Gradient kCheckNormal = {0xD6DFDE, 0xEFF3F7, 0xEFF3F7, 0xFFFFFFFF};

// Radio buttons (every scheme).
inline constexpr COLORREF kRadioFrame = 0x845521;
inline constexpr Gradient kRadioPressed = {0xA5B2B5, 0xCED7D6, 0xCED7D6, 0xFFDEEFF7};
inline constexpr Gradient kRadioHot = {0x9CDFFF, 0x52C3FF, 0x63CBFF, 0xFF39BAFF};
inline constexpr Gradient kRadioNormal = {0xD6DFDE, 0xEFF3F7, 0xEFF3F7, 0xFFFFFFFF};

}  // namespace nx
