#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "format/cp437.h"

namespace mapper {

// Plain writes the screen as text, row by row; Terminal drives a VT terminal.
enum class Rendering { kPlain, kTerminal };

// A colour attribute of the original console: foreground in the low four
// bits, background in the high four. 7 on 0 is what it starts in; on a
// modern terminal it is the terminal's own default colours.
inline constexpr std::uint8_t kNormalAttribute = 0x07;

// Sets the colours of what a terminal shows next, for a terminal that takes
// no escape sequences for them.
using AttributeSetter = std::function<void(std::uint8_t attribute)>;

// The text console the programs talk through. Text is code page 437 and is
// shown as its glyphs; a row is kept in a buffer so that a move to a column
// followed by text overwrites, as on the original console, without clearing.
// The calls to the system are in console_posix.cc and console_windows.cc.
class Console {
 public:
  static constexpr std::chrono::milliseconds kRefreshInterval{30};

  // A terminal gets its colours as escape sequences in the text, or through
  // set_attribute where one is given.
  Console(std::ostream& out, int key_fd, Rendering rendering,
          std::chrono::milliseconds refresh_interval = kRefreshInterval,
          int terminal_width = 80, AttributeSetter set_attribute = {});
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // A key_fd for a console that never waits for a key.
  static constexpr int kNoKeys = -1;

  // Renders on standard output, plain unless it is a terminal. Keys come
  // from standard input only where standard output is a terminal: a report
  // piped into a pager or a file asks nobody for a key, and a key read then
  // would be the pager's.
  static Console ForStandardStreams();

  void Write(std::string_view cp437);
  // Names are shown as the bytes the user typed: UTF-8 where they are.
  void WriteName(std::string_view bytes);
  void LineEnd();
  // Line end unless the current row is still empty.
  void EndOpenRow();
  void MoveToColumn(int column);  // 1-based
  void SetColours(int foreground, int background);
  void NormalAttribute();
  // Returns when a key is pressed, or at once when there is no more input
  // or no keys are read (kNoKeys).
  void WaitForKey();
  // Shows the open row and leaves the terminal in its normal attribute.
  void Finish();

 private:
  // Takes one key from key_fd_; returns at once at the end of input.
  void ReadKey();
  // Blank columns in the normal attribute up to end, where the row is shorter.
  void ExtendRow(std::size_t end);
  void ClearRow();
  void PutNameGlyph(const Utf8Glyph& glyph);
  const Utf8Glyph& GlyphAt(std::size_t column) const;
  void AfterWrite();
  void EmitRow();
  void EmitAttribute(std::string& out, std::uint8_t attribute);
  void AppendCells(std::string& out) const;
  void CompleteRow();

  std::ostream& out_;
  int key_fd_;
  Rendering rendering_;
  std::chrono::milliseconds refresh_interval_;
  std::size_t terminal_width_;
  AttributeSetter set_attribute_;

  // The open row, by column: its code page 437 bytes, encoded only when the
  // row is shown, and their attributes. A column a name was written to shows
  // the name's glyph from name_glyphs_ instead; that list reaches no further
  // than the last such column, and an empty glyph in it means none.
  std::string codes_;
  std::vector<std::uint8_t> attributes_;
  std::vector<Utf8Glyph> name_glyphs_;
  std::string text_;  // what goes to out_ next, kept for its capacity
  std::size_t cursor_ = 0;
  std::uint8_t attribute_;
  // Terminal only: what the terminal shows of the open row.
  std::uint8_t terminal_attribute_;
  bool row_shown_ = false;
  bool row_changed_ = false;
  std::chrono::steady_clock::time_point last_shown_{};
};

// Where NO_COLOR is set, whatever its value, a setter that sets no colour;
// else none, and colours go as escape sequences.
AttributeSetter ColourSetter();

// How many screen columns a name takes when shown with WriteName.
std::size_t NameWidth(std::string_view bytes);

}  // namespace mapper
