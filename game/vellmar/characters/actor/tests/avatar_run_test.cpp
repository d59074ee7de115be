// The avatar on the real figure and its packaged clips: the load checks of the work clips and the
// tool tracks, and a morning's work driven by input from the manor to a tree: fell it, dig the
// stump, till, sow and water, saved and loaded between.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/characters/actor/avatar_body.hpp"
#include "game/vellmar/characters/actor/tests/actor_fixture.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {
namespace {

using engine::Value;

// The first test feeds damaged clips and tracks to the loaders and expects each exact error text.
// The second drives a pioneer through a village by simulated frames, and its fixture holds what
// they share: the village with the player's record, the avatar acting on it, the figure's body,
// and the list of tool messages. Each piece of work runs in the same order: put the item in the
// hotbar, begin the tool on a site, run frames until it is ready, then check the messages and the
// village. Saving and loading swaps in a new village and avatar but keeps the body and the
// messages.
TEST(AvatarContent, TheWorkClipsAndToolTracksAreCheckedAtLoad) {
  std::string error;
  const auto clips = shared_work_clips();
  ASSERT_TRUE(clips);
  auto broken = std::make_shared<engine::ClipLibrary>(*clips);
  // The library holds pointers to its clips, so the clip itself is cloned too; clearing the
  // markers through the copied library would also change the shared clips.
  auto hoe = std::make_shared<engine::Clip>(*broken->at("Hoe"));
  hoe->markers.clear();
  (*broken)["Hoe"] = hoe;
  EXPECT_EQ(check_work_clips(broken, &error), nullptr);
  EXPECT_EQ(error, "the work clip Hoe has no marker Contact");

  const ToolTracks& tracks = ToolTracks::shared();
  for (const char* clip : {"BuildHammer", "PickUp", "Hoe", "SwordSlash"}) {
    ASSERT_TRUE(tracks.tracks.contains(clip)) << clip;
    // Samples lie 30 to a second with one at time zero, so a clip of 0.5 s needs floor(15.000001)
    // + 1 = 16. The 1e-6 keeps a product that rounds to just under a whole number from losing a
    // sample.
    EXPECT_EQ(tracks.tracks.at(clip).size(),
              std::size_t(std::floor(clips->at(clip)->length * 30.0 + 1e-6)) + 1)
        << clip;
  }
  struct Bad {
    const char* text;
    const char* why;
  };
  // Each text gets one level further than the one before: a wrong outer type, an empty track, a
  // sample of six numbers, then seven numbers that are all zero.
  const Bad bad[] = {{"[]", "the tool tracks are not an object"},
                     {R"({"Hoe": []})", "the track of Hoe is empty"},
                     {R"({"Hoe": [[0, 0, 0, 0, 0, 0]]})", "a sample of Hoe is not 7 numbers"},
                     {R"({"Hoe": [[0, 0, 0, 0, 0, 0, 0]]})", "a rotation of Hoe has no length"}};
  for (const Bad& b : bad) {
    ToolTracks t;
    EXPECT_FALSE(ToolTracks::parse(b.text, t, &error)) << b.text;
    EXPECT_EQ(error, b.why);
  }
  engine::Vec3 at;
  engine::Quat turn;
  EXPECT_TRUE(tracks.sample("Hoe", 0.5, at, turn));
  EXPECT_FALSE(tracks.sample("SitEat", 0.5, at, turn));
}

class AvatarRun : public testing::ActorTest {
 protected:
  // Declared before the village, so it is constructed first and destroyed after it.
  testing::VillageScope config;
  std::unique_ptr<Village> v = std::make_unique<Village>(1);
  std::unique_ptr<Pioneer> avatar;
  std::unique_ptr<ActorBody> body;
  std::vector<std::string> told;

