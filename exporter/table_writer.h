#pragma once

#include <string>

#include "files/output_batch.h"
#include "format/segment.h"
#include "format/translation_table.h"
#include "screen/console.h"

namespace mapper::exporter {

// Writes one section of the table file. The terrain section comes first and
// starts the file anew with its title; the others are added to its end.
void WriteTableSection(Console& console, SegmentKind kind,
                       const TranslationTable& table,
                       const std::string& table_name,
                       const std::string& mission_name,
                       const std::string& map_name, OutputBatch& outputs);

}  // namespace mapper::exporter
