#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace mapper {

// The three segments of a map (its layers), always handled in this order.
// The table calls its part for a segment a section.
enum class SegmentKind { kTerrain, kObject, kVehicle };
inline constexpr std::array<SegmentKind, 3> kSegmentKinds = {
    SegmentKind::kTerrain, SegmentKind::kObject, SegmentKind::kVehicle};

// What the files and their messages say of a segment, in one place; what
// a program shows of it on the screen is that program's own.
struct SegmentTraits {
  std::string_view extension;    // of its map file: ".TER"
  std::string_view keyword;      // in its table section line: "TERRAIN"
  std::string_view tag;          // that selects the section: "TER"
  std::string_view word;         // in messages: "terrain"
  unsigned char first_new_code;  // the character of its first new value
};

inline constexpr std::array<SegmentTraits, 3> kSegmentTraits = {{
    {".TER", "TERRAIN", "TER", "terrain", '@'},
    {".OBJ", "OBJECT", "OBJ", "object", '@'},
    {".VEH", "VEHICLE", "VEH", "vehicle", ' '},
}};

// The place of a segment in anything kept per segment: 0, 1, 2.
constexpr std::size_t Index(SegmentKind kind) {
  return static_cast<std::underlying_type_t<SegmentKind>>(kind);
}

inline const SegmentTraits& Traits(SegmentKind kind) {
  return kSegmentTraits[Index(kind)];
}

// One of a thing for each segment, indexed by its kind.
template <typename T>
class PerSegment {
 public:
  T& operator[](SegmentKind kind) { return items_[Index(kind)]; }
  const T& operator[](SegmentKind kind) const { return items_[Index(kind)]; }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  bool operator==(const PerSegment&) const = default;

 private:
  // Each one value-initialised, so counts start at 0.
  std::array<T, 3> items_ = {T(), T(), T()};
};

}  // namespace mapper
