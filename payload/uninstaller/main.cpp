// xzcxa.exe, the suite's uninstaller, which the uninstall entry names. Started from there (no
// arguments) it asks, hands the work to a copy of itself in the temporary folder and ends; the
// copy ends the installation's running programs, removes exactly the files and folders the
// installer unpacked, removes the uninstall entry and says how it went (handover.h says why
// a copy does the work).
//
// With "/S" (in any case; other arguments are passed over), which the entry's
// QuietUninstallString gives, it is a silent uninstall for deployment tools, which wait for the
// process they started and act on its exit code: nothing is asked or shown, by this process or
// its copy, and this process ends with the copy's outcome once everything but its own file (and
// the folder holding it) has gone; the copy removes those once this process has ended.
//
// Exit codes:
//   0  removed; without /S also: handed over to the copy, which then says how it went
//   1  the user said no (never with /S)
//   2  nothing to remove
//   3  not all could be removed (what stayed is named, without /S; the uninstaller and the entry
//      stay for another try), or the copy could not be started; with /S also when the copy gave
//      no outcome (it ended without one, or none came within kOutcomeWait)
// The copy ends with the same codes for its own part (0, 2 or 3).
#include <windows.h>

#include <string>
#include <utility>

#include "payload/uninstaller/handover.h"
#include "payload/uninstaller/install.h"
#include "payload/uninstaller/paths.h"
#include "payload/uninstaller/removal.h"
#include "payload/uninstaller/suite_processes.h"
#include "payload/uninstaller/texts.h"
#include "payload/uninstaller/uninstall_key.h"
#include "runtime/core/safe_dll_search.h"
#include "runtime/core/wide_text.h"

namespace {

using namespace varnel;

enum ExitCode { kDone = 0, kDeclined = 1, kNothing = 2, kIncomplete = 3 };

constexpr DWORD kOriginalWait = 30000;  // the original ends right after starting the copy
                                        // (with /S: right after the copy's outcome)
constexpr DWORD kProgramsWait = 10000;  // for the installation's programs to end
// With /S, for the copy's outcome: its start, the programs' end and the removal with its tries
// again take seconds; far longer means it hangs, and a deployment tool must not wait for ever.
constexpr DWORD kOutcomeWait = 5 * 60 * 1000;

// The texts go as UTF-16: an ANSI message box would read them in the system's code page.
int Ask(const std::string& text, UINT style) {
  return MessageBoxW(nullptr, nx::Wide(text).c_str(), nx::Wide(kCaption).c_str(),
                     style | MB_SETFOREGROUND);
}

int Say(const std::string& text, UINT icon) {
  return Ask(text, MB_OK | icon);
}

// With /S: the copy does the removal and gives its outcome, which this process ends with.
int HandOverSilently(const Install& install) {
  nx::KernelHandle outcome;
  std::string reason;
  if (!StartSilentCopy(install, &outcome, &reason)) return kIncomplete;
  return WaitForOutcome(std::move(outcome), kOutcomeWait, kIncomplete);
}

// Started from the uninstall entry: in the installation's own folder.
int RunFromEntry(bool silent) {
  const std::string own = OwnImagePath();
  Install install;
  if (!Install::At(ParentOf(own), &install) ||
      (!install.AnythingBesidesUninstaller() && OwnerOfUninstallKey(install) != KeyOwner::kThis)) {
    if (!silent) Say(kNothingToRemove, MB_ICONINFORMATION);
    return kNothing;
  }
  if (silent) return HandOverSilently(install);
  if (Ask(kConfirm, MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return kDeclined;
  }
  std::string reason;
  if (!StartTemporaryCopy(install, &reason)) {
    Say(std::string(kCannotStart) + "\n" + reason, MB_ICONERROR);
    return kIncomplete;
  }
  return kDone;
}

// The copy in the temporary folder: does the removal.
int RunAsCopy(Handover handover) {
  WaitForOriginal(&handover, kOriginalWait);
  DeleteOwnFileAtRestart();
  Install install;
  if (!Install::At(handover.folder, &install)) {
    Say(kNothingToRemove, MB_ICONINFORMATION);
    return kNothing;
  }
  // Decided before anything is removed: the comparison needs the uninstaller's file.
  const KeyOwner owner = OwnerOfUninstallKey(install);
  EndInstalledPrograms(install, kProgramsWait);
  RemovalReport report = RemoveInstallation(install);

  if (!report.failures.empty()) {
    std::string text = kNotRemoved;
    for (const std::string& failure : report.failures) text += "\n" + failure;
    Say(text + "\n\n" + kTryAgain, MB_ICONWARNING);
    return kIncomplete;
  }
  std::string reason;
  if (owner == KeyOwner::kThis && !DeleteUninstallKey(&reason)) {
    Say(std::string(kKeyStays) + "\n" + reason, MB_ICONWARNING);
    return kIncomplete;
  }
  std::string text = kRemoved;
  if (report.folder_kept) text += std::string("\n\n") + kFolderKept + "\n" + install.Folder();
  Say(text, MB_ICONINFORMATION);
  return kDone;
}

// The copy of a silent uninstall: the same removal without a word. The original, which runs
// from the installation, is left running while it waits for the outcome; its file is removed
// after it.
int RunAsSilentCopy(Handover handover) {
  DeleteOwnFileAtRestart();
  Install install;
  if (!Install::At(handover.folder, &install)) {
    GiveOutcome(&handover, kNothing);
    return kNothing;
  }
  const KeyOwner owner = OwnerOfUninstallKey(install);
  EndInstalledPrograms(install, kProgramsWait, handover.original);
  const RemovalReport report = RemoveInstallation(install, OwnFile::kKeep);
  std::string reason;
  const int code = !report.failures.empty() ||
                           (owner == KeyOwner::kThis && !DeleteUninstallKey(&reason))
                       ? kIncomplete
                       : kDone;
  // The code is given before the original's file has gone, and cannot be given after: the
  // original must end before its file can be deleted, and it ends on the code. Only that file
  // and the folder holding it are left, and should they fail to go below, Windows deletes them
  // at its next start.
  GiveOutcome(&handover, code);
  // As without /S: the uninstaller's file goes only when all others went, so that a removal
  // that failed can be repeated.
  if (report.failures.empty()) {
    WaitForOriginal(&handover, kOriginalWait);
    RemoveOwnFileLast(install);
  }
  return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  nx::RestrictDllSearchToSystemFolder();  // the copy runs elevated from the temporary folder
  // The whole line as the program's text: the folder handed to a copy may hold any character.
  const std::string command_line = nx::Narrow(GetCommandLineW());
  Handover handover;
  if (ReadHandover(command_line.c_str(), &handover))
    return handover.outcome ? RunAsSilentCopy(handover) : RunAsCopy(handover);
  return RunFromEntry(SilentSwitchGiven(command_line.c_str()));
}
