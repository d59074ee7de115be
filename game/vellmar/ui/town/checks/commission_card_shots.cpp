// Screenshots of the commission cards over the village, in the real renderer: a daily card as
// offered, the same accepted with fresh progress and goods carried, the sea survey's card, and
// a leaf in the night frame; one PNG each into the folder given.
//
//   commission_card_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>

#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/town/commission_sheet.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

namespace ui = engine::ui;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// The constructor sets up one village and queues shots as named steps, each with a function that
// changes the scene before its picture. The steps share that village and build on one another: the
// offered card is queued ahead of the step that takes the same commission, since
// CommissionSheet::order reads the accepted state from the village each time it draws.
class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "commission_card_shots") {
    vellmar::VillageScene& scene = mount_outdoor_village();
    vellmar::Village& v = scene.sim();
    // Set before any card is drawn, because a commission that has not been taken gets its due day
    // from the current day.
    v.day = 3;
    v.player["received_rod"] = true;
    shots_.push_back({"", [](vellmar::VillageScene&) {}, nullptr, nullptr, 60});
    shots_.push_back({"card_offered",
                      [this](vellmar::VillageScene& s) {
                        show(s, [](ui::Control* p, vellmar::Village& sim) {
                          // Nothing has been taken in the daily lane yet, so the card shows the
                          // fresh requirement instead of progress and has no carried line. The
                          // last argument picks the 62 icon over the 44 one.
                          vellmar::CommissionSheet::order(p, sim, "daily", "daily_rock", true);
                        });
                      },
                      nullptr, nullptr, 20});
    shots_.push_back({"card_accepted",
                      [this](vellmar::VillageScene& s) {
                        vellmar::Village& sim = s.sim();
                        // Taken before the fresh rocks are recorded: the card shows the running
                        // count less the start stored in the accepted entry, so the 5 must come on
                        // top of that start.
                        vellmar::Quests::take(sim, "daily", "daily_rock");
                        vellmar::Quests::record(sim, "fresh_rock", 5);
                        vellmar::ItemGridRecord& bag = sim.player["bag"];
                        // Goods in the bag and fresh progress are separate figures on the card.
                        // These 6 rocks feed only the carried line, which is capped at the
                        // quantity asked.
                        vellmar::Grid::add_units(bag, "rock", engine::Value::object(), 6,
                                                 vellmar::Grid::next_id(bag));
                        show(s, [](ui::Control* p, vellmar::Village& x) {
                          vellmar::CommissionSheet::order(p, x, "daily", "daily_rock", true);
                        });
                      },
                      nullptr, nullptr, 20});
    // Lanes are looked up separately, so the daily commission taken by the step before does not
    // make this weekly card look accepted. It also leaves out the wide argument and so gets the
    // smaller icon.
    shots_.push_back({"card_survey",
                      [this](vellmar::VillageScene& s) {
                        show(s, [](ui::Control* p, vellmar::Village& x) {
                          vellmar::CommissionSheet::order(p, x, "weekly", "survey_catch");
                        });
                      },
                      nullptr, nullptr, 20});
    shots_.push_back({"card_dark",
                      [this](vellmar::VillageScene& s) {
                        show(s, [](ui::Control* p, vellmar::Village&) {
                          // Only the blank leaf is needed here, so the label goes straight into
                          // the column that leaf returns, and the village passed in is not used.
                          auto* column = vellmar::CommissionSheet::leaf(p, true);
                          vellmar::SheetKit::label(column, "夜色里的空白信笺 · A blank leaf at night",
                                                   18, vellmar::HudArt::PEARL);
                        });
                      },
                      nullptr, nullptr, 20});
  }

 private:
  // Replaces the card on show: drops the last holder, puts a new one in the scene and lets the
  // given function build its content there. Each step passes its own lambda type, hence the
  // template.
  template <class Fill>
  void show(vellmar::VillageScene& s, Fill fill) {
    // Without this the cards of earlier steps would stay in the scene under the new one. The first
    // call has no holder to drop.
    if (holder_) holder_->queue_free();
    auto box = std::make_unique<ui::VBoxContainer>("CardHolder");
    box->set_custom_minimum_size({520, 0});
    // The scene takes ownership of the box; holder_ keeps a plain pointer to it for the next call.
    holder_ = s.add_child(std::move(box));
    holder_->set_anchors_and_offsets_preset(ui::LayoutPreset::CENTER_TOP, 96);
    // Called last, so the card is built in a holder that is already in the scene and placed.
    fill(holder_, s.sim());
  }
  ui::VBoxContainer* holder_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  // The runner gets a factory and not a finished object, because Shots needs the platform and the
  // parsed arguments that the runner hands over.
  return vellmar::checks::run_scene_shots(
      "commission_card_shots", argc, argv, 1000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
