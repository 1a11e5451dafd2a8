// Why an install failed: the step, the file or registry value it could not write, and the
// system's reason, for the message the user sees and for the install log.
#pragma once

#include <cstdint>
#include <string>

namespace installer {

struct InstallFailure {
  std::string step;        // what was being done, e.g. "解压文件"
  std::string subject;     // the path or registry value it failed at
  std::uint32_t code = 0;  // the Windows error code
};

// Notes the failure of this install (the first one counts) and logs it.
void NoteFailure(const std::string& step, const std::string& subject, std::uint32_t code);
// Forgets an earlier failure: a new install begins.
void ClearFailure();
const InstallFailure& LastFailure();

// The message of a failed install: the fixed first sentence, then the step, its subject and
// the system's reason, then where the install log lies (left out when `log_path` is empty: the
// log could not be saved, and a path there would send the user to a file that does not hold it).
std::string FailureMessage(const InstallFailure& failure, const std::string& log_path);

// The step of starting the installed main program, as the log and the messages name it.
extern const char kStepStart[];  // "启动主程序"
// The first sentence of the message when the suite is installed but its main program could
// not be started.
extern const char kStartFailureText[];

// The message of an install that succeeded but whose main program could not be started: the
// fixed first sentence, the program's full path and the system's reason (Windows error `code`),
// then the install log as FailureMessage names it.
std::string StartFailureMessage(const std::string& program, std::uint32_t code,
                                const std::string& log_path);

}  // namespace installer
