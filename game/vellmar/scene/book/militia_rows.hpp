// The militia rows on the register's muster page: one shared view state for the page, and a
// change that shows its message and redraws the page where it was.
#pragma once

#include <cstdint>

namespace engine::ui {
class Control;
}

namespace vellmar {

class StandInVillageBook;
class VillageScene;

// Fills the register's muster page of the armory at the site: a row for each enlisted or
// eligible resident.
void mount_muster_page(VillageScene& scene, StandInVillageBook& book, int site);

}  // namespace vellmar
