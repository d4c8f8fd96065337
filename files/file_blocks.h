#pragma once

#include <string>

#include "format/block_source.h"

namespace mapper {

// A present file's blocks, one pass from its start, as a reader takes them;
// the file is opened here, and stays open while the source lives.
BlockSource FileBlocks(const std::string& name);

}  // namespace mapper
