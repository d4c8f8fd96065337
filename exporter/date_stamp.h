#pragma once

#include <ctime>
#include <string>

namespace mapper::exporter {

// "  6/14/1994   9:03:07": month, day and hour without leading zeros.
std::string FormatStamp(const std::tm& local_time);

// The comment of a new terrain or object entry: when it was found. Formats
// the clock once per second, however many entries are found in it.
class DateTimeStamp {
 public:
  const std::string& operator()();

 private:
  std::time_t formatted_ = -1;
  std::string stamp_;
};

}  // namespace mapper::exporter
