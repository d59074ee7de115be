// Screenshots of the notice board and the commons book in the market town, in the village scene
// and the real renderer: the board with today's notice and the weekly lane still locked, the
// weekly board with two orders beside a taken daily, the commons and the fairs on a fair day,
// and a ledger sheet with the three drawn tackle pictures at 64 x 48 and in their slots.
//
//   town_board_shots --offscreen --window 1280x720 --lang zh_CN [--touch] [--layer=WxH] --out=DIR
//
// With --layer the town's layer is held at that size in the window's top-left corner: the sheets
// follow the layer's width, which the window's scaling never brings below 1280.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/ui/fishing/tackle_icon.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::TownStage;
using vellmar::Village;
using vellmar::VillageScene;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;
namespace Quests = vellmar::Quests;
namespace ui = engine::ui;

void offer(Village& v, const char* lane, std::vector<std::string> ids) {
  Value list = Value::array();
  for (const std::string& id : ids) list.push_back(id);
  Quests::state(v)["offers"][lane] =
      Value{{"stamp", Quests::period(v.day, lane)}, {"ids", std::move(list)}};
}

void give(Village& v, const char* item, int amount) {
  vellmar::ItemGridRecord& bag = v.player["bag"];
  vellmar::Grid::add_units(bag, item, Value::object(), amount, vellmar::Grid::next_id(bag));
}

// The layer's size from --layer=WxH; none: the window's.
engine::ui::vec2 layer_size(const ShotArgs& args) {
  for (const std::string& a : args.arguments) {
    float w = 0, h = 0;
    if (std::sscanf(a.c_str(), "--layer=%fx%f", &w, &h) == 2) return {w, h};
  }
  return {0, 0};
}

engine::ui::vec2 held_layer{0, 0};

void hold_layer(TownStage& t) {
  if (held_layer.x <= 0 || !t.layer) return;
  t.layer->set_anchors_preset(engine::ui::LayoutPreset::TOP_LEFT);
  t.layer->set_position({0, 0});
  t.layer->set_size(held_layer);
  t.frame(held_layer.x, held_layer.y);
}

// At the board at ten in the morning of the day.
void at_board(VillageScene& s, std::int64_t day) {
  hold_layer(*s.town);
  Village& v = s.sim();
  v.day = day;
  v.clock = 10.0 / 24.0;
  TownStage& t = *s.town;
  t.close_panel();
  t.position_2d = {vellmar::TownLayout::NOTICE_BOARD.x, vellmar::TownLayout::NOTICE_BOARD.y + 1.2};
  t.camera_pose(true);
  t.stream(true);
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "town_board_shots") {
    held_layer = layer_size(args);
    VillageScene& made = mount_outdoor_village();
    Village& v = made.sim();
    v.day = 5;
    v.clock = 10.0 / 24.0;
    v.player["welcome_hint_seen"] = true;
    v.player["training"] = "skip";  // the town's stories would cover the sheets
    for (const char* npc : {"home05_0", "home03_0", "home09_0", "home10_0"})
      Quests::register_town_bond(v, npc);
    if (args.has("--touch")) {
      game::Controls::state().mode = game::Controls::TOUCH;
      game::Controls::changed().emit();
    }
    shots_.push_back({"", [](VillageScene&) {}, nullptr, nullptr, 60});
    shots_.push_back({"", [](VillageScene& s) { s.enter_town(false); }, nullptr, nullptr, 30});
    // Today's notice on offer; the weekly lane not open before day 30.
    shots_.push_back({"board_daily_locked",
                      [](VillageScene& s) {
                        at_board(s, 5);
                        offer(s.sim(), "daily", {"timber"});
                        s.town->open_quest_board();
                      },
                      nullptr, nullptr, 12});
    // The weekly board's first opening: two orders, and the daily taken with its goods carried.
    shots_.push_back({"board_weekly",
                      [](VillageScene& s) {
                        at_board(s, 30);
                        Village& v = s.sim();
                        offer(v, "daily", {"daily_grain"});
                        Quests::take(v, "daily", "daily_grain");
                        give(v, "grain", 2);
                        offer(v, "weekly", {"weekly_cloth", "weekly_charcoal"});
                        s.town->open_quest_board();
                      },
                      nullptr, nullptr, 12});
    // The weekly order delivered: the emptied weekly card.
    shots_.push_back({"board_weekly_emptied",
                      [](VillageScene& s) {
                        at_board(s, 31);
                        Village& v = s.sim();
                        Quests::take(v, "weekly", "weekly_cloth");
                        give(v, "cloth", 4);
                        Quests::deliver(v, "weekly", "home05_0");
                        s.town->open_quest_board();
                      },
                      nullptr, nullptr, 12});
    // The commons half done and the spring fair today, with a summer gift deposited.
    shots_.push_back({"commons_fair_day",
                      [](VillageScene& s) {
                        at_board(s, 14 + 28 * 2);
                        Village& v = s.sim();
                        v.day = 14 + 28 * 4;  // spring of the second year
                        Quests::set_count(v, "donated_wood", 12);
                        Quests::set_count(v, "donated_rock", 3);
                        Quests::set_count(v, "fair_deposit_1", 1);
                        Quests::set_count(v, "fair_2", 1);
                        give(v, "rock", 9);
                        give(v, "seed_wild", 1);
                        s.town->open_commons();
                      },
                      nullptr, nullptr, 12});
    // A ledger sheet with the tackle pictures: at 64 x 48 on their own, then in their slots.
    shots_.push_back({"tackle_icons",
                      [](VillageScene& s) {
                        TownStage& t = *s.town;
                        t.close_panel();
                        hold_layer(t);
                        TownStage::LedgerModal m = t._begin_ledger_modal(
                            vellmar::Catalog::NAMES().at("fishing_rod"), "64 × 48", "合上", {640, 360});
                        auto* row = m.body->add_child(std::make_unique<ui::HBoxContainer>("Row"));
                        row->add_theme_constant_override("separation", 24);
                        for (const char* kind : {"bait", "wide", "steady"}) {
                          auto* box = row->add_child(std::make_unique<ui::PanelContainer>("Box"));
                          box->add_theme_stylebox_override(
                              "panel", vellmar::SheetKit::flat_box(
                                           engine::Color::rgb8(0xFBF6EA),
                                           engine::Color::rgb8(0xC8B084), 4, {0, 0}));
                          auto* icon = box->add_child(std::make_unique<vellmar::TackleIcon>(kind));
                          icon->set_custom_minimum_size({64, 48});
                          icon->set_size_flags_horizontal(ui::SIZE_FILL);
                          icon->set_size_flags_vertical(ui::SIZE_FILL);
                        }
                        auto* slots = m.body->add_child(std::make_unique<ui::HBoxContainer>("Slots"));
                        slots->add_theme_constant_override("separation", 24);
                        for (const char* kind : {"rod", "bait", "wide", "steady"})
                          slots->add_child(t._tackle_icon_slot(kind));
                      },
                      nullptr, nullptr, 8});
  }

  void before_picture(const vellmar::checks::SceneShot& shot) override {
    const TownStage* t = scene_ ? scene_->town.get() : nullptr;
    if (!t || !t->layer) return;
    const engine::ui::vec2 l = t->layer->size(), p = t->layer->panel->size();
    std::printf("%s: layer %.0f x %.0f, panel %.0f x %.0f\n", shot.name.c_str(), l.x, l.y, p.x,
                p.y);
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "town_board_shots", argc, argv, 3000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
