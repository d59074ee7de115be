// The expedition screen's state, its opening, the field's 3D picture and the HUD's layout.
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/range_status.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/style_box.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/models/kit/fauna_paint.hpp"
#include "game/vellmar/models/view/model_view.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/models/view/range/range_landscape_build.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/models/village_view/figures/actor_gear.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/terrain/range_terrain.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/range_expedition/gate_action.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// A full-window layer that lets the pointer through.
template <class T>
T* full_layer(ui::Control& parent, std::unique_ptr<T> layer) {
  T* placed = parent.add_child(std::move(layer));
  placed->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  placed->set_mouse_filter(ui::MouseFilter::IGNORE);
  return placed;
}

}  // namespace

// --- The field's picture ---------------------------------------------------------------------

RangeViewport::RangeViewport(RangeExpedition& screen) : Control("RangeViewport"), screen_(screen) {
  set_mouse_filter(ui::MouseFilter::IGNORE);
  add_to_group(GROUP);
  quality_.setup([](const game::ViewportQuality&) {});
}

RangeViewport::~RangeViewport() {
  if (renderer_ && target_) renderer_->destroy_render_target(target_);
}

void RangeViewport::render_picture(engine::Renderer& renderer) {
  const ui::vec2 s = size();
  if (s.x < 2.0f || s.y < 2.0f) return;
  renderer_ = &renderer;
  engine::RenderTargetSettings settings;
  settings.width = int(std::round(s.x));
  settings.height = int(std::round(s.y));
  settings.transparent = false;
  settings = game::with_quality(settings, quality_.quality());
  target_ = renderer.fit_render_target(target_, settings);
  if (resolve) resolve(renderer);
  // The animals' paint waits for its program until a renderer is at hand.
  FaunaPaint::resolve(renderer);
  // So do the blades' trails, the hit stars and the glints.
  Slash::resolve(renderer);
  // The terrain's shared shader values (the see-through props and the ground read them).
  if (screen_.terrain)
    for (const auto& [name, value] : screen_.terrain->globals) renderer.set_global(name, value);
  renderer.set_global("village_night", engine::ShaderParam::real(float(std::max(0.0, screen_.night))));
  if (const auto& paint = screen_.shafts) {
    const SunShafts& s = screen_.shaft_light;
    paint->set("shaft_strength", engine::ShaderParam::real(s.strength));
    paint->set("shaft_direction", engine::ShaderParam::vec2(s.direction));
    paint->set("view_center", engine::ShaderParam::vec2(s.view_center));
    paint->set("view_span", engine::ShaderParam::vec2(s.view_span));
  }
  renderer.render_world(world, screen_.camera, target_);
}

void RangeViewport::_draw(ui::Canvas& c) {
  if (!target_ || !renderer_) return;
  const ui::TextureInfo picture = ui::render_target_picture(*renderer_, target_);
  const ui::Rect2 rect{{0.0f, 0.0f}, size()};
  if (screen_.shafts_on && screen_.shafts && screen_.shafts->shader) {
    c.list().add_texture(rect.moved(c.origin()).to_rect(), picture.id, screen_.shafts, picture.uv);
  } else {
    c.texture(rect, picture.id, picture.uv);
  }
}

void RangeBossBar::_draw(ui::Canvas& c) {
  const ui::vec2 s = size();
  c.rect({{0, 0}, s}, engine::RectStyle{BACK, RADIUS});
  const double k = max_value > 0 ? std::clamp(value / max_value, 0.0, 1.0) : 0.0;
  if (k > 0) c.rect({{0, 0}, {float(k) * s.x, s.y}}, engine::RectStyle{FILL, RADIUS});
}

// --- The screen ------------------------------------------------------------------------------

RangeExpedition::RangeExpedition() : Control("RangeExpedition") {
  camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  camera.ortho_height = float(COMBAT_CAMERA_SPAN);
}

RangeExpedition::~RangeExpedition() {
  // The figures leave the world before it goes: the raiders' and the hero's gear first.
  raiders.clear();
  hero_gear.reset();
  figures.clear();
}

bool RangeExpedition::dialogue_visible() const { return dialogue && dialogue->visible(); }

