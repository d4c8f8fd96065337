#include "files/file_blocks.h"

#include <cstdint>
#include <memory>

#include "files/file_access.h"

namespace mapper {

BlockSource FileBlocks(const std::string& name) {
  constexpr std::size_t kBlockSize = 1 << 16;
  struct Reading {
    SystemFile file;
    // Not cleared first: every byte used is read into it.
    std::unique_ptr<char[]> block;
    std::uint64_t offset = 0;
  };
  auto reading = std::make_shared<Reading>(
      Reading{OpenPresentFile(name),
              std::make_unique_for_overwrite<char[]>(kBlockSize)});
  return [reading]() -> std::string_view {
    const std::size_t got =
        reading->file.ReadAt(reading->offset, reading->block.get(), kBlockSize);
    reading->offset += got;
    return {reading->block.get(), got};
  };
}

}  // namespace mapper
