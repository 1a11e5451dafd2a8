/*
 * Starts a thread on construction that waits for this process's first visible dialog and hands it
 * to `act`; Finish and the destructor join that thread and report whether a dialog came.
 */
#include "tests/support/dialog_watch.h"

#include "tests/support/dialogs.h"

namespace nxtest {

DialogWatch::DialogWatch(std::function<void(HWND)> act) {
  thread_ = std::thread([this, act = std::move(act)] {
    HWND dialog = WaitForDialog(GetCurrentProcessId());
    if (!dialog) return;
    seen_ = true;
    act(dialog);
  });
}

DialogWatch::~DialogWatch() {
  Finish();
}

bool DialogWatch::Finish() {
  if (thread_.joinable()) thread_.join();
  return seen_;
}

}  // namespace nxtest
