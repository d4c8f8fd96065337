#include "exporter/date_stamp.h"

#include <cstdio>

namespace mapper::exporter {

std::string FormatStamp(const std::tm& local_time) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "  %d/%d/%d   %d:%02d:%02d",
                local_time.tm_mon + 1, local_time.tm_mday,
                local_time.tm_year + 1900, local_time.tm_hour,
                local_time.tm_min, local_time.tm_sec);
  return stamp;
}

const std::string& DateTimeStamp::operator()() {
  const std::time_t now = std::time(nullptr);
  if (now != formatted_) {
    // The programs run one thread, so localtime's shared result is safe.
    stamp_ = FormatStamp(*std::localtime(&now));
    formatted_ = now;
  }
  return stamp_;
}

}  // namespace mapper::exporter
