#include "runtime/units/gif_animator.h"

#include "runtime/core/handles.h"
#include "runtime/picture/byte_source.h"
#include "runtime/picture/draw.h"
#include "runtime/picture/render.h"
#include "runtime/units/picture_placement.h"

namespace nx {
namespace {

constexpr DWORD kDefaultDelayMs = 50;
constexpr DWORD kPollMs = 10;
constexpr DWORD kNotSrcCopy = 0x00330008;
constexpr DWORD kSrcPaint = 0x00EE0086;

// Fills a w x h area of `dc` with `colour`.
void FillArea(HDC dc, int w, int h, COLORREF colour) {
  BrushHandle brush(CreateSolidBrush(colour));
  ScopedSelect selection(dc, brush.get());
  PatBlt(dc, 0, 0, w, h, PATCOPY);
}

// Draws a decoded frame into the composed frame (selected into `composed_dc`) at its offset.
// With a transparent colour the frame's pixels of that colour leave the composed frame as it
// is: the composed area is cut out by a mask, the frame's transparent pixels are blackened by
// the inverted mask, and the two are ORed.
void DrawFrameInto(HDC composed_dc, const GifFrame& frame, HBITMAP frame_bitmap) {
  MemoryDc frame_dc(composed_dc);
  if (!frame_dc) return;
  ScopedSelect frame_selection(frame_dc.get(), frame_bitmap);
  const int x = frame.left, y = frame.top, w = frame.width, h = frame.height;
  if (!frame.control.transparent) {
    BitBlt(composed_dc, x, y, w, h, frame_dc.get(), 0, 0, SRCCOPY);
    return;
  }
  BitmapHandle mask(CreateBitmap(w, h, 1, 1, nullptr));
  BitmapHandle inverted(CreateBitmap(w, h, 1, 1, nullptr));
  MemoryDc mask_dc(composed_dc), inverted_dc(composed_dc);
  if (!mask || !inverted || !mask_dc || !inverted_dc) return;
  ScopedSelect mask_selection(mask_dc.get(), mask.get());
  ScopedSelect inverted_selection(inverted_dc.get(), inverted.get());
  {
    // Colour to monochrome: pixels of the background colour become 1.
    ScopedColours key(frame_dc.get(), static_cast<COLORREF>(frame.transparent_colour),
                      RGB(0, 0, 0));
    BitBlt(mask_dc.get(), 0, 0, w, h, frame_dc.get(), 0, 0, SRCCOPY);
  }
  BitBlt(inverted_dc.get(), 0, 0, w, h, mask_dc.get(), 0, 0, kNotSrcCopy);
  // Monochrome to colour: 1 bits take the background colour (white), 0 bits the text colour.
  ScopedColours composed_colours(composed_dc, RGB(255, 255, 255), RGB(0, 0, 0));
  ScopedColours frame_colours(frame_dc.get(), RGB(255, 255, 255), RGB(0, 0, 0));
  BitBlt(composed_dc, x, y, w, h, mask_dc.get(), 0, 0, SRCAND);
  BitBlt(frame_dc.get(), 0, 0, w, h, inverted_dc.get(), 0, 0, SRCAND);
  BitBlt(composed_dc, x, y, w, h, frame_dc.get(), 0, 0, kSrcPaint);
}

}  // namespace

std::atomic<int> GifAnimator::running_threads_{0};

bool GifAnimator::Load(const std::uint8_t* bytes, std::size_t size) {
  Clear();
  auto stream = std::make_unique<GifStream>();
  MemorySource source(bytes, size);
  if (!stream->Open(source, {}, GifStream::Blocks::kCopy)) return false;
  GifFrame first;
  if (!stream->NextFrame(&first)) return false;
  width_ = stream->Width();
  height_ = stream->Height();
  // The walk ends at the trailer after the first image: one frame, nothing to animate.
  single_frame_ = !stream->ImageAhead();
  if (single_frame_) {
    // The one frame is composed once, as an animation step would: over the background, at its
    // offset, keeping its transparency.
    WindowDc screen(nullptr);
    if (!screen || width_ <= 0 || height_ <= 0) return false;
    BitmapHandle frame(GifFrameToBitmap(screen.get(), first));
    BitmapHandle composed(CreateCompatibleBitmap(screen.get(), width_, height_));
    MemoryDc composed_dc(screen.get());
    if (!frame || !composed || !composed_dc) return false;
    {
      ScopedSelect selection(composed_dc.get(), composed.get());
      FillArea(composed_dc.get(), width_, height_, background_);
      DrawFrameInto(composed_dc.get(), first, frame.get());
    }
    composed_ = std::move(composed);
  } else {
    stream->Rewind();
  }
  stream_ = std::move(stream);
  return true;
}

void GifAnimator::Clear() {
  Stop();
  state_ = kIdle;
  cannot_draw_ = false;
  std::lock_guard lock(busy_);
  composed_.Reset();
  stream_.reset();
  width_ = height_ = 0;
  single_frame_ = false;
}

void GifAnimator::Paint(HDC dc, HWND hwnd, HBRUSH background) {
  RECT client;
  GetClientRect(hwnd, &client);
  std::unique_lock lock(busy_);
  if (!composed_) {
    lock.unlock();
    BrushHandle brush(CreateSolidBrush(background_));
    ScopedSelect selection(dc, brush.get());
    PatBlt(dc, 0, 0, client.right, client.bottom, PATCOPY);
    if (stream_ && !single_frame_) Start(hwnd);
    return;
  }
  const RECT place = PlacePicture(client, width_, height_, display_mode_);
  {
    // The frame's own area is left out of the fill, so it does not flicker.
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, place.left, place.top, place.right, place.bottom);
    ScopedSelect selection(dc, background);
    PatBlt(dc, 0, 0, client.right, client.bottom, PATCOPY);
    RestoreDC(dc, saved);
  }
  MemoryDc composed_dc(dc);
  if (!composed_dc) return;
  ScopedSelect selection(composed_dc.get(), composed_.get());
  if (display_mode_ == 0) {
    BitBlt(dc, place.left, place.top, width_, height_, composed_dc.get(), 0, 0, SRCCOPY);
  } else {
    SelectStretchMode(dc);
    StretchBlt(dc, place.left, place.top, place.right - place.left, place.bottom - place.top,
               composed_dc.get(), 0, 0, width_, height_, SRCCOPY);
  }
}

