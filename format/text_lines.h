#pragma once

#include <string_view>
#include <vector>

namespace mapper {

// Every line the programs write ends so.
inline constexpr std::string_view kLineEnd = "\r\n";

// Splits text into lines. A line ends at CR, CR LF or a lone LF; a line end
// after the last line adds no line. Lines are whole and byte 26 is an
// ordinary character.
std::vector<std::string_view> SplitTextLines(std::string_view text);

// What BlockLineSplitter hands the lines to.
class LineReceiver {
 public:
  // More characters of the current line; a line may come in any number of
  // pieces, none of them empty.
  virtual void Characters(std::string_view piece) = 0;
  // The current line is complete; an empty line gets only this call.
  virtual void LineEnd() = 0;

 protected:
  ~LineReceiver() = default;
};

// Splits text that arrives a block at a time into the lines SplitTextLines
// gives for the whole text, a CR LF split between two blocks included. No
// line is held, so memory stays the same however long the lines are.
class BlockLineSplitter {
 public:
  explicit BlockLineSplitter(LineReceiver& receiver) : receiver_(receiver) {}

  void Feed(std::string_view block);
  // After the last block: completes a last line that has no line end.
  void Finish();

 private:
  LineReceiver& receiver_;
  bool line_open_ = false;  // characters have come since the last line end
  // The text so far ends in CR: an LF that comes first in the next block
  // completes that line end and starts no line of its own.
  bool after_cr_ = false;
};

}  // namespace mapper
