// Rendering decoded pictures on a device context: every kind drawn at natural size, PNG
// compositing arithmetic, the transparent-key path, and pictures turned into bitmaps.
#include "runtime/picture/render.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/picture/draw.h"
#include "tests/picture/codec_writers.h"
#include "tests/picture/picture_test_support.h"

namespace nxtest {
namespace {

// Fill colour of every canvas; pixels the picture must not reach are checked against it.
constexpr COLORREF kCanvas = RGB(0xAB, 0xCD, 0xEF);
// A COLORREF is 0x00BBGGRR, so this is pure blue.
constexpr COLORREF kBlueBackground = 0x00FF0000;

struct PixelCheck {
  int x, y;  // in picture coordinates
  COLORREF colour;
};
// One picture format per instance: its encoded bytes, the pixels expected after drawing, and the
// largest ColourDistance allowed.
struct KindCase {
  const char* name;
  Bytes bytes;
  std::vector<PixelCheck> checks;
  int tolerance;  // JPEG is lossy
};

// A 3x2 24-bit picture with positive height, so rows are stored bottom first: the top picture row
// is 0xAABBCC, 0xDDEEFF, 0x010203.
Bytes TrueColourBmp() {
  BmpDesc desc;
  desc.width = 3;
  desc.height_field = 2;
  desc.rows = {{0x112233, 0x445566, 0x778899}, {0xAABBCC, 0xDDEEFF, 0x010203}};  // bottom first
  return WriteBmp(desc);
}

// GIF indices 0-3 over red, green, blue, white make top-left red and bottom-left blue; PCX index 5
// maps to (12, 34, 56); the JPEG is one flat colour, checked at its centre within 6.
std::vector<KindCase> KindCases() {
  GifDesc gif;
  gif.width = gif.height = 2;
  gif.global_table = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  GifFrameDesc frame;
  frame.width = frame.height = 2;
  frame.indices = {0, 1, 2, 3};
  gif.frames = {frame};
  std::vector<Rgb> palette(256, Rgb{0, 0, 0});
  palette[5] = {12, 34, 56};
  // Only the first pixel of the 10x2 monochrome picture is set.
  std::vector<std::uint8_t> bits(10 * 2, 0);
  bits[0] = 1;
  std::vector<std::uint8_t> jpeg(8 * 8 * 3);
  for (std::size_t i = 0; i < jpeg.size(); i += 3) {
    jpeg[i] = 30;
    jpeg[i + 1] = 160;
    jpeg[i + 2] = 90;
  }
  IconEntryDesc icon;
  icon.width = icon.height = 16;
  icon.colour = {200, 10, 100};
  return {
      {"Bmp", TrueColourBmp(), {{0, 0, RGB(0xAA, 0xBB, 0xCC)}, {2, 1, RGB(0x77, 0x88, 0x99)}}, 0},
      {"Gif", WriteGif(gif), {{0, 0, RGB(255, 0, 0)}, {0, 1, RGB(0, 0, 255)}}, 0},
      {"Pcx8",
       WritePcx8(2, 1, {5, 0}, palette),
       {{0, 0, RGB(12, 34, 56)}, {1, 0, RGB(0, 0, 0)}},
       0},
      // Monochrome: 1 bits take the DC's background colour (white), 0 bits its text colour.
      {"Pcx1", WritePcx1(10, 2, bits), {{0, 0, RGB(255, 255, 255)}, {1, 0, RGB(0, 0, 0)}}, 0},
      {"Png",
       EncodePng(1, 2, {9, 8, 7, 255, 1, 2, 3, 255}),
       {{0, 0, RGB(9, 8, 7)}, {0, 1, RGB(1, 2, 3)}},
       0},
      {"Jpeg", EncodeJpeg(8, 8, 3, jpeg), {{4, 4, RGB(30, 160, 90)}}, 6},
      {"Icon", WriteIconFile(1, {icon}), {{8, 8, RGB(200, 10, 100)}}, 0},
  };
}

class DrawPictureTest : public testing::TestWithParam<KindCase> {};

TEST_P(DrawPictureTest, DrawsAtNaturalSizeAtThePosition) {
  const KindCase& c = GetParam();
  PicturePtr picture = Decode(c.bytes);
  ASSERT_NE(picture, nullptr);
  Canvas canvas(32, 32, kCanvas);
  // Drawn with its top-left at (2, 3); the -1 sizes keep natural size, so picture pixel (x, y)
  // lands at (2 + x, 3 + y).
  nx::DrawPicture(picture.get(), canvas.dc(), 2, 3, -1, -1, 0);
  for (const PixelCheck& p : c.checks) {
    EXPECT_LE(ColourDistance(canvas.At(2 + p.x, 3 + p.y), p.colour), c.tolerance)
        << std::hex << canvas.At(2 + p.x, 3 + p.y) << " at " << p.x << "," << p.y;
  }
  // Nothing outside the picture's rectangle.
  EXPECT_EQ(canvas.At(1, 3), kCanvas);
  // One past the right and bottom edges must stay untouched, so the picture is not drawn larger
  // than its width and height.
  EXPECT_EQ(canvas.At(2 + picture->width, 3), kCanvas);
  EXPECT_EQ(canvas.At(2, 3 + picture->height), kCanvas);
}

// Names each instance by its kind, e.g. Table/DrawPictureTest.DrawsAtNaturalSizeAtThePosition/Gif.
INSTANTIATE_TEST_SUITE_P(Table, DrawPictureTest, testing::ValuesIn(KindCases()),
                         [](const testing::TestParamInfo<KindCase>& info) {
                           return std::string(info.param.name);
                         });

// Half-transparent red, opaque green, fully transparent black.
Bytes CompositingPng() {
  return EncodePng(3, 1, {255, 0, 0, 128, /**/ 0, 255, 0, 255, /**/ 0, 0, 0, 0});
}

TEST(PngCompositing, HalfTransparentPixelIsPulledTowardsTheBackground) {
  PicturePtr picture = Decode(CompositingPng());
  ASSERT_NE(picture, nullptr);
  Canvas canvas(3, 1, kCanvas);
  // The last argument is the colour the PNG is composited over, here blue.
  nx::DrawPicture(picture.get(), canvas.dc(), 0, 0, -1, -1, kBlueBackground);
  // Alpha 128 with 1/255 as 0.0039215688f: red 128 * k * 255 = 128.0000076 -> 128, blue
  // 255 * (1 - 128 * k) = 126.9999924 -> 126 (truncated, not rounded).
  EXPECT_EQ(canvas.At(0, 0), RGB(128, 0, 126));
  EXPECT_EQ(canvas.At(1, 0), RGB(0, 255, 0));  // opaque: untouched
  EXPECT_EQ(canvas.At(2, 0), RGB(0, 0, 255));  // transparent: the background
}

TEST(TransparentDrawing, KeyColouredPixelsLeaveTheDestinationUntouched) {
  constexpr COLORREF kKey = RGB(255, 0, 255);
  BmpDesc desc;
  desc.width = 3;
  desc.height_field = 2;
  // Stored bottom row first, so the second vector is the picture's top row.
  desc.rows = {{0xFF00FF, 0x112233, 0xFF00FF}, {0x445566, 0xFF00FF, 0xFEFFFF}};
  PicturePtr picture = Decode(WriteBmp(desc));
  ASSERT_NE(picture, nullptr);
  Canvas canvas(8, 4, kCanvas);
  nx::PictureRender render;
  // A result of 1 means render holds what DrawRender needs, and it can be drawn more than once.
  ASSERT_EQ(nx::PrepareRender(canvas.dc(), picture.get(), &render, 0), 1);
  // 0u - kKey wraps to 0xFF00FF01; this form asks for transparent drawing keyed on magenta, where
  // a plain raster operation would copy every pixel.
  nx::DrawRender(&render, 1, 1, -1, -1, 0u - kKey);
  // Top picture row (stored second): 0x445566, key, 0xFEFFFF (close to the key but not it).
  EXPECT_EQ(canvas.At(1, 1), RGB(0x44, 0x55, 0x66));
  // Key pixel: the canvas shows through.
  EXPECT_EQ(canvas.At(2, 1), kCanvas);
  EXPECT_EQ(canvas.At(3, 1), RGB(0xFE, 0xFF, 0xFF));
  EXPECT_EQ(canvas.At(1, 2), kCanvas);
  EXPECT_EQ(canvas.At(2, 2), RGB(0x11, 0x22, 0x33));
  EXPECT_EQ(canvas.At(3, 2), kCanvas);

  // A plain raster operation copies the key colour like any other.
  nx::DrawRender(&render, 1, 1, -1, -1, SRCCOPY);
  // With SRCCOPY the key colour itself lands on the canvas.
  EXPECT_EQ(canvas.At(2, 1), kKey);
  nx::ReleaseRender(&render);
  // Releasing clears both handles in the render.
  EXPECT_EQ(render.bitmap, nullptr);
  EXPECT_EQ(render.dc, nullptr);
}

TEST(TransparentDrawing, DestinationColoursAreRestoredWhateverTheyWere) {
  BmpDesc desc;
  desc.width = 1;
  desc.height_field = 1;
  desc.rows = {{0x010101}};
  PicturePtr picture = Decode(WriteBmp(desc));
  ASSERT_NE(picture, nullptr);
  Canvas canvas(2, 2, kCanvas);
  // Unusual background and text colours, so any change left behind by transparent drawing would
  // show.
  SetBkColor(canvas.dc(), RGB(1, 2, 3));
  SetTextColor(canvas.dc(), RGB(4, 5, 6));
  nx::PictureRender render;
  ASSERT_EQ(nx::PrepareRender(canvas.dc(), picture.get(), &render, 0), 1);
  // The key (9, 9, 9) differs from the pixel (1, 1, 1), so the pixel is drawn.
  nx::DrawRender(&render, 0, 0, -1, -1, 0u - RGB(9, 9, 9));
  nx::ReleaseRender(&render);
  EXPECT_EQ(GetBkColor(canvas.dc()), RGB(1, 2, 3));
  EXPECT_EQ(GetTextColor(canvas.dc()), RGB(4, 5, 6));
  EXPECT_EQ(canvas.At(0, 0), RGB(1, 1, 1));
}

TEST(PrepareRender, FailsWithoutPictureKindOrDc) {
  PicturePtr picture = Decode(TrueColourBmp());
  ASSERT_NE(picture, nullptr);
  Canvas canvas(4, 4, kCanvas);
  nx::PictureRender render;
  // Filled with 0x5A bytes, so passing requires a failing PrepareRender to null the bitmap itself.
  std::memset(&render, 0x5A, sizeof render);
  EXPECT_EQ(nx::PrepareRender(canvas.dc(), nullptr, &render, 0), 0);
  EXPECT_EQ(render.bitmap, nullptr);
  EXPECT_EQ(nx::PrepareRender(nullptr, picture.get(), &render, 0), 0);
  nx::DecodedPicture no_kind = *picture;
  no_kind.kind = nx::kPictureNone;
  EXPECT_EQ(nx::PrepareRender(canvas.dc(), &no_kind, &render, 0), 0);
  // Drawing a failed render draws nothing.
  nx::DrawRender(&render, 0, 0, -1, -1, SRCCOPY);
  EXPECT_EQ(canvas.At(0, 0), kCanvas);
}

TEST(SelectStretchMode, HalftoneAboveSixteenBitsPerPixel) {
  Canvas canvas(1, 1, kCanvas);
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  // The expected mode follows the current display depth: HALFTONE above 16 bits per pixel,
  // otherwise COLORONCOLOR.
  const int expected = mode.dmBitsPerPel > 16 ? HALFTONE : COLORONCOLOR;
  EXPECT_EQ(nx::SelectStretchMode(canvas.dc()), expected);
  EXPECT_EQ(GetStretchBltMode(canvas.dc()), expected);
}

// The bitmap's pixels as top-down 32-bit rows.
std::vector<std::uint32_t> BitmapPixels(HBITMAP bitmap, int* width, int* height) {
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  *width = info.bmWidth;
  *height = info.bmHeight;
  std::vector<std::uint32_t> pixels(std::size_t(info.bmWidth) * info.bmHeight);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = info.bmWidth;
  // A negative height asks GetDIBits for top-down rows, so index 0 is the top-left pixel.
  bi.bmiHeader.biHeight = -info.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  HDC screen = GetDC(nullptr);
  // GetDIBits needs a device context for the conversion; the screen's is borrowed and released
  // straight after.
  GetDIBits(screen, bitmap, 0, info.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  // Keeps 0x00RRGGBB, dropping the unused top byte.
  for (auto& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

TEST(PictureToBitmap, GivesTheCallerADeviceBitmapOfThePicture) {
  const Bytes bmp = TrueColourBmp();
  // The caller owns the returned bitmap and deletes it.
  HBITMAP bitmap = nx::PictureToBitmap(bmp.data(), static_cast<std::int32_t>(bmp.size()));
  ASSERT_NE(bitmap, nullptr);
  int width = 0, height = 0;
  const std::vector<std::uint32_t> pixels = BitmapPixels(bitmap, &width, &height);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(pixels[0], 0xAABBCCu);  // top-left: the second stored row
  // Index 5 is row 1, column 2 of the 3-wide picture: the last value of the first stored row.
  EXPECT_EQ(pixels[5], 0x778899u);
  DeleteObject(bitmap);
  // A length of 5 cuts the file short and must give no bitmap.
  EXPECT_EQ(nx::PictureToBitmap(bmp.data(), 5), nullptr);
}

TEST(PictureToBitmap, PngIsCompositedOverTheColourOrWhite) {
  const Bytes png = CompositingPng();
  const auto length = static_cast<std::int32_t>(png.size());
  int width = 0, height = 0;
  // Without a colour the PNG goes over white, so the transparent third pixel comes out 0xFFFFFF.
  HBITMAP on_white = nx::PictureToBitmap(png.data(), length);
  ASSERT_NE(on_white, nullptr);
  EXPECT_EQ(BitmapPixels(on_white, &width, &height)[2], 0xFFFFFFu);
  DeleteObject(on_white);
  HBITMAP on_blue = nx::PictureToBitmap(png.data(), length, kBlueBackground);
  ASSERT_NE(on_blue, nullptr);
  const std::vector<std::uint32_t> pixels = BitmapPixels(on_blue, &width, &height);
  EXPECT_EQ(pixels[0], 0x80007Eu);  // R 128, G 0, B 126
  EXPECT_EQ(pixels[2], 0x0000FFu);
  DeleteObject(on_blue);
}

TEST(PictureToBitmap, IconIsDrawnOntoWhite) {
  IconEntryDesc icon;
  icon.width = icon.height = 16;
  icon.colour = {0, 0, 128};
  icon.transparent_columns = 4;
  const Bytes bytes = WriteIconFile(1, {icon});
  HBITMAP bitmap =
      nx::PictureToBitmap(bytes.data(), static_cast<std::int32_t>(bytes.size()), kBlueBackground);
  ASSERT_NE(bitmap, nullptr);
  int width = 0, height = 0;
  const std::vector<std::uint32_t> pixels = BitmapPixels(bitmap, &width, &height);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
  EXPECT_EQ(pixels[5 * 16 + 1], 0xFFFFFFu);  // transparent column: white, not the colour given
  EXPECT_EQ(pixels[5 * 16 + 9], 0x000080u);
  DeleteObject(bitmap);
}

}  // namespace
}  // namespace nxtest
