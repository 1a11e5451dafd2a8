/*
 * Unit types for the window tests: a box that paints its colour and keeps a caption and raw font
 * bytes, a timer control with no behaviour of its own, and a box whose creation fails in
 * WM_CREATE. The runtime reaches each type only through its interface function, which maps an
 * interface code to a creation, property or block function. MakeBox reads the colour then the
 * caption from the stored block with BlockReader, and GetBoxBlock writes the same two values in
 * the same order with BlockWriter, so a rebuilt box starts from the old box's current state. The
 * counters let tests see how many boxes were constructed, created and destroyed.
 */
#include "tests/window/creation/test_units.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "runtime/window/block_reader.h"
#include "runtime/window/event_raise.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/unit_object.h"
#include "runtime/window/window_type.h"

namespace nxtest {

// Raised only after a Box control was created successfully, so every rebuild counts too;
// GetBoxProperty reports it as the value of kBoxRebuild.
int g_boxes_created = 0;
// Counted in the constructor and destructor, whether or not Create succeeded, so a refused box
// shows up here but not in g_boxes_created.
int g_boxes_constructed = 0;
int g_boxes_destroyed = 0;

namespace {

constexpr char kBoxClass[] = "_NX_TestBox";
constexpr char kTimerClass[] = "_NX_TestTimer";

class Box final : public nx::UnitObject {
 public:
  Box(std::uint32_t window_id, std::uint32_t unit_id, bool refuses)
      : UnitObject(window_id, unit_id), refuses_(refuses) {
    ++g_boxes_constructed;
  }
  ~Box() override { ++g_boxes_destroyed; }
  // Fills the whole client area on WM_PAINT; set by SetBoxProperty and saved by GetBoxBlock.
  COLORREF colour = 0;
  std::string caption;
  // Raw bytes stored exactly as written and not part of the saved block, so they do not survive a
  // rebuild.
  std::vector<std::uint8_t> font;
  int rebuild_requests = 0;

 protected:
  LRESULT UnitProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_CREATE) {
      // Raised while the window loads: the runtime must not run its procedure then.
      nx::RaiseEvent(WindowId(), UnitId(), 5, {1});
      // Returning -1 from WM_CREATE makes window creation fail, so Create returns false and
      // MakeBox deletes the box and returns null.
      if (refuses_) return -1;  // the window has had messages by now; creation fails
    } else if (msg == WM_LBUTTONUP) {
      // Like a button's click: the event comes from inside the control's own message.
      LRESULT result = Default(msg, wp, lp);
      nx::RaiseEvent(WindowId(), UnitId(), 5, {3});
      return result;
    } else if (msg == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      RECT r;
      GetClientRect(hwnd_, &r);
      // The brush is made for each paint and deleted before EndPaint, so the current colour is
      // always used.
      HBRUSH brush = CreateSolidBrush(colour);
      FillRect(dc, &r, brush);
      DeleteObject(brush);
      EndPaint(hwnd_, &ps);
      return 0;
    } else if (msg == WM_ERASEBKGND) {
      // Reporting the background as erased keeps the default erase from painting; all drawing
      // happens in WM_PAINT.
      return 1;
    }
    return Default(msg, wp, lp);
  }

 private:
  bool refuses_;
};

// Declared ahead because both creation entries below forward to it and differ only in the refuses
// flag.
nx::Wnd* MakeBox(const std::uint8_t* block, std::int32_t length, DWORD style, HWND parent, UINT id,
                 int left, int top, int width, int height, std::uint32_t window_id,
                 std::uint32_t unit_id, bool refuses);

// Has the signature the runtime calls for kIfCreate; the menu handle and the two trailing words
// are ignored.
nx::Wnd* CreateBox(const std::uint8_t* block, std::int32_t length, DWORD style, HWND parent,
                   UINT id, HMENU, int left, int top, int width, int height,
                   std::uint32_t window_id, std::uint32_t unit_id, std::uint32_t, std::uint32_t) {
  return MakeBox(block, length, style, parent, id, left, top, width, height, window_id, unit_id,
                 false);
}

