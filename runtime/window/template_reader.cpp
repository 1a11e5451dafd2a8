/*
 * Loads the template segment into the window map. A leading index byte array gives the window
 * count, and its first half holds the window ids. One record per window follows, carrying flags,
 * two texts and a unit table. Each record is parsed, and its handler offsets are converted against
 * the entry table, into a local vector. The records reach the map only once all of them succeed,
 * so a failure leaves the map unchanged. The header overload builds the segment span and entry
 * table from the program header.
 */
#include "runtime/window/template_reader.h"

#include <memory>
#include <optional>
#include <vector>

#include "runtime/window/byte_reader.h"

namespace nx {
namespace {

std::unique_ptr<WindowRecord> ReadWindowRecord(ByteReader& r, std::uint32_t window_id) {
  auto record = std::make_unique<WindowRecord>();
  record->window_id = window_id;
  record->reserved = r.ReadU32();
  record->flags = r.ReadU32();
  record->text1 = r.ReadCountedText();
  record->text2 = r.ReadCountedText();
  std::uint32_t count = r.ReadU32();
  auto table_bytes = r.ReadByteArray();
  // A record cut short before its unit table yields null, so the loader fails.
  if (!r.Ok()) return nullptr;
  auto table = UnitTable::FromBytes(
      std::vector<std::uint8_t>(table_bytes.begin(), table_bytes.end()), count);
  if (!table) return nullptr;
  record->units = std::move(*table);
  // One null slot per unit, indexed like the unit table.
  record->live_objects.assign(count, nullptr);
  record->cursors.assign(count, nullptr);
  return record;
}

}  // namespace

bool LoadWindowMap(std::span<const std::uint8_t> segment, const EventEntries& entries,
                   WindowMap* map, std::size_t* consumed) {
  // Cleared first, so an empty segment or any failure reports zero bytes taken.
  if (consumed) *consumed = 0;
  if (segment.empty()) return true;
  // Entry addresses are kept in 32-bit fields: the whole table must lie below 4 GiB.
  if (std::uint64_t{entries.base} + std::uint64_t{entries.count} * kEntrySlotSize > 0x100000000u)
    return false;

  ByteReader r(segment);
  auto index = r.ReadByteArray();
  // The index must be a whole number of 8-byte entries; for example, 16 bytes give two windows.
  if (!r.Ok() || index.size() % 8 != 0) return false;
  const std::size_t count = index.size() / 8;

  std::vector<std::unique_ptr<WindowRecord>> records;
  records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Ids sit in the first 4 * count bytes, so window i's id is at byte 4 * i.
    auto record = ReadWindowRecord(r, LoadU32(index.data() + 4 * i));
    if (!record || !record->units.ConvertHandlerOffsets(entries)) return false;
    records.push_back(std::move(record));
  }
  // Appended only after every record has parsed and converted, so a failure never leaves the map
  // half-filled.
  for (auto& record : records) map->Append(std::move(record));
  if (consumed) *consumed = r.Position();
  return true;
}

bool LoadWindowMap(const ProgramHeader& header, WindowMap* map) {
  if (header.templates_length == 0 || !header.templates) return true;
  std::span<const std::uint8_t> segment(static_cast<const std::uint8_t*>(header.templates),
                                        header.templates_length);
  // EventEntries keeps the base in 32 bits, so a larger code base is refused rather than
  // truncated.
  if (header.code_base > 0xFFFFFFFFu) return false;
  return LoadWindowMap(
      segment, EventEntries{static_cast<std::uint32_t>(header.code_base), header.event_entry_count},
      map);
}

}  // namespace nx
