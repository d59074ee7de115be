// Shows the battle report over a sample village in the real renderer, for screenshots: a held
// raid with every defender unhurt, or a breach with wounded bystanders, a looted and an empty
// ruin, no copper and a resident who has left since.
//
//   report_gallery --offscreen --window 1280x720 --lang zh_CN|en --raid=held|breach
//                  --screenshot F.png
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/app/gallery_client.hpp"
#include "game/app/program_start.hpp"
#include "game/app/village_rules.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/militia/battle_report.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using engine::ui::vec2;

// Builds a village of five residents and a raid outcome to match, then opens the battle report on
// both over a plain coloured ground. The command line picks the outcome and the locale picks the
// names. Resident ids tie the two together: sample() fills the village and keys the outcome's
// people by the same ids, so it runs before the report opens. After that each frame calls fit()
// and advances the scene tree.
const char* const NAMES[] = {"Lin Qiao", "Zhou Dan", "Wu Mei", "Chen Shu", "He Lan"};
const char* const NAMES_ZH[] = {"林桥", "周丹", "吴梅", "陈书", "何兰"};

// Five residents; answers the outcome of the sample raid.
Value sample(vellmar::Village& v, bool held, bool en) {
  // Kept as text because the outcome's people are keyed by id; the list still holds the fifth id
  // after that resident is erased.
  std::vector<std::string> ids;
  for (int i = 0; i < 5; ++i) {
    vellmar::ResidentRecord p = v.actor(v.take_serial(), en ? NAMES[i] : NAMES_ZH[i], v.manor_site);
    p["hp"] = 100;
    // The id has to be read before the record is moved into the village.
    ids.push_back(std::to_string(engine::get_int(p, "id")));
    v.people.push_back(std::move(p));
  }
  if (held) {
    // Names the first three residents; the other two stay in the village without an entry in the
    // outcome.
    return {{"won", true},
            {"wave", 1},
            {"gate", 92},
            {"gate_max", 100},
            {"coins", 60},
            {"people", {{ids[0], "safe"}, {ids[1], "safe"}, {ids[2], "safe"}}},
            {"sites", Value::array()},
            {"rewards", {{"helm", 1}}}};
  }
  // Index 4 is the last of the five, so ids[4] still appears below as "serious" while no resident
  // in the village carries it.
  v.people.erase(v.people.begin() + 4);  // gone since the raid
  return {{"won", false},
          {"wave", 2},
          {"gate", 0},
          {"gate_max", 100},
          {"coins", 0},
          {"people",
           {{ids[0], "light"},
            {ids[1], "serious"},
            {ids[2], "serious"},
            {ids[3], "serious"},
            {ids[4], "serious"}}},
          {"sites",
           {{{"site", 300}, {"kind", "warehouse"}, {"loot", {{"wood", 12}, {"rock", 5}}}},
            {{"site", 420}, {"kind", "home"}, {"loot", Value::object()}}}},
          {"rewards", Value::object()}};
}

class Gallery final : public game::GalleryClient {
 public:
  Gallery(engine::Platform& platform, bool held) : GalleryClient(platform) {
    fit();
    auto root = std::make_unique<engine::ui::Control>("Gallery");
    root->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    root->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root->set_theme(vellmar::HudArt::theme());
    auto* ground = root->add_child(
        std::make_unique<engine::ui::ColorRect>("Village", engine::Color::rgb8(0x8FA37A)));
    ground->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    // The tree takes ownership here; root_ is a plain pointer into it.
    root_ = tree_.root()->add_child(std::move(root));
    // Names are picked once, here, so the locale must be set before the gallery is built.
    outcome_ = sample(village_, held, engine::locale() == "en");
    auto* report = root_->add_child(std::make_unique<vellmar::BattleReport>());
    report->set_z_index(vellmar::BattleReport::LAYER);
    report->open(village_, outcome_, [] {});
  }

  void frame(double dt) override {
    fit();
    tree_.process_frame(dt);
  }


 private:

  vellmar::Village village_;
  Value outcome_;
  engine::ui::Control* root_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  // A code of zero or more ends the program with that code; a negative one lets it carry on.
  if (int code = game::start_program("report_gallery", argc, argv, start); code >= 0) return code;
  bool held = true;
  for (const std::string& a : start.options.start_arguments) {
    // A breach given anywhere wins: "--raid=breach --raid=held" still shows the breach, because
    // the held option is accepted without setting anything.
    if (a == "--raid=breach") {
      held = false;
    } else if (a != "--raid=held") {
      std::fprintf(stderr, "report_gallery: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  return game::run_gallery(start, 60, [&](engine::Platform& platform) {
    return std::make_unique<Gallery>(platform, held);
  });
}
