#include "format/text_lines.h"

#include <algorithm>
#include <cstring>

namespace mapper {
namespace {

// Finds the line ends of a text in one pass for each of CR and LF: each
// search starts where the last one of its kind stopped, so a byte is looked
// at no more than twice however the lines end, and memchr looks at many at
// once.
class LineEndFinder {
 public:
  explicit LineEndFinder(std::string_view text)
      : text_(text), cr_(Find('\r', 0)), lf_(Find('\n', 0)) {}

  // Where the first CR or LF from `from` on stands; the text's size where
  // there is none.
  std::size_t Next(std::size_t from) {
    if (cr_ < from) cr_ = Find('\r', from);
    if (lf_ < from) lf_ = Find('\n', from);
    return std::min(cr_, lf_);
  }

 private:
  std::size_t Find(char byte, std::size_t from) const {
    // An empty text may have no bytes at all to point to.
    if (from == text_.size()) return from;
    const void* found =
        std::memchr(text_.data() + from, byte, text_.size() - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) -
                                            text_.data())
                 : text_.size();
  }

  std::string_view text_;
  std::size_t cr_;
  std::size_t lf_;
};

// Where the line after the one that ends at `end` starts: a CR LF is one
// line end.
std::size_t NextLineStart(std::string_view text, std::size_t end) {
  if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
    return end + 2;
  }
  return end + 1;
}

}  // namespace

std::vector<std::string_view> SplitTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  LineEndFinder line_ends(text);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = line_ends.Next(start);
    lines.push_back(text.substr(start, end - start));
    if (end == text.size()) break;
    start = NextLineStart(text, end);
  }
  return lines;
}

void BlockLineSplitter::Feed(std::string_view block) {
  if (block.empty()) return;
  if (after_cr_ && block.front() == '\n') block.remove_prefix(1);
  after_cr_ = false;
  LineEndFinder line_ends(block);
  std::size_t start = 0;
  while (start < block.size()) {
    const std::size_t end = line_ends.Next(start);
    if (end == block.size()) {
      receiver_.Characters(block.substr(start));
      line_open_ = true;
      return;
    }
    if (end > start) receiver_.Characters(block.substr(start, end - start));
    receiver_.LineEnd();
    line_open_ = false;
    // A CR that ends the block may have its LF in the next one.
    after_cr_ = block[end] == '\r' && end + 1 == block.size();
    start = NextLineStart(block, end);
  }
}

void BlockLineSplitter::Finish() {
  if (line_open_) receiver_.LineEnd();
  line_open_ = false;
  after_cr_ = false;
}

}  // namespace mapper
