#include "importer/change_listing.h"

#include <string>

namespace mapper::importer {

void ChangeListing::Changed(std::size_t index, unsigned char code,
                            std::optional<std::int16_t> old,
                            std::int16_t value) {
  console_.Write("  " + HexagonPlace(index, size_.Columns()) + ": " +
                 (old ? std::to_string(*old) : std::string("none")) + " -> " +
                 std::to_string(value) + " '" +
                 std::string(1, static_cast<char>(code)) + "'");
  console_.LineEnd();
}

}  // namespace mapper::importer
