// The install log: a plain-text account of one install (what was written, unpacked and
// registered, and each failure with its Windows error code), kept in the temporary folder so
// that a failed install can be looked into after the installer has gone.
#pragma once

#include <cstdint>
#include <string>

namespace installer {

class InstallLog {
 public:
  // Starts a new account for an install into `folder`; the file is written by Save().
  void Begin(const char* folder);
  // One line (ended by CR LF). Once the account has been saved, the file is written again with
  // it, so that what happens after the install proper (starting the suite) is on record too.
  void Line(const std::string& text);
  // Lines as they come, each ended by CR LF (as the archive library lists what it wrote).
  void Lines(const char* text);
  // Where the account goes instead of the temporary folder (the /LOG= switch): a path as
  // given, a relative one taken from the current folder.
  void UseFile(const std::string& path);
  // Writes the whole account to "VarnelSetup.log" in the temporary folder (or the file given
  // to UseFile), replacing an earlier log: UTF-8 with a byte-order mark (log_file_text.h).
  // False when it could not be written.
  bool Save();
  // The log file as messages name it: its path once this account has been saved there; empty
  // while it has not (not yet, or the file could not be written), since there is then nothing
  // of this install to read there.
  const std::string& Path() const;

 private:
  // Where the account goes: the file given to UseFile, else the temporary folder, or next to
  // the installer (its current folder) when there is none.
  const std::string& Target();

  std::string text_;
  std::string target_;
  std::string saved_path_;
};

// The log of this run of the installer.
InstallLog& Log();

// A Windows error code as the log and the failure message show it: the system's text for it
// (FormatMessage) followed by "（错误代码 n）".
std::string SystemReason(std::uint32_t code);

// The calling thread's last error, read through the declared GetLastError. Bind() calls it once
// so that the function is bound before any command whose error is wanted (binding loads its
// library, which sets the last error itself).
std::uint32_t LastError();
void BindLastError();

}  // namespace installer
