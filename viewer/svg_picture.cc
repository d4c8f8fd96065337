/*
 * Turns a MapPicture into one SVG document. SvgWriter lays out the page and writes the shapes'
 * definitions, rulers, map and legend in a fixed order, leaving to its two subclasses how shapes
 * get onto hexagons. HexagonsOneByOne writes an element per drawn value, with titles on the
 * terrain; HexagonRows writes one path per row and shape, with markers on its vertices. A
 * SegmentLegend per segment decides which values are drawn and numbers their shapes, and those
 * numbers tie the definitions, the map and the legend together.
 */
#include "viewer/svg_picture.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "drawing/colours.h"
#include "drawing/svg_text.h"
#include "drawing/value_drawing.h"
#include "drawing/xml_text.h"
#include "viewer/legend.h"
#include "viewer/marker_rows.h"

namespace mapper::viewer {
namespace {

constexpr int kMargin = 8;
constexpr int kHeadingHeight = 44;
constexpr int kRowRuler = 28;
constexpr int kColumnRuler = 12;
constexpr int kLegendGap = 24;
constexpr int kLegendWidth = 340;
constexpr int kLegendRow = 16;
// Small maps are drawn twice as large.
constexpr int kLargeScaleMost = 100;

// This array and the two below are indexed by Index(kind), so their entries must keep that order.
constexpr std::array<char, 3> kSegmentIds = {'t', 'o', 'v'};
constexpr std::array<std::string_view, 3> kGroups = {"terrain", "objects",
                                                     "vehicles"};
constexpr std::array<std::string_view, 3> kLegendHeads = {
    "Terrain", "Objects (where not the most common value)", "Vehicles"};
// The shapes of an outline: a hexagon an import changes, and one whose
// character has no value.
constexpr std::string_view kChangeId = "c";
constexpr std::string_view kUndefinedId = "e";

// The id of a segment's shape for a value: "t3".
std::string SlotId(SegmentKind kind, std::size_t slot) {
  // The number is the value's place among those present, not the value itself: where a vehicle
  // segment holds -1 and 300, the shape of 300 is v1. The letter is a char put before the digits
  // by string concatenation, not added as a number.
  return kSegmentIds[Index(kind)] + std::to_string(slot);
}

// The id of the marker that draws a shape: "mt3".
std::string MarkerId(std::string_view shape) {
  std::string id = "m";
  id += shape;
  return id;
}

// The picture, whichever drawing of the hexagons it takes: placed one by
// one (HexagonsOneByOne) or in rows of markers (HexagonRows).
class SvgWriter {
 public:
  SvgWriter(const MapPicture& picture, Layout layout, ByteSink& sink)
      : picture_(picture),
        geometry_(layout, picture.size),
        out_(sink),
        segments_{{MakeLegend(SegmentKind::kTerrain),
                   MakeLegend(SegmentKind::kObject),
                   MakeLegend(SegmentKind::kVehicle)}} {}
  virtual ~SvgWriter() = default;

