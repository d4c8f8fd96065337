#include <unistd.h>

#include <cerrno>

#include "base/process.h"
#include "screen/report_output.h"

namespace mapper {

int WriteStandardOutput(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = write(STDOUT_FILENO, data, size);
    if (put < 0 && errno == EINTR) {
      // The run ends at its next call to the system; the rest of the report
      // is not worth waiting for.
      if (InterruptionArrived()) return 0;
      continue;
    }
    if (put < 0) return errno;
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return 0;
}

}  // namespace mapper
