#pragma once

#include <string_view>

#include "screen/console.h"

namespace mapper {

inline constexpr std::string_view kBannerText =
    "                 Corvanthule 2 Map translation program V 1.00"
    "                  ";

// The title row, white on the given background, then an empty row.
void ShowBanner(Console& console, int background);

}  // namespace mapper
