/*
 * Checks the console by the bytes that reach its stream. A test draws into a string stream, ends
 * the console's life so that its open row is out, and then compares the text. Terminal output is
 * either compared byte for byte or replayed through ScreenOf, a small terminal model, and held
 * against the plain transcript of the same drawing. The code page 437 helpers are also checked
 * directly, and the key test puts a pipe in place of a keyboard.
 */
#include "screen/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "format/cp437.h"

namespace mapper {
namespace {

using std::chrono::milliseconds;

// Drives a console through the kind of output the programs produce: rows
// rewritten in place, a coloured banner, a map row placed by column moves.
void WriteSampleScreen(Console& console) {
  console.SetColours(15, 3);
  console.Write("  banner  ");
  console.SetColours(7, 0);
  console.LineEnd();
  console.LineEnd();
  console.Write("Reading Terrain data, Object data, Vehicle data OK. ");
  console.MoveToColumn(1);
  // At 55 characters this covers all 52 of the text before it, so nothing of the old row shows.
  console.Write("Translation table file T not found. Creating a new one.");
  console.LineEnd();
  console.Write("Looking for new types");
  for (int i = 0; i < 5; ++i) console.Write(".");
  // These texts are shorter than the 26 characters already in the row, and nothing is cleared: the
  // row ends as "Adding entries: 300es.....", with the tail of "types" and the five dots.
  for (int count = 1; count <= 300; ++count) {
    console.MoveToColumn(1);
    console.Write("Adding entries: " + std::to_string(count));
  }
  console.LineEnd();
  console.Write("         0  ");
  for (int column = 0; column < 20; ++column) {
    // The row holds 12 characters so far, so the first move, to column 14, leaves column 13 to be
    // padded. Each later move goes to the column the cursor has already reached.
    console.MoveToColumn(column + 14);
    console.Write(std::string(1, static_cast<char>(0x80 + column)));
  }
  console.LineEnd();
  console.Write("open row");
}

// The console is destroyed before the stream is read, because a row without a line end is written
// out only then.
std::string Plain(const std::function<void(Console&)>& draw) {
  std::ostringstream out;
  {
    Console console(out, -1, Rendering::kPlain);
    draw(console);
  }
  return out.str();
}

// What a VT terminal shows for the output: CR, LF (as the terminal driver
// turns it into CR LF), SGR sequences; one cell per code point.
std::string ScreenOf(const std::string& output) {
  std::vector<std::vector<std::string>> rows(1);
  std::size_t column = 0;
  for (std::size_t i = 0; i < output.size();) {
    const char byte = output[i];
    if (byte == '\r') {
      column = 0;
      ++i;
    } else if (byte == '\n') {
      rows.emplace_back();
      column = 0;
      ++i;
    } else if (byte == '\x1b') {
      // A colour sequence takes no cell: reading goes on just after the m that closes it.
      i = output.find('m', i) + 1;
    } else {
      std::size_t length = 1;
      // UTF-8 continuation bytes have 10 as their top bits, so they join the cell of the byte
      // before them; C3 A4 is one cell.
      while (i + length < output.size() &&
             (static_cast<unsigned char>(output[i + length]) & 0xC0) == 0x80) {
        ++length;
      }
      auto& row = rows.back();
      // The row only grows. After a carriage return, text replaces cell by cell and what lies
      // beyond it stays.
      if (row.size() <= column) row.resize(column + 1, " ");
      row[column++] = output.substr(i, length);
      i += length;
    }
  }
  std::string screen;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) screen += '\n';
    for (const std::string& cell : rows[r]) screen += cell;
  }
  return screen;
}

TEST(ConsolePlain, OverwritesWithoutClearingAndPadsPastTheRowEnd) {
  const std::string screen = Plain([](Console& console) {
    console.Write("long earlier text");
    console.MoveToColumn(1);
    console.Write("short");
    console.MoveToColumn(22);
    console.Write("x");
    console.LineEnd();
  });
  // The first text is 17 characters long and keeps its last 12; columns 18 to 21 are padded with
  // blanks before the x in column 22.
  EXPECT_EQ(screen, "shortearlier text    x\n");
}

TEST(ConsolePlain, WritesTheOpenRowAtTheEndWithoutALineEnd) {
  EXPECT_EQ(Plain([](Console& console) { console.Write("open"); }), "open");
}

TEST(ConsolePlain, EndOpenRowLeavesAnEmptyRowAlone) {
  const std::string screen = Plain([](Console& console) {
    // Both this call on the untouched first row and the last one, just after a line end, must add
    // nothing.
    console.EndOpenRow();
    console.Write("text");
    console.EndOpenRow();
    console.EndOpenRow();
  });
  EXPECT_EQ(screen, "text\n");
}

TEST(ConsolePlain, ShowsCodePage437BytesAsTheirGlyphs) {
  const std::string screen = Plain([](Console& console) {
    // The length is given because the text starts with a zero byte, which would otherwise end it.
    console.Write(std::string("\x00\x01\x1B\x7F\xB3\xDA\xFF\x1A", 8));
  });
  EXPECT_EQ(screen, " ☺←⌂│┌\u00A0→");
}

// Rows are converted eight cells at a time where all eight are plain ASCII;
// every byte, at every place in a word, must still come out as its glyph.
TEST(ConsolePlain, ShowsEveryByteAsItsGlyphWhereverItFallsInARow) {
  std::string row = "ASCII before and after: ";
  for (int byte = 0; byte < 256; ++byte) row += static_cast<char>(byte);
  row += " and ASCII after all bytes.";
  // Up to seven dashes in front bring each byte to all eight places of a word.
  for (std::size_t shift = 0; shift < 8; ++shift) {
    const std::string shifted = std::string(shift, '-') + row;
    const std::string screen =
        Plain([&](Console& console) { console.Write(shifted); });
    EXPECT_EQ(screen, Cp437ToUtf8(shifted)) << shift;
  }
}

