// The merchant fleet: the boats, their places along the routes, the arrival notice and picking.
#include "game/vellmar/models/village_view/river/merchant_fleet.hpp"

#include <cmath>
#include <numbers>

#include "engine/render/camera.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/rowing.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// Keeps one rowing boat and one tag for each record of the simulation's fleet, matched by index.
// `start` binds the view and listens for ships mooring; `sync` then compares a small signature,
// rebuilds the boats when it differs, places them between two simulation steps and ends by laying
// out the tags. `advance` runs apart from that and handles the notice's countdown and the boats'
// own processing. The boats live in the view's world, so a weak life token is checked before they
// are touched.
constexpr double PI = std::numbers::pi;

// From `a` toward `b` by `t` the short way round.
double blend_angle(double a, double b, double t) {
  // `fmod` keeps the sign of the difference and stays within one full turn, so a single correction
  // is enough. From 3.0 to -3.0, d is -6.0 and becomes about 0.283, and halfway gives about 3.14
  // rather than 0. The result is not wrapped again and may lie past PI.
  double d = std::fmod(b - a, 2.0 * PI);
  if (d > PI) d -= 2.0 * PI;
  if (d < -PI) d += 2.0 * PI;
  return a + d * t;
}

// `fallback` names a second field, not a default value: a record with no number under `key` reads
// its current value instead, so blending from it gives no movement.
double real_or(const engine::Value& record, const char* key, const char* fallback) {
  const engine::Value* v = engine::find(record, key);
  return v && v->is_number() ? v->get<double>() : engine::get_real(record, fallback);
}

}  // namespace

MerchantFleet::MerchantFleet() : Control("MerchantFleet") {
  set_mouse_filter(engine::ui::MouseFilter::PASS);
  set_z_index(3);
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  auto notice = std::make_unique<engine::ui::PanelContainer>("ArrivalNotice");
  notice->add_theme_stylebox_override("panel", HudArt::frame(HudArt::NIGHT, {13, 7}));
  notice->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  notice->hide();
  arrival_notice = add_child(std::move(notice));
  auto label = std::make_unique<engine::ui::Label>("ArrivalText");
  label->set_horizontal_alignment(engine::ui::HAlign::CENTER);
  label->add_theme_font_size_override("font_size", 15);
  label->add_theme_color_override("font_color", HudArt::PEARL);
  label->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  arrival_label = arrival_notice->add_child(std::move(label));
  HudArt::floating_shadow(arrival_notice);
}

MerchantFleet::~MerchantFleet() { _drop_boats(); }

void MerchantFleet::_drop_boats() {
  if (view_life_.expired()) {
    // The view's world is gone with everything in it: nothing is left to take down.
    for (Boat& b : boats) {
      // ~Ferry reaches into the world through a reference, so with the world gone the pointers are
      // released and their destructors do not run.
      if (b.model && b.model->fisher) (void)b.model->fisher.release();
      (void)b.model.release();
    }
  }
  // The tags are children of this control, not of the view's world, so they are freed in both
  // cases.
  for (Boat& b : boats) {
    if (b.bubble) b.bubble->queue_free();
  }
  boats.clear();
  // Whatever the fleet is now, the next sync builds its boats afresh.
  signature = engine::Value::array();
}

void MerchantFleet::start(VillageView& v, engine::ui::Control& scene) {
  view = &v;
  hud = &scene;
  view_life_ = v.life();
  sim = v.world_layer() ? v.world_layer()->sim : nullptr;
  engine::Node3D root;
  root.name = "MerchantFleet";
  root.parent = v.root;
  fleet_root = v.world3d.add(std::move(root));
  // A copy of the frame style, so the margins set here stay with the tags; the 30 at the top keeps
  // the caption below the portrait.
  auto pennant = std::make_shared<engine::ui::StyleBox>(*HudArt::frame(PENNANT, {0, 0}));
  pennant->content_margin[engine::ui::SIDE_TOP] = 30;
  pennant->content_margin[engine::ui::SIDE_BOTTOM] = 1;
  pennant_ = std::move(pennant);
  // Takes the boats down while their world can still be used; a later drop then finds the list
  // empty.
  v.tree_exiting.connect(tracker_, [this] { _drop_boats(); });
  if (sim) sim->ship_moored.connect(tracker_, [this](const ShipRecord&) { _show_arrival(); });
}

