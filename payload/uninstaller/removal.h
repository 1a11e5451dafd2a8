// Removing the installation's files and folders, and nothing else: only the archive's entries
// are deleted, so files a user put into the folder stay, and with them the folder.
#pragma once

#include <string>
#include <vector>

#include "payload/uninstaller/install.h"

namespace varnel {

struct RemovalReport {
  // One line per file that is still there: its path and the reason (in use, denied, or a link
  // in its place, which is left alone).
  std::vector<std::string> failures;
  // Whether the top folder is still there (it holds something that is not the installation's).
  bool folder_kept = false;
};

enum class OwnFile {
  kRemove,  // with the others, once they have all gone
  kKeep,    // for RemoveOwnFileLast: the uninstaller started from the installation still runs
};

// Deletes the installation's files; the uninstaller's own file only when all others went, so
// an installation that could not be removed whole can be uninstalled again once the files are
// free (and with `own` kKeep, not at all). Then the installation's folders that ended up empty
// are removed, deepest first. Nothing is deleted through a link (junction, symbolic link): what
// one leads to is not the installation's.
RemovalReport RemoveInstallation(const Install& install, OwnFile own = OwnFile::kRemove);

// After RemoveInstallation kept the uninstaller's own file and removed all others: deletes
// that file and the installation's folders then empty. A file still in use (its program has not
// ended yet) is left for Windows to delete when it next starts, with the folders holding it.
void RemoveOwnFileLast(const Install& install);

}  // namespace varnel