void GifAnimator::Start(HWND hwnd) {
  if (!hwnd || !IsWindow(hwnd) || !stream_ || state_ == kRunning || cannot_draw_) return;
  if (thread_) {  // a thread that ended earlier
    WaitForSingleObject(thread_.get(), INFINITE);
    thread_.Reset();
  }
  stream_->Rewind();
  window_ = hwnd;
  state_ = kRunning;
  ++running_threads_;
  thread_.Reset(CreateThread(nullptr, 0, &GifAnimator::ThreadMain, this, 0, nullptr));
  if (!thread_) {
    --running_threads_;
    state_ = kStopped;
  }
}

void GifAnimator::Stop() {
  if (!thread_) return;
  if (state_ == kRunning) state_ = kStopRequested;
  // The thread polls the request at least every 10 ms.
  WaitForSingleObject(thread_.get(), INFINITE);
  thread_.Reset();
}

DWORD WINAPI GifAnimator::ThreadMain(void* self) {
  static_cast<GifAnimator*>(self)->Run();
  --running_threads_;
  return 0;
}

void GifAnimator::Run() {
  // The window's DC leaves out the units placed inside the picture box.
  HDC window_dc = GetDCEx(window_, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_CLIPCHILDREN);
  if (window_dc) {
    WindowDc given_back(window_, window_dc);  // released when the animation ends
    SelectStretchMode(window_dc);
    MemoryDc composed_dc(window_dc);
    {
      std::lock_guard lock(busy_);
      if (!composed_ && width_ > 0 && height_ > 0) {
        composed_.Reset(CreateCompatibleBitmap(window_dc, width_, height_));
        if (composed_ && composed_dc) {
          ScopedSelect selection(composed_dc.get(), composed_.get());
          FillArea(composed_dc.get(), width_, height_, background_);
        }
      }
    }
    BitmapHandle saved;  // what the previous frame covered, when its disposal restores it
    RECT saved_rect = {};
    while (composed_dc && state_ != kStopRequested) {
      const DWORD t0 = GetTickCount();
      Step(window_dc, composed_dc.get(), &saved, &saved_rect);
      const std::uint16_t hundredths = stream_->Control().delay;
      const DWORD delay = hundredths == 0 ? kDefaultDelayMs : hundredths * 10u;
      while (GetTickCount() - t0 < delay && state_ != kStopRequested) Sleep(kPollMs);
    }
  }
  {
    std::lock_guard lock(busy_);
    if (!window_dc || !composed_) cannot_draw_ = true;
  }
  state_ = kStopped;
}

void GifAnimator::Step(HDC window_dc, HDC composed_dc, BitmapHandle* saved, RECT* saved_rect) {
  std::lock_guard lock(busy_);
  if (!composed_) return;
  ScopedSelect selection(composed_dc, composed_.get());
  // The previous frame asked for what it covered to come back.
  if (*saved) {
    MemoryDc saved_dc(window_dc);
    if (saved_dc) {
      ScopedSelect saved_selection(saved_dc.get(), saved->get());
      BitBlt(composed_dc, saved_rect->left, saved_rect->top, saved_rect->right - saved_rect->left,
             saved_rect->bottom - saved_rect->top, saved_dc.get(), 0, 0, SRCCOPY);
    }
    saved->Reset();
  }
  GifFrame frame;
  if (stream_->NextFrame(&frame)) {
    BitmapHandle frame_bitmap(GifFrameToBitmap(window_dc, frame));
    frame.block.reset();
    const std::uint8_t disposal = frame.control.disposal;
    if ((disposal == kGifDisposeToBackground || disposal == kGifDisposeToPrevious) &&
        frame.width > 0 && frame.height > 0) {
      // Both disposals give back what lay under the frame before it was drawn.
      *saved_rect = {frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
      saved->Reset(CreateCompatibleBitmap(window_dc, frame.width, frame.height));
      if (*saved) {
        MemoryDc saved_dc(window_dc);
        if (saved_dc) {
          ScopedSelect saved_selection(saved_dc.get(), saved->get());
          BitBlt(saved_dc.get(), 0, 0, frame.width, frame.height, composed_dc, frame.left,
                 frame.top, SRCCOPY);
        }
      }
    }
    if (frame_bitmap) DrawFrameInto(composed_dc, frame, frame_bitmap.get());
  }
  if (IsWindow(window_)) CopyToWindow(window_dc, composed_dc);
}

void GifAnimator::CopyToWindow(HDC window_dc, HDC composed_dc) {
  RECT client;
  GetClientRect(window_, &client);
  const int mode = display_mode_;
  const RECT place = PlacePicture(client, width_, height_, mode);
  if (mode == 0) {
    BitBlt(window_dc, place.left, place.top, width_, height_, composed_dc, 0, 0, SRCCOPY);
  } else {
    StretchBlt(window_dc, place.left, place.top, place.right - place.left, place.bottom - place.top,
               composed_dc, 0, 0, width_, height_, SRCCOPY);
  }
}

}  // namespace nx
