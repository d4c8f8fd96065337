#include "common/text_lines.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace mapper {
namespace {

// Fed the whole text at once, the splitter gives each line as one piece of
// it.
class LineCollector final : public LineReceiver {
 public:
  void Characters(std::string_view piece) override { line_ = piece; }
  void LineEnd() override {
    lines.push_back(line_);
    line_ = {};
  }

  std::vector<std::string_view> lines;

 private:
  std::string_view line_;
};

// Finds the line ends of a block in one pass for each of CR and LF: each
// search starts where the last one of its kind stopped, so a byte is looked
// at no more than twice however the lines end, and memchr looks at many at
// once.
class LineEndFinder {
 public:
  explicit LineEndFinder(std::string_view block)
      : block_(block), cr_(Find('\r', 0)), lf_(Find('\n', 0)) {}

  // Where the first CR or LF from `from` on stands; the block's size where
  // there is none.
  std::size_t Next(std::size_t from) {
    if (cr_ < from) cr_ = Find('\r', from);
    if (lf_ < from) lf_ = Find('\n', from);
    return std::min(cr_, lf_);
  }

 private:
  std::size_t Find(char byte, std::size_t from) const {
    const void* found =
        std::memchr(block_.data() + from, byte, block_.size() - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) -
                                            block_.data())
                 : block_.size();
  }

  std::string_view block_;
  std::size_t cr_;
  std::size_t lf_;
};

}  // namespace

std::vector<std::string_view> SplitTextLines(std::string_view text) {
  LineCollector collector;
  BlockLineSplitter splitter(collector);
  splitter.Feed(text);
  splitter.Finish();
  return std::move(collector.lines);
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
    start = end + 1;
    if (block[end] == '\r') {
      if (start == block.size()) after_cr_ = true;
      if (start < block.size() && block[start] == '\n') ++start;
    }
  }
}

void BlockLineSplitter::Finish() {
  if (line_open_) receiver_.LineEnd();
  line_open_ = false;
  after_cr_ = false;
}

}  // namespace mapper
