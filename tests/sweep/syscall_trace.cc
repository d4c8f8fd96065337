/*
 * Turns the text of an strace log into records and answers questions about them. ParseTrace reads
 * the log line by line and has SplitArguments cut each call's argument list, keeping the pieces as
 * strace wrote them. The questions decode those pieces only when asked: DescriptorOf reads a
 * number and path, Unquoted reads a string, and NamesOf joins the two into absolute names. The two
 * tables of call names decide which reading applies. Nothing is kept between calls, so ordinals
 * are right only if the whole trace is parsed at once.
 */
#include "tests/sweep/syscall_trace.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

namespace mapper::testing {
namespace {

// Calls whose quoted arguments are names of files.
const std::set<std::string, std::less<>> kNameCalls = {
    "open",       "openat",     "openat2",    "creat",    "stat",
    "lstat",      "newfstatat", "statx",      "access",   "faccessat",
    "faccessat2", "readlink",   "readlinkat", "rename",   "renameat",
    "renameat2",  "link",       "linkat",     "symlink",  "symlinkat",
    "unlink",     "unlinkat",   "chmod",      "fchmodat", "chown",
    "lchown",     "fchownat",   "truncate",   "mkdir",    "mkdirat",
    "rmdir",      "utimensat"};

// Calls on a descriptor, which strace -y shows with the file's path.
const std::set<std::string, std::less<>> kDescriptorCalls = {
    "read",      "pread64",   "readv",           "preadv",  "preadv2",
    "write",     "pwrite64",  "writev",          "pwritev", "pwritev2",
    "fsync",     "fdatasync", "sync_file_range", "fstat",   "fchmod",
    "fchown",    "close",     "flock",           "fcntl",   "ftruncate",
    "fallocate", "lseek",     "copy_file_range", "sendfile"};

// The prefixes take in writev, pwrite64, pwritev and pwritev2 besides write itself.
bool IsWrite(std::string_view name) {
  return name.starts_with("write") || name.starts_with("pwrite");
}

// Splits "a, {b, c}, "d, e"" at its top-level commas; returns where the
// argument list ends (its closing parenthesis, or the line's end).
std::size_t SplitArguments(std::string_view text, std::size_t start,
                           std::vector<std::string>& arguments) {
  // Counts the brackets open at this point, so that the comma in {st_mode=S_IFREG|0644,
  // st_size=722} does not split the structure.
  int depth = 0;
  bool quoted = false;
  std::string current;
  std::size_t i = start;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      current += c;
      // The character after a backslash is copied with it, so an escaped quote does not end the
      // string.
      if (c == '\\' && i + 1 < text.size()) {
        current += text[++i];
      } else if (c == '"') {
        quoted = false;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
    } else if (c == '(' || c == '{' || c == '[') {
      ++depth;
    } else if (c == '<' && !current.empty() &&
               (std::isalnum(static_cast<unsigned char>(current.back())) ||
                current.back() == '_')) {
      // A path strace -y adds after a descriptor: up to its '>'.
      const std::size_t end = text.find('>', i);
      // The path is copied whole, so brackets, commas and spaces in it count for nothing:
      // 1<pipe:[4242]> and 3</a/#12 (deleted)> each stay one argument.
      const std::size_t stop =
          end == std::string_view::npos ? text.size() : end + 1;
      current += text.substr(i, stop - i);
      i = stop - 1;
      continue;
    } else if (c == ')' || c == '}' || c == ']') {
      // At depth 0 this bracket closes the call itself; it is not copied, and i stays on it for
      // the return value.
      if (depth == 0) break;
      --depth;
    } else if (c == ',' && depth == 0) {
      arguments.push_back(current);
      current.clear();
      continue;
    } else if (c == ' ' && current.empty()) {
      // Drops the blank after a comma; blanks further inside an argument are kept.
      continue;
    }
    current += c;
  }
  // An unfinished call (killed inside it) shows " <unfinished ...>".
  const std::size_t unfinished = current.find(" <unfinished");
  if (unfinished != std::string::npos) current.resize(unfinished);
  if (!current.empty()) arguments.push_back(current);
  return i;
}

// The text of a quoted argument with strace's escapes undone; nullopt for
// any other argument.
std::optional<std::string> Unquoted(const std::string& argument) {
  // Stops at the closing quote, so the dots strace puts after a shortened string, as in "TZif"...,
  // are left out of the text.
  if (argument.size() < 2 || argument.front() != '"') return std::nullopt;
  std::string text;
  for (std::size_t i = 1; i < argument.size() && argument[i] != '"'; ++i) {
    if (argument[i] != '\\' || i + 1 >= argument.size()) {
      text += argument[i];
      continue;
    }
    const char escaped = argument[++i];
    // For \x41 the two digits give 'A', and i moves to the last digit for the loop to step past.
    if (escaped == 'x' && i + 2 < argument.size()) {
      text +=
          static_cast<char>(std::stoi(argument.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      const std::string_view from = "ntr", to = "\n\t\r";
      const std::size_t at = from.find(escaped);
      // Characters other than n, t and r stand for themselves, which undoes \" and \\.
      text += at == std::string_view::npos ? escaped : to[at];
    }
  }
  return text;
}

// For a descriptor shown as "3</dir/file>" or "AT_FDCWD</dir>": the number
// (-100 for AT_FDCWD) and the path.
struct Descriptor {
  int number;
  std::string path;
};

std::optional<Descriptor> DescriptorOf(const std::string& argument) {
  const std::size_t open = argument.find('<');
  // A quoted string with '<' in it is refused here, since it ends in a quote or dots and not in
  // '>'.
  if (open == std::string::npos || argument.back() != '>') return std::nullopt;
  const std::string head = argument.substr(0, open);
  const std::string path =
      argument.substr(open + 1, argument.size() - open - 2);
  if (head == "AT_FDCWD") return Descriptor{-100, path};
  // The head must be all digits before std::stoi sees it, as stoi throws on text that has no
  // number.
  if (head.empty() || !std::all_of(head.begin(), head.end(), ::isdigit)) {
    return std::nullopt;
  }
  return Descriptor{std::stoi(head), path};
}

// The added slash keeps /tmp/scratch2 out of /tmp/scratch. The directory must come without a
// trailing slash, or no path below it would match.
bool Inside(const std::string& path, const std::string& directory) {
  return path == directory || path.starts_with(directory + "/");
}

// The names a call's quoted arguments give, each made absolute against the
// descriptor before it or the working directory.
std::vector<std::string> NamesOf(const TracedCall& call,
                                 const std::string& directory) {
  std::vector<std::string> names;
  if (!kNameCalls.contains(call.name)) return names;
  std::string base = directory;
  for (const std::string& argument : call.arguments) {
    if (const auto descriptor = DescriptorOf(argument)) {
      // Holds for the next name only: renameat(4</a>, "x", 5</b>, "y") gives /a/x and /b/y.
      base = descriptor->path;
      continue;
    }
    const auto name = Unquoted(argument);
    if (!name) continue;
    // "" with AT_EMPTY_PATH: the descriptor's own file.
    names.push_back(name->empty()          ? base
                    : name->front() == '/' ? *name
                                           : base + "/" + *name);
    // A later name without a descriptor of its own is relative to the working directory again.
    base = directory;
    // readlink's second string is the link's text, not a name.
    if (call.name.starts_with("readlink")) break;
  }
  return names;
}

}  // namespace

std::string FileCallNames() {
  // Merging into a set sorts the names and drops duplicates, and the list has no comma at its end.
  std::set<std::string, std::less<>> names = kNameCalls;
  names.insert(kDescriptorCalls.begin(), kDescriptorCalls.end());
  std::string list;
  for (const std::string& name : names) {
    if (!list.empty()) list += ',';
    list += name;
  }
  return list;
}

std::vector<TracedCall> ParseTrace(const std::string& trace) {
  std::vector<TracedCall> calls;
  std::map<std::string, int> seen;
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t open = line.find('(');
    // Without the test for 0, a line starting with a parenthesis would pass the check below with
    // an empty name.
    if (open == 0 || open == std::string::npos) continue;
    const std::string name = line.substr(0, open);
    // A blank fails this check, so a line with a process number before the call is skipped as
    // well.
    if (!std::all_of(name.begin(), name.end(), [](unsigned char c) {
          return std::islower(c) || std::isdigit(c) || c == '_';
        })) {
      continue;  // "+++ exited ..." and the like
    }
    TracedCall call;
    call.name = name;
    // Counted only once the line is known to be a call; a new name starts at 0 in the map, so its
    // first call gets 1.
    call.ordinal = ++seen[name];
    const std::size_t end = SplitArguments(line, open + 1, call.arguments);
    // Searched from the end of the arguments, so that the same text inside a quoted string does
    // not count.
    call.injected = line.find("(INJECTED)", end) != std::string::npos;
    call.line = line;
    calls.push_back(std::move(call));
  }
  return calls;
}

std::optional<TracedCall> FindCall(const std::vector<TracedCall>& calls,
                                   const std::string& name, int ordinal) {
  for (const TracedCall& call : calls) {
    // ParseTrace gives each pair of name and ordinal once, so the first match is the only one in
    // its result.
    if (call.name == name && call.ordinal == ordinal) return call;
  }
  return std::nullopt;
}

bool TouchesOwnFiles(const TracedCall& call, const std::string& directory) {
  if (kDescriptorCalls.contains(call.name) && !call.arguments.empty()) {
    const auto descriptor = DescriptorOf(call.arguments.front());
    // Without a path after the number, nothing shows which file is meant, and the call is not
    // claimed.
    if (!descriptor) return false;
    // Decided by number before the path is looked at, since standard output may be a pipe or a
    // terminal outside the directory.
    if (IsWrite(call.name) &&
        (descriptor->number == 1 || descriptor->number == 2)) {
      return true;
    }
    return Inside(descriptor->path, directory);
  }
  // Calls in neither table give no names here and so count as foreign; one name inside is enough
  // for the others.
  const std::vector<std::string> names = NamesOf(call, directory);
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    return Inside(name, directory);
  });
}

