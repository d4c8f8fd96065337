#include "format/json_block_stream.h"

#include <algorithm>
#include <bit>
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

// The digits that lead eight bytes of text: how many (8 where all are) and,
// for 1 to 7 of them, their number. The eight are taken at once as one word
// of a little-endian machine: most of a map's numbers are read here.
struct LeadingDigits {
  int count;
  std::uint64_t number;
};

LeadingDigits LeadingDigitsOfEight(const char* text) {
  constexpr std::uint64_t kEach = 0x0101010101010101;
  std::uint64_t word;
  std::memcpy(&word, text, sizeof word);
  // A digit's byte becomes its value, 0 to 9; any other byte, more.
  const std::uint64_t values = word ^ (kEach * '0');
  // The high bit of each byte that is no digit: one over 9 reaches it when
  // 0x76 is added, one of 0x80 or more has it.
  const std::uint64_t others =
      (((values & (kEach * 0x7F)) + kEach * 0x76) | values) & (kEach * 0x80);
  const int count = std::countr_zero(others) / 8;
  if (count == 0 || count == 8) return {count, 0};
  // The digits behind zeros, "00000123", then pairs, fours and all eight
  // summed by multiplying.
  std::uint64_t number = values << (8 * (8 - count));
  number = (number * 2561) >> 8;
  number = ((number & 0x00FF00FF00FF00FF) * 6553601) >> 16;
  number = ((number & 0x0000FFFF0000FFFF) * 42949672960001) >> 32;
  return {count, number};
}

bool IsJsonSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The numbers of a layer's array data, one after `after`, the end of the
// last: each a plain JSON integer below 2^32 that the block holds whole,
// with the character after it. Each gives the number's end, or nothing
// where anything else comes, which is the reader's to take or refuse.

// The form nearly every number of a map has, taken in few steps: a comma,
// 1 to 7 digits, a comma.
const char* TakeCompactGid(const char* after, const char* end,
                           std::uint32_t& gid) {
  if (std::endian::native == std::endian::little && end - after > 9 &&
      *after == ',') {
    const LeadingDigits leading = LeadingDigitsOfEight(after + 1);
    const char* const stop = after + 1 + leading.count;
    if (leading.count > 0 && leading.count < 8 && *stop == ',' &&
        (after[1] != '0' || leading.count == 1)) {
      gid = static_cast<std::uint32_t>(leading.number);
      return stop;
    }
  }
  return nullptr;
}

// Any form, blanks and all.
const char* TakeAnyGid(const char* after, const char* end, std::uint32_t& gid) {
  constexpr std::ptrdiff_t kMostDigits = 10;  // 4294967295
  const char* c = after;
  while (c != end && IsJsonSpace(*c)) ++c;
  if (c == end || *c != ',') return nullptr;
  ++c;
  while (c != end && IsJsonSpace(*c)) ++c;
  const char* const digits = c;
  std::uint64_t number = 0;
  LeadingDigits leading{8, 0};
  if (std::endian::native == std::endian::little && end - c >= 8) {
    leading = LeadingDigitsOfEight(c);
  }
  if (leading.count < 8) {
    number = leading.number;
    c += leading.count;
  } else {
    const char* const most = end - c > kMostDigits ? c + kMostDigits : end;
    for (unsigned digit; c != most && (digit = DigitOf(*c)) < 10; ++c) {
      number = number * 10 + digit;
    }
  }
  // A number cut by the block's end, a fraction, an exponent, an 11th
  // digit, a leading zero.
  if (c == digits || c == end || !(IsJsonSpace(*c) || *c == ',' || *c == ']') ||
      number > std::numeric_limits<std::uint32_t>::max() ||
      (*digits == '0' && c - digits > 1)) {
    return nullptr;
  }
  gid = static_cast<std::uint32_t>(number);
  return c;
}

const char* TakeGid(const char* after, const char* end, std::uint32_t& gid) {
  const char* const stop = TakeCompactGid(after, end, gid);
  return stop != nullptr ? stop : TakeAnyGid(after, end, gid);
}

// The first comma from `from` on, before `limit`, right after a digit: the
// end of a number, where a reading of the text before it comes to a stop.
const char* NumberEndAfter(const char* from, const char* limit) {
  while (from != limit) {
    const auto* comma =
        static_cast<const char*>(std::memchr(from, ',', limit - from));
    if (comma == nullptr) return nullptr;
    if (DigitOf(comma[-1]) < 10) return comma;
    from = comma + 1;
  }
  return nullptr;
}

// The numbers from `after` on while each begins before `stop`, into `gids`;
// gives how many, `after` left at the end of the last.
std::size_t TakeBefore(const char*& after, const char* stop, const char* end,
                       std::uint32_t* gids) {
  std::size_t taken = 0;
  while (after < stop) {
    const char* const next = TakeGid(after, end, gids[taken]);
    if (next == nullptr) break;
    ++taken;
    after = next;
  }
  return taken;
}

struct TwoStretches {
  std::size_t taken;
  const char* after;  // the end of the last number taken
  bool whole;         // both read to their ends
};

// The numbers from `after` up to `split`, the end of a number, and from
// there on up to `limit`, into `gids` in their order. Where each number
// begins waits on the reading of the one before: the two stretches are
// read side by side, so that their waits overlap. The second's only count
// where the first was read to its end.
TwoStretches TakeTwoStretches(const char* after, const char* split,
                              const char* limit, const char* end,
                              std::span<std::uint32_t> gids) {
  // A number and its comma take two bytes at least: the second's numbers
  // wait past the most the first can hold.
  const auto first_most = static_cast<std::size_t>(split - after) / 2 + 1;
  std::uint32_t* const first = gids.data();
  std::uint32_t* const second = gids.data() + first_most;
  std::size_t first_taken = 0;
  std::size_t second_taken = 0;
  const char* a = after;
  const char* b = split;
  while (a < split && b < limit) {
    const char* const next_a = TakeGid(a, end, first[first_taken]);
    const char* const next_b = TakeGid(b, end, second[second_taken]);
    if (next_a == nullptr || next_b == nullptr) break;
    ++first_taken;
    ++second_taken;
    a = next_a;
    b = next_b;
  }
  first_taken += TakeBefore(a, split, end, first + first_taken);
  if (a != split) return {first_taken, a, false};
  second_taken += TakeBefore(b, limit, end, second + second_taken);
  std::memmove(first + first_taken, second,
               second_taken * sizeof(std::uint32_t));
  return {first_taken + second_taken, b, b >= limit};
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
  // Stretches too short to be worth splitting are read as one.
  constexpr std::ptrdiff_t kLeastStretch = 256;
  std::size_t taken = 0;
  const Ch* after = next_;  // the end of the last number taken
  while (true) {
    // No more bytes than `gids` has room for the numbers of: two bytes a
    // number at least, and each stretch's last number besides.
    const std::ptrdiff_t room =
        2 * static_cast<std::ptrdiff_t>(gids.size() - taken) - 4;
    const Ch* const limit = after + std::min(end_ - after, room);
    if (limit - after < 2 * kLeastStretch) break;
    const Ch* const split = NumberEndAfter(after + (limit - after) / 2, limit);
    if (split == nullptr) break;
    const TwoStretches read =
        TakeTwoStretches(after, split, limit, end_, gids.subspan(taken));
    taken += read.taken;
    after = read.after;
    if (!read.whole) break;
  }
  while (taken < gids.size()) {
    const Ch* const next = TakeGid(after, end_, gids[taken]);
    if (next == nullptr) break;
    ++taken;
    after = next;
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
