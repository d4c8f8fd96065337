#include <windows.h>

#include <algorithm>
#include <utility>

#include "common/file_access.h"
#include "common/stop.h"
#include "common/windows_text.h"

namespace mapper {
namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Others may read, write, rename and remove an open file, as on POSIX
// systems; the patched mission file replaces the one it was read from.
constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The most ReadFile and WriteFile move in one call.
constexpr std::size_t kMostPerCall = 1 << 30;

// Names held by files that earlier runs left behind are skipped, up to this
// many.
constexpr unsigned kMostNameTries = 1000;

int LastError() { return static_cast<int>(GetLastError()); }

// Takes the error before anything else can change it.
[[noreturn]] void ThrowLastError(const char* operation,
                                 const std::string& name) {
  const int error = LastError();
  throw FileFailure{operation, name, error};
}

HANDLE OpenFile(const std::string& name, DWORD access, DWORD disposition) {
  return CreateFileW(Utf16(name).c_str(), access, kShareAll, nullptr,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::intptr_t OpenExisting(const std::string& name, SystemFile::Access access) {
  const HANDLE file = OpenFile(name,
                               access == SystemFile::Access::kRead
                                   ? GENERIC_READ
                                   : GENERIC_READ | GENERIC_WRITE,
                               OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) ThrowLastError("open", name);
  return reinterpret_cast<std::intptr_t>(file);
}

}  // namespace

SystemFile::SystemFile(const std::string& name, Access access)
    : SystemFile(OpenExisting(name, access), name, name) {}

SystemFile SystemFile::CreateBeside(const std::string& target,
                                    const std::string& shown_name) {
  const std::size_t slash = target.find_last_of("/\\");
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  const std::string stem = target.substr(0, base) + "." + target.substr(base) +
                           "." + std::to_string(GetCurrentProcessId()) + ".";
  for (unsigned tries = 1;; ++tries) {
    const std::string path = stem + std::to_string(tries);
    const HANDLE file = OpenFile(path, GENERIC_WRITE, CREATE_NEW);
    const int error = LastError();
    if (file != INVALID_HANDLE_VALUE) {
      return SystemFile(reinterpret_cast<std::intptr_t>(file), shown_name,
                        path);
    }
    if (error != ERROR_FILE_EXISTS || tries == kMostNameTries) {
      throw FileFailure{"create", shown_name, error};
    }
  }
}

SystemFile::~SystemFile() {
  if (Handle(handle_) != INVALID_HANDLE_VALUE) CloseHandle(Handle(handle_));
}

// A directory cannot be opened as a file, so every open disk file is regular.
bool SystemFile::IsRegular() const {
  return GetFileType(Handle(handle_)) == FILE_TYPE_DISK;
}

std::size_t SystemFile::ReadAt(std::uint64_t offset, char* data,
                               std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset + done);
    position.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
    DWORD got = 0;
    if (!ReadFile(Handle(handle_), data + done,
                  static_cast<DWORD>(std::min(size - done, kMostPerCall)), &got,
                  &position)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      ThrowLastError("read", shown_name_);
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

void SystemFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD put = 0;
    if (!WriteFile(Handle(handle_), bytes.data(),
                   static_cast<DWORD>(std::min(bytes.size(), kMostPerCall)),
                   &put, nullptr)) {
      ThrowLastError("write", shown_name_);
    }
    bytes.remove_prefix(put);
  }
}

void SystemFile::Close() {
  if (!CloseHandle(Handle(std::exchange(handle_, -1)))) {
    ThrowLastError("close", shown_name_);
  }
}

void SystemFile::CompleteReplacementOf(const std::string& target) {
  const DWORD attributes = GetFileAttributesW(Utf16(target).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    // What moving the file over the directory would report.
    throw FileFailure{"replace", shown_name_, ERROR_ACCESS_DENIED};
  }
  if (!FlushFileBuffers(Handle(handle_)) ||
      !CloseHandle(Handle(std::exchange(handle_, -1)))) {
    ThrowLastError("write", shown_name_);
  }
}

void SystemFile::MoveOver(const std::string& target) {
  if (!MoveFileExW(Utf16(path_).c_str(), Utf16(target).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ThrowLastError("replace", shown_name_);
  }
}

void SystemFile::Discard() noexcept {
  if (Handle(handle_) != INVALID_HANDLE_VALUE) {
    CloseHandle(Handle(std::exchange(handle_, -1)));
  }
  DeleteFileW(Utf16(path_).c_str());
}

bool IsRegularFile(const std::string& name) {
  const DWORD attributes = GetFileAttributesW(Utf16(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

// A link is replaced itself: links are rare on Windows and need rights to make.
std::string ReplacementTarget(const std::string& name) { return name; }

std::string FileErrorMessage(int error_number) {
  wchar_t text[512];
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(error_number), 0, text, std::size(text), nullptr);
  std::wstring_view message(text, length);
  // The report puts the error number and its own full stop after it.
  while (!message.empty() && std::wstring_view(L" \r\n.").find(
                                 message.back()) != std::wstring_view::npos) {
    message.remove_suffix(1);
  }
  return message.empty() ? "Unknown error" : Utf8(message);
}

}  // namespace mapper
