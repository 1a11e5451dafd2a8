// Unpacking that either puts the whole archive in place or leaves everything as it was.
//
// Written entry by entry over the files of an earlier installation, a failure at one entry (a
// damaged entry, a full disk, a file held by another program) would leave a suite that is half
// old and half new. Here every entry is first unpacked under a fresh name beside its target;
// only when all of them are there are the old files moved aside and the new ones moved into
// place (renames within one folder: no copying, no disk space). The old files stay aside until
// the caller has finished the rest of its install and commits, or rolls everything back.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/file_by_handle.h"
#include "runtime/libs/archive/extraction.h"

namespace nx {

class HeldArchive;

class StagedUnpack {
 public:
  // Unpacks the held archive into `destination` (created when missing) after checking its
  // bytes through the held handle. Before anything is written, every entry's name is checked
  // (as Extract does), every existing file and folder on its path below the destination is
  // checked not to be a link (kLinkRefused: nothing is written through a link), and every file
  // to be replaced is checked to be free to be moved.
  // kExtractDone when every entry is in place (the old files aside until Commit or RollBack);
  // otherwise nothing of this run is left and the context's record says where and why.
  ExtractionOutcome Run(const HeldArchive& archive, const char* destination,
                        ExtractionContext* context);

  // The unpack stands: the old files set aside are removed (one that cannot be removed now is
  // removed when Windows next starts). Returns how many could not be removed now.
  std::int32_t Commit();

  // Everything goes back as it was before Run: the old files return under their names byte
  // for byte, the new files and the folders Run created are removed. Returns how many items
  // could not be put back.
  std::int32_t RollBack();

 private:
  struct Placed {
    std::string target;  // the entry's own name
    std::string staged;  // where it was unpacked first (empty once moved into place)
    std::string aside;   // where the old file waits (empty when there was none)
    bool in_place = false;
  };

  // Checks every entry before anything is written. ERROR_SUCCESS, or the code (the path in
  // `failed`).
  DWORD CheckTargets(class ZipReader& reader, const std::string& folder, std::uint32_t total,
                     std::string* failed);
  bool StageEntries(ZipReader& reader, const std::string& folder, ExtractionContext* context);
  bool PlaceStaged(UnpackRecord* record);
  void Forget();

  std::vector<Placed> placed_;
  std::vector<std::string> created_folders_;  // in the order they were made
};

// The staged unpack of the program (one at a time).
StagedUnpack& TheStagedUnpack();

}  // namespace nx
