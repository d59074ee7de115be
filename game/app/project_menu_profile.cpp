// The project's profile and the stand-in first scene.
#include "game/app/project_menu_profile.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "framework/frontend/scene_library.hpp"
#include "framework/settings/framework_settings.hpp"
#include "game/app/app.hpp"

namespace game {

// Ties the menu to the running application and gives it a first scene to load. The profile names
// FIRST_SCENE as the scene to start and passes on the application's settings only while the
// application is usable. register_first_scene_stand_in files a loader under that same path, so a
// lookup in the shared library yields a packed scene whose instantiate builds a new field.
ProjectMenuProfile::ProjectMenuProfile(App& app) : app_(app) { first_scene = FIRST_SCENE; }

framework::FrameworkSettings* ProjectMenuProfile::menu_preferences() {
  return app_.usable() ? app_.settings.get() : nullptr;
}

namespace {

// Fields under an evening sky, drawn flat; it says that the village is still to come.
class StandInField : public engine::ui::Control {
 public:
  StandInField() : Control("StandInField") {
    set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    auto* caption = add_child(std::make_unique<engine::ui::Label>("Caption", "MENU_STAND_IN"));
    caption->set_theme_type("Subtitle");
    caption->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::CENTER_BOTTOM, 72);
  }

 protected:
  void _draw(engine::ui::Canvas& c) override {
    using engine::Color;
    const engine::ui::vec2 s = size();
    c.rect({{0, 0}, s}, Color::rgb8(0xE9DCC0));
    const Color rows[] = {Color::rgb8(0xB9B47F), Color::rgb8(0xA7A56E), Color::rgb8(0x949660),
                          Color::rgb8(0x7F8753)};
    // Each band reaches from its top to the bottom edge, so the next one paints over its lower
    // part and no gap can show between them. On a canvas 720 high the tops lie at 417.6, 493.2,
    // 568.8 and 644.4.
    for (int i = 0; i < 4; ++i) {
      const float top = s.y * (0.58f + 0.105f * float(i));
      c.rect({{0, top}, {s.x, s.y - top}}, rows[i]);
    }
  }
};

}  // namespace

void register_first_scene_stand_in() {
  framework::SceneLibrary::shared().add(FIRST_SCENE, [] {
    auto packed = std::make_shared<framework::PackedScene>();
    packed->path = FIRST_SCENE;
    packed->instantiate = [] { return std::make_unique<StandInField>(); };
    return framework::PackedSceneRef(packed);
  });
}

}  // namespace game
