// Exports for the declared-function tests.
#include <windows.h>

extern "C" int WINAPI ProbeAdd(int a, int b) {
  return a + b;
}
extern "C" int WINAPI ProbeOrdinalOnly() {
  return 4242;
}
