// The town attire as other subjects read it: the profession's headpiece and body gear a town
// look wears, and whether the headpiece leaves the full hair showing.
#pragma once

#include <string>

#include "engine/core/value.hpp"

namespace vellmar::TownAttire {

// "" without a `uniform`; "gear_merchant_m" or "gear_merchant_f" for merchants; else "gear_"
// and the profession when the town has such gear, else "".
std::string gear_key_for(const engine::Value& look);
// "" without a `uniform`; else the profession's headpiece ("head_" and the profession, with sex
// forms for doctor, cloth, merchant and scholar, "head_scholar_elder" for male scholars with
// silver of 0.75 or more), "" when the town has no such headpiece.
std::string head_key_for(const engine::Value& look);
// True when the headpiece is "" or one worn over full hair.
bool keeps_full_hair(const engine::Value& look);

}  // namespace vellmar::TownAttire
