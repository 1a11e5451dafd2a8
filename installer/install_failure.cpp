/*
 * Records the first failure of an install and builds the messages shown when the install, or the
 * start of its main program, fails. A failure noted with NoteFailure stays until ClearFailure;
 * later failures only reach the log. Both message builders end with the log reference.
 */
#include "installer/install_failure.h"

#include "installer/constants.h"
#include "installer/install_log.h"

namespace installer {

NX_CONST extern const char kStepStart[] = "启动主程序";
NX_CONST extern const char kStartFailureText[] =
    "《Varnel卫士》已经安装完成，但主程序未能启动。请从安装目录启动它。";

namespace {

InstallFailure g_failure;
bool g_failed = false;

// "安装日志：<path>" as the messages close, only when there is a log to look into.
std::string LogReference(const std::string& log_path) {
  // A path such as "C:\t\a.log" adds two line breaks, then the label and the path; an empty path
  // adds nothing.
  return log_path.empty() ? std::string() : "\r\n\r\n安装日志：" + log_path;
}

}  // namespace

void NoteFailure(const std::string& step, const std::string& subject, std::uint32_t code) {
  // Every failure is logged, including those after the first; only the first is kept for the
  // message.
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
  // When no failure was noted the step is empty, so the message is just the fixed sentence plus
  // the log reference.
  if (!failure.step.empty()) {
    message += "\r\n\r\n" + failure.step + "失败：" + failure.subject;
    message += "\r\n" + SystemReason(failure.code);
  }
  return message + LogReference(log_path);
}

std::string StartFailureMessage(const std::string& program, std::uint32_t code,
                                const std::string& log_path) {
  std::string message = kStartFailureText;
  message += "\r\n\r\n" + std::string(kStepStart) + "失败：" + program;
  message += "\r\n" + SystemReason(code);
  return message + LogReference(log_path);
}

}  // namespace installer
