// The stand-ins of the staged scenes: the manor stage's modes and timings, the coast road's
// landing and walk, the morning accounts sheet.
#include "game/vellmar/scene/stories/story_stand_ins.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "engine/core/format.hpp"
#include "engine/core/steady_math.hpp"
#include "engine/core/translation.hpp"
#include "engine/core/value.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_map.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/scene/scene_services.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::Rect2;
using engine::ui::vec2;

// --- ManorStage (story scenes) -------------------------------------------------------------------

namespace {
Color mix(Color a, Color b, float f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
          a.a + (b.a - a.a) * f};
}
}  // namespace

// The stage's screen: a room washed in ink, warmer by day, and the caption line.
class ManorStageLayer : public engine::ui::Control {
 public:
  explicit ManorStageLayer(ManorStage& stage) : Control("ManorStage"), stage_(&stage) {
    set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    auto c = std::make_unique<engine::ui::Label>("Caption");
    c->set_auto_translate(false);
    // Above the prologue's hills and the room's bed.
    c->set_anchors_preset(engine::ui::LayoutPreset::CENTER_TOP);
    c->set_offset(engine::ui::SIDE_LEFT, -300);
    c->set_offset(engine::ui::SIDE_RIGHT, 300);
    c->set_offset(engine::ui::SIDE_TOP, 84);
    c->set_offset(engine::ui::SIDE_BOTTOM, 118);
    c->set_autowrap(true);
    c->add_theme_font_size_override("font_size", 18);
    c->set_horizontal_alignment(engine::ui::HAlign::CENTER);
    c->add_theme_color_override("font_color", HudArt::PEARL);
    c->hide();
    caption = add_child(std::move(c));
    set_process(true);
  }
  engine::ui::Label* caption = nullptr;
  void detach() { stage_ = nullptr; }

 protected:
  // The guide's lines are read on with a click, a tap or the accept key.
  void _gui_input(engine::InputEvent& e) override {
    if (!stage_ || !stage_->speech_visible) return;
    if (e.type == engine::InputType::MOUSE_BUTTON && e.pressed &&
        e.button == engine::MOUSE_BUTTON_LEFT) {
      accept_event();
      stage_->advance_speech();
    }
  }
  void _unhandled_input(engine::InputEvent& e) override {
    if (!stage_ || !stage_->speech_visible || !is_visible_in_tree() || e.echo) return;
    if (!engine::Input::current().map().event_is_action_pressed(e, "ui_accept")) return;
    if (tree()) tree()->set_input_as_handled();
    stage_->advance_speech();
  }
  void _process(double) override {
    set_mouse_filter(stage_ && stage_->speech_visible ? engine::ui::MouseFilter::STOP
                                                      : engine::ui::MouseFilter::IGNORE);
    // Ink on the prologue's paper, pale on the room's dark walls.
    const bool paper = on_paper();
    if (paper == paper_) return;
    paper_ = paper;
    caption->add_theme_color_override("font_color", paper ? HudArt::INK : HudArt::PEARL);
  }
  bool on_paper() const {
    if (!stage_ || stage_->has_outdoor) return false;
    const std::string& m = stage_->mode;
    return m == "birth" || m == "court" || (m == "intro" && stage_->shot < 3);
  }
  void _draw(engine::ui::Canvas& c) override {
    if (!stage_ || stage_->has_outdoor) return;  // a shot over the village's own view
    const vec2 s = size();
    if (on_paper()) {
      // The prologue and the journey: ink-wash hills on paper under the caption.
      c.rect({{0, 0}, s}, Color::rgb8(0xF2E8D5));
      const float h = s.y, w = s.x;
      c.disc({w * 0.72f, h * 0.22f}, h * 0.09f, Color::rgb8(0xB5533F));
      c.disc({w * 0.2f, h * 1.05f}, h * 0.5f, Color::rgba8(0x6B5E4E60));
      c.disc({w * 0.62f, h * 1.12f}, h * 0.55f, Color::rgb8(0x2A2520));
      c.disc({w * 0.95f, h * 1.0f}, h * 0.42f, Color::rgba8(0x6B5E4E80));
      return;
    }
    const float day =
        float(std::clamp(1.0 - std::abs(stage_->village_clock - 0.5) * 2.0, 0.0, 1.0));
    const Color wall = mix(Color::rgb8(0x2B2420), Color::rgb8(0x6B5443), day);
    c.rect({{0, 0}, s}, wall);
    // The floor boards, the bed against the back wall and the window's light.
    const float floor_top = s.y * 0.58f;
    c.rect({{0, floor_top}, {s.x, s.y - floor_top}}, mix(Color::rgb8(0x3A2C22), wall, 0.35f));
    for (int i = 1; i < 6; ++i)
      c.rect({{0, floor_top + float(i) * (s.y - floor_top) / 6.0f}, {s.x, 1.5f}},
             Color::rgba8(0x1A120D60));
    c.rect({{s.x * 0.56f, s.y * 0.16f}, {s.x * 0.14f, s.y * 0.2f}},
           mix(Color::rgb8(0x1D2A33), Color::rgb8(0xE8D9A8), day));
    c.rect({{s.x * 0.18f, floor_top - s.y * 0.09f}, {s.x * 0.26f, s.y * 0.14f}},
           engine::RectStyle{Color::rgb8(0x5A3F2C), 6.0f, 2.0f, Color::rgb8(0x1E1511)});
    c.rect({{s.x * 0.19f, floor_top - s.y * 0.08f}, {s.x * 0.07f, s.y * 0.05f}},
           Color::rgb8(0xD9CDB0));
    // A paper screen by the door, lit from the lamp behind it, with its lattice.
    const Rect2 screen{{s.x * 0.76f, s.y * 0.2f}, {s.x * 0.16f, s.y * 0.36f}};
    c.rect(screen, engine::RectStyle{Color::rgb8(0xF4EAD2), 2.0f, 3.0f, Color::rgb8(0x2A1E17)});
    for (int i = 1; i < 4; ++i) {
      c.rect({{screen.position.x + screen.size.x * float(i) / 4.0f, screen.position.y},
              {1.5f, screen.size.y}},
             Color::rgb8(0x5A4332));
      c.rect({{screen.position.x, screen.position.y + screen.size.y * float(i) / 4.0f},
              {screen.size.x, 1.5f}},
             Color::rgb8(0x5A4332));
    }
  }

