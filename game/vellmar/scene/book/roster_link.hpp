// The resident roster in the village scene: the book's residents tab and a workplace's post
// roster in the register.
#pragma once

#include <cstdint>
#include <string>

namespace engine::ui {
class Control;
}

namespace vellmar {

class ResidentRoster;
class VillageRegister;
class VillageScene;

ResidentRoster* mount_residents_tab(VillageScene& scene, engine::ui::Control* content);
// Mounts the site's post roster ("PostRoster") under `parent` on the register's posts page; a
// post change there reports through the register's banner and rebuilds its page.
ResidentRoster* mount_post_roster(VillageScene& scene, VillageRegister& book,
                                  engine::ui::Control* parent, int site, bool stacked);

}  // namespace vellmar
