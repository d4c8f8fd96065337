#include "format/tiled_cells_record.h"

namespace mapper {

std::string CellsRecord::Text() const {
  std::string text = "fnv1a64:";
  for (int shift = 60; shift >= 0; shift -= 4) {
    text += "0123456789abcdef"[(hash_ >> shift) & 0xF];
  }
  return text;
}

}  // namespace mapper
