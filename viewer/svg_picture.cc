#include "viewer/svg_picture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/cp437.h"
#include "format/unit_description.h"
#include "viewer/colours.h"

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

constexpr std::array<char, 3> kSegmentIds = {'t', 'o', 'v'};
constexpr std::array<std::string_view, 3> kLegendHeads = {
    "Terrain", "Objects (where not the most common value)", "Vehicles"};

// Gathers the text and hands it on in large pieces.
class SvgText {
 public:
  explicit SvgText(ByteSink& sink) : sink_(sink) { text_.reserve(kPiece); }
  ~SvgText() = default;

  SvgText& operator<<(std::string_view piece) {
    text_ += piece;
    if (text_.size() >= kPiece) Flush();
    return *this;
  }
  SvgText& operator<<(long number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return *this << std::string_view(digits, end);
  }
  SvgText& operator<<(int number) { return *this << static_cast<long>(number); }
  void Flush() {
    sink_.Write(text_);
    text_.clear();
  }

 private:
  static constexpr std::size_t kPiece = 1 << 20;
  ByteSink& sink_;
  std::string text_;
};

// The id of a segment's shape for a value: "t3".
std::string SlotId(char segment, int slot) {
  std::string id(1, segment);
  id += std::to_string(slot);
  return id;
}

// Text of the files (names as typed, code page 437 comments turned into
// UTF-8 before) made safe inside an element or an attribute.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // XML takes no control characters but tab and line ends.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
          out += ' ';
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string CharacterText(unsigned char code) {
  return Escaped(
      Cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(&code), 1)));
}

// What the legend and the titles say of each value of one segment.
class SegmentValues {
 public:
  SegmentValues(SegmentKind kind, const std::vector<std::int16_t>& values,
                const std::vector<std::uint8_t>& marks,
                const TranslationTable& table)
      : kind_(kind), table_(table), slot_(kValues, -1), first_code_(kValues) {
    std::vector<std::size_t> counts(kValues, 0);
    const auto undefined =
        static_cast<std::uint8_t>(kUndefinedMark << Index(kind));
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (!marks.empty() && (marks[k] & undefined) != 0) continue;
      ++counts[Key(values[k])];
    }
    for (std::size_t key = 0; key < kValues; ++key) {
      if (counts[key] == 0) continue;
      slot_[key] = static_cast<int>(present_.size());
      present_.push_back(static_cast<std::int16_t>(key - 32768));
      if (counts[key] > counts[Key(common_)]) {
        common_ = present_.back();
      }
    }
    for (int code = 255; code >= 1; --code) {
      const std::int16_t value = table.values[code];
      if (value != kUnassignedCode && value != kReservedCode) {
        first_code_[Key(value)] = static_cast<unsigned char>(code);
      }
    }
  }

  const std::vector<std::int16_t>& present() const { return present_; }
  std::int16_t common() const { return common_; }
  int Slot(std::int16_t value) const { return slot_[Key(value)]; }
  // 0 for a value the table gives no character.
  unsigned char Code(std::int16_t value) const {
    return first_code_[Key(value)];
  }
  // "40 'A' 12/15/2026 10:53:01"
  std::string Description(std::int16_t value) const {
    std::string text = std::to_string(value);
    const unsigned char code = Code(value);
    if (code == 0) return text + " (no character)";
    text += " '";
    text += CharacterText(code);
    text += '\'';
    std::string_view comment = table_.comments[code].Text();
    comment = comment.substr(0, comment.find_last_not_of(' ') + 1);
    if (!comment.empty()) {
      text += ' ';
      text += Escaped(Cp437ToUtf8(comment));
    }
    return text;
  }
  SegmentKind kind() const { return kind_; }

 private:
  static constexpr std::size_t kValues = 65536;
  static std::size_t Key(std::int16_t value) {
    return static_cast<std::size_t>(value + 32768);
  }

  SegmentKind kind_;
  const TranslationTable& table_;
  std::vector<int> slot_;
  std::vector<unsigned char> first_code_;
  std::vector<std::int16_t> present_;
  std::int16_t common_ = 0;
};

class SvgWriter {
 public:
  SvgWriter(const MapPicture& picture, Layout layout, ByteSink& sink)
      : picture_(picture),
        geometry_(layout, picture.size),
        out_(sink),
        segments_{{
            {SegmentKind::kTerrain, picture.values[SegmentKind::kTerrain],
             picture.marks, picture.tables[SegmentKind::kTerrain]},
            {SegmentKind::kObject, picture.values[SegmentKind::kObject],
             picture.marks, picture.tables[SegmentKind::kObject]},
            {SegmentKind::kVehicle, picture.values[SegmentKind::kVehicle],
             picture.marks, picture.tables[SegmentKind::kVehicle]},
        }},
        hover_(picture.size.Hexagons() <= kMostHoverHexagons) {}

