// The stand-in village scene and the one-time load of the village rules.
#include "game/app/village_stand_in.hpp"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "framework/frontend/scene_library.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/data/weather.hpp"

namespace game {

bool load_village_rules() {
  static const bool loaded = [] {
    std::string why;
    if (vellmar::ConfigDB::load(&why) != engine::Error::OK) {
      engine::log_error("CONFIG_LOAD: " + why);
      return false;
    }
    vellmar::Calendar::init();
    vellmar::Weather::init();  // after the calendar
    vellmar::Catalog::init();
    vellmar::Village::init();
    return true;
  }();
  return loaded;
}

namespace {

// Fields under an evening sky with a line naming the player, the day and the cash, and the
// scene's message line above it.
class StandInVillage final : public engine::ui::Control, public vellmar::VillageGame {
 public:
  StandInVillage() : Control("StandInVillage"), village_(std::make_unique<vellmar::Village>()) {
    set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    caption_ = add_child(std::make_unique<engine::ui::Label>("Caption", "MENU_STAND_IN"));
    caption_->set_theme_type("Subtitle");
    caption_->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::CENTER_BOTTOM, 72);
    facts_ = add_child(std::make_unique<engine::ui::Label>("Facts"));
    facts_->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::CENTER_BOTTOM, 120);
    alert_ = add_child(std::make_unique<engine::ui::Label>("Alert"));
    alert_->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::CENTER_TOP, 48);
    set_process(true);
  }

  vellmar::Village& sim() override { return *village_; }
  void install(std::unique_ptr<vellmar::Village> village) override {
    village_ = std::move(village);
  }
  // The stand-in has no terrain of its own; it still shows one frame before the game starts,
  // as the village scene does once its terrain stands.
  void build_initial_terrain(std::function<void()> done) override {
    terrain_done_ = std::move(done);
    frames_to_terrain_ = 1;
  }
  void alert(const std::string& text) override { alert_->set_text(text); }

 protected:
  void _process(double) override {
    const vellmar::Village& v = *village_;
    facts_->set_text(engine::format(
        engine::tr("STAND_IN_FACTS"),
        {engine::get_text(v.player, "name"), v.day, v.copper,
         static_cast<std::int64_t>(v.people.is_array() ? v.people.size() : 0)}));
    if (terrain_done_ && frames_to_terrain_-- <= 0) {
      stage_initial_terrain = false;
      auto done = std::move(terrain_done_);
      terrain_done_ = nullptr;
      done();
    }
  }
  void _draw(engine::ui::Canvas& c) override {
    using engine::Color;
    const engine::ui::vec2 s = size();
    c.rect({{0, 0}, s}, Color::rgb8(0xE9DCC0));
    const Color rows[] = {Color::rgb8(0xB9B47F), Color::rgb8(0xA7A56E), Color::rgb8(0x949660),
                          Color::rgb8(0x7F8753)};
    for (int i = 0; i < 4; ++i) {
      const float top = s.y * (0.58f + 0.105f * float(i));
      c.rect({{0, top}, {s.x, s.y - top}}, rows[i]);
    }
  }

 private:
  std::unique_ptr<vellmar::Village> village_;
  engine::ui::Label* caption_ = nullptr;
  engine::ui::Label* facts_ = nullptr;
  engine::ui::Label* alert_ = nullptr;
  std::function<void()> terrain_done_;
  int frames_to_terrain_ = 0;
};

}  // namespace

void register_village_stand_in() {
  framework::SceneLibrary::shared().add(FIRST_SCENE, [] {
    auto packed = std::make_shared<framework::PackedScene>();
    packed->path = FIRST_SCENE;
    packed->instantiate = [] { return std::make_unique<StandInVillage>(); };
    return framework::PackedSceneRef(packed);
  });
}

}  // namespace game