  // Call this first in a test: the avatar and body are null until then, and the other helpers use
  // them.
  void begin() {
    Actor& a = make();
    body = std::make_unique<ActorBody>(a, shared_work_clips(), ToolTracks::shared());
    avatar = std::make_unique<Pioneer>();
    avatar->start(*v, nullptr);
    avatar->body = body.get();
    avatar->tool_resolved.connect([this](std::string m, std::string) { told.push_back(m); });
  }
  // Holds one screen direction for n steps of 1/30 s, syncing the figure after each step. The
  // default is no direction, so the avatar gets no movement input.
  void frames(int n, MapPoint screen = {}) {
    avatar->movement = [screen] { return screen; };
    for (int i = 0; i < n; ++i) {
      avatar->step(1.0 / 30.0);
      avatar->sync_figure(1.0 / 30.0);
    }
    avatar->movement = nullptr;
  }
  // Gives up after 120 frames, 4 s of game time, without failing; the checks that follow have to
  // notice a tool that never finished.
  void until_ready() {
    for (int i = 0; i < 120 && !avatar->tool_ready(); ++i) frames(1);
  }
  // Walks the route by the movement keys, aiming at each cell in turn.
  bool walk_to(MapPoint goal) {
    // At most 3000 frames, 100 s of game time, so a blocked avatar ends in false instead of an
    // endless loop.
    for (int i = 0; i < 3000; ++i) {
      const MapPoint p = avatar->point();
      const double dx = goal.x - p.x, dy = goal.y - p.y;
      if (std::hypot(dx, dy) < 0.08) {
        frames(20);  // brake
        return true;
      }
      const Cell from{int(std::lround(p.x)), int(std::lround(p.y))};
      const Cell to{int(std::lround(goal.x)), int(std::lround(goal.y))};
      // The route is asked for again each frame from the cell nearest the avatar, so drifting off
      // the path corrects itself.
      const std::vector<Cell>& route = cached_route(*v, Land::index(from), Land::index(to), false);
      MapPoint aim = goal;
      // With two cells or fewer left, the aim stays on the exact goal, which need not be a cell's
      // centre.
      if (route.size() > 2) aim = {double(route[1].x), double(route[1].y)};
      const double ax = aim.x - p.x, ay = aim.y - p.y;
      // The floor avoids dividing by zero when the aim is the current point. An aim one cell along
      // x gives n = 1 and the screen direction (0.5, 0.5).
      const double n = std::max(1e-9, std::hypot(ax, ay));
      // Map (ax, ay) back to the screen: x = (ax - ay) / 2, y = (ax + ay) / 2.
      frames(1, {(ax - ay) / (2 * n), (ax + ay) / (2 * n)});
    }
    return false;
  }
  void hold(const std::string& item) {
    Value& bar = v->player["hotbar"];
    // The whole bar is replaced by an empty row of the same width, so the item put at (0, 0) is
    // the one in the selected slot 0.
    bar = Grid::create(engine::get_int(bar, "w"), 1);
    Value source = Value::object();
    if (item == "watering_can") source["water"] = 5;
    Grid::put_at(bar, item, source, 1, {0, 0}, 1);
    v->player["hotbar_slot"] = 0;
  }
  void save_and_load() {
    const nlohmann::json section = testing::through_text(testing::section_of(*v));
    Snapshot::DecodedSectionRecord r = Snapshot::decode_section(section);
    ASSERT_EQ(r.error, engine::Error::OK);
    auto loaded = std::make_unique<Village>();
    ASSERT_TRUE(Migration::restore_sim(*loaded, r, "vellmar"));
    // The avatar was started on the old village, so it goes before the move below destroys that
    // village.
    avatar.reset();
    v = std::move(loaded);
    avatar = std::make_unique<Pioneer>();
    avatar->start(*v, nullptr);
    avatar->body = body.get();
    avatar->tool_resolved.connect([this](std::string m, std::string) { told.push_back(m); });
  }
};

TEST_F(AvatarRun, FromTheManorToATreeThenStumpTillSowAndWater) {
  begin();
  // The nearest ordinary tree to the manor whose spot the avatar can walk up to.
  const MapPoint manor = Land::lot_point(v->manor_site);
  int tree = -1;
  MapPoint stand;
  double best = 1e9;
  for (int t = 0; t < Land::CELL_COUNT; ++t) {
    if (FieldNodes::kind_at(t) != "tree" || FieldNodes::giant(t, "tree") || !deposit_open(*v, t))
      continue;
    const Cell c = Land::cell(t);
    for (const Cell d : {Cell{0, -1}, Cell{-1, 0}, Cell{1, 0}, Cell{0, 1}}) {
      const MapPoint s{double(c.x + d.x), double(c.y + d.y)};
      const double far = std::hypot(s.x - manor.x, s.y - manor.y);
      // The strict comparison keeps the first spot found when two are equally far.
      if (far < best && avatar->_fits(s) &&
          FieldNodes::kind_at(Land::index({c.x + d.x, c.y + d.y})).empty()) {
        tree = t, stand = s, best = far;
      }
    }
  }
  ASSERT_GE(tree, 0);
  const MapPoint start = avatar->_free_near(manor);
  v->player["x"] = start.x;
  v->player["y"] = start.y;
  // Worn armour rides on the chest and comes off with the record.
  v->player["body"] = "armor";
  avatar->sync_figure(0.0);
  EXPECT_EQ(body->gear().item("body"), "armor");
  // The node is noted while the armour is worn, so that its removal can be checked after the
  // record is emptied.
  const engine::NodeId worn = body->gear().attachment("body");
  EXPECT_TRUE(world.alive(worn));
  v->player["body"] = "";
  avatar->sync_figure(0.0);
  EXPECT_FALSE(world.alive(worn));
  ASSERT_TRUE(walk_to(stand)) << "walked from the manor";
  EXPECT_EQ(body->current_clip(), "Idle");

  // Fell it with the axe: three strikes, each told, the last dropping the wood.
  hold("wood_axe");
  const double fresh = engine::get_real(v->player, "stamina");
  for (int strike = 0; strike < 3; ++strike) {
    // An empty string means the tool was accepted.
    ASSERT_EQ(std::get<std::string>(avatar->begin_tool(tree)), "") << strike;
    EXPECT_EQ(body->current_clip(), "work/SwordSlash");
    until_ready();
  }
  EXPECT_TRUE(is_stump(*v, tree));
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0], Result(true, "TOOL_STRIKES_LEFT", {2}).message());
  EXPECT_EQ(told[2], engine::tr("TOOL_GATHER_COMPLETE"));
  EXPECT_LT(engine::get_real(v->player, "stamina"), fresh);
  save_and_load();
  EXPECT_TRUE(is_stump(*v, tree)) << "the stump is saved";

  // Dig the stump with the pick.
  hold("wood_pick");
  avatar->begin_tool(tree);
  EXPECT_EQ(body->current_clip(), "work/BuildHammer");
  until_ready();
  EXPECT_EQ(told.back(), engine::tr("TOOL_STUMP_CLEARED"));
  EXPECT_EQ(engine::get_int(v->player["nodes"], std::to_string(tree)), -1);

  // Till the cleared cell's nearest quarter lot, then sow and water it.
  int lot = -1;
  double near = 1e9;
  for (int q = 1; q <= 4; ++q) {
    // The cell index is offset by one to four times the cell count: with 100 cells, tree 7 would
    // have lots 107, 207, 307 and 407.
    const int site = q * Land::CELL_COUNT + tree;
    const MapPoint at = Land::lot_point(site);
    const double d = std::hypot(at.x - avatar->point().x, at.y - avatar->point().y);
    if (d < near) lot = site, near = d;
  }
  hold("hoe");
  ASSERT_EQ(std::get<std::string>(avatar->begin_tool(lot)), "");
  EXPECT_EQ(body->current_clip(), "work/Hoe");
  until_ready();
  // This pointer belongs to the current village and is dead after the next load, so later checks
  // look the house up again.
  const Value* field = v->house(lot);
  ASSERT_NE(field, nullptr) << "tilled: " << (told.empty() ? "" : told.back());
  EXPECT_EQ(engine::get_text(*field, "kind"), "farm");
  save_and_load();

  hold("seed_wheat");
  avatar->begin_tool(lot);
  EXPECT_EQ(body->tool(), "");
  until_ready();
  ASSERT_NE(v->house(lot), nullptr);
  EXPECT_EQ(engine::get_text(*v->house(lot), "crop"), "wheat");
  hold("watering_can");
  avatar->begin_tool(lot);
  until_ready();
  EXPECT_GT(engine::get_real(*v->house(lot), "moisture"), 0.0);
  // The can was filled with 5 and one watering takes 1.
  EXPECT_EQ(engine::get_real(hotbar_item(*v), "water"), 4.0);
  save_and_load();
  EXPECT_EQ(engine::get_text(*v->house(lot), "crop"), "wheat");
}

}  // namespace
}  // namespace vellmar
