#pragma once

#include <cstdint>
#include <string>

#include "format/unit_description.h"

namespace mapper {

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A terrain value's fill, from the value alone, so that it is the same in
// every picture: the hue steps round the circle by the golden angle from
// value to value, and the lightness takes one of three levels, so that
// values close together, as a table hands them out, look far apart.
Rgb TerrainColour(std::int16_t value);

// The counter of a unit's nationality; white for a value of no known one.
Rgb NationalityColour(const std::optional<UnitParts>& unit);

// The outline of a hexagon that an import would change.
inline constexpr Rgb kChangeColour = {255, 0, 255};

// A colour as the eye measures it: CIE L*a*b*, lightness from 0 to 100.
struct Lab {
  double l, a, b;
};
Lab ToLab(Rgb colour);

// Black or white, whichever reads better on the colour.
Rgb TextColourOn(Rgb fill);

// "#1a2b3c".
std::string HexText(Rgb colour);

}  // namespace mapper
