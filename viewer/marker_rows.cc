#include "viewer/marker_rows.h"

#include <utility>

namespace mapper::viewer {

MarkerRows::MarkerRows(std::vector<std::string> markers)
    : markers_(std::move(markers)),
      paths_(markers_.size()),
      last_(markers_.size()),
      lone_(markers_.size()) {}

void MarkerRows::Add(std::size_t shape, Point at) {
  std::string& path = paths_[shape];
  if (path.empty()) {
    path = 'M' + std::to_string(at.x) + ' ' + std::to_string(at.y);
    lone_[shape] = 1;
  } else if (at.y == last_[shape].y) {
    path += 'h' + std::to_string(at.x - last_[shape].x);
    lone_[shape] = 0;
  } else {
    path += 'l' + std::to_string(at.x - last_[shape].x) + ' ' +
            std::to_string(at.y - last_[shape].y);
    lone_[shape] = 0;
  }
  last_[shape] = at;
}

void MarkerRows::EndRow(SvgText& out) {
  for (std::size_t shape = 0; shape < paths_.size(); ++shape) {
    if (paths_[shape].empty()) continue;
    // A line of one point has no vertex to draw a marker on.
    if (lone_[shape] != 0) paths_[shape] += "h0";
    out << "<path d=\"" << paths_[shape] << "\" style=\"marker:url(#"
        << markers_[shape] << ")\"/>\n";
    paths_[shape].clear();
  }
}

}  // namespace mapper::viewer
