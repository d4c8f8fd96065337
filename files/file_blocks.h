#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/file_access.h"
#include "format/block_source.h"

namespace mapper {

// A present file read a block at a time, one pass from its start, as a
// reader takes it.
class FileBlocks {
 public:
  explicit FileBlocks(const std::string& name);

  // The next block; an empty one at the end.
  std::string_view Next();

 private:
  SystemFile file_;
  // Not cleared first: every byte used is read into it.
  std::unique_ptr<char[]> block_;
  std::uint64_t offset_ = 0;
};

// The same for a reader that takes a BlockSource, which keeps the file open
// while it lives.
BlockSource FileBlockSource(const std::string& name);

}  // namespace mapper