  void Write() {
    // The map's origin is at 8 + 28 = 36 across and 44 + 12 = 56 down. The rulers write at
    // negative coordinates from there, into the strips left free for them.
    const int map_x = kMargin + kRowRuler;
    const int map_y = kHeadingHeight + kColumnRuler;
    legend_x_ = map_x + geometry_.Width() + kLegendGap;
    const int width = legend_x_ + kLegendWidth;
    // The taller of map and legend sets the height: a small map with many values would otherwise
    // cut its legend off.
    const int height =
        std::max(map_y + geometry_.Height() + kMargin,
                 kHeadingHeight + LegendRows() * kLegendRow + kMargin);
    // Both sides must be within the limit, so a map of 100 x 101 is not enlarged. Only the outer
    // size is scaled; the view box keeps the unscaled size, so no coordinate written below depends
    // on the scale.
    const bool small = picture_.size.width <= kLargeScaleMost &&
                       picture_.size.height <= kLargeScaleMost;
    const int scale = small ? 2 : 1;
    const std::string heading = XmlEscaped(picture_.heading);
    const std::string subheading = XmlEscaped(picture_.subheading);
    out_ << SvgOpening(
                width * scale, height * scale,
                "0 0 " + std::to_string(width) + " " + std::to_string(height))
         << "\n<title>" << heading << " " << subheading << "</title>\n";
    Definitions();
    out_ << "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n"
         << "<text x=\"" << kMargin << "\" y=\"16\" font-size=\"12\">"
         << heading << "</text>\n<text x=\"" << kMargin
         << "\" y=\"32\" font-size=\"10\">" << subheading << "</text>\n";
    out_ << "<g id=\"map\" transform=\"translate(" << map_x << "," << map_y
         << ")\">\n";
    Rulers();
    // SVG paints later elements over earlier ones, so the marks follow the segments to lie on top
    // of them.
    for (SegmentKind kind : kSegmentKinds) Segment(kind);
    Marks();
    out_ << "</g>\n";
    Legend();
    out_ << "</svg>\n";
  }

 protected:
  // What the drawing of the hexagons defines besides the shapes.
  virtual void DrawingDefinitions() = 0;
  // A segment's shapes, on the hexagons where the picture draws its value.
  virtual void Segment(SegmentKind kind) = 0;
  // The outlines of the hexagons an import changes or cannot convert.
  virtual void Marks() = 0;
  // Whether the legend's rows carry titles: where the hexagons have none.
  virtual bool LegendTitles() const = 0;

  // Runs while segments_ is being initialised, so it may use only members declared before that
  // one.
  SegmentLegend MakeLegend(SegmentKind kind) const {
    return SegmentLegend(kind, picture_.values[kind], picture_.marks,
                         picture_.tables[kind]);
  }

  const SegmentLegend& Of(SegmentKind kind) const {
    return segments_[Index(kind)];
  }

  void Place(std::string_view id, std::size_t index) {
    // The shapes are drawn round the origin, so x and y of the use element bring them onto the
    // hexagon's centre.
    const Point centre = geometry_.Centre(index);
    out_ << "<use href=\"#" << id << "\" x=\"" << centre.x << "\" y=\""
         << centre.y << "\"/>\n";
  }

  void Definitions() {
    const std::string_view outline = geometry_.Outline();
    out_ << "<defs>\n<path id=\"h\" d=\"" << outline << "\"/>\n";
    for (const SegmentLegend& segment : segments_) {
      for (std::size_t k = 0; k < segment.present().size(); ++k) {
        const std::int16_t value = segment.present()[k];
        // Each value present gets a shape, even one the map leaves out, so that k stays equal to
        // the value's slot.
        out_ << ValueShape(segment.kind(), value, segment.Code(value), outline,
                           SlotId(segment.kind(), k))
             << "\n";
      }
    }
    // The change outline has no fill, so the values under it stay visible, while the shape for an
    // undefined character covers the hexagon in black. Its cross is one path: from -4,-4 to 4,4,
    // then a move up to 4,-4 and a line to -4,4, the second pair after m being a line.
    out_ << "<use id=\"c\" href=\"#h\" fill=\"none\" stroke=\""
         << HexText(kChangeColour) << "\" stroke-width=\"2.5\"/>\n"
         << "<g id=\"e\"><use href=\"#h\" fill=\"#000\"/><path "
            "d=\"M-4-4l8 8m0-8-8 8\" stroke=\"#f00\" "
            "stroke-width=\"2\"/></g>\n";
    DrawingDefinitions();
    out_ << "</defs>\n";
  }

