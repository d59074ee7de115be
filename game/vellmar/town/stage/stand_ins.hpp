// Stand-ins for what the town frame calls of the town's parts still to come, under their final
// names; each says what it stands in for.
#pragma once

#include <string>

namespace vellmar {

class TownStage;

// Stands in for the hero's walking (town walking): keys, stick and the click path.
void move_hero(TownStage& town, double dt);
// Stands in for the ferry (town walking and ferry): the skiff, its rower and the oar sound.
void update_boat(TownStage& town, bool sound);
// Stands in for the residents' display (town residents): who is drawn, and their bubbles.
void refresh_residents(TownStage& town, double dt);
// Stands in for the prompt (town shops and rooms): the heading, vitals, sundial and prompt.
void refresh_prompt(TownStage& town);
// Stands in for the town's stories (town talks and stories): the story is marked seen, as
// playing it to its end would.
void play_town_story(TownStage& town, const std::string& id);
// Stands in for the notice board (town notice board): the board's panel opens.
void open_quest_board(TownStage& town);

}  // namespace vellmar
