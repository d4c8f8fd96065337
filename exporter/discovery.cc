#include "exporter/discovery.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/stop.h"
#include "format/table_loader.h"
#include "format/unit_description.h"
#include "format/value_map.h"

namespace mapper::exporter {
namespace {

// Which values a table holds and which code is free next, kept in step with
// the table, so that a hexagon costs a lookup rather than a scan of 256 codes.
// A code is only ever given a value while it is free, so a value once held
// stays held. The two special values count as never held, so that a hexagon
// that has one is stopped at where a new value is given its code.
class TableIndex {
 public:
  // Free codes are handed out in ascending order from the start code, going
  // on from 255 to 0.
  TableIndex(TranslationTable& table, unsigned char start_code)
      : table_(table), start_code_(start_code) {
    HoldTableValues();
  }

  // For a table that was replaced.
  void Rebuild() {
    held_.Clear();
    scanned_ = 0;
    HoldTableValues();
  }

  bool Holds(std::int16_t value) const { return held_[value]; }
  bool HoldsAll(std::span<const std::int16_t> values) const {
    // Every value is looked at: a loop without an exit runs faster.
    bool all = true;
    for (std::int16_t value : values) all &= Holds(value);
    return all;
  }

  std::optional<unsigned char> FreeCode() {
    // Codes only ever lose their free state, so the scan never goes back.
    while (scanned_ < 256 &&
           table_.values[CodeAt(scanned_)] != kUnassignedCode) {
      ++scanned_;
    }
    if (scanned_ == 256) return std::nullopt;
    return CodeAt(scanned_);
  }

  void Assign(unsigned char code, std::int16_t value,
              std::string_view comment) {
    held_.Slot(value) = true;
    table_.values[code] = value;
    table_.comments[code] = comment;
  }

 private:
  void HoldTableValues() {
    for (std::int16_t value : table_.values) {
      if (StandsForValue(value)) {
        held_.Slot(value) = true;
      }
    }
  }

  unsigned char CodeAt(int position) const {
    return static_cast<unsigned char>((start_code_ + position) & 0xFF);
  }

  TranslationTable& table_;
  unsigned char start_code_;
  ValueMap<bool> held_;
  int scanned_ = 0;
};

// The two special values mark unassigned and reserved characters, so no
// table entry can stand for them.
void RefuseSpecialValue(SegmentKind kind, std::size_t hexagon,
                        std::int16_t value) {
  if (StandsForValue(value)) return;
  throw Refusal("The " + std::string(Traits(kind).word) + " value " +
                std::to_string(value) + " of hexagon " +
                std::to_string(hexagon) +
                " cannot be given a character in a translation table.");
}

[[noreturn]] void RefuseFullTable(SegmentKind kind, std::size_t hexagon,
                                  std::int16_t value) {
  throw Refusal("The " + std::string(Traits(kind).word) +
                " translation table has no free character left for the new "
                "value " +
                std::to_string(value) + " of hexagon " +
                std::to_string(hexagon) + ".");
}

// Keeps the reserved codes reserved and every entry whose value the vehicle
// segment uses anywhere, so that no hexagon loses its character.
void ReplaceFullVehicleTable(Console& console, MissionReader& mission,
                             MapSize size, TranslationTable& table) {
  console.MoveToColumn(1);
  constexpr std::string_view kNote[] = {
      "Note:  Not enough room for new vehicle + nationality information. This",
      "       is most likely due to new nationalities found in MISSxxx.DAT.",
      "       Press any key to overwrite Your old vehicle translation table "
      "and",
      "       then continue. Sorry."};
  for (std::string_view line : kNote) {
    console.Write(line);
    console.LineEnd();
  }
  console.WaitForKey();

  ValueMap<bool> used;
  SegmentCursor vehicles = mission.Segment(SegmentKind::kVehicle, size);
  for (std::size_t i = 0; i < size.Hexagons(); ++i) {
    used.Slot(vehicles.Next()) = true;
  }
  TranslationTable replacement;
  for (std::size_t code = 0; code < 256; ++code) {
    const std::int16_t value = table.values[code];
    if (StandsForValue(value) && used[value]) {
      replacement.values[code] = value;
      replacement.comments[code] = table.comments[code];
    }
  }
  table = std::move(replacement);
}

// The count line as it reads after the last hexagon that added a value. It
// is written out at the end of each run of hexagons and before anything else
// is, which leaves the same screen as writing it after every such hexagon;
// and only from the first character that reads differently on, since the row
// holds the rest already.
class CountLine {
 public:
  void Update(const PerSegment<int>& counts) {
    counts_ = counts;
    updated_ = true;
  }