bool WritesReport(const TracedCall& call) {
  if (!IsWrite(call.name) || call.arguments.empty()) return false;
  const auto descriptor = DescriptorOf(call.arguments.front());
  return descriptor && descriptor->number == 1;
}

bool CreatesFile(const TracedCall& call) {
  // Opening counts only with a flag that creates. The flags are searched for as text, so those
  // inside openat2's structure are found too. The call's result is not looked at.
  if (call.name.starts_with("open") || call.name == "creat") {
    return call.name == "creat" ||
           std::any_of(call.arguments.begin(), call.arguments.end(),
                       [](const std::string& argument) {
                         return argument.find("O_CREAT") != std::string::npos ||
                                argument.find("O_TMPFILE") != std::string::npos;
                       });
  }
  // Each prefix also covers the "at" form; "symlink" needs its own test because it does not begin
  // with "link".
  return call.name.starts_with("rename") || call.name.starts_with("link") ||
         call.name.starts_with("symlink") || call.name.starts_with("mkdir");
}

std::string RemovedName(const TracedCall& call) {
  if (!call.name.starts_with("unlink")) return "";
  for (const std::string& argument : call.arguments) {
    if (const auto name = Unquoted(argument)) {
      // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is returned.
      return name->substr(name->rfind('/') + 1);
    }
  }
  return "";
}

