// The story stage's layers, opening and closing a scene, and what the village scene hands it
// every frame: the clock, the worn gear, the held item, the eyelids' closure.
#include "game/vellmar/story/stage/manor_stage.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/story_pose.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/models/kit/village_materials.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/story/stage/manor_room_lighting.hpp"
#include "game/vellmar/story/stage/manor_stage_view.hpp"
#include "game/vellmar/story/stage/story_terrain.hpp"
#include "game/vellmar/ui/hud/till_hand_guide.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

constexpr float PI = 3.14159265358979f;

// The direction a light turned (pitch, yaw) degrees shines in, along its turned -z.
engine::Vec3 sun_direction(float pitch_degrees, float yaw_degrees) {
  const float x = pitch_degrees * PI / 180.0f, y = yaw_degrees * PI / 180.0f;
  const engine::Vec3 pitched{0.0f, std::sin(x), -std::cos(x)};
  return {std::sin(y) * pitched.z, pitched.y, std::cos(y) * pitched.z};
}

// A night-framed label of pearl text, growing both ways about its anchor.
ui::Label* framed_label(ui::Control& parent, const char* name, float font_size) {
  auto l = std::make_unique<ui::Label>(name);
  l->set_auto_translate(false);
  l->set_mouse_filter(ui::MouseFilter::IGNORE);
  l->add_theme_stylebox_override("normal", HudArt::frame(HudArt::NIGHT, {16, 8}));
  l->add_theme_color_override("font_color", HudArt::PEARL);
  l->add_theme_font_size_override("font_size", font_size);
  l->set_horizontal_alignment(ui::HAlign::CENTER);
  l->set_vertical_alignment(ui::VAlign::CENTER);
  l->set_grow(ui::GrowDirection::BOTH, ui::GrowDirection::BOTH);
  ui::Label* out = parent.add_child(std::move(l));
  HudArt::floating_shadow(out);
  return out;
}

bool indoor_mode(const std::string& mode, bool indoor_rescue) {
  return mode == "home" || mode == "birth" || (mode == "rescue" && indoor_rescue);
}

}  // namespace

ManorStage::ManorStage() : Control("ManorStage") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_z_index(DRAW_ORDER);
  set_mouse_filter(ui::MouseFilter::STOP);
  auto panel = std::make_unique<ui::Control>("ViewportPanel");
  panel->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  panel->set_mouse_filter(ui::MouseFilter::IGNORE);
  viewport_panel = add_child(std::move(panel));
  auto marker = std::make_unique<TillHandGuide>();
  marker->set_name("CourtMarker");
  marker->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  marker->set_mouse_filter(ui::MouseFilter::IGNORE);
  marker->hide();
  court_marker = add_child(std::move(marker));
  // The caption at the bottom centre, the hint at the top right.
  caption = framed_label(*this, "Caption", 19);
  caption->set_anchors_preset(ui::LayoutPreset::CENTER_BOTTOM);
  hint = framed_label(*this, "Hint", 16);
  hint->set_anchors_preset(ui::LayoutPreset::TOP_RIGHT);
  _set_label_rest();
  caption->hide();
  hint->hide();
  auto box = std::make_unique<framework::DialogueBox>("StageSpeech");
  box->show_world = true;
  box->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  box->hide();
  speech = add_child(std::move(box));
  speech->chosen.connect(tracker(), [this](std::string id) {
    // The prologue's pages move its beats on; the visits read their lines.
    if (mode == "birth" || mode == "court") {
      prologue.advance(*this, id);
    } else {
      advance_line();
    }
  });
  auto veil = std::make_unique<EyelidVeil>();
  veil->hide();
  eyelids = add_child(std::move(veil));
  auto black = std::make_unique<ui::ColorRect>("ShotBlack", engine::Color{0, 0, 0, 1});
  black->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  black->set_mouse_filter(ui::MouseFilter::IGNORE);
  black->hide();
  shot_black = add_child(std::move(black));
  shaft_paint_ = paints_.post("sun_shafts");
  // The sets' trees and bamboo turn see-through round the people they would hide.
  leaf_cutaway_.recognise(paints_.model(foliage_material()), "seasonal_foliage");
  leaf_cutaway_.recognise(paints_.model(evergreen_foliage_material()), "evergreen_foliage");
  leaf_cutaway_.adopt = [this](const std::shared_ptr<engine::Material>& m,
                               const std::string& shader) { paints_.adopt(m, shader); };
  hide();
}

