/*
 * Derives a palette's file names from its table's name by string work alone, and turns a file's
 * name into a path that leads there from a folder. Split gives both names one form, a root and a
 * list of parts, so that RelativeName can compare them part by part. PaletteNamesOf builds each
 * tileset name first and then passes it through RelativeName to get the map's view of it.
 */
#include "files/palette_names.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "files/file_access.h"

namespace mapper {
namespace {

// A name made absolute and lexically normal: its root ("/", "C:/",
// "//server/share/") and the names below it, "." and ".." resolved.
struct SplitName {
  std::string root;
  std::vector<std::string> parts;
};

SplitName Split(const std::string& name) {
  std::string absolute = AbsoluteName(name);
  std::replace_if(
      absolute.begin(), absolute.end(),
      [](char c) { return kNameSeparators.find(c) != std::string_view::npos; },
      '/');
  // Where nothing is found, npos + 1 wraps to 0, which the share's loop below also uses as its
  // sign to stop.
  std::size_t parts_start = absolute.find('/') + 1;
  // A share's root holds its server's and its own name.
  if (absolute.starts_with("//")) {
    parts_start = 2;
    for (int name_count = 0; name_count < 2 && parts_start != 0; ++name_count) {
      parts_start = absolute.find('/', parts_start) + 1;
    }
    // A share named without a closing separator is all root and leaves no parts.
    if (parts_start == 0) parts_start = absolute.size();
  }
  SplitName split{absolute.substr(0, parts_start), {}};
  // A separator at the very end gives start == size, an empty part that is skipped.
  for (std::size_t start = parts_start; start <= absolute.size();) {
    const std::size_t end =
        std::min(absolute.find('/', start), absolute.size());
    const std::string_view part =
        std::string_view(absolute).substr(start, end - start);
    if (part == "..") {
      // At the root ".." has nothing to drop, so "/../a" is "/a".
      if (!split.parts.empty()) split.parts.pop_back();
    } else if (!part.empty() && part != ".") {
      split.parts.emplace_back(part);
    }
    start = end + 1;
  }
  return split;
}

// Drive letters and server names are the same in either case.
bool SameRoot(std::string_view a, std::string_view b) {
  // The characters are taken as unsigned because tolower is undefined for negative values other
  // than EOF.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

PaletteNames PaletteNamesOf(std::string_view table, const std::string& map) {
  const std::size_t own_start = table.find_last_of(kNameSeparators) + 1;
  const std::size_t dot = table.rfind('.');
  // A dot at or before own_start belongs to a folder or leads the name: in "a.b/TABLE" the dot is
  // at 1 and own_start is 4, so nothing is cut.
  const std::size_t stem_end =
      dot != std::string_view::npos && dot > own_start ? dot : table.size();
  const std::string stem(table.substr(0, stem_end));
  PaletteNames names;
  for (const SegmentKind kind : kSegmentKinds) {
    names.tilesets[kind] = stem + "." + std::string(Traits(kind).word) + ".tsj";
    names.in_map[kind] = RelativeName(FolderOf(map), names.tilesets[kind]);
  }
  names.images = stem + ".tiles";
  // The stem keeps the table's folder, so own_start still fits: 9 for "campaign/T.TBL" turns
  // "campaign/T.tiles" into "T.tiles".
  names.images_in_tilesets = names.images.substr(own_start);
  return names;
}

std::string PaletteImageName(SegmentKind kind, std::uint16_t id) {
  std::string name(Traits(kind).word);
  name += '-';
  for (unsigned power = 10000; power > 0; power /= 10) {
    // Highest digit first, zeros included: 65 gives 0, 0, 0, 6, 5. Five digits hold any 16-bit id.
    name += static_cast<char>('0' + id / power % 10);
  }
  return name + ".svg";
}

std::string RelativeName(const std::string& folder, const std::string& name) {
  const SplitName from = Split(folder);
  const SplitName to = Split(name);
  std::string relative;
  std::size_t common = 0;
  if (SameRoot(from.root, to.root)) {
    // Parts must match exactly, case included, unlike roots.
    while (common < from.parts.size() && common < to.parts.size() &&
           from.parts[common] == to.parts[common]) {
      ++common;
    }
    for (std::size_t up = common; up < from.parts.size(); ++up) {
      relative += "../";
    }
  } else {
    // With common still 0, every part follows the root, which makes the name absolute.
    relative = to.root;
  }
  for (std::size_t k = common; k < to.parts.size(); ++k) {
    relative += to.parts[k];
    if (k + 1 < to.parts.size()) relative += '/';
  }
  return relative;
}

}  // namespace mapper