  void Rulers() {
    out_ << "<g font-size=\"6\" fill=\"#444\" text-anchor=\"middle\">\n";
    for (int column = 0; column < picture_.size.width; ++column) {
      // The first row gives the column's position. In the odd-r layout the odd rows lie half a
      // hexagon further right, so the numbers stand exactly above the even rows only.
      const Point top = geometry_.Centre(Cell{0, column});
      out_ << "<text x=\"" << top.x << "\" y=\"-4\">" << column << "</text>\n";
    }
    out_ << "</g>\n<g font-size=\"6\" fill=\"#444\" text-anchor=\"end\">\n";
    for (int row = 0; row < picture_.size.height; ++row) {
      const Point left = geometry_.Centre(Cell{row, 0});
      // The y of a text is its baseline; 2 further down puts digits of size 6 about level with the
      // hexagon's centre.
      out_ << "<text x=\"-4\" y=\"" << left.y + 2 << "\">" << row
           << "</text>\n";
    }
    out_ << "</g>\n";
  }

  bool Marked(std::size_t index, std::uint8_t mark) const {
    // A mission drawn as it is has no marks at all, so the test for empty must come before the
    // index.
    return !picture_.marks.empty() && (picture_.marks[index] & mark) != 0;
  }

  // Whether the picture draws a segment's value on a hexagon, and with
  // which shape.
  bool Drawn(const SegmentLegend& segment, std::size_t index) const {
    return segment.Drawn(picture_.values[segment.kind()][index]) &&
           !Marked(index, UndefinedMark(segment.kind()));
  }
  // Ask only where Drawn holds: the value of a hexagon with an undefined character is left out of
  // the legend, so it need not have a slot.
  std::size_t Slot(const SegmentLegend& segment, std::size_t index) const {
    return static_cast<std::size_t>(
        segment.Slot(picture_.values[segment.kind()][index]));
  }

  // The title of a hexagon: where it is and its three values.
  std::string HexagonTitle(std::size_t index) const {
    std::string text = HexagonPlace(index, picture_.size.Columns());
    for (SegmentKind kind : kSegmentKinds) {
      text += '\n';
      text += Traits(kind).word;
      text += ' ';
      if (Marked(index, UndefinedMark(kind))) {
        text += '\'';
        text += CharacterText(UndefinedCode(kind, index));
        text += "' has no value in the table";
      } else {
        text += Of(kind).Description(picture_.values[kind][index]);
      }
      if (Marked(index, ChangedMark(kind))) text += ", changed by an import";
    }
    // Escaped once, at the end, because the table's characters and comments may hold < or &.
    return XmlEscaped(text);
  }

  // The search needs picture_.undefined sorted by segment, then hexagon, as ReadImportPicture
  // leaves it by converting one segment after another. Ask only for a hexagon with the segment's
  // undefined mark: there the search lands on its own entry, elsewhere it may stop at a later one.
  // The 0 in the key is not compared.
  unsigned char UndefinedCode(SegmentKind kind, std::size_t index) const {
    const auto found = std::lower_bound(
        picture_.undefined.begin(), picture_.undefined.end(),
        UndefinedHexagon{kind, index, 0}, [](const auto& a, const auto& b) {
          return Index(a.segment) != Index(b.segment)
                     ? Index(a.segment) < Index(b.segment)
                     : a.index < b.index;
        });
    return found == picture_.undefined.end() ? 0 : found->code;
  }

  int LegendRows() const {
    int rows = 0;
    for (const SegmentLegend& segment : segments_) {
      rows += 1 + static_cast<int>(segment.present().size());
    }
    // One row for each heading and value, and 3 more, which leave room for the two rows on marks.
    // Two values in each segment make 3 + 6 + 3 = 12 rows, so the legend asks for a height of 44 +
    // 12 * 16 + 8 = 244.
    return rows + 3;
  }

  // One row of the legend: a shape, then its words; with a title where the
  // hexagons have none.
  void LegendRow(int& y, std::string_view id, const std::string& words,
                 const std::string& title) {
    // Words and title are written as they come, so the caller must have escaped them. Moving y on
    // here keeps the rows evenly spaced whichever of them are written.
    out_ << "<g transform=\"translate(" << legend_x_ + 8 << "," << y << ")\">";
    if (LegendTitles() && !title.empty()) {
      out_ << "<title>" << title << "</title>";
    }
    if (!id.empty()) out_ << "<use href=\"#" << id << "\"/>";
    out_ << "<text x=\"14\" y=\"3.5\">" << words << "</text></g>\n";
    y += kLegendRow;
  }

