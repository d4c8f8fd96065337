/*
 * Copies strerror's text at once, since a later call may overwrite it.
 */
#include <cstring>

#include "base/system_error.h"

namespace mapper {

std::string SystemErrorText(int error_number) {
  return std::strerror(error_number);
}

}  // namespace mapper