  void Write() {
    const int map_x = kMargin + kRowRuler;
    const int map_y = kHeadingHeight + kColumnRuler;
    legend_x_ = map_x + geometry_.Width() + kLegendGap;
    const int width = legend_x_ + kLegendWidth;
    const int height =
        std::max(map_y + geometry_.Height() + kMargin,
                 kHeadingHeight + LegendRows() * kLegendRow + kMargin);
    const bool small = picture_.size.width <= kLargeScaleMost &&
                       picture_.size.height <= kLargeScaleMost;
    const int scale = small ? 2 : 1;
    out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
         << width * scale << "\" height=\"" << height * scale
         << "\" viewBox=\"0 0 " << width << " " << height
         << "\" font-family=\"sans-serif\">\n<title>"
         << Escaped(picture_.heading) << " " << Escaped(picture_.subheading)
         << "</title>\n";
    Definitions();
    out_ << "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n"
         << "<text x=\"" << kMargin << "\" y=\"16\" font-size=\"12\">"
         << Escaped(picture_.heading) << "</text>\n<text x=\"" << kMargin
         << "\" y=\"32\" font-size=\"10\">" << Escaped(picture_.subheading)
         << "</text>\n";
    out_ << "<g id=\"map\" transform=\"translate(" << map_x << "," << map_y
         << ")\">\n";
    Rulers();
    Terrain();
    Markers(SegmentKind::kObject, "objects", Of(SegmentKind::kObject).common());
    Markers(SegmentKind::kVehicle, "vehicles", -1);
    Marks();
    out_ << "</g>\n";
    Legend();
    out_ << "</svg>\n";
    out_.Flush();
  }

 private:
  const SegmentValues& Of(SegmentKind kind) const {
    return segments_[Index(kind)];
  }

  Cell CellOf(std::size_t index) const {
    const auto width = static_cast<std::size_t>(picture_.size.width);
    return {static_cast<int>(index / width), static_cast<int>(index % width)};
  }

  void Place(std::string_view id, std::size_t index) {
    const Point centre = geometry_.Centre(CellOf(index));
    out_ << "<use href=\"#" << id << "\" x=\"" << centre.x << "\" y=\""
         << centre.y << "\"/>\n";
  }

  void Definitions() {
    out_ << "<defs>\n<path id=\"h\" d=\"" << geometry_.Outline() << "\"/>\n";
    const SegmentValues& terrain = Of(SegmentKind::kTerrain);
    for (std::size_t k = 0; k < terrain.present().size(); ++k) {
      out_ << "<path id=\"t" << static_cast<long>(k) << "\" d=\""
           << geometry_.Outline() << "\" fill=\""
           << HexText(TerrainColour(terrain.present()[k])) << "\"/>\n";
    }
    const SegmentValues& objects = Of(SegmentKind::kObject);
    for (std::size_t k = 0; k < objects.present().size(); ++k) {
      const std::int16_t value = objects.present()[k];
      const unsigned char code = objects.Code(value);
      out_ << "<text id=\"o" << static_cast<long>(k)
           << "\" text-anchor=\"middle\" dy=\"4\" "
              "font-size=\"11\" font-weight=\"bold\" stroke=\"#fff\" "
              "stroke-width=\"2\" paint-order=\"stroke\">"
           << (code == 0 ? std::to_string(value) : CharacterText(code))
           << "</text>\n";
    }
    const SegmentValues& vehicles = Of(SegmentKind::kVehicle);
    for (std::size_t k = 0; k < vehicles.present().size(); ++k) {
      const std::int16_t value = vehicles.present()[k];
      const std::optional<UnitParts> unit = SplitUnit(value);
      const Rgb fill = NationalityColour(unit);
      const std::string type =
          unit ? std::string(kUnitTypeNames[unit->type].substr(0, 2)) : "?";
      out_ << "<g id=\"v" << static_cast<long>(k)
           << "\"><rect x=\"-5\" y=\"-5\" width=\"10\" height=\"10\" fill=\""
           << HexText(fill)
           << "\" stroke=\"#000\" stroke-width=\".6\"/><text "
              "text-anchor=\"middle\" dy=\"2\" font-size=\"5.5\" fill=\""
           << HexText(TextColourOn(fill)) << "\">" << type << "</text></g>\n";
    }
    out_ << "<use id=\"c\" href=\"#h\" fill=\"none\" stroke=\""
         << HexText(kChangeColour) << "\" stroke-width=\"2.5\"/>\n"
         << "<g id=\"e\"><use href=\"#h\" fill=\"#000\"/><path "
            "d=\"M-4-4l8 8m0-8-8 8\" stroke=\"#f00\" "
            "stroke-width=\"2\"/></g>\n";
    if (!hover_) {
      for (const SegmentValues& segment : segments_) {
        for (std::size_t k = 0; k < segment.present().size(); ++k) {
          const std::string id =
              SlotId(kSegmentIds[Index(segment.kind())], static_cast<int>(k));
          out_ << "<marker id=\"m" << id
               << "\" markerUnits=\"userSpaceOnUse\" overflow=\"visible\">"
                  "<use href=\"#"
               << id << "\"/></marker>\n";
        }
      }
    }
    out_ << "</defs>\n";
  }

