// The expedition screen on a real village scene: its opening with the trip rules, the HUD's
// layout by window and input mode, and the hit feedback's numbers, overlays and note.
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"

#include <gtest/gtest.h>

#include "engine/render/primitives.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"

namespace vellmar::testing {
namespace {

using engine::ui::vec2;

struct ExpeditionTest : SceneTest {
  RangeExpedition* screen = nullptr;
  void open(int anchor) {
    if (!scene) mount();
    auto* made = scene->add_child(std::make_unique<RangeExpedition>());
    screen = made;
    screen->open(*scene, "井下", anchor);
    gui.layout();
  }
  void resize(float w, float h) {
    gui.set_window_size({w, h});
    gui.layout();
    screen->_layout_hud();
  }
};

TEST_F(ExpeditionTest, OpeningEntersTheStationOnlyWhenTheTripRulesAccept) {
  struct Case {
    const char* name;
    int anchor, deepest;
    int depth;
  };
  const Case cases[] = {
      {"the first floor of a new survey", 1, 1, 1},
      {"a station within the deepest reached", 10, 10, 10},
      {"a station beyond the deepest reached", 20, 10, 0},
      {"no station", 0, 10, 0},
  };
  mount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh day's record that reached `deepest`, with no trip left yet.
    sim().player["range_survey"] = {{"day", sim().day}, {"deepest", c.deepest}};
    if (screen) scene->remove_child(screen);
    screen = scene->add_child(std::make_unique<RangeExpedition>());
    screen->open(*scene, "井下", c.anchor);
    gui.layout();
    EXPECT_EQ(screen->depth, c.depth);
    EXPECT_EQ(screen->belt->visible(), c.depth > 0);
    EXPECT_EQ(screen->pack_button->visible(), c.depth > 0);
    EXPECT_FALSE(screen->ended);
    EXPECT_EQ(screen->z_index(), 40);
    if (c.depth > 0) {
      // The floor's own entry and exit, laid by the real landscape rules.
      EXPECT_EQ(screen->gate.x, screen->land.exit_point.x);
      EXPECT_EQ(screen->retreat.y, screen->land.entry_point.y);
      EXPECT_GT(screen->retreat.y, screen->gate.y) << "the entry lies on the +y side";
    }
  }
}

TEST_F(ExpeditionTest, InitialStateIsTheTripsStart) {
  open(0);
  EXPECT_EQ(screen->depth, 0);
  EXPECT_EQ(screen->pos.y, RangeExpedition::START.y);
  EXPECT_EQ(screen->gate.y, RangeExpedition::GATE.y);
  EXPECT_TRUE(std::isinf(screen->cart_pos.x));
  EXPECT_EQ(screen->cut_age, -1.0);
  EXPECT_EQ(screen->active_tool_track, "BuildHammer");
  EXPECT_NEAR(screen->_facing_angle, 3.14159265, 1e-6);
  EXPECT_FALSE(screen->boss_hud->visible());
  EXPECT_FALSE(screen->note->visible());
  EXPECT_FALSE(screen->dialogue_visible());
  EXPECT_FLOAT_EQ(screen->camera.ortho_height, 5.6f);
  // The hurt vignette waits at no intensity and keeps its shader's value in range.
  EXPECT_EQ(screen->hurt_vignette->intensity(), 0.0);
  EXPECT_EQ(screen->hurt_vignette->mouse_filter(), engine::ui::MouseFilter::IGNORE);
  screen->hurt_vignette->set_intensity(1.7);
  EXPECT_EQ(screen->hurt_vignette->intensity(), 1.0);
}

TEST_F(ExpeditionTest, EachFloorGetsTheVillagesStudioLightMoonAndAFreshRainField) {
  mount();
  sim().player["range_survey"] = {{"day", sim().day}, {"deepest", 1}};
  open(1);
  ASSERT_EQ(screen->depth, 1);
  engine::Environment sky;
  engine::DirectionalLight sun, moon;
  VillageLighting::studio(sky, sun);
  VillageLighting::add_moon(moon, sun);
  // Floor entry then sets the light by the village's clock and weather.
  VillageLighting::outdoor_light(sim(), sun, moon, sky);
  engine::World& w = screen->viewport3->world;
  ASSERT_EQ(w.lights.size(), 2u);
  EXPECT_EQ(screen->sun().direction.y, sun.direction.y);
  EXPECT_EQ(screen->sun().energy, sun.energy);
  EXPECT_TRUE(screen->sun().shadows);
  EXPECT_EQ(screen->moon().energy, moon.energy);
  EXPECT_EQ(w.environment.ambient_energy, sky.ambient_energy);
  const engine::NodeId first_rain = screen->rain.node;
  ASSERT_TRUE(w.alive(first_rain));
  EXPECT_EQ(w.node(first_rain)->parent, screen->world) << "under the floor's root";
  EXPECT_FALSE(w.node(first_rain)->visible) << "dry until the weather is set";
  // The same floor entered again: the old scene and its rain go, one new field stands (node ids
  // are reused, so the fields are counted).
  screen->sun().energy = 0.1f;
  screen->enter_range(1);
  ASSERT_TRUE(w.alive(screen->rain.node));
  EXPECT_EQ(w.node(screen->rain.node)->parent, screen->world);
  EXPECT_EQ(screen->sun().energy, sun.energy) << "the light is set afresh";
  int fields = 0;
  w.each([&](engine::NodeId, const engine::Node3D& n) { fields += n.name == "Rain"; });
  EXPECT_EQ(fields, 1);
}

TEST_F(ExpeditionTest, HudLayoutFollowsWindowAndInputMode) {
  open(0);
  // A short touch screen: the clock shrinks, the minimap sits beside it, and expanded it is
  // centred at 0.46 of the width.
  game::Controls::state().mode = game::Controls::TOUCH;
  resize(1000, 600);
  EXPECT_FLOAT_EQ(screen->sundial_hud->scale(), 0.76f);
  // Drawn smaller, not only placed for it: the dial and the card shrink with the clock.
  EXPECT_NEAR(screen->sundial_hud->size().x, 268.0f * 0.76f, 0.01f);
  EXPECT_NEAR(screen->sundial_hud->dial->size().y, 108.0f * 0.76f, 0.01f);
  EXPECT_NEAR(screen->sundial_hud->position().x, 1000.0f - 268.0f * 0.76f - 10.0f, 1.0f);
  EXPECT_FLOAT_EQ(screen->sundial_hud->position().y, 10.0f);
  EXPECT_FLOAT_EQ(screen->minimap->position().y, 10.0f);
  EXPECT_NEAR(screen->minimap->position().x + screen->minimap->size().x + 6.0f,
              screen->sundial_hud->position().x, 1.0f);
  screen->toggle_map_size();
  const vec2 m = screen->minimap->size();
  EXPECT_NEAR(screen->minimap->position().x + m.x * 0.5f, 460.0f, 1.0f);
  EXPECT_FLOAT_EQ(screen->minimap->position().y, 8.0f);
  // A tall touch screen puts the minimap under the clock.
  screen->toggle_map_size();
  resize(1280, 720);
  EXPECT_FLOAT_EQ(screen->sundial_hud->scale(), 1.0f);
  EXPECT_FLOAT_EQ(screen->sundial_hud->size().x, 268.0f);
  EXPECT_FLOAT_EQ(screen->minimap->position().y, 130.0f);
  // The keyboard puts it at the bottom right.
  game::Controls::state().mode = game::Controls::KEYBOARD;
  resize(1280, 720);
  EXPECT_FLOAT_EQ(screen->minimap->position().y, 720.0f - 204.0f - 18.0f);
  EXPECT_FLOAT_EQ(screen->minimap->position().x, 1280.0f - 182.0f - 18.0f);
}

TEST_F(ExpeditionTest, BossBarIsCentredOrRunsFromTheCard) {
  open(0);
  struct Case {
    const char* name;
    float w;
    float card_w;  // the location card's width
    float left, right, top;
  };
  // Wide: half of min(326, 0.255 W, 0.5 W - 268 - 32). Narrow (800): from the card's right + 8
  // to W - 18, or centred below the card when that span is under 200.
  const Case cases[] = {
      {"wide", 1600.0f, 228.0f, -326.0f, 326.0f, 24.0f},
      {"wide but crowded", 1000.0f, 228.0f, -200.0f, 200.0f, 24.0f},
      {"narrow with room", 800.0f, 228.0f, 18 + 228 + 8 - 400.0f, 800 - 18 - 400.0f, 88.0f},
      {"narrow without room", 800.0f, 560.0f, -204.0f, 204.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resize(c.w, 720);
    screen->location_card->set_size({c.card_w, 60.0f});
    screen->_layout_hud();
    EXPECT_FLOAT_EQ(screen->boss_hud->offset(engine::ui::SIDE_LEFT), c.left);
    EXPECT_FLOAT_EQ(screen->boss_hud->offset(engine::ui::SIDE_RIGHT), c.right);
    const float top = c.top > 0.0f ? c.top : 88.0f + screen->location_card->size().y + 6.0f;
    EXPECT_FLOAT_EQ(screen->boss_hud->offset(engine::ui::SIDE_TOP), top);
    EXPECT_FLOAT_EQ(screen->boss_hud->offset(engine::ui::SIDE_BOTTOM), top + 36.0f);
  }
}

TEST_F(ExpeditionTest, DamageNumbersReadByWhoWasHit) {
  open(1);
  ASSERT_EQ(screen->depth, 1);
  resize(1280, 720);
  struct Case {
    const char* name;
    bool heavy, player;
    int amount;
    const char* text;
    float font;
    double life;
  };
  const Case cases[] = {
      {"plain hit", false, false, 12, "12", 18.0f, 0.52},
      {"heavy hit", true, false, 12, "12!", 24.0f, 0.62},
      {"the hero hurt, never heavy", true, true, 5, "-5", 20.0f, 0.52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen->spawn_damage_popup(screen->retreat, c.amount, c.heavy, c.player);
    const RangeExpedition::DamagePopupRecord& r = screen->popups.back();
    EXPECT_EQ(r.label->text(), c.text);
    EXPECT_EQ(r.label->theme_font_size("font_size"), c.font);
    EXPECT_DOUBLE_EQ(r.life, c.life);
    EXPECT_EQ(r.heavy, c.heavy && !c.player);
    EXPECT_GE(r.offset.x, -16.0f);
    EXPECT_LE(r.offset.x, 16.0f);
    EXPECT_GE(r.offset.y, -8.0f);
    EXPECT_LE(r.offset.y, 4.0f);
  }
  EXPECT_EQ(screen->popups.back().label->theme_color("font_color"), engine::Color::rgb8(0xff5b4a));
  // A health bar joins the layer; a floor entry clears it all.
  engine::ui::Control* bar = screen->make_enemy_hp_bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->visible());
  ASSERT_NE(bar->find_named<engine::ui::Control>("Fill"), nullptr);
  EXPECT_EQ(bar->find_named<engine::ui::Control>("Trail")->size().x, 42.0f);
  screen->clear_fx_overlay();
  EXPECT_TRUE(screen->popups.empty());
  EXPECT_EQ(screen->fx_overlay->child_count(), 0u);
}

TEST_F(ExpeditionTest, ProjectionOffTheViewIsFarOffScreen) {
  open(1);
  resize(1280, 720);
  screen->camera.position = {18.0f, 18.0f, 18.0f};
  screen->camera.target = {0.0f, 0.0f, 0.0f};
  const vec2 seen = screen->world_to_overlay({0.0f, 0.0f, 0.0f});
  EXPECT_NEAR(seen.x, 640.0f, 1.0f);
  EXPECT_NEAR(seen.y, 360.0f, 1.0f);
  const vec2 behind = screen->world_to_overlay({40.0f, 40.0f, 40.0f});
  EXPECT_EQ(behind.x, -999.0f);
  EXPECT_EQ(behind.y, -999.0f);
}

TEST_F(ExpeditionTest, OverlaysGoOnEveryPartOnceAndComeOff) {
  open(1);
  engine::World& w = screen->viewport3->world;
  engine::Node3D figure;
  const engine::NodeId root = w.add(std::move(figure));
  const auto mesh = engine::Mesh::make(engine::box_mesh({1, 1, 1}));
  std::vector<engine::NodeId> parts;
  engine::NodeId parent = root;
  for (int i = 0; i < 3; ++i) {  // a chain, so parts lie at several depths
    engine::Node3D part;
    part.kind = engine::Node3D::Kind::MESH;
    part.mesh = mesh;
    part.parent = parent;
    parent = w.add(std::move(part));
    parts.push_back(parent);
  }
  screen->set_actor_overlay(root, screen->flash_white_mat);
  screen->set_actor_overlay(root, screen->flash_white_mat);
  for (engine::NodeId p : parts) EXPECT_EQ(w.node(p)->material_overlay, screen->flash_white_mat);
  EXPECT_EQ(screen->_flash_meshes[root].size(), 3u) << "collected once, not twice";
  screen->set_actor_overlay(root, nullptr);
  for (engine::NodeId p : parts) EXPECT_EQ(w.node(p)->material_overlay, nullptr);
  // A figure that is gone is left alone.
  w.remove(root);
  screen->set_actor_overlay(root, screen->flash_hurt_mat);
  EXPECT_EQ(screen->flash_hurt_mat->albedo.a, 0.68f);
}

TEST_F(ExpeditionTest, ATravelRequestToAnUnrevealedPointIsRefusedOnTheBelt) {
  open(1);
  ASSERT_EQ(screen->depth, 1);
  screen->toggle_map_size();
  ASSERT_TRUE(screen->minimap->expanded);
  screen->minimap->travel_requested(screen->gate);
  ASSERT_FALSE(screen->belt->toast_log.empty());
  EXPECT_EQ(screen->belt->toast_log.back(), "CLICK_UNREACHABLE");
  EXPECT_TRUE(screen->minimap->expanded) << "the map stays open";
  EXPECT_FALSE(screen->click_walk.active());
}

TEST_F(ExpeditionTest, NoteShowsForItsTimeAndAnEmptyTextHidesIt) {
  open(0);
  screen->show_note("RANGE_UI_BUSY");
  EXPECT_TRUE(screen->note->visible());
  EXPECT_DOUBLE_EQ(screen->note_timer, 3.2);
  screen->show_note("");
  EXPECT_FALSE(screen->note->visible());
  EXPECT_DOUBLE_EQ(screen->note_timer, 0.0);
}

}  // namespace
}  // namespace vellmar::testing