  void Show(Console& console) {
    if (!updated_) return;
    updated_ = false;
    std::string& line = next_;
    line.clear();
    const auto append_count = [&line](int count) {
      char digits[16];
      char* end = std::to_chars(digits, std::end(digits), count).ptr;
      line.append(digits, static_cast<std::size_t>(end - digits));
    };
    line += "Adding entries to your table: ";
    append_count(counts_[SegmentKind::kTerrain]);
    line += " terrain, ";
    append_count(counts_[SegmentKind::kObject]);
    line += " object and ";
    append_count(counts_[SegmentKind::kVehicle]);
    line += " vehicle type(s).";
    const auto same = static_cast<std::size_t>(
        std::ranges::mismatch(line, shown_).in1 - line.begin());
    console.MoveToColumn(static_cast<int>(same) + 1);
    console.Write(std::string_view(line).substr(same));
    std::swap(shown_, next_);
  }

  // The row was ended: the next line is written whole.
  void Forget() { shown_.clear(); }

 private:
  PerSegment<int> counts_;
  bool updated_ = false;
  std::string shown_;
  std::string next_;
};

}  // namespace

void DiscoverNewTypes(Console& console, MissionReader& mission, MapSize size,
                      SegmentTables& tables, const StampSource& stamp) {
  console.Write("Looking for new types");
  // Hexagon i of the three segments together, each read a piece at a time.
  std::vector<TableIndex> indexes;
  std::vector<SegmentCursor> cursors;
  indexes.reserve(kSegmentKinds.size());
  cursors.reserve(kSegmentKinds.size());
  for (SegmentKind kind : kSegmentKinds) {
    indexes.emplace_back(tables[kind], Traits(kind).first_new_code);
    cursors.push_back(mission.Segment(kind, size));
  }
  PerSegment<int> counts;
  CountLine count_line;

  // Gives a code to each value of the hexagon that its table does not hold,
  // in the order of the segments; tells whether there was one.
  const auto add_new_values = [&](std::size_t hexagon,
                                  const PerSegment<std::int16_t>& values) {
    bool added = false;
    for (SegmentKind kind : kSegmentKinds) {
      const std::int16_t value = values[kind];
      TableIndex& index = indexes[Index(kind)];
      if (index.Holds(value)) continue;
      RefuseSpecialValue(kind, hexagon, value);
      const bool vehicle = kind == SegmentKind::kVehicle;
      std::optional<unsigned char> code = index.FreeCode();
      if (!code && vehicle) {
        count_line.Show(console);
        ReplaceFullVehicleTable(console, mission, size, tables[kind]);
        count_line.Forget();
        index.Rebuild();
        code = index.FreeCode();
      }
      if (!code) RefuseFullTable(kind, hexagon, value);
      index.Assign(*code, value, vehicle ? DescribeUnit(value) : stamp());
      ++counts[kind];
      added = true;
    }
    return added;
  };

  // The hexagons go in runs, one for each progress dot; a run whose values
  // the tables all hold already costs a lookup per value and its dot.
  constexpr std::size_t kHexagonsPerDot = 256;
  constexpr std::size_t kRunHexagons = kHexagonsPerDot;
  PerSegment<std::array<std::int16_t, kRunHexagons>> run;
  bool changed = false;
  try {
    for (std::size_t first = 0; first < size.Hexagons();
         first += kRunHexagons) {
      const std::size_t length =
          std::min(kRunHexagons, size.Hexagons() - first);
      bool all_held = true;
      for (SegmentKind kind : kSegmentKinds) {
        const std::span<std::int16_t> values(run[kind].data(), length);
        cursors[Index(kind)].Next(values);
        all_held &= indexes[Index(kind)].HoldsAll(values);
      }
      if (all_held) {
        // Its last hexagon is the only one of the run that may get a dot.
        if (!changed && (first + length) % kHexagonsPerDot == 0) {
          console.Write(".");
        }
        continue;
      }
      for (std::size_t i = 0; i < length; ++i) {
        const std::size_t hexagon = first + i + 1;
        PerSegment<std::int16_t> values;
        for (SegmentKind kind : kSegmentKinds) values[kind] = run[kind][i];
        if (add_new_values(hexagon, values)) {
          changed = true;
          count_line.Update(counts);
        } else if (!changed && hexagon % kHexagonsPerDot == 0) {
          console.Write(".");
        }
      }
      count_line.Show(console);
    }
  } catch (const Stop&) {
    // What the stop shows comes after the counts so far.
    count_line.Show(console);
    throw;
  }
  if (!changed) console.Write(" (none found)");
}

}  // namespace mapper::exporter
