#pragma once

#include <string>

#include "common/console.h"
#include "common/output_batch.h"
#include "common/segment.h"
#include "common/translation_table.h"

namespace mapper::exporter {

// One entry line: code, right-aligned value, the character itself and the
// comment as stored.
std::string EntryLineText(unsigned char code, std::int16_t value,
                          const std::string& comment);

// Writes one section of the table file. The terrain section comes first and
// starts the file anew with its title; the others are added to its end.
void WriteTableSection(Console& console, SegmentKind kind,
                       const TranslationTable& table,
                       const std::string& table_name,
                       const std::string& mission_name,
                       const std::string& map_name, OutputBatch& outputs);

}  // namespace mapper::exporter
