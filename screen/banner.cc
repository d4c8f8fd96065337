/*
 * Writes the title in bright white on the caller's background, then an empty row, and leaves the
 * console's colours at 7 on 0.
 */
#include "screen/banner.h"

namespace mapper {

void ShowBanner(Console& console, int background) {
  console.SetColours(15, background);
  console.Write(kBannerText);
  // Set back before the row ends, because LineEnd sends the current colours ahead of the line
  // feed; the title's cells keep their own.
  console.SetColours(7, 0);
  console.LineEnd();
  console.LineEnd();
}

}  // namespace mapper
