// Inn: the merchant schedule's land-visit days.
#pragma once

#include <cstdint>

namespace vellmar::Inn {

// The first land-visit day on or after `day`: the configured first day, then every interval;
// -1 when the schedule has no visit left.
std::int64_t visit_day(std::int64_t day);

}  // namespace vellmar::Inn
