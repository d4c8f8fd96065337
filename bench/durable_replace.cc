// What replacing files safely costs on a disk, with nothing else done: each
// named file is replaced by its own bytes in reverse order (so that every
// byte count is the same but the file changes and is written) through the
// programs' own set of staged files, flushes and renames.
//   durable_replace FILE...
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "files/file_access.h"
#include "files/output_batch.h"

int main(int argc, char** argv) {
  using mapper::SystemFile;
  try {
    mapper::OutputBatch outputs;
    for (int k = 1; k < argc; ++k) {
      const std::string name = argv[k];
      std::string bytes =
          mapper::ReadFileContents(SystemFile(name, SystemFile::Access::kRead));
      std::reverse(bytes.begin(), bytes.end());
      outputs.Create(name).Write(bytes);
    }
    outputs.CommitAll();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "durable_replace: %s\n", failure.what());
    return 1;
  }
}
