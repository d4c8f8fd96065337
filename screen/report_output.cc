/*
 * Gathers the report in a 16 KiB buffer behind one shared stream and writes it out when the buffer
 * is full or the stream is flushed.
 */
#include "screen/report_output.h"

#include <streambuf>

namespace mapper {
namespace {

class ReportBuffer : public std::streambuf {
 public:
  ReportBuffer() { setp(bytes_, bytes_ + sizeof bytes_); }
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    Drain();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    // Never the end-of-file value, even after a failed write, so the stream stays good.
    return traits_type::not_eof(c);
  }

  int sync() override {
    Drain();
    return 0;
  }

 private:
  void Drain() {
    if (error_ == 0) {
      error_ = WriteStandardOutput(pbase(),
                                   static_cast<std::size_t>(pptr() - pbase()));
    }
    // Emptied after a failure too: overflow needs room for its character.
    setp(bytes_, bytes_ + sizeof bytes_);
  }

  char bytes_[1 << 14];
  int error_ = 0;
};

ReportBuffer buffer;
std::ostream output(&buffer);

}  // namespace

std::ostream& ReportOutput() { return output; }

int ReportOutputError() { return buffer.error(); }

}  // namespace mapper
