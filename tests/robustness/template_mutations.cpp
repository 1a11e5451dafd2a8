/*
 * Turns one window template segment into a damaged copy chosen by a mutation number, for the
 * robustness run. MutateTemplate seeds a splitmix64 generator from the number, so the same number
 * always yields the same bytes and the same description. Locate first reads the segment header to
 * find the first window's unit table and parse it. One of six mutation kinds, picked by the number
 * modulo 6, then writes into the copy at positions computed by FirstTable. Put and Get ignore any
 * position whose four bytes would not fit, so positions taken from parsed records never reach
 * outside the copy.
 */
#include "tests/robustness/template_mutations.h"

#include <optional>
#include <sstream>
#include <utility>

#include "runtime/window/byte_reader.h"
#include "runtime/window/unit_table.h"

namespace nxtest {
namespace {

// splitmix64: a small generator whose whole state is the seed.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // Each call adds a fixed step to the state and scrambles only the returned value, so the nth
  // output depends on nothing but the seed and n.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number in [0, n); n > 0.
  std::uint32_t Below(std::uint64_t n) { return static_cast<std::uint32_t>(Next() % n); }

 private:
  std::uint64_t state_;
};

// Where the first window's unit table lies in the segment, and its parsed copy.
struct FirstTable {
  std::size_t table = 0;  // first byte of the unit table (its ids)
  std::uint32_t count = 0;
  std::optional<nx::UnitTable> units;

  std::size_t IdSlot(std::uint32_t i) const { return table + 4 * std::size_t{i}; }
  // The table holds count 4-byte ids followed by count 4-byte offsets: with table 100 and count 3,
  // id 1 is at 104 and offset 1 at 100 + 4 * (3 + 1) = 116.
  std::size_t OffsetSlot(std::uint32_t i) const { return table + 4 * std::size_t{count + i}; }
  // Segment position of byte `offset` of item i's data.
  std::size_t ItemData(std::uint32_t i, std::size_t offset) const {
    // The item's distance from the start of units->Bytes() is added to `table`, the segment
    // position where those bytes begin; units must be set.
    return static_cast<std::size_t>(units->ItemAt(i).data() - units->Bytes().data()) + table +
           offset;
  }
};

// Reads the header fields in order and stops at the unit table's byte array; if any read fails,
// units stays empty and MutateTemplate leaves the segment unchanged.
FirstTable Locate(std::span<const std::uint8_t> segment) {
  FirstTable t;
  nx::ByteReader r(segment);
  r.ReadByteArray();  // window index
  r.Skip(8);          // reserved, flags
  r.ReadCountedText();
  r.ReadCountedText();
  t.count = r.ReadU32();
  auto table = r.ReadByteArray();
  if (!r.Ok()) return t;
  t.table = static_cast<std::size_t>(table.data() - segment.data());
  t.units = nx::UnitTable::FromBytes({table.begin(), table.end()}, t.count);
  return t;
}

// A write whose four bytes would not fit in b is dropped rather than growing or overrunning the
// copy.
void Put(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  if (at + 4 <= b.size()) nx::StoreU32(b.data() + at, v);
}
// A read that would not fit gives 0.
std::uint32_t Get(const std::vector<std::uint8_t>& b, std::size_t at) {
  return at + 4 <= b.size() ? nx::LoadU32(b.data() + at) : 0;
}

// A value an id or offset field could plausibly be changed to.
std::uint32_t IdLike(Random& rng, const FirstTable& t, const std::vector<std::uint8_t>& b) {
  // Six equally likely kinds: an existing id, possibly the item's own, the first item's id, a
  // value with high byte 0x16 and random low 24 bits, an existing id with one bit flipped, zero,
  // or any 32-bit value. Callers guarantee count >= 2, so Below(t.count) never divides by zero.
  switch (rng.Below(6)) {
    case 0:
      return Get(b, t.IdSlot(rng.Below(t.count)));  // another item's id (or its own)
    case 1:
      return Get(b, t.IdSlot(0));  // the window item's
    case 2:
      return 0x16000000u | rng.Below(0x1000000);  // some unit id
    case 3:
      return Get(b, t.IdSlot(rng.Below(t.count))) ^ (1u << rng.Below(32));  // one bit off
    case 4:
      return 0;
    default:
      return static_cast<std::uint32_t>(rng.Next());
  }
}

// Lowercase hex with a 0x prefix: 255 prints as "0xff".
std::string Hex(std::uint64_t v) {
  std::ostringstream s;
  s << "0x" << std::hex << v;
  return s.str();
}

}  // namespace

