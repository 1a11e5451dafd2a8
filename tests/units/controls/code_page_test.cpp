// The windows and units where the system's ANSI code page is not 936: this program runs under
// code page 1252 (the locale en_US.UTF-8), where an ANSI window reads the program's Chinese texts
// as Latin letters. Titles, captions and contents must reach the system as the characters they
// are, typed characters (one beyond U+FFFF included) must come back as the program's GB18030
// bytes, and a font named in Chinese must be the font of that name and character set.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "runtime/core/window_text.h"
#include "runtime/units/edit_box.h"
#include "runtime/window/window_properties.h"
#include "tests/units/controls/controls_windows.h"

namespace nxtest {
namespace {

// U+20000, the first character of CJK extension B: four bytes in GB18030, two UTF-16 units.
constexpr char kBeyondBmp[] = "\x95\x32\x82\x36";
constexpr wchar_t kBeyondBmpWide[] = L"\U00020000";

// Types UTF-16 units as Unicode keystrokes, a surrogate pair as its two units in order, as a
// keyboard or an input method gives them.
void TypeUnits(const std::wstring& units) {
  std::vector<INPUT> inputs;
  for (wchar_t unit : units) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wScan = static_cast<WORD>(unit);
    in.ki.dwFlags = KEYEVENTF_UNICODE;
    inputs.push_back(in);
    in.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

class CodePage1252 : public ::testing::Test {
 protected:
  void SetUp() override {
    // Under code page 936 every case would pass with ANSI windows too.
    ASSERT_EQ(GetACP(), 1252u) << "the program must run under code page 1252 (CODE_PAGES)";
    ResetWindows();
    ASSERT_TRUE(ShowMainWindow());
  }
  void TearDown() override { ResetWindows(); }
};

TEST_F(CodePage1252, TextsFromTheTemplateReachTheSystemAsTheirCharacters) {
  struct Case {
    std::uint32_t unit;
    const wchar_t* shown;
  } cases[] = {
      {0, L"控件测试"},         // the window's title
      {kFullButton, L"安 装"},  // a button's caption
      {kCheck, L"同意"},        // a check box's caption
      {kEdit, L"编辑内容"},     // an edit box's content
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit 0x" << std::hex << c.unit);
    HWND hwnd = HandleOf(kMainWindow, c.unit);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(nx::WideWindowTextOf(hwnd), c.shown);
  }
  // And the edit box gives its content back as the bytes the template holds.
  EXPECT_EQ(ReadText(kEdit, nx::kEditContent), "编辑内容");
}

TEST_F(CodePage1252, TextsWrittenByTheProgramReachTheSystemAndReadBackAsTheirBytes) {
  const std::string title = std::string("标题") + kBeyondBmp;
  WriteText(0, nx::OwnIndex(nx::kWindowTitle), title);
  EXPECT_EQ(nx::WideWindowTextOf(HandleOf(kMainWindow, 0)), std::wstring(L"标题") + kBeyondBmpWide);
  EXPECT_EQ(ReadText(0, nx::OwnIndex(nx::kWindowTitle)), title);

  const std::string content = std::string("内容") + kBeyondBmp + "x";
  WriteText(kEdit, nx::kEditContent, content);
  EXPECT_EQ(nx::WideWindowTextOf(HandleOf(kMainWindow, kEdit)),
            std::wstring(L"内容") + kBeyondBmpWide + L"x");
  EXPECT_EQ(ReadText(kEdit, nx::kEditContent), content);
}

TEST_F(CodePage1252, TypedCharactersBecomeTheProgramsBytesWholeCharacterByCharacter) {
  HWND edit = HandleOf(kMainWindow, kEdit);
  WriteText(kEdit, nx::kEditContent, "");
  SetFocus(edit);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == edit; }));
  ForgetEvents();

  TypeUnits(std::wstring(L"中文") + kBeyondBmpWide + L"a");
  const std::string typed = std::string("中文") + kBeyondBmp + "a";
  ASSERT_TRUE(PumpUntil([&] { return ReadText(kEdit, nx::kEditContent) == typed; }))
      << "got " << testing::PrintToString(ReadText(kEdit, nx::kEditContent));
  EXPECT_EQ(nx::WideWindowTextOf(edit), std::wstring(L"中文") + kBeyondBmpWide + L"a");
  EXPECT_EQ(EventCount("OnEditChanged"), 4) << "one change per character, the pair one character";

  // The caret stands after the 9 bytes; positions count bytes and move by whole characters.
  EXPECT_EQ(ReadInt(kEdit, nx::kEditSelectionStart), 9);
  WriteInt(kEdit, nx::kEditSelectionStart, 4);
  WriteInt(kEdit, nx::kEditSelectionLength, 4);
  EXPECT_EQ(ReadText(kEdit, nx::kEditSelectedText), kBeyondBmp);
  WriteInt(kEdit, nx::kEditSelectionLength, 2);  // half of the four-byte character
  EXPECT_EQ(ReadText(kEdit, nx::kEditSelectedText), kBeyondBmp) << "the whole character";
}

TEST_F(CodePage1252, AFontNamedInChineseIsThatFontWithItsCharacterSet) {
  // The button's template font: "宋体", GB2312_CHARSET, 14 pixels, bold.
  HWND button = HandleOf(kMainWindow, kFullButton);
  auto font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTW asked = {};
  ASSERT_NE(GetObjectW(font, sizeof asked, &asked), 0);
  EXPECT_STREQ(asked.lfFaceName, L"宋体");
  EXPECT_EQ(asked.lfCharSet, GB2312_CHARSET);
  EXPECT_EQ(asked.lfHeight, -14);
  EXPECT_EQ(asked.lfWeight, 700);

  HDC dc = GetDC(button);
  HGDIOBJ old = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  const int charset = GetTextCharset(dc);
  SelectObject(dc, old);
  ReleaseDC(button, dc);
  EXPECT_STREQ(face, L"宋体");
  EXPECT_EQ(charset, GB2312_CHARSET);
}

}  // namespace
}  // namespace nxtest
