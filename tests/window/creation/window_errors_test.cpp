// Run-time errors of the window system, read from the live error box of a child program.
#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/dialogs.h"
#include "tests/support/test_paths.h"

namespace {

// scenario is passed as the first argument to window_probe.exe; message is the error text expected
// inside the error box.
struct ErrorCase {
  const char* scenario;
  const char* message;
};

// Lets gtest print a case by its scenario name.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.scenario;
}

class WindowErrors : public ::testing::TestWithParam<ErrorCase> {};

// The child gets the scenario and a temporary file path, shows its error box, and after OK is
// pressed must exit within 20000 ms with code 0xFFFFFFFF.
TEST_P(WindowErrors, EndTheProgramThroughTheErrorBox) {
  nxtest::TempFolder temp;
  nxtest::ChildProcess child = nxtest::ChildProcess::Start(
      "window_probe.exe", std::string(GetParam().scenario) + " " + temp.File("m"));
  ASSERT_TRUE(child.Started());
  HWND box = nxtest::WaitForDialog(child.Id());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(nxtest::WindowText(box), "错误");
  EXPECT_EQ(nxtest::MessageBoxText(box),
            std::string("运行时出错!\r\n\r\n错误信息：") + GetParam().message + "\r\n");
  nxtest::PressDialogButton(box, IDOK);
  ASSERT_TRUE(child.Wait(20000));
  EXPECT_EQ(child.ExitCode(), 0xFFFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, WindowErrors,
                         ::testing::Values(ErrorCase{"unloaded", "指定窗口尚未载入"},
                                           ErrorCase{"bad-template", "载入窗口模板数据段出错!"}),
                         [](const auto& info) {
                           // Test names come from the scenario with every character that is not a
                           // letter or digit replaced, so "bad-template" becomes "bad_template".
                           std::string n = info.param.scenario;
                           for (char& c : n)
                             c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

}  // namespace
