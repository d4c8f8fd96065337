#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mapper {

// Why a run ends before its end. The run shows the message on a row of its
// own after "*** ERROR: ", then each further row as it is, and ends the
// program with the status.
class Stop : public std::runtime_error {
 public:
  Stop(const std::string& message, int status)
      : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }
  // What a step on the way out adds to the report, such as a file it left.
  void AddRow(std::string row) { further_rows_.push_back(std::move(row)); }
  const std::vector<std::string>& further_rows() const { return further_rows_; }
  // A message of many words, shown wrapped at words to the console's width
  // rather than cut wherever the terminal's edge falls.
  void WrapAtWords() { wrap_at_words_ = true; }
  bool wrap_at_words() const { return wrap_at_words_; }

 private:
  int status_;
  bool wrap_at_words_ = false;
  std::vector<std::string> further_rows_;
};

// A stop of the programs' own: a bad input, a file that is not there.
class Refusal : public Stop {
 public:
  explicit Refusal(const std::string& message) : Stop(message, 1) {}
};

// A stop whose explanation the run has already shown in its own words, so
// that no error row follows it.
class ExplainedStop : public Stop {
 public:
  ExplainedStop() : Stop("", 1) {}
};

// A file operation that failed, with the system's error number as the
// status; error_number 0 means the file ended early, status 1.
class FileFailure : public Stop {
 public:
  FileFailure(std::string operation, std::string name, int error_number);

  const std::string operation;
  const std::string name;
  const int error_number;
};

}  // namespace mapper
