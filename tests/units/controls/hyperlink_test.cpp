// The hyperlink box: creation from its template block, clamps, its painting in the normal, hover
// and visited colours, and opening its target through the real shell, with a probe program of
// ours registered in the test prefix as the opener of a test document type, as the web-page
// (.htm) handler and as the mailto: handler.
#include <gtest/gtest.h>

#include <map>

#include "runtime/units/hyperlink_box.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_manager.h"
#include "tests/support/import_patch.h"
#include "tests/support/test_paths.h"
#include "tests/units/controls/controls_windows.h"

namespace nxtest {
namespace {

// RGB stores red in the lowest byte, which is why the template's colour properties read back with
// the blue byte high. The painted-pixel counts in the tests look for these four values.
constexpr COLORREF kRed = RGB(255, 0, 0);    // normal colour 0x000000FF
constexpr COLORREF kGreen = RGB(0, 128, 0);  // visited colour 0x00008000
constexpr COLORREF kBlue = RGB(0, 0, 255);   // hover colour 0x00FF0000
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Copies the unit's block as the window's record stores it, either to compare with what the unit
// writes back or to feed to the creation entry. The window must be loaded and must hold the unit,
// because neither the record pointer nor the found position is checked.
std::vector<std::uint8_t> TemplateBlock(std::uint32_t window, std::uint32_t unit) {
  nx::WindowRecord* record = nx::WindowManager::Get().FindRecord(window);
  auto block = record->units.BlockAt(*record->units.FindPosition(unit));
  return {block.begin(), block.end()};
}

// A default value under HKEY_CLASSES_ROOT for the life of the object; the old value (or its
// absence) comes back afterwards. Keys it had to create are removed.
class ClassesValue {
 public:
  // Saves the current default value of key_ (up to 1023 characters) and whether the query
  // succeeded, then writes the new value. RegSetValueA creates the key when it is missing, so the
  // value is in place even for a class that did not exist.
  ClassesValue(std::string key, const std::string& value) : key_(std::move(key)) {
    char old[1024] = {};
    LONG size = sizeof old;
    existed_ = RegQueryValueA(HKEY_CLASSES_ROOT, key_.c_str(), old, &size) == ERROR_SUCCESS;
    old_ = old;
    RegSetValueA(HKEY_CLASSES_ROOT, key_.c_str(), REG_SZ, value.c_str(),
                 static_cast<DWORD>(value.size()));
  }
  // Puts the saved text back if the query had succeeded; otherwise removes key_ together with
  // every subkey under it.
  ~ClassesValue() {
    if (existed_) {
      RegSetValueA(HKEY_CLASSES_ROOT, key_.c_str(), REG_SZ, old_.c_str(),
                   static_cast<DWORD>(old_.size()));
    } else {
      RegDeleteTreeA(HKEY_CLASSES_ROOT, key_.c_str());
    }
  }
  // One object per key: a copy would restore or delete the same key a second time.
  ClassesValue(const ClassesValue&) = delete;
  ClassesValue& operator=(const ClassesValue&) = delete;

 private:
  std::string key_, old_;
  bool existed_ = false;
};

// Each test starts from freshly reset windows with the main window shown, the link box's handle at
// hand and the mouse away from it. The probe program, started through the shell from this process,
// reads an environment variable telling it to write its report into this test's temporary folder.
class HyperlinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    ASSERT_TRUE(ShowMainWindow());
    link_ = HandleOf(kMainWindow, kLink);
    ASSERT_NE(link_, nullptr);
    ParkMouse();
    report_ = temp_.File("report.txt");
    SetEnvironmentVariableA("NX_LINK_PROBE_OUT", report_.c_str());
    // Both the program path and %1 are quoted, so the shell hands the whole target to the probe as
    // one argument even when it holds spaces or &; the count=1 checks depend on this.
    probe_command_ = "\"" + TestBinFolder() + "\\nx_link_probe.exe\" \"%1\"";
  }
  void TearDown() override {
    SetEnvironmentVariableA("NX_LINK_PROBE_OUT", nullptr);
    ResetWindows();
  }