TemplateMutation MutateTemplate(std::span<const std::uint8_t> segment, std::uint32_t index) {
  TemplateMutation m{{segment.begin(), segment.end()}, ""};
  std::vector<std::uint8_t>& b = m.bytes;
  // Adding the index to a fixed seed gives each mutation its own repeatable sequence; indices 0, 6
  // and 12 all flip bytes anywhere, but at different positions.
  Random rng(0x5EED0000ull + index);
  const FirstTable t = Locate(segment);
  // An unreadable segment or fewer than two items returns the copy unchanged, so every later
  // Below(t.count) has count >= 2 and ItemData can rely on units.
  if (b.empty() || !t.units || t.count < 2) {
    m.what = "unchanged (the segment could not be read)";
    return m;
  }
  std::ostringstream what;
  switch (index % 6) {
    case 0: {  // byte flips anywhere
      // One to eight flips; the mask is 1..255 and never 0, so each flip changes its byte, though
      // two flips on the same byte can cancel.
      const std::uint32_t flips = 1 + rng.Below(8);
      what << flips << " byte flips:";
      for (std::uint32_t i = 0; i < flips; ++i) {
        const std::size_t at = rng.Below(b.size());
        const auto mask = static_cast<std::uint8_t>(1 + rng.Below(255));
        b[at] ^= mask;
        what << " [" << at << "]^" << Hex(mask);
      }
      break;
    }
    case 1: {  // byte flips inside the unit table, where the records are
      const std::size_t size = t.units->Bytes().size();
      const std::uint32_t flips = 1 + rng.Below(4);
      what << flips << " byte flips in the unit table:";
      for (std::uint32_t i = 0; i < flips; ++i) {
        // Positions span only the table's bytes and each mask has one bit: with table 100 and size
        // 40, positions fall in 100..139.
        const std::size_t at = t.table + rng.Below(size);
        const auto mask = static_cast<std::uint8_t>(1u << rng.Below(8));
        b[at] ^= mask;
        what << " [" << at << "]^" << Hex(mask);
      }
      break;
    }
    case 2: {  // cut short
      // Below(size - 1) + 1 gives 1..size-1, so the copy always gets shorter but never empty: a
      // 50-byte segment is cut to 1..49 bytes.
      const std::size_t length = 1 + rng.Below(b.size() - 1);
      b.resize(length);
      what << "cut to " << length << " bytes";
      break;
    }
    case 3: {  // two records swapped: their ids, or the items their offsets lead to
      // i and j may be equal, which leaves the bytes as they were yet still reports a swap.
      const std::uint32_t i = rng.Below(t.count), j = rng.Below(t.count);
      const bool ids = rng.Below(2) == 0;
      // Swapping offsets makes each id lead to the other's record data; swapping ids renames the
      // records while their data stays where it was.
      const std::size_t a = ids ? t.IdSlot(i) : t.OffsetSlot(i);
      const std::size_t c = ids ? t.IdSlot(j) : t.OffsetSlot(j);
      const std::uint32_t va = Get(b, a), vc = Get(b, c);
      Put(b, a, vc);
      Put(b, c, va);
      what << "items " << i << " and " << j << " swapped (" << (ids ? "ids" : "records") << ")";
      break;
    }
    case 4: {  // an id changed: an item's own, a parent, a child, a delegate
      const std::uint32_t i = rng.Below(t.count);
      const std::uint32_t value = IdLike(rng, t, b);
      auto unit = t.units->UnitAt(i);
      // Without a parsed unit only the table id can be targeted, since the other three positions
      // come from the unit's record offsets.
      const std::uint32_t field = unit ? rng.Below(4) : 0;
      std::size_t at = t.IdSlot(i);
      const char* name = "id";
      if (field == 1) {
        at = t.ItemData(i, unit->offsets.parent);
        name = "parent";
      } else if (field == 2 && unit->child_count > 0) {
        // Child ids begin 4 bytes into the children block, 4 bytes each: child 2 of a block at
        // offset 20 lies at item offset 20 + 4 + 8 = 32.
        at = t.ItemData(i, unit->offsets.children + 4 + 4 * rng.Below(unit->child_count));
        name = "child";
      } else if (field == 3) {
        at = t.ItemData(i, nx::UnitRecordView::kDelegateOffset);
        name = "delegate";
      }
      // A value equal to the old one leaves the bytes unchanged but is still reported as a change.
      Put(b, at, value);
      what << "item " << i << " " << name << " := " << Hex(value);
      break;
    }
    default: {  // a handler offset, a type id or a block version changed
      const std::uint32_t i = rng.Below(t.count);
      auto unit = t.units->UnitAt(i);
      // An item that UnitAt does not read as a unit gets a single 0x40 flip anywhere in the
      // segment instead.
      if (!unit) {
        b[rng.Below(b.size())] ^= 0x40;
        what << "one byte flip (item " << i << " is no unit)";
        break;
      }
      const std::uint32_t field = rng.Below(3);
      // Handlers change only for field 0 on a unit with events; type ids change for field 1 and
      // for any field of a unit without events; the last branch is reached only for field 2 on a
      // unit with events.
      if (field == 0 && unit->event_count > 0) {
        const std::uint32_t e = rng.Below(unit->event_count);
        // Candidates: a multiple of 8 below 56, a value in 1..55 that is not a multiple of 8, a
        // multiple of 8 from 56 to 848, all bits set, or any value.
        const std::uint32_t values[] = {8 * rng.Below(7), 8 * rng.Below(7) + 1 + rng.Below(7),
                                        8 * (7 + rng.Below(100)), 0xFFFFFFFFu,
                                        static_cast<std::uint32_t>(rng.Next())};
        const std::uint32_t value = values[rng.Below(5)];
        // Entries start 4 bytes into the events block and take 8 bytes each, and the handler is
        // their second word: event 1 of a block at offset 16 is written at 16 + 4 + 8 + 4 = 32.
        Put(b, t.ItemData(i, unit->offsets.events + 4 + 8 * e + 4), value);
        what << "item " << i << " handler " << e << " := " << Hex(value);
      } else if (field == 1 || unit->event_count == 0) {
        // Fourteen fixed type ids plus one random value, each picked with equal chance.
        const std::uint32_t types[] = {
            0x00010001, 0x00010005, 0x00010006, 0x00010007, 0x0001000A,
            0x0001000B, 0x0001000C, 0x0001001D, 0x00010020, 0x00020005,
            0x00050001, 0x00010002, 0x00060001, 0x00070001, static_cast<std::uint32_t>(rng.Next())};
        const std::uint32_t value = types[rng.Below(15)];
        Put(b, t.ItemData(i, nx::UnitRecordView::kTypeIdOffset), value);
        what << "item " << i << " type := " << Hex(value);
      } else {
        // Half the time a small value 0..9, otherwise any value; it goes to the block version when
        // the unit has a block, and to its unit flags when it has none.
        const std::uint32_t value =
            rng.Below(2) ? rng.Below(10) : static_cast<std::uint32_t>(rng.Next());
        if (unit->block.empty()) {
          Put(b, t.ItemData(i, unit->offsets.unit_flags), value);
          what << "item " << i << " flags := " << Hex(value);
        } else {
          Put(b, t.ItemData(i, unit->offsets.block), value);
          what << "item " << i << " block version := " << Hex(value);
        }
      }
      break;
    }
  }
  m.what = what.str();
  return m;
}

}  // namespace nxtest
