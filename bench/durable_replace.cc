// What replacing files safely costs on a disk, with nothing else done: each
// named file is replaced by a copy of its own bytes through the programs'
// own set of staged files, flushes and renames.
//   durable_replace FILE...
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
      outputs.Create(name).Write(mapper::ReadFileContents(
          SystemFile(name, SystemFile::Access::kRead)));
    }
    outputs.CommitAll();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "durable_replace: %s\n", failure.what());
    return 1;
  }
}
