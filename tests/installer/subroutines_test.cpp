// The installer's own subroutines: joining paths, the constant segment, the top-level window
// list, the notice box and the single-instance marker.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "installer/constants.h"
#include "installer/declared.h"
#include "installer/gate_calls.h"
#include "installer/globals.h"
#include "installer/install_sequence.h"
#include "installer/single_instance.h"
#include "installer/top_windows.h"
#include "runtime/core/application.h"
#include "tests/support/dialog_watch.h"
#include "tests/support/dialogs.h"

namespace installer {

// The window list starts as the constant empty array, the same state the enumeration test expects
// the installer to leave it in once the list has been handed over.
char* g_installation_folder = nullptr;
void* g_window_list = const_cast<std::int32_t*>(kEmptyArray);

namespace {

// Copies a text the installer returned and then releases it with Free, so no case leaks a block; a
// null text reads as empty.
std::string Take(char* text) {
  std::string s = text ? text : "";
  Free(text);
  return s;
}

TEST(JoinTexts, PutsTheTextsOneAfterAnotherInANewText) {
  EXPECT_EQ(Take(JoinTexts({"C:\\Program Files\\", "Varnelsafe.zip"})),
            "C:\\Program Files\\Varnelsafe.zip");
  // Null and empty parts add nothing, so only "a" and "b" are joined.
  EXPECT_EQ(Take(JoinTexts({nullptr, "a", "", "b"})), "ab");
  char* empty = JoinTexts({nullptr});
  ASSERT_NE(empty, nullptr) << "a block of one byte, never null";
  EXPECT_EQ(Take(empty), "");
}

TEST(FolderForJoining, EndsEveryFolderWithABackslashOnce) {
  struct Case {
    const char* folder;
    const char* joined;
  } cases[] = {
      {"C:\\Program Files\\", "C:\\Program Files\\"},
      {"D:\\Soft", "D:\\Soft\\"},
      {"D:\\Soft/", "D:\\Soft/"},
      {"", ""},
      {nullptr, ""},
      // "誠" ends with the byte 0x5C: it is no separator.
      {"D:\\誠", "D:\\誠\\"},
      {"D:\\誠\\", "D:\\誠\\"},
  };
  // A folder already ending in '/' is left as it is, and an empty or null folder gives an empty
  // text rather than a lone backslash.
  for (const Case& c : cases) {
    EXPECT_EQ(Take(FolderForJoining(c.folder)), c.joined) << (c.folder ? c.folder : "(null)");
  }
}

TEST(ConstantSegment, HoldsTheValuesVariablesMayPointAt) {
  const nx::Application& app = nx::Application::Get();
  for (const void* constant :
       {static_cast<const void*>(kEmptyText), static_cast<const void*>(kEmptyArray),
        static_cast<const void*>(kCompletionText), static_cast<const void*>(kEventName)}) {
    // Each constant must lie inside the application's constant region, because that is how
    // releasing a value recognises a constant and skips it.
    EXPECT_TRUE(app.InConstants(constant));
  }
  EXPECT_STREQ(kCompletionText, "恭喜您！《Varnel卫士》 已经安装完成！");
  // Releasing a constant is a no-op, so variables can start as constants.
  char* variable = const_cast<char*>(kDefaultEventName);
  // The check below reads the constant itself, not the variable, so it proves that Assign left the
  // constant's bytes untouched.
  Assign(&variable, nullptr);
  EXPECT_STREQ(kDefaultEventName, "Quenby");
}

class TopWindows : public ::testing::Test {
 protected:
  // WS_OVERLAPPED carries no WS_VISIBLE, so both windows start hidden; the first FindProcessWindow
  // check relies on that.
  void SetUp() override {
    window_ = CreateWindowExA(0, "STATIC", "NxTest窗口", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                              nullptr, nullptr, nullptr);
    hidden_ = CreateWindowExA(0, "STATIC", "NxHidden", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                              nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window_);
    DestroyWindow(hidden_);
  }
  HWND window_ = nullptr;
  HWND hidden_ = nullptr;
};

TEST_F(TopWindows, AppendingToTheConstantEmptyListCopiesItFirst) {
  void* list = const_cast<std::int32_t*>(kEmptyArray);
  char title[] = "t", cls[] = "c";
  // The same record is appended twice; the copy at index 1 must own its title, so FreeList
  // releases the list's copies and never the caller's strings.
  TopWindowRecord record = {7, 8, 9, title, cls};
  AppendCopy(&list, record);
  AppendCopy(&list, record);
  EXPECT_NE(list, kEmptyArray);
  // The first append moves the list into a new block, so the constant's element stays 0.
  EXPECT_EQ(kEmptyArray[1], 0) << "the constant is unchanged";
  ASSERT_EQ(RecordCount(list), 2);
  EXPECT_EQ(RecordAt(list, 1)->handle, 7u);
  EXPECT_STREQ(RecordAt(list, 1)->title, "t");
  EXPECT_NE(RecordAt(list, 1)->title, title) << "a deep copy";
  FreeList(list);
}

TEST_F(TopWindows, EnumerationHandsTheListOverAndEmptiesTheGlobalOne) {
  void* list = const_cast<std::int32_t*>(kEmptyArray);
  // The count returned must match the list handed back, and the global list must be reset to the
  // constant afterwards.
  std::int32_t n = EnumerateTopWindows(&list);
  EXPECT_EQ(n, RecordCount(list));
  bool found = false;
  for (std::int32_t i = 0; i < n; ++i) {
    const TopWindowRecord& r = *RecordAt(list, i);
    if (r.handle == reinterpret_cast<nx::Word>(window_)) {
      found = true;
      EXPECT_EQ(r.process_id, GetCurrentProcessId());
      EXPECT_EQ(r.thread_id, GetCurrentThreadId());
      EXPECT_STREQ(r.title, "NxTest窗口");
      // The comparison ignores case because the system may report the class as "Static" rather
      // than "STATIC".
      EXPECT_STRCASEEQ(r.class_name, "Static");
    }
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(g_window_list, kEmptyArray);
  FreeList(list);
}

TEST_F(TopWindows, FindProcessWindowTakesTheFirstVisibleMatch) {
  nx::Word pid = GetCurrentProcessId();
  EXPECT_EQ(FindProcessWindow(pid, nullptr, 0, nullptr, 0), 0u) << "no visible window yet";
  ShowWindow(window_, SW_SHOWNA);
  ShowWindow(hidden_, SW_HIDE);
  // Now window_ is the only visible window of this process, so it is the first match when there is
  // no filter.
  EXPECT_EQ(FindProcessWindow(pid, nullptr, 0, nullptr, 0), reinterpret_cast<nx::Word>(window_));
  char* title = const_cast<char*>("nxtest");  // case does not matter
  char* cls = const_cast<char*>("STATIC");
  // "nxtest" matches "NxTest窗口" without being the whole title, so a title filter is not a test of
  // full equality.
  EXPECT_EQ(FindProcessWindow(pid, &title, 1, &cls, 1), reinterpret_cast<nx::Word>(window_));
  char* other = const_cast<char*>("NxHidden");
  // A hidden window with a matching title still yields 0.
  EXPECT_EQ(FindProcessWindow(pid, &other, 1, nullptr, 0), 0u) << "hidden windows do not count";
  // A process id other than this one has no windows here.
  EXPECT_EQ(FindProcessWindow(pid + 4, nullptr, 0, nullptr, 0), 0u);
}

TEST(ShowNotice, OnlyAMessageGivesTheDefaultCaptionAndAnInformationBox) {
  std::string caption, text;
  bool has_information_icon = false;
  // The watch handles the box while ShowNotice blocks: it reads the caption, text and icon, then
  // presses OK so that ShowNotice can return.
  nxtest::DialogWatch watch([&](HWND dialog) {
    caption = nxtest::WindowText(dialog);
    text = nxtest::MessageBoxText(dialog);
    has_information_icon = nxtest::MessageBoxIcon(dialog) == LoadIconA(nullptr, IDI_INFORMATION);
    nxtest::PressDialogButton(dialog, IDOK);
  });
  char* message = const_cast<char*>("通知");
  EXPECT_EQ(ShowNotice(&message, 1, 0, 0, nullptr, 0, 0, 0), 0) << "OK is button 1";
  ASSERT_TRUE(watch.Finish());
  EXPECT_EQ(caption, "友情提醒");
  EXPECT_EQ(text, "通知");
  EXPECT_TRUE(has_information_icon);
}

TEST(GuardSingleInstance, AnEmptyNameUsesTheDefaultNameAndCreatesTheMarker) {
  char* name = const_cast<char*>(kEmptyText);
  // The variable points at the constant empty text; GuardSingleInstance replaces it with the
  // default name instead of writing into the constant.
  GuardSingleInstance(&name, 1, 0, 0, nullptr, 0, 0, 0);
  EXPECT_STREQ(name, "Quenby") << "the caller's variable holds the name used";
  // OpenEventA succeeds only while some handle keeps the event alive, here the one this copy
  // created.
  HANDLE marker = OpenEventA(EVENT_ALL_ACCESS, FALSE, "Quenby");
  EXPECT_NE(marker, nullptr) << "this copy now holds the event";
  if (marker) CloseHandle(marker);
}

// The marker decides which of two copies runs, however close together they start.
class SingleInstanceMarker : public ::testing::Test {
 protected:
  void TearDown() override {
    // Back to the installer's own declared functions.
    nx::Application::Get().Declared().Load(kDeclaredCount, kDeclaredDlls, kDeclaredNames);
    for (HANDLE h : held_) CloseHandle(h);
  }
  // Another copy's marker, held until the test ends.
  void HoldMarkerAsAnotherCopy(const char* name) {
    // Only the name matters. The handle is kept open until TearDown so that the event stays in
    // existence for the whole case.
    held_.push_back(CreateEventA(nullptr, FALSE, FALSE, name));
  }
  // OpenEventW replaced by a look that misses the other copy, which creates the marker right
  // after it.
  void LetTheOtherCopyCreateItJustAfterTheLook() {
    const char* dlls[kDeclaredCount];
    const char* names[kDeclaredCount];
    for (std::int32_t i = 0; i < kDeclaredCount; ++i) {
      dlls[i] = kDeclaredDlls[i];
      names[i] = kDeclaredNames[i];
    }
    // Only the OpenEventW entry is redirected; every other declared function keeps the installer's
    // own DLL and name.
    dlls[kOpenEventW] = "nx_late_marker.dll";
    names[kOpenEventW] = "LookJustBeforeTheOtherCopy";
    nx::Application::Get().Declared().Load(kDeclaredCount, dlls, names);
  }
  static bool MarkerExists(const char* name) {
    HANDLE h = OpenEventA(SYNCHRONIZE, FALSE, name);
    if (h) CloseHandle(h);
    return h != nullptr;
  }
  std::vector<HANDLE> held_;
};

TEST_F(SingleInstanceMarker, TheOnlyCopyCreatesTheMarkerAndRuns) {
  // With no marker, the look finds nothing and this copy creates the marker, so the call reports
  // no other copy.
  EXPECT_FALSE(AnotherCopyHoldsMarker("NxMarkerAlone"));
  EXPECT_TRUE(MarkerExists("NxMarkerAlone")) << "this copy holds it now";
}

TEST_F(SingleInstanceMarker, AMarkerHeldBeforeTheLookStopsThisCopy) {
  HoldMarkerAsAnotherCopy("NxMarkerEarlier");
  EXPECT_TRUE(AnotherCopyHoldsMarker("NxMarkerEarlier"));
}

TEST_F(SingleInstanceMarker, AMarkerCreatedBetweenTheLookAndTheCreationStopsThisCopy) {
  LetTheOtherCopyCreateItJustAfterTheLook();
  // The look misses, so only the creation step can notice that the event already existed, having
  // been made by the other copy.
  EXPECT_TRUE(AnotherCopyHoldsMarker("NxMarkerRace"))
      << "both copies would install: the creation opened the other copy's event";
  EXPECT_TRUE(MarkerExists("NxMarkerRace"));
}

}  // namespace
}  // namespace installer