  // The mouse on the window, away from every link.
  void ParkMouse() {
    // A point 5 pixels in from the main window's lower right corner, taken as a spot no link box
    // covers. The 50 ms pump lets the box see the mouse leave and repaint before the next
    // snapshot.
    RECT r;
    GetWindowRect(HandleOf(kMainWindow, 0), &r);
    MoveMouseTo({r.right - 5, r.bottom - 5});
    PumpFor(50);
  }

  // Clicks the box as a user does, then takes the mouse away again.
  void ClickLink(HWND link) {
    // A report left over from an earlier click would let ProbeReport succeed at once, so it is
    // deleted before clicking.
    DeleteFileA(report_.c_str());
    ClickOn(link);
    PumpFor(100);
    ParkMouse();
  }

  // What the probe was started with; empty when it did not run within `wait_ms`.
  std::map<std::string, std::string> ProbeReport(DWORD wait_ms = 20000) {
    // The probe renames its report into place only once it is complete, so the file appearing is
    // enough to read it. The failure cases pass a short wait because they expect no file at all.
    if (!PumpUntil([&] { return FileExists(report_); }, wait_ms)) return {};
    return ReadReportFields(report_);
  }

  HWND link_ = nullptr;
  TempFolder temp_;
  std::string report_, probe_command_;
};

TEST_F(HyperlinkTest, TemplateFieldsReadBackThroughThePropertyGate) {
  EXPECT_EQ(ReadText(kLink, nx::kHyperlinkCaption), "链接文字");
  EXPECT_EQ(ReadInt(kLink, nx::kHyperlinkKind), 1);
  EXPECT_EQ(ReadText(kLink, nx::kHyperlinkEmail), "someone@example.org");
  EXPECT_EQ(ReadText(kLink, nx::kHyperlinkWeb), "nx-no-such-scheme:page");
  EXPECT_EQ(ReadInt(kLink, nx::kHyperlinkNormalColour), 0x000000FF);
  EXPECT_EQ(ReadInt(kLink, nx::kHyperlinkVisitedColour), 0x00008000);
  EXPECT_EQ(ReadInt(kLink, nx::kHyperlinkHoverColour), 0x00FF0000);
  EXPECT_EQ(ReadInt(kLink, nx::kHyperlinkBackColour), 0x00FFFFFF);
  EXPECT_EQ(ReadInt(kLink, nx::kHyperlinkBorderStyle), 0);
  EXPECT_EQ(ReadFontFace(kLink, nx::kHyperlinkFont), "宋体");
  char cls[32] = {}, text[64] = {};
  GetClassNameA(link_, cls, sizeof cls);
  GetWindowTextA(link_, text, sizeof text);
  EXPECT_STREQ(cls, "_EL_HyperLinker");
  EXPECT_STREQ(text, "链接文字");
  EXPECT_EQ(CurrentBlock(kLink), TemplateBlock(kMainWindow, kLink))
      << "read and written in the same layout";
}