  void Legend() {
    int y = kHeadingHeight + 8;
    out_ << "<g id=\"legend\" font-size=\"10\">\n";
    for (const SegmentLegend& segment : segments_) {
      const auto kind = Index(segment.kind());
      out_ << "<text x=\"" << legend_x_ << "\" y=\"" << y + 4
           << "\" font-weight=\"bold\">" << kLegendHeads[kind] << "</text>\n";
      y += kLegendRow;
      for (std::size_t k = 0; k < segment.present().size(); ++k) {
        const std::int16_t value = segment.present()[k];
        const std::string words = XmlEscaped(segment.Description(value));
        // A value the map does not draw, such as the most common object, keeps its words but gets
        // no shape. The id is a view of a temporary string, which lives until the call returns.
        LegendRow(y, segment.Drawn(value) ? SlotId(segment.kind(), k) : "",
                  words,
                  std::string(Traits(segment.kind()).word) + " " + words);
      }
    }
    if (!picture_.marks.empty()) {
      LegendRow(y, kChangeId,
                "outline: an import changes this hexagon (" +
                    HexText(kChangeColour) + ")",
                "");
      if (!picture_.undefined.empty()) {
        LegendRow(y, kUndefinedId, "a character the table gives no value", "");
      }
    }
    out_ << "</g>\n";
  }

  const MapPicture& picture_;
  HexGeometry geometry_;
  SvgText out_;
  std::array<SegmentLegend, 3> segments_;
  int legend_x_ = 0;
};

// Small maps: each hexagon's shapes placed one by one, the terrain's with a
// title that tells the hexagon's values.
class HexagonsOneByOne final : public SvgWriter {
 public:
  using SvgWriter::SvgWriter;

 private:
  void DrawingDefinitions() override {}
  bool LegendTitles() const override { return false; }

  void Segment(SegmentKind kind) override {
    const SegmentLegend& segment = Of(kind);
    const auto& values = picture_.values[kind];
    // Only the terrain's shapes carry titles. The other groups take no pointer events, so that a
    // pointer over an object or a vehicle still reaches the terrain below and shows its title.
    const bool titles = kind == SegmentKind::kTerrain;
    out_ << "<g id=\"" << kGroups[Index(kind)]
         << (titles ? "\">\n" : "\" pointer-events=\"none\">\n");
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (!Drawn(segment, k)) continue;
      const std::string id = SlotId(kind, Slot(segment, k));
      if (!titles) {
        Place(id, k);
        continue;
      }
      const Point centre = geometry_.Centre(k);
      out_ << "<use href=\"#" << id << "\" x=\"" << centre.x << "\" y=\""
           << centre.y << "\"><title>" << HexagonTitle(k) << "</title></use>\n";
    }
    out_ << "</g>\n";
  }

  void Marks() override {
    if (picture_.marks.empty()) return;
    out_ << "<g id=\"changes\" pointer-events=\"none\">\n";
    for (std::size_t k = 0; k < picture_.marks.size(); ++k) {
      // One outline serves for all segments: a hexagon with terrain and vehicle changed has 0x05,
      // which the mask 0x07 meets once.
      if (Marked(k, kAnyChangedMark)) Place(kChangeId, k);
    }
    out_ << "</g>\n<g id=\"undefined\" pointer-events=\"none\">\n";
    for (std::size_t k = 0; k < picture_.marks.size(); ++k) {
      if (Marked(k, kAnyUndefinedMark)) Place(kUndefinedId, k);
    }
    out_ << "</g>\n";
  }
};

// Large maps, where an import may change every hexagon: the shapes and the
// outlines as MarkerRows, the titles in the legend.
class HexagonRows final : public SvgWriter {
 public:
  using SvgWriter::SvgWriter;

