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
class StandInVillageBook;
class Village;
class VillageScene;

ResidentRoster* mount_residents_tab(VillageScene& scene, engine::ui::Control* content);
// Whether the register's details page of the site shows posts (a mine or a waged workplace).
bool workplace_has_posts(const Village& sim, int site);
// Mounts (again) the site's post roster in the register, its banner showing `message`.
void mount_post_page(VillageScene& scene, StandInVillageBook& book, int site,
                     const std::string& message = {});

}  // namespace vellmar
