#pragma once

#include <functional>
#include <string>

#include "exporter/date_stamp.h"
#include "files/mission_file.h"
#include "format/translation_table.h"
#include "screen/console.h"

namespace mapper::exporter {

// The comment of a new terrain or object entry, valid until the next call.
using StampSource = std::function<std::string_view()>;

// Gives a character to every map value that its segment's table does not
// hold yet: terrain and object values from "@" on with the time they were
// found as comment, vehicle values from the blank on with a description of
// the unit. A full vehicle table is replaced, after a key press, by the
// entries that the vehicle segment uses. Progress stays on one open row.
void DiscoverNewTypes(Console& console, MissionReader& mission, MapSize size,
                      SegmentTables& tables,
                      const StampSource& stamp = DateTimeStamp());

}  // namespace mapper::exporter
