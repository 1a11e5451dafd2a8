#include "installer/window_procedures.h"

#include "installer/constants.h"
#include "installer/folder_path.h"
#include "installer/gate_calls.h"
#include "installer/globals.h"
#include "installer/install_sequence.h"
#include "installer/install_refusal.h"
#include "installer/run_arguments.h"
#include "installer/single_instance.h"
#include "installer/window_ids.h"

using namespace installer;

namespace {

constexpr nx::ProcResult kNoValue = {0, 0};
// A close request answered with 0 leaves the window open.
constexpr nx::ProcResult kKeepWindow = {0, 1};

// From the click on "安 装" until the program ends or a failed install hands the window back:
// closing the window then would leave the written archive behind and the suite not started.
bool g_installing = false;

// The quit question; Yes ends the program. A second request while it is open adds no second one.
void AskToQuit() {
  static bool asking = false;
  if (asking) return;
  asking = true;
  nx::ArgSlot answer = Call(kCoreLib, kMessageBox,
                            {TextArg(kQuitQuestion), nx::ArgSlot::Int(4), TextArg(kHintCaption)});
  asking = false;
  if (answer.AsInt() == 5) Gate().EndProgram(QuitExitCode());  // Yes
}

}  // namespace

// Raised when the window has been created, before it is first shown.
nx::ProcResult NX_STDCALL OnWindowCreated() {
  Call(kXpLib, kSetControlLook, {nx::ArgSlot::Int(3)});
  const InstallerArguments& arguments = RunArguments();
  char* event_name = const_cast<char*>(kEventName);
  char* notice = const_cast<char*>(kAlreadyRunning);
  GuardSingleInstance(&event_name, 1, arguments.silent ? 0 : 1, 1, &notice, 1, 0x40, 1);
  // Before the window is first shown: the folder box holds the folder the command line gave,
  // as if the user had typed it.
  if (arguments.folder) WriteText(kFolderEdit, kContent, arguments.folder->c_str());
  // Silent: the window is never shown; the program ends here with the install's exit code.
  if (arguments.silent) Gate().EndProgram(InstallSilently());
  return kNoValue;
}

// The install button is usable exactly while the agreement box is ticked.
nx::ProcResult NX_STDCALL OnAgreeClicked() {
  WriteInt(kInstallButton, kDisabled, ReadInt(kAgreeBox, kChecked) == 1 ? 0 : 1);
  return kNoValue;
}

nx::ProcResult NX_STDCALL OnBrowseClicked() {
  // A cancelled dialog gives the empty text, which empties the box.
  nx::ArgSlot chosen = Call(kOsLib, kBrowseForFolder, {TextArg(kEmptyText), nx::ArgSlot::None()});
  WriteText(kFolderEdit, kContent, chosen.AsText());
  Free(chosen.AsPointer());
  return kNoValue;
}

nx::ProcResult NX_STDCALL OnChangeFolderReleased(nx::Word, nx::Word, nx::Word) {
  WriteInt(kPanelLabel, kHeight, 279);
  WriteInt(kChangeFolder, kVisible, 0);
  return kNoValue;
}

nx::ProcResult NX_STDCALL OnInstallClicked() {
  char* folder = ReadText(kFolderEdit, kContent);
  // Before anything is ended or written.
  if (std::optional<InstallRefusal> refusal = RefusalBeforeInstall(folder)) {
    Free(folder);
    Call(kCoreLib, kMessageBox,
         {TextArg(refusal->notice), nx::ArgSlot::Int(refusal->style), TextArg(kHintCaption)});
    return kNoValue;
  }
  g_installing = true;
  Assign(&g_installation_folder, FolderForJoining(folder));
  Free(folder);

  WriteInt(kQuitButton, kVisible, 0);
  WriteInt(kInstallButton, kDisabled, 1);
  WriteInt(kFolderEdit, kDisabled, 1);
  WriteInt(kBrowseButton, kDisabled, 1);
  WriteInt(kProgressFrame, kVisible, 1);
  WriteInt(kTimer, kInterval, 3);
  WriteInt(kAgreeBox, kDisabled, 1);

  // Runs to its end before this procedure returns; the timer's first tick comes afterwards.
  const bool installed = InstallPayload();
  NoteInstallOutcome(installed);
  if (!installed) {
    ReportInstallFailure();
    g_installing = false;
  }
  return kNoValue;
}

// Every 3 ms while the timer runs: the bar moves right and shrinks by one pixel; when it has
// run out the installation is finished.
nx::ProcResult NX_STDCALL OnProgressTick() {
  WriteInt(kProgressBar, kLeft, static_cast<std::int32_t>(ReadInt(kProgressBar, kLeft) + 1.0));
  std::int32_t width = ReadInt(kProgressBar, kWidth);
  if (width > 0) {
    WriteInt(kProgressBar, kWidth, static_cast<std::int32_t>(width - 1.0));
    return kNoValue;
  }
  FinishInstallation();
  return kNoValue;
}

nx::ProcResult NX_STDCALL OnQuitClicked() {
  AskToQuit();
  return kNoValue;
}

// Alt+F4, the taskbar's Close, WM_CLOSE: the quit button's question while the window is ready;
// nothing while installing, which ends by itself.
nx::ProcResult NX_STDCALL OnCloseRequested() {
  if (!g_installing) AskToQuit();
  return kKeepWindow;
}
