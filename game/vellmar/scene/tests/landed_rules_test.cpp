// The scene over the real rules of the avatar, the fields, the guide and the manor, in a real
// village: the gathering bar and what it hides, ripe fields and tool warnings, the tracked quest
// card in the guided opening, the guide's glance, the piece in hand at home, eating with the use
// key and the live pointer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/hud/quest_card_link.hpp"
#include "game/vellmar/scene/stories/village_figure.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/ui/hud/tracked_quest_hud.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/player_items.hpp"

namespace vellmar::testing {
namespace {

using engine::tr;
using engine::Value;

struct LandedRules : SceneTest {
  // Puts `item` alone in hotbar slot 0 and selects it.
  void hold(const std::string& item, std::int64_t amount = 1) {
    Value& bar = sim().player["hotbar"];
    empty_slot();
    ASSERT_TRUE(Grid::put_at(bar, item, Value::object(), int(amount), {0, 0}, Grid::next_id(bar)))
        << item;
    sim().player["hotbar_slot"] = 0;
  }
  void empty_slot() {
    Value& bar = sim().player["hotbar"];
    if (const Value* old = Grid::at_cell(bar, {0, 0}))
      Grid::remove(bar, int(engine::get_int(*old, "id", -1)));
  }
  // An open spot of the kind (of that many strikes, when `strikes` > 0) whose disc the avatar can
  // stand beside, the avatar put there facing it; -1 when none is found. `giant` asks for a giant.
  int stand_at(std::string_view wanted, bool giant, int strikes) {
    Pioneer& avatar = scene->pioneer;
    for (int t = 0; t < Land::CELL_COUNT; ++t) {
      const std::string& kind = FieldNodes::kind_at(t);
      if (kind != wanted || !deposit_open(sim(), t) || FieldNodes::giant(t, kind) != giant ||
          (strikes > 0 && avatar.remaining(t) != strikes))
        continue;
      const MapPoint d = FieldNodes::deposit_point(t);
      for (const MapPoint off :
           {MapPoint{0.0, 0.75}, MapPoint{0.75, 0.0}, MapPoint{0.0, -0.75}, MapPoint{-0.75, 0.0}}) {
        const MapPoint at{d.x + off.x, d.y + off.y};
        if (!avatar._fits(at)) continue;
        place_player(at.x, at.y);
        avatar.face(d);
        if (avatar._clear_path(d)) return t;
      }
    }
    return -1;
  }
  WorkProgress* overlay() {
    auto* view = dynamic_cast<VillageView*>(scene->view3d);
    return view ? view->work_progress : nullptr;
  }
  // The overlay's bar over the cell's lot, or a negative ratio when it shows none.
  double bar_at(int cell) {
    WorkProgress* o = overlay();
    if (!o) return -2.0;
    const MapPoint p = Land::lot_point(cell);
    for (const WorkProgress::Bar& b : o->bars)
      if (std::abs(b.point.x - p.x) < 1e-9 && std::abs(b.point.y - p.y) < 1e-9) return b.ratio;
    return -1.0;
  }
};

TEST_F(LandedRules, AStrikeShowsTheGatheringBarOverItsCellAndHidesTheActionLabelMeanwhile) {
  mount();
  frame(0.05);
  hold("wood_pick");
  const int tile = stand_at("outcrop", false, 4);
  ASSERT_GE(tile, 0) << "an open outcrop of four strikes";
  // Before the swing the label may show; the swing hides it and the hint line.
  scene->use_selected_tool(tile);
  ASSERT_TRUE(scene->pioneer.contact_pending());
  frame(1.0 / 60);
  EXPECT_TRUE(scene->harvest_progress_shown);
  EXPECT_TRUE(scene->showing_player_progress());
  EXPECT_FALSE(scene->action_label->visible()) << "no label during the swing";
  EXPECT_EQ(scene->hint->text(), "");
  // Until the contact: the contact takes one strike of four.
  double contact_at = 0.0;
  for (int i = 0; i < 120 && scene->pioneer.contact_pending(); ++i) {
    frame(1.0 / 60);
    contact_at += 1.0 / 60;
  }
  ASSERT_FALSE(scene->pioneer.contact_pending());
  EXPECT_EQ(scene->pioneer.remaining(tile), 3);
  frame(0.1);  // past the overlay's sampling interval
  const ProgressBarRecord bar = scene->pioneer.harvest_progress();
  EXPECT_EQ(engine::get_int(bar, "cell", -1), tile);
  EXPECT_NEAR(engine::get_real(bar, "ratio"), 0.25, 1e-9);
  EXPECT_EQ(engine::get_text(bar, "kind"), tr("ACTION_QUARRY"));
  EXPECT_NEAR(bar_at(tile), 0.25, 1e-9) << "drawn over the outcrop's cell";
  EXPECT_TRUE(scene->harvest_progress_shown);
  // Gone 0.65 s after the contact, from the avatar, the overlay and the HUD.
  for (int i = 0; i < 12; ++i) frame(0.05);
  frame(0.1);
  EXPECT_TRUE(scene->pioneer.harvest_progress().empty());
  EXPECT_FALSE(scene->harvest_progress_shown);
  EXPECT_LT(bar_at(tile), 0.0);
}

TEST_F(LandedRules, ARipeFieldAheadOffersTheHarvestToTouchAndAGiantWarnsTheWeakAxe) {
  mount();
  frame(0.05);
  game::Controls::state().mode = game::Controls::TOUCH;
  // A field in front of the avatar: none of its crops ripe yet, then ripe.
  hold("hoe");
  int field = -1;
  for (int y = 14; y < 40 && field < 0; ++y) {
    for (int x = 8; x < 26 && field < 0; ++x) {
      const int tile = Land::index({x, y});
      if (sim().building_at(tile) >= 0 || sim().land.ground[tile] != Land::GRASS) continue;
      place_player(x, y);
      if (!scene->pioneer._fits(scene->pioneer.point())) continue;
      scene->pioneer.face({double(x), y + 1.0});
      const int plot = scene->front_tool_target("hoe");
      if (plot < 0 || !till_error(sim(), plot).empty()) continue;
      sim().add_house(plot, "farm");
      sim().land.register_lots(sim().houses);
      const int farm = farm_at(sim(), plot);
      if (farm >= 0 && scene->front_tool_target("hoe") == farm) {
        field = farm;
      } else {
        sim().houses.erase(std::to_string(plot));
        sim().land.register_lots(sim().houses);
      }
    }
  }
  ASSERT_GE(field, 0) << "a field the hoe faces";
  Value& record = *sim().house(field);
  record["crop"] = "rice";
  record["growth"] = 0.5;
  EXPECT_NE(scene->touch_tool_caption().value_or(""), "CLICK_HARVEST");
  record["growth"] = 1.0;
  ASSERT_TRUE(Crops::ripe(record));
  EXPECT_EQ(scene->touch_tool_caption().value_or(""), "CLICK_HARVEST");
  game::Controls::state().mode = game::Controls::KEYBOARD;

  // A giant tree: the wooden axe may strike it but is warned; the iron axe is not.
  const int giant = stand_at("tree", true, 0);
  ASSERT_GE(giant, 0) << "a giant tree to stand by";
  const Value target{{"kind", "resource"}, {"id", giant}, {"tile", giant}};
  hold("wood_axe");
  EXPECT_TRUE(scene->can_use_resource(target));
  EXPECT_EQ(scene->resource_tool_warning(target), tr("ACTION_NEED_BRONZE_AXE"));
  scene->show_interaction_hint(target);
  EXPECT_EQ(scene->hint->text(), tr("ACTION_NEED_BRONZE_AXE"));
  hold("iron_axe");
  EXPECT_TRUE(scene->can_use_resource(target));
  EXPECT_EQ(scene->resource_tool_warning(target), "");
  // A pick cannot work wood at all: no warning, and the label looks again at once.
  hold("wood_pick");
  EXPECT_FALSE(scene->can_use_resource(target));
  EXPECT_EQ(scene->resource_tool_warning(target), "");
}

TEST_F(LandedRules, TheGuidedOpeningsCardShowsTheGuidesObjective) {
  mount();
  sim().player["training"] = "guided";
  sim().player["guide_step"] = 1;
  frame(0.05);
  ASSERT_NE(scene->quest_card, nullptr);
  const std::string objective = scene->homestead_tutorial().empty()
                                    ? scene->current_guide_objective()
                                    : scene->homestead_tutorial();
  ASSERT_FALSE(objective.empty());
  EXPECT_EQ(scene->quest_card->homestead_tutorial(), scene->homestead_tutorial());
  EXPECT_EQ(scene->quest_card->current_guide_objective(), scene->current_guide_objective());
  const TrackedQuestHud::Description card = TrackedQuestHud::describe(*scene->quest_card, sim());
  EXPECT_EQ(card.id, "guide");
  EXPECT_EQ(card.body, objective);
  EXPECT_EQ(scene->quest_card->quest_card_scene().opening_playing, scene->opening_playing());
}

TEST_F(LandedRules, TheGuideGlancesAtTheAvatarAndTheHomesHandFollowsTheHotbar) {
  mount();
  frame(0.05);
  ASSERT_NE(scene->field_duvivo, nullptr);
  place_player(engine::get_real(sim().player, "x") + 0.5, engine::get_real(sim().player, "y"));
  frame(0.05);
  ASSERT_TRUE(scene->field_duvivo->glancing.has_value());
  EXPECT_NEAR(scene->field_duvivo->glancing->x, scene->pioneer.point().x, 1e-9);
  EXPECT_NEAR(scene->field_duvivo->glancing->y, scene->pioneer.point().y, 1e-9);

  // At home: a change of the hotbar piece reaches the hero's hand on the next frame.
  hold("wood_axe");
  scene->enter_manor();
  ASSERT_EQ(scene->manor_stage->mode, "home");
  EXPECT_EQ(scene->manor_stage->carried(), "wood_axe");
  hold("hoe");
  frame(0.05);
  EXPECT_EQ(scene->manor_stage->carried(), "hoe");
  empty_slot();
  frame(0.05);
  EXPECT_EQ(scene->manor_stage->carried(), "");
}

TEST_F(LandedRules, TheUseKeyEatsAnUnstampedBowlFromTheSelectedSlot) {
  mount();
  frame(0.05);
  hold("steamed_rice", 2);
  sim().player["stamina"] = 30.0;
  const Value* piece = Grid::at_cell(sim().player["hotbar"], {0, 0});
  ASSERT_NE(piece, nullptr);
  ASSERT_EQ(engine::find(*piece, std::string(Pack::RECORD_STAMP)), nullptr)
      << "the bowl starts unstamped";
  const ToolOutcome out = scene->pioneer.begin_tool(-1);
  const std::string told = std::holds_alternative<Result>(out) ? std::get<Result>(out).message()
                                                               : std::get<std::string>(out);
  EXPECT_EQ(told, engine::format(tr("FARM_ATE"), {Economy::result_name("steamed_rice")}));
  EXPECT_GT(engine::get_real(sim().player, "stamina"), 30.0);
  EXPECT_EQ(Grid::count(sim().player["hotbar"], "steamed_rice"), 1);
}

TEST_F(LandedRules, ThePointerIsLiveUnlessAPadPlaysWithoutItsPointer) {
  mount();
  auto& controls = game::Controls::state();
  struct Case {
    game::Controls::Mode mode;
    bool pad_pointer;
    bool live;
  };
  for (const Case c :
       {Case{game::Controls::KEYBOARD, false, true}, Case{game::Controls::TOUCH, false, true},
        Case{game::Controls::PAD, false, false}, Case{game::Controls::PAD, true, true}}) {
    controls.mode = c.mode;
    controls.pad_pointer_active = c.pad_pointer;
    EXPECT_EQ(scene->pointer_live(), c.live) << int(c.mode) << " " << c.pad_pointer;
  }
}

}  // namespace
}  // namespace vellmar::testing
