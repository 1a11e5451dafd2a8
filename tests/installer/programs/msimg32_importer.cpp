// Imports GradientFill from msimg32.dll, as the setup program once did. Copied beside the planted
// DLLs it shows that the planted-DLL tests would see such an import load the planted copy (Wine
// loads a DLL found beside a program only when told to prefer found copies). Exit code 0.
#include <windows.h>

int main() {
  TRIVERTEX corners[2] = {};
  GRADIENT_RECT rect = {0, 1};
  // No DC: nothing is drawn, but the import is bound and called.
  GradientFill(nullptr, corners, 2, &rect, 1, GRADIENT_FILL_RECT_H);
  return 0;
}
