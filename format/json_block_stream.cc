#include "format/json_block_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace mapper {
namespace {

// A receiver that drops what it gets: a string diverted to nothing.
class Dropped final : public StringCharacters {
 public:
  void Characters(std::string_view) override {}
};

Dropped dropped;

// The digit's value; 10 or more for any other character.
unsigned DigitOf(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}

bool IsJsonSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

}  // namespace

JsonBlockStream::Ch JsonBlockStream::Refill() {
  if (ended_) return '\0';
  // The lines of the block left behind.
  for (const Ch* c = begin_; c != end_; ++c) {
    c = static_cast<const Ch*>(std::memchr(c, '\n', end_ - c));
    if (c == nullptr) break;
    ++line_;
    line_start_ = block_start_ + static_cast<std::size_t>(c + 1 - begin_);
  }
  block_start_ += static_cast<std::size_t>(end_ - begin_);
  const std::string_view block = blocks_();
  begin_ = next_ = block.data();
  end_ = begin_ + block.size();
  if (block.empty()) {
    ended_ = true;
    begin_ = next_ = end_ = nullptr;
    return '\0';
  }
  return *next_;
}

JsonBlockStream::Ch* JsonBlockStream::PutBegin() {
  text_.clear();
  cut_ = false;
  if (divert_next_) {
    diverted_ = next_receiver_ != nullptr ? next_receiver_ : &dropped;
    divert_next_ = false;
    diverted_size_ = 0;
    piece_size_ = 0;
  }
  // The reader's pointer to the string goes unused: the handler reads
  // text(), which may have moved since.
  return nullptr;
}

std::size_t JsonBlockStream::PutEnd(Ch*) {
  if (diverted_ == nullptr) {
    // A cut string's closing '\0' was not kept.
    if (cut_) text_.back() = '\0';
    return text_.size();
  }
  // The last character put is the string's closing '\0'.
  --piece_size_;
  PassOnPiece();
  diverted_ = nullptr;
  text_.assign(1, '\0');
  return diverted_size_;
}

void JsonBlockStream::PassOnPiece() {
  diverted_->Characters({piece_.data(), piece_size_});
  piece_size_ = 0;
}

void JsonBlockStream::DivertNextString(StringCharacters* receiver) {
  divert_next_ = true;
  next_receiver_ = receiver;
}

void JsonBlockStream::SkipNumberArray() {
  while (Peek() != '\0') {
    const auto* close =
        static_cast<const Ch*>(std::memchr(next_, ']', end_ - next_));
    if (close != nullptr) {
      next_ = close;
      return;
    }
    next_ = end_;
  }
}

std::size_t JsonBlockStream::TakeNextGids(std::span<std::uint32_t> gids) {
  constexpr std::ptrdiff_t kMostDigits = 10;  // 4294967295
  std::size_t taken = 0;
  const Ch* after = next_;  // the end of the last number taken
  while (taken < gids.size()) {
    const Ch* c = after;
    while (c != end_ && IsJsonSpace(*c)) ++c;
    if (c == end_ || *c != ',') break;
    ++c;
    while (c != end_ && IsJsonSpace(*c)) ++c;
    const Ch* const digits = c;
    const Ch* const most = end_ - c > kMostDigits ? c + kMostDigits : end_;
    std::uint64_t number = 0;
    for (unsigned digit; c != most && (digit = DigitOf(*c)) < 10; ++c) {
      number = number * 10 + digit;
    }
    // A number cut by the block's end, a fraction, an exponent, an 11th
    // digit, a leading zero: the reader's to take or refuse.
    if (c == digits || c == end_ ||
        !(IsJsonSpace(*c) || *c == ',' || *c == ']') ||
        number > std::numeric_limits<std::uint32_t>::max() ||
        (*digits == '0' && c - digits > 1)) {
      break;
    }
    gids[taken++] = static_cast<std::uint32_t>(number);
    after = c;
  }
  next_ = after;
  return taken;
}

TextPlace JsonBlockStream::PlaceOf(std::size_t offset) const {
  TextPlace place{line_, 0};
  std::size_t line_start = line_start_;
  const std::size_t in_block =
      std::min(offset - std::min(offset, block_start_),
               static_cast<std::size_t>(end_ - begin_));
  for (std::size_t k = 0; k < in_block; ++k) {
    if (begin_[k] == '\n') {
      ++place.line;
      line_start = block_start_ + k + 1;
    }
  }
  place.column = offset - std::min(offset, line_start) + 1;
  return place;
}

}  // namespace mapper
