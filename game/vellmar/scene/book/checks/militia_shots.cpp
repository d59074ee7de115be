// Screenshots of the militia rows in the real renderer: the roster with a row in each state, an
// open gear editor, the warning before a post gives up a workplace, and the register's muster
// page with its editor on the armory; one PNG each into the folder given.
//
//   militia_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--touch]
#include <memory>
#include <string>

#include "engine/platform/platform.hpp"
#include "engine/ui/button.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using nlohmann::json;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// Presses the button of that name on the open page or book, as a click does.
void press(vellmar::VillageScene& s, engine::ui::Control* in, const std::string& name) {
  auto* b = in ? dynamic_cast<engine::ui::Button*>(in->find_child(name)) : nullptr;
  if (b && !b->disabled()) b->pressed.emit();
  (void)s;
}

// Scrolls the open page so that the named control shows (the narrow window's page is short).
void show_control(vellmar::VillageScene& s, const std::string& name) {
  auto* c = s.content ? dynamic_cast<engine::ui::Control*>(s.content->find_child(name)) : nullptr;
  if (c && s.page_scroll) s.page_scroll->ensure_visible(c);
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "militia_shots") {
    if (!game::load_village_rules()) fail("cannot load the village rules");
    if (args.has("--touch")) game::Controls::state().mode = game::Controls::TOUCH;
    late_frames = 3;  // the page is laid out before it scrolls
    auto made = std::make_unique<vellmar::VillageScene>();
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    v.player["welcome_hint_seen"] = true;
    v.day = 8;
    v.copper = 800;
    const int armory = vellmar::Land::index({6, 30});
    const int woodyard = vellmar::Land::index({4, 30});
    v.add_house(armory, "armory");
    v.add_house(woodyard, "timber");
    const auto person = [&v](const char* name, json keys) {
      json p = v.actor(v.take_serial(), name, v.manor_site);
      p.update({{"hp", 100}, {"mood", 70}, {"job", -1}, {"cargo", ""}, {"load", 0}});
      p.update(keys);
      v.people.push_back(p);
      return engine::get_int(p, "id");
    };
    const std::int64_t GUARD =
        person("沈砚", {{"weapon", "blade"}, {"head", "helm"}, {"gear", true}});
    const std::int64_t MEMBER = person("林小满", json::object());
    const std::int64_t WORKER = person("陈阿宁", json::object());
    const std::int64_t HURT = person("方秋", {{"recover_day", v.day + 2}});
    person("周棠", {{"young_until", v.day + 200}});
    person("许知远", json::object());
    auto& roster = vellmar::Defense::state(v)["roster"];
    roster = json::array({GUARD, MEMBER, WORKER, HURT});
    vellmar::Militia::post(v, GUARD, armory);
    for (json& p : v.people)
      if (engine::get_int(p, "id") == WORKER) vellmar::Economy::sign(v, p, woodyard);
    vellmar::Grid::store_piece(v.player["bag"], "blade", json::object(), 2);
    vellmar::Grid::store_piece(v.player["bag"], "gear", json::object(), 1);
    vellmar::Grid::store_piece(v.player["bag"], "wood", json::object(), 6);
    auto& stock = vellmar::inventory_grid(*v.house(armory));
    vellmar::Grid::store_piece(stock, "armor", json::object(), 3);
    vellmar::Grid::store_piece(stock, "bow", json::object(), 1);
    vellmar::Grid::store_piece(stock, "helm", json::object(), 2);
    // The morning's visitors have been: nobody calls at the gate over the pages.
    vellmar::Quests::consume_morning_visit(v);
    mount(std::move(made));
    const std::string member = std::to_string(MEMBER), worker = std::to_string(WORKER);
    // The terrain builds over the first frames.
    shots_.push_back({"", [](vellmar::VillageScene&) {}, nullptr, nullptr, 120});
    shots_.push_back({"roster_rows", [](vellmar::VillageScene& s) { s.change_tab("乡民"); }});
    shots_.push_back({"roster_editor",
                      [member](vellmar::VillageScene& s) {
                        press(s, s.content, "Resident" + member);  // the roster shows its row
                        press(s, s.content, "Issue" + member);
                      },
                      nullptr, [](vellmar::VillageScene& s) { show_control(s, "GearTip"); }});
    shots_.push_back({"roster_warning",
                      [member, worker](vellmar::VillageScene& s) {
                        press(s, s.content, "Issue" + member);  // closes it
                        press(s, s.content, "Resident" + worker);
                        press(s, s.content, "GuardPost" + worker);
                      },
                      [](vellmar::VillageScene& s) { s.change_tab(""); },
                      [worker](vellmar::VillageScene& s) {
                        show_control(s, "PostWarning");
                        show_control(s, "GuardPost" + worker);
                      }});
    shots_.push_back({"muster_editor", [armory, member](vellmar::VillageScene& s) {
                        s.open_village_book("编队", armory);
                        press(s, s.village_book, "Issue" + member);
                      }});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "militia_shots", argc, argv, 1200,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
