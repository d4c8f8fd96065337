#include "common/console.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "common/cp437.h"

namespace mapper {
namespace {

// A byte of a name that is not UTF-8 is kept as a glyph above the Unicode
// range and written back unchanged.
constexpr char32_t kRawByte = 0x110000;

std::uint8_t Attribute(int foreground, int background) {
  return static_cast<std::uint8_t>(((background & 7) << 4) | (foreground & 15));
}

// The console's colour numbers run blue, green, cyan, red; ANSI's red, green,
// yellow, blue.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Sgr(std::uint8_t attribute) {
  if (attribute == kNormalAttribute) return "\x1b[0m";
  const int foreground = attribute & 15;
  const int background = attribute >> 4;
  const int fg_code = (foreground < 8 ? 30 : 90) + kAnsiColour[foreground & 7];
  return "\x1b[0;" + std::to_string(fg_code) + ";" +
         std::to_string(40 + kAnsiColour[background]) + "m";
}

// Splits a name into the glyphs a UTF-8 terminal shows for it.
template <typename Visit>
void ForEachNameGlyph(std::string_view bytes, Visit visit) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x06 ? 2
                         : (lead >> 4) == 0x0E ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    char32_t code_point = length == 1   ? lead
                          : length == 2 ? lead & 0x1F
                          : length == 3 ? lead & 0x0F
                                        : lead & 0x07;
    bool valid = length != 0 && i + length <= bytes.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      valid = (next & 0xC0) == 0x80;
      code_point = (code_point << 6) | (next & 0x3F);
    }
    if (valid) {
      visit(code_point);
      i += length;
    } else {
      visit(kRawByte + lead);
      ++i;
    }
  }
}

void AppendGlyph(std::string& out, char32_t glyph) {
  if (glyph >= kRawByte) {
    out += static_cast<char>(glyph - kRawByte);
  } else {
    AppendUtf8(out, glyph);
  }
}

}  // namespace

Console::Console(std::ostream& out, int key_fd, Rendering rendering,
                 std::chrono::milliseconds refresh_interval, int terminal_width,
                 AttributeSetter set_attribute)
    : out_(out),
      key_fd_(key_fd),
      rendering_(rendering),
      refresh_interval_(refresh_interval),
      terminal_width_(static_cast<std::size_t>(terminal_width)),
      set_attribute_(std::move(set_attribute)),
      attribute_(kNormalAttribute),
      terminal_attribute_(kNormalAttribute) {}

Console::~Console() { Finish(); }

void Console::Put(char32_t glyph) {
  if (cursor_ >= row_.size()) {
    row_.resize(cursor_ + 1, Cell{U' ', kNormalAttribute});
  }
  row_[cursor_++] = Cell{glyph, attribute_};
}

void Console::Write(std::string_view cp437) {
  if (cursor_ + cp437.size() > row_.size()) {
    row_.resize(cursor_ + cp437.size(), Cell{U' ', kNormalAttribute});
  }
  for (unsigned char byte : cp437) {
    row_[cursor_++] = Cell{Cp437Glyph(byte), attribute_};
  }
  AfterWrite();
}

void Console::WriteName(std::string_view bytes) {
  ForEachNameGlyph(bytes, [this](char32_t glyph) { Put(glyph); });
  AfterWrite();
}

// A terminal sees a row that is rewritten in place at most once per refresh
// interval; rows wider than the terminal only once, complete, since a
// carriage return cannot reach back over a wrapped row.
void Console::AfterWrite() {
  if (rendering_ == Rendering::kPlain) return;
  row_changed_ = true;
  if (row_.size() > terminal_width_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_shown_ < refresh_interval_) return;
  EmitRow();
  last_shown_ = now;
}

void Console::AppendCells(std::string& out) const {
  out.reserve(out.size() + 3 * row_.size());
  for (const Cell& cell : row_) AppendGlyph(out, cell.glyph);
}

// Text in out goes to the terminal before a colour call, so that the call
// applies from this point on.
void Console::EmitAttribute(std::string& out, std::uint8_t attribute) {
  if (attribute == terminal_attribute_) return;
  if (set_attribute_) {
    out_ << out;
    out_.flush();
    out.clear();
    set_attribute_(attribute);
  } else {
    out += Sgr(attribute);
  }
  terminal_attribute_ = attribute;
}

void Console::EmitRow() {
  std::string out;
  if (row_shown_) out += '\r';
  for (const Cell& cell : row_) {
    EmitAttribute(out, cell.attribute);
    AppendGlyph(out, cell.glyph);
  }
  EmitAttribute(out, attribute_);
  out_ << out;
  out_.flush();
  row_shown_ = true;
  row_changed_ = false;
}

// Brings the screen up to the row as it now reads.
void Console::CompleteRow() {
  if (rendering_ == Rendering::kPlain) {
    std::string out;
    AppendCells(out);
    out_ << out;
  } else if (row_changed_) {
    EmitRow();
  }
}

void Console::LineEnd() {
  CompleteRow();
  if (rendering_ == Rendering::kTerminal) {
    std::string out;
    EmitAttribute(out, attribute_);
    out_ << out << '\n';
    out_.flush();
  } else {
    out_ << '\n';
  }
  row_.clear();
  cursor_ = 0;
  row_shown_ = false;
  row_changed_ = false;
}

void Console::EndOpenRow() {
  if (!row_.empty()) LineEnd();
}

void Console::MoveToColumn(int column) {
  cursor_ = column > 0 ? static_cast<std::size_t>(column - 1) : 0;
}

void Console::SetColours(int foreground, int background) {
  attribute_ = Attribute(foreground, background);
}

void Console::NormalAttribute() { attribute_ = kNormalAttribute; }

void Console::WaitForKey() {
  if (rendering_ == Rendering::kTerminal && row_changed_) EmitRow();
  out_.flush();
  ReadKey();
}

void Console::Finish() {
  if (!row_.empty()) {
    CompleteRow();
    row_.clear();
    cursor_ = 0;
  }
  if (rendering_ == Rendering::kTerminal) {
    std::string out;
    EmitAttribute(out, kNormalAttribute);
    out_ << out;
  }
  out_.flush();
}

AttributeSetter ColourSetter() {
  if (!std::getenv("NO_COLOR")) return {};
  return [](std::uint8_t) {};
}

std::size_t NameWidth(std::string_view bytes) {
  std::size_t width = 0;
  ForEachNameGlyph(bytes, [&width](char32_t) { ++width; });
  return width;
}

}  // namespace mapper