ManorStage::~ManorStage() {
  // The scene's actors leave their world before it goes; a village world already gone is
  // not touched.
  const bool village_gone = outdoor && outdoor_life_.expired();
  if (village_gone && hero) hero->abandon();
  for (GuideActor* g : {visit.guide.get(), arrival.guide.get()})
    if (village_gone && g) g->abandon();
  room_lighting.reset();
  pose.reset();
  gear_.reset();
  hero.reset();
}

void ManorStage::use_fan(TravelFan* travel_fan) {
  if (!travel_fan || fan == travel_fan) return;
  if (own_fan_) {
    own_fan_->queue_free();
    own_fan_ = nullptr;
  }
  fan = travel_fan;
}

void ManorStage::_ready() {
  // Only without the village scene's fan does the stage bring one of its own, above the lids.
  if (!fan) {
    auto own = std::make_unique<TravelFan>();
    own_fan_ = add_child(std::move(own));
    fan = own_fan_;
  }
  if (preview_home_on_start && mode.empty()) open_home(engine::Value::object());
}

void ManorStage::_exit_tree() { restore_live_figure(); }

void ManorStage::_process(double dt) { advance_stage(dt); }

engine::World* ManorStage::world() const { return scene ? &scene->world() : nullptr; }

engine::DirectionalLight* ManorStage::stage_sun() {
  engine::World* w = world();
  return has_sun && w && !w->lights.empty() ? &w->lights[0] : nullptr;
}

engine::Value ManorStage::staged_look() const {
  return sim ? player_appearance_for_stage(*sim) : Appearance::defaults();
}

void ManorStage::_set_label_rest() {
  caption->set_offset(ui::SIDE_TOP, CAPTION_TOP);
  caption->set_offset(ui::SIDE_BOTTOM, CAPTION_BOTTOM);
  caption->set_offset(ui::SIDE_LEFT, 0);
  caption->set_offset(ui::SIDE_RIGHT, 0);
  hint->set_offset(ui::SIDE_LEFT, -182);
  hint->set_offset(ui::SIDE_RIGHT, -16);
  hint->set_offset(ui::SIDE_TOP, HINT_TOP);
  hint->set_offset(ui::SIDE_BOTTOM, HINT_BOTTOM);
  caption->set_modulate({1, 1, 1, 1});
  hint->set_modulate({1, 1, 1, 1});
}

