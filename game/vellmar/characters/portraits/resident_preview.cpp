// A resident's preview: the bust or full-length figure in the resident's look and gear, drawn
// again only when what the resident wears or is changes, and the full-length figure's clips.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/anim/gltf_model.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"

namespace vellmar {
namespace {

// The work clips (MOTIONS) the full-length figure plays as "work/<clip>", read once; null when
// the file cannot be read (logged once, and the figure only idles).
std::shared_ptr<const engine::ClipLibrary> work_clips() {
  static std::once_flag once;
  static std::shared_ptr<const engine::ClipLibrary> clips;
  // A failed load also completes the once-call, so it is not tried again and later callers get the
  // same null.
  std::call_once(once, [] {
    engine::ModelAsset asset;
    std::string error;
    if (engine::load_model(engine::resource_file(figure::MOTIONS), asset, &error))
      clips = asset.clips;
    else
      engine::log_error("PORTRAIT_MOTIONS: " + error);
  });
  return clips;
}

engine::Vec3 eye_from(engine::Vec3 aim, float angle) {
  // The angle swings the eye around the up axis, starting from +z. At 0.08 the offset from the aim
  // is about (0.29, 0.22, 3.59); the rise of 0.06 * 3.6 stays the same for any angle.
  return aim +
         engine::Vec3{std::sin(angle), 0.06f, std::cos(angle)} * ResidentPreview::EYE_DISTANCE;
}

}  // namespace

ResidentPreview::ResidentPreview() : PortraitPicture("ResidentPreview") {}

ResidentPreview::~ResidentPreview() = default;

void ResidentPreview::frame_bust(engine::Camera& camera, float angle) {
  camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  camera.target = {0.0f, Stature::head_point({0.0f, 1.54f, 0.0f}).y, 0.0f};
  // With an orthographic camera this height alone sets how large the bust appears; the eye
  // distance does not.
  camera.ortho_height = BUST_CAMERA_SIZE;
  camera.position = eye_from(camera.target, angle);
}

void ResidentPreview::frame_full_length(engine::Camera& camera, float angle) {
  camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  camera.target = {0.0f, Stature::HEIGHT * 0.52f, 0.0f};
  camera.ortho_height = FULL_CAMERA_SIZE;
  camera.position = eye_from(camera.target, angle);
}

int ResidentPreview::palette_of(std::string_view clothing_color) {
  for (std::size_t i = 0; i < std::size(CLOTHING_COLORS); ++i)
    if (CLOTHING_COLORS[i] == clothing_color) return static_cast<int>(i);
  // An unknown name shares slot 0 with "jade", so "crimson" and an empty name both give 0.
  return 0;
}

engine::Value ResidentPreview::stamp_of(const ResidentRecord& resident, std::int64_t day) {
  const engine::Value* stored = engine::find(resident, "appearance");
  engine::Value stamp = engine::Value::array();
  stamp.push_back(engine::get_int(resident, "id"));
  // A missing look and one that is not an object both enter the stamp as an empty object, so going
  // from one to the other draws nothing new.
  stamp.push_back(stored != nullptr && stored->is_object() ? *stored : engine::Value::object());
  for (const char* key : {"head", "body", "weapon", "clothing_color"})
    stamp.push_back(engine::get_text(resident, key));
  // Youth goes in as a yes or no, not as a day, so the stamp changes only when the limit is
  // crossed. With young_until 5, day 4 gives true and day 5 gives false.
  stamp.push_back(engine::get_int(resident, "young_until") > day);
  return stamp;
}

AppearanceRecord ResidentPreview::look_of(const ResidentRecord& resident) {
  const engine::Value* stored = engine::find(resident, "appearance");
  // An empty object counts as no look here, so it falls back to the crowd's look as a missing one
  // does.
  const bool has_look = stored != nullptr && stored->is_object() && !stored->empty();
  const engine::Value base =
      has_look ? *stored : Crowd::resident_look(engine::get_int(resident, "id"));
  AppearanceRecord look = Appearance::with_head(base, engine::get_text(resident, "head"));
  // The palette is replaced only when a colour text is present; without one the palette of the
  // base look stays. An empty text is still a text and selects slot 0.
  if (const engine::Value* color = engine::find(resident, "clothing_color");
      color != nullptr && color->is_string())
    look["palette"] = palette_of(color->get<std::string>());
  return look;
}

void ResidentPreview::build_stage() {
  figure_ = std::make_unique<PortraitFigure>(stage);
  // This runs once, on the first sync, so full_length must be set before then for the work clips
  // to be added.
  if (full_length) {
    if (auto clips = work_clips())
      figure_->actor.animator()->player().add_library(std::string(figure::WORK_LIBRARY), clips);
  }
  frame();
}

void ResidentPreview::frame() {
  if (full_length)
    frame_full_length(camera, turn);
  else
    frame_bust(camera, turn);
}

void ResidentPreview::sync(const ResidentRecord& resident, float delta, std::int64_t day) {
  if (!figure_) build_stage();
  engine::Value stamp = stamp_of(resident, day);
  const bool changed = !stamped_ || stamp != stamp_;
  engine::ClipPlayer& player = figure_->actor.animator()->player();
  if (changed) {
    stamp_ = std::move(stamp);
    stamped_ = true;
    figure_->actor.apply_appearance(look_of(resident));
    hand_ = engine::get_text(resident, "weapon");
    // The gear goes on without show_gear, because the pose(0.0f) below places it once the idle
    // stands at its still moment.
    figure_->gear.display(*figure_, engine::get_text(resident, "body"), hand_);
    figure_->actor.play_motion("Idle", 0.0f);
    player.seek(STILL_SECONDS);
    figure_->pose(0.0f);
  } else if (!full_length) {
    return;
  }
  if (full_length) {
    // animate() turns looping off, so a finished attack or hit shows up here as a stopped player,
    // and the idle takes over before this step is posed.
    if (!player.playing()) figure_->actor.play_motion("Idle");
    // A changed resident is shown at the still moment first, so that call's delta is not added.
    // The next unchanged call with 0.1 moves the clip from 0.12 to 0.22.
    figure_->pose(changed ? 0.0f : delta);
    frame_row = player.position();
  }
  ask_render();
}

void ResidentPreview::turn_around() {
  // The angle grows without wrapping, which does no harm because it is used only through sine and
  // cosine.
  turn += std::numbers::pi_v<float> * 0.5f;
  frame();
  ask_render();
}

void ResidentPreview::animate(bool hit) {
  if (!figure_ || !full_length) return;
  // A hit wins over the weapon. Anything held other than "bow", an empty hand included, uses the
  // sword clip.
  const std::string clip = hit ? "Hit" : hand_ == "bow" ? "BowShoot" : "SwordSlash";
  engine::ClipPlayer& player = figure_->actor.animator()->player();
  const std::string name = std::string(figure::WORK_LIBRARY) + "/" + clip;
  // The clip must be able to end, or sync() would never go back to the idle. If it cannot be
  // played, looping is turned on again so the idle keeps running.
  player.set_loop(false);
  if (!player.play(name, HIT_BLEND)) {
    player.set_loop(true);
    return;
  }
  // The rate is set only after the clip has started, so a failed start leaves the idle's speed
  // alone.
  player.set_speed_scale(static_cast<float>(Actor::combat_rate(clip)));
}

engine::RenderTargetSettings ResidentPreview::target_settings() const {
  const int* s = full_length ? FULL_LENGTH_SIZE : BUST_SIZE;
  return portrait_target(s[0], s[1], false, platform);
}

engine::ui::Rect2 ResidentPreview::picture_rect() const {
  // The picture keeps its own aspect, centred in whatever size the control is given.
  const int* s = full_length ? FULL_LENGTH_SIZE : BUST_SIZE;
  const engine::ui::vec2 box = size();
  // The smaller ratio makes the whole picture fit. A bust of 144 by 160 in a box of 300 by 200 has
  // ratios 2.08 and 1.25, so it is shown at 180 by 200, starting 60 from the left.
  const float fit = std::min(box.x / static_cast<float>(s[0]), box.y / static_cast<float>(s[1]));
  const engine::ui::vec2 shown{static_cast<float>(s[0]) * fit, static_cast<float>(s[1]) * fit};
  return {(box - shown) * 0.5f, shown};
}

}  // namespace vellmar
