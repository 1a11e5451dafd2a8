// The runtime service call: one numbered entry through which library code (commands and
// units) asks the runtime for services.
#pragma once

#include <cstdint>

#include "runtime/core/types.h"

namespace nx {

enum ServiceCode : std::int32_t {
  kSvcDefaultIcons = 1000,
  kSvcRegisterIdle = 1012,
  kSvcUnregisterIdle = 1013,
  kSvcUnitDestroyed = 2000,
  kSvcToInt32 = 2001,
  kSvcProgramFolder = 2003,
  kSvcProgramFile = 2004,
  kSvcLoadWindow = 2005,
  kSvcWindowObject = 2006,
  kSvcWindowObjectOrError = 2007,
  kSvcRaiseSimple = 2008,
  kSvcEnterBusy = 2009,
  kSvcLeaveBusy = 2010,
  kSvcEventSource = 2017,
  kSvcProcessMessages = 2018,
  kSvcUnitTypeId = 2022,
  kSvcAllocate = 2024,
  kSvcRaiseTyped = 2031,
  kSvcWindowCount = 2032,
  kSvcWindowHandle = 2033,
};

// service(code, a, b). Results that can be pointers are word-sized.
Word NX_STDCALL RuntimeService(std::int32_t code, Word a, Word b);

}  // namespace nx
