// The militia rows on the book's resident roster and on the register's muster page: one shared
// view state a page, and a change that shows its message and redraws the page where it was.
#pragma once

#include <cstdint>

namespace engine::ui {
class Control;
}

namespace vellmar {

class StandInVillageBook;
class VillageScene;

// Adds the militia row of the resident to its roster card, filling the rest of its width.
void mount_roster_duty(VillageScene& scene, engine::ui::Control* parent, std::int64_t id);
// Fills the register's muster page of the armory at the site: a row for each enlisted or
// eligible resident.
void mount_muster_page(VillageScene& scene, StandInVillageBook& book, int site);

}  // namespace vellmar
