/*
 * Routes each numbered request from library code to the idle lists, the window system, event
 * raising, the busy state, allocation or the program's paths. The meaning of a and b depends on
 * the code: a plain value, or a pointer to a block of words or a record. Codes not named here go
 * to WindowSystem::Service, and its result word is returned, 0 unless the service set it.
 */
#include "runtime/core/service.h"

#include <windows.h>

#include "runtime/core/application.h"
#include "runtime/core/event_call.h"
#include "runtime/core/memory.h"
#include "runtime/core/message_loop.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/value_text.h"

namespace nx {

Word NX_STDCALL RuntimeService(std::int32_t code, Word a, Word b) {
  Application& app = Application::Get();
  WindowSystem& windows = app.Windows();
  switch (code) {
    case kSvcRegisterIdle: {
      // a points to three words: window handle, procedure, argument.
      auto* words = reinterpret_cast<const Word*>(a);
      RegisterIdleProcedure(reinterpret_cast<HWND>(words[0]),
                            reinterpret_cast<IdleProcedure>(words[1]), words[2]);
      return 0;
    }
    case kSvcUnregisterIdle:
      UnregisterIdleProcedure(reinterpret_cast<HWND>(a));
      return 0;
    case kSvcUnitDestroyed:
      windows.WindowDestroyed(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
      return 0;
    case kSvcToInt32: {
      std::int32_t v = 0;
      // A non-numeric slot ends the program, so the return below only ever carries a converted
      // value. That value goes out as its 32-bit pattern: -1 becomes 0xFFFFFFFF even where Word is
      // 64 bits.
      if (!NumericToInt32(*reinterpret_cast<const ArgSlot*>(a), &v))
        ReportRuntimeError(kMsgNotNumeric, 0);
      return static_cast<Word>(static_cast<std::uint32_t>(v));
    }
    case kSvcProgramFolder:
      return reinterpret_cast<Word>(app.ProgramFolder().c_str());
    case kSvcProgramFile:
      return reinterpret_cast<Word>(app.ProgramFileName().c_str());
    case kSvcLoadWindow: {
      // Three words: window id, pointer, count. The result is 0 on success and all bits set on
      // failure.
      auto* words = reinterpret_cast<const Word*>(a);
      bool ok = windows.LoadWindow(static_cast<std::uint32_t>(words[0]),
                                   reinterpret_cast<void*>(words[1]),
                                   static_cast<std::int32_t>(words[2]));
      return ok ? 0 : static_cast<Word>(-1);
    }
    case kSvcWindowObject:
      return reinterpret_cast<Word>(
          windows.FindWindowObject(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)));
    case kSvcWindowObjectOrError: {
      void* object =
          windows.FindWindowObject(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
      // Unlike 2006, a missing object ends the program, so the caller never sees null.
      if (!object) ReportRuntimeError(kMsgObjectMissing, 0);
      return reinterpret_cast<Word>(object);
    }
    case kSvcRaiseSimple:
      return static_cast<Word>(RaiseSimpleEvent(reinterpret_cast<SimpleEventRecord*>(a)));
    case kSvcRaiseTyped:
      return static_cast<Word>(RaiseTypedEvent(reinterpret_cast<TypedEventRecord*>(a)));
    case kSvcEnterBusy:
      // Waiting messages are dispatched before the busy state changes.
      ProcessPendingMessages();
      app.EnterBusy();
      return 0;
    case kSvcLeaveBusy:
      ProcessPendingMessages();
      app.LeaveBusy();
      return 0;
    case kSvcEventSource: {
      // No event source gives 0 and leaves out untouched; otherwise out needs room for two 32-bit
      // ids.
      if (app.event_window == 0) return 0;
      auto* out = reinterpret_cast<std::uint32_t*>(a);
      out[0] = app.event_window;
      out[1] = app.event_unit;
      return 1;
    }
    case kSvcProcessMessages:
      ProcessPendingMessages();
      return 0;
    case kSvcUnitTypeId:
      return windows.UnitTypeId(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
    case kSvcAllocate:
      // b == 0 asks for the run-time error on failure; any other b asks for null.
      return reinterpret_cast<Word>(MemAllocCount(a, b == 0));
    case kSvcWindowCount:
      return static_cast<Word>(windows.LoadedWindowCount());
    case kSvcWindowHandle: {
      auto index = static_cast<std::int32_t>(a);
      // An index out of range or a handle that is no longer a window yields 0, not an error.
      if (index < 0 || index >= windows.LoadedWindowCount()) return 0;
      HWND hwnd = windows.LoadedWindowHandle(index);
      return IsWindow(hwnd) ? reinterpret_cast<Word>(hwnd) : 0;
    }
    default: {
      Word result = 0;
      windows.Service(code, a, b, &result);
      return result;
    }
  }
}

}  // namespace nx
