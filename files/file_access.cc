/*
 * Builds file helpers on the calls each system supplies: naming a file beside another, checking
 * beforehand that a file can be replaced, and reading or comparing contents. The checks report by
 * throwing, while FileHolds turns a failed open into a plain false. Reading relies on
 * SystemFile::ReadAt, whose short count marks the end of the file.
 */
#include "files/file_access.h"

#include <optional>
#include <utility>

#include "base/stop.h"

namespace mapper {
namespace {

// The longest name of a file within its directory on the usual file
// systems, in bytes (UTF-16 units on Windows, never more than bytes).
constexpr std::size_t kLongestName = 255;

bool ContinuesCharacter(char byte) {
  // In UTF-8, the bytes after a character's first have the top bits 10.
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

SystemFile::SystemFile(NativeHandle native, std::string shown_name,
                       std::string path)
    : native_(std::move(native)),
      shown_name_(std::move(shown_name)),
      path_(std::move(path)) {}

std::string SiblingName(const std::string& target, std::string_view separators,
                        std::string_view tail) {
  const std::size_t slash = target.find_last_of(separators);
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::size_t length = target.size() - start;
  // With a six-byte tail 247 bytes remain, and 1 + 247 + 1 + 6 is 255. The tail must stay within
  // 253 bytes, or this unsigned subtraction wraps.
  const std::size_t room = kLongestName - 2 - tail.size();
  if (length > room) {
    // A character is kept whole or not at all.
    length = room;
    while (length > 0 && ContinuesCharacter(target[start + length])) --length;
  }
  return target.substr(0, start) + "." + target.substr(start, length) + "." +
         std::string(tail);
}

void CheckReplaceable(const std::string& name) {
  if (IsLinkToNothing(name)) {
    throw Refusal{name +
                  " is a symbolic link to a file that does not exist; it is "
                  "left as it is, and nothing is written."};
  }
  // KindOf follows links and would call a dangling one absent, which passes here; hence the link
  // check comes first.
  if (KindOf(name) != FileKind::kRegular) return;
  CheckWritable(name, "create");
  // A link may point into another folder, and that folder is the one that must take the new file.
  const std::string target = ReplacementTarget(name);
  if (!DirectoryTakesNewFiles(target)) {
    throw Refusal{name + " may be written but not replaced: its folder " +
                  FolderOf(target) + " takes no new file. Nothing is written."};
  }
  if (!MayReplaceInFolder(target)) {
    throw Refusal{name +
                  " may be written but not replaced: it belongs to another "
                  "user in a shared folder where only a file's owner may "
                  "replace it. Nothing is written."};
  }
}

std::string NameIn(const std::string& folder, std::string_view name) {
  if (folder == ".") return std::string(name);
  std::string joined = folder;
  joined += '/';
  joined += name;
  return joined;
}

void CheckFilePresent(const std::string& name) {
  OpenPresentFile(name).Close();
}

SystemFile OpenPresentFile(const std::string& name) {
  // Outside the try, so that a failure to look reaches the caller as itself, not as "not found".
  if (KindOf(name) == FileKind::kRegular) {
    try {
      return SystemFile(name, SystemFile::Access::kRead);
    } catch (const Stop&) {
    }
  }
  throw Refusal("File " + name + " was not found in current directory.");
}

std::string ReadFileContents(SystemFile file) {
  std::string contents;
  char buffer[65536];
  for (;;) {
    const std::size_t got = file.ReadAt(contents.size(), buffer, sizeof buffer);
    contents.append(buffer, got);
    // A file of exactly 65536 bytes takes a second read, which gets 0 and ends the loop.
    if (got < sizeof buffer) return contents;
  }
}

bool FileHolds(const std::string& name, std::string_view bytes) {
  std::optional<SystemFile> file;
  try {
    file.emplace(name, SystemFile::Access::kRead);
  } catch (const Stop&) {
    return false;
  }
  // A byte more than given, which a longer file has: one read answers.
  std::string held(bytes.size() + 1, '\0');
  // Cut to what was read, so that a shorter file differs in length. A failed read is thrown,
  // unlike a failed open.
  held.resize(file->ReadAt(0, held.data(), held.size()));
  return held == bytes;
}

}  // namespace mapper
