// The staff stage's instance lists, headless: three carters spread across a freight yard's front
// and out of step, their pose at each stretch of the round and their walk out and back; a lone
// miner on his seat's mark of the arc with his pick; the pointer only over one of several
// workers; an idle worker where the kind has no stance; an empty workplace drawn once.
#include "game/vellmar/models/village_view/figures/staff_stage.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/math3d.hpp"
#include "game/vellmar/village/goods_handoff.hpp"

namespace vellmar {
namespace {

using engine::get_bool;
using engine::get_int;
using engine::get_text;
using engine::Value;

ResidentRecord resident(std::int64_t id, Value extra = Value::object()) {
  Value r{{"id", id}, {"name", "R" + std::to_string(id)}, {"trait", "farmer"}};
  for (const auto& [k, v] : extra.items()) r[k] = v;
  return r;
}

engine::Vec3 at(const StaffStage& s, const StaffStage::Worker& w) {
  return engine::translation_of(s.stage.global_transform(w.figure.node));
}

TEST(StaffStage, ThreeCartersSpreadAcrossTheFrontOutOfStep) {
  StaffStage s;
  s.set_size({450, 264});
  // One carries goods at mount and is in the middle of a drop: the stage keeps only the parcel.
  const Value carrying{{"cargo", "rice"}, {"load", 3}, {"work_action", "drop"},
                       {"work_progress", 0.4}, {"moving", true}, {"eating", true}};
  s.mount("freight", 3, {resident(1), resident(2, carrying), resident(3)}, 12);
  ASSERT_EQ(s.workers.size(), 3u);
  EXPECT_TRUE(s.split_slots);
  EXPECT_EQ(s.picture_update, game::WorldPicture::Update::ALWAYS);
  EXPECT_TRUE(s.is_processing());
  const double cycle = StaffStage::cycle_seconds();
  EXPECT_NEAR(cycle, 3.02, 1e-9);
  for (int i = 0; i < 3; ++i) {
    const StaffStage::Worker& w = s.workers[std::size_t(i)];
    EXPECT_EQ(w.seat, i);
    EXPECT_NEAR(s.marks[std::size_t(i)].x, (i - 1) * 0.64, 1e-6);
    EXPECT_NEAR(s.marks[std::size_t(i)].z, 0.79, 1e-6);
    EXPECT_NEAR(s.marks[std::size_t(i)].y, 0.02, 1e-6);
    EXPECT_TRUE(s.stage.node(s.loads.handcart(w.figure.node))->visible) << i;
    EXPECT_TRUE(s.crowd.holds(w.figure.node));
    EXPECT_NEAR(engine::get_real(w.record, "work_yaw"), 0.18, 1e-9);
    EXPECT_NEAR(engine::get_real(w.record, "idle_yaw"), 0.18, 1e-9);
    EXPECT_FALSE(w.record.contains("eating"));
  }
  EXPECT_EQ(s.workers[0].item, "brick");
  EXPECT_EQ(s.workers[1].item, "rice");
  // The shadows of the stage's own crowd stay hidden.
  EXPECT_FALSE(s.stage.node(s.crowd.shadows_node())->visible);
  // Each seat is 0.87 s ahead of the one before: at every moment its pose is the round's at its
  // own clock.
  struct Row {
    double t;
    std::string action;
    bool moving;
    std::string cargo, kind;
    double share;  // of the walk out
  };
  const double h = GoodsHandoff::SECONDS;
  const std::vector<Row> rows = {
      {0.3, "pickup", false, "", "freight", 0.0},
      {h + 0.43, "", true, "brick", "freight", 0.5},
      {1.51 + 0.3, "drop", false, "", "freight", 1.0},
      {2.16 + 0.43, "", true, "", "", 0.5},
  };
  for (const Row& row : rows) {
    const ResidentRecord r = StaffStage::carter_at(s.workers[0].record, "brick", row.t);
    EXPECT_EQ(get_text(r, "work_action"), row.action) << row.t;
    EXPECT_EQ(get_bool(r, "moving"), row.moving) << row.t;
    EXPECT_EQ(get_text(r, "cargo"), row.cargo) << row.t;
    EXPECT_EQ(get_int(r, "load"), row.cargo.empty() ? 0 : 1) << row.t;
    EXPECT_EQ(get_text(r, "work_kind"), row.kind) << row.t;
    EXPECT_EQ(r.contains("work_item"), !row.kind.empty()) << row.t;
    EXPECT_NEAR(StaffStage::walk_share(row.t), row.share, 1e-9) << row.t;
    if (!row.action.empty()) {
      EXPECT_NEAR(engine::get_real(r, "work_progress"), 0.3 / h, 1e-9) << row.t;
    }
  }
  // Frames over a round and a half: the figures stand where their own clocks put them.
  for (int frame = 0; frame < 280; ++frame) {
    s.step(1.0 / 60.0);
    for (const StaffStage::Worker& w : s.workers) {
      const double t = std::fmod(s.elapsed + 0.87 * w.seat, cycle);
      const double share = StaffStage::walk_share(t);
      const engine::Vec3 p = at(s, w), m = s.marks[std::size_t(w.seat)];
      ASSERT_NEAR(p.x, m.x + 0.044 * share, 1e-5);
      ASSERT_NEAR(p.z, m.z + 0.24 * share, 1e-5);
      const ResidentRecord want = StaffStage::carter_at(w.record, w.item, t);
      ASSERT_EQ(get_text(w.doll.record, "work_action"), get_text(want, "work_action"));
      ASSERT_EQ(get_bool(w.doll.record, "moving"), get_bool(want, "moving"));
      ASSERT_TRUE(w.doll.show_cart);
    }
  }
  // The crowd drew all three bodies; the walkers take a walking clip and the others not.
  EXPECT_EQ(s.crowd.drawn(), 3);
  for (const StaffStage::Worker& w : s.workers) {
    const CrowdMember* m = s.crowd.member(w.figure.node);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(w.doll.activity == "walk", m->clip.find("Walk") != std::string::npos) << m->clip;
  }
}

TEST(StaffStage, ALoneMinerStandsOnHisSeatsMarkOfTheArcWithHisPick) {
  StaffStage s;
  s.set_size({450, 264});
  const Value tools{{"7", "iron_pick"}};
  s.mount("mine", 3, {Value::object(), Value::object(), resident(7)}, 3, tools);
  ASSERT_EQ(s.workers.size(), 1u);
  const StaffStage::Worker& w = s.workers[0];
  EXPECT_EQ(w.seat, 2);
  const double x = 0.43;
  EXPECT_NEAR(at(s, w).x, x, 1e-5);
  EXPECT_NEAR(at(s, w).z, 0.69 - 0.08 * x, 1e-5);
  EXPECT_EQ(get_text(w.record, "work_tool"), "iron_pick");
  EXPECT_EQ(get_text(w.record, "work_kind"), "mine");
  // He turns a little toward the middle: toward (x × 0.56, 0.24) from his mark.
  EXPECT_NEAR(engine::get_real(w.record, "work_yaw"),
              std::atan2(x * 0.56 - x, 0.24 - (0.69 - 0.08 * x)), 1e-6);
  for (int frame = 0; frame < 30; ++frame) s.step(1.0 / 60.0);
  EXPECT_NEAR(at(s, w).x, x, 1e-5);  // miners do not walk
  // A pick missing from the mine's table: a wooden one.
  StaffStage bare;
  bare.mount("mine", 1, {resident(8)}, 3);
  ASSERT_EQ(bare.workers.size(), 1u);
  EXPECT_EQ(get_text(bare.workers[0].record, "work_tool"), "wood_pick");
  EXPECT_FALSE(bare.split_slots);
}

TEST(StaffStage, ThePointerStandsOnlyOverOneOfSeveralWorkers) {
  // A lone worker, chosen: never a pointer.
  StaffStage one;
  one.set_size({450, 264});
  one.selected_id = 7;
  one.mount("mine", 3, {Value::object(), resident(7), Value::object()}, 3);
  for (int frame = 0; frame < 5; ++frame) one.step(0.016);
  EXPECT_FALSE(one.pointer_shown);

  StaffStage two;
  two.set_size({900, 264});  // wider than the picture: it is shown centred at f = 1
  two.mount("mine", 2, {resident(7), resident(8)}, 3);
  two.step(0.016);
  EXPECT_FALSE(two.pointer_shown);  // nobody chosen yet
  two.selected_id = 8;
  two.step(0.016);
  ASSERT_TRUE(two.pointer_shown);
  engine::Vec2 p;
  const engine::Vec3 m = at(two, two.workers[1]);
  ASSERT_TRUE(engine::world_to_screen(two.camera, {m.x, m.y + 0.59f, m.z}, 450, 264, p));
  EXPECT_NEAR(two.pointer_at.x, 450.0f + (p.x - 225.0f), 1e-3);
  EXPECT_NEAR(two.pointer_at.y, std::max(132.0f + (p.y - 132.0f) - 2.0f, 14.0f), 1e-3);
  // The left-hand miner's pointer stands to the left.
  const float right_hand = two.pointer_at.x;
  two.selected_id = 7;
  two.step(0.016);
  ASSERT_TRUE(two.pointer_shown);
  EXPECT_LT(two.pointer_at.x, right_hand - 20.0f);
  // A small control scales the stage down; the pointer never climbs above 14 px.
  two.set_size({45, 26.4f});
  two.step(0.016);
  EXPECT_GE(two.pointer_at.y, 14.0f);
  // The chosen resident leaves the posts' list of workers: the pointer goes.
  two.selected_id = 99;
  two.step(0.016);
  EXPECT_FALSE(two.pointer_shown);
}

TEST(StaffStage, IdleWorkersWithoutAStanceAndAnEmptyWorkplaceDrawnOnce) {
  StaffStage s;
  s.mount("home", 1, {resident(4, Value{{"work_kind", "timber"}, {"work_item", "wood"}})}, 3);
  ASSERT_EQ(s.workers.size(), 1u);
  EXPECT_NEAR(s.marks[0].x, 0.0, 1e-6);
  EXPECT_NEAR(s.marks[0].z, 0.68, 1e-6);
  EXPECT_EQ(get_text(s.workers[0].record, "work_kind"), "");
  EXPECT_FALSE(s.workers[0].record.contains("work_item"));
  s.step(0.016);
  EXPECT_EQ(s.workers[0].doll.activity, "idle");

  StaffStage empty;
  empty.mount("freight", 3, {Value::object(), Value::object(), Value::object()}, 3);
  EXPECT_TRUE(empty.workers.empty());
  EXPECT_EQ(empty.marks.size(), 3u);
  EXPECT_EQ(empty.picture_update, game::WorldPicture::Update::WHEN_ASKED);
  EXPECT_TRUE(empty.picture_requested());
  EXPECT_FALSE(empty.is_processing());
}

}  // namespace
}  // namespace vellmar
