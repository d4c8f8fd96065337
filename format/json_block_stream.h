#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "format/block_source.h"

namespace mapper {

// Where the characters of a diverted JSON string go, a piece at a time.
class StringCharacters {
 public:
  virtual void Characters(std::string_view piece) = 0;

 protected:
  ~StringCharacters() = default;
};

// A line and a column (in bytes) of a text, both from 1.
struct TextPlace {
  std::size_t line;
  std::size_t column;
};

// A JSON text read a block at a time, as the input stream of RapidJSON's
// reader in its in-situ mode, which writes each string it unescapes back to
// the stream: here the string goes to text(), or, where diverted, on to a
// receiver as it comes, so that a string as long as a map's layer data is
// never held whole; of any other string, only its first kHeldString bytes.
// Only the block in hand is kept.
class JsonBlockStream {
 public:
  using Ch = char;
  static constexpr std::size_t kHeldString = 64 * 1024;

  explicit JsonBlockStream(BlockSource blocks) : blocks_(std::move(blocks)) {}

  // The next character; '\0' at the end.
  Ch Peek() { return next_ != end_ ? *next_ : Refill(); }
  Ch Take() {
    const Ch c = Peek();
    if (next_ != end_) ++next_;
    return c;
  }
  // Whether every character has been taken (a '\0' in the text is not its
  // end, though the reader stops there).
  bool AtEnd() { return Peek() == '\0' && next_ == end_; }
  // The characters taken so far.
  std::size_t Tell() const {
    return block_start_ + static_cast<std::size_t>(next_ - begin_);
  }

  // The string being unescaped, with a '\0' at its end.
  Ch* PutBegin();
  void Put(Ch c) {
    if (diverted_ == nullptr) {
      if (text_.size() <= kHeldString) {
        text_.push_back(c);
      } else {
        cut_ = true;
      }
      return;
    }
    if (piece_size_ == piece_.size()) PassOnPiece();
    piece_[piece_size_++] = c;
    ++diverted_size_;
  }
  std::size_t PutEnd(Ch* begin);

  // The last string read, unless it was diverted; its first kHeldString bytes
  // where it is cut.
  std::string_view text() const { return {text_.data(), text_.size() - 1}; }
  bool cut() const { return cut_; }
  // Sends the next string's characters to the receiver (nullptr: drops
  // them), then text() takes strings again.
  void DivertNextString(StringCharacters* receiver);
  // The value after all was no string.
  void CancelDiversion() { divert_next_ = false; }
  // Skips a JSON array of numbers whose '[' was just taken, up to its ']',
  // without reading them.
  void SkipNumberArray();
  // After a number of an array, takes the array's next numbers into `gids`
  // (as many as it holds) while each is a plain JSON integer below 2^32
  // that the block in hand holds whole, with the character after it. The
  // reader would take them alike, with a call to its handler for each,
  // which costs a map's layer data most of its reading. Stops after a
  // number, where the reader goes on: at the array's end, at a value of
  // another form, or near the block's end. Returns how many it took.
  std::size_t TakeNextGids(std::span<std::uint32_t> gids);

  // Where in the text a character taken lies, for a character in the block
  // in hand or at its end.
  TextPlace PlaceOf(std::size_t offset) const;

 private:
  Ch Refill();
  void PassOnPiece();

  BlockSource blocks_;
  const Ch* begin_ = nullptr;
  const Ch* next_ = nullptr;
  const Ch* end_ = nullptr;
  std::size_t block_start_ = 0;
  bool ended_ = false;
  // Line of the block's start and where that line starts.
  std::size_t line_ = 1;
  std::size_t line_start_ = 0;

  std::string text_ = std::string(1, '\0');
  bool cut_ = false;
  StringCharacters* diverted_ = nullptr;
  bool divert_next_ = false;
  StringCharacters* next_receiver_ = nullptr;
  std::array<Ch, 4096> piece_;
  std::size_t piece_size_ = 0;
  std::size_t diverted_size_ = 0;
};

}  // namespace mapper