nx::Wnd* CreateRefusingBox(const std::uint8_t* block, std::int32_t length, DWORD style, HWND parent,
                           UINT id, HMENU, int left, int top, int width, int height,
                           std::uint32_t window_id, std::uint32_t unit_id, std::uint32_t,
                           std::uint32_t) {
  return MakeBox(block, length, style, parent, id, left, top, width, height, window_id, unit_id,
                 true);
}

nx::Wnd* MakeBox(const std::uint8_t* block, std::int32_t length, DWORD style, HWND parent, UINT id,
                 int left, int top, int width, int height, std::uint32_t window_id,
                 std::uint32_t unit_id, bool refuses) {
  // A negative length is read as an empty block.
  nx::BlockReader reader({block, static_cast<std::size_t>(length > 0 ? length : 0)}, 1);
  // Creation stops only when the reader both failed and refused; otherwise the box is built, with
  // colour 0 and an empty caption when no block is present.
  if (!reader.Ok() && reader.Refused()) return nullptr;
  auto* box = new Box(window_id, unit_id, refuses);
  // The colour must be read before the caption, the order GetBoxBlock writes them in.
  if (reader.Present()) {
    box->colour = reader.Dword();
    box->caption = std::string(reader.Text());
  }
  nx::Wnd::RegisterWndClass(kBoxClass, CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW), nullptr);
  // WS_CHILD and WS_CLIPSIBLINGS are always added to the runtime's style, and the unit's id is
  // passed in the menu slot, where a child window takes its control id.
  if (!box->Create(0, kBoxClass, box->caption.c_str(), style | WS_CHILD | WS_CLIPSIBLINGS, left,
                   top, width, height, parent,
                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)))) {
    delete box;
    return nullptr;
  }
  ++g_boxes_created;
  return box;
}

// The runtime passes own property indexes counted from 0, so adding 8 gives the BoxProperty
// numbers: index 0 is kBoxColour. The result is 1 only for kBoxRebuild, which asks the runtime for
// a new control; every other index answers 0.
std::int32_t SetBoxProperty(nx::Wnd* unit, std::int32_t index, const nx::UnitValue& value) {
  auto* box = static_cast<Box*>(unit);
  switch (index + 8) {
    case kBoxColour:
      box->colour = static_cast<COLORREF>(value.number);
      // Invalidated without erasing; the next WM_PAINT fills with the new colour.
      InvalidateRect(box->Handle(), nullptr, FALSE);
      return 0;
    case kBoxCaption:
      // Null text becomes an empty caption; after the window text is set, event 5 is raised with
      // argument 2.
      box->caption = value.text ? value.text : "";
      SetWindowTextA(box->Handle(), box->caption.c_str());
      nx::RaiseEvent(box->WindowId(), box->UnitId(), 5, {2});
      return 0;
    case kBoxRebuild:
      return 1;
    case kBoxFont:
      // Copies value.length bytes starting at value.data.
      box->font.assign(value.data, value.data + value.length);
      return 0;
    default:
      return 0;
  }
}

// Answers 1 when it filled out and 0 for any index it does not know; the caption pointer points
// into the box's own string and stays valid only until the caption changes or the box is
// destroyed.
std::int32_t GetBoxProperty(nx::Wnd* unit, std::int32_t index, nx::UnitValue* out) {
  auto* box = static_cast<Box*>(unit);
  switch (index + 8) {
    case kBoxColour:
      out->number = box->colour;
      return 1;
    case kBoxCaption:
      out->text = box->caption.c_str();
      return 1;
    case kBoxRebuild:
      out->number = g_boxes_created;
      return 1;
    case kBoxFont:
      out->data = box->font.data();
      out->length = static_cast<std::int32_t>(box->font.size());
      return 1;
    default:
      return 0;
  }
}

// Offers only creation; every other code answers null.
void* RefusingBoxInterface(std::int32_t code) {
  return code == nx::kIfCreate ? reinterpret_cast<void*>(&CreateRefusingBox) : nullptr;
}

// Writes the colour then the caption, the order MakeBox reads, into movable global memory of
// exactly the written size; the returned handle passes to the caller.
HGLOBAL GetBoxBlock(nx::Wnd* unit) {
  auto* box = static_cast<Box*>(unit);
  nx::BlockWriter writer(1);
  writer.Dword(box->colour);
  writer.Text(box->caption);
  std::vector<std::uint8_t> data = writer.Take();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, data.size());
  std::memcpy(GlobalLock(memory), data.data(), data.size());
  GlobalUnlock(memory);
  return memory;
}