void RangeExpedition::open(VillageScene& owner_game, const std::string& page, int anchor) {
  (void)page;
  // 1. The owner, its simulation and the day's landscape seed (reading resets a stale record).
  game = &owner_game;
  sim = &owner_game.sim();
  if (sim) landscape_seed = engine::get_int(Mining::survey(*sim), "landscape_seed");
  // 2. The overlay materials.
  flash_white_mat = _make_flash_mat(FLASH_WHITE);
  flash_warn_mat = _make_flash_mat(FLASH_WARN);
  flash_hurt_mat = _make_flash_mat(FLASH_HURT);
  // 3. Over the whole window: the background, the field, the overlay layer and the vignette.
  set_z_index(LAYER);
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::IGNORE);
  background = full_layer(
      *this, std::make_unique<ui::ColorRect>("Background", engine::Color::rgb8(0x223831)));
  field = full_layer(*this, std::make_unique<ui::Control>("Field"));
  viewport3 = full_layer(*field, std::make_unique<RangeViewport>(*this));
  fx_overlay = full_layer(*this, std::make_unique<ui::Control>("FxOverlay"));
  hurt_vignette = full_layer(*this, std::make_unique<RangeHurtVignette>());
  hurt_vignette->set_intensity(0.0);
  // 4. The vitals and the location card with its desk of status card and trail button.
  vital_hud = add_child(std::make_unique<VitalHud>());
  vital_hud->set_position({18.0f, 16.0f});
  location_card = add_child(std::make_unique<ui::PanelContainer>("LocationCard"));
  location_card->set_position({18.0f, 88.0f});
  location_card->set_mouse_filter(ui::MouseFilter::IGNORE);
  location_card->add_theme_stylebox_override("panel", HudArt::frame(HudArt::NIGHT, {12, 6}));
  HudArt::floating_shadow(location_card);
  location_card->minimum_size_changed.connect(tracker(), [this] {
    // Shrinks back to its content once the frame's changes are in.
    if (location_card) location_card->set_size({0.0f, 0.0f});
  });
  location_card->resized.connect(tracker(), [this] { _layout_hud(); });
  desk = location_card->add_child(std::make_unique<ui::VBoxContainer>("Desk"));
  header = desk->add_child(std::make_unique<RangeStatusCard>());
  trail_action = desk->add_child(std::make_unique<TrailAction>());
  trail_action->setup(*this);
  // 5. The clock, then the minimap.
  sundial_hud = add_child(std::make_unique<SundialClock>());
  minimap = add_child(std::make_unique<RangeMinimap>());
  minimap->travel_requested = [this](MapPoint to) { _on_travel_request(to); };
  minimap->size_changed = [this] { _layout_hud(); };
  // 6. The layout, again on resizes and input-mode changes.
  _hud_ready = true;
  _layout_hud();
  resized.connect(tracker(), [this] { _layout_hud(); });
  game::Controls::watch(*this, [this] { _layout_hud(); });
  // 7. The belt (hidden) and the pack button.
  belt = add_child(std::make_unique<ActiveToolbar>(ActiveToolbar::Kind::EXPEDITION));
  belt->set_name("RangeBelt");
  belt->mount(owner_game.belt_host());
  belt->hide();
  pack_button = add_child(std::make_unique<ui::Button>("PackButton"));
  HudArt::dress_shortcut(pack_button, "行囊", "E");
  pack_button->set_focus_mode(ui::FocusMode::NONE);
  pack_button->set_anchors_preset(ui::LayoutPreset::BOTTOM_LEFT);
  pack_button->set_offset(ui::SIDE_LEFT, 15.0f);
  pack_button->set_offset(ui::SIDE_TOP, -136.0f);
  pack_button->set_offset(ui::SIDE_RIGHT, 55.0f);
  pack_button->set_offset(ui::SIDE_BOTTOM, -96.0f);
  pack_button->pressed.connect(tracker(), [this] { open_personal_pack(); });
  pack_button->hide();
  // 8. The prompt and note pills.
  prompt = add_child(std::make_unique<ui::Label>("Prompt"));
  _style_hud_pill(prompt, ui::LayoutPreset::CENTER_BOTTOM, {0.0f, -90.0f}, 16.0f);
  note = add_child(std::make_unique<ui::Label>("Note"));
  _style_hud_pill(note, ui::LayoutPreset::CENTER_BOTTOM, {0.0f, -138.0f}, 15.0f);
  // 9. The floating buttons and the boss bar (hidden), then the layout with the bar in place.
  gate_action = add_child(std::make_unique<GateAction>());
  chest_action = add_child(std::make_unique<GateAction>());
  boss_hud = add_child(std::make_unique<ui::PanelContainer>("BossHud"));
  boss_hud->set_anchors_preset(ui::LayoutPreset::CENTER_TOP);
  boss_hud->set_mouse_filter(ui::MouseFilter::IGNORE);
  boss_hud->add_theme_stylebox_override("panel", HudArt::frame(HudArt::NIGHT, {13, 5}));
  HudArt::floating_shadow(boss_hud);
  auto* row = boss_hud->add_child(std::make_unique<ui::HBoxContainer>("Row"));
  boss_name = row->add_child(std::make_unique<ui::Label>("BossName"));
  boss_name->add_theme_color_override("font_color", HudArt::PEARL);
  boss_vitals = row->add_child(std::make_unique<RangeBossBar>("BossVitals"));
  boss_vitals->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  boss_vitals->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  boss_vitals->set_custom_minimum_size({0.0f, 12.0f});
  boss_hud->hide();
  _layout_hud();
  // 10. The dialogue over the field, the world kept in sight.
  dialogue = add_child(std::make_unique<ActionDialogue>());
  dialogue->show_world = true;
  dialogue->styles = HudArt::dialogue_styles();
  dialogue->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  // Over the belt and the gate buttons, so that a panel in it (the route map's footer) is not
  // covered by them.
  dialogue->set_z_index(ActiveToolbar::LAYER + 1);
  dialogue->hide();
  // 11. The gate and chest buttons of this screen.
  gate_action->setup(*this);
  chest_action->setup(*this, true);
  // 12. The departure station's floor, when the rules let the trip start.
  if (!sim || anchor < 1) return;
  if (can_answer_alarm(*sim) || engine::get_bool(sim->player, "passed_out")) return;
  if (!Mining::begin_day_trip(*sim, anchor)) return;
  enter_range(anchor);
}

