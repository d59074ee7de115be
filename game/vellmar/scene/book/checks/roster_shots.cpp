// Screenshots of the resident roster in the real renderer: the residents tab with its photographed
// portraits, a level-3 freight yard's posts with three carters a second into their round (one
// walking out loaded, one dropping, one walking back), a mine with one miner of three seats, and
// a card dragged over a vacant post; one PNG each into the folder given.
//
//   roster_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--touch]
#include <algorithm>
#include <memory>
#include <string>

#include "engine/platform/platform.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/residents/resident_roster.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using nlohmann::json;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// Scrolls the register's page so that the posts (their picture first) stand at the top: on a
// short window they lie below the list.
void show_posts(vellmar::VillageScene& s) {
  if (!s.village_book) return;
  auto* slots = s.village_book->find_named<engine::ui::Control>("PostSlots");
  if (!slots) return;
  for (engine::Node* n = slots->parent(); n; n = n->parent())
    if (auto* scroll = dynamic_cast<engine::ui::ScrollContainer*>(n)) {
      const float by = slots->global_position().y - scroll->global_position().y;
      scroll->set_scroll_vertical(scroll->scroll_vertical() + by);
      return;
    }
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "roster_shots") {
    if (!game::load_village_rules()) fail("cannot load the village rules");
    if (args.has("--touch")) game::Controls::state().mode = game::Controls::TOUCH;
    late_frames = 8;  // the portraits come one a drawn frame
    auto made = std::make_unique<vellmar::VillageScene>();
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    v.player["welcome_hint_seen"] = true;
    v.day = 8;
    v.copper = 800;
    const int yard = vellmar::Land::index({6, 30});
    const int mine = vellmar::Land::index({9, 27});
    const int home = vellmar::Land::index({4, 30});
    v.add_house(yard, "freight");
    (*v.house(yard))["level"] = 3;
    v.add_house(mine, "mine");
    (*v.house(mine))["level"] = 3;
    v.add_house(home, "home");
    const auto person = [&](const char* name, json keys) {
      json p = v.actor(v.take_serial(), name, v.manor_site);
      p.update({{"hp", 100}, {"mood", 70}, {"job", -1}, {"cargo", ""}, {"load", 0},
                {"home_site", home}});
      p.update(keys);
      v.people.push_back(p);
      return engine::get_int(p, "id");
    };
    const char* names[] = {"陈阿宁", "林小满", "沈砚", "方秋", "周棠", "许知远", "林小满"};
    std::vector<std::int64_t> ids;
    for (const char* n : names) ids.push_back(person(n, json::object()));
    for (int i = 0; i < 3; ++i)
      for (json& p : v.people)
        if (engine::get_int(p, "id") == ids[std::size_t(i)]) vellmar::Economy::sign(v, p, yard);
    const int pick = vellmar::Grid::store_piece(v.player["bag"], "wood_pick", json::object(), 2);
    (void)pick;
    vellmar::Quests::consume_morning_visit(v);
    // The settling stories have been told: nobody speaks over the pages.
    for (const char* story : {"S05", "S06"}) vellmar::Quests::mark_story_seen(v, story);
    mount(std::move(made));
    const std::int64_t miner = ids[3];
    shots_.push_back({"", [](vellmar::VillageScene&) {}, nullptr, nullptr, 120});
    shots_.push_back({"residents_tab", [](vellmar::VillageScene& s) { s.change_tab("乡民"); }});
    shots_.push_back({"freight_posts",
                      [yard](vellmar::VillageScene& s) {
                        s.change_tab("");
                        s.open_village_book("详情", yard);
                      },
                      [](vellmar::VillageScene& s) { s.close_village_book(); }, show_posts,
                      52});
    shots_.push_back({"mine_posts", [mine, miner](vellmar::VillageScene& s) {
                        vellmar::Village& sim = s.sim();
                        const auto options = vellmar::Mining::pick_options(sim, mine);
                        if (!options.empty())
                          vellmar::Mining::assign(sim, mine, miner,
                                                  int(engine::get_int(options[0], "piece")),
                                                  int(engine::get_int(options[0], "source")));
                        s.open_village_book("详情", mine);
                      },
                      [](vellmar::VillageScene& s) { s.close_village_book(); }, show_posts});
    // The chosen idle resident's card held over the mine's first vacant post.
    shots_.push_back({"drag", [mine](vellmar::VillageScene& s) { s.open_village_book("详情", mine); },
                      [this](vellmar::VillageScene&) { press(false, drop_at_); },
                      [this](vellmar::VillageScene& s) { drag_card(s); }});
  }

 private:
  engine::ui::vec2 window_point(engine::ui::vec2 canvas) const {
    return canvas * gui_.scale() + gui_.canvas_offset();
  }
  void press(bool down, engine::ui::vec2 at) {
    engine::InputEvent e = engine::InputEvent::mouse_button(1, down, window_point(at));
    gui_.input(e);
  }
  void move(engine::ui::vec2 from, engine::ui::vec2 to) {
    engine::InputEvent e =
        engine::InputEvent::mouse_motion(window_point(to), (to - from) * gui_.scale());
    gui_.input(e);
  }
  // Presses on the chosen card and moves, in steps, over the first vacant post: the page's drag
  // starts and the slot is asked whether it takes the card.
  void drag_card(vellmar::VillageScene& s) {
    if (!s.village_book) return fail("no register for the drag");
    auto* roster = s.village_book->find_named<vellmar::ResidentRoster>("PostRoster");
    auto* slot = s.village_book->find_named<engine::ui::Control>("EmptyPostSlot1");
    engine::ui::Button* card = roster ? roster->card_of(roster->selected) : nullptr;
    if (!card || !slot) return fail("no card or no vacant post to drag to");
    // On a short window the list and the posts are one above the other: show the card's foot
    // and the seats' row together.
    float top = -1e9f;
    for (engine::Node* n = slot->parent(); n; n = n->parent())
      if (auto* scroll = dynamic_cast<engine::ui::ScrollContainer*>(n)) {
        const engine::ui::Rect2 view = scroll->global_rect();
        const float seats_foot = slot->global_rect().end().y - view.position.y;
        if (seats_foot > view.size.y)
          scroll->set_scroll_vertical(scroll->scroll_vertical() + seats_foot - view.size.y + 2.0f);
        gui_.layout();
        top = scroll->global_rect().position.y;
        break;
      }
    // Pressed on the part of the card in view.
    const engine::ui::Rect2 from = card->global_rect();
    const float shown_top = std::max(from.position.y, top);
    if (from.end().y - shown_top < 4.0f) return fail("the card is out of view");
    engine::ui::vec2 at{from.position.x + from.size.x * 0.3f,
                        std::max(shown_top + (from.end().y - shown_top) * 0.5f,
                                 from.end().y - 12.0f)};
    drop_at_ = slot->global_rect().center();
    press(true, at);
    for (int i = 1; i <= 6; ++i) {
      const engine::ui::vec2 next = at + (drop_at_ - at) * (float(i) / 6.0f);
      move(at, next);
      at = next;
    }
  }
  engine::ui::vec2 drop_at_{0.0f};
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "roster_shots", argc, argv, 1200,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