// Four codes are answered; any other code gets null.
void* BoxInterface(std::int32_t code) {
  switch (code) {
    case nx::kIfCreate:
      return reinterpret_cast<void*>(&CreateBox);
    case nx::kIfSetProperty:
      return reinterpret_cast<void*>(&SetBoxProperty);
    case nx::kIfGetBlock:
      return reinterpret_cast<void*>(&GetBoxBlock);
    case nx::kIfGetProperty:
      return reinterpret_cast<void*>(&GetBoxProperty);
    default:
      return nullptr;
  }
}

class Timer final : public nx::UnitObject {
 public:
  using UnitObject::UnitObject;
};

// The block is ignored, the title is empty and WS_CHILD is always added.
nx::Wnd* CreateTimer(const std::uint8_t*, std::int32_t, DWORD style, HWND parent, UINT id, HMENU,
                     int left, int top, int width, int height, std::uint32_t window_id,
                     std::uint32_t unit_id, std::uint32_t, std::uint32_t) {
  auto* timer = new Timer(window_id, unit_id);
  nx::Wnd::RegisterWndClass(kTimerClass, 0, LoadCursorA(nullptr, IDC_ARROW), nullptr);
  if (!timer->Create(0, kTimerClass, "", style | WS_CHILD, left, top, width, height, parent,
                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)))) {
    delete timer;
    return nullptr;
  }
  return timer;
}

void* TimerInterface(std::int32_t code) {
  return code == nx::kIfCreate ? reinterpret_cast<void*>(&CreateTimer) : nullptr;
}

// Only the kind is set; the three pointers and the last field stay null and 0.
constexpr nx::PropertyDescriptor Prop(std::uint32_t kind) {
  return {nullptr, nullptr, nullptr, kind, 0};
}

// Twelve entries: the eight common properties 0 to 7 shared with the timer table, then the own
// properties 8 to 11 in BoxProperty order.
constexpr nx::PropertyDescriptor kBoxProperties[] = {
    Prop(1001), Prop(1001), Prop(1001), Prop(1001), Prop(1005), Prop(1003),
    Prop(1003), Prop(1011), Prop(1014), Prop(1005), Prop(1001), Prop(1013),
};
constexpr nx::PropertyDescriptor kTimerProperties[] = {
    Prop(1001), Prop(1001), Prop(1001), Prop(1001), Prop(1005), Prop(1003), Prop(1003), Prop(1011),
};

// The position in this array gives the type number: the runtime's window type first, then box,
// timer and refusing box; the refusing box reuses the timer's eight common properties.
const nx::TypeDescriptor kTypes[] = {
    nx::kWindowType,
    {"测试框",
     "TestBox",
     nullptr,
     {0, 0},
     nx::kTypeCanRaiseEvents | nx::kTypeDragAnywhere,
     {0, 0, 0},
     static_cast<std::int32_t>(std::size(kBoxProperties)),
     kBoxProperties,
     &BoxInterface,
     {0, 0}},
    {"测试时钟",
     "TestTimer",
     nullptr,
     {0, 0},
     nx::kTypeCanRaiseEvents | nx::kTypeNeverShown,
     {0, 0, 0},
     static_cast<std::int32_t>(std::size(kTimerProperties)),
     kTimerProperties,
     &TimerInterface,
     {0, 0}},
    {"拒绝框",
     "RefusingBox",
     nullptr,
     {0, 0},
     nx::kTypeCanRaiseEvents,
     {0, 0, 0},
     static_cast<std::int32_t>(std::size(kTimerProperties)),
     kTimerProperties,
     &RefusingBoxInterface,
     {0, 0}},
};

}  // namespace

const nx::LibraryRecord kTestLibrary = {
    nx::kLibraryMagic,
    "00000000000000000000000000000001",
    1,
    0,
    "测试支持库",
    static_cast<std::int32_t>(std::size(kTypes)),
    kTypes,
    0,
    nullptr,
    nullptr,
};

}  // namespace nxtest