void ManorStage::begin(const std::string& sequence, const engine::Value& appearance,
                       IsometricView* world_view, bool from_room) {
  // 1. A fresh scene with an emitter of its own.
  close_stage();
  story_audio = add_child(std::make_unique<engine::Node>("StoryAudio"));
  // 2.
  mode = sequence;
  indoor_rescue = from_room;
  // 3. The render view: the village's world shared, or a world of its own.
  engine::World* shared = world_view ? world_view->world_3d() : nullptr;
  auto view = std::make_unique<StageView>(*this, shared);
  scene = viewport_panel->add_child(std::move(view));
  if (shared) {
    outdoor = world_view;
    outdoor_life_ = world_view->lifetime();
  }
  engine::World& w = scene->world();
  engine::Node3D root;
  root.name = "StoryStage";
  stage = w.add(std::move(root));
  // 4. A world of its own gets the stage's environment and sun.
  if (!outdoor) {
    const bool indoor = indoor_mode(mode, indoor_rescue);
    engine::Environment& env = w.environment;
    env.background = indoor ? engine::Color{0, 0, 0, 1} : engine::Color::rgb8(0xBFD0CB);
    env.transparent_background = false;
    env.ambient = engine::Color::rgb8(0xE4E7E9);
    env.ambient_energy = 0.57f;
    env.fog.enabled = false;
    engine::DirectionalLight sun;
    sun.direction = sun_direction(-54.0f, -32.0f);
    sun.color = engine::Color::rgb8(0xFFEFCC);
    sun.energy = 0.64f;
    sun.shadows = !(mode == "home" || (mode == "rescue" && indoor_rescue));
    sun.shadow_opacity = 0.7f;
    sun.max_distance = 38.0f;
    sun.pancake = 12.0f;
    sun.bias = 0.05f;
    sun.normal_bias = 1.2f;
    w.lights = {sun};
    has_sun = true;
    if (indoor) indoor_environment = &env;
  }
  // 5. The lens and the hero.
  lens = engine::Camera{};
  lens.projection = engine::Camera::Projection::PERSPECTIVE;
  lens.near_plane = LENS_NEAR;
  lens.fov_y_degrees = LENS_FOV;
  lens.far_plane = LENS_FAR;
  hero = std::make_unique<Actor>();
  hero->village_lighting = true;
  hero->apply_appearance(appearance);
  hero->scale = Stature::WORLD_SCALE;
  engine::Node3D pivot;
  pivot.name = "HeroPivot";
  pivot.parent = stage;
  hero_pivot = w.add(std::move(pivot));
  hero->enter(w, hero_pivot);
  gear_ = std::make_unique<StageGear>(*hero);
  carried_shown_ = false;
  worn_head_.clear();
  if (sim) worn_head_ = engine::get_text(sim->player, "head");
  motion.clear();
  // 6. Shown; the hint and the caption belong to the home.
  show();
  hint->set_text(engine::tr("WORLD_APPROACH"));
  hint->set_visible(mode == "home");
  caption->set_visible(mode == "home");
}

void ManorStage::close_stage() {
  court_marker->hide();
  walk_press.reset();
  click_walk.clear();
  // The prologue's actors leave with the scene's world, its direction stops where it is.
  prologue.stage_closed();
  court_ground.reset();
  court_nodes_.reset();
  boat.reset();
  story_ground.reset();
  story_nodes_.reset();
  travel_party.clear();
  if (story_audio) {
    story_audio->queue_free();
    story_audio = nullptr;
  }
  shot_black->hide();
  shot_black->set_mouse_filter(ui::MouseFilter::IGNORE);
  shafts_on_ = false;
  if (scene) scene->effect.reset();
  arrival_view = nullptr;
  // The guides of a visit or the arrival leave the village world with the scene (a world
  // already gone is let go of untouched).
  const bool village_gone = outdoor && outdoor_life_.expired();
  for (GuideActor* g : {visit.guide.get(), arrival.guide.get()}) {
    if (!g) continue;
    if (village_gone)
      g->abandon();
    else if (g->entered())
      g->leave();
  }
  for (Actor* bearer : {static_cast<Actor*>(rescue.guide.get()), rescue.villager.get()}) {
    if (!bearer) continue;
    if (village_gone)
      bearer->abandon();
    else if (bearer->entered())
      bearer->leave();
  }
  visit = FieldVisit{};
  arrival = ArrivalWalk{};
  rescue = Rescue{};
  if (speech->visible()) speech->dismiss();
  speech->hide();
  restore_live_figure();
  _stop_hud_slide();
  _set_label_rest();
  caption->hide();
  hint->hide();
  set_closure(0.0);
  hide();
  mode.clear();
  shot = -1;
  // What lives in the scene's world goes before the world does (a village world already gone
  // is let go of untouched).
  const bool world_gone = outdoor && outdoor_life_.expired();
  if (world_gone && hero) hero->abandon();
  room_lighting.reset();
  if (pose && hero && hero->animator()) hero->animator()->remove_hook(pose.get());
  pose.reset();
  gear_.reset();
  hero.reset();
  if (scene) {
    engine::World& w = scene->world();
    if (!scene->own_world() && !world_gone && w.alive(stage)) w.remove(stage);
    std::unique_ptr<engine::Node> gone = viewport_panel->remove_child(scene);
    scene = nullptr;
  }
  outdoor = nullptr;
  controls_enabled = true;
  stage = decor = hero_pivot = 0;
  worn_head_.clear();
  carried_.clear();
  indoor_environment = nullptr;
  has_sun = false;
  active_mark.clear();
  indoor_rescue = false;
}

