/*
 * Turns segment values into SVG and into words. ValueShape draws the bare piece around (0, 0), and
 * ValueTile wraps that piece, without an id, into a document whose view box is centred on the same
 * point. ValueDescription gives plain text instead.
 */
#include "drawing/value_drawing.h"

#include <optional>

#include "drawing/colours.h"
#include "drawing/svg_text.h"
#include "drawing/xml_text.h"
#include "format/cp437.h"
#include "format/unit_description.h"

namespace mapper {
namespace {

// The leading space belongs to the attribute, so an empty id leaves no gap in the tag.
std::string IdAttribute(std::string_view id) {
  return id.empty() ? std::string() : " id=\"" + std::string(id) + "\"";
}

}  // namespace

std::string ValueShape(SegmentKind kind, std::int16_t value, unsigned char code,
                       std::string_view outline, std::string_view id) {
  switch (kind) {
    case SegmentKind::kTerrain:
      return "<path" + IdAttribute(id) + " d=\"" + std::string(outline) +
             "\" fill=\"" + HexText(TerrainColour(value)) + "\"/>";
    case SegmentKind::kObject:
      // The white stroke is painted first, so it surrounds the letters without eating into them.
      // The character may be one that XML reserves, such as '<', and is escaped.
      return "<text" + IdAttribute(id) +
             " text-anchor=\"middle\" dy=\"4\" font-size=\"11\" "
             "font-weight=\"bold\" stroke=\"#fff\" stroke-width=\"2\" "
             "paint-order=\"stroke\">" +
             (code == 0 ? std::to_string(value)
                        : XmlEscaped(CharacterText(code))) +
             "</text>";
    // Units are drawn below the switch, as the one kind that leaves it without returning.
    case SegmentKind::kVehicle:
      break;
  }
  const std::optional<UnitParts> unit = SplitUnit(value);
  const Rgb fill = NationalityColour(unit);
  // A value of no known unit still gets a counter, white with a question mark.
  const std::string type =
      unit ? std::string(kUnitTypeNames[unit->type].substr(0, 2)) : "?";
  return "<g" + IdAttribute(id) +
         "><rect x=\"-5\" y=\"-5\" width=\"10\" height=\"10\" fill=\"" +
         HexText(fill) +
         "\" stroke=\"#000\" stroke-width=\".6\"/><text "
         "text-anchor=\"middle\" dy=\"2\" font-size=\"5.5\" fill=\"" +
         HexText(TextColourOn(fill)) + "\">" + type + "</text></g>";
}

std::string ValueTile(SegmentKind kind, std::int16_t value, unsigned char code,
                      const HexGeometry& geometry, int scale) {
  const int width = geometry.HexWidth();
  const int height = geometry.HexHeight();
  // Both sides are even, so the halves are exact: a pointy hexagon at scale 3 is 42 by 48 pixels
  // with the view box "-7 -8 14 16".
  return SvgOpening(width * scale, height * scale,
                    std::to_string(-width / 2) + " " +
                        std::to_string(-height / 2) + " " +
                        std::to_string(width) + " " + std::to_string(height)) +
         ValueShape(kind, value, code, geometry.Outline(), "") + "</svg>\n";
}

std::string ValueDescription(std::int16_t value, unsigned char code,
                             std::string_view comment) {
  std::string text = std::to_string(value);
  // Without a character the comment is dropped as well.
  if (code == 0) return text + " (no character)";
  text += " '";
  // Unlike in ValueShape, the character is not escaped for XML here.
  text += CharacterText(code);
  text += '\'';
  const std::string words = TrimmedUtf8(comment);
  if (!words.empty()) {
    text += ' ';
    text += words;
  }
  return text;
}

}  // namespace mapper
