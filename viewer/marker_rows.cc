#include "viewer/marker_rows.h"

#include <charconv>
#include <utility>

namespace mapper::viewer {

MarkerRows::MarkerRows(std::vector<std::string> markers)
    : markers_(std::move(markers)),
      paths_(markers_.size()),
      last_(markers_.size()),
      lone_(markers_.size()) {}

void MarkerRows::Add(std::size_t shape, Point at) {
  // Appended digit by digit: a large map adds millions of steps.
  std::string& path = paths_[shape];
  const auto number = [&path](int value) {
    char digits[12];
    path.append(digits,
                std::to_chars(digits, digits + sizeof digits, value).ptr);
  };
  if (path.empty()) {
    path += 'M';
    number(at.x);
    path += ' ';
    number(at.y);
    lone_[shape] = 1;
  } else if (at.y == last_[shape].y) {
    path += 'h';
    number(at.x - last_[shape].x);
    lone_[shape] = 0;
  } else {
    path += 'l';
    number(at.x - last_[shape].x);
    path += ' ';
    number(at.y - last_[shape].y);
    lone_[shape] = 0;
  }
  last_[shape] = at;
}

void MarkerRows::EndRow(SvgText& out) {
  // The row goes out in one piece: a large map's rows have many lines.
  row_.clear();
  for (std::size_t shape = 0; shape < paths_.size(); ++shape) {
    if (paths_[shape].empty()) continue;
    // A line of one point has no vertex to draw a marker on.
    if (lone_[shape] != 0) paths_[shape] += "h0";
    row_ += "<path d=\"";
    row_ += paths_[shape];
    row_ += "\" style=\"marker:url(#";
    row_ += markers_[shape];
    row_ += ")\"/>\n";
    paths_[shape].clear();
  }
  out << row_;
}

}  // namespace mapper::viewer
