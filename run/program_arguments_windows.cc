#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "base/windows_text.h"
#include "run/program_arguments.h"

namespace mapper {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // The wide command line holds every name exactly; argv only in the
  // system's 8-bit code page.
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (words) {
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8(words[i]));
    LocalFree(words);
  } else {
    arguments.assign(argv + 1, argv + argc);
  }
  // Windows users ask for help with "/?", which no file name can be.
  for (std::string& argument : arguments) {
    if (argument == "/?") argument = "--help";
  }
  return arguments;
}

}  // namespace mapper
