#include "runtime/units/button_picture.h"

#include <utility>

#include "runtime/core/handles.h"
#include "runtime/picture/picture.h"

namespace nx {
namespace {

bool IsIconKind(PictureKind kind) {
  return kind == kPictureIcon || kind == kPictureCursor;
}

}  // namespace

bool ButtonPicture::Load(std::span<const std::uint8_t> bytes, COLORREF background) {
  Release();
  if (bytes.empty()) return false;
  PictureOwner picture(DecodePicture(bytes.data(), static_cast<std::int32_t>(bytes.size())));
  if (!picture) return false;
  WindowDc screen(nullptr);
  if (!screen || !PrepareRender(screen.get(), picture.get(), &render_, background)) {
    ReleaseRender(&render_);
    return false;
  }
  render_.dc = nullptr;  // the screen DC goes back now; the bitmap lives on without it
  picture_ = std::move(picture);
  return true;
}

LONG_PTR ButtonPicture::StyleBit() const {
  if (!picture_) return 0;
  return IsIconKind(render_.kind) ? BS_ICON : BS_BITMAP;
}

void ButtonPicture::Show(HWND button) const {
  if (!picture_) return;
  // BM_SETIMAGE does not hand the image over: the button only shows it, and it stays this
  // object's to free (Release).
  if (IsIconKind(render_.kind)) {
    SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(render_.icon));
  } else {
    SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(render_.bitmap));
  }
}

void ButtonPicture::Release() {
  ReleaseRender(&render_);
  picture_.Reset();
}

}  // namespace nx