void MerchantFleet::_show_arrival() {
  arrival_label->set_text("DOCK_SHIP_ARRIVED");
  // Measured after the text is set, so the frame fits it. A notice 200 wide in a layer 1280 wide
  // starts at x 540.
  const engine::ui::vec2 fit = arrival_notice->combined_minimum_size();
  arrival_notice->set_size(fit);
  arrival_notice->set_position({(size().x - fit.x) / 2.0f, float(NOTICE_Y)});
  arrival_notice->set_modulate(engine::WHITE);
  arrival_notice->show();
  // Another arrival while the notice shows starts the full 3.35 seconds again.
  notice_left = NOTICE_HOLD + NOTICE_FADE;
}

void MerchantFleet::advance(double dt) {
  if (notice_left > 0.0) {
    notice_left = std::max(0.0, notice_left - dt);
    engine::Color c = engine::WHITE;
    // With more than 0.35 seconds left the ratio is cut to full opacity; at 0.175 left the alpha
    // is 0.5.
    c.a = float(std::min(1.0, notice_left / NOTICE_FADE));
    arrival_notice->set_modulate(c);
    if (notice_left <= 0.0) arrival_notice->hide();
  }
  if (view_life_.expired()) return;
  // These boats have `runs_cycle` off, so this advances their rowers only; the oars are set in
  // `sync`.
  for (Boat& b : boats) b.model->process(float(dt));
}

void MerchantFleet::_rebuild() {
  _drop_boats();
  if (!sim || !view || !sim->fleet.is_array()) return;
  engine::World& world = view->world3d;
  for (std::size_t i = 0; i < sim->fleet.size(); ++i) {
    Boat boat;
    // The view's own materials: the hull darkens with the village at night.
    boat.model = std::make_unique<Ferry>(
        world, fleet_root, BLADE_DISTANCE,
        [v = view](const MaterialDescription& d) { return v->model_paint(d); });
    boat.model->runs_cycle = false;
    boat.model->embark_fisher(true, Village::wharf_merchant_appearance());
    engine::PickBody body;
    // The fleet index doubles as the pick id, which `boat_at` returns directly. This holds because
    // one boat is pushed per record, in fleet order.
    body.id = std::uint32_t(i);
    body.node = boat.model->node;
    body.layer = PICK_LAYER;
    body.mask = 0;
    body.tags = {"merchant"};
    body.box_size = {1.51f, 0.39f, 0.54f};
    body.offset = {0.0f, 0.18f, 0.0f};
    world.picking.add(std::move(body));
    _add_tag(boat, int(i));
    boats.push_back(std::move(boat));
  }
}

