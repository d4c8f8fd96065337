#include "common/stop.h"

#include <cerrno>
#include <new>

#include "common/file_access.h"

namespace mapper {
namespace {

void ShowError(Console& console, std::string_view message) {
  console.EndOpenRow();
  console.WriteName("*** ERROR: ");
  console.WriteName(message);
  console.LineEnd();
}

}  // namespace

void StopWithError(Console& console, std::string_view message) {
  ShowError(console, message);
  throw RunStopped{1};
}

int RunProgram(Console& console, const std::function<void()>& steps) {
  try {
    steps();
    return 0;
  } catch (const RunStopped& stop) {
    return stop.status;
  } catch (const FileFailure& failure) {
    const std::string reason =
        failure.error_number == 0
            ? std::string("the file ends too early")
            : FileErrorMessage(failure.error_number) + " (error " +
                  std::to_string(failure.error_number) + ")";
    ShowError(console, "Cannot " + failure.operation + " " + failure.name +
                           ": " + reason + ".");
    return failure.error_number == 0 ? 1 : failure.error_number;
  } catch (const std::bad_alloc&) {
    // What was freed on the way here leaves room for the message.
    ShowError(console, "Not enough memory.");
    return ENOMEM;
  }
}

}  // namespace mapper
