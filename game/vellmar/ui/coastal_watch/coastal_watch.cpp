// Building the coastal watch and leaving it: the 3D view of the board with its own world, camera
// and light, the status panel, command row and curtain over it; the waiting, landing,
// deployment, combat and report views that `refresh` lays out from the board; muster, Begin,
// the way home and closing.
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/view/coast/beacon_view.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coast_road/coast_road.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch_pad.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch_picture.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Vec3;

double ramp(double a, double b, double t) {
  const double s = std::clamp((t - a) / (b - a), 0.0, 1.0);
  return s * s * (3.0 - 2.0 * s);
}

namespace {

constexpr float GATE_BAR_W = 180.0f, GATE_BAR_H = 10.0f;
constexpr float EDGE = 18.0f;

// The gate's hit points as a red bar on a dark groove, no figures.
class GateBar final : public ui::Control {
 public:
  explicit GateBar(const CoastalWatch& watch) : Control("GateBar"), watch_(watch) {
    set_custom_minimum_size({GATE_BAR_W, GATE_BAR_H});
    set_mouse_filter(ui::MouseFilter::IGNORE);
  }

 protected:
  void _draw(ui::Canvas& c) override {
    c.rect({{0, 0}, {GATE_BAR_W, GATE_BAR_H}}, engine::Color::rgba8(0x1A141099));
    const double f = watch_.gate_max > 0
                         ? std::clamp(double(watch_.gate_hp) / double(watch_.gate_max), 0.0, 1.0)
                         : 0.0;
    c.rect({{1, 1}, {float(f) * (GATE_BAR_W - 2.0f), GATE_BAR_H - 2.0f}},
           engine::Color::rgb8(0xB8493A));
  }

 private:
  const CoastalWatch& watch_;
};

std::string upper(std::string text) {
  for (char& ch : text) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

}  // namespace

CoastalWatch::CoastalWatch() : Control("CoastalWatch") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_z_index(LAYER);
  set_mouse_filter(ui::MouseFilter::IGNORE);
  camera = view::BattleView::wide_camera();
}

CoastalWatch::~CoastalWatch() {
  freed = true;
  retreaters.clear();
  runners.clear();
  portrait_actor.reset();
  portrait_field.reset();
  parade.reset();
  if (field && mask_renderer && game::picture_renderer() == mask_renderer) {
    for (const engine::TextureId t : {field->land.road_mask, field->land.field_mask})
      if (t) mask_renderer->destroy_texture(t);
  }
  field.reset();
}

Village& CoastalWatch::sim() const { return game->sim(); }
engine::Value& CoastalWatch::board() const { return Defense::state(sim())["match"]; }
engine::Value& CoastalWatch::slots() const { return Defense::state(sim())["slots"]; }

void CoastalWatch::wide_camera() { view::BattleView::aim_wide(camera); }

void CoastalWatch::open(VillageScene& owner_game, bool visit_mode) {
  game = &owner_game;
  visit = visit_mode;
  // 1: the 3D view with its own world, the sun shafts set for a clear late morning.
  auto picture = std::make_unique<WatchPicture>(*this);
  window = add_child(std::move(picture));
  // 2: the board at the fort's level.
  // The ground's road and field masks are textures of the program's renderer; without them the
  // ground's program reads the renderer's white stand-in and paints the whole coast as road.
  mask_renderer = game::picture_renderer();
  field = std::make_unique<view::Battlefield>(
      world3d, materials,
      [r = mask_renderer](const engine::TextureDesc& d, const std::uint8_t* texels,
                          std::size_t bytes) {
        return r ? r->create_texture(d, texels, bytes) : engine::TextureId{0};
      });
  field->build(visit, engine::get_int(Defense::state(sim()), "fort_level", 1));
  field->render_scale = float(window->quality().render_scale);
  // 3: the wide shot; 4: the sun and the sea-green sky.
  wide_camera();
  view::BattleView::light(world3d);
  // 5: what lies over the view.
  build_overlay();
  if (visit_mode) {
    // 6: the fitted devices on an empty board; the coast road owns the rest.
    field->display(Value::object(), slots());
    road = std::make_shared<CoastRoad>();
    road->open(*this);
    if (!(road && owner_game.play_opening_on_mount) && sundial) sundial->hide();
    return;
  }
  // 7: the gamepad layer over everything, then the battle views.
  pad_controls = add_child(std::make_unique<CoastalWatchPad>());
  pad_controls->open(*this);
  refresh();
  const Value& b = board();
  if (intro_time >= 0.0 && !engine::get_bool(b, "beacon_seen")) start_prelude();
}

