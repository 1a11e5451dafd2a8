// VarnelCore.dll: the suite's name and version, in one place for every program of the suite.
#include "payload/varnel_api.h"

#include "nx_version.h"  // the one version number of the build

VARNEL_API const char* VarnelSuiteName(void) {
  return "Varnel卫士";
}
VARNEL_API const char* VarnelSuiteVersion(void) {
  return "V" NX_VERSION_TEXT;
}
