// The village's exits, the tool setter, the wharf's hiding, the mail tip, the standalone start.
#include <cmath>

#include "engine/ui/button.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "framework/frontend/game_menu_shell.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/ui/kit/hud_motion_layer.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

// Walking is scripted: each frame's movement puts the avatar on the next point of the path.
struct ExitTest : SceneTest {
  std::vector<MapPoint> path;
  // Index of the first point not yet used; once it equals the path's size the avatar is left
  // standing where it is.
  std::size_t next = 0;
  void script(std::vector<MapPoint> points) {
    path = std::move(points);
    next = 0;
    // Returns no movement of its own, so the placed point is the whole step and a line is crossed
    // exactly between two listed points.
    scene->movement = [this] {
      if (next < path.size()) place_player(path[next].x, path[next].y), ++next;
      return engine::ui::vec2{0.0f};
    };
  }
  // Puts the player under guidance at the given step; the cases below expect turnbacks at steps 2
  // and 3 and free travel at step 5.
  void guided(int step) {
    sim().player["training"] = "guided";
    sim().player["guide_step"] = step;
  }
  // Turnbacks begun so far: a frame that ends in one the previous frame was not in.
  int turnbacks = 0;
  // Kept between calls of run, so a turnback that lasts over several calls is counted once.
  bool turning = false;
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      frame(1.0 / 60);
      // The search is pinned to position 0, so any mode that begins with "turnback" counts.
      const bool now = scene->story_director->active &&
                       scene->story_director->mode.rfind("turnback", 0) == 0;
      if (now && !turning) ++turnbacks;
      turning = now;
    }
  }
  // Reads the guide's lines one a frame until she has walked the player back.
  void finish_turnback() {
    // Goes through run, not frame, so that turning falls back to false at the end; otherwise the
    // next turnback would not be counted. The cap of 600 frames stops a director that never
    // finishes.
    for (int i = 0; i < 600 && scene->story_director->active; ++i) {
      scene->story_director->cancel_or_advance();
      run(1);
    }
  }
};

TEST_F(ExitTest, CoastTurnbackPlaysOncePerCrossingOfTheLine) {
  mount();
  guided(2);
  place_player(3.5, 46.5);
  // The step from 46.7 to 46.9 crosses the line; the third frame has no point left and must not
  // begin another turnback.
  script({{3.6, 46.7}, {3.6, 46.9}});
  run(3);
  EXPECT_EQ(turnbacks, 1);
  finish_turnback();
  EXPECT_FALSE(scene->story_director->active);
  EXPECT_LT(engine::get_real(sim().player, "y"), 46.8);  // walked back in
  script({{3.5, 46.6}, {3.5, 46.85}});
  run(3);
  EXPECT_EQ(turnbacks, 2);
  // Far from the mouth the line means nothing.
  finish_turnback();
  place_player(8.0, 46.5);
  // The same crossing in y as before, but at x 8.0 instead of about 3.5.
  script({{8.0, 46.9}});
  run(2);
  EXPECT_EQ(turnbacks, 2);
}

TEST_F(ExitTest, TheCoastEntranceLineTravelsToTheCoastOnceTheGuideLetsGo) {
  mount();
  guided(5);
  place_player(3.5, 48.2);
  script({{3.5, 48.4}});
  run(1);
  EXPECT_EQ(scene->last_frame_end, 29);
  EXPECT_TRUE(scene->travel_fan->visible());
  EXPECT_EQ(scene->travel_fan->destination, "river");
  EXPECT_DOUBLE_EQ(scene->travel_fan->hold, 0.48);
  run(30);
  EXPECT_EQ(scene->calls["coast"], 1);
}