void CoastalWatch::build_overlay() {
  auto input = std::make_unique<ui::Control>("FieldInput");
  input->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  input->set_mouse_filter(ui::MouseFilter::PASS);
  field_input = add_child(std::move(input));

  auto dial = std::make_unique<SundialClock>();
  SundialClock* clock = add_child(std::move(dial));
  clock->mount_top_right();
  clock->update_state(sim());
  sundial = clock;

  auto panel = std::make_unique<ui::PanelContainer>("Status");
  panel->add_theme_stylebox_override("panel", HudArt::frame(HudArt::NIGHT, {14, 10}));
  panel->set_position({16.0f, 14.0f});
  panel->set_mouse_filter(ui::MouseFilter::IGNORE);
  status = add_child(std::move(panel));
  HudArt::floating_shadow(status);
  list = status->add_child(std::make_unique<ui::VBoxContainer>("Lines"));
  list->add_theme_constant_override("separation", 4);
  gate_bar = list->add_child(std::make_unique<GateBar>(*this));
  gate_max = gate_hp =
      Defense::gate_capacity(engine::get_int(Defense::state(sim()), "fort_level", 1));

  auto row = std::make_unique<ui::HBoxContainer>("Command");
  row->add_theme_constant_override("separation", 10);
  row->set_anchors_preset(ui::LayoutPreset::BOTTOM_RIGHT);
  row->set_grow(ui::GrowDirection::BEGIN, ui::GrowDirection::BEGIN);
  command = add_child(std::move(row));

  build_dock();
  build_inspector();

  auto black = std::make_unique<ui::ColorRect>("Curtain", engine::Color::rgb8(0x000000));
  black->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  black->set_mouse_filter(ui::MouseFilter::STOP);
  curtain = add_child(std::move(black));
  curtain->hide();
}

ui::Button* CoastalWatch::command_button(const std::string& key, std::function<void()> action,
                                         const char* badge, bool focus_only) {
  ui::Button* b = VillageScene::button(command, engine::tr(key), std::move(action));
  b->set_name(key);
  if (badge) HudArt::pad_badge(b, badge, focus_only);
  return b;
}

void CoastalWatch::status_line(const std::string& words) {
  ui::Label* line = SheetKit::label(list, words, 15, HudArt::PEARL);
  line->set_auto_translate(false);
}

std::int64_t CoastalWatch::count_on_board(const Value& b) const {
  const Value* allies = engine::find(b, "allies");
  return allies && allies->is_array() ? std::int64_t(allies->size()) : 0;
}

void CoastalWatch::refresh() {
  if (visit || !game) return;
  Value& b = board();
  // 1: status and commands cleared (the gate bar kept), the dock hidden, the board drawn.
  {
    // The gate bar is set aside while the lines go, then put back on top.
    std::unique_ptr<engine::Node> bar = list->remove_child(gate_bar);
    SheetKit::clear(list);
    gate_bar = static_cast<ui::Control*>(list->add_child(std::move(bar)));
  }
  SheetKit::clear(command);
  status->show();
  deploy_dock->hide();
  field->display(b, slots());
  const std::int64_t level = engine::get_int(Defense::state(sim()), "fort_level", 1);
  if (!b.is_object() || b.empty()) {
    // 2: the waiting view.
    status_line(engine::format(engine::tr("COAST_NEXT_ALARM"),
                               {engine::get_int(Defense::state(sim()), "due")}));
    status_line(engine::tr("FORT_PREPARATION_LOCATIONS"));
    gate_hp = gate_max = Defense::gate_capacity(level);
    if (can_answer_alarm(sim()))
      command_button(
          "COAST_MUSTER", [this] { prepare(); }, "A", true);
    if (const Value* last = engine::find(Defense::state(sim()), "last_report");
        last && !last->is_null() && !(last->is_object() && last->empty()))
      status_line(News::body(*last));
    command_button(
        "COAST_RETURN", [this] { return_home(); }, "B", false);
  } else {
    show_status_match(b);
  }
  // 4: the panel and the row fitted to their content, the row placed at its corner.
  status->set_size(status->combined_minimum_size());
  command->set_size(command->combined_minimum_size());
  const ui::vec2 s = size();
  command->set_position(s - command->size() - ui::vec2{EDGE, EDGE});
  if (pad_controls) pad_controls->sync();
}