TEST(Cp437, AllPrintableAsciiTellsEveryByteAtEveryPlace) {
  // Whichever byte is replaced, the other seven stay printable and still include both ends of the
  // range, 0x20 and 0x7E, so the replaced one alone decides the answer.
  constexpr std::uint64_t kPlain = 0x2041'7E20'7A30'5B7E;  // " A~ z0[~"
  for (std::uint64_t byte = 0; byte < 256; ++byte) {
    for (int shift = 0; shift < 64; shift += 8) {
      const std::uint64_t word =
          (kPlain & ~(std::uint64_t{0xFF} << shift)) | (byte << shift);
      EXPECT_EQ(AllPrintableAscii(word), byte >= 0x20 && byte <= 0x7E)
          << std::hex << word;
    }
  }
}

TEST(ConsolePlain, NeverPassesAControlByteOfTheTextThrough) {
  for (int byte = 0; byte < 256; ++byte) {
    // The first byte is enough: in UTF-8 a byte below 0x80 is a whole character and never part of
    // a longer one.
    const auto first = static_cast<unsigned char>(kCp437Utf8[byte].bytes[0]);
    EXPECT_TRUE(first >= 0x20 && first != 0x7F) << byte;
  }
  const std::string screen =
      Plain([](Console& console) { console.Write("\x1b[2J\r\n\t\a"); });
  EXPECT_EQ(screen, "←[2J♪◙○•");
}

TEST(ConsolePlain, ShowsNamesAsTheBytesTyped) {
  const std::string screen = Plain([](Console& console) {
    console.WriteName("Karte_\xC3\xA4.DAT \xFF");
    // The ä is two bytes but one column, and the lone FF is one column as well, so the name fills
    // 13 and the mark lands right behind it.
    console.MoveToColumn(14);
    console.Write("!");
  });
  EXPECT_EQ(screen, "Karte_\xC3\xA4.DAT \xFF!");
  EXPECT_EQ(NameWidth("Karte_\xC3\xA4.DAT"), 11u);
  // A stray byte and a lead byte with nothing after it count as one column each.
  EXPECT_EQ(NameWidth("\xFF\xC3"), 2u);
}

TEST(ConsolePlain, ShowsNoColours) {
  const std::string screen = Plain([](Console& console) {
    console.SetColours(15, 1);
    console.Write("title");
    console.NormalAttribute();
    console.LineEnd();
  });
  EXPECT_EQ(screen, "title\n");
}

TEST(ConsoleTerminal, EndsOnTheScreenThePlainTranscriptShows) {
  // The interval only changes how often a row is redrawn on the way; the final screen must be the
  // same.
  for (const milliseconds refresh : {milliseconds(0), milliseconds(30)}) {
    std::ostringstream out;
    {
      Console console(out, -1, Rendering::kTerminal, refresh);
      WriteSampleScreen(console);
    }
    EXPECT_EQ(ScreenOf(out.str()), Plain(WriteSampleScreen))
        << "refresh every " << refresh.count() << " ms";
  }
}

TEST(ConsoleTerminal, CoalescesRewritesOfARow) {
  std::ostringstream out;
  {
    // Ten seconds is longer than the drawing takes, so no refresh falls due by time alone.
    Console console(out, -1, Rendering::kTerminal, milliseconds(10000));
    WriteSampleScreen(console);
  }
  // Each row once, plus its colour changes: far less than the 300 rewrites.
  EXPECT_LT(out.str().size(), Plain(WriteSampleScreen).size() + 200);
}

TEST(ConsoleTerminal, ColoursTheBannerAndReturnsToTheNormalAttribute) {
  std::ostringstream out;
  {
    Console console(out, -1, Rendering::kTerminal, milliseconds(10000));
    console.SetColours(15, 11);
    console.Write("title");
    console.SetColours(7, 0);
    console.LineEnd();
  }
  // Background 11 is shown as 3, its low three bits, which is cyan and 46 in a sequence;
  // foreground 15 is 97. The normal attribute is back before the line feed.
  EXPECT_EQ(out.str(), "\x1b[0;97;46mtitle\x1b[0m\n");
}

TEST(ConsoleTerminal, GivesColoursThroughTheSetterAtTheirPlaceInTheText) {
  std::ostringstream out;
  {
    // The setter marks its calls in the same stream as the text.
    Console console(out, -1, Rendering::kTerminal, milliseconds(10000), 80,
                    [&out](std::uint8_t attribute) {
                      out << '<' << std::hex << int{attribute} << '>';
                    });
    console.SetColours(15, 11);
    console.Write("title");
    console.SetColours(7, 0);
    console.LineEnd();
    console.Write("text");
  }
  // 3f is background 3 above foreground 15. The order shows that text is in the stream before the
  // setter is called for what follows, and that text in an unchanged attribute brings no further
  // call.
  EXPECT_EQ(out.str(), "<3f>title<7>\ntext");
}

TEST(ConsoleKeys, WaitTakesOneKey) {
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(write(keys[1], "ab", 2), 2);
  std::ostringstream out;
  Console console(out, keys[0], Rendering::kPlain);
  // A pipe is no terminal, so ReadKey asks for a single byte. Had it taken both, the read below
  // would block, as the write end is still open.
  console.WaitForKey();
  char rest;
  EXPECT_EQ(read(keys[0], &rest, 1), 1);
  EXPECT_EQ(rest, 'b') << "only one key is taken";
  close(keys[0]);
  close(keys[1]);
}

}  // namespace
}  // namespace mapper
