// Loading a window: the window item's window and one control per unit, with parents, z-order,
// cursors, visibility and focus as the template says, then the window's first events. Load
// runs the stages below in order; each says what it does and why it comes where it does.
#include <vector>

#include "runtime/core/application.h"
#include "runtime/core/handles.h"
#include "runtime/core/service.h"
#include "runtime/window/cursors.h"
#include "runtime/window/event_raise.h"
#include "runtime/window/unit_interface.h"
#include "runtime/window/window_manager.h"
#include "runtime/window/window_object.h"

namespace nx {
namespace {

constexpr UINT kFirstControlId = 100;
constexpr UINT kControlIdStep = 10;

// What the loader decided for one item while creating it.
struct ItemPlan {
  bool shown = false;
  bool multi_page = false;
};

// One load of one window record.
class WindowLoad {
 public:
  WindowLoad(WindowManager& manager, WindowRecord& record, std::int32_t option, bool modal,
             HWND owner)
      : manager_(manager), record_(record), option_(option), modal_(modal), owner_(owner) {}

  // A window that is already there is brought to the front instead (true: it was). A record
  // holds one live window: a load with another option would create a second one over the
  // first one's live objects and cursors, orphaning them, so it is refused (`refused`).
  bool BringExistingToFront(bool* refused) const {
    HWND existing = WindowManager::LiveHandle(record_, 0);
    if (!existing || !IsWindow(existing)) return false;
    *refused = option_ != 0;
    if (*refused) return true;
    if (IsIconic(existing)) {
      ShowWindow(existing, SW_RESTORE);
    } else {
      SetActiveWindow(existing);
      SetForegroundWindow(existing);
    }
    return true;
  }

  // A modal window has no owner; a given owner must still be a window.
  bool ChooseOwner() {
    if (modal_) {
      owner_ = nullptr;
    } else if (owner_ && !IsWindow(owner_)) {
      return false;
    }
    return true;
  }

  // Busy while loading; the working copy is made afresh, with empty live-object and cursor
  // slots, and the menu bar from its leading menu items.
  void Begin() {
    RuntimeService(kSvcEnterBusy, 0, 0);
    record_.RefreshWorkingCopy();
    count_ = record_.working.Count();
    record_.live_objects.assign(count_, nullptr);
    for (void*& cursor : record_.cursors) ReplaceUnitCursor(cursor, nullptr);
    record_.cursors.assign(count_, nullptr);
    menu_ = WindowManager::BuildMenuBar(record_.working);
    plans_.assign(count_, ItemPlan{});
    order_ = {0};
    for (std::uint32_t p = count_; p-- > 1;) order_.push_back(p);
  }

  // The window item first, then the units from the last item down. On failure everything made
  // so far is destroyed and the load ends.
  bool CreateItems() {
    manager_.loading_modal = modal_;
    bool made = true;
    UINT next_control_id = kFirstControlId;
    for (std::uint32_t p : order_) {
      if (record_.working.IsMenuItemAt(p)) continue;
      if (!CreateItem(p, &next_control_id)) {
        made = false;
        break;
      }
    }
    manager_.loading_modal = false;
    if (!made) {
      Abandon();
      RuntimeService(kSvcLeaveBusy, 0, 0);
      return false;
    }
    window_ = WindowManager::LiveHandle(record_, 0);
    return true;
  }

  // Parents; the later pages of multi-page containers start hidden.
  void AdoptParents() {
    for (std::uint32_t p = 1; p < count_; ++p) {
      auto unit = record_.working.UnitAt(p);
      HWND control = WindowManager::LiveHandle(record_, p);
      if (!unit || !control) continue;
      HWND parent = window_;
      if (unit->parent_id != 0) {
        auto parent_position = record_.working.FindPosition(unit->parent_id);
        if (parent_position && WindowManager::LiveHandle(record_, *parent_position))
          parent = WindowManager::LiveHandle(record_, *parent_position);
      }
      if (GetParent(control) != parent) SetParent(control, parent);
      if (plans_[p].multi_page) HideLaterPages(*unit);
    }
  }

  // Siblings stack in template order, the first one topmost; cursors are kept in the stored
  // record.
  void StackAndSetCursors() {
    for (std::uint32_t p = 1; p < count_; ++p) manager_.PlaceAmongSiblings(record_, p);
    for (std::uint32_t p = 0; p < count_; ++p) {
      auto unit = record_.units.UnitAt(p);
      if (unit && !unit->mouse_pointer.empty())
        ReplaceUnitCursor(record_.cursors[p], MakeUnitCursor(unit->mouse_pointer));
    }
  }

  // Every control hears that loading is done; then the window lays out docked units; then the
  // units show or hide, in creation order.
  void AnnounceLoadedAndShowUnits() {
    for (std::uint32_t p = count_; p-- > 0;) {
      if (HWND control = WindowManager::LiveHandle(record_, p))
        SendMessageW(control, kMsgLoaded, 0, 0);
    }
    SendMessageW(window_, kMsgLayoutDocked, 0, 0);
    for (std::uint32_t i = 1; i < order_.size(); ++i) {
      std::uint32_t p = order_[i];
      if (HWND control = WindowManager::LiveHandle(record_, p))
        ShowWindow(control, plans_[p].shown ? SW_SHOWNA : SW_HIDE);
    }
  }

  // No menu items in a window means no accelerators (the table is kept for the menu bar); the
  // runtime is no longer busy with this load.
  void End() {
    Window()->accelerators.Reset();
    RuntimeService(kSvcLeaveBusy, 0, 0);
  }

