#include "screen/console.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "format/cp437.h"

namespace mapper {
namespace {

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

// Splits a name into the glyphs a UTF-8 terminal shows for it; a byte that
// is not UTF-8 is kept as a glyph of its own and written back unchanged.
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
      visit(EncodeUtf8(code_point));
      i += length;
    } else {
      visit(Utf8Glyph{{static_cast<char>(lead)}, 1});
      ++i;
    }
  }
}

void AppendGlyph(std::string& out, const Utf8Glyph& glyph) {
  out.append(glyph.bytes, glyph.size);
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

void Console::ExtendRow(std::size_t end) {
  if (end <= codes_.size()) return;
  codes_.resize(end, ' ');
  attributes_.resize(end, kNormalAttribute);
}

void Console::ClearRow() {
  codes_.clear();
  attributes_.clear();
  name_glyphs_.clear();
  cursor_ = 0;
}

const Utf8Glyph& Console::GlyphAt(std::size_t column) const {
  if (column < name_glyphs_.size() && name_glyphs_[column].size != 0) {
    return name_glyphs_[column];
  }
  return kCp437Utf8[static_cast<unsigned char>(codes_[column])];
}

void Console::PutNameGlyph(const Utf8Glyph& glyph) {
  ExtendRow(cursor_ + 1);
  if (cursor_ >= name_glyphs_.size()) name_glyphs_.resize(cursor_ + 1);
  name_glyphs_[cursor_] = glyph;
  attributes_[cursor_] = attribute_;
  ++cursor_;
}

void Console::Write(std::string_view cp437) {
  const std::size_t end = cursor_ + cp437.size();
  if (cursor_ == codes_.size()) {
    // Most text goes to the row's end: no blanks to write over first.
    codes_ += cp437;
    attributes_.resize(end, attribute_);
  } else {
    ExtendRow(end);
    codes_.replace(cursor_, cp437.size(), cp437);
    std::fill(attributes_.begin() + cursor_, attributes_.begin() + end,
              attribute_);
  }
  // Text written over a name's glyphs takes their place.
  if (cursor_ < name_glyphs_.size()) {
    std::fill(name_glyphs_.begin() + cursor_,
              name_glyphs_.begin() + std::min(end, name_glyphs_.size()),
              Utf8Glyph{});
  }
  cursor_ = end;
  AfterWrite();
}

void Console::WriteName(std::string_view bytes) {
  ForEachNameGlyph(bytes,
                   [this](const Utf8Glyph& glyph) { PutNameGlyph(glyph); });
  AfterWrite();
}

// A terminal sees a row that is rewritten in place at most once per refresh
// interval; rows wider than the terminal only once, complete, since a
// carriage return cannot reach back over a wrapped row.
void Console::AfterWrite() {
  if (rendering_ == Rendering::kPlain) return;
  row_changed_ = true;
  if (codes_.size() > terminal_width_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_shown_ < refresh_interval_) return;
  EmitRow();
  last_shown_ = now;
}

// Every glyph is copied with all its four bytes, and the end moves on by
// its size: no call per cell.
void Console::AppendCells(std::string& out) const {
  const std::size_t start = out.size();
  out.resize(start + sizeof(Utf8Glyph::bytes) * codes_.size());
  char* end = out.data() + start;
  const auto append = [&end](const Utf8Glyph& glyph) {
    std::memcpy(end, glyph.bytes, sizeof glyph.bytes);
    end += glyph.size;
  };
  // Only the columns as far as the last name's glyph need a look for one.
  std::size_t column = 0;
  for (; column < name_glyphs_.size(); ++column) append(GlyphAt(column));
  // From a copy of the view: the glyphs written through a char pointer would
  // otherwise make the compiler read the row's size and data again each time.
  const std::string_view codes = std::string_view(codes_).substr(column);
  std::size_t next = 0;
  // Most of a row is printable ASCII, the same bytes in both encodings:
  // eight cells at a time where all eight are.
  for (; next + 8 <= codes.size(); next += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, codes.data() + next, 8);
    if (!AllPrintableAscii(eight)) {
      for (unsigned char code : codes.substr(next, 8)) append(kCp437Utf8[code]);
      continue;
    }
    std::memcpy(end, &eight, 8);
    end += 8;
  }
  for (unsigned char code : codes.substr(next)) append(kCp437Utf8[code]);
  out.resize(static_cast<std::size_t>(end - out.data()));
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
  std::string& out = text_;
  out.clear();
  if (row_shown_) out += '\r';
  for (std::size_t column = 0; column < codes_.size(); ++column) {
    EmitAttribute(out, attributes_[column]);
    AppendGlyph(out, GlyphAt(column));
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
    text_.clear();
    AppendCells(text_);
    out_ << text_;
  } else if (row_changed_) {
    EmitRow();
  }
}

void Console::LineEnd() {
  if (rendering_ == Rendering::kTerminal) {
    CompleteRow();
    text_.clear();
    EmitAttribute(text_, attribute_);
    text_ += '\n';
    out_ << text_;
    out_.flush();
  } else {
    // The row and its line end in one piece, straight to the stream's
    // buffer: no formatting to pass through, and the report's buffer keeps
    // any failure itself.
    text_.clear();
    AppendCells(text_);
    text_ += '\n';
    out_.rdbuf()->sputn(text_.data(),
                        static_cast<std::streamsize>(text_.size()));
  }
  ClearRow();
  row_shown_ = false;
  row_changed_ = false;
}

void Console::EndOpenRow() {
  if (!codes_.empty()) LineEnd();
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
  if (key_fd_ != kNoKeys) ReadKey();
}

void Console::Finish() {
  if (!codes_.empty()) {
    CompleteRow();
    ClearRow();
  }
  if (rendering_ == Rendering::kTerminal) {
    text_.clear();
    EmitAttribute(text_, kNormalAttribute);
    out_ << text_;
  }
  out_.flush();
}

AttributeSetter ColourSetter() {
  if (!std::getenv("NO_COLOR")) return {};
  return [](std::uint8_t) {};
}

std::size_t NameWidth(std::string_view bytes) {
  std::size_t width = 0;
  ForEachNameGlyph(bytes, [&width](const Utf8Glyph&) { ++width; });
  return width;
}

}  // namespace mapper