std::vector<std::string> RenamedUnflushed(const std::vector<TracedCall>& calls,
                                          const std::string& directory) {
  // Keys are paths as descriptors show them. They meet the names from NamesOf only as equal
  // strings, so the directory must be spelled as strace spells it.
  std::map<std::string, bool> flushed;  // by path, once written
  std::vector<std::string> names;
  for (const TracedCall& call : calls) {
    const auto descriptor = call.arguments.empty()
                                ? std::nullopt
                                : DescriptorOf(call.arguments.front());
    // Any later write sets the file back to unflushed: write, fsync, write, rename is reported.
    if (descriptor && (IsWrite(call.name) || call.name == "ftruncate")) {
      flushed[descriptor->path] = false;
    } else if (descriptor &&
               (call.name == "fsync" || call.name == "fdatasync")) {
      flushed[descriptor->path] = true;
    } else if (call.name.starts_with("rename") ||
               call.name.starts_with("link")) {
      const std::vector<std::string> moved = NamesOf(call, directory);
      // A call cut off before its second string has no target to report.
      if (moved.size() != 2) continue;
      const auto file = flushed.find(moved[0]);
      // A file missing from the map was not written in this trace, so moving it is no concern; the
      // new name is reported, not the old one.
      if (file != flushed.end() && !file->second) names.push_back(moved[1]);
    }
  }
  return names;
}

}  // namespace mapper::testing
