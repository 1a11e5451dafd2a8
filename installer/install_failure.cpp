#include "installer/install_failure.h"

#include "installer/constants.h"
#include "installer/install_log.h"

namespace installer {
namespace {

InstallFailure g_failure;
bool g_failed = false;

}  // namespace

void NoteFailure(const std::string& step, const std::string& subject, std::uint32_t code) {
  Log().Line("失败：" + step + " " + subject + "：" + SystemReason(code));
  if (g_failed) return;
  g_failed = true;
  g_failure = {step, subject, code};
}

void ClearFailure() {
  g_failed = false;
  g_failure = {};
}

const InstallFailure& LastFailure() {
  return g_failure;
}

std::string FailureMessage(const InstallFailure& failure, const std::string& log_path) {
  std::string message = kFailureText;
  if (!failure.step.empty()) {
    message += "\r\n\r\n" + failure.step + "失败：" + failure.subject;
    message += "\r\n" + SystemReason(failure.code);
  }
  message += "\r\n\r\n安装日志：" + log_path;
  return message;
}

}  // namespace installer
