#include "common/text_lines.h"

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
  while (!block.empty()) {
    const std::size_t end = block.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      receiver_.Characters(block);
      line_open_ = true;
      return;
    }
    if (end > 0) receiver_.Characters(block.substr(0, end));
    receiver_.LineEnd();
    line_open_ = false;
    const bool cr = block[end] == '\r';
    block.remove_prefix(end + 1);
    if (cr && block.empty()) after_cr_ = true;
    if (cr && !block.empty() && block.front() == '\n') block.remove_prefix(1);
  }
}

void BlockLineSplitter::Finish() {
  if (line_open_) receiver_.LineEnd();
  line_open_ = false;
  after_cr_ = false;
}

}  // namespace mapper