// A unit stored without a block gets the built-in defaults: kind 0, normal 0xFF0000 (blue, since
// red is the low byte), visited 0x000080 (dark red), hover the system highlight colour, and back
// colour 0xFF000000.
TEST_F(HyperlinkTest, WithoutABlockTheTemplateDefaultsHold) {
  ASSERT_TRUE(LoadWindow(kDefaultsWindow));
  EXPECT_EQ(ReadInt(kBareLink, nx::kHyperlinkKind, kDefaultsWindow), 0);
  EXPECT_EQ(ReadInt(kBareLink, nx::kHyperlinkNormalColour, kDefaultsWindow), 0xFF0000);
  EXPECT_EQ(ReadInt(kBareLink, nx::kHyperlinkVisitedColour, kDefaultsWindow), 0x000080);
  EXPECT_EQ(static_cast<COLORREF>(ReadInt(kBareLink, nx::kHyperlinkHoverColour, kDefaultsWindow)),
            GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(
      static_cast<std::uint32_t>(ReadInt(kBareLink, nx::kHyperlinkBackColour, kDefaultsWindow)),
      0xFF000000u);
  EXPECT_EQ(ReadText(kBareLink, nx::kHyperlinkCaption, kDefaultsWindow), "");
}

// The newer window's block for unit 0x16000404 starts with version byte 2. Handed straight to the
// type's creation entry under the main window, it must produce no window, and loading that window
// as a whole must fail too.
TEST_F(HyperlinkTest, ABlockOfTooHighAVersionFailsTheCreationAndTheLoad) {
  auto create = nx::EntryOf<nx::CreateFn>(&nx::kHyperlinkType, nx::kIfCreate);
  std::vector<std::uint8_t> block = TemplateBlock(kNewerHyperlinkWindow, 0x16000404);
  ASSERT_EQ(block.at(0), 2) << "the fixture's version";
  EXPECT_EQ(
      create(block.data(), static_cast<std::int32_t>(block.size()), 0, HandleOf(kMainWindow, 0),
             900, nullptr, 0, 0, 50, 20, kMainWindow, 0x16000404, 0, 0),
      nullptr);
  EXPECT_FALSE(LoadWindow(kNewerHyperlinkWindow));
}

// Kind keeps to 0..1 and border style to at most 5: 5 becomes 1, -2 becomes 0, 9 becomes 5. The
// border case with 1 comes last, so the extended-style check after the loop sees border style 1 as
// the value in force.
TEST_F(HyperlinkTest, WrittenValuesAreClamped) {
  struct Case {
    std::int32_t property, written, stored;
  } cases[] = {
      {nx::kHyperlinkKind, 5, 1},        {nx::kHyperlinkKind, 0, 0},
      {nx::kHyperlinkKind, -2, 0},       {nx::kHyperlinkBorderStyle, 9, 5},
      {nx::kHyperlinkBorderStyle, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "property " << c.property << " := " << c.written);
    WriteInt(kLink, c.property, c.written);
    EXPECT_EQ(ReadInt(kLink, c.property), c.stored);
  }
  EXPECT_NE(GetWindowLongPtrA(link_, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0)
      << "border style 1 applied";
}

TEST_F(HyperlinkTest, ItPaintsInTheNormalColourAndInTheHoverColourWhileTheMouseIsOverIt) {
  Snapshot normal(link_);
  EXPECT_EQ(normal.At(0, 0), kWhite) << "the background";
  EXPECT_GT(normal.Count(kRed), 20) << "the caption in the normal colour";
  EXPECT_EQ(normal.Count(kBlue), 0);

  MoveMouseTo(CentreOf(link_));
  // The hover repaint comes from the box handling mouse messages, so the test pumps until it shows
  // instead of taking one snapshot at once.
  ASSERT_TRUE(PumpUntil([&] { return Snapshot(link_).Count(kBlue) > 20; })) << "the hover colour";
  EXPECT_EQ(Snapshot(link_).Count(kRed), 0);
  EXPECT_EQ(GetCapture(), link_) << "the box holds the mouse while it is over it";

  ParkMouse();
  Snapshot after(link_);
  EXPECT_EQ(after.Count(kBlue), 0) << "leaving restores the normal colour at once";
  EXPECT_GT(after.Count(kRed), 20);
  EXPECT_NE(GetCapture(), link_);
}

TEST_F(HyperlinkTest, TheDefaultTextColourPaintsInTheButtonFace) {
  // 0xFF000000 is no colour GDI knows: it is resolved before the text is drawn.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  ASSERT_EQ(Snapshot(link_).Count(face), 0) << "white background, red caption";
  WriteInt(kLink, nx::kHyperlinkNormalColour, static_cast<std::int32_t>(0xFF000000));
  Snapshot shown(link_);
  EXPECT_GT(shown.Count(face), 20) << "the caption in the button face";
  EXPECT_EQ(shown.Count(RGB(0, 0, 0)), 0) << "not in black";
  EXPECT_EQ(shown.Count(kRed), 0);
}

// The clip box a failed GetClipBox would leave in an unwritten rectangle: the whole box.
int WINAPI FailingClipBox(HDC, RECT* rect) {
  *rect = {0, 0, 4096, 4096};
  // Writes a rectangle covering the whole box yet reports failure, so the box stays unfilled only
  // if the painting code checks the return value.
  return ERROR;
}

TEST_F(HyperlinkTest, AClipBoxThatCannotBeReadIsNotFilled) {
  constexpr COLORREF kTeal = RGB(0, 128, 128);
  ASSERT_GT(Snapshot(link_).Count(kWhite), 100) << "painted white first";
  {
    // GetClipBox is replaced in gdi32's import for this block only. UpdateWindow sends WM_PAINT at
    // once, so the back-colour change is painted while the replacement is active.
    ImportPatch failing("gdi32.dll", "GetClipBox", reinterpret_cast<void*>(&FailingClipBox));
    ASSERT_TRUE(failing.Active());
    // COLORREF 0x00808000 is RGB(0, 128, 128), the kTeal counted afterwards.
    WriteInt(kLink, nx::kHyperlinkBackColour, 0x00808000);
    UpdateWindow(link_);  // paints now, while the clip box cannot be read
  }
  // The paint done under the patch must have left no teal but still drawn the caption;
  // invalidating afterwards forces a paint with the real GetClipBox, which does fill the box.
  ScreenPixels after_failure(link_);
  EXPECT_EQ(after_failure.Count(kTeal), 0) << "nothing filled from a rectangle never read";
  EXPECT_GT(after_failure.Count(kRed), 20) << "the caption is still drawn";
  InvalidateRect(link_, nullptr, FALSE);
  EXPECT_GT(Snapshot(link_).Count(kTeal), 100) << "the next paint fills its clip box";
}

// kAddressLink has no caption and starts as an e-mail link, as the e-mail address appearing shows,
// so it draws its e-mail address. Switched to kind 1, it draws the still empty web address, and
// each address write repaints it.
TEST_F(HyperlinkTest, WithoutACaptionItShowsItsAddressAndRepaintsWhenTheAddressChanges) {
  HWND address_link = HandleOf(kMainWindow, kAddressLink);
  EXPECT_EQ(Snapshot(address_link).Count(kRed), 0) << "no caption, no address: nothing to show";
  WriteText(kAddressLink, nx::kHyperlinkEmail, "a@b.cn");
  EXPECT_GT(Snapshot(address_link).Count(kRed), 20) << "the e-mail address shows";
  WriteInt(kAddressLink, nx::kHyperlinkKind, 1);
  EXPECT_EQ(Snapshot(address_link).Count(kRed), 0) << "a web link shows its (empty) web address";
  WriteText(kAddressLink, nx::kHyperlinkWeb, "http://a.cn/");
  EXPECT_GT(Snapshot(address_link).Count(kRed), 20);
}

TEST_F(HyperlinkTest, AClickOpensALocalDocumentThroughItsRegisteredProgram) {
  // A name with a space and non-ASCII characters, under an extension the test registers; the
  // extension points to a class whose open command starts the probe. The two ClassesValue objects
  // are undone in reverse order when the test ends.
  std::string document = temp_.File("条款 说明.nxlinkdoc");
  WriteWholeFile(document, "terms");
  ClassesValue extension(".nxlinkdoc", "NxLinkTest.Document");
  ClassesValue command("NxLinkTest.Document\\shell\\open\\command", probe_command_);
  WriteText(kLink, nx::kHyperlinkWeb, document);

  ClickLink(link_);
  auto report = ProbeReport();
  ASSERT_FALSE(report.empty()) << "the registered program did not start";
  EXPECT_EQ(report["count"], "1") << "the document is one argument";
  EXPECT_EQ(report["arg1"], document);
  Snapshot visited(link_);
  EXPECT_GT(visited.Count(kGreen), 20) << "the visited colour";
  EXPECT_EQ(visited.Count(kRed), 0);

  // A later click that opens nothing makes it unvisited again (late enough not to be the
  // second half of a double-click).
  WriteText(kLink, nx::kHyperlinkWeb, "");
  // Waiting longer than the double-click time makes the second click a single click of its own.
  PumpFor(GetDoubleClickTime() + 100);
  ClickLink(link_);
  EXPECT_GT(Snapshot(link_).Count(kRed), 20);
}

// A target with an unknown scheme goes to whatever opens .htm files, registered here as the probe.
// The whole target, spaces and & included, must arrive as one argument, and the box turns to the
// visited colour.
TEST_F(HyperlinkTest, WhatTheShellCannotOpenGoesToTheWebPageHandlerAsADocument) {
  ClassesValue page_class(".htm", "NxLinkTest.Page");
  ClassesValue command("NxLinkTest.Page\\shell\\open\\command", probe_command_);
  const std::string target = "nx-no-such-scheme:two words&x=1";
  WriteText(kLink, nx::kHyperlinkWeb, target);

  ClickLink(link_);
  auto report = ProbeReport();
  ASSERT_FALSE(report.empty()) << "the web-page handler did not start";
  EXPECT_EQ(report["count"], "1") << "spaces and & do not split the target";
  EXPECT_EQ(report["arg1"], target);
  EXPECT_GT(Snapshot(link_).Count(kGreen), 20);
}

// Kind 0 is the e-mail kind: the template's address is opened with a mailto: prefix, so the probe,
// registered as the mailto handler, receives it in that form.
TEST_F(HyperlinkTest, AnE_mailLinkOpensAMailtoAddress) {
  ClassesValue command("mailto\\shell\\open\\command", probe_command_);
  WriteInt(kLink, nx::kHyperlinkKind, 0);
  ClickLink(link_);
  auto report = ProbeReport();
  ASSERT_FALSE(report.empty()) << "the mailto: handler did not start";
  EXPECT_EQ(report["arg1"], "mailto:someone@example.org");
}

// Here the .htm class has no open command and the mailto handler is the probe, so any launch in
// these cases would leave a report. Every case sets kind, e-mail and web afresh, and the box must
// stay in its normal colour.
TEST_F(HyperlinkTest, ALinkThatCannotBeOpenedLeavesTheBoxUnvisited) {
  ClassesValue page_class(".htm", "NxLinkTest.NoCommand");
  ClassesValue mailto("mailto\\shell\\open\\command", probe_command_);
  struct Case {
    const char* what;
    std::int32_t kind;
    const char* email;
    const char* web;
  } cases[] = {
      {"no handler, and the web-page class has no open command", 1, "", "nx-no-such-scheme:page"},
      {"an e-mail link without an address", 0, "", "nx-no-such-scheme:page"},
      {"a web link without an address", 1, "x@y.cn", ""},
      {"a double quote in the target", 0, "x\"@y.cn", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteInt(kLink, nx::kHyperlinkKind, c.kind);
    WriteText(kLink, nx::kHyperlinkEmail, c.email);
    WriteText(kLink, nx::kHyperlinkWeb, c.web);
    ClickLink(link_);
    // A short 1500 ms wait instead of the default, since here the absence of a report is the
    // expected result.
    EXPECT_TRUE(ProbeReport(1500).empty()) << "nothing was started";
    Snapshot shown(link_);
    EXPECT_GT(shown.Count(kRed), 20) << "still the normal colour";
    EXPECT_EQ(shown.Count(kGreen), 0);
  }
}

}  // namespace
}  // namespace nxtest
