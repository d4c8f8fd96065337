#include "format/translation_table.h"

#include "format/text_lines.h"

namespace mapper {

std::vector<std::string_view> TableFileLines(std::string_view contents) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (contents.starts_with(kByteOrderMark)) {
    contents.remove_prefix(kByteOrderMark.size());
  }
  return SplitTextLines(contents);
}

}  // namespace mapper
