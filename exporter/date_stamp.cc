#include "exporter/date_stamp.h"

#include <cstdio>

namespace mapper {

std::string FormatStamp(const std::tm& local_time) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "  %d/%d/%d   %d:%02d:%02d",
                local_time.tm_mon + 1, local_time.tm_mday,
                local_time.tm_year + 1900, local_time.tm_hour,
                local_time.tm_min, local_time.tm_sec);
  return stamp;
}

std::string DateTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local_time{};
  localtime_r(&now, &local_time);
  return FormatStamp(local_time);
}

}  // namespace mapper
