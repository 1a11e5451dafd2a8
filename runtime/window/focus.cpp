/*
 * Chooses which unit of a window receives keyboard focus. IsCandidate filters units, and the loops
 * start at position 1, so position 0 is never a candidate. FocusCandidates orders the candidates
 * by tab order. MoveFocus steps forward or backward through that order. For option groups it also
 * sets the check states, raises Clicked and then sets the focus.
 */
#include "runtime/window/focus.h"

#include <windows.h>

#include <algorithm>

#include "runtime/core/program_header.h"
#include "runtime/window/event_raise.h"
#include "runtime/window/window_manager.h"

namespace nx {
namespace {

// Gives 0 for an absent unit or an unknown type, so no flag test passes.
std::uint32_t TypeFlagsAt(const WindowRecord& record, std::uint32_t position) {
  auto unit = record.units.UnitAt(position);
  if (!unit) return 0;
  const TypeDescriptor* type = WindowManager::Get().TypeOf(unit->type_id);
  return type ? type->flags : 0;
}

// Visible, enabled, allowed by its type, and a tab stop.
bool IsCandidate(const WindowRecord& record, std::uint32_t position) {
  // Menu items are never focus candidates.
  if (record.units.IsMenuItemAt(position)) return false;
  HWND hwnd = WindowManager::LiveHandle(record, position);
  if (!hwnd || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) return false;
  if (TypeFlagsAt(record, position) & (kTypeNeverShown | kTypeNoFirstFocus)) return false;
  auto unit = record.units.UnitAt(position);
  return unit && (unit->unit_flags & kUnitTabStop) != 0;
}

std::uint32_t TabOrderAt(const WindowRecord& record, std::uint32_t position) {
  auto unit = record.units.UnitAt(position);
  return unit ? unit->tab_order : 0;
}

void SetOptionChecked(HWND hwnd, bool checked) {
  SendMessageW(hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace

std::int32_t FirstFocusUnit(const WindowRecord& record) {
  std::int32_t best = -1;
  // Walks from the last position down to 1, and only a strictly lower tab order replaces best. On
  // a tie the later position wins: with units 2 and 5 both at order 3, the result is 5, the same
  // order FocusCandidates uses. Returns -1 when there is no candidate.
  for (std::uint32_t p = record.units.Count(); p-- > 1;) {
    if (!IsCandidate(record, p)) continue;
    if (best < 0 || TabOrderAt(record, p) < TabOrderAt(record, static_cast<std::uint32_t>(best))) {
      best = static_cast<std::int32_t>(p);
    }
  }
  return best;
}

std::vector<std::uint32_t> FocusCandidates(const WindowRecord& record, std::int32_t from,
                                           Traversal mode) {
  // A from of 0 or less means no starting unit, and the options and inside-container modes then
  // find nothing.
  HWND from_hwnd =
      from > 0 ? WindowManager::LiveHandle(record, static_cast<std::uint32_t>(from)) : nullptr;
  std::vector<std::uint32_t> candidates;
  for (std::uint32_t p = 1; p < record.units.Count(); ++p) {
    if (!IsCandidate(record, p)) continue;
    HWND hwnd = WindowManager::LiveHandle(record, p);
    // Options mode keeps only option buttons that share the starting unit's parent window.
    if (mode == Traversal::kOptions && (!(TypeFlagsAt(record, p) & kTypeOptionButton) ||
                                        !from_hwnd || GetParent(hwnd) != GetParent(from_hwnd))) {
      continue;
    }
    // Inside-container mode keeps only windows that descend from the starting unit's window.
    if (mode == Traversal::kInsideContainer && (!from_hwnd || !IsChild(from_hwnd, hwnd))) continue;
    candidates.push_back(p);
  }
  // Ascending tab order; the later unit in the template first on a tie.
  std::stable_sort(candidates.begin(), candidates.end(), [&](std::uint32_t a, std::uint32_t b) {
    std::uint32_t ta = TabOrderAt(record, a), tb = TabOrderAt(record, b);
    // A tie puts the higher position first, which matches FirstFocusUnit.
    return ta != tb ? ta < tb : a > b;
  });
  return candidates;
}

std::int32_t MoveFocus(WindowRecord& record, std::int32_t from, bool forward, Traversal mode) {
  std::vector<std::uint32_t> candidates = FocusCandidates(record, from, mode);
  if (candidates.empty()) return -1;

  std::int32_t pick = -1;
  std::uint32_t from_flags = from > 0 ? TypeFlagsAt(record, static_cast<std::uint32_t>(from)) : 0;
  // From a label, the search continues at the label's tab order: with candidate orders 1, 3, 4 and
  // 7 and a label at 4, forward picks 4 and backward picks 3. A focus container uses order 0, so
  // forward picks the first candidate and backward finds none.
  if (from > 0 && (from_flags & (kTypeLabel | kTypeFocusContainer)) &&
      mode != Traversal::kOptions) {
    // From a label (or a focus container): the first unit at or after its place in tab order.
    std::uint32_t order = (from_flags & kTypeFocusContainer)
                              ? 0
                              : TabOrderAt(record, static_cast<std::uint32_t>(from));
    if (forward) {
      for (std::uint32_t c : candidates) {
        if (TabOrderAt(record, c) >= order) {
          pick = static_cast<std::int32_t>(c);
          break;
        }
      }
    } else {
      for (std::uint32_t c : candidates) {
        if (TabOrderAt(record, c) < order) pick = static_cast<std::int32_t>(c);
      }
    }
  } else {
    // Otherwise steps from the starting unit's place and wraps: with n = 4 and i = 0, going
    // backward gives (0 + 4 - 1) % 4 = 3. A start that is not a candidate gives the first or the
    // last candidate.
    auto at = std::find(candidates.begin(), candidates.end(), static_cast<std::uint32_t>(from));
    if (from > 0 && at != candidates.end()) {
      std::size_t i = static_cast<std::size_t>(at - candidates.begin());
      std::size_t n = candidates.size();
      pick = static_cast<std::int32_t>(candidates[forward ? (i + 1) % n : (i + n - 1) % n]);
    } else {
      pick = static_cast<std::int32_t>(forward ? candidates.front() : candidates.back());
    }
  }
  // A single candidate wraps onto itself; from is then returned with no focus change and no event.
  if (pick < 0 || pick == from) return pick == from ? from : -1;

  HWND target = WindowManager::LiveHandle(record, static_cast<std::uint32_t>(pick));
  if (mode == Traversal::kOptions) {
    // Checks the picked option and unchecks every other option in the group.
    for (std::uint32_t c : candidates)
      SetOptionChecked(WindowManager::LiveHandle(record, c), c == static_cast<std::uint32_t>(pick));
    // Clicked is raised after the check states are set.
    RaiseEvent(record.window_id, record.units.IdAt(static_cast<std::uint32_t>(pick)), kClicked);
    // The handle is looked up again after the event procedure has run, so focus goes to the handle
    // the unit has at that point.
    target = WindowManager::LiveHandle(record, static_cast<std::uint32_t>(pick));
  }
  // Without a live handle no focus is set, but the pick is still returned.
  if (target) SetFocus(target);
  return pick;
}

}  // namespace nx
