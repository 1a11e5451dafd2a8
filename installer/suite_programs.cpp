#include "installer/suite_programs.h"

#include <initializer_list>
#include <string>

#include "installer/constants.h"
#include "installer/gate_calls.h"
#include "installer/globals.h"
#include "installer/install_failure.h"
#include "installer/install_log.h"
#include "installer/install_sequence.h"

namespace installer {
namespace {

// Every program the archive carries (the uninstaller among them): any of them may hold its own
// image or the suite's libraries open.
NX_CONST extern const char kSuiteScanner[] = "Varnelweis\\VarnelScan.exe";

// How long the instances get to end, all together, in milliseconds.
constexpr std::int32_t kWaitMs = 5000;

constexpr std::int32_t kWarningIcon = 0x30;  // MB_ICONWARNING

// A text joined in the runtime's memory (as the commands take texts), released at scope end.
class JoinedText {
 public:
  explicit JoinedText(std::initializer_list<const char*> parts) : text_(JoinTexts(parts)) {}
  ~JoinedText() { Free(text_); }
  JoinedText(const JoinedText&) = delete;
  JoinedText& operator=(const JoinedText&) = delete;
  const char* get() const { return text_; }

 private:
  char* text_;
};

}  // namespace

// The three paths go in one call: one look at the running processes instead of one per program.
// Only the installation folder's own programs are in the way of its files; the same programs
// run from another folder (another installation, a copy the user keeps) are not.
void EndRunningSuite() {
  const char* folder = g_installation_folder;
  const JoinedText programs(
      {folder, kMainProgram, "|", folder, kSuiteScanner, "|", folder, kUninstaller});
  nx::ArgSlot left =
      Call(kAppLib, kEndProcessesAndWait, {TextArg(programs.get()), nx::ArgSlot::Int(kWaitMs)});
  if (left.AsInt() > 0) {
    Log().Line(std::string("结束程序：") + programs.get() + " 仍有 " +
               std::to_string(left.AsInt()) + " 个在运行");
  }
}

bool StartInstalledSuite(const char* folder) {
  const JoinedText program({folder, kMainProgram});
  // The shell's default verb; parameters, working folder and show mode omitted.
  bool started = Call(kOsLib, kRunShellVerb,
                      {nx::ArgSlot::None(), TextArg(program.get()), nx::ArgSlot::None(),
                       nx::ArgSlot::None(), nx::ArgSlot::None()})
                     .low != 0;
  if (started) {
    Log().Line(std::string("启动：") + program.get());
    return true;
  }
  const std::uint32_t code = LastError();
  // Logged before the message is made, so that the message can name a log that holds it.
  Log().Line(std::string("失败：") + kStepStart + " " + program.get() + "：" + SystemReason(code));
  const JoinedText message({StartFailureMessage(program.get(), code, Log().Path()).c_str()});
  Call(kCoreLib, kMessageBox,
       {TextArg(message.get()), nx::ArgSlot::Int(kWarningIcon), TextArg(kHintCaption)});
  return false;
}

}  // namespace installer
