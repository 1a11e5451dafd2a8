// The animation of GIF data in a picture box: the composed frame, built step by step on a
// thread of its own by walking the GIF blocks (looping at the trailer), drawing each frame
// over the previous ones by its disposal and transparency, and copying the result to the
// window. The window's thread paints the same composed frame; a mutex guards it, so the frame
// bitmap is only drawn into or copied from by one side at a time.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "runtime/core/handles.h"
#include "runtime/picture/gif_stream.h"

namespace nx {

class GifAnimator {
 public:
  GifAnimator() = default;
  GifAnimator(const GifAnimator&) = delete;
  GifAnimator& operator=(const GifAnimator&) = delete;
  ~GifAnimator() { Clear(); }

  // Stops any animation and takes new GIF data (copied). The first frame is decoded once: data
  // with a single frame keeps it as the composed frame and never starts a thread. False when
  // the data cannot be read or its first frame cannot be decoded.
  bool Load(const std::uint8_t* bytes, std::size_t size);
  // Stops the animation and frees the data and the bitmaps.
  void Clear();
  bool Loaded() const { return stream_ != nullptr; }
  // The logical screen size.
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The colour the composed frame starts from (white until the picture box gives its own).
  void SetBackground(COLORREF colour) { background_ = colour; }
  void SetDisplayMode(int mode) { display_mode_ = mode; }

  // Paints the window's client area on the window's thread: while there is no composed frame
  // yet, the background, and the animation starts; afterwards the background around the
  // composed frame and the frame itself, placed by the display mode.
  void Paint(HDC dc, HWND hwnd, HBRUSH background);

  // Asks the thread to stop and returns once it has ended. Nothing happens when none runs.
  void Stop();

  // Animation threads running in the process right now.
  static int RunningThreads() { return running_threads_.load(); }

 private:
  enum RunState : int { kIdle = 0, kStopRequested = 1, kStopped = 2, kRunning = 5 };

  void Start(HWND hwnd);
  static DWORD WINAPI ThreadMain(void* self);
  void Run();
  // One step: undo the previous frame's disposal, decode the next frame, keep what it covers
  // when its disposal asks for it, draw it in, show the result.
  void Step(HDC window_dc, HDC composed_dc, BitmapHandle* saved, RECT* saved_rect);
  void CopyToWindow(HDC window_dc, HDC composed_dc);

  std::unique_ptr<GifStream> stream_;  // walked by the thread only while it runs
  int width_ = 0, height_ = 0;
  bool single_frame_ = false;
  std::atomic<COLORREF> background_{RGB(255, 255, 255)};
  std::atomic<int> display_mode_{0};

  std::mutex busy_;        // guards composed_
  BitmapHandle composed_;  // the logical screen as the frames so far make it
  std::atomic<int> state_{kIdle};
  // The thread found it cannot draw (no DC for the window, no composed frame): every paint
  // would start it again only to fail the same way, so it stays stopped until new data.
  std::atomic<bool> cannot_draw_{false};
  KernelHandle thread_;
  HWND window_ = nullptr;

  static std::atomic<int> running_threads_;
};

}  // namespace nx
