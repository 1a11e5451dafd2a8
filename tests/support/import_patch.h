// Replacing one imported system function of this test program for a while, to make a call fail
// that cannot be made to fail from outside (a DC that cannot be had, a clip box that cannot be
// read). The program's own import slot is rewritten, so every call from the program's code
// (the runtime is linked into it) reaches the replacement; system code is not affected.
#pragma once

namespace nxtest {

class ImportPatch {
 public:
  // `dll` as the import table names it (case does not matter), e.g. "gdi32.dll".
  ImportPatch(const char* dll, const char* function, void* replacement);
  ~ImportPatch();
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;

  // False when the program does not import the function (nothing was replaced).
  bool Active() const { return slot_ != nullptr; }
  // The function the slot held before.
  void* Original() const { return original_; }

 private:
  void** slot_ = nullptr;
  void* original_ = nullptr;
};

}  // namespace nxtest
