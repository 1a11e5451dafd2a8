// VarnelInfo.exe: prints the suite's version, the Windows version, the time, and whether the
// main program is running; what a user reports when asking for help.
#include <stdio.h>

#include "payload/varnel_api.h"

int main() {
  char now[32];
  VarnelFormatNow(now, sizeof now);
  char system[96];
  VarnelWindowsVersion(system, sizeof system);
  int running = VarnelCountProcesses("VarnelAnq.exe");
  printf("%s %s\n%s\n%s\nVarnelAnq.exe: %d\n", VarnelSuiteName(), VarnelSuiteVersion(), system, now,
         running);
  return 0;
}
