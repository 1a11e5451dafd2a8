// CmdBrowseForFolder: the shell's dialog driven from a second thread, with the program's
// windows standing in as loaded stub windows.
//
// The edit field the command asks for (BIF_EDITBOX) is not observable here: Wine's classic
// folder dialog has no edit control at all (only its new-style dialog has one), so these tests
// look at what Wine does show: which items the tree lists, the owner, the title and the result.
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/libs/commands/os_ui_commands.h"
#include "tests/libs/libs_program.h"
#include "tests/support/dialog_watch.h"
#include "tests/support/dialogs.h"
#include "tests/support/test_paths.h"

namespace nx {
namespace {

constexpr std::int32_t kOsUiPosition = 3;
constexpr std::uint32_t kMainWindow = 0x52010001;
constexpr std::uint32_t kSecondWindow = 0x52010002;
constexpr char kChosenName[] = "选择的目录";
constexpr char kFileName[] = "nxfile.txt";

HWND ChildOfClass(HWND parent, const char* class_name) {
  return FindWindowExA(parent, nullptr, class_name, nullptr);
}

std::string ItemText(HWND tree, HTREEITEM item) {
  if (!item) return "";
  char text[MAX_PATH] = {};
  TVITEMA tv = {};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = MAX_PATH;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
  return text;
}

// What the dialog showed after being asked to select `select`.
struct DialogView {
  std::string title_static;           // a static that shows the title, when found
  std::string selected;               // the selected tree item
  std::vector<std::string> siblings;  // the selected item and its siblings, as listed
  HWND owner = nullptr;
  std::vector<BOOL> program_windows_enabled;
};

DialogView Inspect(HWND dialog, const std::string& select, const std::vector<HWND>& program_windows,
                   const char* title) {
  DialogView view;
  for (HWND w : program_windows) view.program_windows_enabled.push_back(IsWindowEnabled(w));
  view.owner = GetWindow(dialog, GW_OWNER);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (title && nxtest::ClassName(child) == "Static" && nxtest::WindowText(child) == title) {
      view.title_static = title;
    }
  }
  // The documented way to preselect a folder: the tree opens along the path. Wine's first
  // attempt in a process can miss (the shell is still filling its caches), so it is repeated
  // until the folder is the selected item.
  HWND tree = ChildOfClass(dialog, "SysTreeView32");
  std::string leaf = select.substr(select.find_last_of('\\') + 1);
  HTREEITEM selected = nullptr;
  for (int attempt = 0; attempt < 50 && ItemText(tree, selected) != leaf; ++attempt) {
    if (attempt > 0) Sleep(100);
    SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(select.c_str()));
    selected = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  }
  if (selected) {
    view.selected = ItemText(tree, selected);
    auto parent = reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(selected)));
    auto item = reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
    for (; item; item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT,
                                                                 reinterpret_cast<LPARAM>(item)))) {
      view.siblings.push_back(ItemText(tree, item));
    }
  }
  return view;
}

bool Lists(const std::vector<std::string>& names, const std::string& prefix) {
  for (const std::string& n : names) {
    if (n.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

class BrowseForFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chosen_ = temp_.File(kChosenName);
    ASSERT_TRUE(CreateDirectoryA(chosen_.c_str(), nullptr));
    nxtest::WriteWholeFile(temp_.File(kFileName), "x");
    main_ = nxtest::LoadStubWindow(kMainWindow);
    second_ = nxtest::LoadStubWindow(kSecondWindow);
    ASSERT_TRUE(main_ && second_);
    ShowWindow(second_, SW_SHOWNOACTIVATE);
    ShowWindow(main_, SW_SHOW);
    SetForegroundWindow(main_);
    SetActiveWindow(main_);
    EnableWindow(main_, TRUE);
    EnableWindow(second_, FALSE);  // the program had disabled this one itself
  }

  // Runs the command while `act` drives the dialog; returns the command's result text.
  std::string Browse(std::initializer_list<ArgSlot> args, std::function<void(HWND)> act) {
    nxtest::DialogWatch watch(std::move(act));
    ArgSlot result = nxtest::CallLibrary(kOsUiPosition, &CmdBrowseForFolder, args);
    EXPECT_TRUE(watch.Finish()) << "no dialog appeared";
    EXPECT_EQ(result.kind, kKindText);
    return nxtest::TakeText(result);
  }

  nxtest::TempFolder temp_;
  std::string chosen_;
  HWND main_ = nullptr;
  HWND second_ = nullptr;
};

TEST_F(BrowseForFolderTest, CancelGivesTheEmptyTextAndRestoresTheEnabledStates) {
  ASSERT_EQ(GetActiveWindow(), main_);
  DialogView view;
  std::string result = Browse({ArgSlot::Text("请选择安装目录")}, [&](HWND dialog) {
    view = Inspect(dialog, chosen_, {main_, second_}, "请选择安装目录");
    nxtest::PressDialogButton(dialog, IDCANCEL);
  });
  EXPECT_EQ(result, "");
  EXPECT_EQ(view.program_windows_enabled, (std::vector<BOOL>{FALSE, FALSE}))
      << "inert while the dialog is up";
  EXPECT_EQ(view.owner, main_) << "owned by the window that was active";
  EXPECT_EQ(view.title_static, "请选择安装目录");
  EXPECT_TRUE(IsWindowEnabled(main_));
  EXPECT_FALSE(IsWindowEnabled(second_)) << "a window disabled before stays disabled";
  EXPECT_EQ(GetActiveWindow(), main_);
}

TEST_F(BrowseForFolderTest, ListsFoldersOnlyUnlessFilesAreAsked) {
  struct Case {
    const char* label;
    ArgSlot include_files;
    bool lists_file;
  };
  for (const Case& c :
       {Case{"omitted", ArgSlot::None(), false}, Case{"false", ArgSlot::Logical(false), false},
        Case{"true", ArgSlot::Logical(true), true}}) {
    SCOPED_TRACE(c.label);
    DialogView view;
    Browse({ArgSlot::Text(""), c.include_files}, [&](HWND dialog) {
      view = Inspect(dialog, chosen_, {}, nullptr);
      nxtest::PressDialogButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(view.selected, kChosenName);
    EXPECT_TRUE(Lists(view.siblings, kChosenName));
    EXPECT_EQ(Lists(view.siblings, "nxfile"), c.lists_file);
  }
}

TEST_F(BrowseForFolderTest, ChoosingAFolderGivesItsPath) {
  DialogView view;
  std::string result = Browse({ArgSlot::Text("")}, [&](HWND dialog) {
    view = Inspect(dialog, chosen_, {}, nullptr);
    nxtest::PressDialogButton(dialog, IDOK);
  });
  EXPECT_EQ(view.selected, kChosenName);
  EXPECT_EQ(result, chosen_);
  EXPECT_TRUE(IsWindowEnabled(main_));
  EXPECT_FALSE(IsWindowEnabled(second_));
}

}  // namespace
}  // namespace nx
