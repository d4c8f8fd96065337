/*
 * Turns base64 text that comes in pieces into 32-bit gids. Characters decodes to bytes, Bytes
 * sends them through Inflate or straight on, and PassOn joins them into gids for the receiver.
 * Each stage keeps what it could not yet use (an unfinished quad, zlib's state, part of a gid) for
 * the next call, so pieces may be cut anywhere. Finish must come last, once: it alone flushes the
 * final characters and notices data cut short.
 */
#include "format/tiled_layer_data.h"

#include <zlib.h>

#include <cstring>

#include "base/stop.h"
#include "format/shown_text.h"

namespace mapper {
namespace {

constexpr std::int8_t kNotBase64 = -1;
constexpr std::int8_t kPadding = -2;

// Gives each byte its 6-bit value, 0 to 63, or one of the negative marks, so one lookup both
// decodes and checks a character.
constexpr std::array<std::int8_t, 256> kSextets = [] {
  std::array<std::int8_t, 256> sextets;
  sextets.fill(kNotBase64);
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t k = 0; k < kAlphabet.size(); ++k) {
    sextets[static_cast<unsigned char>(kAlphabet[k])] =
        static_cast<std::int8_t>(k);
  }
  sextets['='] = kPadding;
  return sextets;
}();

}  // namespace

// Stays at one address behind its unique_ptr, which matters because zlib's state points back to
// its z_stream.
struct Base64LayerData::Inflater {
  z_stream stream{};
  std::array<unsigned char, 65536> out;
};

Base64LayerData::Base64LayerData(std::string place, bool compressed,
                                 GidReceiver& gids)
    : place_(std::move(place)), gids_(gids) {
  if (!compressed) return;
  inflater_ = std::make_unique<Inflater>();
  // 15 + 32: a zlib or a gzip stream, whichever its header says.
  if (inflateInit2(&inflater_->stream, 15 + 32) != Z_OK) {
    throw std::bad_alloc();
  }
}

// Defined here, where Inflater is complete, as unique_ptr needs that to delete it.
Base64LayerData::~Base64LayerData() {
  if (inflater_) inflateEnd(&inflater_->stream);
}

void Base64LayerData::Refuse(const std::string& what) const {
  throw Refusal(place_ + ": " + what);
}

void Base64LayerData::Characters(std::string_view piece) {
  // A multiple of three, so whole quads fill it exactly and the test for a full buffer cannot be
  // stepped over.
  std::array<unsigned char, 3 * 1024> bytes;
  std::size_t size = 0;
  for (const char c : piece) {
    const std::int8_t sextet = kSextets[static_cast<unsigned char>(c)];
    if (sextet == kNotBase64) {
      Refuse("the layer data holds \"" + ShownText(std::string_view(&c, 1)) +
             "\", which is not base64.");
    }
    if (sextet == kPadding) {
      ++padding_;
      continue;
    }
    if (padding_ > 0) Refuse("the layer data goes on after its padding.");
    // Never cleared: older bits move up and out, and the casts below take just the low 24. "AQAA"
    // is 0, 16, 0, 0, so 0x010000, the bytes 1, 0, 0.
    quad_ = quad_ << 6 | static_cast<std::uint32_t>(sextet);
    if (++quad_size_ < 4) continue;
    bytes[size++] = static_cast<unsigned char>(quad_ >> 16);
    bytes[size++] = static_cast<unsigned char>(quad_ >> 8);
    bytes[size++] = static_cast<unsigned char>(quad_);
    quad_size_ = 0;
    if (size == bytes.size()) {
      Bytes(bytes.data(), size);
      size = 0;
    }
  }
  // May pass no bytes at all, which both ways on accept.
  Bytes(bytes.data(), size);
}

void Base64LayerData::Finish() {
  // The last characters, where fewer than four (padded or not).
  if (quad_size_ == 1) Refuse("the layer data's base64 is cut short.");
  if (quad_size_ > 1) {
    // Moves the bits to where a full quad would have them. Two characters hold one byte, three
    // hold two: "AQ" gives 16 << 12 = 0x010000, so the byte 1.
    const std::uint32_t bits = quad_ << (6 * (4 - quad_size_));
    const unsigned char last[2] = {static_cast<unsigned char>(bits >> 16),
                                   static_cast<unsigned char>(bits >> 8)};
    Bytes(last, static_cast<std::size_t>(quad_size_ - 1));
  }
  if (inflater_) {
    // Without new input, this lets zlib finish; a stream still lacking its end leaves
    // stream_ended_ false.
    Inflate(nullptr, 0, true);
    if (!stream_ended_) Refuse("the compressed layer data is cut short.");
  }
  // Checked last, since the steps above may still complete a cell.
  if (partial_size_ != 0) {
    Refuse("the layer data ends " + std::to_string(partial_size_) +
           " bytes into a cell.");
  }
}

void Base64LayerData::Bytes(const unsigned char* bytes, std::size_t size) {
  if (inflater_) {
    Inflate(bytes, size, false);
  } else {
    PassOn(bytes, size);
  }
}

void Base64LayerData::Inflate(const unsigned char* bytes, std::size_t size,
                              bool last) {
  // Whatever follows the end of the stream is left alone.
  if (stream_ended_) return;
  z_stream& stream = inflater_->stream;
  stream.next_in = const_cast<unsigned char*>(bytes);
  stream.avail_in = static_cast<uInt>(size);
  do {
    stream.next_out = inflater_->out.data();
    stream.avail_out = static_cast<uInt>(inflater_->out.size());
    const int status = inflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
    if (status == Z_DATA_ERROR || status == Z_NEED_DICT) {
      Refuse(std::string("the layer data is not zlib or gzip data (") +
             (stream.msg != nullptr ? stream.msg : "no header") + ").");
    }
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    // Comes before the test for the stream's end, because the call that reaches the end may also
    // have produced output.
    PassOn(inflater_->out.data(), inflater_->out.size() - stream.avail_out);
    if (status == Z_STREAM_END) {
      stream_ended_ = true;
      return;
    }
    // Z_BUF_ERROR: nothing more to do with the input given.
    if (status == Z_BUF_ERROR) return;
  } while (stream.avail_out == 0 || stream.avail_in != 0);
}

void Base64LayerData::PassOn(const unsigned char* bytes, std::size_t size) {
  std::size_t filled = 0;
  // Puts the bytes together by shifts, whatever the machine's byte order. Widening first keeps the
  // top byte, with its flip bits, out of a signed shift.
  const auto gid_at = [](const unsigned char* b) {
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
           std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
  };
  // Completes the gid begun earlier. Twelve bytes in pieces of three leave 3, 2, 1 and 0 bytes
  // over and give three gids.
  if (partial_size_ != 0) {
    const std::size_t taken = std::min(size, 4 - partial_size_);
    std::memcpy(partial_.data() + partial_size_, bytes, taken);
    partial_size_ += taken;
    bytes += taken;
    size -= taken;
    if (partial_size_ < 4) return;
    block_[filled++] = gid_at(partial_.data());
    partial_size_ = 0;
  }
  for (; size >= 4; bytes += 4, size -= 4) {
    block_[filled++] = gid_at(bytes);
    if (filled == block_.size()) {
      // The receiver sees block_ itself, which is then overwritten, so the span's contents hold
      // only during the call. A full inflate buffer of 65536 bytes fills the block four times.
      gids_.Gids(block_);
      filled = 0;
    }
  }
  std::memcpy(partial_.data(), bytes, size);
  partial_size_ = size;
  if (filled != 0) gids_.Gids(std::span(block_).first(filled));
}

}  // namespace mapper