void MerchantFleet::_add_tag(Boat& boat, int index) {
  auto tag = std::make_unique<engine::ui::Button>("ConsignTag");
  tag->set_text("DOCK_CONSIGN");
  tag->set_tooltip_text("DOCK_OPEN_CARGO");
  tag->set_focus_mode(engine::ui::FocusMode::NONE);
  tag->set_cursor_shape(engine::CursorShape::POINTING_HAND);
  tag->set_custom_minimum_size({64, 53});
  tag->add_theme_font_size_override("font_size", 13);
  for (const char* style : {"normal", "hover", "pressed", "hover_pressed"})
    tag->add_theme_stylebox_override(style, pennant_);
  tag->add_theme_color_override("font_color", engine::Color::rgb8(0x503B28));
  tag->add_theme_color_override("font_hover_color", engine::Color::rgb8(0x503B28));
  tag->add_theme_color_override("font_pressed_color", engine::Color::rgb8(0x683223));
  tag->add_theme_color_override("font_hover_pressed_color", engine::Color::rgb8(0x683223));
  auto portrait = std::make_unique<engine::ui::TextureRect>("Portrait");
  portrait->set_texture(HudArt::item_icon("copper"));
  portrait->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  portrait->set_ignore_texture_size(true);
  portrait->set_stretch_mode(engine::ui::StretchMode::KEEP_ASPECT_CENTERED);
  // (64 - 28) / 2 = 18 centres the portrait across the tag's minimum width.
  portrait->set_position({18.0f, 3.3f});
  portrait->set_size({28, 28});
  tag->add_child(std::move(portrait));
  tag->hide();
  boat.bubble = add_child(std::move(tag));
  boat.bubble->pressed.connect(tracker_, [this, index] {
    // The tag holds an index rather than a record, so a click opens the ship as it is now and does
    // nothing if the fleet has become shorter.
    if (open_ship && sim && sim->fleet.is_array() && index < int(sim->fleet.size()))
      open_ship(sim->fleet[std::size_t(index)]);
  });
}

void MerchantFleet::sync(bool show_labels, double fraction) {
  if (!sim || !view || view_life_.expired()) return;
  const engine::Value& fleet = sim->fleet;
  const std::int64_t count = fleet.is_array() ? std::int64_t(fleet.size()) : 0;
  const std::int64_t first = count > 0 ? engine::get_int(fleet[0], "site", -1) : -1;
  // Only the merchant day, the number of ships and the first ship's site force a rebuild;
  // distances and phases change without one.
  const engine::Value now = engine::Value::array({sim->merchant_day, count, first});
  if (now != signature) {
    _rebuild();
    signature = now;
  }
  // Bob and stroke take their phase from the simulation's clock, so both stand still whenever it
  // does.
  const double seconds = (sim->clock - Harbor::DAWN) * Village::DAY;
  engine::World& world = view->world3d;
  for (std::size_t b = 0; b < boats.size() && b < std::size_t(count); ++b) {
    const ShipRecord& ship = fleet[b];
    Ferry& skiff = *boats[b].model;
    const bool shown = engine::get_real(ship, "delay") <= 0.0;
    world.node(skiff.node)->visible = shown;
    if (!shown) continue;
    const double from = real_or(ship, "last_distance", "distance");
    // From a last distance of 10 to a current 12, a fraction of 0.25 gives 10.5; a fraction of 1
    // gives the current place.
    const double distance = from + (engine::get_real(ship, "distance") - from) * fraction;
    const MapPoint at = Harbor::position_at(ship, distance);
    const double yaw =
        blend_angle(real_or(ship, "last_yaw", "yaw"), engine::get_real(ship, "yaw"), fraction);
    // The index shifts the phase by one radian per boat, so neighbours do not rise and fall
    // together.
    const double bob = 0.008 * std::sin(2.0 * seconds + double(b));
    skiff.place({float(at.x), float(IsometricView::WATERLINE + bob), float(at.y)}, float(yaw));
    const bool moving =
        engine::get_text(ship, "phase") != "moored" && !engine::get_bool(ship, "held");
    const engine::Value* dock =
        engine::find(sim->houses, std::to_string(engine::get_int(ship, "site", -1)));
    const bool pending = dock && engine::get_text(*dock, "arrival_story") == "pending";
    if (skiff.fisher) {
      // The rower is gone from a moored boat unless the arrival story at its dock is still
      // pending.
      world.node(skiff.fisher->root())->visible = pending || !Harbor::moored(*sim, ship);
      skiff.rowing->holding_oars = moving;
    }
    if (moving) {
      skiff.set_stroke(seconds * 4.8, 1.0);
    } else {
      skiff.set_stroke(0.0, 0.0);
    }
  }
  // Comes last because the tags are anchored to the transforms and visibility just set.
  _lay_out_tags(show_labels);
}

}  // namespace vellmar