  void Rulers() {
    out_ << "<g font-size=\"6\" fill=\"#444\" text-anchor=\"middle\">\n";
    for (int column = 0; column < picture_.size.width; ++column) {
      const Point top = geometry_.Centre({0, column});
      out_ << "<text x=\"" << top.x << "\" y=\"-4\">" << column << "</text>\n";
    }
    out_ << "</g>\n<g font-size=\"6\" fill=\"#444\" text-anchor=\"end\">\n";
    for (int row = 0; row < picture_.size.height; ++row) {
      const Point left = geometry_.Centre({row, 0});
      out_ << "<text x=\"-4\" y=\"" << left.y + 2 << "\">" << row
           << "</text>\n";
    }
    out_ << "</g>\n";
  }

  bool Marked(std::size_t index, std::uint8_t mark, SegmentKind kind) const {
    return !picture_.marks.empty() &&
           (picture_.marks[index] & (mark << Index(kind))) != 0;
  }

  // The title of a hexagon: where it is and its three values.
  std::string HexagonTitle(std::size_t index) const {
    const Cell cell = CellOf(index);
    std::string text = "hexagon " + std::to_string(index + 1) + " (row " +
                       std::to_string(cell.row) + ", column " +
                       std::to_string(cell.column) + ")";
    for (SegmentKind kind : kSegmentKinds) {
      text += '\n';
      text += Traits(kind).word;
      text += ' ';
      if (Marked(index, kUndefinedMark, kind)) {
        text += '\'';
        text += CharacterText(UndefinedCode(kind, index));
        text += "' has no value in the table";
      } else {
        text += Of(kind).Description(picture_.values[kind][index]);
      }
      if (Marked(index, kChangedMark, kind)) text += ", changed by an import";
    }
    return text;
  }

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

