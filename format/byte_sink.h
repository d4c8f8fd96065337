#pragma once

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

}  // namespace mapper