void ManorStage::restore_live_figure() {
  if (outdoor && live_figure && !outdoor_life_.expired()) {
    if (engine::World* w = outdoor->world_3d())
      if (engine::Node3D* n = w->node(live_figure)) n->visible = was_visible;
  }
  live_figure = 0;
  was_visible = false;
  if (!scene) outdoor = nullptr;
}

void ManorStage::set_village_clock(double clock) {
  double c = clock - std::floor(clock);
  if (!(c >= 0.0 && c < 1.0)) c = 0.0;
  if (std::abs(c - village_clock) <= 1e-6) return;
  village_clock = c;
  if (room_lighting) room_lighting->apply_clock(mode == "birth" ? 0.0 : c);
}

void ManorStage::sync_player_gear() {
  if (!hero || !sim) return;
  const std::string head = engine::get_text(sim->player, "head");
  if (head != worn_head_) {
    worn_head_ = head;
    hero->apply_appearance(staged_look());
  }
  if (gear_ && hero->entered())
    gear_->gear.display(*gear_, engine::get_text(sim->player, "body"), "");
}

void ManorStage::show_carried(const std::string& item) {
  if (hero && item == carried_ && carried_shown_) return;
  carried_ = item;
  if (!hero) return;
  // In bed the hands are empty; the piece comes back when he is up again.
  const bool in_bed = mode == "bed_rest" || mode == "bed_cancel" || mode == "waking";
  hero->show_carried(in_bed ? std::string() : item);
  carried_shown_ = !in_bed;
}

void ManorStage::set_closure(double amount) {
  closure = std::clamp(amount, 0.0, 1.0);
  eyelids->closure = closure;
  eyelids->set_visible(closure > 0.0);
}

void ManorStage::play_birth(engine::Node* game) {
  opening_game = game;
  begin("birth", staged_look());
  prologue.birth(*this);
}

void ManorStage::start_south() {
  begin("intro", staged_look());
  _enter_shot(1);
  if (opening_changed) opening_changed->emit();
}

void ManorStage::start_village_arrival() {
  // The village scene opened "intro" on the arrival view's world first.
  if (mode != "intro") begin("intro", staged_look(), arrival_view);
  _enter_shot(3);
}

void ManorStage::_stand_at_live_figure() {
  if (!outdoor) return;
  engine::World* w = outdoor->world_3d();
  if (!w) return;
  live_figure = outdoor->player_figure();
  engine::Node3D* n = w->node(live_figure);
  if (!n) {
    live_figure = 0;
    return;
  }
  was_visible = n->visible;
  n->visible = false;
  w->set_transform(stage,
                   engine::translation(engine::translation_of(w->global_transform(live_figure))));
  if (hero && sim) hero->yaw = float(engine::get_real(sim->player, "facing", 0.0));
}

void ManorStage::_lens_from_village() {
  engine::Camera* village = outdoor ? outdoor->view_camera() : nullptr;
  if (!village) return;
  lens.projection = village->projection;
  lens.position = village->position;
  lens.target = village->target;
  lens.up = village->up;
  lens.ortho_height = village->ortho_height;
  lens.fov_y_degrees = village->fov_y_degrees;
}

}  // namespace vellmar
