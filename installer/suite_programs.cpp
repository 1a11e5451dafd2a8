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

// How long each program's instances get to end, in milliseconds.
constexpr std::int32_t kWaitPerProgramMs = 5000;

}  // namespace

void EndRunningSuite() {
  for (const char* program : {kMainProgramName, kSuiteScanner, kSuiteUninstaller}) {
    nx::ArgSlot left = Call(kAppLib, kEndProcessesAndWait,
                            {TextArg(program), nx::ArgSlot::Int(kWaitPerProgramMs)});
    if (left.AsInt() > 0) {
      Log().Line(std::string("结束程序：") + program + " 仍有 " + std::to_string(left.AsInt()) +
                 " 个在运行");
    }
  }
}

}  // namespace installer
