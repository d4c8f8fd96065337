/*
 * Checks FormatStamp against exact texts for chosen times, and DateTimeStamp, which reads the real
 * clock, only against the layout.
 */
#include "exporter/date_stamp.h"

#include <gtest/gtest.h>

#include <regex>

namespace mapper::exporter {
namespace {

// Stores year and month as std::tm counts them: 1994 becomes 94 and June becomes 5, which
// FormatStamp turns back.
std::tm Time(int year, int month, int day, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return time;
}

TEST(FormatStamp, PadsOnlyMinutesAndSeconds) {
  EXPECT_EQ(FormatStamp(Time(1994, 6, 14, 9, 3, 7)), "  6/14/1994   9:03:07");
  EXPECT_EQ(FormatStamp(Time(2026, 7, 3, 0, 0, 0)), "  7/3/2026   0:00:00");
  EXPECT_EQ(FormatStamp(Time(2026, 1, 1, 10, 0, 5)), "  1/1/2026   10:00:05");
  // The longest form: 2 blanks, 10 for the date, 3 blanks and 8 for the time.
  EXPECT_EQ(FormatStamp(Time(2026, 12, 31, 23, 59, 59)).size(), 23u);
  EXPECT_EQ(FormatStamp(Time(2026, 1, 1, 1, 0, 0)).size(), 20u);
}

TEST(DateTimeStamp, ReadsTheClockInTheStampLayout) {
  const std::regex layout(R"(  \d{1,2}/\d{1,2}/\d{4}   \d{1,2}:\d\d:\d\d)");
  DateTimeStamp stamp;
  const std::string text = stamp();
  EXPECT_TRUE(std::regex_match(text, layout)) << text;
}

}  // namespace
}  // namespace mapper::exporter
