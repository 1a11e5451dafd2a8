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
// the system's reason, then where the install log lies.
std::string FailureMessage(const InstallFailure& failure, const std::string& log_path);

}  // namespace installer
