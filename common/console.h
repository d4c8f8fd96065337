#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace mapper {

// Plain writes the screen as text, row by row; Terminal drives a VT terminal.
enum class Rendering { kPlain, kTerminal };

// The text console both programs talk through. Text is code page 437 and is
// shown as its glyphs; a row is kept in a buffer so that a move to a column
// followed by text overwrites, as on the original console, without clearing.
class Console {
 public:
  static constexpr std::chrono::milliseconds kRefreshInterval{30};

  Console(std::ostream& out, int key_fd, Rendering rendering,
          std::chrono::milliseconds refresh_interval = kRefreshInterval,
          int terminal_width = 80);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Renders on standard output, plain unless it is a terminal; keys come
  // from standard input.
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
  // Returns when a key is pressed or at once when there is no more input.
  void WaitForKey();
  // Shows the open row and leaves the terminal in its normal attribute.
  void Finish();

 private:
  struct Cell {
    char32_t glyph;
    std::uint8_t attribute;
  };

  void Put(char32_t glyph);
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

  std::vector<Cell> row_;
  std::size_t cursor_ = 0;
  std::uint8_t attribute_;
  // Terminal only: what the terminal shows of the open row.
  std::uint8_t terminal_attribute_;
  bool row_shown_ = false;
  bool row_changed_ = false;
  std::chrono::steady_clock::time_point last_shown_{};
};

// How many screen columns a name takes when shown with WriteName.
std::size_t NameWidth(std::string_view bytes);

}  // namespace mapper