void RangeExpedition::_on_travel_request(MapPoint to) {
  if (game) game->cancel_atlas_trip();
  // The walk keeps clear of the stones and caches as a tap's does, and stops tapped mining.
  if (minimap && minimap->is_revealed(to) && walk_to(to)) {
    if (minimap->expanded) minimap->toggle_size();
    return;
  }
  if (belt) belt->show_tip("CLICK_UNREACHABLE");
}

void RangeExpedition::_layout_hud() {
  if (!_hud_ready) return;
  const float W = size().x, H = size().y;
  const bool touch = game::Controls::mode() == game::Controls::TOUCH;
  const bool short_screen = touch && H < 640.0f;
  // The boss bar, once in place.
  if (boss_hud) {
    const bool narrow = W < 850.0f;
    float half = std::min(BOSS_HALF_MAX, 0.255f * W);
    if (!narrow) half = std::min(half, 0.5f * W - SUNDIAL_W - (touch ? 92.0f : 32.0f));
    float left = -half, right = half, top = narrow ? 88.0f : 24.0f;
    boss_hud->set_anchors_preset(ui::LayoutPreset::CENTER_TOP);
    if (narrow && location_card) {
      const float card_right = location_card->position().x + location_card->size().x;
      float from = card_right + 8.0f;
      float to = W - 18.0f - (touch && minimap ? minimap->size().x + 8.0f : 0.0f);
      if (to - from >= 200.0f) {
        // Measured from the top centre, as the bar is anchored there.
        left = from - 0.5f * W;
        right = to - 0.5f * W;
      } else {
        top = location_card->position().y + location_card->size().y + 6.0f;
      }
    }
    boss_hud->set_offset(ui::SIDE_LEFT, left);
    boss_hud->set_offset(ui::SIDE_RIGHT, right);
    boss_hud->set_offset(ui::SIDE_TOP, top);
    boss_hud->set_offset(ui::SIDE_BOTTOM, top + BOSS_BAR_H);
  }
  // The sundial.
  const float scale = short_screen ? 0.76f : 1.0f;
  if (sundial_hud) {
    sundial_hud->set_scale(scale);
    sundial_hud->set_position(
        {std::max(16.0f, W - SUNDIAL_W * scale - (short_screen ? 10.0f : 18.0f)),
         short_screen ? 10.0f : 14.0f});
  }
  // The minimap.
  if (!minimap) return;
  minimap->fit_short_screen(short_screen);
  const ui::vec2 m = minimap->size();
  if (short_screen) {
    if (minimap->expanded) {
      minimap->set_position({std::round(0.46f * W - 0.5f * m.x), 8.0f});
    } else {
      const float dial_x = sundial_hud ? sundial_hud->position().x : W;
      minimap->set_position({std::round(dial_x - 6.0f - m.x), 10.0f});
    }
    return;
  }
  const float y = touch ? 14.0f + SUNDIAL_H + 8.0f : std::max(16.0f, H - m.y - 18.0f);
  minimap->set_position({std::max(16.0f, W - m.x - 18.0f), y});
}

}  // namespace vellmar
