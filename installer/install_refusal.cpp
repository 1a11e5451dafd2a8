#include "installer/install_refusal.h"

#include "installer/constants.h"
#include "installer/folder_path.h"
#include "installer/gate_calls.h"
#include "installer/payload_check.h"

namespace installer {

std::optional<InstallRefusal> RefusalBeforeInstall(const char* folder) {
  constexpr std::int32_t kPlain = 0, kError = 0x10, kWarning = 0x30;
  if (IsEmptyText(folder)) return InstallRefusal{kNoFolder, kPlain};
  if (!PayloadIntact()) return InstallRefusal{kDamagedPayload, kError};
  // It would be taken from the installer's own folder: the suite would land beside it.
  if (!IsAbsoluteFolder(folder)) return InstallRefusal{kRelativeFolder, kWarning};
  return std::nullopt;
}

}  // namespace installer
