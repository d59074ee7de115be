// What kind of floor a mountain floor is, as the day record's checks need it.
#pragma once

namespace vellmar::Encounters {

// A multiple of 7 that is no camp floor (a multiple of 10): such a floor holds a boss.
bool is_infested(int depth);

}  // namespace vellmar::Encounters
