/*
 * Works out the colours of the drawings and how light they look. A terrain value is turned into
 * hue and lightness and goes through FromHsl to bytes, while a nationality picks its colour from a
 * fixed table. ToLab goes the other way, from bytes through linear light to L*a*b*, and
 * TextColourOn uses its lightness to choose black or white.
 */
#include "drawing/colours.h"

#include <array>
#include <cmath>

namespace mapper {
namespace {

// The golden ratio's fraction: the hue of value v is frac(v * kGolden) turns.
constexpr double kGolden = 0.6180339887498949;
constexpr double kSaturation = 0.6;
constexpr std::array<double, 3> kLightness = {0.42, 0.60, 0.76};

// One channel rises, stays at q, falls and stays at p as t goes round. A single wrap is enough
// because FromHsl shifts a hue from 0 to 1 by a third at most.
double HueChannel(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 1.0 / 2) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

std::uint8_t Byte(double channel) {
  return static_cast<std::uint8_t>(std::lround(channel * 255));
}

// p and q are the lowest and highest channel. Terrain value 0 has hue 0 and lightness 0.42, so q
// is 0.672 and p is 0.168, which gives bytes 171, 43, 43.
Rgb FromHsl(double hue, double saturation, double lightness) {
  const double q = lightness < 0.5
                       ? lightness * (1 + saturation)
                       : lightness + saturation - lightness * saturation;
  const double p = 2 * lightness - q;
  return {Byte(HueChannel(p, q, hue + 1.0 / 3)), Byte(HueChannel(p, q, hue)),
          Byte(HueChannel(p, q, hue - 1.0 / 3))};
}

double Linear(std::uint8_t channel) {
  const double u = channel / 255.0;
  return u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4);
}

// The cube root gives way to a straight line near black; both give 6/29 where they meet, so there
// is no jump.
double LabCurve(double t) {
  return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
}

}  // namespace

Lab ToLab(Rgb colour) {
  const double r = Linear(colour.red);
  const double g = Linear(colour.green);
  const double b = Linear(colour.blue);
  // sRGB to XYZ, relative to the D65 white.
  const double x = LabCurve((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
  const double y = LabCurve(0.2126 * r + 0.7152 * g + 0.0722 * b);
  const double z = LabCurve((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
  return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

Rgb TerrainColour(std::int16_t value) {
  // As 16 bits, so that negative values step on as the positive ones.
  const auto bits = static_cast<std::uint16_t>(value);
  const double turns = bits * kGolden;
  return FromHsl(turns - std::floor(turns), kSaturation,
                 kLightness[bits % kLightness.size()]);
}

Rgb NationalityColour(const std::optional<UnitParts>& unit) {
  constexpr std::array<Rgb, kNationalityCount> kColours = {{
      {128, 16, 16},    // immobile red
      {32, 80, 224},    // blue
      {224, 32, 32},    // red
      {240, 208, 32},   // yellow
      {32, 160, 64},    // green
      {144, 144, 144},  // gray
      {139, 90, 43},    // brown
      {244, 240, 224},  // neutral
  }};
  if (!unit) return {255, 255, 255};
  // The nationality's number is the index, so the rows must keep the order of the enumerators.
  return kColours[static_cast<std::size_t>(unit->nationality)];
}

Rgb TextColourOn(Rgb fill) {
  // Gray 144 has a lightness of about 59.8 and so just gets white text.
  return ToLab(fill).l > 60 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
}

std::string HexText(Rgb colour) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (std::uint8_t channel : {colour.red, colour.green, colour.blue}) {
    text += kDigits[channel >> 4];
    text += kDigits[channel & 15];
  }
  return text;
}

}  // namespace mapper
