#include "installer/suite_programs.h"

#include <string>

#include "installer/constants.h"
#include "installer/gate_calls.h"
#include "installer/install_log.h"

namespace installer {
namespace {

// Every program the archive carries (the uninstaller among them): any of them may hold its own
// image or the suite's libraries open.
NX_CONST extern const char kSuiteScanner[] = "VarnelScan.exe";
NX_CONST extern const char kSuiteUninstaller[] = "xzcxa.exe";

// How long the instances get to end, all together, in milliseconds.
constexpr std::int32_t kWaitMs = 5000;

}  // namespace

// The three names go in one call: one look at the running processes instead of one per name.
void EndRunningSuite() {
  const std::string programs =
      std::string(kMainProgramName) + "|" + kSuiteScanner + "|" + kSuiteUninstaller;
  nx::ArgSlot left =
      Call(kAppLib, kEndProcessesAndWait, {TextArg(programs.c_str()), nx::ArgSlot::Int(kWaitMs)});
  if (left.AsInt() > 0) {
    Log().Line("结束程序：" + programs + " 仍有 " + std::to_string(left.AsInt()) + " 个在运行");
  }
}

}  // namespace installer