 private:
  ManorStage* stage_;
  bool paper_ = false;
};

ManorStage::~ManorStage() {
  if (auto* l = dynamic_cast<ManorStageLayer*>(layer)) {
    l->detach();
    l->queue_free();
  }
}

void ManorStage::mount(engine::ui::Control& host) {
  auto l = std::make_unique<ManorStageLayer>(*this);
  l->set_z_index(z_index);
  l->hide();
  layer = host.add_child(std::move(l));
}

void ManorStage::set_visible(bool shown) {
  covers_village = shown;
  if (layer) layer->set_visible(shown);
}

void ManorStage::set_caption(const std::string& text) {
  caption_text = text;
  if (auto* l = dynamic_cast<ManorStageLayer*>(layer)) {
    l->caption->set_text(text);
    l->caption->set_visible(!text.empty());
  }
}

void ManorStage::set_controls_enabled(bool enabled) {
  controls_enabled = enabled;
  if (!enabled && mode == "home") set_caption("");
}

void ManorStage::_enter(const std::string& next) {
  mode = next;
  t_ = 0.0;
  woke_ = false;
}

void ManorStage::play_birth() {
  begin("birth");
  has_outdoor = false;
  set_caption(engine::tr("PROLOGUE_BIRTH"));
}

void ManorStage::start_south() {
  begin("intro");
  shot = 1;
  set_caption(engine::tr("JOURNEY_WOODS"));
  journey_started.emit();
}

void ManorStage::begin(const std::string& sequence, bool outdoor) {
  close_stage();
  _enter(sequence);
  has_outdoor = outdoor;
  set_visible(true);
}

void ManorStage::start_village_arrival() {
  shot = 3;
  t_ = 0.0;
  set_caption("");
}

void ManorStage::close_stage() {
  mode.clear();
  shot = 0;
  speech_visible = prologue_walk = player_inside = welcome = false;
  lines.clear();
  set_caption("");
  set_visible(false);
}

void ManorStage::open_home(bool bed) {
  begin("home");
  at_bed = bed;
  hero_facing = bed ? 0.0 : 3.141592653589793;
  player_inside = true;
  controls_enabled = true;
}

void ManorStage::play_field_visit(std::vector<std::string> spoken, bool is_welcome, MapPoint hero,
                                  std::optional<MapPoint> visitor) {
  begin("field_visit", true);
  // Her side: toward where she came from, else the first free one round the hero from the east.
  double side = 0.0;
  if (visitor && (visitor->x != hero.x || visitor->y != hero.y))
    side = engine::steady_atan2(visitor->x - hero.x, visitor->y - hero.y);
  else
    side = std::numbers::pi / 2.0;
  for (int turn = 0; turn < 8; ++turn) {
    const double a = side + turn * std::numbers::pi / 4.0;
    const MapPoint at{hero.x + TALK_DISTANCE * engine::steady_sin(a),
                      hero.y + TALK_DISTANCE * engine::steady_cos(a)};
    if (turn == 0 || !free_point || free_point(at)) talk_ = {at, a + std::numbers::pi};
    if (!free_point || free_point(at)) break;
  }
  talk_.yaw = std::remainder(talk_.yaw, 2.0 * std::numbers::pi);
  lines = std::move(spoken);
  welcome = is_welcome;
  speech_visible = !lines.empty();
  set_caption(lines.empty() ? std::string() : lines.front());
}

void ManorStage::advance_speech() {
  if (mode != "field_visit") return;
  if (!lines.empty()) lines.erase(lines.begin());
  if (!lines.empty()) {
    set_caption(lines.front());
    return;
  }
  const std::string sequence = welcome ? "welcome" : "field_visit";
  close_stage();
  last_guide_transform = talk_;
  has_last_guide_transform = true;
  if (sequence == "welcome") welcome_walk_home.emit(talk_);
  finished.emit(sequence);
}

