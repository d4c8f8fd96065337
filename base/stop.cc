/*
 * Turns a failed file operation into the message and exit status that a Stop carries.
 */
#include "base/stop.h"

#include <utility>

#include "base/system_error.h"

namespace mapper {

// The base is built first, so the message copies both strings before the members move them away.
FileFailure::FileFailure(std::string operation_, std::string name_,
                         int error_number_)
    : Stop("Cannot " + operation_ + " " + name_ + ": " +
               (error_number_ == 0 ? std::string("the file ends too early")
                                   : ErrorReason(error_number_)) +
               ".",
           error_number_ == 0 ? 1 : error_number_),
      operation(std::move(operation_)),
      name(std::move(name_)),
      error_number(error_number_) {}

}  // namespace mapper