 private:
  bool LegendTitles() const override { return true; }

  void DrawingDefinitions() override {
    for (const SegmentLegend& segment : segments_) {
      for (std::size_t k = 0; k < segment.present().size(); ++k) {
        Marker(SlotId(segment.kind(), k));
      }
    }
    // The same condition as in Marks, which writes no path that refers to these markers when the
    // picture has no marks.
    if (!picture_.marks.empty()) {
      Marker(kChangeId);
      Marker(kUndefinedId);
    }
  }

  void Marker(std::string_view id) {
    // In user space units the shape keeps its size whatever the line's stroke width. It reaches to
    // all sides of the vertex, so without visible overflow the marker's own box would clip it.
    out_ << "<marker id=\"" << MarkerId(id)
         << "\" markerUnits=\"userSpaceOnUse\" overflow=\"visible\">"
            "<use href=\"#"
         << id << "\"/></marker>\n";
  }

  void Segment(SegmentKind kind) override {
    const SegmentLegend& segment = Of(kind);
    std::vector<std::string> markers;
    // Filled in slot order, since MarkerRows takes the number that Slot returns as an index into
    // this list.
    for (std::size_t k = 0; k < segment.present().size(); ++k) {
      markers.push_back(MarkerId(SlotId(kind, k)));
    }
    PlaceInRows(
        kGroups[Index(kind)], std::move(markers),
        [&](std::size_t k) { return Drawn(segment, k); },
        [&](std::size_t k) { return Slot(segment, k); });
  }

  void Marks() override {
    if (picture_.marks.empty()) return;
    struct Outline {
      std::string_view group;
      std::string_view id;
      std::uint8_t mark;
    };
    // Each group has a single marker, hence shape 0 throughout. The undefined characters come
    // second and so lie over the outlines.
    for (const Outline outline :
         {Outline{"changes", kChangeId, kAnyChangedMark},
          Outline{"undefined", kUndefinedId, kAnyUndefinedMark}}) {
      PlaceInRows(
          outline.group, {MarkerId(outline.id)},
          [&](std::size_t k) { return Marked(k, outline.mark); },
          [](std::size_t) { return std::size_t{0}; });
    }
  }

  // A group of shapes drawn as MarkerRows: on each hexagon that `placed`
  // takes, the marker of its `shape`.
  template <typename Placed, typename Shape>
  void PlaceInRows(std::string_view group, std::vector<std::string> markers,
                   Placed placed, Shape shape) {
    // k counts along with row and column, so it is the index of the hexagon at that place. Each
    // row must be ended before the next begins, or its lines would run on into it. A row where two
    // terrains alternate over 300 columns gives two paths of 150 vertices each.
    MarkerRows rows(std::move(markers));
    // Without this the paths, which can zigzag, would be filled in black. The shapes keep their
    // own colours, as a marker's content does not inherit from the path that uses it.
    out_ << "<g id=\"" << group
         << "\" fill=\"none\" pointer-events=\"none\">\n";
    std::size_t k = 0;
    for (int row = 0; row < picture_.size.height; ++row) {
      for (int column = 0; column < picture_.size.width; ++column, ++k) {
        if (placed(k)) rows.Add(shape(k), geometry_.Centre(Cell{row, column}));
      }
      rows.EndRow(out_);
    }
    out_ << "</g>\n";
  }
};

}  // namespace

void WriteSvgPicture(const MapPicture& picture, Layout layout, ByteSink& sink) {
  // A map of 256 x 256 is still drawn hexagon by hexagon; one of 300 x 300, with 90000 hexagons,
  // goes out in rows.
  if (picture.size.Hexagons() <= kMostHoverHexagons) {
    HexagonsOneByOne(picture, layout, sink).Write();
  } else {
    HexagonRows(picture, layout, sink).Write();
  }
}

}  // namespace mapper::viewer