void ManorStage::play_rescue(bool outdoor, bool mountain) {
  begin("rescue", outdoor);
  rescue_indoors = !outdoor;
  in_mountain = mountain;
  rest_transition.emit(true);
}

bool ManorStage::begin_bed_rest() {
  if (mode != "home" || !controls_enabled || (can_begin_bed_rest && !can_begin_bed_rest()))
    return false;
  _enter("bed_rest");
  rest_transition.emit(true);
  return true;
}

bool ManorStage::cancel_bed_rest() {
  if (mode != "bed_rest" || t_ >= EYES_SHUT) return false;
  _enter("home");
  rest_transition.emit(false);
  return true;
}

void ManorStage::request_exit() {
  if (mode == "home" && controls_enabled) exit_requested.emit();
}
void ManorStage::request_workbench() {
  if (mode == "home" && controls_enabled) workbench_requested.emit();
}
void ManorStage::request_chest() {
  if (mode == "home" && controls_enabled) chest_requested.emit();
}

void ManorStage::tick(double dt) {
  if (waiting_for_checkpoint || mode.empty()) return;
  if (mode == "waking" && !woke_) {
    woke_ = true;
    if (dawn_crow_pending) {
      dawn_crow_pending = false;
      dawn_revealed.emit();
    }
  }
  t_ += dt;
  if (mode == "birth" && t_ >= BIRTH_SECONDS) {
    _enter("court");
    prologue_walk = true;
    set_caption(engine::tr("PROLOGUE_COURT"));
    court_opened.emit();
  } else if (mode == "court" && t_ >= COURT_SECONDS) {
    prologue_walk = false;
    start_south();
  } else if (mode == "intro" && shot < 3 && t_ >= SHOT_SECONDS) {
    t_ = 0.0;
    if (++shot == 2) set_caption(engine::tr("JOURNEY_RIVER"));
    if (shot == 3 && reached_coast) reached_coast();  // the river shot ended at the coast
  } else if (mode == "intro" && shot == 3 && t_ >= ARRIVAL_SECONDS) {
    shot = 4;
    village_reached.emit(StageFigure{{3.5, 40.0}, 0.6});
  } else if (mode == "bed_rest" && t_ >= EYES_SHUT + BED_REQUEST_DELAY) {
    _enter("waking");
    at_bed = true;
    bed_requested.emit();
  } else if (mode == "rescue" && t_ >= RESCUE_FALL + RESCUE_LITTER) {
    // Behind the travel fan's "room" the litter reaches the bedside and the hero wakes there.
    has_outdoor = false;
    _enter("waking");
    at_bed = player_inside = true;
    finished.emit("rescue");
  } else if (mode == "waking" && t_ >= WAKING) {
    _enter("home");
    rescue_indoors = false;
    rest_transition.emit(false);
  }
}

// --- MorningAccounts (village management pages) --------------------------------------------------

MorningAccounts::MorningAccounts() : Control("MorningAccounts") {
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  set_z_index(45);
  auto* center = add_child(std::make_unique<engine::ui::CenterContainer>("Center"));
  center->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  center->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  auto* panel = center->add_child(std::make_unique<engine::ui::PanelContainer>("Sheet"));
  panel->add_theme_stylebox_override("panel", HudArt::frame(HudArt::PAPER, {26, 20}));
  auto* column = panel->add_child(std::make_unique<engine::ui::VBoxContainer>("Column"));
  auto* title = column->add_child(std::make_unique<engine::ui::Label>("Title", "ACCOUNTS_TITLE"));
  title->add_theme_font_face_override("font", HudArt::HANDWRITING);
  title->add_theme_font_size_override("font_size", 24);
  title->add_theme_color_override("font_color", HudArt::INK);
  body = column->add_child(std::make_unique<engine::ui::Label>("Body"));
  body->set_auto_translate(false);
  body->add_theme_color_override("font_color", HudArt::INK);
  hide();
}

void MorningAccounts::open(const engine::Value& cash_yesterday) {
  ++opened;
  // The game waits while the statement is read; the sheet itself keeps taking input.
  set_process_mode(engine::ProcessMode::ALWAYS);
  if (tree() && !tree()->paused()) {
    tree()->set_paused(true);
    paused_ = true;
  }
  const std::int64_t income = engine::get_int(cash_yesterday, "income", 0);
  const std::int64_t spent = engine::get_int(cash_yesterday, "expense", 0);
  body->set_text(engine::format(engine::tr("ACCOUNTS_LINE"), {income, spent}));
  show();
}

void MorningAccounts::dismiss() {
  hide();
  if (paused_ && tree()) tree()->set_paused(false);
  paused_ = false;
}

void MorningAccounts::_gui_input(engine::InputEvent& e) {
  if (e.type == engine::InputType::MOUSE_BUTTON && e.pressed) {
    accept_event();
    dismiss();
  } else if (is_cancel_command(e)) {
    accept_event();
    dismiss();
  }
}

}  // namespace vellmar
