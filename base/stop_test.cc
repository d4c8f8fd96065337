/*
 * Checks the message and status of a FileFailure, for a system error and for a file that ends
 * early.
 */
#include "base/stop.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "base/system_error.h"

namespace mapper {
namespace {

TEST(FileFailure, NamesTheOperationTheFileAndTheSystemsReason) {
  const FileFailure failure("replace", "37.TER", EIO);
  // The system's words differ between platforms, so the expected text is built from
  // SystemErrorText.
  EXPECT_EQ(std::string(failure.what()),
            "Cannot replace 37.TER: " + SystemErrorText(EIO) + " (error " +
                std::to_string(EIO) + ").");
  EXPECT_EQ(failure.status(), EIO);
}

TEST(FileFailure, AFileThatEndsEarlyIsStatusOne) {
  const FileFailure failure("read", "MISS037.DAT", 0);
  EXPECT_STREQ(failure.what(),
               "Cannot read MISS037.DAT: the file ends too early.");
  EXPECT_EQ(failure.status(), 1);
}

}  // namespace
}  // namespace mapper
