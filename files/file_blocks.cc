/*
 * Reads a file front to back in 64 KB blocks through a single buffer, so a returned view is good
 * only until the following Next.
 */
#include "files/file_blocks.h"

namespace mapper {
namespace {

constexpr std::size_t kBlockSize = 1 << 16;

}  // namespace

FileBlocks::FileBlocks(const std::string& name)
    : file_(OpenPresentFile(name)),
      block_(std::make_unique_for_overwrite<char[]>(kBlockSize)) {}

std::string_view FileBlocks::Next() {
  const std::size_t got = file_.ReadAt(offset_, block_.get(), kBlockSize);
  offset_ += got;
  return {block_.get(), got};
}

BlockSource FileBlockSource(const std::string& name) {
  // Copies of the returned function share one FileBlocks and its position.
  auto blocks = std::make_shared<FileBlocks>(name);
  return [blocks] { return blocks->Next(); };
}

}  // namespace mapper
