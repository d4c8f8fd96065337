/*
 * Takes a translation table apart: the file into lines, a line into its class by its first column,
 * and an entry line into fields by fixed columns.
 */
#include "common/translation_table.h"

#include "common/text_lines.h"

namespace mapper {

LineClass ClassifyLine(std::string_view line) {
  if (line.find_first_not_of(' ') == std::string_view::npos) {
    return LineClass::kComment;
  }
  // The blank check above has dealt with the empty line, so front() has a character to read.
  if (line.front() == '#') return LineClass::kComment;
  if (line.front() == '!') return LineClass::kSection;
  return LineClass::kEntry;
}

std::optional<EntryFields> SplitEntryLine(std::string_view line) {
  if (line.size() < 15) return std::nullopt;
  return EntryFields{
      line.substr(7, 6), static_cast<unsigned char>(line[14]),
      line.size() > 16 ? line.substr(16, kCommentLength) : std::string_view{}};
}

std::vector<std::string_view> TableFileLines(std::string_view contents) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would fill the first column, and a '#' or '!' line would be classed as
  // an entry.
  if (contents.starts_with(kByteOrderMark)) {
    contents.remove_prefix(kByteOrderMark.size());
  }
  return SplitTextLines(contents);
}

}  // namespace mapper
