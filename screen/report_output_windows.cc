/*
 * Writes all the given bytes to standard output, in as many WriteFile calls as that takes.
 */
#include <windows.h>

#include <algorithm>

#include "screen/report_output.h"

namespace mapper {

int WriteStandardOutput(const char* data, std::size_t size) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (size > 0) {
    DWORD put = 0;
    // WriteFile takes a 32-bit count, so one call gets 1 GiB at most.
    const auto part = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30));
    if (!WriteFile(output, data, part, &put, nullptr)) {
      return static_cast<int>(GetLastError());
    }
    data += put;
    size -= put;
  }
  return 0;
}

}  // namespace mapper