TEST_F(ExitTest, TownPathTurnsBackGoingWestAndStandingAtItsEndEntersTheTown) {
  mount();
  guided(3);
  place_player(-3.0, 7.0);
  // One step west, still short of -3.85, is enough for the guide to step in.
  script({{-3.4, 7.0}});
  run(1);
  EXPECT_EQ(turnbacks, 1);
  finish_turnback();
  // After the guide's fourth step, standing still past -3.85 enters the town the next frame.
  guided(5);
  place_player(-3.9, 7.0);
  // With an empty path the avatar does not move, so the entry must come from where it stands and
  // not from a crossing.
  script({});
  run(1);
  EXPECT_EQ(scene->last_frame_end, 29);
  EXPECT_EQ(scene->travel_fan->destination, "market");
  EXPECT_DOUBLE_EQ(scene->travel_fan->hold, 1.25);
  EXPECT_EQ(turnbacks, 1);
  run(30);
  EXPECT_EQ(scene->calls["town"], 1);
}

TEST_F(SceneTest, TheAvatarKeepsOutOfAnUnworkedDepositsDiscAndStandsThereOnceItIsWorkedOut) {
  mount();
  Pioneer& avatar = scene->pioneer;
  int tile = -1;
  // Looks for an outcrop where only the deposit itself can keep the avatar out: each candidate is
  // marked as worked out for a moment and must then fit.
  for (int t = 0; t < Land::CELL_COUNT && tile < 0; ++t) {
    const std::string& kind = FieldNodes::kind_at(t);
    if (kind != "outcrop" || !deposit_open(sim(), t) || FieldNodes::giant(t, kind)) continue;
    sim().player["nodes"][std::to_string(t)] = 0;  // worked out: only the cell's own test remains
    if (avatar._fits(FieldNodes::deposit_point(t))) tile = t;
    // Takes the mark away again, so the chosen tile is unworked when the refusal is checked below.
    sim().player["nodes"].erase(std::to_string(t));
  }
  ASSERT_GE(tile, 0) << "an outcrop on open ground";
  const MapPoint at = FieldNodes::deposit_point(tile);
  EXPECT_GT(FieldNodes::solid_radius("outcrop", tile), 0.0);
  EXPECT_FALSE(avatar._fits(at));
  // Point and avatar are the same as in the check before; only this entry differs, so it alone
  // must open the spot.
  sim().player["nodes"][std::to_string(tile)] = 0;
  EXPECT_TRUE(avatar._fits(at));
}

TEST_F(SceneTest, ToolSetterCases) {
  mount();
  struct Case {
    std::string from, to;
    std::int64_t road_resets, prompt_resets;
  };
  // Setting the same tool again resets nothing, and every real change resets the prompt. The road
  // plan resets only on leaving "earth" or "stone": "earth" to "warehouse" gives 1, the way back
  // 0.
  const Case cases[] = {
      {"earth", "earth", 0, 0}, {"earth", "warehouse", 1, 1},
      {"stone", "", 1, 1},      {"warehouse", "earth", 0, 1},
      {"", "", 0, 0},           {"demolish", "relocate", 0, 1},
  };
  for (const Case& c : cases) {
    scene->set_tool(c.from);
    // Read after the starting tool is set, since that assignment may raise the counters too.
    const std::int64_t roads = scene->road_plan_resets, prompts = scene->removal_prompt_resets;
    // Raised again in each row, so the clearing is also proved where the tool stays the same.
    scene->world->preview_granary = true;
    scene->set_tool(c.to);
    EXPECT_EQ(scene->road_plan_resets - roads, c.road_resets) << c.from << ">" << c.to;
    EXPECT_EQ(scene->removal_prompt_resets - prompts, c.prompt_resets) << c.from << ">" << c.to;
    EXPECT_FALSE(scene->world->preview_granary);  // every assignment clears it
    EXPECT_EQ(scene->tool(), c.to);
  }
  scene->set_bridge_start(77);
  EXPECT_EQ(scene->world->bridge_start, 77);
}