  void Terrain() {
    const SegmentValues& terrain = Of(SegmentKind::kTerrain);
    const auto& values = picture_.values[SegmentKind::kTerrain];
    if (!hover_) {
      MarkerRows(SegmentKind::kTerrain, "terrain", std::nullopt);
      return;
    }
    out_ << "<g id=\"terrain\">\n";
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (Marked(k, kUndefinedMark, SegmentKind::kTerrain)) continue;
      const std::string id = SlotId('t', terrain.Slot(values[k]));
      const Point centre = geometry_.Centre(CellOf(k));
      out_ << "<use href=\"#" << id << "\" x=\"" << centre.x << "\" y=\""
           << centre.y << "\"><title>" << HexagonTitle(k) << "</title></use>\n";
    }
    out_ << "</g>\n";
  }

  // The objects and the units: a shape where the value is not the one
  // that the segment leaves undrawn.
  void Markers(SegmentKind kind, std::string_view group, std::int16_t undrawn) {
    if (!hover_) {
      MarkerRows(kind, group, undrawn);
      return;
    }
    const SegmentValues& segment = Of(kind);
    const auto& values = picture_.values[kind];
    out_ << "<g id=\"" << group << "\" pointer-events=\"none\">\n";
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (values[k] == undrawn || Marked(k, kUndefinedMark, kind)) continue;
      Place(SlotId(kSegmentIds[Index(kind)], segment.Slot(values[k])), k);
    }
    out_ << "</g>\n";
  }

  // A large map's shapes: for each row and value, one line through the
  // hexagons' centres with the value's shape as a marker on every vertex,
  // some 4 bytes a hexagon.
  void MarkerRows(SegmentKind kind, std::string_view group,
                  std::optional<std::int16_t> undrawn) {
    const SegmentValues& segment = Of(kind);
    const auto& values = picture_.values[kind];
    const char prefix = kSegmentIds[Index(kind)];
    const std::size_t slots = segment.present().size();
    std::vector<std::string> paths(slots);
    std::vector<Point> last(slots);
    std::vector<char> lone(slots);
    out_ << "<g id=\"" << group
         << "\" fill=\"none\" pointer-events=\"none\">\n";
    std::size_t k = 0;
    for (int row = 0; row < picture_.size.height; ++row) {
      for (int column = 0; column < picture_.size.width; ++column, ++k) {
        if ((undrawn && values[k] == *undrawn) ||
            Marked(k, kUndefinedMark, kind)) {
          continue;
        }
        const auto slot = static_cast<std::size_t>(segment.Slot(values[k]));
        const Point at = geometry_.Centre({row, column});
        std::string& path = paths[slot];
        if (path.empty()) {
          path = 'M' + std::to_string(at.x) + ' ' + std::to_string(at.y);
          lone[slot] = 1;
        } else if (at.y == last[slot].y) {
          path += 'h' + std::to_string(at.x - last[slot].x);
          lone[slot] = 0;
        } else {
          path += 'l' + std::to_string(at.x - last[slot].x) + ' ' +
                  std::to_string(at.y - last[slot].y);
          lone[slot] = 0;
        }
        last[slot] = at;
      }
      for (std::size_t slot = 0; slot < slots; ++slot) {
        if (paths[slot].empty()) continue;
        // A path of one point has no vertex to draw a marker on.
        if (lone[slot] != 0) paths[slot] += "h0";
        out_ << "<path d=\"" << paths[slot] << "\" style=\"marker:url(#m"
             << std::string_view(&prefix, 1) << static_cast<long>(slot)
             << ")\"/>\n";
        paths[slot].clear();
      }
    }
    out_ << "</g>\n";
  }

  void Marks() {
    if (picture_.marks.empty()) return;
    constexpr std::uint8_t kAnyChange = kChangedMark * 7;
    constexpr std::uint8_t kAnyUndefined = kUndefinedMark * 7;
    out_ << "<g id=\"changes\" pointer-events=\"none\">\n";
    for (std::size_t k = 0; k < picture_.marks.size(); ++k) {
      if ((picture_.marks[k] & kAnyChange) != 0) Place("c", k);
    }
    out_ << "</g>\n<g id=\"undefined\" pointer-events=\"none\">\n";
    for (std::size_t k = 0; k < picture_.marks.size(); ++k) {
      if ((picture_.marks[k] & kAnyUndefined) != 0) Place("e", k);
    }
    out_ << "</g>\n";
  }

  int LegendRows() const {
    int rows = 0;
    for (const SegmentValues& segment : segments_) {
      rows += 1 + static_cast<int>(segment.present().size());
    }
    return rows + 3;
  }

  // One row of the legend: a shape, then its words; with a title where the
  // hexagons have none.
  void LegendRow(int& y, std::string_view id, const std::string& words,
                 const std::string& title) {
    out_ << "<g transform=\"translate(" << legend_x_ + 8 << "," << y << ")\">";
    if (!hover_ && !title.empty()) out_ << "<title>" << title << "</title>";
    if (!id.empty()) out_ << "<use href=\"#" << id << "\"/>";
    out_ << "<text x=\"14\" y=\"3.5\">" << words << "</text></g>\n";
    y += kLegendRow;
  }

  void Legend() {
    int y = kHeadingHeight + 8;
    out_ << "<g id=\"legend\" font-size=\"10\">\n";
    for (const SegmentValues& segment : segments_) {
      const auto kind = Index(segment.kind());
      out_ << "<text x=\"" << legend_x_ << "\" y=\"" << y + 4
           << "\" font-weight=\"bold\">" << kLegendHeads[kind] << "</text>\n";
      y += kLegendRow;
      for (std::size_t k = 0; k < segment.present().size(); ++k) {
        const std::int16_t value = segment.present()[k];
        const std::string words = segment.Description(value);
        const bool drawn =
            !(segment.kind() == SegmentKind::kVehicle && value == -1) &&
            !(segment.kind() == SegmentKind::kObject &&
              value == segment.common());
        const std::string id =
            drawn ? SlotId(kSegmentIds[kind], static_cast<int>(k)) : "";
        LegendRow(y, id, words,
                  std::string(Traits(segment.kind()).word) + " " + words);
      }
    }
    if (!picture_.marks.empty()) {
      LegendRow(y, "c",
                "outline: an import changes this hexagon (" +
                    HexText(kChangeColour) + ")",
                "");
      if (!picture_.undefined.empty()) {
        LegendRow(y, "e", "a character the table gives no value", "");
      }
    }
    out_ << "</g>\n";
  }

  const MapPicture& picture_;
  HexGeometry geometry_;
  SvgText out_;
  std::array<SegmentValues, 3> segments_;
  bool hover_;
  int legend_x_ = 0;
};

}  // namespace

void WriteSvgPicture(const MapPicture& picture, Layout layout, ByteSink& sink) {
  SvgWriter(picture, layout, sink).Write();
}

}  // namespace mapper::viewer
