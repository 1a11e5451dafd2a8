// xzcxa.exe, the suite's uninstaller, which the uninstall entry names. Started from there (no
// arguments) it asks, hands the work to a copy of itself in the temporary folder and ends; the
// copy ends the installation's running programs, removes exactly the files and folders the
// installer unpacked, removes the uninstall entry and says how it went (handover.h says why
// a copy does the work).
//
// Exit codes: 0 removed (or handed over), 1 the user said no, 2 nothing to remove, 3 not all
// could be removed.
#include <windows.h>

#include <string>

#include "payload/uninstaller/handover.h"
#include "payload/uninstaller/install.h"
#include "payload/uninstaller/paths.h"
#include "payload/uninstaller/removal.h"
#include "payload/uninstaller/suite_processes.h"
#include "payload/uninstaller/texts.h"
#include "payload/uninstaller/uninstall_key.h"
#include "runtime/core/safe_dll_search.h"

namespace {

using namespace varnel;

enum ExitCode { kDone = 0, kDeclined = 1, kNothing = 2, kIncomplete = 3 };

constexpr DWORD kOriginalWait = 30000;  // the original ends right after starting the copy
constexpr DWORD kProgramsWait = 10000;  // for the installation's programs to end

int Say(const std::string& text, UINT icon) {
  return MessageBoxA(nullptr, text.c_str(), kCaption, MB_OK | icon | MB_SETFOREGROUND);
}

// Started from the uninstall entry: in the installation's own folder.
int RunFromEntry() {
  const std::string own = OwnImagePath();
  Install install;
  if (!Install::At(ParentOf(own), &install) ||
      (!install.AnythingBesidesUninstaller() && OwnerOfUninstallKey(install) != KeyOwner::kThis)) {
    Say(kNothingToRemove, MB_ICONINFORMATION);
    return kNothing;
  }
  if (MessageBoxA(nullptr, kConfirm, kCaption, MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) !=
      IDYES) {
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

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  nx::RestrictDllSearchToSystemFolder();  // the copy runs elevated from the temporary folder
  Handover handover;
  if (ReadHandover(GetCommandLineA(), &handover)) return RunAsCopy(handover);
  return RunFromEntry();
}
