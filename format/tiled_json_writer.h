#pragma once

#include <rapidjson/prettywriter.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "format/byte_sink.h"

namespace mapper {

// RapidJSON's output stream on a byte sink, in pieces of 64 KB.
class SinkStream {
 public:
  using Ch = char;

  explicit SinkStream(ByteSink& out) : out_(out) { buffer_.reserve(kSize); }
  void Put(Ch c) {
    buffer_.push_back(c);
    if (buffer_.size() == kSize) Flush();
  }
  void Write(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kSize) Flush();
  }
  void Flush() {
    out_.Write(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kSize = 65536;
  ByteSink& out_;
  std::string buffer_;
};

// A Tiled file's JSON as Tiled lays it out, one blank a level, with Tiled's
// custom properties. For the writers in format/ only: it brings RapidJSON.
class TiledJsonWriter {
 public:
  explicit TiledJsonWriter(ByteSink& out);

  void Key(std::string_view key);
  void String(std::string_view text);
  void Member(std::string_view key, std::string_view text);
  void Member(std::string_view key, std::int64_t number);
  void IntProperty(std::string_view name, std::int64_t value);
  void StringProperty(std::string_view name, std::string_view value);
  // A value kept as JSON text, laid out as the rest.
  void Kept(const std::string& json);
  // After the last value: the line's end, and every byte to the sink.
  void End();

  SinkStream stream;
  rapidjson::PrettyWriter<SinkStream> writer;

 private:
  void Property(std::string_view name, std::string_view type);
};

}  // namespace mapper
