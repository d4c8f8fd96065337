#pragma once

#include <string>
#include <string_view>

namespace mapper {

// Where a step puts the bytes it produces, so that it need not know whether
// they go to a file or stay in memory.
class ByteSink {
 public:
  virtual void Write(std::string_view bytes) = 0;

 protected:
  ~ByteSink() = default;
};

// Bytes kept in memory, whole.
class MemorySink final : public ByteSink {
 public:
  void Write(std::string_view bytes) override { bytes_ += bytes; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace mapper
