// The village's fixed-step update and the rules it shares with the night.
#pragma once

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;

// Advances the whole village by dt seconds of game time (the scene steps 0.05 s). Does nothing
// while the player has passed out, a raid board is open or the raid alarm can be answered.
void update(Village& village, double dt);
// Waters the fields that rain, the river or an irrigator reaches over the coming seconds.
void water_fields(Village& village, double seconds);
// One step of the resident's dining; true while dining keeps it busy.
bool meal(Village& village, ResidentRecord& resident, double seconds);

// The per-resident part of the step (sub-steps 1 to 18), and the dormant raid's fighting.
void step_resident(Village& village, ResidentRecord& resident, double dt);
void fight_raiders(Village& village, ResidentRecord& resident, double dt);
// Lands or advances arrows of the dormant raid.
void advance_shots(Village& village, double dt);

}  // namespace vellmar
