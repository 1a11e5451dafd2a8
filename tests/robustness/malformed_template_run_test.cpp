// The installer's template with seeded mutations, each loaded by a child program under the real
// unit types: every one must end with the window shown or with the run-time error box and exit
// code -1, never with a crash or a hang. The mutations are numbered; a failure names its number
// and what was changed, and template_mutant.exe <number> <file> repeats it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_paths.h"

namespace nxtest {
namespace {

constexpr std::uint32_t kMutationsPerPart = 30;
constexpr std::uint32_t kParts = 10;  // 300 mutations in all
// A child takes about a second on a quiet machine and up to ten on a loaded one; one that has
// not ended after a minute hangs.
constexpr DWORD kChildTimeoutMs = 60000;
// Children run a few at a time: most of a child's second is Wine starting it and its timer
// waiting, and each one only reads the dialogs of its own process, so they do not meet.
constexpr std::uint32_t kChildrenAtOnce = 3;
constexpr DWORD kWindowShown = 87;
constexpr DWORD kRuntimeErrorExit = 0xFFFFFFFF;

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

struct MutantRun {
  std::uint32_t index;
  std::string report_path;
  ChildProcess child;
};

class MalformedInstallerTemplate : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MalformedInstallerTemplate, EndsWithTheWindowOrTheErrorBox) {
  TempFolder temp;
  std::map<std::string, int> outcomes;
  const std::uint32_t first = GetParam() * kMutationsPerPart;
  const std::uint32_t end = first + kMutationsPerPart;
  for (std::uint32_t batch = first; batch < end; batch += kChildrenAtOnce) {
    std::vector<MutantRun> runs;
    for (std::uint32_t index = batch; index < end && index < batch + kChildrenAtOnce; ++index) {
      const std::string report_path = temp.File("report" + std::to_string(index));
      runs.push_back({index, report_path,
                      ChildProcess::Start("template_mutant.exe",
                                          std::to_string(index) + " " + report_path)});
      ASSERT_TRUE(runs.back().child.Started()) << "mutation " << index;
    }
    for (MutantRun& run : runs) {
      const bool ended = run.child.Wait(kChildTimeoutMs);
      if (!ended) run.child.Kill();
      const std::string report = ReadAll(run.report_path);
      const DWORD code = ended ? run.child.ExitCode() : STILL_ACTIVE;
      const bool shown = code == kWindowShown && report.find("\nwindow\n") != std::string::npos;
      const bool error_box =
          code == kRuntimeErrorExit && report.find("\nbox\t错误\t运行时出错!") != std::string::npos;
      EXPECT_TRUE(shown || error_box) << "mutation " << run.index << (ended ? "" : " hung")
                                      << ", exit code " << std::hex << code << std::dec << "\n"
                                      << report;
      ++outcomes[shown ? "window" : error_box ? "error box" : ended ? "crash" : "hang"];
    }
  }
  std::cout << "mutations " << first << "-" << end - 1 << ":";
  for (const auto& [outcome, count] : outcomes) std::cout << " " << outcome << " " << count;
  std::cout << "\n";
}

INSTANTIATE_TEST_SUITE_P(Parts, MalformedInstallerTemplate, ::testing::Range(0u, kParts));

}  // namespace
}  // namespace nxtest
