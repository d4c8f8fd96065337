#include "run/maps_diagram.h"

#include <string>

namespace mapper {
namespace {

// Code page 437 box drawing.
constexpr char kHorizontal = '\xC4';
constexpr std::string_view kDiagramMargin = "                  ";
constexpr std::string_view kDiagramLabel = "Using filenames:  ";
static_assert(kDiagramMargin.size() == kMapsDiagramIndent);

}  // namespace

// The map names all have the same length, so the corners beside them line
// up and the box around the table name closes.
void DrawMapsDiagram(Console& console, std::span<const std::string> maps,
                     std::string_view table, std::string_view target,
                     bool joined_below) {
  const bool one = maps.size() == 1;
  const std::string blank(NameWidth(maps.front()), ' ');
  const std::string edge(NameWidth(table) + 2, kHorizontal);
  console.Write(kDiagramMargin);
  if (one) {
    console.Write(blank + "     \xDA" + edge + "\xBF");
  } else {
    console.WriteName(maps[0]);
    console.Write(" \xBF   \xDA" + edge + "\xBF");
  }
  console.LineEnd();
  console.Write(kDiagramLabel);
  console.WriteName(maps[one ? 0 : 1]);
  console.Write(one ? (joined_below ? " \xC2" : " \xC4") : " \xC5");
  console.Write("\xC4\xC4\xC4\xB4 ");
  console.WriteName(table);
  console.Write(" \xC3\xC4\xC4> ");
  console.WriteName(target);
  console.LineEnd();
  console.Write(kDiagramMargin);
  if (one) {
    console.Write(blank + (joined_below ? " \xB3   \xC0" : "     \xC0"));
  } else {
    console.WriteName(maps[2]);
    console.Write(joined_below ? " \xB4   \xC0" : " \xD9   \xC0");
  }
  console.Write(edge + "\xD9");
  console.LineEnd();
}

}  // namespace mapper