void CoastalWatch::show_status_match(Value& b) {
  const std::string phase = engine::get_text(b, "phase", "deployment");
  gate_hp = engine::get_int(b, "gate");
  gate_max = engine::get_int(b, "gate_max", gate_hp);
  status_line(engine::format(engine::tr("FORT_BATTLE_STATUS"),
                             {engine::tr("COAST_PHASE_" + upper(phase)), gate_hp, gate_max}));
  // The raiders standing, by role in the rules' order.
  std::vector<std::int64_t> standing(Defense::ROLES().size(), 0);
  if (const Value* foes = engine::find(b, "foes"); foes && foes->is_array())
    for (const Value& foe : *foes) {
      const std::int64_t role = engine::get_int(foe, "role");
      if (engine::get_int(foe, "hp") > 0 && role >= 0 && std::size_t(role) < standing.size())
        ++standing[std::size_t(role)];
    }
  std::string entries;
  for (std::size_t role = 0; role < standing.size(); ++role) {
    if (standing[role] == 0) continue;
    if (!entries.empty()) entries += "\u3000";
    entries += engine::format("%s ×%d", {Defense::enemy_title(std::int64_t(role)), standing[role]});
  }
  if (!entries.empty()) status_line(engine::format(engine::tr("COAST_ENEMIES"), {entries}));

  if (phase == "deployment" && !engine::get_bool(b, "introduced")) {
    // a: the landing intro.
    status->hide();
    sky_shown = true;
    if (intro_time < 0.0) intro_time = 0.0;
    if (engine::Node3D* grid = world3d.node(field->grid)) grid->visible = false;
    field->landing(b, float(intro_time));
    command_button(
        "COAST_SKIP_LANDING", [this] { end_intro(); }, "A", false);
  } else if (phase == "deployment") {
    // b: deployment; the members already on the board run in from the gate once.
    if (!initial_rally_done) {
      initial_rally_done = true;
      int i = 0;
      const Value* allies = engine::find(b, "allies");
      for (const Value& ally : allies && allies->is_array() ? *allies : Value::array()) {
        start_run_in(engine::get_int(ally, "id"), GATE_SPAWN, int(engine::get_int(ally, "cell")),
                     0.08 * i, true);
        ++i;
      }
    }
    apply_runner_transforms();
    if (starting_battle) {
      status_line(engine::tr("COAST_ASSEMBLING"));
    } else {
      deploy_dock->show();
      sync_cards(b);
      battle_button->set_text(
          engine::format(engine::tr("DEFENSE_BEGIN_COUNT"), {count_on_board(b)}));
      place_dock();
    }
  } else if (phase == "report") {
    // c: the march home, or straight to settling once it has been seen.
    if (!engine::get_bool(b, "ending_seen")) {
      // A refresh during the march must not start a second one.
      if (!parade) {
        parade = make_march();
        parade->start(*this, b);
      }
    } else {
      finish_pending = true;  // the deferred finish, on the next frame
    }
  } else if (phase == "combat") {
    status_line(engine::format(engine::tr("COAST_ELAPSED"), {engine::get_int(b, "turn")}));
  }
}

void CoastalWatch::prepare() {
  Defense::prepare(sim());
  refresh();
}

bool CoastalWatch::active_deployment() const {
  if (!game || starting_battle || revealing || intro_time >= 0.0 || beacon_time >= 0.0)
    return false;
  const Value& b = board();
  return b.is_object() && !b.empty() && engine::get_text(b, "phase") == "deployment" &&
         engine::get_bool(b, "introduced");
}

void CoastalWatch::begin() {
  if (!active_deployment()) return;
  starting_battle = true;
  hovered_card_id = -1;
  hide_inspector();
  deploy_dock->hide();
  if (runners.empty() && retreaters.empty()) {
    starting_battle = false;
    board()["phase"] = "combat";
  }
  refresh();
}

void CoastalWatch::return_home() {
  if (!game || !game->travel_fan) return;
  VillageScene* g = game;
  const bool landing = visit && road && g->play_opening_on_mount;
  g->travel_fan->travel(
      "home",
      [g, landing] {
        if (!g->coastal_watch) return;
        if (g->coastal_watch->visit && !landing) {
          g->return_from_coast();
        } else {
          g->coastal_watch->close();
        }
      },
      TRAVEL_HOLD);
}

bool CoastalWatch::close_gate_panel() {
  if (!visit || !road || !road->panel_shown()) return false;
  road->hide_panel();
  return true;
}

void CoastalWatch::close() {
  retreaters.clear();
  runners.clear();
  if (visit && game) sim().player.erase("coast_position");
  if (beacon_time >= 0.0 && game && game->view3d) {
    if (view::CoastalBeacon* tower = game->view3d->beacon_tower()) tower->hide_smoke();
    game->view3d->sync_camera();
    beacon_time = -1.0;
  }
  village_freeze_.thaw();
  // Being freed: no frame of this screen runs any more.
  freed = true;
  if (game) game->close_coastal_watch();
}

bool CoastalWatch::curtain_shown() const { return curtain && curtain->visible(); }

void CoastalWatch::set_curtain(double alpha) {
  curtain_alpha = std::clamp(alpha, 0.0, 1.0);
  curtain->set_color(engine::Color{0.0f, 0.0f, 0.0f, float(curtain_alpha)});
  curtain->set_visible(curtain_alpha > 0.0 || revealing);
}

void CoastalWatch::zoom_by(double ratio) {
  if (ratio <= 0.0) return;
  camera.fov_y_degrees = float(std::clamp(double(camera.fov_y_degrees) / ratio, FOV_MIN, FOV_MAX));
}

}  // namespace vellmar
