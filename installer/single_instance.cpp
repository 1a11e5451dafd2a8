#include "installer/single_instance.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "installer/constants.h"
#include "installer/declared.h"
#include "installer/gate_calls.h"
#include "installer/globals.h"
#include "installer/run_arguments.h"
#include "runtime/core/wide_text.h"

namespace installer {
namespace {

nx::Word Ptr(const void* p) {
  return reinterpret_cast<nx::Word>(p);
}

// A runtime text holding a text a wide function filled in, as the program keeps texts.
char* RuntimeCopy(const wchar_t* buffer) {
  const std::string text = nx::Narrow(buffer);
  auto* copy = static_cast<char*>(Gate().MemAlloc(static_cast<std::int32_t>(text.size() + 1)));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// For each top-level window: one record appended to the global window list.
BOOL CALLBACK CollectTopWindow(HWND hwnd, LPARAM) {
  TopWindowRecord record = {};
  record.handle = Ptr(hwnd);
  DWORD process_id = 0;
  record.thread_id = static_cast<std::uint32_t>(
      CallDeclared(kGetWindowThreadProcessId, {Ptr(hwnd), Ptr(&process_id)}));
  record.process_id = process_id;

  // Sized in wide characters: a title of 255 characters takes more bytes once converted.
  wchar_t title_buffer[256] = {};
  CallDeclared(kGetWindowTextW, {Ptr(hwnd), Ptr(title_buffer), 256});
  record.title = RuntimeCopy(title_buffer);

  wchar_t class_buffer[50] = {};
  CallDeclared(kGetClassNameW, {Ptr(hwnd), Ptr(class_buffer), 50});
  record.class_name = RuntimeCopy(class_buffer);

  AppendCopy(&g_window_list, record);
  Free(record.title);
  Free(record.class_name);
  return TRUE;  // visit every top-level window
}

}  // namespace

bool AnotherCopyHoldsMarker(const char* event_name) {
  const std::wstring name = nx::Wide(event_name);
  if (CallDeclared(kOpenEventW, {0x1F0003, FALSE, Ptr(name.c_str())}) != 0) return true;
  // The handle stays open for the rest of the process: the event lives as long as this copy.
  nx::Word created = CallDeclared(kCreateEventW, {0, FALSE, FALSE, Ptr(name.c_str())});
  // A copy started at the same moment may have created the event between the look above and
  // this creation, which then opens that copy's event instead: that copy runs, this one not.
  return created != 0 && CallDeclared(kGetLastError, {}) == ERROR_ALREADY_EXISTS;
}

std::int32_t NX_STDCALL EnumerateTopWindows(void** list) {
  CallDeclared(kEnumWindows, {Ptr(reinterpret_cast<const void*>(&CollectTopWindow)), 0});
  FreeList(*list);
  *list = CopyList(g_window_list);
  FreeList(g_window_list);
  g_window_list = const_cast<std::int32_t*>(kEmptyArray);
  return RecordCount(*list);
}

nx::Word NX_STDCALL FindProcessWindow(nx::Word process_id, char** title, nx::Word title_given,
                                      char** class_name, nx::Word class_name_given) {
  void* list = const_cast<std::int32_t*>(kEmptyArray);
  std::int32_t n = EnumerateTopWindows(&list);
  nx::Word result = 0;
  std::int32_t title_position = 0, class_position = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const TopWindowRecord& record = *RecordAt(list, i);
    if (record.process_id != static_cast<std::uint32_t>(process_id) ||
        !CallDeclared(kIsWindowVisible, {record.handle})) {
      continue;
    }
    if (title_given) {
      title_position = Call(kCoreLib, kFindText,
                            {TextArg(record.title), TextArg(*title), nx::ArgSlot::None(),
                             nx::ArgSlot::Logical(true)})
                           .AsInt();
    }
    if (class_name_given) {
      class_position = Call(kCoreLib, kFindText,
                            {TextArg(record.class_name), TextArg(*class_name), nx::ArgSlot::None(),
                             nx::ArgSlot::Logical(true)})
                           .AsInt();
    }
    if (title_position > -1 && class_position > -1) {
      result = record.handle;
      break;
    }
  }
  FreeList(list);
  return result;
}

std::int32_t NX_STDCALL ShowNotice(char** message, nx::Word message_given, nx::Word style,
                                   nx::Word style_given, char** caption, nx::Word caption_given,
                                   nx::Word owner, nx::Word owner_given) {
  if (!owner_given)
    owner = FindProcessWindow(CallDeclared(kGetCurrentProcessId, {}), nullptr, 0, nullptr, 0);
  const char* caption_text = caption_given ? *caption : kNoticeCaption;
  if (!style_given) style = 0x40;
  const char* message_text = message_given ? *message : kEmptyText;
  const std::wstring text = nx::Wide(message_text), title = nx::Wide(caption_text);
  auto code = static_cast<std::int32_t>(
      CallDeclared(kMessageBoxW, {owner, Ptr(text.c_str()), Ptr(title.c_str()), style}));
  return code - 1;
}

void NX_STDCALL GuardSingleInstance(char** event_name, nx::Word event_name_given,
                                    nx::Word show_notice, nx::Word show_notice_given, char** notice,
                                    nx::Word notice_given, nx::Word style, nx::Word style_given) {
  // An omitted or empty name is the default name, in the caller's variable.
  char* own_name = const_cast<char*>(kEmptyText);
  if (!event_name_given) event_name = &own_name;
  if (IsEmptyText(*event_name)) Assign(event_name, const_cast<char*>(kDefaultEventName));

  if (AnotherCopyHoldsMarker(*event_name)) {
    if (show_notice_given && show_notice != 0) {
      char* own_notice = const_cast<char*>(kDefaultNotice);
      if (!notice_given) notice = &own_notice;
      char* caption = const_cast<char*>(kGuardCaption);
      ShowNotice(notice, 1, style, style_given, &caption, 1, 0, 0);
    }
    Gate().EndProgram(SecondCopyExitCode());
  }
}

}  // namespace installer
