// Drawing helpers of the restyled look: the off-screen canvas every drawing routine paints on,
// gradient fills with four corner colours, solid frames and fills, and the arrow button that
// combo boxes and up-down controls share.
#pragma once

#include <windows.h>

#include <memory>

#include "runtime/core/handles.h"
#include "runtime/libs/restyle/restyle_scheme.h"

namespace nx {

// A memory DC the size of the control's window rectangle, compatible with its window DC,
// with a transparent background mode. Finish() copies it onto the window DC. Routines that
// only draw the frame ask for the window's current image to be copied in first, so what they
// leave alone stays as the control painted it. Coordinates are window coordinates.
class OffscreenCanvas {
 public:
  OffscreenCanvas(HWND window, bool copy_current);
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  bool Ok() const { return memory_ != nullptr; }
  HDC Dc() const { return memory_ != nullptr ? memory_->get() : nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The whole window, and the client area in window coordinates.
  RECT WindowRect() const { return {0, 0, width_, height_}; }
  RECT ClientRect() const { return client_; }
  void Finish();

 private:
  HWND window_;
  // Declared in the order they are made: they are undone in reverse, the bitmap deselected
  // before it is deleted and the memory DC gone before the window DC is given back.
  std::unique_ptr<WindowDc> window_dc_;
  BitmapHandle bitmap_;
  std::unique_ptr<MemoryDc> memory_;  // null unless the canvas can be drawn on
  std::unique_ptr<ScopedSelect> selection_;
  int width_ = 0;
  int height_ = 0;
  RECT client_ = {};
};

void FillColour(HDC dc, const RECT& rect, COLORREF colour);
void FrameColour(HDC dc, const RECT& rect, COLORREF colour);
// Fills `rect` with a four-corner gradient: one vertical rectangle gradient when the two top
// colours and the two bottom colours are equal, else two triangles (0-1-2 and 3-1-2).
void FillGradient(HDC dc, const RECT& rect, const Gradient& gradient);
RECT Shrunk(const RECT& rect, int by);

enum class ArrowDirection { kUp, kDown, kLeft, kRight };

// An arrow button in `rect`: a gradient face (pressed, hot or resting), a frame in the scheme's
// field frame colour, and a small arrow, moved by one pixel while pressed.
void DrawArrowButton(HDC dc, const RECT& rect, ArrowDirection direction, const Scheme& scheme,
                     bool pressed, bool hot, bool disabled);

}  // namespace nx
