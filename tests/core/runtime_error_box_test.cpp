// The run-time error box, read from the live dialog of a child program.
#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/dialogs.h"
#include "tests/support/test_paths.h"

namespace {

// Pairs a scenario name for runtime_probe with the full text its error box must show.
struct BoxCase {
  const char* scenario;
  const char* text;
};

// GoogleTest prints a parameter through this overload, so failures name the scenario instead of
// dumping the struct's bytes.
void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << c.scenario;
}

class RuntimeErrorBoxTest : public ::testing::TestWithParam<BoxCase> {};

// Starts the probe with the case's scenario and presses OK on its box. It then expects exit code
// -1 (0xFFFFFFFF unsigned) and no marker file, since the exit procedure must not run.
TEST_P(RuntimeErrorBoxTest, ShowsTheFixedTextThenEndsWithMinusOneAndNoExitProcedures) {
  nxtest::TempFolder temp;
  std::string marker = temp.File("marker.txt");
  nxtest::ChildProcess child = nxtest::ChildProcess::Start(
      "runtime_probe.exe", std::string(GetParam().scenario) + " " + marker);
  ASSERT_TRUE(child.Started());
  HWND box = nxtest::WaitForDialog(child.Id());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(nxtest::WindowText(box), "错误");
  EXPECT_EQ(nxtest::MessageBoxText(box), GetParam().text);
  EXPECT_EQ(nxtest::ButtonTexts(box).size(), 1u) << "an OK button only";
  // Icon handles of another process cannot be compared here; the box shows one.
  EXPECT_NE(nxtest::MessageBoxIcon(box), nullptr) << "the error icon";
  ASSERT_TRUE(nxtest::PressDialogButton(box, IDOK));
  ASSERT_TRUE(child.Wait(20000));
  EXPECT_EQ(child.ExitCode(), 0xFFFFFFFFu);
  EXPECT_FALSE(nxtest::FileExists(marker));
}

// In the error0 case, an empty message with code 0 shows only the heading. In blank-text-max, the
// size 0x7FFFFFFF + 1 = 2147483648 is printed unsigned instead of wrapping to a negative number.
INSTANTIATE_TEST_SUITE_P(
    Codes, RuntimeErrorBoxTest,
    ::testing::Values(
        BoxCase{"error6",
                "运行时出错!\r\n\r\n错误代码：6\r\n\r\n错误信息：调用DLL命令后发现堆栈错误\r\n"},
        BoxCase{"error0", "运行时出错!\r\n\r\n"},
        BoxCase{"alloc", "运行时出错!\r\n\r\n错误信息：分配 -5 字节内存失败!\r\n"},
        // 0x7FFFFFFF spaces and their terminator: 2^31 bytes, not a negative count.
        BoxCase{"blank-text-max", "运行时出错!\r\n\r\n错误信息：分配 2147483648 字节内存失败!\r\n"},
        BoxCase{"missing-anywhere",
                "运行时出错!"
                "\r\n\r\n错误信息：无法找到指定DLL库文件中的输出命令“NoSuchFunctionAnywhere”\r\n"},
        BoxCase{"missing-named",
                "运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“kernel32."
                "dll”中的输出命令“NoSuchKernelFunction”\r\n"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "blank-text-max" becomes
      // blank_text_max.
      std::string name;
      for (char c : std::string(info.param.scenario))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
