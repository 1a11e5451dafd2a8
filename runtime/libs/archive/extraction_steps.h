// The steps both ways of unpacking share: the plain one, which writes each entry under its
// name, and the staged one, which puts a complete set in place at the end.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/libs/archive/extraction.h"
#include "runtime/libs/archive/zip_reader.h"

namespace nx {

// Reports the context's current entry to its progress callback, if it has one.
void Report(ExtractionContext* context);

// The first 32 bytes begin with a local file header signature, and the signed word at byte
// offset 24 is at least 1. ERROR_SUCCESS when they do, else the reason. With `held_file` the
// bytes are read through that open file (its position is left at the start).
DWORD CheckLooksLikeZip(const char* archive, HANDLE held_file = nullptr);

// Creates the missing levels of `folder`, noting each in the record; false (with the failed
// level and its reason noted) when one cannot be created.
bool CreateFolders(const std::string& folder, UnpackRecord* record);

// The number of entries in the archive's central directory; nothing when it cannot be read.
std::optional<std::uint32_t> CountEntries(ZipReader& reader);

// D, a backslash unless D ends with one, then the entry's name with "/" turned into "\".
std::string EntryPath(const std::string& destination, const char* name);

// Whether `path`, resolved the way the file system will resolve it, lies below the
// destination folder. Guards what the name check cannot see (how Windows folds a path).
bool InsideDestination(const std::string& destination, const std::string& path);

}  // namespace nx
