// A station's working state in one line, for the building's page and its sign.
#pragma once

#include "engine/core/value.hpp"

namespace vellmar {
class Village;
}  // namespace vellmar

namespace vellmar::Economy {

// {"tone": "ok" | "warn" | "muted", "text": translated line}; the empty record: no status line.
using StationStatusRecord = engine::Value;

// The station's working state in one line. `freight_rows`: the freight board's rows when the
// caller already has them; otherwise a freight yard's rows are taken from the dispatcher.
StationStatusRecord station_status(Village& village, int site,
                                   const engine::Value* freight_rows = nullptr);

}  // namespace vellmar::Economy
