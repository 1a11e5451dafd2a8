// Acting on a dialog this process shows, from a second thread, while the test's thread sits in
// the dialog's modal loop inside the command.
#pragma once

#include <windows.h>

#include <functional>
#include <thread>

namespace nxtest {

class DialogWatch {
 public:
  // `act` runs on the watching thread with the first visible dialog of this process; it must
  // close the dialog (press one of its buttons).
  explicit DialogWatch(std::function<void(HWND dialog)> act);
  ~DialogWatch();
  DialogWatch(const DialogWatch&) = delete;
  DialogWatch& operator=(const DialogWatch&) = delete;

  // Waits for the watching thread; true when it found a dialog.
  bool Finish();

 private:
  std::thread thread_;
  bool seen_ = false;
};

}  // namespace nxtest