TEST_F(SceneTest, TheWharfBringsBackOnlyWhatShouldStillShow) {
  mount();
  frame(0.0);
  framework::DialoguePageRecord page;
  page.id = "card_page";
  page.text = "…";
  scene->field_guide->play({page});
  scene->guide = scene->field_guide;
  // The stage matches the card's current page here, so the card counts as the guide's until the
  // stage is changed below.
  scene->guide_stage = scene->field_guide->current_id();
  scene->drawer_panel->set_open(true);
  scene->drawer_panel->show();
  ASSERT_TRUE(scene->field_guide->visible());
  scene->ship_trade->open();
  EXPECT_TRUE(scene->wharf_hidden());
  EXPECT_FALSE(scene->field_guide->visible());
  EXPECT_FALSE(scene->drawer_panel->visible());
  // Meanwhile the drawer closes and the guide moves to another page.
  scene->drawer_panel->opened = false;
  // The stage no longer names the page the card holds, so closing the wharf must leave the card
  // hidden; the drawer stays away because it is no longer open.
  scene->guide_stage = "another_page";
  scene->ship_trade->dismiss();
  EXPECT_FALSE(scene->wharf_hidden());
  EXPECT_FALSE(scene->drawer_panel->visible());
  EXPECT_FALSE(scene->field_guide->visible());
  EXPECT_TRUE(scene->vital_hud->is_visible_in_tree());
}

TEST_F(SceneTest, RestHidingChangesOnlyOnAChange) {
  mount();
  scene->set_rest_hud_hidden(true);
  for (auto& [widget, layer] : scene->rest_hud_layers) EXPECT_TRUE(layer->hidden_for.count("rest"));
  // Hiding twice and showing once must end in shown, so the calls may not be counted against each
  // other.
  scene->set_rest_hud_hidden(true);
  scene->set_rest_hud_hidden(false);
  for (auto& [widget, layer] : scene->rest_hud_layers)
    EXPECT_FALSE(layer->hidden_for.count("rest") && layer->hidden_for.at("rest"));
  // Also keeps the loops above from passing on an empty map.
  EXPECT_EQ(scene->rest_hud_layers.size(), 10u);
}

TEST_F(SceneTest, LettersPresentAtLoadRaiseNoTipAndTheFirstFrameShowsTheAlert) {
  auto made = std::make_unique<ProbeScene>();
  // The letter is written before mounting, so the scene meets it as already there and starts its
  // mail mark at that number.
  Quests::letter(made->sim(), "hello", "NEWS", "邻人", "邻人：你好。", "neighbour");
  const std::int64_t seq = engine::get_int(Quests::state(made->sim()), "mail_seq");
  ASSERT_GT(seq, 0);
  mount(std::move(made));
  EXPECT_EQ(scene->alerted_mail_seq, seq);
  scene->alert("SAVE_PREVIOUS_RESTORED");
  frame(0.1);
  ASSERT_FALSE(scene->toolbar->toast_log.empty());
  EXPECT_EQ(scene->toolbar->toast_log.back(), "SAVE_PREVIOUS_RESTORED");
  frame(0.1);
  // The single entry is the alert, which also shows that the old letter raised no tip.
  EXPECT_EQ(scene->toolbar->toast_log.size(), 1u);  // a tip once per alert
}

TEST_F(SceneTest, AStandaloneStartWrapsItselfInTheMenuShell) {
  auto made = std::make_unique<ProbeScene>();
  made->sim().player["intro_seen"] = true;
  made->set_process(false);
  // Added straight under the root, without the host that mount provides; the next tree frame moves
  // it into a shell, and the pointer stays good across the move.
  ProbeScene* alone = tree.root()->add_child(std::move(made));
  tree.process_frame(0.1);
  ASSERT_NE(alone->parent(), tree.root());
  framework::GameMenuShell* shell = nullptr;
  // The shell is looked for among the root's children, as the scene's direct parent need not be
  // the shell itself.
  for (std::size_t i = 0; i < tree.root()->child_count(); ++i)
    if (auto* s = dynamic_cast<framework::GameMenuShell*>(tree.root()->child(i))) shell = s;
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->game(), alone);
  EXPECT_EQ(shell->screen(), framework::GameMenuShell::Screen::PLAY);
  // Inside a host it stays where it is.
  mount();
  tree.process_frame(0.1);
  EXPECT_EQ(scene->parent()->name(), "Host");
}

}  // namespace
}  // namespace vellmar::testing
