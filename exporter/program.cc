#include "run/program.h"

#include "exporter/export_run.h"

namespace mapper {

const Program kThisProgram = {
    "mapexport",
    [](Console& console, std::span<const std::string_view> arguments) {
      exporter::RunExport(console, arguments);
    }};

}  // namespace mapper