  // Created, moved, resized: each only while the window still exists (false: it is gone).
  bool RaiseFirstEvents() const {
    for (std::int32_t event : {kWindowCreated, kWindowMoved, kWindowResized}) {
      RaiseEvent(record_.window_id, 0, event);
      if (!StillThere()) return false;
    }
    return true;
  }

  // Shows the window when the template (or the load option) says so; false when it is gone.
  // The object is fetched anew each time: only the record says whether it still lives.
  bool Show() const {
    if (plans_[0].shown && !Window()->ShowAsLoaded()) return false;
    return StillThere();
  }

  // Modal windows make the others inert.
  void EnterModal() const {
    if (!modal_) return;
    Window()->BeginModal();
    Application::Get().modal_window_id = record_.window_id;
  }

  // Units hear that the window is ready; the focus stays where it was. One that heard it may
  // have raised an event that ended the window: only a window still there counts as loaded.
  void AnnounceReady() const {
    HWND focus = GetFocus();
    for (std::uint32_t p = count_; p-- > 1;) {
      if (HWND control = WindowManager::LiveHandle(record_, p))
        SendMessageW(control, kMsgFocusReady, 0, 0);
    }
    if (GetFocus() != focus && focus && IsWindow(focus)) SetFocus(focus);
    if (StillThere()) Window()->loaded = true;
  }

 private:
  // Creates the object of the item at `p` and keeps it in its slot.
  bool CreateItem(std::uint32_t p, UINT* next_control_id) {
    auto unit = record_.working.UnitAt(p);
    const TypeDescriptor* type = unit ? manager_.TypeOf(unit->type_id) : nullptr;
    CreateFn create = EntryOf<CreateFn>(type, kIfCreate);
    if (!create) return false;
    plans_[p].multi_page = (type->flags & kTypeMultiPage) != 0;
    UnitPlacement at;
    if (type->flags & kTypeNeverShown) {
      plans_[p].shown = false;
    } else {
      plans_[p].shown = (unit->unit_flags & kUnitVisible) != 0 || (p == 0 && option_ != 0);
      if (unit->unit_flags & kUnitDisabled) at.style |= WS_DISABLED;
      if (unit->unit_flags & kUnitTabStop) at.style |= WS_TABSTOP;
    }
    at.left = unit->left;
    at.top = unit->top;
    at.width = unit->width;
    at.height = unit->height;
    at.window_id = record_.window_id;
    at.unit_id = record_.working.IdAt(p);
    if (p == 0) {
      at.parent = owner_;
      at.menu = menu_;
    } else {
      at.parent = WindowManager::LiveHandle(record_, 0);
      at.control_id = *next_control_id;
      *next_control_id += kControlIdStep;
    }
    Wnd* object = CreateUnitObject(create, record_.working.BlockAt(p), at);
    if (!object) return false;
    record_.live_objects[p] = object;
    if (p == 0) static_cast<WindowObject*>(object)->load_option = option_;
    return true;
  }

  // The pages of a multi-page container after its first separator start hidden.
  void HideLaterPages(const UnitRecordView& container) {
    bool after_separator = false;
    for (std::uint32_t c = 0; c < container.child_count; ++c) {
      std::uint32_t child = container.ChildAt(c);
      if (child == 0) {
        after_separator = true;
      } else if (after_separator) {
        if (auto position = record_.working.FindPosition(child)) plans_[*position].shown = false;
      }
    }
  }

  // Destroys what a failed load created, so no half-built window stays behind.
  void Abandon() {
    HWND window = WindowManager::LiveHandle(record_, 0);
    if (window && IsWindow(window)) {
      DestroyWindow(window);
    } else {
      MenuHandle never_attached(menu_);  // no window took the menu bar: it is still ours
    }
    for (std::uint32_t p = 1; p < record_.live_objects.size(); ++p) {
      HWND control = WindowManager::LiveHandle(record_, p);
      if (control && IsWindow(control)) DestroyWindow(control);
    }
    record_.working = UnitTable();
  }

  WindowObject* Window() const {
    return static_cast<WindowObject*>(WindowManager::LiveObject(record_, 0));
  }
  bool StillThere() const {
    return IsWindow(window_) && WindowManager::LiveHandle(record_, 0) == window_;
  }

  WindowManager& manager_;
  WindowRecord& record_;
  const std::int32_t option_;
  const bool modal_;
  HWND owner_;
  std::uint32_t count_ = 0;
  HMENU menu_ = nullptr;
  HWND window_ = nullptr;
  std::vector<ItemPlan> plans_;
  std::vector<std::uint32_t> order_;  // creation order: the window item, then units last first
};

}  // namespace

bool WindowManager::Load(WindowRecord& record, std::int32_t option, bool modal, HWND owner) {
  WindowLoad load(*this, record, option, modal, owner);
  bool refused = false;
  if (load.BringExistingToFront(&refused)) return !refused;
  if (!load.ChooseOwner()) return false;
  load.Begin();
  if (!load.CreateItems()) return false;
  load.AdoptParents();
  load.StackAndSetCursors();
  load.AnnounceLoadedAndShowUnits();
  load.End();
  // From here on the window's own events run program code, which may end the window: a load
  // whose window is gone still succeeded.
  if (!load.RaiseFirstEvents() || !load.Show()) return true;
  load.EnterModal();
  load.AnnounceReady();
  return true;
}

}  // namespace nx
