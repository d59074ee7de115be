// Stand-ins for what the town frame calls of the town's parts still to come, under their final
// names; each says what it stands in for.
#pragma once

#include <cstdint>
#include <string>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class TownStage;

// Stands in for entering a building (town shops and services): the plot's room is built and
// furnished with its household, its navigation made and the player placed at its entry; false
// for a plot without a building.
bool enter_room(TownStage& town, const std::string& plot_id);
// Stands in for the street pets (town pets): a cat or a dog at its home, in its slot, with the
// current day's coat.
void add_street_pet(TownStage& town, bool cat, MapPoint home, int slot, std::int64_t day);
// Stands in for the pets' roaming (town pets): each pet takes the day's coat and roams.
void roam_street_pets(TownStage& town, double dt);
// Stands in for the guides (town talks and stories): the board's and the gate's guide figures
// shown or hidden by the player's progress (always hidden behind the title).
void sync_board_guide_actor(TownStage& town);
void sync_gate_guide_actor(TownStage& town);
// Stands in for the dialogue's answers (town talks and stories): a choice of the town's
// dialogue, and a new speaker on its page.
void dialogue_choice(TownStage& town, const std::string& id);
void story_speaker_changed(TownStage& town, const std::string& who);
// Stands in for the story fade (town talks and stories): a running fade is stopped.
void stop_story_fade(TownStage& town);
// Stands in for the hero's walking (town walking): keys, stick and the click path.
void move_hero(TownStage& town, double dt);
// Stands in for the ferry (town walking and ferry): the skiff, its rower and the oar sound.
void update_boat(TownStage& town, bool sound);
// Stands in for the residents' display (town residents): who is drawn, and their bubbles.
void refresh_residents(TownStage& town, double dt);
// Stands in for the prompt (town shops and rooms): the heading, vitals, sundial and prompt;
// meanwhile the vitals and the sundial show the village's.
void refresh_prompt(TownStage& town);
// Stands in for the town's stories (town talks and stories): the story is marked seen, as
// playing it to its end would.
void play_town_story(TownStage& town, const std::string& id);
// Stands in for closing the town's panel (town shops and rooms): the open panel is closed.
void close_panel(TownStage& town);
// Stands in for the notice board (town notice board): the board's panel opens.
void open_quest_board(TownStage& town);

}  // namespace vellmar
