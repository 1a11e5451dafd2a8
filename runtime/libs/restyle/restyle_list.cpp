/*
 * Keeps the restyle list singly linked from g_head: AddRestyled pushes zero-filled heap records at
 * the front, FindRestyled walks it from there, and RemoveRestyled unlinks a record before freeing
 * it.
 */
#include "runtime/libs/restyle/restyle_list.h"

namespace nx {
namespace {

RestyleRecord* g_head = nullptr;

}  // namespace

RestyleRecord* FindRestyled(HWND window) {
  for (RestyleRecord* r = g_head; r; r = r->next) {
    if (r->window == window) return r;
  }
  return nullptr;
}

RestyleRecord* AddRestyled(HWND window, ControlKind kind) {
  auto* record = static_cast<RestyleRecord*>(
      HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(RestyleRecord)));
  if (!record) return nullptr;
  record->window = window;
  record->kind = kind;
  record->next = g_head;
  g_head = record;
  return record;
}

void RemoveRestyled(RestyleRecord* record) {
  // Walking pointers to links unlinks the head and inner records alike; a record not in the list
  // is neither unlinked nor freed.
  for (RestyleRecord** link = &g_head; *link; link = &(*link)->next) {
    if (*link == record) {
      *link = record->next;
      HeapFree(GetProcessHeap(), 0, record);
      return;
    }
  }
}

RestyleRecord* FirstRestyled() {
  return g_head;
}

}  // namespace nx
