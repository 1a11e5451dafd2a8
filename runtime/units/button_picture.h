// The picture a button or check box shows instead of its text: decoded and made into a bitmap
// (or kept as an icon) once, at creation, and owned by the unit until its control is gone.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "runtime/picture/picture.h"
#include "runtime/picture/render.h"

namespace nx {

class ButtonPicture {
 public:
  ButtonPicture() = default;
  ButtonPicture(const ButtonPicture&) = delete;
  ButtonPicture& operator=(const ButtonPicture&) = delete;
  ~ButtonPicture() { Release(); }

  // Decodes the bytes and prepares them against a screen DC; PNG pixels are composited over
  // `background`. False (and nothing kept) when the bytes are empty or cannot be shown.
  bool Load(std::span<const std::uint8_t> bytes, COLORREF background);
  bool Loaded() const { return picture_.Valid(); }

  // BS_ICON for an icon or cursor, BS_BITMAP for anything else; 0 without a picture.
  LONG_PTR StyleBit() const;
  // Hands the image to the button (BM_SETIMAGE); the button draws it but does not own it.
  void Show(HWND button) const;

 private:
  void Release();

  PictureOwner picture_;
  PictureRender render_ = {};
};

}  // namespace nx
