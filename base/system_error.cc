/*
 * Joins the platform's error text and its number into one phrase.
 */
#include "base/system_error.h"

namespace mapper {

std::string ErrorReason(int error_number) {
  return SystemErrorText(error_number) + " (error " +
         std::to_string(error_number) + ")";
}

}  // namespace mapper
